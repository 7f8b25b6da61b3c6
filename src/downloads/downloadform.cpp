/*
 * Runs the download manager window: a list of downloads, the buttons and menu that act on the
 * selected rows, and the handlers through which the engine reports. A started download first gets
 * its row and is then handed to the engine; progress and completion reports find that row again by
 * its URL. The cells are themselves the state of a download, so commands read status, name and
 * folder back from the list. Unfinished downloads are mirrored in InProgressList under name, URL
 * and folder, and come back as paused rows when the window is first shown. A command that stops a
 * transfer marks it first, so that its later reports leave the row alone.
 */
#include "downloadform.h"

#include "downloads/downloadlist.h"
#include "downloads/downloadsmodule.h"
#include "downloads/downloadtexts.h"

#include "foundation/filehelpers.h"
#include "foundation/guardedstep.h"
#include "foundation/inputbox.h"
#include "foundation/messagedlg.h"
#include "foundation/startupglobals.h"
#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "foundation/prefstore.h"
#include "foundation/mastertimerport.h"
#include "foundation/preferencepages.h"
#include "foundation/prefkeys.h"
#include "foundation/warnonce.h"
#include "mainwindow/windowhost.h"
#include "platform/processes.h"
#include "protection/protectionport.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace DownloadList;

namespace {

// One width per column, in the order of the captions below; both arrays are indexed by the column
// constants, so a new column needs an entry in each. The 0 belongs to the last column, which
// BuildControls hides. The others add up to 1057 pixels, more than the window's initial 861, so
// the list scrolls sideways at first.
constexpr int kColumnWidths[ColumnCount] = { 74, 140, 110, 104, 45, 65, 65, 74, 80, 300, 0 };
const char *const kColumnCaptions[ColumnCount] = { "Status", "Filename", "File Size",       "Progress",
                                                   "%",      "Elapsed",  "To Go",           "Speed",
                                                   "URL",    "Folder",   "Force Open/Play?" };
// Left-aligned columns; the others are centred.
bool leftAligned(int column)
{
    // The first comparison takes in Status and Filename together and relies on these two being the
    // leading columns.
    return column <= ColFileName || column == ColURL || column == ColFolder || column == ColForceOpen;
}

// Paints a row's progress bar in its "Progress" cell while the bar is shown, and the cell's text
// (the bytes received while the total is unknown) otherwise.
class TDownloadBarDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Bar position and visibility are read from the item's own data under the progress column,
    // where SetBar puts them. The delegate therefore keeps no state, and a deleted row leaves
    // nothing behind to tidy up.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() != ColProgress || !index.data(TDownloadForm::BarVisibleRole).toBool()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // initStyleOption fills in the cell's text from the model, so the text is cleared after
        // it, not before. The style then draws the plain cell with its selection colour, and the
        // bar goes on top.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        QStyleOptionProgressBar bar;
        bar.rect = option.rect.adjusted(1, 1, -1, -1);
        bar.minimum = 0;
        bar.maximum = 100;
        // The position is held within 0 to 100 once more here, so a stray value in the item data
        // cannot draw past the bar's range.
        bar.progress = qBound(0, index.data(TDownloadForm::BarPositionRole).toInt(), 100);
        bar.textVisible = false;
        bar.state = option.state | QStyle::State_Horizontal;
        style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
    }
};

// Turns the failure code of a program or file start into a sentence for the message boxes. Codes
// without a case of their own fall to the resources text, so the caller gets a sentence for any
// value.
QString startFailureText(int answer)
{
    switch (answer) {
    case Processes::StartFileNotFound:
        return QStringLiteral("The system cannot find the file specified.");
    case Processes::StartPathNotFound:
        return QStringLiteral("The system cannot find the path specified.");
    case Processes::StartAccessDenied:
        return QStringLiteral("Access is denied.");
    case Processes::StartNoAssociation:
        return QStringLiteral("No application is associated with the specified file for this operation.");
    default:
        return QStringLiteral("Not enough resources are available to complete this operation.");
    }
}

