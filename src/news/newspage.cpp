// The Newsfeeds page of the tools area: the headline list with its modes, status buttons and
// filter, the story preview (plain text or safe HTML), launching, saving and clearing stories,
// and the feed manager beside them.
#include "newsmodule.h"

#include "foundation/guardedstep.h"
#include "foundation/hintwindow.h"
#include "foundation/imgbtn.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/texthelpers.h"
#include "foundation/transparentcontrols.h"
#include "mainwindow/windowhost.h"
#include "navigation/navigationport.h"
#include "news/newspreview.h"
#include "news/newsrows.h"
#include "news/storydrag.h"
#include "platform/atomicfile.h"
#include "platform/outsidetext.h"
#include "slots/tabslotsport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace NewsRules;

namespace {

// These values are the column numbers of ListViewHeadlines. The header labels and the widths array
// in BuildNewsPage follow the same order, and addHeadline, storyOfItem and ListViewColumnClick
// address cells by them, so a new column has to be entered in all of those places.
enum HeadlineColumn { kHdDate, kHdHeadline, kHdDescription, kHdPublisher, kHdUrl, kHdStatus, kHdSource, kHdFullDate };
// Item data role, set on the date cell only, for the number of the picture that goes with the
// story's status. It is kept apart from the status text, so whoever changes one must change the
// other too, as SaveStoryViewLineFunc and MarkStoryAsReadFunc do.
constexpr int kRolePicture = Qt::UserRole + 1;

QPushButton *Button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Joining the group is what makes the button exclusive with the others in it. The group does not
// own the button; the parent widget does.
QRadioButton *Radio(QWidget *parent, const char *name, const QString &caption, QButtonGroup *group)
{
    auto *r = new TTrRadioButton(caption, parent);
    r->setObjectName(QLatin1String(name));
    group->addButton(r);
    return r;
}

// isHidden() reports the widget's own hidden flag, not whether it can be seen on screen, so the
// comparison also works while the whole page is out of view. setVisible is called only when the
// flag really has to change, and a null widget is ignored.
void SetVisible(QWidget *w, bool visible)
{
    if (w && w->isHidden() == visible)
        w->setVisible(visible);
}

// Raises a flag for the length of a scope.
struct TRaisedFlag
{
    // The destructor sets the flag to false instead of restoring its earlier value, so two of
    // these must not be nested on the same flag: the inner one would lower it while the outer
    // scope still runs. The flag is held by reference and has to outlive this object.
    explicit TRaisedFlag(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~TRaisedFlag() { m_flag = false; }
    bool &m_flag;
};

// The Enter key in the filter box.
class TEnterFilter : public QObject
{
public:
    TEnterFilter(QObject *parent, std::function<void()> onEnter)
        : QObject(parent)
        , m_onEnter(std::move(onEnter))
    { }

protected:
    // Returning true consumes the key press, so the watched control does not also act on Enter by
    // itself. Other keys and events go on to the base class untouched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

} // namespace

QString NewsArchiveFile(const QString &name)
{
    return QDir(sUserKvdatDir).filePath(name);
}

// Returns the file's non-blank lines. A missing file gives an empty list, just as an empty file
// does, so callers need no separate test for a first run.
QStringList NewsReadLines(const QString &path)
{
    bool exists = false;
    const QString text = QString::fromUtf8(readWholeFile(path, &exists));
    if (!exists)
        return {};
    // The pair "\r\n" stands first in the pattern so that it counts as one break. The text
    // "a\r\n\r\nb" splits into "a", "" and "b", and removing the empty strings leaves two lines.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    lines.removeAll(QString());
    return lines;
}

// Replaces the whole file, so a caller that wants to add a line reads the list, appends to it and
// writes everything back. Each line, the last included, ends in "\r\n", and an empty list gives an
// empty file. The result is false when the write fails.
bool NewsWriteLines(const QString &path, const QStringList &lines)
{
    QString text = lines.join(QStringLiteral("\r\n"));
    if (!lines.isEmpty())
        text += QStringLiteral("\r\n");
    return writeFileAtomically(path, text.toUtf8());
}

// --- Building the page.

void TNewsModule::BuildNewsPage()
{
    // Runs once: later calls return at the guard, which is why nearly every entry point can call
    // it first without knowing whether the page exists. If the tab sheet itself is missing nothing
    // is built, and the control pointers stay as they were.
    QWidget *page = Controls.tsNewsfeeds;
    if (m_pageBuilt || !page)
        return;
    // The flag goes up before any control is made because the SwitchNewsReaderMode call at the end
    // of this method calls BuildNewsPage again. Set later, it would let that inner call start
    // building a second set of controls.
    m_pageBuilt = true;
    if (Controls.lblNewsfeeds)
        Controls.lblNewsfeeds->hide();

    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(4, 2, 4, 2);
    outer->setSpacing(3);

    // The header: the mode, the page's offered feeds (preview) or the update buttons (reader).
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Preview Newsfeeds"), page);
    title->setObjectName(QStringLiteral("lblNewsMode"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lblModeTitle = title;
    btnChangeNewsMode = Button(page, "btnChangeNewsMode", QStringLiteral("Switch to News Reader Mode"));
    lblNewsFeed = new QLabel(QStringLiteral("Newsfeed:"), page);
    lblNewsFeed->setObjectName(QStringLiteral("lblNewsFeed"));
    comboXMLURL = new QComboBox(page);
    comboXMLURL->setObjectName(QStringLiteral("comboXMLURL"));
    comboXMLURL->setMinimumWidth(260);
    lblNumFeeds = new QLabel(page);
    lblNumFeeds->setObjectName(QStringLiteral("lblNumFeeds"));
    btnSubscribe = Button(page, "btnSubscribe", QStringLiteral("Add this RSS feed to Your Newsfeeds"));
    btnUpdateFeedsNow = Button(page, "btnUpdateFeedsNow", QStringLiteral("Update All"));
    btnUpdateCheckFeedsNow = Button(page, "btnUpdateCheckFeedsNow", QStringLiteral("Checked"));
    lblItemsDisplayed = new QLabel(QStringLiteral("Stories loaded: 0"), page);
    lblItemsDisplayed->setObjectName(QStringLiteral("lblItemsDisplayed"));
    for (QWidget *w :
         std::initializer_list<QWidget *> { title, btnChangeNewsMode, lblNewsFeed, comboXMLURL, lblNumFeeds,
                                            btnSubscribe, btnUpdateFeedsNow, btnUpdateCheckFeedsNow })
        header->addWidget(w);
    header->addStretch(1);
    header->addWidget(lblItemsDisplayed);
    outer->addLayout(header);

    // The status buttons and the filter.
    pnlNewsStatus = new QWidget(page);
    pnlNewsStatus->setObjectName(QStringLiteral("pnlNewsStatus"));
    auto *status = new QHBoxLayout(pnlNewsStatus);
    status->setContentsMargins(0, 0, 0, 0);
    // One group spans the unsaved and the saved buttons, so picking a saved view releases the
    // unsaved one and the other way round. Exactly one view is chosen at a time, which the loops
    // that look for the checked button rely on.
    auto *group = new QButtonGroup(pnlNewsStatus);
    status->addWidget(new QLabel(QStringLiteral("Show unsaved:"), pnlNewsStatus));
    rbShowStatusAll = Radio(pnlNewsStatus, "rbShowStatusAll", QStringLiteral("All"), group);
    rbShowStatusNew = Radio(pnlNewsStatus, "rbShowStatusNew", QStringLiteral("New"), group);
    rbShowStatusRead = Radio(pnlNewsStatus, "rbShowStatusRead", QStringLiteral("Recently Viewed"), group);
    for (QWidget *w : { rbShowStatusAll, rbShowStatusNew, rbShowStatusRead })
        status->addWidget(w);
    status->addSpacing(12);
    status->addWidget(new QLabel(QStringLiteral("Show saved:"), pnlNewsStatus));
    rbShowStatusSavedAll = Radio(pnlNewsStatus, "rbShowStatusSavedAll", QStringLiteral("All"), group);
    rbShowStatusSavedNorm = Radio(pnlNewsStatus, "rbShowStatusSavedNorm", QStringLiteral("Normal"), group);
    rbShowStatusSavedHiPrio = Radio(pnlNewsStatus, "rbShowStatusSavedHiPrio", QStringLiteral("High Prio"), group);
    rbShowStatusSavedFollowup = Radio(pnlNewsStatus, "rbShowStatusSavedFollowup", QStringLiteral("Follow-up"), group);
    for (QWidget *w :
         { rbShowStatusSavedAll, rbShowStatusSavedNorm, rbShowStatusSavedHiPrio, rbShowStatusSavedFollowup })
        status->addWidget(w);
    rbShowStatusAll->setChecked(true);
    status->addSpacing(12);
    chkbxFilterActive = new TTrCheckBox(QStringLiteral("News Filter Active"), pnlNewsStatus);
    chkbxFilterActive->setObjectName(QStringLiteral("chkbxFilterActive"));
    comboFilter = new QComboBox(pnlNewsStatus);
    comboFilter->setObjectName(QStringLiteral("comboFilter"));
    comboFilter->setEditable(true);
    // Typed text must not become an entry by itself. The entries come from newsfilter.dt through
    // InitializeNewsFilterCombo, and comboFilterEnter decides what is added to that file.
    comboFilter->setInsertPolicy(QComboBox::NoInsert);
    comboFilter->setMinimumWidth(160);
    comboFilter->hide();
    BindComboListItemHints(comboFilter);
    status->addWidget(chkbxFilterActive);
    status->addWidget(comboFilter);
    status->addStretch(1);
    outer->addWidget(pnlNewsStatus);

    // Headlines and their preview at the left, the feed manager at the right.
    auto *split = new QSplitter(Qt::Horizontal, page);
    split->setObjectName(QStringLiteral("splitterNews"));
    split->setChildrenCollapsible(false);
    auto *left = new QWidget(split);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *vsplit = new QSplitter(Qt::Vertical, left);
    vsplit->setChildrenCollapsible(false);
    ListViewHeadlines = new QTreeWidget(vsplit);
    ListViewHeadlines->setObjectName(QStringLiteral("ListViewHeadlines"));
    ListViewHeadlines->setToolTip(QStringLiteral("(click headings to sort, double-click or drag stories to launch)"));
    ListViewHeadlines->setRootIsDecorated(false);
    ListViewHeadlines->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewHeadlines->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewHeadlines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewHeadlines->setHeaderLabels({ QStringLiteral("Pub. Date"), QStringLiteral("Headline"),
                                         QStringLiteral("Description"), QStringLiteral("Publisher"),
                                         QStringLiteral("URL"), QStringLiteral("Story Status"),
                                         QStringLiteral("Source"), QStringLiteral("Pub Date (Full)") });
    // One width for each HeadlineColumn value, in the same order; the loop bound of 8 has to match
    // the array's length.
    const int widths[] = { 150, 390, 160, 130, 500, 130, 160, 160 };
    for (int i = 0; i < 8; ++i)
        ListViewHeadlines->setColumnWidth(i, widths[i]);
    // Header sections do not react to clicks by default, and sectionClicked is not emitted for
    // them. The sorting by heading that ListViewColumnClick does for the user depends on this
    // switch.
    ListViewHeadlines->header()->setSectionsClickable(true);
    ListViewHeadlines->setItemDelegate(new TNewsRowDelegate(TNewsRowDelegate::Kind::Headlines, ListViewHeadlines));
    auto *preview = new QWidget(vsplit);
    auto *previewLayout = new QVBoxLayout(preview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    RichEditHyperlink1 = new QTextBrowser(preview);
    RichEditHyperlink1->setObjectName(QStringLiteral("RichEditHyperlink1"));
    // A story's words go into its markup: it reads no file or address they might name.
    GuardTextView(RichEditHyperlink1);
    // With link opening left on, the text browser would try to load a clicked address into itself.
    // Switched off, it still emits anchorClicked, and that signal is routed to LaunchStory, where
    // the link is checked.
    RichEditHyperlink1->setOpenLinks(false);
    RichEditHyperlink1->setOpenExternalLinks(false);
    // Both preview panes start hidden. showStoryInPreview shows one and hides the other, according
    // to the kind of text the story has.
    RichEditHyperlink1->hide();
    pnlBrowserView = new QWidget(preview);
    pnlBrowserView->setObjectName(QStringLiteral("pnlBrowserView"));
    auto *viewLayout = new QVBoxLayout(pnlBrowserView);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    WBNewsfeedDisplay = new TNewsPreviewView(pnlBrowserView, page);
    viewLayout->addWidget(WBNewsfeedDisplay);
    pnlBrowserView->hide();
    previewLayout->addWidget(RichEditHyperlink1);
    previewLayout->addWidget(pnlBrowserView);
    vsplit->addWidget(ListViewHeadlines);
    vsplit->addWidget(preview);
    vsplit->setSizes({ 160, 200 });
    leftLayout->addWidget(vsplit, 1);
    auto *storyButtons = new QHBoxLayout;
    btnOpenNewsfeedStoryInTab = Button(left, "btnOpenNewsfeedStoryInTab", QStringLiteral(" Launch selected story "));
    btnSaveStory = Button(left, "btnSaveStory", QStringLiteral("Save: Normal"));
    btnSaveHiPrio = Button(left, "btnSaveHiPrio", QStringLiteral("Save: High Prio"));
    btnSaveFollowup = Button(left, "btnSaveFollowup", QStringLiteral("Save: Follow-up"));
    btnClear1 = Button(left, "btnClear1", QStringLiteral("Clear 1"));
    btnClearAll = Button(left, "btnClearAll", QStringLiteral("Clear All"));
    for (QWidget *w :
         { btnOpenNewsfeedStoryInTab, btnSaveStory, btnSaveHiPrio, btnSaveFollowup, btnClear1, btnClearAll })
        storyButtons->addWidget(w);
    storyButtons->addStretch(1);
    leftLayout->addLayout(storyButtons);

    auto *right = new QWidget(split);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    ListViewFeedManager = new QTreeWidget(right);
    ListViewFeedManager->setObjectName(QStringLiteral("ListViewFeedManager"));
    ListViewFeedManager->setRootIsDecorated(false);
    // Several feeds can be selected here for the buttons that act on a group of them, unlike the
    // headline list, where saving, marking and launching work on one current row.
    ListViewFeedManager->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewFeedManager->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewFeedManager->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewFeedManager->setHeaderLabels({ QStringLiteral("Newsfeed"), QStringLiteral("Source"),
                                           QStringLiteral("Updated"), QStringLiteral("Update Freq."),
                                           QStringLiteral("Auto-delete after"), QStringLiteral("URL"),
                                           QStringLiteral("Manually Added?"), QStringLiteral("Data") });
    // The widths follow the header labels above. Columns 4 and 7 get tiny widths and are also
    // hidden below; they still hold text that code can read from the rows.
    const int feedWidths[] = { 155, 118, 105, 80, 0, 300, 100, 1 };
    for (int i = 0; i < 8; ++i)
        ListViewFeedManager->setColumnWidth(i, feedWidths[i]);
    ListViewFeedManager->setColumnHidden(4, true);
    ListViewFeedManager->setItemDelegate(
        new TNewsRowDelegate(TNewsRowDelegate::Kind::FeedManager, ListViewFeedManager));
    ListViewFeedManager->setColumnHidden(7, true);
    rightLayout->addWidget(ListViewFeedManager, 1);
    auto *feedButtons = new QHBoxLayout;
    btnAddNewFeedManually = Button(right, "btnAddNewFeedManually", QStringLiteral("Add"));
    btnEditFeed = Button(right, "btnEditFeed", QStringLiteral("Edit"));
    btnDeleteFeed = Button(right, "btnDeleteFeed", QStringLiteral("Delete"));
    btnUpdateHighlighted = Button(right, "btnUpdateHighlighted", QStringLiteral("Selected"));
    btnCheckAll = Button(right, "btnCheckAll", QStringLiteral(" check all"));
    btnUncheckAll = Button(right, "btnUncheckAll", QStringLiteral("uncheck all"));
    for (QWidget *w :
         { btnAddNewFeedManually, btnEditFeed, btnDeleteFeed, btnUpdateHighlighted, btnCheckAll, btnUncheckAll })
        feedButtons->addWidget(w);
    feedButtons->addStretch(1);
    rightLayout->addLayout(feedButtons);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    outer->addWidget(split, 1);

    // Handlers.
    QObject::connect(btnChangeNewsMode, &QPushButton::clicked, page,
                     [this] { btnChangeNewsModeClick(btnChangeNewsMode); });
    // activated is emitted only when the user picks an entry, not when code calls setCurrentIndex.
    // That is why btnChangeNewsModeClick and btnRSSAvailableClick call comboXMLURLChange
    // themselves after selecting the first feed.
    QObject::connect(comboXMLURL, &QComboBox::activated, page, [this](int) { comboXMLURLChange(comboXMLURL); });
    QObject::connect(btnSubscribe, &QPushButton::clicked, page, [this] { btnSubscribeClick(btnSubscribe); });
    QObject::connect(btnUpdateFeedsNow, &QPushButton::clicked, page,
                     [this] { btnUpdateFeedsNowClick(btnUpdateFeedsNow); });
    QObject::connect(btnUpdateCheckFeedsNow, &QPushButton::clicked, page,
                     [this] { btnUpdateCheckFeedsNowClick(btnUpdateCheckFeedsNow); });
    QObject::connect(btnUpdateHighlighted, &QPushButton::clicked, page,
                     [this] { btnUpdateHighlightedClick(btnUpdateHighlighted); });
    QObject::connect(btnAddNewFeedManually, &QPushButton::clicked, page, [this] { ShowAddRSSFeedForm(true, {}, {}); });
    QObject::connect(btnEditFeed, &QPushButton::clicked, page, [this] { btnEditFeedClick(btnEditFeed); });
    QObject::connect(btnDeleteFeed, &QPushButton::clicked, page, [this] { btnDeleteFeedClick(btnDeleteFeed); });
    QObject::connect(btnCheckAll, &QPushButton::clicked, page, [this] { btnCheckAllClick(btnCheckAll); });
    QObject::connect(btnUncheckAll, &QPushButton::clicked, page, [this] { btnUncheckAllClick(btnUncheckAll); });
    QObject::connect(ListViewFeedManager, &QTreeWidget::itemDoubleClicked, page,
                     [this] { btnUpdateHighlightedClick(ListViewFeedManager); });
    QObject::connect(ListViewFeedManager->header(), &QHeaderView::sectionClicked, page,
                     [this](int column) { FeedManagerColumnClick(column); });
    QObject::connect(ListViewHeadlines->header(), &QHeaderView::sectionClicked, page,
                     [this](int column) { ListViewColumnClick(column); });
    QObject::connect(ListViewHeadlines, &QTreeWidget::itemSelectionChanged, page,
                     [this] { ListViewHeadlinesSelectItem(); });
    // A headline dragged onto a tab's page glyph or browser, or onto the add-tab panel, opens there.
    InstallRowDrag(
        ListViewHeadlines, [this](const QPoint &at) { return TabSlots && TabSlots->PageRowDropTargetAt(at); },
        [this](QTreeWidgetItem *row, const QPoint &at) { DropStoryAt(row, at); });
    // A double-click or Enter on a headline launches its story.
    QObject::connect(ListViewHeadlines, &QTreeWidget::itemActivated, page, [this](QTreeWidgetItem *item) {
        if (item)
            LaunchStory(item->text(kHdUrl));
    });
    QObject::connect(btnOpenNewsfeedStoryInTab, &QPushButton::clicked, page,
                     [this] { btnOpenNewsfeedStoryInTabClick(btnOpenNewsfeedStoryInTab); });
    // clicked is used and not toggled, so a setChecked call from code changes the button without
    // reloading the list. Code that wants the reload calls rbShowStatusVariousClick itself
    // afterwards.
    for (QRadioButton *rb : { rbShowStatusAll, rbShowStatusNew, rbShowStatusRead })
        QObject::connect(rb, &QRadioButton::clicked, page, [this, rb] { rbShowStatusVariousClick(rb); });
    for (QRadioButton *rb :
         { rbShowStatusSavedAll, rbShowStatusSavedNorm, rbShowStatusSavedHiPrio, rbShowStatusSavedFollowup })
        QObject::connect(rb, &QRadioButton::clicked, page, [this, rb] { ShowSavedStoryItems(rb); });
    QObject::connect(chkbxFilterActive, &QCheckBox::clicked, page,
                     [this] { chkbxFilterActiveClick(chkbxFilterActive); });
    // Enter is watched on the combo box and, below, on its line edit, since either may be the
    // object that gets the key. Each filter is a child of the object it watches and is destroyed
    // with it.
    comboFilter->installEventFilter(new TEnterFilter(comboFilter, [this] { comboFilterEnter(); }));
    if (QLineEdit *edit = comboFilter->lineEdit())
        edit->installEventFilter(new TEnterFilter(edit, [this] { comboFilterEnter(); }));
    QObject::connect(comboFilter, &QComboBox::activated, page, [this](int) { comboFilterEnter(); });
    QObject::connect(btnSaveStory, &QPushButton::clicked, page, [this] {
        // The argument is the kind of save: 4 is normal, 5 follow-up and 6 high priority. Only a
        // result of 3, a failed write, needs a message here, because SaveStoryViewLineFunc has
        // already spoken to the user in the cases where it returns 0.
        if (SaveStoryViewLineFunc(4) == 3)
            showMessage(QStringLiteral("\r\rSave unsuccessful. (File read/write error)\r\rPlease try again."));
    });
    QObject::connect(btnSaveHiPrio, &QPushButton::clicked, page, [this] {
        if (SaveStoryViewLineFunc(6) == 3)
            showMessage(QStringLiteral("\r\rSave unsuccessful. (File read/write error)\r\rPlease try again."));
    });
    QObject::connect(btnSaveFollowup, &QPushButton::clicked, page, [this] {
        if (SaveStoryViewLineFunc(5) == 3)
            showMessage(QStringLiteral("\r\rSave unsuccessful. (File read/write error)\r\rPlease try again."));
    });
    QObject::connect(btnClear1, &QPushButton::clicked, page, [this] { btnClear1Click(btnClear1); });
    QObject::connect(btnClearAll, &QPushButton::clicked, page, [this] { btnClear1Click(btnClearAll); });
    QObject::connect(RichEditHyperlink1, &QTextBrowser::anchorClicked, page,
                     [this](const QUrl &url) { LaunchStory(url.toString()); });
    WBNewsfeedDisplay->Page()->OpenLink = [this](const QUrl &url) {
        // Leaving the page for a story's link runs after the engine has been told no.
        QMetaObject::invokeMethod(
            Controls.tsNewsfeeds, [this, url] { LaunchStory(url.toString()); }, Qt::QueuedConnection);
    };
    if (Controls.spineditNewsWeeks)
        QObject::connect(Controls.spineditNewsWeeks, &QSpinBox::valueChanged, page,
                         [this](int value) { spineditNewsWeeksChange(value); });
    // A new page starts in preview mode with nothing cleared, which gives every mode-dependent
    // control a defined state. The command or tab change that opened the page then sets the mode
    // it wants.
    SwitchNewsReaderMode(2, false);
    SetNewsfeedSelectedItemOnlyButtonsOnOff();
}

// True when the tools area is visible, shows this page and is at least minHeight pixels tall.
// Callers ask for different heights: 60 to select a headline, 120 to fill the preview and 221 to
// announce that a filter found nothing.
bool TNewsModule::newsPageOpen(int minHeight) const
{
    TPageControl *tools = Controls.pcPowerTools;
    return tools && Controls.tsNewsfeeds && tools->isVisible() && tools->ActivePage() == Controls.tsNewsfeeds &&
        tools->height() >= minHeight;
}

void TNewsModule::setItemsLabel(const QString &text)
{
    if (lblItemsDisplayed && lblItemsDisplayed->text() != text)
        lblItemsDisplayed->setText(text);
}

// An empty result means that no filter applies, and callers test for just that. It comes back when
// the checkbox is off or the text holds only blanks. Otherwise the text is returned as typed, with
// its outer spaces, so " tax " stays " tax ".
QString TNewsModule::FilterText() const
{
    if (!chkbxFilterActive || !comboFilter || !chkbxFilterActive->isChecked())
        return {};
    const QString text = comboFilter->currentText();
    return text.trimmed().isEmpty() ? QString() : text;
}

// --- Opening the page.

void TNewsModule::btnNewsfeedsClick(QObject *Sender)
{
    // The page cannot be opened during startup or before the multi-load is complete, and all the
    // parts used below without further tests are checked here.
    if (Run.bStartingUp || !Run.bMultiLoadComplete || !Layout || !Controls.pcPowerTools || !Controls.tsNewsfeeds)
        return;
    BuildNewsPage();
    TPageControl *tools = Controls.pcPowerTools;
    const bool fromFeedButton = Sender && Sender == Controls.btnRSSAvailable;
    // A press of the news button while its Tag is 100 asks for the new stories. It then does not
    // act as an on/off switch: the page is opened or reloaded in the New view even if it is
    // already showing.
    const bool newStories = Controls.btnNews && Sender == Controls.btnNews && Controls.btnNews->Tag() == 100;
    const bool open = tools->isVisible() && tools->height() > 1;
    // Shared by the paths that open the page. The feed button leads to mode 2, preview, and any
    // other sender to mode 1, the reader.
    auto modeAndFeeds = [&] {
        SwitchModeAndLoadFeeds(fromFeedButton ? 2 : 1);
        if (newStories) {
            // Checking a button that is already checked changes nothing, so the choice passes
            // through All first to make New a real change. Checking from code emits no clicked
            // signal either, which is why the handler is called by hand to load the list.
            if (rbShowStatusNew->isChecked())
                rbShowStatusAll->setChecked(true);
            rbShowStatusNew->setChecked(true);
            rbShowStatusVariousClick(rbShowStatusNew);
        }
    };
    // When the page is already open, the feed button turns it to preview mode and any other sender
    // closes the tools area, so a second press of the command undoes the first. With the workspace
    // maximised neither happens. In every other case the page is shown, or shown again for new
    // stories.
    if (open && tools->ActivePage() == Controls.tsNewsfeeds && !newStories) {
        if (Layout->MaxWorkspaceOn())
            return;
        if (fromFeedButton) {
            ChangebtnNewsPics(1);
            SwitchNewsReaderMode(2, false);
        } else {
            Layout->GenericPowerToolsCloseClick();
            return;
        }
    } else {
        ChangebtnNewsPics(1);
        {
            // The page change leaves the mode and the feeds to the steps below.
            const QScopedValueRollback<bool> byCommand(m_showingByCommand, true);
            Layout->ShowPowerToolsPage(Controls.tsNewsfeeds);
        }
        // A hidden or low tools area is enlarged before the lists are filled. At a height of 200
        // it becomes 463, or PowerToolsPnlHeight() if that is larger; at 300 or more it keeps the
        // size it has.
        if (!tools->isVisible() || tools->height() < 300)
            Layout->ResizeObjsForPowerToolsPnlSizeChangeTo(std::max(463, Layout->PowerToolsPnlHeight()), false, nullptr,
                                                           false);
        modeAndFeeds();
    }
    if (tools->height() > 5)
        SortHeadlinesByFirstColumn();
}

void TNewsModule::NewsfeedsPageShown()
{
    // The tools area shows the page (by its tab): the page is made when it first shows, the pane
    // reads the feeds, the feeds come from feeds.ini while the list is empty, and the headlines
    // are sorted by their first column. The Newsfeeds command sets the mode and the feeds itself
    // once the page shows (the feed button opens it in preview mode on the page's feeds).
    BuildNewsPage();
    // btnNewsfeedsClick raises this flag around its own page change. Going on here would set
    // reader mode first and undo the preview mode that the feed button asked for.
    if (m_showingByCommand)
        return;
    SwitchModeAndLoadFeeds(1);
    SortHeadlinesByFirstColumn();
}

// The mode is set first so that the buttons and labels are right before rows arrive. Feeds and
// filter history are read only while the feed manager is empty, so coming back to the page keeps
// the rows already there.
void TNewsModule::SwitchModeAndLoadFeeds(int mode)
{
    SwitchNewsReaderMode(mode, false);
    if (!FeedManagerHasItems()) {
        LoadFeedsFromINI();
        InitializeNewsFilterCombo();
    }
}

// Raising bSortFromCode makes ListViewColumnClick sort newest first and not flip the current
// direction. With one row or none the method returns before raising it, so the flag cannot linger
// and be taken up by the user's next click on a heading.
void TNewsModule::SortHeadlinesByFirstColumn()
{
    if (!ListViewHeadlines || ListViewHeadlines->topLevelItemCount() <= 1)
        return;
    bSortFromCode = true;
    ListViewColumnClick(0);
}

// --- Modes.

void TNewsModule::SwitchNewsReaderMode(int mode, bool clear)
{
    // Mode 1 is the reader and any other value is preview. bNewsPreviewMode and iNewsMode are set
    // before the controls are touched, because the button and selection helpers called below read
    // bNewsPreviewMode. Pass clear as true only if the offered feeds may go too, since clearing
    // empties comboXMLURL.
    BuildNewsPage();
    if (!btnChangeNewsMode)
        return;
    const bool reader = mode == 1;
    bNewsPreviewMode = !reader;
    iNewsMode = reader ? 1 : 2;
    const QColor blue(21, 74, 255);
    const QColor orange(208, 64, 2);
    btnChangeNewsMode->setText(reader ? QStringLiteral("Switch to Preview Mode")
                                      : QStringLiteral("Switch to News Reader Mode"));
    btnChangeNewsMode->setStyleSheet(QStringLiteral("color: %1").arg((reader ? blue : orange).name()));
    btnChangeNewsMode->setToolTip(
        reader ? QStringLiteral("Click to preview available newsfeeds on the current web page (if any)")
               : QStringLiteral("Click to read and manage your newsfeeds"));
    lblModeTitle->setText(reader ? QStringLiteral("News Reader") : QStringLiteral("Preview Newsfeeds"));
    lblModeTitle->setStyleSheet(QStringLiteral("color: %1").arg((reader ? orange : blue).name()));
    SetVisible(btnUpdateFeedsNow, reader);
    SetVisible(btnUpdateCheckFeedsNow, reader);
    SetVisible(btnSubscribe, !reader);
    SetVisible(pnlNewsStatus, reader);
    // The filter box needs two conditions, reader mode and a ticked filter checkbox. Its panel is
    // hidden in preview mode anyway, but the box's own flag has to be right for when the panel
    // returns.
    SetVisible(comboFilter, reader && chkbxFilterActive->isChecked());
    SetVisible(comboXMLURL, !reader);
    SetVisible(lblNewsFeed, !reader);
    SetVisible(lblNumFeeds, !reader);
    SetNewsfeedSelectedItemOnlyButtonsOnOff();
    if (clear)
        ClearTheRSSStoriesAndNewsfeedPalette();
    // Counted after the optional clear, so the label shows 0 when the list has just been emptied.
    const int n = ListViewHeadlines->topLevelItemCount();
    setItemsLabel((reader ? QStringLiteral("Stories loaded: ") : QStringLiteral("Preview items loaded: ")) +
                  QString::number(n));
    SelectFirstHeadlineOrClearNewsPane();
}

void TNewsModule::btnChangeNewsModeClick(QObject *)
{
    BuildNewsPage();
    if (bNewsPreviewMode) {
        SwitchNewsReaderMode(1, true);
        QRadioButton *buttons[] = { rbShowStatusAll, rbShowStatusNew, rbShowStatusRead };
        // Only the three unsaved views are restored. iNewsViewChoice 1 brings back New, while 4,
        // which the preview branch stores for the saved Normal view, is out of range here and
        // falls back to All.
        QRadioButton *choice = iNewsViewChoice >= 0 && iNewsViewChoice < 3 ? buttons[iNewsViewChoice] : rbShowStatusAll;
        choice->setChecked(true);
        rbShowStatusVariousClick(choice);
        return;
    }
    // Preview needs an active tab that offers at least one feed, and the feed button must be
    // showing. Otherwise the message appears and reader mode stays as it was, because nothing has
    // been changed up to this point.
    TTabPanel *tab = Slots.pGlobalActiveTP;
    if (!Controls.btnRSSAvailable || Controls.btnRSSAvailable->isHidden() || !tab ||
        tab->Tab().slistNewsfeeds.isEmpty()) {
        showMessage(QStringLiteral("\r\r\rThere are no newsfeeds to preview on the current webpage."));
        return;
    }
    // The position in this array is what iNewsViewChoice stores. The first three must stay in the
    // order that the reader branch above uses to restore the view.
    const QRadioButton *buttons[] = { rbShowStatusAll,          rbShowStatusNew,       rbShowStatusRead,
                                      rbShowStatusSavedAll,     rbShowStatusSavedNorm, rbShowStatusSavedHiPrio,
                                      rbShowStatusSavedFollowup };
    for (int i = 0; i < 7; ++i)
        if (buttons[i]->isChecked()) {
            iNewsViewChoice = i;
            break;
        }
    // This also empties comboXMLURL, so it has to come before the loop that fills it; after the
    // loop it would throw away the feeds just added.
    ClearTheRSSStoriesAndNewsfeedPalette();
    for (const QString &line : tab->Tab().slistNewsfeeds)
        comboXMLURL->addItem(RemoveCRsAndLFsFunc(ReplaceHTMLFormattedCharsFunc(line, sInterfaceFontName)));
    // Clearing is switched off here because the combo box already holds the page's feeds. With no
    // headlines loaded, SelectFirstHeadlineOrClearNewsPane still clears the pane, but it puts the
    // feeds back afterwards since the mode is preview by then.
    SwitchNewsReaderMode(2, false);
    comboXMLURL->setCurrentIndex(0);
    comboXMLURLChange(Controls.btnRSSAvailable);
    SelectFirstHeadlineOrClearNewsPane();
}

void TNewsModule::btnRSSAvailableClick(QObject *Sender)
{
    if (Run.bStartingUp || Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown)
        return;
    BuildNewsPage();
    // Preview mode is entered before anything is cleared or filled, so
    // SelectFirstHeadlineOrClearNewsPane, which runs while the page opens, keeps the feeds added
    // below and does not drop them.
    bNewsPreviewMode = true;
    const QRadioButton *buttons[] = { rbShowStatusAll,          rbShowStatusNew,       rbShowStatusRead,
                                      rbShowStatusSavedAll,     rbShowStatusSavedNorm, rbShowStatusSavedHiPrio,
                                      rbShowStatusSavedFollowup };
    for (int i = 0; i < 7; ++i)
        if (buttons[i]->isChecked()) {
            iNewsViewChoice = i;
            break;
        }
    ClearTheRSSStoriesAndNewsfeedPalette();
    if (TTabPanel *tab = Slots.pGlobalActiveTP)
        for (const QString &line : tab->Tab().slistNewsfeeds)
            comboXMLURL->addItem(RemoveCRsAndLFsFunc(ReplaceHTMLFormattedCharsFunc(line, sInterfaceFontName)));
    // The page is opened (in preview mode) before the first feed is fetched into it.
    btnNewsfeedsClick(Sender ? Sender : Controls.btnRSSAvailable);
    // Without an active tab, or with a tab that offers no feeds, the combo box stays empty and
    // nothing is fetched, though the page has still been opened.
    if (comboXMLURL->count() > 0) {
        comboXMLURL->setCurrentIndex(0);
        comboXMLURLChange(Controls.btnRSSAvailable);
    }
}

// --- The pane.

void TNewsModule::ClearTheRSSStoriesAndNewsfeedPalette()
{
    // Empties what is shown: the rows, both previews and the offered feeds. The loaded stories in
    // slistNewsStories are not touched, so a view can be rebuilt from them afterwards. The buttons
    // are refreshed last, when the list is already empty.
    if (!ListViewHeadlines)
        return;
    pnlBrowserView->hide();
    RichEditHyperlink1->hide();
    ListViewHeadlines->clear();
    RichEditHyperlink1->clear();
    WBNewsfeedDisplay->Blank();
    comboXMLURL->clear();
    SetNewsfeedSelectedItemOnlyButtonsOnOff();
}

// Called after a list has been loaded. Selecting the first row triggers
// ListViewHeadlinesSelectItem, which updates the buttons and the preview; an empty list has the
// pane cleared instead.
void TNewsModule::SelectFirstHeadlineOrClearNewsPane()
{
    if (!ListViewHeadlines)
        return;
    if (ListViewHeadlines->topLevelItemCount() == 0) {
        // The entries and the current index are copied first because the clear below empties
        // comboXMLURL. They are restored only in preview mode; in reader mode the combo box is
        // hidden and stays empty.
        const QStringList keep = [&] {
            QStringList items;
            for (int i = 0; i < comboXMLURL->count(); ++i)
                items << comboXMLURL->itemText(i);
            return items;
        }();
        const int current = comboXMLURL->currentIndex();
        ClearTheRSSStoriesAndNewsfeedPalette();
        // The offered feeds stay choosable in preview mode.
        if (bNewsPreviewMode) {
            comboXMLURL->addItems(keep);
            comboXMLURL->setCurrentIndex(current);
        }
        return;
    }
    // No row is selected while the window or the page is out of sight or the tools area is under
    // 60 pixels tall, so the preview is not filled for nobody to see.
    if (Window.Window().isVisible() && newsPageOpen(60))
        ListViewHeadlines->setCurrentItem(ListViewHeadlines->topLevelItem(0));
}

// Enabling depends on the rows: launching, saving and Clear 1 need a selected headline, while
// Clear All needs only a non-empty list. Visibility depends on the mode: saving and clearing
// belong to the reader, launching to both modes.
void TNewsModule::SetNewsfeedSelectedItemOnlyButtonsOnOff()
{
    if (!ListViewHeadlines)
        return;
    const bool selected = !ListViewHeadlines->selectedItems().isEmpty();
    for (QPushButton *b : { btnOpenNewsfeedStoryInTab, btnSaveStory, btnSaveHiPrio, btnSaveFollowup, btnClear1 })
        b->setEnabled(selected);
    btnClearAll->setEnabled(ListViewHeadlines->topLevelItemCount() > 0);
    for (QPushButton *b : { btnSaveStory, btnSaveHiPrio, btnSaveFollowup, btnClear1, btnClearAll })
        SetVisible(b, !bNewsPreviewMode);
}

// --- The headline list.

void TNewsModule::addHeadline(const TStory &story)
{
    // Passing the list to the constructor appends the row and gives it to the list, so there is
    // nothing to add or free later. The caller must fill in displayDate beforehand, as the loading
    // loops in this file do.
    auto *item = new QTreeWidgetItem(ListViewHeadlines);
    item->setText(kHdDate, story.displayDate);
    item->setText(kHdHeadline, story.headline);
    item->setText(kHdDescription, story.description);
    item->setText(kHdPublisher, story.publisher);
    item->setText(kHdUrl, story.link);
    item->setText(kHdStatus, story.status);
    item->setText(kHdSource, story.source);
    item->setText(kHdFullDate, story.fullDate);
    item->setData(kHdDate, kRolePicture, StatusPicture(story.status));
}

// Rebuilds a story from the texts of its row, which are the only copy a row keeps. Line breaks
// become HTML breaks because the archives hold one story per line and NewsReadLines splits at
// every CR or LF; a raw break would cut the record in two. pubDate is parsed again from the full
// date, as no column holds the parsed value.
TStory TNewsModule::storyOfItem(const QTreeWidgetItem *item) const
{
    TStory s;
    s.displayDate = item->text(kHdDate);
    s.headline = ReplaceCRSandLFSwithHTMLBrsFunc(item->text(kHdHeadline).trimmed());
    s.description = ReplaceCRSandLFSwithHTMLBrsFunc(item->text(kHdDescription).trimmed());
    s.publisher = ReplaceCRSandLFSwithHTMLBrsFunc(item->text(kHdPublisher).trimmed());
    s.link = ReplaceCRSandLFSwithHTMLBrsFunc(item->text(kHdUrl).trimmed());
    s.status = item->text(kHdStatus).trimmed();
    s.source = ReplaceCRSandLFSwithHTMLBrsFunc(item->text(kHdSource).trimmed());
    s.fullDate = ReplaceCRSandLFSwithHTMLBrsFunc(item->text(kHdFullDate).trimmed());
    s.pubDate = ParseFullDate(s.fullDate);
    return s;
}

void TNewsModule::ListViewColumnClick(int column)
{
    if (!ListViewHeadlines)
        return;
    GuardedStep([&] {
        // A sort asked for by code is always descending and uses up the flag, so it happens once.
        // For the user, a click on the current column flips the direction and a click on another
        // keeps it: after a newest-first load, clicking Headline sorts it descending, and a second
        // click sorts it ascending.
        if (bSortFromCode) {
            bSortAscHeadlines = false;
            iSortColHeadlines = column;
            bSortFromCode = false;
        } else if (column == iSortColHeadlines) {
            bSortAscHeadlines = !bSortAscHeadlines;
        } else {
            iSortColHeadlines = column;
        }
        // The date column shows a friendly text that does not sort by time, so both date columns
        // are compared by the full date.
        const bool byDate = column == kHdDate || column == kHdFullDate;
        QList<QTreeWidgetItem *> items;
        // takeTopLevelItem removes a row without deleting it, so until addTopLevelItems runs the
        // rows belong to nobody but this local list. Taking them out also loses the selection,
        // which is why callers select a row only after sorting.
        while (ListViewHeadlines->topLevelItemCount() > 0)
            items << ListViewHeadlines->takeTopLevelItem(0);
        const bool asc = bSortAscHeadlines;
        std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
            const QString ta = byDate ? a->text(kHdFullDate) : a->text(column);
            const QString tb = byDate ? b->text(kHdFullDate) : b->text(column);
            // Descending order swaps the two arguments and does not negate the result. Equal texts
            // then give false in both directions, as std::stable_sort requires, and rows with the
            // same text keep their relative order.
            const bool less = asc ? (byDate ? DateTextLess(ta, tb) : TextLess(ta, tb))
                                  : (byDate ? DateTextLess(tb, ta) : TextLess(tb, ta));
            return less;
        });
        ListViewHeadlines->addTopLevelItems(items);
        QString heading = QStringLiteral("Publication Date");
        if (byDate)
            heading = asc ? QStringLiteral("Pub.Date (oldest first)") : QStringLiteral("Pub.Date (newest first)");
        ListViewHeadlines->headerItem()->setText(kHdDate, heading);
    });
}

// Sorts the feeds with the same direction rule as the headlines: the same column flips it, a new
// column keeps it. Every column here is compared as text, the Updated column included.
void TNewsModule::FeedManagerColumnClick(int column)
{
    if (!ListViewFeedManager)
        return;
    if (column == iSortColFeeds)
        bSortAscFeeds = !bSortAscFeeds;
    else
        iSortColFeeds = column;
    QList<QTreeWidgetItem *> items;
    while (ListViewFeedManager->topLevelItemCount() > 0)
        items << ListViewFeedManager->takeTopLevelItem(0);
    const bool asc = bSortAscFeeds;
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return asc ? TextLess(a->text(column), b->text(column)) : TextLess(b->text(column), a->text(column));
    });
    ListViewFeedManager->addTopLevelItems(items);
}

// Adds the lines that pass to whatever rows are already there; the caller clears the list when a
// fresh view is wanted. The result tells whether at least one row was added.
bool TNewsModule::LoadHeadlinesAndFilterNOClearFromStrListFunc(const QStringList &lines, const QString &filter,
                                                               bool unreadOnly)
{
    bool added = false;
    // One moment is taken for the whole batch, so all friendly dates are worked out against the
    // same time even if loading runs past midnight. A story whose date cannot be parsed shows its
    // date text unchanged.
    const QDateTime now = Now();
    for (const QString &line : lines) {
        TStory s = ParseStoryLine(line);
        if (!StoryPassesFilter(s, filter, unreadOnly))
            continue;
        s.displayDate = s.pubDate.isValid() ? FriendlyDate(s.pubDate, now) : s.fullDate;
        addHeadline(s);
        added = true;
    }
    if (added) {
        // The flag is raised only when the sort follows at once. Raised with nothing added, it
        // would stay up and turn the user's next heading click into a code sort.
        bSortFromCode = true;
        ListViewColumnClick(0);
    }
    return added;
}

void TNewsModule::DisplayAndFilterTheStoryListView(const QString &filter, bool includeSaved, bool includeRead,
                                                   const QString &publisher, int mode)
{
    BuildNewsPage();
    ListViewHeadlines->clear();
    // Mode 2 shows the unread stories of the loaded list, and mode 3 shows only what newsread.dt
    // holds and skips the loaded list. Both override the two include flags; with mode 0 the flags
    // count as passed.
    if (mode == 2) {
        includeSaved = false;
        includeRead = false;
    } else if (mode == 3) {
        includeSaved = false;
        includeRead = true;
    }
    if (mode != 3)
        LoadHeadlinesAndFilterNOClearFromStrListFunc(slistNewsStories, filter, mode == 2);
    // The publisher restriction reaches only the archive files read here. Stories taken from
    // slistNewsStories above are not narrowed by it.
    if (includeSaved || includeRead)
        LoadRemainingArchiveStoriesIntoGlobalListFunc(includeSaved, includeRead, publisher, mode == 3);
    // This counts the stories held in memory, not the rows that passed the filter. The handlers
    // that call this method set the label again from the row count once they are back.
    setItemsLabel(QStringLiteral("Stories loaded: ") + QString::number(slistNewsStories.size()));
    if (ListViewHeadlines->topLevelItemCount() == 0) {
        setItemsLabel(filter.isEmpty() ? QStringLiteral("Stories loaded: 0")
                                       : QStringLiteral("Filtered items loaded: 0"));
        // The notice appears only for an active filter and with the page at least 221 pixels tall.
        // The countdown of 175 ticks armed after it limits how long the panel stays.
        if (!filter.isEmpty() && newsPageOpen(221) && MasterTimer) {
            MasterTimer->ShowNotifyPanel(true, 7, 9, QStringLiteral("No matching stories found."));
            MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 175);
        }
    }
    SetNewsfeedSelectedItemOnlyButtonsOnOff();
}

