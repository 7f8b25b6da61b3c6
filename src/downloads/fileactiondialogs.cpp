/*
 * Holds the two dialogs that settle what happens to a type of media file. The first asks about one
 * file and ends with the action code of the button pressed as its result; the second edits a
 * stored choice through a list of actions and ends as accepted or rejected. Both let the user pick
 * a program through the same file question and show its common name and its path. They only gather
 * and display the choice; carrying it out is left to whoever opened them, who reads the result and
 * the controls.
 */
#include "fileactiondialogs.h"

#include "downloads/downloadsmodule.h"
#include "downloads/medialaunch.h"
#include "foundation/basiccontrols.h"
#include "foundation/messagedlg.h"
#include "platform/filedialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The object name lets the button be found by name, for instance by a style sheet or findChild.
// The parent owns the button.
QPushButton *Button(QWidget *parent, const char *name, const QString &caption, const QString &hint = {})
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // With no hint text the hint call is left out altogether, as for "Cancel Download", whose hint
    // in the table is empty.
    if (!hint.isEmpty())
        SetControlHint(b, hint);
    return b;
}

// Used for fixed captions as well as for values that come from outside, so both are shown
// literally.
QLabel *Label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    // A downloaded file's name, type and program, as written: never as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Compared with the end of the folder path, closing slash included: "/home/user/Desktop/Corval
// Downloads/" matches, the same path without the last slash does not.
const QString kDesktopFolderEnding = QStringLiteral("Desktop/Corval Downloads/");

} // namespace

// Shared by both dialogs. It starts in /usr/bin and filters nothing, since programs there usually
// have no extension. Callers take an empty answer as "nothing chosen" and check for themselves
// that the file exists.
QString ChooseProgramFile(QWidget *parent)
{
    return FileDialogs::openFileName(parent, QStringLiteral("Corvalon - Select Program to View/Open"),
                                     QStringLiteral("/usr/bin"), QStringLiteral("Any file (*)"));
}

