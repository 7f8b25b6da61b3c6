// The Picture Tool page: its folder views and explorer buttons, the preview and its buttons.
#include "picturesmodule.h"

#include "foundation/basiccontrols.h"
#include "foundation/flowlayout.h"
#include "foundation/filehelpers.h"
#include "foundation/imgbtn.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/runstate.h"
#include "foundation/startupglobals.h"
#include "foundation/transparentcontrols.h"
#include "mainwindow/windowhost.h"
#include "pictures/picturerules.h"
#include "pictures/picturetoolpage.h"
#include "pictures/sanecapture.h"
#include "platform/modalseam.h"
#include "platform/picturefile.h"
#include "platform/shellfolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The folder box's places: Desktop, My Computer, Home and the Picture Tool's folder.
constexpr int kFixedFolderBoxEntries = 4;

// Marks the list as chosen from by the user once the mouse moves over it.
class TListMouseWatch : public QObject
{
public:
    // The flag is kept by reference, so it has to outlive this filter. It is the module's
    // bPicListUserSelecting; the filter itself is owned by its parent, the list view.
    TListMouseWatch(QObject *parent, bool &flag)
        : QObject(parent)
        , m_flag(flag)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A press counts as well as a move: the list can be refilled under a resting pointer, and
        // a click there is still the user's own choice.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)
            m_flag = true;
        // The base class answers false, so the view still gets the event and selects, drags and
        // opens as usual; this filter just looks on.
        return QObject::eventFilter(watched, event);
    }

private:
    bool &m_flag;
};

// Hides the " available " notices once the pointer comes onto the tools area or moves over
// the picture page's background.
class TNoticeHider : public QObject
{
public:
    // A notice may be null when the page has no such label; it is left out here, so the event
    // filter deals with real widgets.
    TNoticeHider(QObject *parent, std::initializer_list<QWidget *> notices)
        : QObject(parent)
    {
        for (QWidget *w : notices)
            if (w)
                m_notices << w;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // isHidden() is asked rather than isVisible(): a notice switched on inside a page that is
        // itself out of sight is not visible, yet it has to be switched off too, or it would
        // appear with the page.
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            for (const QPointer<QWidget> &w : m_notices)
                if (w && !w->isHidden())
                    w->hide();
        return QObject::eventFilter(watched, event);
    }

private:
    // Guarded pointers, because the labels can be destroyed before this filter; a pointer to a
    // destroyed label turns null and is skipped.
    QList<QPointer<QWidget>> m_notices;
};

// "/home/u" becomes "/home/u/" while "/" stays "/". An empty folder also gives "/", so callers
// pass a real folder.
QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The folder in sMyPicturesDir wins, and the desktop's pictures folder stands in while it is
// empty. The value is worked out at each call, so a refresh of the views follows the setting as it
// is then.
QString picturesFolder()
{
    return sMyPicturesDir.isEmpty() ? ShellFolders::pictures() : sMyPicturesDir;
}

// Makes a button for either part of the page. The object name is what findChild and style rules
// can find it by.
QPushButton *pageButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    // Without this a click would take the keyboard focus away from the folder tree, and the Delete
    // button, which asks whether the tree has the focus, would no longer know that a folder in the
    // tree was meant.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// --- Opening the page.