// Shows stories from the archive files and, unless readOnlyView is set, adds their lines to
// slistNewsStories as well. It returns true as soon as any line was taken, even if the filter then
// hides every one of them.
bool TNewsModule::LoadRemainingArchiveStoriesIntoGlobalListFunc(bool includeSaved, bool includeRead,
                                                                const QString &publisher, bool readOnlyView)
{
    QStringList taken;
    auto takeFrom = [&](const QString &file, bool always) {
        for (const QString &line : NewsReadLines(NewsArchiveFile(file))) {
            // The publisher is looked for anywhere in the raw line, with case respected, before
            // the line is parsed. An empty publisher lets every line through.
            if (!publisher.isEmpty() && !line.contains(publisher))
                continue;
            TStory s = ParseStoryLine(line);
            // Duplicates matter only when the lines will join the loaded list. The read-only view
            // passes true for always, so it shows all archive lines even if the same stories are
            // loaded.
            if (!always && !slistNewsStories.isEmpty()) {
                // Already in the story list: the same link with the same date and headline.
                bool listed = false;
                // The separator is part of the key so that only a whole link matches: a link
                // ending in "/1" is not taken for one ending in "/10", although it is a prefix of
                // it.
                const QString key = s.link.trimmed() + kStorySep;
                // A story without a publication date carries that remark in its headline. Its date
                // is then left out of the comparison and the link and headline decide alone.
                const bool dated = !s.headline.contains(QLatin1String("(no pub date specified)"));
                for (const QString &l : slistNewsStories)
                    if (l.startsWith(key) && l.indexOf(s.headline.trimmed() + kStorySep, 1) >= 1 &&
                        (!dated || l.indexOf(s.fullDate.trimmed() + kStorySep, 1) >= 1)) {
                        listed = true;
                        break;
                    }
                if (listed)
                    continue;
            }
            taken << line;
        }
    };
    if (includeSaved)
        takeFrom(QStringLiteral("newssave.dt"), false);
    if (includeRead)
        takeFrom(QStringLiteral("newsread.dt"), readOnlyView);
    if (taken.isEmpty())
        return false;
    LoadHeadlinesAndFilterNOClearFromStrListFunc(taken, FilterText(), false);
    bStoriesLoaded = true;
    // Only now do the taken lines become part of the loaded list, so later views, searches and
    // status changes find them. The read-only view leaves the loaded list as it was.
    if (!readOnlyView)
        slistNewsStories << taken;
    return true;
}