// Keeps the closing slash, so that folder + name gives the path again: "C:/dl/a.zip" yields
// "C:/dl/". Without a slash lastIndexOf gives -1, the length becomes 0 and the result is empty.
QString folderOfPath(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

// Keeps references to its five collaborators, which must therefore outlive the window. The three
// steps have a fixed order: ConnectControls and FormCreate both use the widgets that BuildControls
// creates.
TDownloadForm::TDownloadForm(TWindowHost &window, TDownloadsModule &downloads, TProtectionPort &protection,
                             TMasterTimerPort &masterTimer, TDownloadShared &shared)
    : QWidget(nullptr, Qt::Window)
    , Window(window)
    , Downloads(downloads)
    , Protection(protection)
    , MasterTimer(masterTimer)
    , Shared(shared)
{
    setObjectName(QStringLiteral("DownloadForm"));
    BuildControls();
    ConnectControls();
    FormCreate();
    // Centred on the screen that shows the browser window, at the size its controls need.
    layout()->activate();
    // The primary screen stands in when the browser window reports none; with no screen at all the
    // position is left to the window system. Width and height are read after the layout was
    // activated, since that can enlarge the window.
    if (const QScreen *screen = Window.Window().screen() ? Window.Window().screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

TDownloadForm::~TDownloadForm() = default;

// --- Creation.

void TDownloadForm::BuildControls()
{
    // A window of its own (its own task-bar entry), with the minimise, maximise and help
    // buttons.
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint);
    resize(861, 420);
    setFont(QFont(sInterfaceFontName, 8));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlBack = new QWidget(this);
    pnlBack->setObjectName(QStringLiteral("pnlBack"));
    outer->addWidget(pnlBack);
    auto *layout = new QVBoxLayout(pnlBack);
    layout->setContentsMargins(6, 6, 6, 6);

    ListViewEx1 = new QTreeWidget(pnlBack);
    ListViewEx1->setObjectName(QStringLiteral("ListViewEx1"));
    ListViewEx1->setColumnCount(ColumnCount);
    QStringList captions;
    for (const char *caption : kColumnCaptions)
        captions << QString::fromLatin1(caption);
    ListViewEx1->setHeaderLabels(captions);
    // The rows have no children, so the expanding parts of the tree widget are switched off and it
    // behaves as a flat table.
    ListViewEx1->setRootIsDecorated(false);
    ListViewEx1->setItemsExpandable(false);
    // Lets the view measure one row and assume the rest are alike, which keeps long lists quick. A
    // row of a different height would be drawn wrongly.
    ListViewEx1->setUniformRowHeights(true);
    ListViewEx1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewEx1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewEx1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without this policy the list does not send customContextMenuRequested, the signal
    // ConnectControls uses to open the popup menu.
    ListViewEx1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListViewEx1->setItemDelegate(new TDownloadBarDelegate(ListViewEx1));
    QHeaderView *header = ListViewEx1->header();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(10);
    for (int c = 0; c < ColumnCount; ++c) {
        ListViewEx1->setColumnWidth(c, kColumnWidths[c]);
        ListViewEx1->headerItem()->setTextAlignment(
            c, leftAligned(c) ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    }
    // Hidden but in use: the cell carries "Yes" or "No" from the start of a download to
    // AfterDownload, which reads it to decide between opening the file and asking.
    ListViewEx1->setColumnHidden(ColForceOpen, true);
    // The selection stays visible when the list loses the focus.
    QPalette palette = ListViewEx1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    ListViewEx1->setPalette(palette);
    layout->addWidget(ListViewEx1, 1);

    // Creates a button inside pnlBack; a null hint means no tooltip. The enabled argument is just
    // the starting state for the buttons that depend on the list, as UpdateDLButtonStates sets
    // those again from rows and selection.
    auto button = [this](const char *name, const char *caption, const char *hint, bool enabled) {
        auto *b = new QPushButton(QString::fromLatin1(caption), pnlBack);
        b->setObjectName(QString::fromLatin1(name));
        if (hint)
            b->setToolTip(QString::fromLatin1(hint));
        b->setEnabled(enabled);
        return b;
    };
    btnChangeDefaultSaveFolder = button("btnChangeDefaultSaveFolder", " Set Default Downloads Folder ", nullptr, true);
    Label1 = new QLabel(QStringLiteral("Default Downloads Folder:"), pnlBack);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblDefaultSaveFolder = new QLabel(QStringLiteral("(default folder)"), pnlBack);
    lblDefaultSaveFolder->setObjectName(QStringLiteral("lblDefaultSaveFolder"));
    QFont bold = lblDefaultSaveFolder->font();
    bold.setBold(true);
    lblDefaultSaveFolder->setFont(bold);
    btnOpenDLFolder = button("btnOpenDLFolder", " Open Download Folder ",
                             "Open (explore) the download folder for the selected download (or, if none selected, open "
                             "the default downloads folder)",
                             true);
    cbDLAlwaysShowSaveAs =
        new QCheckBox(QStringLiteral(" Always show the 'Save as...' dialog before beginning a download"), pnlBack);
    cbDLAlwaysShowSaveAs->setObjectName(QStringLiteral("cbDLAlwaysShowSaveAs"));
    cbDLAlwaysShowSaveAs->setChecked(true);
    btnRunOpen = button("btnRunOpen", " Open/Play Downloaded File ",
                        "If a selected download is done you can open or play it by clicking here.  (some file types "
                        "may be unavailable until fully downloaded)",
                        false);
    cbAskUserIfWantsToOpen =
        new QCheckBox(QStringLiteral(" Always ask if I want to open the file when a download is complete"), pnlBack);
    cbAskUserIfWantsToOpen->setObjectName(QStringLiteral("cbAskUserIfWantsToOpen"));
    cbAskUserIfWantsToOpen->setChecked(true);
    lblDLMgrStatus = new QLabel(QStringLiteral("Can't download a file?"), pnlBack);
    lblDLMgrStatus->setObjectName(QStringLiteral("lblDLMgrStatus"));
    btnTurnOffDLMgr = button("btnTurnOffDLMgr", " Disable the Download Manager ", nullptr, true);
    btnAddURL = button("btnAddURL", " Add a URL ", "Manually add and download a URL     Ins", true);
    btnCleanup = button("btnCleanup", " Cleanup  (clear all)... ", nullptr, true);
    btnSelectAll = button("btnSelectAll", " Select All ", nullptr, false);
    btnPauseDownload = button("btnPauseDownload", " Pause ", "Pause selected download(s)", false);
    btnResumeDownload = button("btnResumeDownload", " Resume ", "Resume selected paused download(s)", false);
    btnCancelHighlighted = button("btnCancelHighlighted", " Cancel ", "Cancel selected download(s)", false);
    btnRemoveItem = button("btnRemoveItem", " Clear ",
                           "Clear selected item(s) from the download list (does not delete downloaded files)", false);
    btnItemProperties = button("btnItemProperties", " Item Properties ", nullptr, false);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(btnChangeDefaultSaveFolder);
    folderRow->addWidget(Label1);
    folderRow->addWidget(lblDefaultSaveFolder, 1);
    folderRow->addWidget(btnOpenDLFolder);
    layout->addLayout(folderRow);
    auto *saveAsRow = new QHBoxLayout;
    saveAsRow->addWidget(cbDLAlwaysShowSaveAs, 1);
    saveAsRow->addWidget(btnRunOpen);
    layout->addLayout(saveAsRow);
    auto *askRow = new QHBoxLayout;
    askRow->addWidget(cbAskUserIfWantsToOpen, 1);
    askRow->addWidget(lblDLMgrStatus);
    askRow->addWidget(btnTurnOffDLMgr);
    layout->addLayout(askRow);
    auto *commandRow = new QHBoxLayout;
    for (QPushButton *b : { btnAddURL, btnCleanup, btnSelectAll, btnPauseDownload, btnResumeDownload,
                            btnCancelHighlighted, btnRemoveItem, btnItemProperties })
        commandRow->addWidget(b);
    commandRow->addStretch(1);
    layout->addLayout(commandRow);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Menu entries start disabled and are switched together with their button twins in
    // UpdateDLButtonStates. "Add a URL" is enabled by hand further down because it needs no row
    // and that method does not touch it.
    auto item = [this](const char *name, const char *caption) {
        QAction *a = PopupMenu1->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(false);
        return a;
    };
    OpenPlaythefile1 = item("OpenPlaythefile1", "Open/Play selected");
    PopupMenu1->addSeparator();
    Clearselected1 = item("Clearselected1", "Clear selected");
    Cancelselected1 = item("Cancelselected1", "Cancel selected");
    Resumeselected1 = item("Resumeselected1", "Resume selected");
    Pauseselected1 = item("Pauseselected1", "Pause selected");
    Selectall1 = item("Selectall1", "Select all");
    PopupMenu1->addSeparator();
    AddaURL1 = item("AddaURL1", "Add a URL");
    AddaURL1->setEnabled(true);
    AddaURL1->setShortcut(QKeySequence(Qt::Key_Insert));
    AddaURL1->setShortcutContext(Qt::WindowShortcut);
    addAction(AddaURL1); // Ins works while the window is active, menu shown or not
    Itemproperties1 = item("Itemproperties1", "Item properties");
}

void TDownloadForm::ConnectControls()
{
    // The clicked button is passed on as Sender, and some handlers depend on it:
    // btnRemoveItemClick and btnCleanupClick compare it with their buttons, and btnAddURLClick
    // takes a null Sender to mean a URL handed over by code.
    auto onClick = [this](QPushButton *b, void (TDownloadForm::*handler)(QObject *)) {
        connect(b, &QPushButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
    };
    // Menu actions share the buttons' handlers but pass themselves as Sender. "Clear selected"
    // with nothing selected therefore ends quietly, while the Clear button asks the user to select
    // an item.
    auto onTrigger = [this](QAction *a, void (TDownloadForm::*handler)(QObject *)) {
        connect(a, &QAction::triggered, this, [this, a, handler] { (this->*handler)(a); });
    };
    onClick(btnChangeDefaultSaveFolder, &TDownloadForm::btnChangeDefaultSaveFolderClick);
    onClick(btnOpenDLFolder, &TDownloadForm::btnOpenDLFolderClick);
    onClick(btnRunOpen, &TDownloadForm::btnRunOpenClick);
    onClick(btnTurnOffDLMgr, &TDownloadForm::btnTurnOffDLMgrClick);
    onClick(btnAddURL, &TDownloadForm::btnAddURLClick);
    onClick(btnCleanup, &TDownloadForm::btnCleanupClick);
    onClick(btnSelectAll, &TDownloadForm::btnSelectAllClick);
    onClick(btnPauseDownload, &TDownloadForm::btnPauseDownloadClick);
    onClick(btnResumeDownload, &TDownloadForm::btnResumeDownloadClick);
    onClick(btnCancelHighlighted, &TDownloadForm::btnCancelHighlightedClick);
    onClick(btnRemoveItem, &TDownloadForm::btnRemoveItemClick);
    onClick(btnItemProperties, &TDownloadForm::btnItemPropertiesClick);
    // The check boxes' handlers run on the user's click only, not when the code ticks them.
    connect(cbDLAlwaysShowSaveAs, &QCheckBox::clicked, this,
            [this] { cbDLAlwaysShowSaveAsClick(cbDLAlwaysShowSaveAs); });
    connect(cbAskUserIfWantsToOpen, &QCheckBox::clicked, this,
            [this] { cbAskUserIfWantsToOpenClick(cbAskUserIfWantsToOpen); });

    onTrigger(OpenPlaythefile1, &TDownloadForm::btnRunOpenClick);
    onTrigger(Clearselected1, &TDownloadForm::btnRemoveItemClick);
    onTrigger(Cancelselected1, &TDownloadForm::btnCancelHighlightedClick);
    onTrigger(Resumeselected1, &TDownloadForm::btnResumeDownloadClick);
    onTrigger(Pauseselected1, &TDownloadForm::btnPauseDownloadClick);
    onTrigger(Selectall1, &TDownloadForm::btnSelectAllClick);
    onTrigger(AddaURL1, &TDownloadForm::btnAddURLClick);
    onTrigger(Itemproperties1, &TDownloadForm::btnItemPropertiesClick);

    // Button states follow the selection through this signal. Code that changes many selections at
    // once blocks the list's signals and has to refresh the buttons itself afterwards.
    connect(ListViewEx1, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateDLButtonStates(); });
    connect(ListViewEx1, &QTreeWidget::itemDoubleClicked, this, [this] { btnRunOpenClick(ListViewEx1); });
    // A scroll area reports this position in the coordinates of its viewport, so it is mapped from
    // there; mapping from the list itself would shift the menu by the header's height.
    connect(ListViewEx1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(ListViewEx1->viewport()->mapToGlobal(pos)); });
    // The same menu also opens on the window outside the list, where the position is relative to
    // the form.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });
}

// Creates the engine, wires its events to this form and loads the stored choices. It must run
// after BuildControls, because it ticks the check boxes and fills in the folder label.
void TDownloadForm::FormCreate()
{
    bCloseRefused = false;
    // The engine, with the settings every request starts from.
    m_engine = new TIEDownload(Shared, this);
    m_engine->TimeOut = 0;
    m_engine->Method = TBindVerbOption::Get;
    m_engine->RangeBegin = 0;
    m_engine->RangeEnd = 0;
    m_engine->AdditionalHeader = QStringList { QStringLiteral("Content-Type: application/x-www-form-urlencoded") };
    // Each engine event is forwarded to a method of the form through a lambda that captures this,
    // so the engine must not report once the form is gone.
    m_engine->OnProgress = [this](TBSCB *s, qint64 p, qint64 m, quint32 c, const QString &t, const QString &e,
                                  const QString &sp,
                                  const QString &est) { IEDownload1Progress(s, p, m, c, t, e, sp, est); };
    m_engine->OnComplete = [this](TBSCB *s, QBuffer *stream, quint32 r) { IEDownload1Complete(s, stream, r); };
    m_engine->OnResume = [this](TBSCB *s, const QString &f, quint32 &a) { IEDownload1Resume(s, f, a); };
    m_engine->OnData = [this](TBSCB *s, QByteArray &b) { IEDownload1Data(s, b); };
    m_engine->OnSaveDialog = [this](TBSCB *s, const QString &p, const QString &e, QString &c) {
        return IEDownload1SaveDialog(s, p, e, c);
    };

    setWindowTitle(QStringLiteral("Download Manager - Corvalon     (") + sUserName + QLatin1Char(')'));
    // Without a user data folder the list gets an empty path instead of a bare file name, which
    // would point into the current directory.
    InProgressList.setPath(sUserKvdatDir.isEmpty() ? QString() : sUserKvdatDir + InProgress::kFileName);

    GuardedStep([&] {
        TPrefStore &prefs = Downloads.SettingsStore();
        bool exists = false;
        const QString folder = prefs.Read(prf::defsvfdr, &exists);
        // The separator is added at once because paths are built elsewhere by plain joining of
        // folder and name.
        Shared.sDownloadFolder = folder.isEmpty() ? QString() : FolderWithTrailingSeparator(folder);
        const bool always = prefs.Read(prf::dalshsa, &exists);
        // A preference that was never stored counts as ticked; a stored one is taken as it is.
        Shared.bDLAlwaysShowSaveAs = exists ? always : true;
        cbDLAlwaysShowSaveAs->setChecked(Shared.bDLAlwaysShowSaveAs);
        // The store holds the opposite of the check box: an opt-out from the question. An
        // opted-out user thus gets false here and an unticked box.
        bAskOpenAfterDownload = !UserHasOptedOutOfWarningForFunc(prefs, 510);
        cbAskUserIfWantsToOpen->setChecked(bAskOpenAfterDownload);
    });
    // No chosen folder: the desktop, the one rule every part of the browser follows.
    if (Shared.sDownloadFolder.isEmpty())
        Shared.sDownloadFolder = DefaultFolder();
    ShowDefaultFolderInLabel();
    UpdateDLButtonStates();
}

// The module is asked anew on each call instead of keeping the answer, so a folder changed in the
// meantime is used by the next download.
QString TDownloadForm::DefaultFolder() const
{
    QString folder;
    Downloads.GetDefaultDownloadDirectory(folder);
    return folder;
}

void TDownloadForm::ShowDefaultFolderInLabel()
{
    // The text is compared before it is set because this runs on progress reports too, and an
    // unchanged label needs no repaint.
    const QString text = FolderLabelText(DefaultFolder());
    if (lblDefaultSaveFolder->text() != text)
        lblDefaultSaveFolder->setText(text);
}

// Sets the status text and the switch button as a pair. The button names what a click would do, so
// an enabled manager shows a turn-off caption. formWording chooses between the "Turn off/on" and
// "Disable/Enable" captions; showEvent asks for the first, replacing what BuildControls wrote.
void TDownloadForm::SetManagerSwitchTexts(bool enabled, bool formWording)
{
    if (enabled) {
        lblDLMgrStatus->setText(QStringLiteral("Can't download a file?"));
        btnTurnOffDLMgr->setText(formWording ? QStringLiteral(" Turn off the Download Manager ")
                                             : QStringLiteral(" Disable the Download Manager "));
    } else {
        lblDLMgrStatus->setText(QStringLiteral("Download Manager is OFF"));
        btnTurnOffDLMgr->setText(formWording ? QStringLiteral(" Turn on the Download Manager ")
                                             : QStringLiteral(" Enable the Download Manager "));
    }
}

// --- Showing, activation and closing.

void TDownloadForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    SetManagerSwitchTexts(Downloads.DownloadManagerEnabled(), true);
    // A window is shown many times, for instance again after being closed, which just hides it.
    // The flag keeps the restore of unfinished downloads to the first time, and it is set before
    // loading so that a show event during the load does not start another.
    if (!m_shownOnce) {
        m_shownOnce = true;
        GuardedStep([&] { LoadInProgressListOnce(); });
    }
    UpdateDLButtonStates();
}

bool TDownloadForm::event(QEvent *event)
{
    // The base class handles the event first and its answer is returned unchanged; activation is
    // observed here, not consumed.
    const bool handled = QWidget::event(event);
    if (event->type() != QEvent::WindowActivate)
        return handled;
    // The download window in front: the main window's title bar shows inactive, and no modal
    // dialog is up, the user works in this window. The main window learns of its deactivation
    // after this window's activation and then marks a modal as up, so this runs once both
    // events were handled.
    QTimer::singleShot(0, this, [this] {
        // The timer fires on a later turn of the event loop, when the user may already have gone
        // to another window. The check then leaves the main window's state alone.
        if (isActiveWindow())
            NoteWindowActivated();
    });
    return handled;
}

// Tells the main window that this window is now in front. Besides the activation event,
// NoteOwnDialogClosed calls it directly, so it has to be harmless when run twice in a row.
void TDownloadForm::NoteWindowActivated()
{
    GuardedStep([&] {
        Window.SetTitleBarActive(false);
        // A hidden or minimised main window is skipped for this call; the other two calls are made
        // regardless.
        if (Window.Window().isVisible() && !Window.Window().isMinimized())
            Window.MakeTitleBarActiveIfTrue(false);
        Window.WriteSupplementalModelessFlag(true);
    });
}

// Does by hand what event() does after an activation. Both save dialog paths call it as soon as
// the dialog returns, before a completion report can reach AskUserAboutOpeningFile, which gives up
// silently while a modal is marked as up. A hidden or minimised window is not the one in front, so
// nothing is noted then.
void TDownloadForm::NoteOwnDialogClosed()
{
    // The save dialog opened over this window took the activation; this window gets it back, but
    // the window system may say so only after a fast download has already ended. The mark of a
    // modal dialog that the main window's deactivation left is cleared now, so the question
    // after the download is not skipped.
    if (isVisible() && !isMinimized())
        NoteWindowActivated();
}

// Passes a null Sender to the clean-up, which is how btnCleanupClick tells closing the window from
// a press of its button and picks other questions.
void TDownloadForm::closeEvent(QCloseEvent *event)
{
    // The close runs the clean-up; a cancelled question keeps the window open.
    btnCleanupClick(nullptr);
    // The refusal comes back through a member because the click handler returns nothing. It is
    // cleared here at once, since the clean-up only ever sets it: left standing, it would block
    // the next close as well, even after a different answer.
    if (bCloseRefused) {
        bCloseRefused = false;
        event->ignore();
        return;
    }
    // The window is only hidden; downloads the clean-up kept go on. A main window that waits
    // hidden for the downloads ends the process once nothing else keeps it.
    event->accept();
    hide();
    GuardedStep([&] { Window.EndWaitingCloseIfNothingLeft(); });
}

// The count is ignored: a duration of 0 asks for attention until the window becomes active. A user
// already working in the window is not disturbed, and a hidden window has no task-bar button to
// flash.
void TDownloadForm::FlashTheTaskBarButton(int count)
{
    Q_UNUSED(count);
    if (isVisible() && (!isActiveWindow() || isMinimized()))
        QApplication::alert(this, 0);
}

// --- Rows.

QTreeWidgetItem *TDownloadForm::RowForURL(const QString &url) const
{
    // The match is exact and case-sensitive, and the topmost row wins when several carry the same
    // URL. Reports of the engine reach their row this way, so rewriting a row's URL cell would cut
    // it off from its transfer.
    for (int i = 0; i < ListViewEx1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = ListViewEx1->topLevelItem(i);
        if (row->text(ColURL) == url)
            return row;
    }
    return nullptr;
}

// Accepts a null row and returns an empty text, so a lookup such as RowForURL can be passed on
// unchecked.
QString TDownloadForm::RowText(QTreeWidgetItem *row, int column) const
{
    return row ? row->text(column) : QString();
}

int TDownloadForm::RowCount() const
{
    return ListViewEx1->topLevelItemCount();
}

// Counts the rows whose status text passes IsIncompleteStatus, the same test the cancel and clear
// commands use, so that the number in the clean-up question agrees with what those commands treat
// as unfinished.
int TDownloadForm::IncompleteRowCount() const
{
    int n = 0;
    for (int i = 0; i < ListViewEx1->topLevelItemCount(); ++i)
        if (IsIncompleteStatus(ListViewEx1->topLevelItem(i)->text(ColStatus)))
            ++n;
    return n;
}

// Appends a row, which the list owns from then on. Fewer texts than columns are allowed: restored
// and error rows pass ten for eleven columns, so their "Force Open/Play?" cell stays empty, which
// AfterDownload treats as not "Yes".
QTreeWidgetItem *TDownloadForm::AddRow(const QStringList &texts)
{
    auto *row = new QTreeWidgetItem(ListViewEx1);
    for (int c = 0; c < ColumnCount; ++c) {
        row->setTextAlignment(c, leftAligned(c) ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        if (c < texts.size())
            row->setText(c, texts.at(c));
    }
    // Both bar values get a defined start, with the bar hidden, so the Progress cell shows its
    // text until a report turns the bar on.
    SetBar(row, 0, false);
    return row;
}

// Writes a cell just when its text differs. Progress reports come often and mostly repeat the old
// values, so this spares the list needless updates.
void TDownloadForm::SetCell(QTreeWidgetItem *row, int column, const QString &text)
{
    if (row->text(column) != text)
        row->setText(column, text);
}

// The two values live in the Progress cell under roles of their own, beside its text. With visible
// false the position is still kept, and the delegate shows the text instead.
void TDownloadForm::SetBar(QTreeWidgetItem *row, int position, bool visible)
{
    row->setData(ColProgress, BarPositionRole, position);
    row->setData(ColProgress, BarVisibleRole, visible);
}

int TDownloadForm::BarPosition(QTreeWidgetItem *row) const
{
    return row->data(ColProgress, BarPositionRole).toInt();
}

// Walks the list itself so that the rows come in display order, which the tree's own selection
// list does not promise. The result is a snapshot of pointers: once a row is deleted, a list taken
// earlier must not be used for it again.
QList<QTreeWidgetItem *> TDownloadForm::SelectedRowsTopDown() const
{
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < ListViewEx1->topLevelItemCount(); ++i)
        if (ListViewEx1->topLevelItem(i)->isSelected())
            rows << ListViewEx1->topLevelItem(i);
    return rows;
}

void TDownloadForm::DeleteRow(QTreeWidgetItem *row)
{
    // Deleting an item also takes it out of the tree, so pointers held by callers are invalid
    // after this.
    delete row; // its progress bar is painted from the row, so it goes with it
}

// Joins the cells without adding a slash, so the Folder cell must end in one: "C:/dl/" and "a.zip"
// give "C:/dl/a.zip".
QString TDownloadForm::RowFolderAndName(QTreeWidgetItem *row) const
{
    return row->text(ColFolder) + row->text(ColFileName);
}

// Copies a row into the form in which it is stored. The status is an argument because the caller
// decides what the line shall say. The values are matched by position, so their order must follow
// the fields of TDLInProgressRec; the Progress and "Force Open/Play?" cells are not kept.
TDLInProgressRec TDownloadForm::RecordOfRow(QTreeWidgetItem *row, const QString &status) const
{
    return { status,
             row->text(ColFileName),
             row->text(ColFileSize),
             row->text(ColPercent),
             row->text(ColElapsed),
             row->text(ColToGo),
             row->text(ColSpeed),
             row->text(ColURL),
             row->text(ColFolder),
             ValidatorOfRow(row) };
}

// There are three cases to keep apart: no value means no answer is known yet, an empty text means
// the server named no validator, and other text is the validator itself. An unset role gives an
// invalid QVariant, hence no value, while a stored empty string is still valid.
std::optional<QString> TDownloadForm::ValidatorOfRow(QTreeWidgetItem *row)
{
    const QVariant validator = row->data(ColURL, ValidatorRole);
    return validator.isValid() ? std::optional<QString>(validator.toString()) : std::nullopt;
}

void TDownloadForm::SetValidatorOfRow(QTreeWidgetItem *row, const std::optional<QString> &validator)
{
    // An absent value is stored as an invalid QVariant, not as an empty string; otherwise
    // ValidatorOfRow would read it back as "the server named none" and the warning would appear on
    // a row that has had no answer.
    row->setData(ColURL, ValidatorRole, validator ? QVariant(*validator) : QVariant());
    // A file the server named no validator for cannot be continued safely: a resume fetches it
    // anew. The row tells so from the first answer on, before the user pauses it: a warning
    // sign before its name and the notice over each of its cells.
    const QString notice = validator && validator->isEmpty() ? kCannotResumeNotice : QString();
    // The tooltip of the name cell doubles as the record of what is shown now. While it matches
    // there is nothing to change, so repeated progress reports do not rebuild eleven tooltips and
    // an icon. When a validator turns up or the row is done, the notice is empty and both are
    // removed.
    if (row->toolTip(ColFileName) == notice)
        return;
    for (int c = 0; c < ColumnCount; ++c)
        row->setToolTip(c, notice);
    row->setIcon(ColFileName,
                 notice.isEmpty() ? QIcon() : QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

TBSCB *TDownloadForm::TransferOfRow(QTreeWidgetItem *row) const
{
    // A row that was paused and resumed has its stopped transfers ahead of the running one in
    // the engine's list: the commands reach the latest.
    const QString url = row->text(ColURL);
    const QList<TBSCB *> &transfers = m_engine->Transfers();
    // Goes backwards, so the newest transfer for the URL is met first: with a stopped one at index
    // 0 and its resumed successor at index 1, index 1 is returned. Null entries in the list are
    // passed over. No match gives null, as for a restored row that was not resumed.
    for (qsizetype i = transfers.size() - 1; i >= 0; --i)
        if (transfers.at(i) && transfers.at(i)->URL == url)
            return transfers.at(i);
    return nullptr;
}

// Silences a transfer for good. bAborted makes the progress handler ignore it, and together with
// bCompletionSuppressed it makes the completion handler do the same. Null is accepted, since
// restored paused rows have no transfer.
void TDownloadForm::StopTransfer(TBSCB *transfer)
{
    if (!transfer)
        return;
    GuardedStep([&] {
        // The marks go up before the stream is dropped, so a report that the drop itself sets off
        // already finds them and leaves the row alone.
        transfer->bAborted = true;
        transfer->ResumeMarker.clear();
        transfer->bCompletionSuppressed = true;
        // Dropping the file (when there is one) also stops the transfer now, a page engine's
        // own download included, rather than at its next block of data.
        transfer->DropFileStream();
    });
}

// --- Starting downloads.

void TDownloadForm::GoStartDownloadOfThisURL(const QString &url, const QString &fileName,
                                             const TDownloadHandOver &context)
{
    // The request to open the file afterwards is good for one download. It is copied and cleared
    // before anything can fail, so a later download does not inherit it.
    const bool forceOpen = bForceOpenAfterDownload;
    bForceOpenAfterDownload = false;
    GuardedStep([&] {
        // A download is no click that may open a popup: a popup that would be blocked now stays
        // blocked after it.
        TMasterTimerState &state = MasterTimer.state;
        if (Protection.ShouldZapPop_PassTRUEifaClick(false, state.bAllow1PopupNextClick)) {
            // Both countdowns and the click flags are reset together: a single one left standing
            // could still count as the user's click and let the popup through.
            MasterTimer.Arm(&TCountdowns::iUserClickTicksLeft, -9);
            MasterTimer.Arm(&TCountdowns::iPopUserClickTicksLeft, -9);
            state.bUserClicked = false;
            state.bUserPressedEnter = false;
            state.bPopUserClicked = false;
            state.bPopClickAllowsNewWindow = false;
        }
    });
    GuardedStep([&] {
        // The row has to exist before the engine is started, because its reports look the row up
        // by URL and would otherwise find nothing. When the row is refused as a duplicate, the
        // engine is not called at all.
        sFileNameBeingBuilt = DownloadFileNameFor(url, fileName);
        // The folder is asked for once and used for both the row and the target path, so the list
        // shows the place the engine was given.
        const QString folder = DefaultFolder();
        ShowDefaultFolderInLabel();
        if (PutUpInitialRequestSentVerbiage(sFileNameBeingBuilt, url, forceOpen, folder, QString()))
            m_engine->DownloadHandedOver(url, folder + sFileNameBeingBuilt, QString(), context);
    });
}

// Adds the row for a new download and returns false, after a message, when the URL is already
// listed. A non-empty fullPath decides the Folder cell in place of folder; a blank file name stays
// blank until the server's name arrives.
bool TDownloadForm::PutUpInitialRequestSentVerbiage(const QString &fileName, const QString &url, bool forceOpen,
                                                    const QString &folder, const QString &fullPath)
{
    // The status of the row found does not matter: a finished download also blocks its URL until
    // the row is cleared. Two rows of one URL would leave the reports of the second going to the
    // first.
    if (RowForURL(url)) {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
        MessageDlgCorval(QStringLiteral("Message"),
                         QStringLiteral("\r\rRequested URL is already on the current download list."),
                         kGlyphInformation, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
        return false;
    }
    // All eleven cells in column order. The five empty ones are Progress, percent, Elapsed, To Go
    // and Speed, which have no value before the first report.
    QStringList texts;
    texts << kRequestSent << (fileName.trimmed().isEmpty() ? QString() : ReturnTheFileNameFunc(fileName))
          << kUnknownSize << QString() << QString() << QString() << QString() << QString() << url
          << (fullPath.isEmpty() ? folder : folderOfPath(fullPath))
          << (forceOpen ? QStringLiteral("Yes") : QStringLiteral("No"));
    AddRow(texts);
    UpdateDLButtonStates();
    FlashTheTaskBarButton(1);
    return true;
}

void TDownloadForm::btnAddURLClick(QObject *Sender)
{
    // Cleared on entry and put back just before GoStartDownloadOfThisURL, which consumes it. The
    // early returns in between, such as a cancelled box or an invalid URL, thus leave no request
    // behind for the next download.
    const bool forceOpen = bForceOpenAfterDownload;
    bForceOpenAfterDownload = false;
    QString url;
    // With a Sender the user is asked for the URL; without one it was left in sDLMgrHandOverURL by
    // the calling code. A result other than 1 leaves the URL empty, and the method ends without a
    // message.
    if (Sender) {
        TfrmCorvalInput box(this);
        box.setWindowTitle(QStringLiteral("  Corvalon - Add a URL to Download"));
        box.Label1->setText(QStringLiteral("Enter URL to download"));
        box.Edit1->clear();
        bOwnDialogShowing = true;
        const int result = box.ShowModal();
        bOwnDialogShowing = false;
        if (result == 1)
            url = box.Edit1->text().trimmed();
    } else {
        url = sDLMgrHandOverURL;
    }
    if (url.isEmpty())
        return;
    // Applies to typed and handed-over URLs alike, before a name is worked out or a row is added.
    if (!AddURLSchemeAccepted(url)) {
        MessageDlgCorval(
            QStringLiteral("Corval Download Manager Message - Invalid URL"),
            QStringLiteral("\r\rThe URL is invalid.\r\r(URL must begin with http://, https://, or file:///)"),
            kGlyphWarning, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    QString name;
    // The name is looked for in three steps: the last part of the URL if it is usable, then a
    // placeholder when a save dialog was requested and will supply the name, and finally a
    // question to the user.
    const QString candidate = ReturnTheURLFileNameFunc(url);
    bool asked = false;
    if (AddURLNameCandidateUsable(candidate)) {
        name = candidate;
    } else if (Shared.bSaveAsRequested) {
        name = kAwaitingResponse;
    } else {
        asked = true;
        TfrmCorvalInput box(this);
        box.setWindowTitle(QStringLiteral("  Corvalon - Filename Needed"));
        box.Label1->setText(QStringLiteral(
            "Enter a unique filename + extension for the file (example: webpage1.html or somefile.zip):"));
        box.Edit1->clear();
        box.resize(600, box.height());
        bOwnDialogShowing = true;
        const int result = box.ShowModal();
        bOwnDialogShowing = false;
        if (result == 1)
            name = box.Edit1->text().trimmed();
        else
            return; // cancelled: nothing more
    }
    // The placeholder must come through unchanged, because IEDownload1Resume compares the name
    // with it later; cleaning could alter it.
    const QString cleaned = name == kAwaitingResponse ? name : AddURLCleanName(name);
    // Catches an entry left empty as well as a name of which the cleaning leaves nothing. Both get
    // the warning, and no download is started without a name.
    if (cleaned.isEmpty()) {
        if (asked || !name.isEmpty())
            MessageDlgCorval(QStringLiteral("Warning"), QStringLiteral("\r\rNo filename entered."), kGlyphWarning,
                             kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    if (forceOpen)
        bForceOpenAfterDownload = true;
    GoStartDownloadOfThisURL(url.trimmed(), cleaned, TDownloadHandOver {});
}

// --- The engine's events.

void TDownloadForm::IEDownload1Progress(TBSCB *Sender, qint64 ulProgress, qint64 ulProgressMax, quint32 ulStatusCode,
                                        const QString &szStatusText, const QString &ElapsedTime, const QString &Speed,
                                        const QString &EstimatedTime)
{
    Q_UNUSED(szStatusText);
    // Three phases concern the list: the beginning, the flow and the end of the data. Other status
    // codes, and calls without a transfer, are dropped before a row is looked up.
    if (!Sender ||
        (ulStatusCode != DownloadStatus::BeginDownloadData && ulStatusCode != DownloadStatus::DownloadingData &&
         ulStatusCode != DownloadStatus::EndDownloadData))
        return;
    // A transfer the window stopped (pause, cancel, clear) no longer speaks for its row.
    if (Sender->bAborted)
        return;
    // The row may have been cleared while the transfer still reported; its progress is then simply
    // ignored, and no new row is made.
    QTreeWidgetItem *row = RowForURL(Sender->URL);
    if (!row)
        return;
    GuardedStep([&] {
        if (ulStatusCode == DownloadStatus::EndDownloadData) {
            // The end of the data finishes the row's display but does not open the file; that
            // waits for the completion report. The return leaves the lambda, not just this block,
            // so none of the updates below undo the finished state.
            MarkRowDone(row);
            return;
        }
        // The file now holds what this transfer's answers sent: a resumed file begun anew has its
        // new validator kept at once.
        const std::optional<QString> kept = ValidatorOfRow(row);
        // The old validator must be read before SetValidatorOfRow replaces it. A row that had none
        // does not count as changed: the first answer is saved along with the first movement of
        // the bar. A different one means the file was begun anew, and the stored line must follow
        // at once.
        const bool validatorChanged = kept && kept != Sender->Validator;
        SetValidatorOfRow(row, Sender->Validator);
        // The first data turns a requested or paused row into a downloading one. The buttons
        // depend on the status, so they are refreshed at this change and not on each report.
        if (row->text(ColStatus) != kDownloading) {
            SetCell(row, ColStatus, kDownloading);
            UpdateDLButtonStates();
        }
        bool barMoved = false;
        const int position = BarPosition(row);
        // The bar branch is taken when the total is known, when the bar has already moved, or when
        // nothing has arrived yet. With 5000 bytes, no total and the bar at 0, the other branch
        // shows "5000" as text. A resumed row whose bar stands at 40 keeps it even if the new
        // answer names no total.
        if (ulProgressMax != 0 || position != 0 || ulProgress == 0) {
            if (ulProgress != 0 && ulProgressMax != 0) {
                // The old position goes into the calculation, so the bar may stay where it is
                // although the percentage changed; barMoved records whether it did, and so decides
                // about saving the line below.
                const int step = BarStepFor(RoundedPercent(ulProgress, ulProgressMax), position);
                barMoved = step != position;
                SetBar(row, step, true);
            }
        } else {
            // The total is unknown: the cell counts the bytes received.
            SetBar(row, position, false);
            SetCell(row, ColProgress, QString::number(ulProgress));
        }
        // The name can change during the download, for instance from a placeholder to the one the
        // server gave.
        if (!Sender->DisplayName.isEmpty())
            SetCell(row, ColFileName, Sender->DisplayName);
        // The remaining time is renewed just when the elapsed time shows a new value, so the two
        // cells change in step.
        if (!ElapsedTime.trimmed().isEmpty() && ElapsedTime != row->text(ColElapsed)) {
            SetCell(row, ColElapsed, ElapsedTime);
            if (!EstimatedTime.isEmpty())
                SetCell(row, ColToGo, EstimatedTime);
        }
        if (SpeedShouldChange(row->text(ColSpeed), Speed))
            SetCell(row, ColSpeed, Speed);
        // A path chosen in a save dialog takes precedence over the transfer's folder. An empty
        // result leaves the cell as it was, since later steps join it with the name to find the
        // file.
        const QString folder =
            !Sender->SaveAsName.isEmpty() ? folderOfPath(Sender->SaveAsName) : Sender->Folder.trimmed();
        if (!folder.isEmpty())
            SetCell(row, ColFolder, folder);
        if (ulProgressMax != 0) {
            // The total is written once, while the cell still says the size is unknown; later
            // totals do not replace it.
            if (row->text(ColFileSize) == kUnknownSize)
                SetCell(row, ColFileSize, QString::number(ulProgressMax));
            // Guards against more data than was announced: with 1500 bytes of 1000 the cell keeps
            // its last value instead of showing 150%.
            if (ulProgressMax >= ulProgress)
                SetCell(row, ColPercent, QString::number(RoundedPercent(ulProgress, ulProgressMax)) + QLatin1Char('%'));
        }
        // The line is written when the bar moved, with the name and folder the row has now, so
        // that a download named by the server keeps one line.
        if (barMoved || validatorChanged)
            SaveOrUpdateDLsInProgressList(RecordOfRow(row, row->text(ColStatus)));
        ShowDefaultFolderInLabel();
    });
}

// Brings a row into its finished state. It may run twice for one download, at the end of the data
// and again at completion, so it sets fixed values and adds nothing up; the second run leaves the
// same cells.
void TDownloadForm::MarkRowDone(QTreeWidgetItem *row)
{
    SetCell(row, ColProgress, QString());
    SetCell(row, ColPercent, QStringLiteral("100%"));
    SetBar(row, 100, true);
    const QFileInfo file(RowFolderAndName(row));
    // The size is taken from the file on disk rather than from the announced total, which may have
    // been missing or wrong. If no file is found at folder + name, the size is shown as unknown.
    SetCell(row, ColFileSize, file.isFile() ? QString::number(file.size()) : kUnknownSize);
    // The stored line is found by name, URL and folder, so these cells must still hold the values
    // it was saved with.
    RemoveFromDLsInProgressList(row->text(ColFileName), row->text(ColURL), row->text(ColFolder));
    SetCell(row, ColStatus, kDone);
    SetCell(row, ColToGo, QStringLiteral("00:00:00"));
    SetValidatorOfRow(row, std::nullopt); // nothing is left to resume
    FlashTheTaskBarButton(2);
    UpdateDLButtonStates();
}

void TDownloadForm::IEDownload1Complete(TBSCB *Sender, QBuffer *Stream, quint32 Result)
{
    Q_UNUSED(Stream);
    if (!Sender)
        return;
    // A transfer the window stopped itself (pause, cancel, clear) has nothing more to say: its
    // row shows what the command made of it, or was cleared on purpose.
    if (Sender->bAborted && Sender->bCompletionSuppressed)
        return;
    QTreeWidgetItem *row = RowForURL(Sender->URL);
    const QString resultText = GetDownloadResultTextFunc(Result);
    // A result for a URL without a row is still made visible, as a line of its own. Transfers the
    // user cleared do not get this far, because StopTransfer has set both marks.
    if (!row) {
        GoWriteAnErrorLine(Sender, resultText);
        return;
    }
    const QString status = row->text(ColStatus);
    // A row's completion is taken once: a second report of the same transfer (an empty answer
    // is reported at once and again when the connection closes) changes nothing, so a finished
    // file is never shown as cancelled afterwards. The end of the data may have marked the row
    // "Done" before its completion arrives; the completion still opens or offers the file.
    if (row->data(ColStatus, CompletionTakenRole).toBool() || status == kCanceled)
        return;
    if (Result == DownloadResult::Ok) {
        // Taken before AfterDownload, whose question can keep this call waiting while further
        // events arrive; a repeated report then stops at the check above. Failures do not set the
        // mark, so a row that is paused or failed can still be completed by a later transfer.
        row->setData(ColStatus, CompletionTakenRole, true);
        GuardedStep([&] { MarkRowDone(row); });
        // Follows MarkRowDone because that method settles the cells and AfterDownload then reads
        // folder and name from them.
        GuardedStep([&] { AfterDownload(row); });
        return;
    }
    // The data had already ended and the file is whole, so a failure reported after that does not
    // spoil the row.
    if (status == kDone)
        return;
    GuardedStep([&] {
        // The new status depends on whether a file was being written, whether this was an abort,
        // and what the row showed before. The outcome also says if the stored line goes; if it
        // stays, the download can be restored in a later session.
        const FailureOutcome outcome =
            FailureOutcomeFor(Sender->HasFileStream(), Result == DownloadResult::Abort, status, resultText);
        SetCell(row, ColStatus, outcome.status);
        if (outcome.removeInProgressLine)
            RemoveFromDLsInProgressList(row->text(ColFileName), row->text(ColURL), row->text(ColFolder));
        UpdateDLButtonStates();
    });
}

// Adds a line for a transfer that has no row, with the result text as its status. The Folder cell
// holds a remark in brackets instead of a path, because no file was saved. A blank URL gets the
// placeholder as its name.
void TDownloadForm::GoWriteAnErrorLine(TBSCB *Sender, const QString &Text)
{
    if (!Sender)
        return;
    const QString url = Sender->URL;
    QStringList texts;
    texts << Text << (url.trimmed().isEmpty() ? kAwaitingResponse : ReturnTheURLFileNameFunc(url)) << kUnknownSize
          << QString() << QString() << QString() << QString() << QString() << url
          << (Text == kCanceled ? QStringLiteral("(download canceled)")
                                : QStringLiteral("(download error - not saved)"));
    AddRow(texts);
    UpdateDLButtonStates();
}

// Called when the target file is already there. The user may overwrite it, choose another place or
// give up; the decision goes back to the engine in Action, and a newly chosen path goes into the
// transfer itself.
void TDownloadForm::IEDownload1Resume(TBSCB *Sender, const QString &Filename, quint32 &Action)
{
    if (!Sender)
        return;
    FlashTheTaskBarButton(1);
    auto saveDialog = [&]() {
        QString chosen = Filename;
        const QString name = ReturnTheFileNameFunc(Filename);
        QString ext;
        // The dialog needs an extension to suggest. While the name is still the placeholder it
        // says nothing about the file type, so the URL is tried first and the placeholder path
        // last.
        if (name != kAwaitingResponse)
            ext = ReturnTheFileExtFunc(Filename);
        else {
            ext = ReturnTheURLExtFunc(Sender->URL);
            if (ext.isEmpty())
                ext = ReturnTheFileExtFunc(Filename);
        }
        const bool accepted = OpenSaveFileDialog(this, ext.toLower(), QStringLiteral("All files|*.*"), DefaultFolder(),
                                                 QStringLiteral("Save Download As"), chosen, false);
        NoteOwnDialogClosed();
        Shared.bSaveAsRequested = false;
        if (accepted) {
            // Both fields are set together so that path and folder agree; the next progress report
            // copies the folder into the row. After a cancelled dialog the transfer keeps its old
            // target.
            Sender->SaveAsName = chosen;
            Sender->Folder = folderOfPath(chosen);
        }
        return accepted;
    };
    int question = 0;
    bool accepted = false;
    // Kept in a local because the shared flag is cleared before the dialog opens, and the decision
    // below still needs to know which way was taken.
    const bool saveAsRequested = Shared.bSaveAsRequested;
    if (saveAsRequested) {
        Shared.bSaveAsRequested = false;
        accepted = saveDialog();
    } else {
        // This question is skipped when a save dialog was requested, since that dialog lets the
        // user settle the name anyway. "No" means saving elsewhere, not giving up, and leads to
        // the same dialog.
        question = MessageDlgCorval(
            QStringLiteral("Confirm Overwrite or Save As"),
            QStringLiteral("\rA file named '") + ReturnTheFileNameFunc(Filename) + QLatin1Char('\'') +
                QStringLiteral(" already exists in your current download folder.") + QStringLiteral("\r\r") +
                QStringLiteral("Do you wish to overwrite it?") + QStringLiteral("\r\r") +
                QStringLiteral("(click 'No' to save to a different filename or folder)") + QStringLiteral("\r"),
            kGlyphWarning, kButtonsYesNoCancel, 0, TfrmMessageDlg::Variant::MainWindow);
        if (question == kResultNo)
            accepted = saveDialog();
    }
    // question stays 0 when it was not asked, and accepted stays false when no dialog was opened;
    // the rule gets all three values and works out the action from them.
    const ExistingTargetAnswer answer = ExistingTargetAnswerFor(saveAsRequested, question, accepted);
    Action = quint32(answer.action);
    if (answer.confirmOverwrite)
        Shared.iOverwriteConfirmedTicks = 100;
    if (answer.minimise)
        showMinimized();
    // With this action the download is dropped, so its row goes too. The row is looked up afresh
    // here, after the dialogs, since it may have been cleared while they were open.
    if (Action == 2) {
        if (QTreeWidgetItem *row = RowForURL(Sender->URL))
            DeleteRow(row);
        UpdateDLButtonStates();
    }
    update();
}

void TDownloadForm::IEDownload1Data(TBSCB *, QByteArray &)
{
    // The data is written as it comes.
}

// Asks for a target before there is one. The dialog works on a copy of the proposal, and chosen is
// written just on acceptance, so the caller's value survives a cancelled dialog. The shared
// request is used up either way.
bool TDownloadForm::IEDownload1SaveDialog(TBSCB *Sender, const QString &proposal, const QString &defaultExt,
                                          QString &chosen)
{
    Q_UNUSED(Sender);
    QString path = proposal;
    const bool accepted = OpenSaveFileDialog(this, defaultExt, QStringLiteral("All files|*.*"), DefaultFolder(),
                                             QStringLiteral("Save Download As"), path, false);
    NoteOwnDialogClosed();
    Shared.bSaveAsRequested = false;
    if (accepted)
        chosen = path;
    return accepted;
}

// --- After a download.

void TDownloadForm::AfterDownload(QTreeWidgetItem *row)
{
    // Copies of the cells, so the texts remain valid even if the row is removed while the question
    // or a message is showing.
    const QString folder = row->text(ColFolder);
    const QString name = row->text(ColFileName);
    if (row->text(ColForceOpen).trimmed() == QLatin1String("Yes"))
        OpenOrPlayFileCauseUserAskedToThatsWhy(folder, name);
    else
        AskUserAboutOpeningFile(folder, name);
}

// Tries the user's program for the file type first and the desktop's default second. A program
// that fails to start is reported and ends the method; it does not fall back to the default.
void TDownloadForm::OpenOrPlayFileCauseUserAskedToThatsWhy(const QString &Folder, const QString &Name)
{
    const QString path = Folder + Name;
    // The extension keeps its dot and is lower-cased: "Song.MP3" gives ".mp3" and "a.tar.gz" gives
    // ".gz". A name without a dot has none and goes straight to the desktop's default.
    const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot >= 0 ? Name.mid(dot).toLower() : QString();
    int action = 0;
    QString program;
    // All conditions must hold, in this order: the lookup fills in action and program, which the
    // later ones test. A preference with another action, or with a blank program, is passed over.
    if (!ext.isEmpty() &&
        TDownloadsModule::ReadCorvalUserMediaFilePreferenceFromRegistry(sUserName, ext, action, program) &&
        (action == 100 || action == 210) && !program.trimmed().isEmpty()) {
        // The program gets the path as one argument of its own, never inside a command line.
        QStringList arguments;
        // The file name alone is compared, without regard to case, so the folder where the player
        // is installed makes no difference. The option has to come before the path.
        if (UpperAscii(QFileInfo(program.trimmed()).fileName()) == QLatin1String("QUICKTIMEPLAYER.EXE"))
            arguments << QStringLiteral("-u");
        arguments << path;
        const int answer = Processes::startProgram(program.trimmed(), arguments);
        if (!Processes::started(answer))
            MessageDlgCorval(
                QStringLiteral("Message"),
                QStringLiteral(
                    "\rWindows could not launch this file with the specified program.\r\r\r(Windows Error: ") +
                    startFailureText(answer) + QLatin1Char(')') + QStringLiteral("\r\r\r") +
                    QStringLiteral("(Please go to Corval User Preferences, 'Media File Actions' tab to change "
                                   "this action if you have set it to recur each time this file type is "
                                   "launched.)") +
                    QStringLiteral("\r"),
                kGlyphWarning, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    const int answer = Processes::openWithDesktop(path);
    if (!Processes::started(answer))
        MessageDlgCorval(
            QStringLiteral("Message"),
            QStringLiteral("\rWindows could not launch this file with a default program.\r\r\r(Windows Error: ") +
                startFailureText(answer) + QLatin1Char(')') + QStringLiteral("\r"),
            kGlyphWarning, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
}

void TDownloadForm::AskUserAboutOpeningFile(const QString &Folder, const QString &Name)
{
    // Another modal is already up, so the question is dropped, not postponed; the finished file
    // stays in the list and can be opened from there.
    if (Window.IsModalUIUp())
        return;
    TPrefStore &prefs = Downloads.SettingsStore();
    // Read from the store each time and not from bAskOpenAfterDownload, so an opt-out made
    // elsewhere counts at once.
    if (UserHasOptedOutOfWarningForFunc(prefs, 510))
        return;
    // The window may be hidden or minimised when a download ends, so it is shown, restored and
    // raised before the question that belongs to it.
    if (!isVisible())
        show();
    if (isMinimized())
        showNormal();
    raise();
    // The message form is normally created on demand, but the text beside its check box has to be
    // set before the message is shown, so the form must exist already.
    if (!frmMessageDlg)
        CreateMessageDlgForm();
    frmMessageDlg->lblDontShow->setText(
        QStringLiteral(" Just download files (don't ask me about opening/playing them)"));
    const int answer = MessageDlgCorval(QStringLiteral("Open Downloaded File?"),
                                        QStringLiteral("\r\rOpen ") + QLatin1Char('\'') + Name + QLatin1Char('\'') +
                                            QStringLiteral(" now?") + QStringLiteral("\r\r") +
                                            QStringLiteral("(Downloaded file location: ") + Folder + Name +
                                            QLatin1Char(')') + QStringLiteral("\r"),
                                        kGlyphQuestion, kButtonsYesNo, 510, TfrmMessageDlg::Variant::MainWindow);
    // The tick counts whatever the answer was, so "Yes" with a tick opens this file and stops
    // later questions. Store, check box and member are changed together to stay in agreement.
    if (frmMessageDlg->chkBoxDontShow->isChecked()) {
        prefs.Write(wonce::OpenDownloadedFile, true);
        cbAskUserIfWantsToOpen->setChecked(false); // the box's click handler does not run
        bAskOpenAfterDownload = false;
    }
    if (answer == kResultYes) {
        // Redraws the window at once, before the launch, instead of waiting for the event loop to
        // get round to it.
        repaint();
        OpenOrPlayFileCauseUserAskedToThatsWhy(Folder, Name);
    }
}

// --- The unfinished downloads.

void TDownloadForm::SaveOrUpdateDLsInProgressList(const TDLInProgressRec &rec)
{
    GuardedStep([&] { InProgressList.SaveOrUpdate(rec); });
}

void TDownloadForm::RemoveFromDLsInProgressList(const QString &FileName, const QString &URL, const QString &Folder)
{
    GuardedStep([&] { InProgressList.Remove(FileName, URL, Folder); });
}

void TDownloadForm::LoadInProgressListOnce()
{
    // A second guard beside m_shownOnce: the list knows by itself whether it was read, so a call
    // from elsewhere does not add the lines again.
    if (InProgressList.Loaded())
        return;
    const QList<TDLInProgressRec> restored = InProgressList.Load();
    for (const TDLInProgressRec &rec : restored)
        AddThePausedDownloadToTheDownloadListView(rec);
    UpdateDLButtonStates();
}

void TDownloadForm::AddThePausedDownloadToTheDownloadListView(const TDLInProgressRec &rec)
{
    // A line counts as present when name, URL and folder all agree, the same three that identify
    // it in the stored list. Another file from the same URL still gets its row.
    for (int i = 0; i < ListViewEx1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = ListViewEx1->topLevelItem(i);
        if (row->text(ColFileName) == rec.FileName && row->text(ColURL) == rec.URL &&
            row->text(ColFolder) == rec.Folder)
            return;
    }
    // A restored row has no "Force Open/Play?" cell: it counts as "No".
    QTreeWidgetItem *row = AddRow({ kPaused, rec.FileName, rec.Size, QString(), rec.Percent, rec.Elapsed, rec.ToGo,
                                    rec.Speed, rec.URL, rec.Folder });
    SetValidatorOfRow(row, rec.Validator);
    int position = 0;
    // The bar is rebuilt from the saved percent text: "42%" gives 42, "150%" is held at 100, and
    // text that is no number gives 0. The bar is shown even at 0, because the Progress cell of a
    // restored row has no text.
    if (rec.Percent.contains(QLatin1Char('%'))) {
        bool ok = false;
        const int n = rec.Percent.left(rec.Percent.indexOf(QLatin1Char('%'))).trimmed().toInt(&ok);
        position = ok ? qBound(0, n, 100) : 0;
    }
    SetBar(row, position, true);
}

// --- Commands.

void TDownloadForm::UpdateDLButtonStates()
{
    GuardedStep([&] {
        QStringList selected;
        for (QTreeWidgetItem *row : SelectedRowsTopDown())
            selected << row->text(ColStatus);
        // The decision rests on the number of rows and the statuses of the selected ones. Each
        // result goes to a button and its menu entry in a pair; setting one of them alone would
        // let the menu offer what the button refuses.
        const ButtonStates s = ButtonStatesFor(RowCount(), selected);
        btnSelectAll->setEnabled(s.selectAll);
        Selectall1->setEnabled(s.selectAll);
        btnRunOpen->setEnabled(s.openPlay);
        OpenPlaythefile1->setEnabled(s.openPlay);
        btnRemoveItem->setEnabled(s.clear);
        Clearselected1->setEnabled(s.clear);
        btnCancelHighlighted->setEnabled(s.cancel);
        Cancelselected1->setEnabled(s.cancel);
        btnPauseDownload->setEnabled(s.pause);
        Pauseselected1->setEnabled(s.pause);
        btnResumeDownload->setEnabled(s.resume);
        Resumeselected1->setEnabled(s.resume);
        btnItemProperties->setEnabled(s.properties);
        Itemproperties1->setEnabled(s.properties);
    });
}

namespace {
void pleaseSelect()
{
    MessageDlgCorval(QStringLiteral("Please select an item"),
                     QStringLiteral("\r\rClick on an item to select it, then try again."), kGlyphInformation,
                     kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
}
} // namespace

void TDownloadForm::btnPauseDownloadClick(QObject *)
{
    const QList<QTreeWidgetItem *> rows = SelectedRowsTopDown();
    if (rows.isEmpty()) {
        pleaseSelect();
        return;
    }
    // Each row is a guarded step of its own. The return inside it ends the work on that row, and
    // the loop goes on with the next.
    for (QTreeWidgetItem *row : rows) {
        GuardedStep([&] {
            TBSCB *transfer = TransferOfRow(row);
            // Without a transfer nothing is running for the row, as with one restored as paused,
            // so its status and stored line are left as they are.
            if (!transfer)
                return;
            StopTransfer(transfer);
            SetCell(row, ColStatus, kPaused);
            UpdateDLButtonStates();
            // The stopped transfer's late report cannot undo the pause (the completion handler
            // leaves a paused row alone), so one write of the line is enough.
            SaveOrUpdateDLsInProgressList(RecordOfRow(row, kPaused));
        });
    }
}

void TDownloadForm::btnResumeDownloadClick(QObject *)
{
    const QList<QTreeWidgetItem *> rows = SelectedRowsTopDown();
    if (rows.isEmpty()) {
        pleaseSelect();
        return;
    }
    // A mixed selection is allowed: rows that are not paused are passed over without a message.
    for (QTreeWidgetItem *row : rows)
        if (row->text(ColStatus) == kPaused)
            GuardedStep([&] {
                // The rest of the file only while the server still has the file it began.
                m_engine->ResumeValidator = ValidatorOfRow(row);
                // No row is added here, so the duplicate check of a new download does not get in
                // the way. The existing row keeps its paused status until the first data arrives.
                // The validator must be set before this call, because the request is made with it.
                m_engine->Download(row->text(ColURL), RowFolderAndName(row), QStringLiteral("Resume"));
            });
}

void TDownloadForm::btnCancelHighlightedClick(QObject *)
{
    const QList<QTreeWidgetItem *> rows = SelectedRowsTopDown();
    if (rows.isEmpty()) {
        pleaseSelect();
        return;
    }
    // Each unfinished row is confirmed separately, so one refusal does not spare the others.
    // Finished rows in the selection are skipped without a question.
    for (QTreeWidgetItem *row : rows) {
        if (!IsIncompleteStatus(row->text(ColStatus)))
            continue;
        const int answer =
            MessageDlgCorval(QStringLiteral("Confirm Cancel Selected Download(s)"),
                             QStringLiteral("\r\rCancel download of '") + row->text(ColFileName) +
                                 QStringLiteral("'?") + QStringLiteral("\r\r") + QStringLiteral("(Status: ") +
                                 row->text(ColStatus) + QLatin1Char(')') + QStringLiteral("\r"),
                             kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
        if (answer != kResultYes) {
            // A refused row leaves the selection, so repeating the command does not ask about it
            // again.
            row->setSelected(false);
            continue;
        }
        GuardedStep([&] {
            // A restored paused row has no transfer to stop; it is cancelled all the same. The
            // partly written file goes with the download: nothing can resume it any more, and
            // under its final name it would pass for the whole file.
            TBSCB *transfer = TransferOfRow(row);
            // Stopping comes first: the transfer gives up its file before that file is removed,
            // and its later reports no longer count.
            StopTransfer(transfer);
            if (transfer)
                transfer->DiscardTarget();
            else
                QFile::remove(row->text(ColFolder) + row->text(ColFileName));
            // The row stays in the list as a record. The completion handler also returns early on
            // this status, so a late success cannot turn it into a finished download.
            SetCell(row, ColStatus, kCanceled);
            RemoveFromDLsInProgressList(row->text(ColFileName), row->text(ColURL), row->text(ColFolder));
        });
    }
    UpdateDLButtonStates();
}

// Works in two passes: the first asks and stops transfers, the second deletes what is still
// selected. The selection carries the answers between them, so code that changes it in between
// would change what gets removed.
void TDownloadForm::btnRemoveItemClick(QObject *Sender)
{
    QList<QTreeWidgetItem *> rows = SelectedRowsTopDown();
    if (rows.isEmpty()) {
        // The hint appears for the Clear button alone. The menu, and a clean-up that found nothing
        // to select, end quietly.
        if (Sender == btnRemoveItem && !bSilentDownloadCleanup)
            pleaseSelect();
        return;
    }
    for (QTreeWidgetItem *row : rows) {
        // btnCleanup as Sender means the user has already answered for the whole list, so the rows
        // are not asked about one by one.
        if (IsIncompleteStatus(row->text(ColStatus)) && Sender != btnCleanup) {
            const int answer = MessageDlgCorval(QStringLiteral("Confirm Clear Selected Item(s)"),
                                                QStringLiteral("\r\rRemove '") + row->text(ColFileName) +
                                                    QStringLiteral("' from the download list?") +
                                                    QStringLiteral("\r\r\r") + QStringLiteral("(Status: ") +
                                                    row->text(ColStatus) + QLatin1Char(')') + QStringLiteral("\r"),
                                                kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
            if (answer != kResultYes) {
                // This is what spares the row: with three rows selected and one refused, the
                // second pass finds two.
                row->setSelected(false);
                continue;
            }
        }
        StopTransfer(TransferOfRow(row));
    }
    // The selection is read again instead of reusing rows, which still holds the refused ones. The
    // stored line has to go before the row, since the cells that identify it are deleted with it.
    for (QTreeWidgetItem *row : SelectedRowsTopDown()) {
        RemoveFromDLsInProgressList(row->text(ColFileName), row->text(ColURL), row->text(ColFolder));
        DeleteRow(row);
    }
    // With no rows left there is nothing to restore, so the stored file is deleted as well.
    if (RowCount() == 0)
        InProgressList.DeleteFile();
    UpdateDLButtonStates();
}

// Serves the Cleanup button and the closing of the window. PlanCleanup decides what happens, this
// method carries it out: it selects the rows to go and leaves their removal to btnRemoveItemClick.
void TDownloadForm::btnCleanupClick(QObject *Sender)
{
    const bool fromButton = Sender == btnCleanup;
    if (!fromButton && !bSilentDownloadCleanup) {
        // Signals are blocked so that clearing the selection does not recompute the buttons
        // midway; they are refreshed when rows are removed or the window is next shown.
        const QSignalBlocker blocker(ListViewEx1);
        ListViewEx1->clearSelection();
    }
    // The rule gets the dialog as a callback and calls it if it needs an answer, so the decision
    // holds no user interface code. The title tells the callback which of the two questions to
    // put; the count is used by the second.
    const CleanupPlan plan = PlanCleanup(
        fromButton, bSilentDownloadCleanup, RowCount(), IncompleteRowCount(), [](const QString &title, int incomplete) {
            if (title == QLatin1String("Confirm Clear All"))
                return MessageDlgCorval(title,
                                        QStringLiteral("\rSelect and clear all lines from the Download "
                                                       "Manager?\r\r - Will clear all files with "
                                                       "'Downloading' or 'Paused' status.\r\r - Will NOT "
                                                       "delete downloaded files with 'Done' status\r"),
                                        kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
            return MessageDlgCorval(
                title,
                QStringLiteral("\r") + QString::number(incomplete) +
                    QStringLiteral(" incomplete download(s) found on this list.") + QStringLiteral("\r\r") +
                    QStringLiteral(" Do you wish to clear the incomplete item(s) found?") + QStringLiteral("\r\r") +
                    QStringLiteral(" Press 'Yes' to clear, 'No' to attempt resume "
                                   "(during next download session).") +
                    QStringLiteral("\r"),
                kGlyphQuestion, kButtonsYesNoCancel, 0, TfrmMessageDlg::Variant::MainWindow);
        });
    if (plan.refuseClose) {
        // Read and cleared by closeEvent, which then keeps the window open.
        bCloseRefused = true;
        return;
    }
    if (!plan.proceed)
        return;
    {
        const QSignalBlocker blocker(ListViewEx1);
        for (int i = 0; i < ListViewEx1->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = ListViewEx1->topLevelItem(i);
            // Sets the selection of each row outright, so whatever the user had selected no longer
            // matters. With two finished rows, one paused and keepIncomplete set, the two are
            // selected and the paused one is left, its transfer and stored line untouched.
            row->setSelected(!(plan.keepIncomplete && IsIncompleteStatus(row->text(ColStatus))));
        }
    }
    btnRemoveItemClick(btnCleanup);
    // btnRemoveItemClick returns early when nothing was selected, for instance on an empty list,
    // and then does not reach its own deletion of the file; this covers that case.
    if (plan.deleteInProgressFile)
        InProgressList.DeleteFile();
}

void TDownloadForm::btnSelectAllClick(QObject *)
{
    ListViewEx1->selectAll();
    UpdateDLButtonStates();
}

void TDownloadForm::btnItemPropertiesClick(QObject *)
{
    const QList<QTreeWidgetItem *> rows = SelectedRowsTopDown();
    if (rows.isEmpty()) {
        pleaseSelect();
        return;
    }
    // Of several selected rows the topmost is described. The fields are filled once, so they do
    // not follow a running download while the box is open.
    QTreeWidgetItem *row = rows.first();
    TfrmDLItemProperties box(this);
    box.setWindowTitle(QStringLiteral("Download Item Properties"));
    box.Edit1->setText(row->text(ColURL));
    box.Edit2->setText(RowFolderAndName(row));
    box.Edit3->setText(row->text(ColFileSize));
    box.Edit4->setText(row->text(ColStatus));
    box.Edit5->setText(row->text(ColPercent));
    box.Edit6->clear();
    box.ShowModal();
}

void TDownloadForm::btnOpenDLFolderClick(QObject *)
{
    const QList<QTreeWidgetItem *> rows = SelectedRowsTopDown();
    // The topmost selected row decides which folder opens; the default folder serves when nothing
    // is selected.
    const QString folder = rows.isEmpty() ? DefaultFolder() : rows.first()->text(ColFolder);
    const int answer = Processes::openWithDesktop(folder);
    if (!Processes::started(answer))
        MessageDlgCorval(QStringLiteral("Message"), QStringLiteral("\r\r") + startFailureText(answer), kGlyphWarning,
                         kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
}

void TDownloadForm::btnRunOpenClick(QObject *)
{
    const QList<QTreeWidgetItem *> rows = SelectedRowsTopDown();
    // Exactly one row is required, unlike the other commands, and the same message covers none and
    // several. A double click arrives here too and goes by the selection, not by the row under the
    // mouse.
    if (rows.size() != 1) {
        MessageDlgCorval(QStringLiteral("Please select one item"),
                         QStringLiteral("\r\rClick on a single item to select it, then try again."), kGlyphInformation,
                         kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    QTreeWidgetItem *row = rows.first();
    // Files of some types can be played while they are still arriving, so for those the status
    // does not matter; the name decides.
    if (row->text(ColStatus) != kDone && !PlayableBeforeDone(row->text(ColFileName))) {
        // A part of a program or an archive is never started: the warning ends the command.
        MessageDlgCorval(QStringLiteral("Selected file is not complete"),
                         QStringLiteral("\r\rThis file type may not be available to preview/open until its status is "
                                        "\"Done\"."),
                         kGlyphInformation, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    OpenOrPlayFileCauseUserAskedToThatsWhy(row->text(ColFolder), row->text(ColFileName));
}

// Clicks the box instead of setting its state, because just a click runs the handler that does the
// switching. Without the box nothing happens.
void TDownloadForm::btnTurnOffDLMgrClick(QObject *)
{
    // The preference box's own handler switches the manager and refreshes every text.
    if (QCheckBox *box = Downloads.WindowControls().cbUseCorvalDLMgr)
        box->click();
}

void TDownloadForm::btnChangeDefaultSaveFolderClick(QObject *)
{
    QString folder = ShowBrowseFolderDialogReturnBlankIfNoValid(
        QStringLiteral("Select Default Download Folder"), 1, this,
        [this](bool modeless) { Window.WriteSupplementalModelessFlag(modeless); });
    // An empty answer means no valid folder was chosen, so both the current and the stored folder
    // stay.
    if (folder.isEmpty())
        return;
    // The separator is needed because downloads join folder and name directly: "D:/files" would
    // otherwise give "D:/filesa.zip".
    folder = FolderWithTrailingSeparator(folder);
    Shared.sDownloadFolder = folder;
    ShowDefaultFolderInLabel();
    // The stored folder is announced: the preference page follows it.
    Downloads.StoreDownloadFolder(folder);
}

void TDownloadForm::cbDLAlwaysShowSaveAsClick(QObject *)
{
    // The shared value takes effect for downloads at once; the store keeps it for FormCreate to
    // read next time.
    Shared.bDLAlwaysShowSaveAs = cbDLAlwaysShowSaveAs->isChecked();
    Downloads.SettingsStore().Write(prf::dalshsa, Shared.bDLAlwaysShowSaveAs);
}

void TDownloadForm::cbAskUserIfWantsToOpenClick(QObject *)
{
    bAskOpenAfterDownload = cbAskUserIfWantsToOpen->isChecked();
    // Stored inverted, as an opt-out: a ticked box writes false. FormCreate turns it round again
    // when it reads the choice.
    Downloads.SettingsStore().Write(wonce::OpenDownloadedFile, !bAskOpenAfterDownload);
}