// Builds the whole dialog in code: the question and file name on top, the action buttons at the
// left with the program choice beside them, then the download folder and the "always" box. File
// name, program and folder start empty, so the opener fills them with SetFileName, SetProgram and
// ShowDefaultFolder.
TfrmMediaChoice::TfrmMediaChoice(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMediaChoice"));
    setWindowTitle(QStringLiteral("Corvalon - File Action Preference"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto *v = new QVBoxLayout(this);
    lblWhatWouldYou = Label(this, "lblWhatWouldYou", QStringLiteral("What would you like to do with this file?"));
    lblWhatWouldYou->setAlignment(Qt::AlignCenter);
    v->addWidget(lblWhatWouldYou);
    auto *name = new QHBoxLayout;
    name->addWidget(Label(this, "lblLabelFilename", QStringLiteral("Filename:")));
    lblFilename = Label(this, "lblFilename", QString());
    name->addWidget(lblFilename, 1);
    v->addLayout(name);
    // One row for each action button. Adding an action takes a member pointer and a row here; the
    // loop below creates, places and connects it.
    struct Choice
    {
        // Address of the dialog's member pointer, through which the loop stores the new button.
        QPushButton **slot;
        const char *name;
        const char *caption;
        const char *hint;
        // The result the dialog ends with when this button is pressed.
        int code;
    } choices[] = {
        { &btnLaunchItExternal, "btnLaunchItExternal", " Play/Open URL in the selected program ",
          "(click to play or open this file in the program selected at the right)", MediaLaunch::kLaunchInProgram },
        { &btnLaunchItCorval, "btnLaunchItCorval", " Play URL in Corval's Media Window ",
          "(Corvalon's Media Window plays most media in its own docked media player)",
          MediaLaunch::kPlayDocked },
        { &btnOpenInANewTab, "btnOpenInANewTab", " Try to open it in a new tab ",
          "Attempt to open the file in a new tab", MediaLaunch::kOpenInNewTab },
        { &btnDLManager, "btnDLManager", " Download it ",
          "Download with Corval Download Manager to the default download folder shown below", MediaLaunch::kDownload },
        { &btnDLThenLaunch, "btnDLThenLaunch", " Download, then play/open file in selected ",
          "Download this file then play or open it with the program selected above (if none selected will attempt to "
          "launch in default player)",
          MediaLaunch::kDownloadThenOpen },
        { &btnJustPerformDefault, "btnJustPerformDefault", " Ignore and continue ",
          "(click to bypass this dialog and perform whatever action is 'usually' taken)", MediaLaunch::kBrowserGoesOn },
        { &btnCancel, "btnCancel", " Cancel Download ", "", MediaLaunch::kCancelled },
    };
    auto *grid = new QGridLayout;
    // Doubles as the grid row, so the buttons stand from top to bottom in the order of the table.
    int row = 0;
    for (const Choice &c : choices) {
        *c.slot = Button(this, c.name, QString::fromUtf8(c.caption), QString::fromUtf8(c.hint));
        grid->addWidget(*c.slot, row++, 0);
        // Copied to a local so that the lambda holds the value itself: the table is gone when the
        // constructor returns, long before a click.
        const int code = c.code;
        // done() closes the dialog and makes the code the result of exec(). Escape and the title
        // bar's close button do not pass through here; they go through QDialog::reject, which
        // gives 0.
        connect(*c.slot, &QPushButton::clicked, this, [this, code] { done(code); });
    }
    auto *program = new QVBoxLayout;
    auto *selected = new QHBoxLayout;
    selected->addWidget(Label(this, "lblProgUsedLabel", QStringLiteral("Selected:")));
    lblProgram = Label(this, "lblProgram", QString());
    selected->addWidget(lblProgram, 1);
    program->addLayout(selected);
    // The caption and the path are created but hidden. SetProgram still writes the path into the
    // hidden label, while the visible one carries the program's common name.
    auto *locCaption = Label(this, "lblProgLocLabel", QStringLiteral("Program Location"));
    locCaption->hide();
    lblProgramLocation = Label(this, "lblProgramLocation", QString());
    lblProgramLocation->hide();
    program->addWidget(locCaption);
    program->addWidget(lblProgramLocation);
    btnSelectAnotherProgram = Button(
        this, "btnSelectAnotherProgram", QStringLiteral(" Select... "),
        QStringLiteral("(select a program from a folder on your computer that you want to launch this type of file)"));
    program->addWidget(btnSelectAnotherProgram);
    program->addStretch(1);
    // Second column, spanning the first three button rows, so the program choice sits beside the
    // actions at the top of the table.
    grid->addLayout(program, 0, 1, 3, 1);
    v->addLayout(grid);
    auto *folder = new QHBoxLayout;
    lblDefaultSaveFolder = Label(this, "lblDefaultSaveFolder", QString());
    folder->addWidget(lblDefaultSaveFolder, 1);
    btnSelectFolder = Button(this, "btnSelectFolder", QStringLiteral(" Select default download folder... "),
                             QStringLiteral("(select a different folder in which to keep your downloaded files)"));
    folder->addWidget(btnSelectFolder);
    v->addLayout(folder);
    // The dialog does not act on this box; it is for the opener to read once the dialog has ended.
    cbxAlwaysDoThis = new QCheckBox(QStringLiteral(" Perform selected action with this type of file until I change it "
                                                   "in Corval User Preferences (Media File Actions)"),
                                    this);
    cbxAlwaysDoThis->setObjectName(QStringLiteral("cbxAlwaysDoThis"));
    v->addWidget(cbxAlwaysDoThis);
    connect(btnSelectAnotherProgram, &QPushButton::clicked, this, [this] { btnSelectAnotherProgramClick(); });
    connect(btnSelectFolder, &QPushButton::clicked, this, [this] { btnSelectFolderClick(); });
}

// The full name also goes into the hint, where it can be read if the label has no room for it.
void TfrmMediaChoice::SetFileName(const QString &name)
{
    lblFilename->setText(name);
    SetControlHint(lblFilename, name);
}

// Keeps the stored path and the labels in step, so a change of program should go through here
// rather than set sProgramPath alone.
void TfrmMediaChoice::SetProgram(const QString &path)
{
    sProgramPath = path;
    lblProgram->setText(TDownloadsModule::GetCommonNameOfViewerEXEIfAvailable(path));
    lblProgramLocation->setText(path);
    SetControlHint(lblProgramLocation, path);
}

// Changes only the text on show, not the folder setting. A path with the known desktop ending is
// replaced by a short description; other paths appear as they are.
void TfrmMediaChoice::ShowDefaultFolder(const QString &folder)
{
    lblDefaultSaveFolder->setText(
        folder.endsWith(kDesktopFolderEnding) ? QStringLiteral("Desktop, 'Corval Downloads' folder") : folder);
}

void TfrmMediaChoice::btnSelectAnotherProgramClick()
{
    const QString path = ChooseProgramFile(this);
    if (path.isEmpty())
        return;
    // Checked before SetProgram, so after the warning the earlier program is still selected.
    if (!QFileInfo::exists(path)) {
        SimpleCorvalWarningMessage(QStringLiteral("The selected file does not exist."),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    SetProgram(path);
}

void TfrmMediaChoice::btnSelectFolderClick()
{
    // ChooseDownloadFolder is a callable the opener may supply; without one the button does
    // nothing, and calling it empty would throw if it is a std::function.
    if (!ChooseDownloadFolder)
        return;
    const QString folder = ChooseDownloadFolder();
    // An empty answer leaves the folder on show as it was.
    if (!folder.isEmpty())
        ShowDefaultFolder(folder);
}

// Builds a two-column form with captions at the left and values at the right. The extension and
// file type start empty and the program labels hold placeholder texts until someone fills them.
// The dialog saves nothing itself: Apply and Cancel only accept or reject it.
TfrmFiletypeEdit::TfrmFiletypeEdit(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFiletypeEdit"));
    setWindowTitle(QStringLiteral("Corvalon - Change Media File Action"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto *grid = new QGridLayout(this);
    int row = 0;
    // Places a caption in the current row without moving on; the row advances when the value
    // beside it is added with row++. It captures row by reference, so each call sees the present
    // row.
    auto caption = [&](const QString &text) { grid->addWidget(new QLabel(text, this), row, 0); };
    caption(QStringLiteral("File Extension"));
    lblExtension = Label(this, "lblExtension", QString());
    grid->addWidget(lblExtension, row++, 1);
    caption(QStringLiteral("File Type"));
    lblFiletype = Label(this, "lblFiletype", QString());
    grid->addWidget(lblFiletype, row++, 1);
    caption(QStringLiteral("Corval User Action"));
    comboAction = new QComboBox(this);
    comboAction->setObjectName(QStringLiteral("comboAction"));
    // Items are added in the order of ActionRows because comboActionCloseUp turns the item's index
    // back into an action code; sorting or inserting items here would pair texts with the wrong
    // actions.
    for (const MediaLaunch::ActionRow &r : MediaLaunch::ActionRows())
        comboAction->addItem(r.text);
    comboAction->setMaxVisibleItems(6);
    grid->addWidget(comboAction, row++, 1);
    lblProgramCaption = Label(this, "lblProgramCaption", QStringLiteral("Program Selected"));
    grid->addWidget(lblProgramCaption, row, 0);
    lblProgram = Label(this, "lblProgram", QStringLiteral("(program used to open or view this file type)"));
    grid->addWidget(lblProgram, row++, 1);
    lblProgramLocationCaption = Label(this, "lblProgramLocationCaption", QStringLiteral("Program Location"));
    grid->addWidget(lblProgramLocationCaption, row, 0);
    lblProgramLocation = Label(this, "lblProgramLocation", QStringLiteral("(program location)"));
    lblProgramLocation->setWordWrap(true);
    grid->addWidget(lblProgramLocation, row++, 1);
    btnSelectAnotherProgram = Button(this, "btnSelectAnotherProgram", QStringLiteral(" Select a program..."));
    grid->addWidget(btnSelectAnotherProgram, row++, 1);
    auto *buttons = new QHBoxLayout;
    btnOK = Button(this, "btnOK", QStringLiteral(" Apply "));
    // Stays disabled until the user picks an action or presses the program button, so an untouched
    // dialog cannot be applied.
    btnOK->setEnabled(false);
    btnCancel = Button(this, "btnCancel", QStringLiteral(" Cancel "));
    // Makes Enter fall on Cancel, so that pressing it by habit changes nothing.
    btnCancel->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, row, 0, 1, 2);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated comes only from the user's own choice, also when the same item is picked again.
    // Setting the index from code does not send it, so that neither enables Apply nor updates the
    // program part.
    connect(comboAction, &QComboBox::activated, this, [this] { comboActionCloseUp(); });
    connect(btnSelectAnotherProgram, &QPushButton::clicked, this, [this] { btnSelectAnotherProgramClick(); });
}

// Enables Apply and fits the program part of the form to the chosen action.
void TfrmFiletypeEdit::comboActionCloseUp()
{
    btnOK->setEnabled(true);
    // Goes from the item's position to the action code, and from that to whether the action needs
    // a program.
    const bool program = MediaLaunch::UsesProgram(MediaLaunch::ActionCodeOfRow(comboAction->currentIndex()));
    btnSelectAnotherProgram->setVisible(program);
    // The program's labels stay in place and are only greyed when no program is needed, whereas
    // the select button disappears. A program chosen earlier thus remains readable and regains its
    // colour when the user switches back.
    const QString captionStyle = program ? QStringLiteral("color: #0043A8;") : QStringLiteral("color: silver;");
    const QString valueStyle = program ? QStringLiteral("color: #005FEC;") : QStringLiteral("color: silver;");
    lblProgramCaption->setStyleSheet(captionStyle);
    lblProgramLocationCaption->setStyleSheet(captionStyle);
    lblProgram->setStyleSheet(valueStyle);
    lblProgramLocation->setStyleSheet(valueStyle);
}

void TfrmFiletypeEdit::btnSelectAnotherProgramClick()
{
    btnOK->setEnabled(true);
    const QString path = ChooseProgramFile(this);
    if (path.isEmpty())
        return;
    // As in the other dialog, a path that does not exist is turned down before any label changes.
    if (!QFileInfo::exists(path)) {
        SimpleCorvalWarningMessage(QStringLiteral("The selected file does not exist."),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    // Unlike SetProgram in the other dialog, this stores the path in no field: the text of
    // lblProgramLocation is where the chosen path is kept, so it must remain the full, unshortened
    // path.
    lblProgram->setText(TDownloadsModule::GetCommonNameOfViewerEXEIfAvailable(path));
    lblProgramLocation->setText(path);
    SetControlHint(lblProgramLocation, path);
}
