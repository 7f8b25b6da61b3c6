#pragma once

// The media-launch decision: when a browser is about to follow a link to a media or document
// file, the program can take the link over and launch it in a program, play it in the docked
// media player, open it in a new tab or download it, as the user chose for its file type (stored
// per extension) or chooses in the File Action Preference dialog.
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace MediaLaunch {

// Action codes.
enum : int {
    kNotSpecified = 0,
    kCancelled = 2,
    kBrowserGoesOn = 5,
    kLaunchInProgram = 100,
    kPlayDocked = 110,
    kOpenInNewTab = 150,
    kDownload = 200,
    kDownloadThenOpen = 210,
};

inline const QString kNoValidProgram = QStringLiteral("(no valid program found)");
inline const QString kNoDefaultProgram = QStringLiteral("(no default program specified)");

// TRUE when the extension (any case, without its dot) is one the decision looks at; `typeName`
// is its type name ("Media" for a listed extension without one). An empty extension is none.
bool ThisIsAFilenameThatNeedsMediaLaunchEval(const QString &ext, QString *typeName = nullptr);
// The extension the decision judges: `ext` when the caller found one, else what follows the first
// "." of the last five characters of the decoded address; upper case, empty when there is none.
QString DecisionExtension(const QString &url, const QString &ext);
// The file name the dialog shows: the last path element of the decoded address (before its query
// when `cutQuery`), without characters that cannot stand in a file name; "(temporary)" when
// nothing is left.
QString DialogFileName(const QString &url, bool cutQuery);
// The actions that start the chosen program.
bool UsesProgram(int action);

// The rows of the file-type editor's action list and their codes.
struct ActionRow
{
    QString text;
    int code;
};
const QList<ActionRow> &ActionRows();
int ActionRowOfCode(int code); // the "(not specified)" row for any other code
int ActionRowOfText(const QString &text); // the "(not specified)" row for any other text
int ActionCodeOfRow(int row);

struct StoredChoice
{
    int action = 0;
    QString program;
};

// Where the choices are kept and what the desktop knows of programs.
class IFileActionStore
{
public:
    virtual ~IFileActionStore() = default;
    // `ext`: "." + the extension in small letters.
    virtual std::optional<StoredChoice> Read(const QString &ext) = 0;
    virtual bool Write(const QString &ext, int action, const QString &program) = 0;
    // The desktop's default program for files of `ext`, or kNoDefaultProgram.
    virtual QString DefaultProgram(const QString &ext) = 0;
    // The program as it can be started (its full path), or empty when it cannot: a path must name
    // an executable file, a bare name must be found on the search path.
    virtual QString RunnableProgram(const QString &program) = 0;
};

// What the File Action Preference dialog shows, and what the user chose there.
struct AskInput
{
    QString question;
    QString fileName;
    QString program; // the program path of the actions that use one
};
struct AskAnswer
{
    int action = kCancelled;
    bool always = false;
    QString program;
};

struct Decision
{
    bool cancel = false; // take the link from the browser and carry out `action` later
    int action = kNotSpecified;
    QString program;
};

// The decision for a link. The dialog is asked at most once, while `mayAsk` is set (which it
// clears).
Decision Decide(const QString &url, const QString &ext, bool &mayAsk, IFileActionStore &store,
                const std::function<AskAnswer(const AskInput &)> &ask);

// The store in the user's registry (the file-association keys) and the desktop's
// associations (xdg-mime and the programs' desktop entries).
class TRegistryFileActionStore : public IFileActionStore
{
public:
    explicit TRegistryFileActionStore(QString userName);
    std::optional<StoredChoice> Read(const QString &ext) override;
    bool Write(const QString &ext, int action, const QString &program) override;
    QString DefaultProgram(const QString &ext) override;
    QString RunnableProgram(const QString &program) override;

private:
    QString m_user;
};

} // namespace MediaLaunch