// Loads the view of the sender: New, Read, or All for any other sender. An active filter could
// hide stories the user expects, so the user is asked first whether to switch it off.
void TNewsModule::rbShowStatusVariousClick(QObject *Sender)
{
    BuildNewsPage();
    ClearTheRSSStoriesAndNewsfeedPalette();
    if (!FilterText().isEmpty()) {
        const QString what = Sender == rbShowStatusNew
            ? QStringLiteral(" 'New' items?")
            : (Sender == rbShowStatusRead ? QStringLiteral(" 'Read' items?") : QStringLiteral(" 'All' items?"));
        const int answer = MessageDlgCorval(
            QStringLiteral("News Filter Active"),
            QStringLiteral("\rYour News Filter is Active.\r\rWould you like to deactivate the filter before loading ") +
                what,
            kGlyphQuestion, kButtonsYesNoCancel, 0, TfrmMessageDlg::Variant::MainWindow);
        if (answer == kResultCancel)
            return;
        if (answer == kResultYes) {
            // Unchecking from code emits no clicked signal, so chkbxFilterActiveClick does not run
            // and the filter box has to be hidden here.
            chkbxFilterActive->setChecked(false);
            SetVisible(comboFilter, false);
        }
    }
    const int mode = Sender == rbShowStatusNew ? 2 : (Sender == rbShowStatusRead ? 3 : 0);
    // FilterText() is asked again at this point, after the question, so a filter the user has just
    // switched off no longer applies.
    DisplayAndFilterTheStoryListView(FilterText(), false, false, sNewsSourceFilter, mode);
    setItemsLabel(QStringLiteral("Stories loaded: ") + QString::number(ListViewHeadlines->topLevelItemCount()));
    SelectFirstHeadlineOrClearNewsPane();
}

