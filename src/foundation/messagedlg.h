#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The program's own message box: a white dialog with a large glyph, a text area that grows
// with the text, one of three button sets and an optional "don't warn me again" box. One form
// serves the whole process and is reused for every message. Every showing goes through the
// modal seam, so scripted runs never block.

// Glyph codes, button sets and results of MessageDlgCorval.
inline constexpr int kGlyphInformation = 101;
inline constexpr int kGlyphQuestion = 102;
inline constexpr int kGlyphWarning = 103;
inline constexpr int kButtonsYesNo = 1;
inline constexpr int kButtonsYesNoCancel = 2;
inline constexpr int kButtonsOK = 3;
inline constexpr int kResultOK = 1;
inline constexpr int kResultCancel = 2;
inline constexpr int kResultYes = 6;
inline constexpr int kResultNo = 7;

class TfrmMessageDlg : public QDialog
{
    Q_OBJECT
public:
    // Who fills the box: the hidden start-up form (and the companion programs, which carry the
    // same figures) or the main window. They differ only in heights and in the marks they set.
    enum class Variant { StartUp, MainWindow };

    explicit TfrmMessageDlg(bool alwaysOnTop = false, QWidget *parent = nullptr);

    // Fills the form for one message (every step up to showing it) and shows it modally.
    // Returns 1, 6, 7 or 2; any other way of closing gives 2.
    int Execute(const QString &title, const QString &text, int glyph, int buttonSet, int warnOnceCode, Variant variant);

    // Shows the panel of the set and hides the other two; any other value changes nothing.
    void SetButtonSet(int buttonSet);
    int VisibleButtonSet() const; // 0 when no panel is visible yet

    // The window height as the box's rules count it (frame included) and the places of the
    // parts inside the client area.
    int Height() const { return m_height; }
    int MemoTop() const { return m_memoTop; }
    int MemoHeight() const { return m_memoHeight; }
    int ButtonPanelTop() const { return m_panelTop; }
    int DontShowTop() const { return m_checkTop; }
    QStringList MemoLines() const { return m_lines; }
    int ShownLineCount() const { return m_shownLines; }
    int GlyphCode() const { return m_glyphCode; }

    // The box's text split into memo lines: at each carriage return, at most 51 lines, a blank
    // rest dropped.
    static QStringList SplitIntoLines(const QString &text);
    // The lines the memo shows for these lines at the memo's width (wrapped lines count, a last
    // empty line does not).
    int CountShownLines(const QStringList &lines) const;

    QWidget *pnlBack;
    QLabel *imageGlyph;
    QPixmap imageGlyphInfo;
    QPixmap imageGlyphQuestion;
    QPixmap imageGlyphWarning;
    QPlainTextEdit *MemoText;
    QWidget *pnlOK;
    QPushButton *btnOK;
    QWidget *pnlYesNo;
    QPushButton *btnYes2;
    QPushButton *btnNo2;
    QWidget *pnlYesNoCancel;
    QPushButton *btnYes;
    QPushButton *btnNo;
    QPushButton *btnCancel;
    QCheckBox *chkBoxDontShow;
    QLabel *lblDontShow;
    QTimer *timerBringToFront;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void timerBringToFrontTimer();
    void SetFormHeight(int height); // the parts anchored to the bottom follow, as on the form
    void applyGeometry();
    QStringList buttonCaptions() const;

    int m_height;
    int m_memoTop;
    int m_memoHeight;
    int m_panelTop;
    int m_checkTop;
    int m_shownLines = 0;
    int m_glyphCode = 0;
    QStringList m_lines;
};

// The process's message box form; CreateMessageDlgForm makes it (programs call it first thing
// at start-up), MessageDlgCorval makes it on first use otherwise.
extern TfrmMessageDlg *frmMessageDlg;
TfrmMessageDlg *CreateMessageDlgForm(bool alwaysOnTop = false);

// Shows a message: title, text, glyph 101/102/103, button set 1 Yes-No / 2 Yes-No-Cancel / 3 OK,
// warn-once code (above 0 shows the unticked don't-warn box, whose state the caller reads from
// frmMessageDlg->chkBoxDontShow afterwards). Returns 1, 6, 7 or 2.
int MessageDlgCorval(const QString &title, const QString &text, int glyph, int buttonSet, int warnOnceCode,
                     TfrmMessageDlg::Variant variant = TfrmMessageDlg::Variant::StartUp);
void SimpleCorvalInfoMessage(const QString &text, TfrmMessageDlg::Variant variant = TfrmMessageDlg::Variant::StartUp);
void SimpleCorvalWarningMessage(const QString &text,
                                TfrmMessageDlg::Variant variant = TfrmMessageDlg::Variant::StartUp);

// The marks around the boxes. The start-up box sets the process's bOwnDialogShowing while it is
// up. The main-window box is bracketed by the main window's modal bracket: FALSE before it goes
// up, TRUE after it closed (failures of the bracket are dropped).
//
// The bracket is the main window's: its master timer installs it while the window lives. A
// program without a main window installs none, and its boxes then have no window to bracket.
class TModalUIBracket
{
public:
    virtual ~TModalUIBracket() = default;
    // FALSE just before modal UI goes up over the main window, TRUE just after it went down.
    virtual void WriteSupplementalModelessFlag(bool modeless) = 0;
};
// Installs the bracket (not owned); null: there is no main window to bracket.
void InstallModalUIBracket(TModalUIBracket *bracket);
// The installed bracket, null when none.
TModalUIBracket *InstalledModalUIBracket();