void TPicturesModule::btnPicStoreClick(QObject *)
{
    // Does nothing while the program starts up or is still loading its tabs, or before the window
    // has handed over the tools area and its picture page.
    if (Run.bStartingUp || !Run.bMultiLoadComplete || !Controls.pcPowerTools || !Controls.tsPictureStore)
        return;
    TPageControl *tools = Controls.pcPowerTools;
    // A tools area squeezed to a height of 1 or less counts as closed even though Qt calls it
    // visible, so the click opens it instead of closing it.
    const bool open = tools->isVisible() && tools->height() > 1;
    if (open && tools->ActivePage() == Controls.tsPictureStore) {
        // With the maximised workspace on, a click while the page shows leaves everything as it
        // is; it neither closes the area nor falls through to opening it again.
        if (!Layout->MaxWorkspaceOn())
            Layout->GenericPowerToolsCloseClick();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Layout->ShowPowerToolsPage(Controls.tsPictureStore);
    // An area that is hidden or lower than 300 is made at least 463 high: a stored height of 200
    // gives 463, one of 600 stays 600. An area already 300 or higher keeps the size the user gave
    // it.
    if (!tools->isVisible() || tools->height() < 300)
        Layout->ResizeObjsForPowerToolsPnlSizeChangeTo(std::max(463, Layout->PowerToolsPnlHeight()), false, nullptr,
                                                       false);
    // The first opening builds the page here, under the wait cursor; later ones return at once and
    // leave the folder and the preview as they were.
    CreatePicStoreShellControlsIfNotAlreadyCreated();
    QApplication::restoreOverrideCursor();
}

void TPicturesModule::CreatePicStoreShellControlsIfNotAlreadyCreated()
{
    // A set PicStore means the page is built, so callers may call this freely. Where the window
    // has no picture page PicStore stays null, which is why callers test it again after the call.
    if (PicStore || !Controls.tsPictureStore)
        return;
    // Raised just around the building, so that no page change gets in while the controls are half
    // made; it is down again before the views are filled.
    bCreatingPicStoreShellControls = true;
    BuildPictureToolPage();
    bCreatingPicStoreShellControls = false;
    bPicStoreShellControlsPending = false;
    // Comes last because it needs PicStore and the finished views; it gives them their first
    // folder.
    RefreshPictureToolView();
}

void TPicturesModule::BuildPictureToolPage()
{
    QWidget *page = Controls.tsPictureStore;
    auto *p = new TPictureToolPage;
    // Set before any control exists: the handlers connected below and the call of
    // cbDiscardFilesClick near the end reach the controls through PicStore, and a nested request
    // to build the page finds it set and returns.
    PicStore = p;
    // The page's title label gives way to the page's own controls.
    for (QLabel *title : page->findChildren<QLabel *>(QStringLiteral("lblPictureStore"), Qt::FindDirectChildrenOnly))
        title->hide();

    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(4, 2, 4, 2);
    p->splitterPictStore = new QSplitter(Qt::Horizontal, page);
    p->splitterPictStore->setObjectName(QStringLiteral("splitterPictStore"));
    // Dragging the handle stops at each part's minimum width instead of folding the part away to
    // nothing.
    p->splitterPictStore->setChildrenCollapsible(false);
    outer->addWidget(p->splitterPictStore);

    // The explorer part: button strip, tree and list, status line.
    auto *explorer = new QWidget(p->splitterPictStore);
    explorer->setObjectName(QStringLiteral("pnlExplorePics"));
    auto *ev = new QVBoxLayout(explorer);
    ev->setContentsMargins(0, 0, 0, 0);
    ev->setSpacing(2);
    // The button strip wraps to a second row where the pane is too narrow for it.
    auto *stripPanel = new QWidget(explorer);
    stripPanel->setObjectName(QStringLiteral("pnlPicExplorerButtons"));
    auto *strip = new TFlowLayout(stripPanel, 2);
    strip->setContentsMargins(0, 0, 0, 0);
    p->ShellComboPics = new QComboBox(explorer);
    p->ShellComboPics->setObjectName(QStringLiteral("ShellComboPics"));
    p->ShellComboPics->setFixedWidth(193);
    p->ShellComboPics->setFocusPolicy(Qt::NoFocus);
    // Each entry carries its folder as item data. These four must stay first and agree with
    // kFixedFolderBoxEntries, because ShowFolderInFolderBox uses the index after them, 4, for a
    // folder that is none of them.
    p->ShellComboPics->addItem(QStringLiteral("Desktop"), ShellFolders::desktop());
    p->ShellComboPics->addItem(QStringLiteral("My Computer"), QStringLiteral("/"));
    p->ShellComboPics->addItem(QStringLiteral("Home"), withSlash(QDir::homePath()));
    p->ShellComboPics->addItem(QStringLiteral("Picture Tool folder"), picturesFolder());
    strip->addWidget(p->ShellComboPics);
    p->btnSelectFolderPic = pageButton(explorer, "btnSelectFolderPic", QStringLiteral("Browse..."),
                                       QStringLiteral("Select a folder to browse"));
    p->btnMyComputerPic =
        pageButton(explorer, "btnMyComputerPic", QStringLiteral("Computer"), QStringLiteral("Go to My Computer"));
    p->btnDesktopPic =
        pageButton(explorer, "btnDesktopPic", QStringLiteral("Desktop"), QStringLiteral("Go to the Desktop"));
    p->btnPictureStore = pageButton(explorer, "btnPictureStore", QStringLiteral("Home"),
                                    QStringLiteral("Go to your Picture Tool home folder"));
    p->btnDetailsPic =
        pageButton(explorer, "btnDetailsPic", QStringLiteral("Details"), QStringLiteral("Show folder details"));
    p->btnThumbsPic =
        pageButton(explorer, "btnThumbsPic", QStringLiteral("Thumbs"), QStringLiteral("Show folder thumbnails"));
    p->btnParentPicExpl =
        pageButton(explorer, "btnParentPicExpl", QStringLiteral("Up"), QStringLiteral("Display parent folder"));
    p->btnNewFolderPic =
        pageButton(explorer, "btnNewFolderPic", QStringLiteral("New"), QStringLiteral("Create a new folder"));
    p->btnMoveBackPic = pageButton(explorer, "btnMoveBackPic", QStringLiteral("<"), QString());
    p->btnMoveForwardPic = pageButton(explorer, "btnMoveForwardPic", QStringLiteral(">"), QString());
    p->btnSelectAllPics = pageButton(explorer, "btnSelectAllPics", QStringLiteral("Select All"),
                                     QStringLiteral("Select all items in current folder"));
    p->btnDeletePic =
        pageButton(explorer, "btnDeletePic", QStringLiteral("Delete"), QStringLiteral("delete selected items"));
    // The order here is the order on the strip, which differs from the order of making above. A
    // button left out of this list would be neither laid out nor connected.
    for (QPushButton *b : { p->btnMoveBackPic, p->btnMoveForwardPic, p->btnParentPicExpl, p->btnPictureStore,
                            p->btnDesktopPic, p->btnMyComputerPic, p->btnSelectFolderPic, p->btnNewFolderPic,
                            p->btnThumbsPic, p->btnDetailsPic, p->btnSelectAllPics, p->btnDeletePic }) {
        strip->addWidget(b);
        // One handler serves the whole strip and tells the buttons apart by the pointer passed.
        // The button is also the connection's context, so the connection ends with it.
        QObject::connect(b, &QPushButton::clicked, b, [this, b] { GenericPicStoreBtnsClick(b); });
    }
    ev->addWidget(stripPanel);

    p->Splitter2 = new QSplitter(Qt::Horizontal, explorer);
    p->Splitter2->setObjectName(QStringLiteral("Splitter2"));
    p->Splitter2->setChildrenCollapsible(false);
    // Tree and list have a model each: the tree shows folders alone, while the list shows files as
    // well and is re-rooted at each folder change. Both models are owned by the splitter and go
    // with it.
    p->treeModel = new QFileSystemModel(p->Splitter2);
    p->treeModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    p->treeModel->setRootPath(QStringLiteral("/"));
    p->ShellPicTree = new QTreeView(p->Splitter2);
    p->ShellPicTree->setObjectName(QStringLiteral("ShellPicTree"));
    p->ShellPicTree->setModel(p->treeModel);
    // Column 0 is the name; the file system model's further columns, such as size and date, are of
    // no use in a narrow tree.
    for (int column = 1; column < p->treeModel->columnCount(); ++column)
        p->ShellPicTree->hideColumn(column);
    p->ShellPicTree->header()->hide();
    p->ShellPicTree->setMinimumWidth(100);
    p->listModel = new QFileSystemModel(p->Splitter2);
    p->listModel->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
    // A file system model is read-only by default, and its items then refuse editing. Renaming in
    // the list, and the name editor opened on a new folder, depend on this.
    p->listModel->setReadOnly(false);
    p->ShellPicList = new QListView(p->Splitter2);
    p->ShellPicList->setObjectName(QStringLiteral("ShellPicList"));
    p->ShellPicList->setModel(p->listModel);
    p->ShellPicList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    p->ShellPicList->setViewMode(QListView::IconMode);
    p->ShellPicList->setResizeMode(QListView::Adjust);
    p->ShellPicList->setIconSize(QSize(40, 40));
    // Renaming starts with the platform's edit key or a click on an item already selected. Double
    // click is left out because it opens a folder.
    p->ShellPicList->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    p->ShellPicList->setMouseTracking(true);
    // Item views receive mouse events on their viewport, and without tracking a move is reported
    // just while a button is down. The watch below would then miss a pointer merely passing over
    // the list.
    p->ShellPicList->viewport()->setMouseTracking(true);
    p->ShellPicList->viewport()->installEventFilter(new TListMouseWatch(p->ShellPicList, bPicListUserSelecting));
    p->Splitter2->setSizes({ 180, 420 });
    // The stretch of 1 gives tree and list the height left over by the button strip and the status
    // line.
    ev->addWidget(p->Splitter2, 1);
    p->StatusBarPics = new QLabel(explorer);
    p->StatusBarPics->setObjectName(QStringLiteral("StatusBarPics"));
    ev->addWidget(p->StatusBarPics);

    // activated comes from the user's choice in the box, not from setCurrentIndex, so
    // ShowFolderInFolderBox can set the entry from code without starting another folder change
    // from here.
    QObject::connect(p->ShellComboPics, &QComboBox::activated, page, [this](int index) {
        const QString folder = PicStore->ShellComboPics->itemData(index).toString();
        if (!folder.isEmpty())
            ShowPictureFolder(folder, true);
    });
    QObject::connect(p->ShellPicTree, &QTreeView::clicked, page, [this](const QModelIndex &index) {
        // The list is about to be refilled from code, so a selection change that comes with it
        // must not load a picture until the mouse is over the list again.
        bPicListUserSelecting = false;
        // The last argument leaves the tree's root alone. Rooting it at the clicked folder would
        // take the branch the user is browsing out of view.
        ShowPictureFolder(PicStore->treeModel->filePath(index), true, false);
    });
    // Files are passed over here: the selection made by the first click has already sent them to
    // the preview.
    QObject::connect(p->ShellPicList, &QListView::doubleClicked, page, [this](const QModelIndex &index) {
        if (PicStore->listModel->isDir(index))
            ShowPictureFolder(PicStore->listModel->filePath(index), true);
    });
    // setModel gives a view a new selection model, so this connection has to come after the list
    // has its model.
    QObject::connect(p->ShellPicList->selectionModel(), &QItemSelectionModel::selectionChanged, page,
                     [this](const QItemSelection &selected, const QItemSelection &) {
                         // Counts the whole selection, while `selected` below holds just what this
                         // change added. Taking items away therefore updates the count but loads
                         // nothing.
                         const int count = int(PicStore->ShellPicList->selectionModel()->selectedIndexes().size());
                         PicStore->StatusBarPics->setText(QString::number(count) +
                                                          QStringLiteral(" item(s) selected."));
                         if (!bPicListUserSelecting || selected.indexes().isEmpty())
                             return;
                         // One picture is loaded however many were added: extending the selection
                         // by three files shows the first of those three. When that first item is
                         // a folder, the preview keeps what it has.
                         const QModelIndex index = selected.indexes().constFirst();
                         if (PicStore->listModel->isDir(index))
                             return;
                         ReinitThePicStoreImageWithThisExtAndThisFullpathFilename(PicStore->listModel->fileName(index),
                                                                                  PicStore->listModel->filePath(index));
                     });

    // The preview part: caption, picture, its buttons and the harvest controls.
    auto *preview = new QWidget(p->splitterPictStore);
    preview->setObjectName(QStringLiteral("pnlPicPreviewAndControls"));
    // At least 340 wide, and never narrower than its rows of buttons and choices need: a fixed
    // minimum would let the splitter squeeze their captions.
    const int previewFloor = 340;
    auto *pv = new QVBoxLayout(preview);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(3);
    p->lblSizeDimensions = new QLabel(QStringLiteral("(image information)"), preview);
    p->lblSizeDimensions->setObjectName(QStringLiteral("lblSizeDimensions"));
    pv->addWidget(p->lblSizeDimensions);
    // A picture control the window already has is moved here rather than doubled, so code holding
    // Controls.imagePicStore keeps working on the one the page shows. Otherwise the page makes its
    // own.
    p->imagePicStore = Controls.imagePicStore ? Controls.imagePicStore : new TImage(preview);
    p->imagePicStore->setParent(preview);
    p->imagePicStore->setStretch(true);
    p->imagePicStore->setProportional(true);
    p->imagePicStore->setCenter(true);
    p->imagePicStore->setMinimumSize(200, 150);
    // Qt hides a widget when it is given a new parent, so the window's control has to be shown
    // again.
    p->imagePicStore->show();
    pv->addWidget(p->imagePicStore, 1);
    // Lays one row of controls from the left; the stretch at its end takes the spare width, so the
    // buttons keep their size instead of spreading.
    auto row = [&](std::initializer_list<QWidget *> widgets) {
        auto *line = new QHBoxLayout;
        line->setSpacing(3);
        for (QWidget *w : widgets)
            line->addWidget(w);
        line->addStretch(1);
        pv->addLayout(line);
    };
    p->btnSpecialFX = pageButton(preview, "btnSpecialFX", QStringLiteral("FX, Printing..."),
                                 QStringLiteral("Click to apply special effects to the picture previewed"));
    p->btnCaptureFromScreen =
        pageButton(preview, "btnCaptureFromScreen", QStringLiteral("Screen capture..."), QString());
    p->btnCaptureFromTwain = pageButton(preview, "btnCaptureFromTwain", QStringLiteral("Capture from..."), QString());
    row({ p->btnSpecialFX, p->btnCaptureFromScreen, p->btnCaptureFromTwain });
    p->btnPasteIntoWP =
        pageButton(preview, "btnPasteIntoWP", QStringLiteral("Insert into WP"),
                   QStringLiteral("Insert the selected image at the current caret position in your CorvalWP document"));
    p->btnCopyImageToClip = pageButton(preview, "btnCopyImageToClip", QStringLiteral("Copy to clipboard"), QString());
    p->btnClearPic = pageButton(preview, "btnClearPic", QStringLiteral("Clear"),
                                QStringLiteral("Clear image from the preview window"));
    row({ p->btnPasteIntoWP, p->btnCopyImageToClip, p->btnClearPic });
    p->cbDiscardFiles = new TTrCheckBox(QStringLiteral("Discard harvested images if under"), preview);
    p->cbDiscardFiles->setObjectName(QStringLiteral("cbDiscardFiles"));
    // The last place is for the unit caption, filled below if the settings page has one. Any of
    // these but the new box may be null and then leaves no gap.
    QWidget *discardRow[] = { p->cbDiscardFiles, Controls.lblEditDiscard, Controls.spinHarvestDiscard, nullptr };
    if (QWidget *owner = Controls.lblEditDiscard ? Controls.lblEditDiscard->parentWidget() : nullptr) {
        // The captions beside the number on the settings page give way to the box here.
        if (auto *caption =
                owner->findChild<QLabel *>(QStringLiteral("lblDiscardHarvested"), Qt::FindDirectChildrenOnly))
            caption->hide();
        // Looked up before the loop moves the number's controls, while the owner is still the
        // settings page they came from.
        discardRow[3] = owner->findChild<QLabel *>(QStringLiteral("lblDiscardKB2"), Qt::FindDirectChildrenOnly);
    }
    {
        auto *line = new QHBoxLayout;
        line->setSpacing(3);
        for (QWidget *w : discardRow) {
            if (!w)
                continue;
            w->setParent(preview);
            // The present size becomes the minimum, so the layout cannot squeeze controls that
            // were sized for another page. The show() after it is needed because the change of
            // parent hid them.
            w->setMinimumSize(w->size());
            w->show();
            line->addWidget(w);
        }
        line->addStretch(1);
        pv->addLayout(line);
    }
    p->btnAllPagePicstoPicstore = pageButton(preview, "btnAllPagePicstoPicstore", QStringLiteral("Harvest all images"),
                                             QStringLiteral("Copy all of current page's images to 'My Corval "
                                                            "Pictures\\Harvested' folder"));
    p->btnAllPagePicLinkstoPicstore =
        pageButton(preview, "btnAllPagePicLinkstoPicstore", QStringLiteral("Harvest all linked images"),
                   QStringLiteral("Download all of current page's image links to 'My "
                                  "Corval Pictures\\Harvested' folder"));
    row({ p->btnAllPagePicstoPicstore, p->btnAllPagePicLinkstoPicstore });
    // Click-to-capture: the window's switch and its companion box come onto the page with the
    // choice of what a click takes; the notice of a held-back navigation stands in the switch's
    // place while it shows.
    p->lblSpecifyCapTarget = new QLabel(QStringLiteral("Specify click-to-capture target:"), preview);
    p->lblSpecifyCapTarget->setObjectName(QStringLiteral("lblSpecifyCapTarget"));
    p->radioPicOnCurrentPage =
        new TTrRadioButton(QStringLiteral("Capture actual picture on current page only"), preview);
    p->radioPicOnCurrentPage->setObjectName(QStringLiteral("radioPicOnCurrentPage"));
    p->radioHyperlinkedPic =
        new TTrRadioButton(QStringLiteral("Attempt to capture hyperlinked picture first"), preview);
    p->radioHyperlinkedPic->setObjectName(QStringLiteral("radioHyperlinkedPic"));
    // The picture behind the link is the default target; this is set here on every building of the
    // page, not read from a setting.
    p->radioHyperlinkedPic->setChecked(true);
    // Moves a control of the window into the preview and passes null through, so the rows below
    // can list it either way. It stays hidden after the move; which boxes show is settled after
    // the rows are laid.
    auto takeIn = [preview](QWidget *w) -> QWidget * {
        if (w) {
            w->setParent(preview);
            w->setMinimumHeight(w->height());
        }
        return w;
    };
    // The notices that the picture (or the picture the link names) under the pointer can be
    // captured stand beside the choice they belong to, keeping their place while hidden.
    auto takeNotice = [&](const char *name) -> QWidget * {
        auto *label = page->findChild<QLabel *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        if (!label)
            return nullptr;
        // Read before setParent, which hides the label: a notice that was showing at the moment of
        // the move must come back showing.
        const bool shown = !label->isHidden();
        label->setParent(preview);
        QSizePolicy policy = label->sizePolicy();
        // Keeps the label's room in the row while it is hidden, so the choice beside it does not
        // shift each time the pointer passes over a picture.
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
        label->setVisible(shown);
        return label;
    };
    QWidget *displayedNotice = takeNotice("lblImageDisplayedAvail");
    QWidget *downloadNotice = takeNotice("lblImageDownloadAvail");
    QWidget *captureBox = takeIn(Controls.cbClick2CapturePic);
    QWidget *notice = takeIn(Controls.pnlSuppressNav);
    QWidget *suppressBox = takeIn(Controls.cbSuppressNav4PicDL);
    // The notice needs room for its text when it takes the place of the switch, hence a floor of
    // its own.
    if (notice)
        notice->setMinimumWidth(300);
    // Each inner list is one row from top to bottom. Null entries are skipped, so a missing window
    // control costs its own place and not the row.
    for (const std::initializer_list<QWidget *> &line :
         { std::initializer_list<QWidget *> { captureBox, notice },
           std::initializer_list<QWidget *> { p->lblSpecifyCapTarget },
           std::initializer_list<QWidget *> { p->radioPicOnCurrentPage, displayedNotice },
           std::initializer_list<QWidget *> { p->radioHyperlinkedPic, downloadNotice },
           std::initializer_list<QWidget *> { suppressBox } }) {
        auto *l = new QHBoxLayout;
        l->setSpacing(3);
        for (QWidget *w : line)
            if (w)
                l->addWidget(w);
        l->addStretch(1);
        pv->addLayout(l);
    }
    if (captureBox)
        captureBox->show();
    // Brings the choices and the companion box in line with the switch as it stands now: the
    // switch may have been ticked long before this page existed, and no change of it will be
    // reported for that.
    const bool captureOn = Controls.cbClick2CapturePic && Controls.cbClick2CapturePic->isChecked();
    for (QWidget *w :
         { static_cast<QWidget *>(p->lblSpecifyCapTarget), static_cast<QWidget *>(p->radioPicOnCurrentPage),
           static_cast<QWidget *>(p->radioHyperlinkedPic), suppressBox })
        if (w)
            w->setVisible(captureOn);
    // Asked once every row is in the layout, or their needs would not count: rows needing 410 give
    // a minimum of 410, rows needing 300 leave it at 340.
    preview->setMinimumWidth(qMax(previewFloor, pv->minimumSize().width()));
    p->splitterPictStore->setSizes({ 600, 360 });

    // The page is the context of these connections, so none of them can run after the page, whose
    // controls the handlers use, is gone.
    QObject::connect(p->btnSpecialFX, &QPushButton::clicked, page, [this] { OpenSpecialEffectsEditor(); });
    QObject::connect(p->btnCaptureFromScreen, &QPushButton::clicked, page,
                     [this] { ScreenCaptureTool1Click(PicStore->btnCaptureFromScreen); });
    QObject::connect(p->btnCaptureFromTwain, &QPushButton::clicked, page, [this] { btnCaptureFromTwainClick(); });
    QObject::connect(p->btnPasteIntoWP, &QPushButton::clicked, page, [this] { btnPasteIntoWPClick(); });
    QObject::connect(p->btnCopyImageToClip, &QPushButton::clicked, page, [this] { btnCopyImageToClipClick(); });
    QObject::connect(p->btnClearPic, &QPushButton::clicked, page, [this] { btnClearPicClick(); });
    QObject::connect(p->cbDiscardFiles, &QCheckBox::toggled, page, [this] { cbDiscardFilesClick(); });
    // Both harvest buttons share one handler, which tells pictures from links by the button it is
    // given; hence the button is passed explicitly here and in the next connection.
    QObject::connect(p->btnAllPagePicstoPicstore, &QPushButton::clicked, page,
                     [this] { btnAllPagePicstoPicstoreClick(PicStore->btnAllPagePicstoPicstore); });
    QObject::connect(p->btnAllPagePicLinkstoPicstore, &QPushButton::clicked, page,
                     [this] { btnAllPagePicstoPicstoreClick(PicStore->btnAllPagePicLinkstoPicstore); });
    // toggled is not sent for a state the box starts with, so the number field is enabled or
    // disabled once by hand. This works because PicStore is set already.
    cbDiscardFilesClick();
    // The pointer over the tools area or the page's background is over no page picture: the
    // notices go.
    if (displayedNotice || downloadNotice) {
        auto *hider = new TNoticeHider(page, { displayedNotice, downloadNotice });
        // Lets the page report moves with no button down; the notices would otherwise stay until a
        // click or until the pointer entered from outside.
        page->setMouseTracking(true);
        page->installEventFilter(hider);
        if (Controls.pcPowerTools)
            Controls.pcPowerTools->installEventFilter(hider);
    }
    // Made while the page may show already: shown now with everything in it.
    p->splitterPictStore->show();
    // The page's record goes with the page (or with the module, when that goes first).
    QObject::connect(page, &QObject::destroyed, m_runContext.get(), [this] {
        // Frees just the record; the controls belong to the page by parentage and go with it. With
        // the pointer null again, handlers return early, and a new page could be built by
        // CreatePicStoreShellControlsIfNotAlreadyCreated.
        delete PicStore;
        PicStore = nullptr;
    });
}

// --- The folder views.

void TPicturesModule::ShowPictureFolder(const QString &folder, bool remember, bool rootTree)
{
    // The one place that changes the folder: tree, list, folder box, history buttons and status
    // line are all brought into step here, so other code should not set the views' roots by
    // itself.
    TPictureToolPage *p = PicStore;
    if (!p || folder.isEmpty())
        return;
    // Drops a trailing slash and "..", so "/home/u/Pics/" and "/home/u/Pics" count as one folder
    // in the comparison below, in the history and in the folder box.
    const QString path = QDir::cleanPath(folder);
    // A new choice ends the forward list, as in a browser. With A and B behind and C shown, going
    // back gives B with C ahead; choosing D then leaves A and B behind and nothing ahead. Showing
    // the same folder again records nothing.
    if (remember && !p->currentFolder.isEmpty() && p->currentFolder != path) {
        p->backFolders << p->currentFolder;
        p->forwardFolders.clear();
    }
    p->currentFolder = path;
    if (rootTree)
        p->ShellPicTree->setRootIndex(p->treeModel->index(path));
    // setRootPath makes the model load and watch the folder and returns its index. Without setting
    // that index the list would go on showing the old folder.
    p->ShellPicList->setRootIndex(p->listModel->setRootPath(path));
    p->ShellPicList->clearSelection();
    // Written after the selection is cleared, because clearing can run the selection handler,
    // which puts "0 item(s) selected." into the same line.
    p->StatusBarPics->setText(path);
    ShowFolderInFolderBox(path);
    p->btnMoveBackPic->setEnabled(!p->backFolders.isEmpty());
    p->btnMoveForwardPic->setEnabled(!p->forwardFolders.isEmpty());
    // The root folder has no parent to go up to.
    p->btnParentPicExpl->setEnabled(path != QLatin1String("/"));
}

void TPicturesModule::ShowFolderInFolderBox(const QString &path)
{
    // The folder box names the folder the views show, as the desktop's folder boxes do: one of
    // its fixed places, or the folder itself in an entry after them.
    QComboBox *box = PicStore->ShellComboPics;
    // The entries' folders are cleaned before comparing, since Home is stored with a trailing
    // slash and `path` comes without one. When two places are the same folder, the first one is
    // named.
    for (int i = 0; i < kFixedFolderBoxEntries; ++i)
        if (QDir::cleanPath(box->itemData(i).toString()) == path) {
            box->setCurrentIndex(i);
            return;
        }
    const QString name = path == QLatin1String("/") ? path : QDir(path).dirName();
    // There is one extra entry at most: the first folder outside the fixed places adds it and
    // later ones rewrite it. After "/home/u/Work", showing "/home/u/Play" turns entry 4 from
    // "Work" into "Play".
    if (box->count() <= kFixedFolderBoxEntries)
        box->addItem(name, path);
    box->setItemText(kFixedFolderBoxEntries, name);
    box->setItemData(kFixedFolderBoxEntries, path);
    // The entry names just the last part of the path, so the tooltip tells apart folders of the
    // same name.
    box->setItemData(kFixedFolderBoxEntries, path, Qt::ToolTipRole);
    box->setCurrentIndex(kFixedFolderBoxEntries);
}

void TPicturesModule::GenericPicStoreBtnsClick(QObject *Sender)
{
    TPictureToolPage *p = PicStore;
    if (!p)
        return;
    if (Sender == p->btnParentPicExpl) {
        // cdUp fails where there is no folder above, and the views then stay where they are.
        QDir up(p->currentFolder);
        if (up.cdUp())
            ShowPictureFolder(up.absolutePath(), true);
    } else if (Sender == p->btnNewFolderPic) {
        const QModelIndex root = p->ShellPicList->rootIndex();
        QString name = QStringLiteral("New Folder");
        // Takes the first free name: "New Folder", and when that exists "New Folder (2)", then
        // "New Folder (3)". Files count as well as folders, since either would make the creation
        // fail.
        for (int n = 2; QFileInfo::exists(QDir(p->currentFolder).filePath(name)); ++n)
            name = QStringLiteral("New Folder (%1)").arg(n);
        const QModelIndex made = p->listModel->mkdir(root, name);
        // The new folder's name opens for typing at once. When the folder could not be made the
        // index is invalid and nothing is edited.
        if (made.isValid())
            p->ShellPicList->edit(made);
    } else if (Sender == p->btnThumbsPic) {
        p->ShellPicList->setViewMode(QListView::IconMode);
    } else if (Sender == p->btnDetailsPic) {
        p->ShellPicList->setViewMode(QListView::ListMode);
    } else if (Sender == p->btnMoveBackPic) {
        if (!p->backFolders.isEmpty()) {
            // The current folder goes to the front of the forward list, so the nearest one is
            // first in line. With A and B behind and C shown, B is shown, A stays behind and C is
            // ahead.
            p->forwardFolders.prepend(p->currentFolder);
            const QString folder = p->backFolders.takeLast();
            // `remember` is false because the lists were updated by hand just above; true would
            // record the step again and empty the forward list. They are updated before the call,
            // as it enables the two arrows from them.
            ShowPictureFolder(folder, false);
        }
    } else if (Sender == p->btnMoveForwardPic) {
        if (!p->forwardFolders.isEmpty()) {
            // The mirror of the step back: the shown folder becomes the latest one behind, and the
            // nearest one ahead is taken.
            p->backFolders << p->currentFolder;
            const QString folder = p->forwardFolders.takeFirst();
            ShowPictureFolder(folder, false);
        }
    } else if (Sender == p->btnPictureStore) {
        RefreshPictureToolView();
    } else if (Sender == p->btnDesktopPic) {
        ShowPictureFolder(ShellFolders::desktop(), true);
    } else if (Sender == p->btnMyComputerPic) {
        ShowPictureFolder(QStringLiteral("/"), true);
    } else if (Sender == p->btnSelectFolderPic) {
        const QString folder = ShowBrowseFolderDialogReturnBlankIfNoValid(
            QStringLiteral("Select directory to display"), 0, &Window.Window(),
            [this](bool modeless) { Window.WriteSupplementalModelessFlag(modeless); });
        // The dialog gives an empty text when it was cancelled or no valid folder was chosen, and
        // the views then stay.
        if (!folder.isEmpty())
            ShowPictureFolder(folder, true);
    } else if (Sender == p->btnSelectAllPics) {
        p->ShellPicList->selectAll();
    } else if (Sender == p->btnDeletePic) {
        QStringList paths;
        // The focus decides what is meant: the tree's current folder while the tree has it,
        // otherwise everything selected in the list. A folder is moved with all it holds.
        if (p->ShellPicTree->hasFocus()) {
            const QModelIndex index = p->ShellPicTree->currentIndex();
            if (index.isValid())
                paths << p->treeModel->filePath(index);
        } else {
            for (const QModelIndex &index : p->ShellPicList->selectionModel()->selectedIndexes())
                paths << p->listModel->filePath(index);
        }
        if (paths.isEmpty())
            return;
        // A single item is named, for example 'a.jpg', without its folder; several are given as a
        // number, for example 3 items.
        const QString what = paths.size() == 1
            ? QLatin1Char('\'') + QFileInfo(paths.first()).fileName() + QLatin1Char('\'')
            : QString::number(paths.size()) + QStringLiteral(" items");
        // Any answer but Yes, closing the question included, leaves the files where they are.
        if (MessageDlgCorval(QStringLiteral("Confirm"),
                             QStringLiteral("\r\rMove ") + what + QStringLiteral(" to the trash?"), kGlyphQuestion,
                             kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) != kResultYes)
            return;
        QStringList failed;
        // One failure does not stop the rest: each path is tried, and the names that failed are
        // reported together afterwards.
        for (const QString &path : paths) {
            if (!QFile::moveToTrash(path))
                failed << QFileInfo(path).fileName();
        }
        if (!failed.isEmpty())
            SimpleCorvalWarningMessage(QStringLiteral("\r\rCould not move to the trash: ") +
                                           failed.join(QStringLiteral(", ")),
                                       TfrmMessageDlg::Variant::MainWindow);
        // The list changes as the files go; a selection change that follows must not load a
        // neighbouring picture until the mouse is over the list again.
        bPicListUserSelecting = false;
    }
}

void TPicturesModule::RefreshPictureToolView()
{
    if (!PicStore)
        return;
    const QString folder = picturesFolder();
    // Makes missing parent folders too and does no harm when the folder exists. The file system
    // model could not show a folder that is not there.
    QDir().mkpath(folder);
    // The folder shown before goes on the back list, so the Home button can be undone with the
    // back arrow. At the first call there is none to record.
    ShowPictureFolder(folder, true);
}

// --- The preview.

void TPicturesModule::ReinitThePicStoreImageWithThisExtAndThisFullpathFilename(const QString &fileName,
                                                                               const QString &fullPath)
{
    // Judged by the name alone and before anything is touched: selecting a file of another kind
    // leaves the present picture in the preview and does not cause the page to be built.
    if (!PictureRules::PreviewTakes(fileName))
        return;
    CreatePicStoreShellControlsIfNotAlreadyCreated();
    if (!PicStore)
        return;
    TPictureToolPage *p = PicStore;
    // Emptied before reading, so that a failed read leaves an empty preview under its message and
    // not the previous picture.
    p->imagePicStore->clearPicture();
    // A named pipe or a device under a picture's name is refused at once, with the reason.
    const PictureRead read = ReadPicture(fullPath);
    const QImage &picture = read.image;
    if (picture.isNull()) {
        // Three failures are told apart: a file refused before reading shows its own reason, one
        // that could not be read shows the load error, and one that was read but holds no picture
        // is called not valid.
        p->lblSizeDimensions->setText(read.refused()                    ? read.problem
                                          : read.file != FileRead::Read ? QStringLiteral("(image load error)")
                                                                        : QStringLiteral("not a valid image"));
        return;
    }
    p->imagePicStore->setPicture(QPixmap::fromImage(picture));
    // The full path goes with the picture as its name, so the picture can be traced back to its
    // file.
    p->imagePicStore->setPictureName(fullPath);
    p->btnSpecialFX->setEnabled(true);
    p->lblSizeDimensions->setText(
        PictureRules::PreviewCaption(read.format, read.fileBytes, picture.width(), picture.height()));
}

// Differs from the loader above in that it takes any name, says "not a valid image" for an
// unreadable file too, and words its caption by LoadedCaption. False also comes back when the page
// cannot be built.
bool TPicturesModule::GoLoadThisPictureFileIntoThePictureStoreImageAndUpdateItsStatusCaptions(const QString &path)
{
    CreatePicStoreShellControlsIfNotAlreadyCreated();
    if (!PicStore)
        return false;
    TPictureToolPage *p = PicStore;
    p->imagePicStore->clearPicture();
    const PictureRead read = ReadPicture(path);
    const QImage &picture = read.image;
    if (picture.isNull()) {
        p->lblSizeDimensions->setText(read.refused() ? read.problem : QStringLiteral("not a valid image"));
        return false;
    }
    p->imagePicStore->setPicture(QPixmap::fromImage(picture));
    p->imagePicStore->setPictureName(path);
    p->lblSizeDimensions->setText(
        PictureRules::LoadedCaption(read.format, read.fileBytes, picture.width(), picture.height()));
    return true;
}

void TPicturesModule::btnCopyImageToClipClick()
{
    // With no picture in the preview the clipboard keeps what it holds.
    if (PicStore && PicStore->imagePicStore->hasPicture())
        QApplication::clipboard()->setImage(PicStore->imagePicStore->Picture().toImage());
}

void TPicturesModule::btnClearPicClick()
{
    if (!PicStore)
        return;
    PicStore->lblSizeDimensions->clear();
    PicStore->imagePicStore->clearPicture();
    // The name is cleared with the picture, or the empty preview would still carry the path of the
    // file it last showed.
    PicStore->imagePicStore->setPictureName(QString());
}

// --- Capture from a scanner.

void TPicturesModule::btnCaptureFromTwainClick()
{
    // One capture window at a time: a second request while it runs is dropped.
    if (frmTwainCapture)
        return;
    QCheckBox *clickToCapture = Controls.cbClick2CapturePic;
    // Click-to-capture is switched off while the window is up, and its former state is kept here;
    // a box that was already off is left untouched both times.
    const bool captureWasOn = clickToCapture && clickToCapture->isChecked();
    if (captureWasOn)
        clickToCapture->setChecked(false);
    // The window lives on the stack until this method ends, so what it captured can still be read
    // after it has closed.
    TfrmTwainCapture window(&Window.Window());
    frmTwainCapture = &window;
    ModalRequest request;
    request.kind = QStringLiteral("twainCapture");
    request.title = window.windowTitle();
    // The program's own window is up: the hook leaves its messages alone meanwhile.
    bOwnDialogShowing = true;
    Window.WriteSupplementalModelessFlag(false);
    const int result = ModalSeam::runDialog(window, request, QDialog::Rejected).result;
    bOwnDialogShowing = false;
    Window.WriteSupplementalModelessFlag(true);
    // Cleared here and not left to the end of the method, as the window object outlives its dialog
    // and would otherwise count as still running.
    frmTwainCapture = nullptr;
    if (captureWasOn && clickToCapture)
        clickToCapture->setChecked(true);
    // An accepted window is not enough: a picture must also have been acquired and be non-null, or
    // the preview and the disk stay as they were.
    if (result != QDialog::Accepted || !window.bAcquired || window.Captured.isNull())
        return;
    CreatePicStoreShellControlsIfNotAlreadyCreated();
    if (!PicStore)
        return;
    // Shown before it is saved, so when saving fails the user still has the picture in the preview
    // and can copy it from there.
    PicStore->imagePicStore->setPicture(QPixmap::fromImage(window.Captured));
    QString folder = picturesFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += QStringLiteral("Corval Captured/");
    // Captures in the same second get "(n)" names of their own.
    const QString path = PictureRules::FreeTargetName(
        folder, QStringLiteral("cap-") + PictureRules::RunStamp(QDateTime::currentDateTime()), QStringLiteral(".bmp"));
    // The checks run in this order and stop at the first failure: a free name, then the folder,
    // which save() would not make by itself, then the file.
    if (path.isEmpty() || !QDir().mkpath(folder) || !window.Captured.save(path, "BMP")) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rThe captured picture could not be saved in '") + folder +
                                       QStringLiteral("'."),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    // The name is given once the file exists, so the preview does not point to a file that was
    // never written.
    PicStore->imagePicStore->setPictureName(path);
    // The size in the caption is that of the file just written, while the dimensions come from the
    // captured picture.
    PicStore->lblSizeDimensions->setText(
        PictureRules::PreviewCaption("bmp", QFileInfo(path).size(), window.Captured.width(), window.Captured.height()));
    // Takes the views to the capture folder, where the new file appears; the folder shown before
    // can be reached with the back arrow.
    ShowPictureFolder(folder, true);
}

void TPicturesModule::cbDiscardFilesClick()
{
    // The threshold can be edited just while the discard box is ticked. Either side may be
    // missing, as the number field belongs to the window and the box to this page.
    if (PicStore && Controls.spinHarvestDiscard)
        Controls.spinHarvestDiscard->setEnabled(PicStore->cbDiscardFiles->isChecked());
}