// Shows newssave.dt directly. Neither the news filter nor slistNewsStories takes part, and the
// rows are not added to the loaded stories. A sender other than the three specific buttons shows
// all three kinds.
void TNewsModule::ShowSavedStoryItems(QObject *Sender)
{
    BuildNewsPage();
    QStringList statuses;
    if (Sender == rbShowStatusSavedNorm)
        statuses = { QStringLiteral("Saved") };
    else if (Sender == rbShowStatusSavedFollowup)
        statuses = { QStringLiteral("Saved (Follow-up)") };
    else if (Sender == rbShowStatusSavedHiPrio)
        statuses = { QStringLiteral("Saved (High Priority)") };
    else
        statuses = { QStringLiteral("Saved"), QStringLiteral("Saved (Follow-up)"),
                     QStringLiteral("Saved (High Priority)") };
    ClearTheRSSStoriesAndNewsfeedPalette();
    const QStringList lines = NewsReadLines(NewsArchiveFile(QStringLiteral("newssave.dt")));
    if (lines.isEmpty()) {
        showMessage(QStringLiteral("\r\r    No saved stories/items found."));
    } else {
        bool added = false;
        const QDateTime now = Now();
        static const QStringList savedKinds { QStringLiteral("Saved"), QStringLiteral("Saved (Follow-up)"),
                                              QStringLiteral("Saved (High Priority)") };
        for (const QString &line : lines) {
            TStory s = ParseStoryLine(line);
            const QString status = s.status.trimmed();
            // Only a status that is one of the known saved kinds can be left out. In the Normal
            // view a line marked "Saved (High Priority)" is skipped, while a line with some other
            // status text is listed in every saved view, so it cannot disappear from all of them.
            if (savedKinds.contains(status) && !statuses.contains(status))
                continue;
            s.displayDate = s.pubDate.isValid() ? FriendlyDate(s.pubDate, now) : s.fullDate;
            addHeadline(s);
            added = true;
        }
        if (added) {
            bSortFromCode = true;
            ListViewColumnClick(0);
        } else {
            showMessage(QStringLiteral("\r\r  No matching saved stories/items found."));
        }
    }
    setItemsLabel(QStringLiteral("Stories loaded: ") + QString::number(ListViewHeadlines->topLevelItemCount()));
    SelectFirstHeadlineOrClearNewsPane();
}

// --- The filter.

void TNewsModule::InitializeNewsFilterCombo()
{
    BuildNewsPage();
    if (!comboFilter)
        return;
    // The text in the box survives the refill, except for the entry that clears the history, which
    // is a command and not a filter.
    QString keep = comboFilter->currentText();
    if (keep == kClearFilterEntry)
        keep.clear();
    QStringList entries = NewsReadLines(NewsArchiveFile(QStringLiteral("newsfilter.dt")));
    std::sort(entries.begin(), entries.end(), [](const QString &a, const QString &b) { return TextLess(a, b); });
    // Signals are blocked so that the refill does not look like a change made by the user to
    // anything connected to the box.
    comboFilter->blockSignals(true);
    comboFilter->clear();
    comboFilter->addItem(kClearFilterEntry);
    comboFilter->addItems(entries);
    // Adding the first entry to an empty combo box selects it, which would put the clear-history
    // entry into the edit field. Dropping the selection comes first and the kept text after it,
    // because changing the index also changes the edit text.
    comboFilter->setCurrentIndex(-1);
    comboFilter->setEditText(keep);
    comboFilter->blockSignals(false);
}

// Switching the filter off reloads the full list. Switching it on reloads only if there is text to
// filter by, since an empty filter would give the same rows. Before any stories have been loaded,
// only the controls change.
void TNewsModule::chkbxFilterActiveClick(QObject *)
{
    const bool on = chkbxFilterActive->isChecked();
    SetVisible(comboFilter, on && !bNewsPreviewMode);
    if (bStoriesLoaded && (!on || !FilterText().isEmpty()))
        DisplayAndFilterTheStoryListView(FilterText(), false, false, sNewsSourceFilter, 0);
    setItemsLabel(QStringLiteral("Stories loaded: ") + QString::number(ListViewHeadlines->topLevelItemCount()));
    if (ListViewHeadlines->topLevelItemCount() > 1) {
        bSortFromCode = true;
        ListViewColumnClick(0);
    }
    SelectFirstHeadlineOrClearNewsPane();
}

// Reached by Enter and by picking an entry from the list. It stores new text in the history and
// then shows the loaded stories again; FilterText() returns empty while the checkbox is off, so
// the text filters only when the filter is active.
void TNewsModule::comboFilterEnter()
{
    const QString text = comboFilter->currentText();
    // The first entry of the list is an action and must not be stored or used as a filter text, so
    // this branch always returns before the history is touched.
    if (text == kClearFilterEntry) {
        const int answer =
            MessageDlgCorval(QStringLiteral("Confirm"), QStringLiteral("\r\r     Clear news filter history?"),
                             kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
        if (answer == kResultYes) {
            QFile::remove(NewsArchiveFile(QStringLiteral("newsfilter.dt")));
            // The text is emptied before the refill because InitializeNewsFilterCombo would
            // otherwise carry over what it finds in the box.
            comboFilter->setEditText(QString());
            InitializeNewsFilterCombo();
        } else {
            comboFilter->setCurrentIndex(-1);
            comboFilter->setEditText(QString());
        }
        return;
    }
    QStringList history = NewsReadLines(NewsArchiveFile(QStringLiteral("newsfilter.dt")));
    // The file is written and the list rebuilt only when AddToFilterHistory reports true; blank
    // text is never offered to it. The typed text is put back afterwards so that the filter below
    // uses exactly what was entered.
    if (!text.trimmed().isEmpty() && AddToFilterHistory(history, text)) {
        NewsWriteLines(NewsArchiveFile(QStringLiteral("newsfilter.dt")), history);
        InitializeNewsFilterCombo();
        comboFilter->setEditText(text);
    }
    if (bStoriesLoaded)
        DisplayAndFilterTheStoryListView(FilterText(), false, false, sNewsSourceFilter, 0);
    setItemsLabel(ListViewHeadlines->topLevelItemCount() == 0 && !FilterText().isEmpty()
                      ? QStringLiteral("Filtered items loaded: 0")
                      : QStringLiteral("Stories loaded: ") + QString::number(ListViewHeadlines->topLevelItemCount()));
    if (ListViewHeadlines->topLevelItemCount() > 1) {
        bSortFromCode = true;
        ListViewColumnClick(0);
    }
    // With a match the focus goes to reading, so the first story is selected. With none it returns
    // to the filter box, where the text can be changed at once.
    if (ListViewHeadlines->topLevelItemCount() > 0)
        ListViewHeadlines->setCurrentItem(ListViewHeadlines->topLevelItem(0));
    else
        comboFilter->setFocus();
}

// --- Reading and launching a story.

void TNewsModule::ListViewHeadlinesSelectItem()
{
    // The buttons are updated before any of the early returns, because they have to follow the
    // selection even when it has become empty or a fetch is running.
    SetNewsfeedSelectedItemOnlyButtonsOnOff();
    QTreeWidgetItem *item = ListViewHeadlines->currentItem();
    // An item can be current without being selected, so both are tested. During a fetch the rows
    // may come and go, and no preview is drawn for them. Showing a story here does not mark it as
    // read; launching or dropping it does.
    if (!item || !item->isSelected() || bNewsFetchBusy)
        return;
    if (!Window.Window().isVisible() || !newsPageOpen(120))
        return;
    showStoryInPreview(storyOfItem(item));
}

// Chooses between the two preview panes. Descriptions that look like markup go to the HTML view,
// and everything else is set as plain text in the text browser.
void TNewsModule::showStoryInPreview(const TStory &story)
{
    const QString upper = UpperAscii(ReplaceCRSandLFSwithHTMLBrsFunc(story.description.trimmed()));
    // Markup means a leading "<", the double-click prefix, or one of a few telling tags anywhere.
    // So "<p>News" goes to the HTML view, while "Rates <b>rise</b> again" starts with a word and
    // has none of the listed tags, and is shown as plain text.
    const bool markup = upper.startsWith(QLatin1Char('<')) || story.description.startsWith(kDoubleClickPrefix) ||
        upper.contains(QLatin1String("<HTML")) || upper.contains(QLatin1String("<TABLE")) ||
        upper.contains(QLatin1String("<IMG")) || upper.contains(QLatin1String("<A HREF"));
    if (!markup) {
        pnlBrowserView->hide();
        const QString heading = story.publisher.trimmed().isEmpty()
            ? QStringLiteral(" ") + story.headline
            : QStringLiteral(" ") + story.publisher + QStringLiteral(" - ") + story.headline;
        // For a story without a publication date the date shown is the time of retrieval, and the
        // line says so and does not call it published.
        const QString dateLine = story.headline.contains(QLatin1String("(no pub date specified)"))
            ? QStringLiteral("(no pub date specified)   Retrieved: ") + story.displayDate
            : QStringLiteral("Published: ") + story.displayDate;
        const QString body =
            ReplaceHTMLFormattedCharsFunc(ReplaceNewsBRsWithCRsAndNixBoldsFunc(story.description), sInterfaceFontName);
        // The order of the steps matters. Escaping follows the character replacement, so a "<"
        // that it produces is shown as a character and not read as a tag. The carriage returns
        // become "<br>" only after that, since an earlier "<br>" would be escaped and appear as
        // text.
        QString bodyHtml = body.toHtmlEscaped();
        bodyHtml.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
        // Only a link that LaunchStory would accept is made clickable; any other is printed as
        // plain text. Both forms are escaped, because a quote in the address would otherwise end
        // the href attribute early.
        const QString link = IsOpenableStoryLink(story.link)
            ? QStringLiteral("<a href=\"%1\">%2</a>").arg(story.link.toHtmlEscaped(), story.link.toHtmlEscaped())
            : story.link.toHtmlEscaped();
        // The four texts go into a single arg call, which fills all places in one pass. With
        // chained calls, a headline containing "%2" would have that part replaced by the next
        // argument.
        RichEditHyperlink1->setHtml(
            QStringLiteral("<div style=\"font-family: Arial; font-size: 10pt; margin-left: 15px; margin-right: 15px\">"
                           "<p></p><p style=\"font-weight: bold; color: rgb(89,0,0)\">%1</p>"
                           "<ul><li style=\"color: grey\">%2</li></ul><ul><li>%3</li></ul>"
                           "<p style=\"color: grey\">    Click to load this story in a new tab: %4</p></div>")
                .arg(heading.toHtmlEscaped(), dateLine.toHtmlEscaped(), bodyHtml, link));
        RichEditHyperlink1->show();
        return;
    }
    QString html = story.description.trimmed();
    // The double-click prefix is cut off by starting at the first "<". If there is none, indexOf
    // gives -1 and mid(-1) returns the whole text, so nothing is lost.
    if (html.startsWith(kDoubleClickPrefix))
        html = html.mid(html.indexOf(QLatin1Char('<')));
    RichEditHyperlink1->hide();
    pnlBrowserView->show();
    WBNewsfeedDisplay->ShowStoryHtml(html);
}

void TNewsModule::btnOpenNewsfeedStoryInTabClick(QObject *)
{
    QTreeWidgetItem *item = ListViewHeadlines ? ListViewHeadlines->currentItem() : nullptr;
    if (!item || !item->isSelected()) {
        showMessage(QStringLiteral("\r\r  Please select a story/item to load."));
        return;
    }
    LaunchStory(item->text(kHdUrl));
}

// The common end of launching by button, double-click, Enter and preview link. It checks the link,
// leaves the maximised workspace, marks the selected story as read and then navigates.
void TNewsModule::LaunchStory(const QString &link)
{
    // A story's link comes from the feed: only web addresses are opened.
    if (!IsOpenableStoryLink(link)) {
        showMessage(QStringLiteral("\r\rThis story's link cannot be opened.\r\rOnly http and https links are "
                                   "loaded from newsfeeds.\r\rLink: ") +
                    link.trimmed());
        return;
    }
    if (!Navigation)
        return;
    // Level 3 is used when newsfeeds are set to open cautiously, and also when there is no
    // security button to ask. Otherwise the page gets the level held in that button's Tag.
    const int trust = bNewsfeedInCautious ? 3 : (Controls.btnSetSecurityMode ? Controls.btnSetSecurityMode->Tag() : 3);
    if (Layout && Layout->MaxWorkspaceOn())
        Layout->btnMaxWorkSpaceClick(nullptr);
    // This marks the list's current row and not the row the link came from. They agree for the
    // button and the preview, since both work from the selected headline. The result is ignored,
    // so a failed archive write does not stop the story from opening.
    MarkStoryAsReadFunc(true);
    Navigation->NavToURLInCurrentORNextAvailTabifTRUE(bLaunchNewsfeedInNewTab, link.trimmed(), trust, false, QString(),
                                                      false);
}

// Opens a dragged headline in the tab under the given screen position. It returns false when there
// is no target there or the link is refused, and otherwise whatever the tab slots report. The
// target is tested first, so a drop elsewhere brings no message about the link.
bool TNewsModule::DropStoryAt(QTreeWidgetItem *item, const QPoint &globalPos)
{
    if (!item || !ListViewHeadlines || !TabSlots || !TabSlots->PageRowDropTargetAt(globalPos))
        return false;
    const QString link = item->text(kHdUrl).trimmed();
    if (!IsOpenableStoryLink(link)) {
        showMessage(QStringLiteral("\r\rThis story's link cannot be opened.\r\rOnly http and https links are "
                                   "loaded from newsfeeds.\r\rLink: ") +
                    link);
        return false;
    }
    // MarkStoryAsReadFunc works on the current, selected row, so the dropped row has to become
    // that row first. Without this another story could be marked as read.
    ListViewHeadlines->setCurrentItem(item);
    item->setSelected(true);
    MarkStoryAsReadFunc(true);
    TTabSlotsPort::TDroppedPageRow row;
    row.address = link;
    row.trustLevel = bNewsfeedInCautious ? 3 : (Controls.btnSetSecurityMode ? Controls.btnSetSecurityMode->Tag() : 3);
    return TabSlots->DropPageRowAt(row, globalPos);
}

// --- Saving, marking and clearing.

int TNewsModule::SaveStoryViewLineFunc(int kind)
{
    // Returns 5 when the story was saved, 3 when the file could not be written, and 0 when nothing
    // was selected or the user declined to save a duplicate. The click handlers act on the 3.
    QTreeWidgetItem *item = ListViewHeadlines ? ListViewHeadlines->currentItem() : nullptr;
    if (!item || !item->isSelected()) {
        showMessage(QStringLiteral("\r\r    Please select a story/item to save."));
        return 0;
    }
    static const QStringList kinds { QStringLiteral("Saved"), QStringLiteral("Saved (Follow-up)"),
                                     QStringLiteral("Saved (High Priority)") };
    TStory s = storyOfItem(item);
    // Kind 4 gives index 0, "Saved"; 5 gives "Saved (Follow-up)"; 6 gives "Saved (High Priority)".
    // Any other number falls back to the first.
    s.status = kinds.value(kind - 4, kinds.first());
    const QString file = NewsArchiveFile(QStringLiteral("newssave.dt"));
    QStringList saved = NewsReadLines(file);
    for (const QString &line : saved) {
        const TStory o = ParseStoryLine(line);
        // Only a line with the same link and the same saved status can be a duplicate. Saving a
        // normal story again as high priority therefore adds a second line without a question.
        if (o.link.trimmed() != s.link.trimmed() || o.status.trimmed() != s.status)
            continue;
        // An undated story has no stable date to compare, so its headline must match and its
        // description need only be similar. A dated story needs the same full date and the same
        // description.
        const bool same = o.headline.contains(QLatin1String("(no pub date specified)"))
            ? o.headline.trimmed() == s.headline.trimmed() &&
                TheseStringsAreSimilarEnufFunc(o.description.trimmed(), s.description.trimmed())
            : o.fullDate.trimmed() == s.fullDate.trimmed() && o.description.trimmed() == s.description.trimmed();
        if (!same)
            continue;
        const int answer =
            MessageDlgCorval(QStringLiteral("Duplicate Item"),
                             QStringLiteral("\rA duplicate of this story/item with the same saved status (") +
                                 s.status + QStringLiteral(") exists.") + QStringLiteral("\r\r") +
                                 QStringLiteral("Do you wish to save this duplicate item anyway?"),
                             kGlyphWarning, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
        if (answer != kResultYes)
            return 0;
        // The answer holds for the whole save: after one Yes the search ends, so further copies in
        // the file do not bring up the question again.
        break;
    }
    const QString line = StoryLine(s);
    saved << line;
    // The file is written before the row or the loaded list changes. If the write fails, both
    // still show the old status and the user can try again.
    if (!NewsWriteLines(file, saved))
        return 3;
    // The row is read again here, before its status text changes, so the search uses the story as
    // slistNewsStories still holds it; s already carries the new status. A result below 0 means
    // the story is not in the loaded list, as can happen in the saved views.
    const int at = FindStoryLine(slistNewsStories, storyOfItem(item));
    item->setText(kHdStatus, s.status);
    item->setData(kHdDate, kRolePicture, kind);
    if (at >= 0)
        slistNewsStories[at] = line;
    return 5;
}

// Changes the status of the selected row, appends the story to newsread.dt and updates the loaded
// list. It returns true only if all that was done; a story that needed no change also gives false,
// so false does not mean an error.
bool TNewsModule::MarkStoryAsReadFunc(bool markRead)
{
    QTreeWidgetItem *item = ListViewHeadlines ? ListViewHeadlines->currentItem() : nullptr;
    if (!item || !item->isSelected())
        return false;
    // Only unread stories become read. A saved story keeps its saved status when it is launched,
    // and one already read is not written to the archive a second time.
    if (markRead && UpperAscii(item->text(kHdStatus).trimmed()) != QLatin1String("UNREAD"))
        return false;
    TStory s = storyOfItem(item);
    // The search comes before the status is changed, while the story still matches its line in the
    // loaded list.
    const int at = FindStoryLine(slistNewsStories, s);
    s.status = markRead ? QStringLiteral("Read") : QStringLiteral("Unread");
    const QString file = NewsArchiveFile(QStringLiteral("newsread.dt"));
    QStringList lines = NewsReadLines(file);
    lines << StoryLine(s);
    // As with saving, a failed write leaves the row and the loaded list unchanged, so what is
    // shown does not run ahead of the archive.
    if (!NewsWriteLines(file, lines))
        return false;
    item->setText(kHdStatus, s.status);
    item->setData(kHdDate, kRolePicture, markRead ? 3 : 2);
    if (at >= 0)
        slistNewsStories[at] = StoryLine(s);
    return true;
}

// Serves both clear buttons; only btnClearAll as the sender means the whole list. Cleared stories
// leave the rows and the loaded list and are recorded in newsdele.dt with the status "Deleted".
void TNewsModule::btnClear1Click(QObject *Sender)
{
    BuildNewsPage();
    if (!MasterTimer)
        return;
    // Stays raised through all the questions below, and is lowered on every return path when this
    // object goes out of scope.
    TRaisedFlag clearing(MasterTimer->state.bClearingStories);
    // A running update works on the same stories and lists, so clearing waits until it has
    // finished.
    if (bNewsFetchBusy || NewsUpdateBusy()) {
        showMessage(
            QStringLiteral("\r\rA Newsfeed update is currently in progress.\r\rPlease wait until it is complete "
                           "and try again."));
        return;
    }
    const bool all = Sender == btnClearAll;
    QList<QTreeWidgetItem *> range;
    if (!all) {
        if (ListViewHeadlines->selectedItems().size() != 1) {
            showMessage(QStringLiteral("\r\r    Please select one item to clear."));
            return;
        }
        range = ListViewHeadlines->selectedItems();
    } else {
        if (ListViewHeadlines->topLevelItemCount() == 0) {
            showMessage(QStringLiteral("\r\r    There are no loaded items to clear."));
            return;
        }
        if (MessageDlgCorval(
                QStringLiteral("Confirm"),
                QStringLiteral("\r     Clear all currently loaded stories?\r\r     (this action cannot be undone)"),
                kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) != kResultYes)
            return;
        // The rows are collected before the loop deletes them; walking the list by index while
        // removing from it would skip rows.
        for (int i = 0; i < ListViewHeadlines->topLevelItemCount(); ++i)
            range << ListViewHeadlines->topLevelItem(i);
    }
    const QString file = NewsArchiveFile(QStringLiteral("newsdele.dt"));
    QStringList deleted = NewsReadLines(file);
    bool askedSaved = false;
    // The question about saved stories is asked once, at the first one met, and the answer covers
    // the rest. With ten rows of which three are saved, a No clears the other seven. For a single
    // saved story a No ends the command.
    bool clearSaved = true;
    int firstCleared = -1;
    int cleared = 0;
    for (QTreeWidgetItem *item : range) {
        if (item->text(kHdStatus).startsWith(QLatin1String("Saved"))) {
            if (!askedSaved) {
                askedSaved = true;
                const QString text = all
                    ? QStringLiteral("\rThe current view includes one or more newsfeed items you previously saved.  Do "
                                     "you wish to clear the saved items also?\r\r(this action cannot be undone)\r")
                    : QStringLiteral("\r     Clear this saved story?\r\r     (this action cannot be undone)");
                clearSaved = MessageDlgCorval(QStringLiteral("Warning"), text, kGlyphWarning, kButtonsYesNo, 0,
                                              TfrmMessageDlg::Variant::MainWindow) == kResultYes;
                if (!clearSaved && !all)
                    return;
            }
            if (!clearSaved)
                continue;
        }
        // Everything needed from the row is taken before it is deleted: the story, its place in
        // the loaded list, looked up under its old status, and its row index.
        TStory s = storyOfItem(item);
        const int at = FindStoryLine(slistNewsStories, s);
        s.status = QStringLiteral("Deleted");
        deleted << StoryLine(s);
        const int index = ListViewHeadlines->indexOfTopLevelItem(item);
        if (firstCleared < 0 || index < firstCleared)
            firstCleared = index;
        // Deleting the item also removes it from the list widget. The pointer in range is dead
        // from here on and is not used again.
        delete item;
        if (at >= 0)
            slistNewsStories.removeAt(at);
        ++cleared;
    }
    if (cleared > 0)
        NewsWriteLines(file, deleted);
    setItemsLabel(QStringLiteral("Stories loaded: ") + QString::number(ListViewHeadlines->topLevelItemCount()));
    if (ListViewHeadlines->topLevelItemCount() == 0)
        ClearTheRSSStoriesAndNewsfeedPalette();
    else if (firstCleared >= 0)
        ListViewHeadlines->setCurrentItem(ListViewHeadlines->topLevelItem(std::max(0, firstCleared - 1)));
    // After Clear All the tools area closes, even if saved stories were kept and rows remain.
    if (all && Layout)
        Layout->GenericPowerToolsCloseClick();
}

void TNewsModule::spineditNewsWeeksChange(int value)
{
    // Values outside 1 to 99 are stored as 1. Changes during startup are not written, so setting
    // the control while the program loads does not overwrite the stored preference.
    if (value < 1 || value > 99)
        value = 1;
    if (Run.bStartingUp)
        return;
    PrefStore.Write(prf::wAkNwSts, value);
}

// Removes old lines from the archives of read and deleted stories; newssave.dt is not in the list,
// so saved stories do not expire here. With days at 14, the cutoff is the present moment two weeks
// ago.
void TNewsModule::PruneNewsArchives(int days)
{
    const QDateTime cutoff = Now().addDays(-days);
    for (const char *name : { "newsread.dt", "newsdele.dt" }) {
        const QString file = NewsArchiveFile(QLatin1String(name));
        QStringList lines = NewsReadLines(file);
        // A file is rewritten only when PruneArchiveLines returns true. A failed write ends the
        // run, so after a failure on newsread.dt the second file is left as it is.
        if (PruneArchiveLines(lines, cutoff) && !NewsWriteLines(file, lines))
            return;
    }
}
