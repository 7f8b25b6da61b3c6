/*
 * Lists the web cache and cookies of one browser profile as checkable rows, and previews, plays,
 * copies, opens or deletes the entries behind them. ScanCache fills m_entries and the tree
 * together through ClassifyCacheEntry, and each row keeps an index that EntryOfRow turns back into
 * its entry. Selecting a row runs TestSelectedItemForTypeAndTakeAppropriateAction, which picks the
 * hex view, one of two embedded players or the picture panel; the players get cache media as files
 * extracted into m_tempDir. bCacheBusy is the shared gate: scans and previews return at once while
 * it is set, so it must be cleared before either is called on purpose. FormCreate has to succeed
 * before the window is used, since it sets the temporary and target folders.
 */
#include "cachemanager.h"

#include "cachetool/cookierows.h"
#include "cachetool/openwith.h"
#include "foundation/prefstore.h"
#include "foundation/programicon.h"
#include "platform/atomicfile.h"
#include "platform/filedialogs.h"
#include "platform/mediaplayer.h"
#include "platform/mediasound.h"
#include "platform/modalseam.h"
#include "platform/picturefile.h"
#include "platform/processes.h"
#include "platform/shellfolders.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The order is fixed by the header labels and the widths in BuildWindow, and iSortCode is built
// from these numbers too, so a new column has to be added in all of those places.
enum Column { ColName, ColExt, ColType, ColSize, ColTime, ColDomain, ColUrl, ColLocal };
// One above Qt::UserRole, because that role already holds the raw size and time that SortList
// compares.
constexpr int kEntryRole = Qt::UserRole + 1;

// Folder strings are joined to file names by plain concatenation, so they must end in a slash. An
// empty folder stays empty on purpose: turning it into "/" would make an unknown folder look like
// the root, and the isEmpty tests in FormCreate and ReadFolderSettings would no longer catch it.
QString WithSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

// Reads the number typed into an editable size box. Text that is no number, an empty box or a
// negative value is replaced in the box by the fallback, so what the user sees matches the limit
// that is applied: "abc" in the movie box becomes "500" and 500 is returned. Zero is accepted and
// means no lower limit.
int MinimumKb(QComboBox &combo, const char *fallback)
{
    bool ok = false;
    const int kb = combo.currentText().trimmed().toInt(&ok);
    if (!ok || kb < 0) {
        combo.setCurrentText(QLatin1String(fallback));
        return QString::fromLatin1(fallback).toInt();
    }
    return kb;
}

// The full-screen picture: a click or a key closes it.
class TFullScreenView : public QLabel
{
protected:
    void mouseReleaseEvent(QMouseEvent *) override { close(); }
    void keyPressEvent(QKeyEvent *) override { close(); }
};

// The request carries the text as the caller wrote it, while the box shows it trimmed, because
// callers pad their texts with carriage returns at both ends. The box is built inside the
// callback, so it exists only if ModalSeam::run calls for it.
void MessageDlgCacheTool(const QString &title, const QString &text, QMessageBox::Icon icon)
{
    const QString caption = QStringLiteral("Corvalon Stashprobe and Media Tool - ") + title;
    ModalRequest request { QStringLiteral("message"), caption, text, { QStringLiteral("OK") }, {}, {} };
    ModalSeam::run(request, [&] {
        QMessageBox box(icon, caption, text.trimmed(), QMessageBox::Ok);
        box.exec();
        return ModalAnswer { 1, {}, {}, -1, false };
    });
}

} // namespace

// Gives every child widget the panel's full area, so the children lie on top of each other and
// raise() or lower() decides which one is seen. Children that are windows of their own are passed
// over, as their geometry is in screen coordinates.
void TStackPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (QObject *child : children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow())
            w->setGeometry(rect());
}

// A child that arrives between two resizes is sized here, since resizeEvent runs only when the
// panel's own size changes.
void TStackPanel::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (event->added())
        if (auto *w = qobject_cast<QWidget *>(event->child()))
            w->setGeometry(rect());
}

// The base class handles the event first, then a left click runs onClick. The callback may be
// unset, in which case the click does nothing more.
void TClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && onClick)
        onClick();
}

// Derives the profile from where the program lies: the name of its folder is the user name. For
// "/data/main/tool", sExeDir is "/data/main/", sUserName is "main" and sUserDataDir is the
// application data folder followed by "Corvalon Web Browser/main/". The cache and kvdat folders
// hang below that, and each non-empty path ends in a slash so that file names can be appended
// directly.
TCacheMgrFolders TCacheMgrFolders::ForProgram(const QString &programFile)
{
    TCacheMgrFolders f;
    const QFileInfo info(programFile);
    f.sExeDir = info.absolutePath() + QLatin1Char('/');
    f.sUserName = QDir(info.absolutePath()).dirName().trimmed();
    f.sUserDataDir = WithSlash(ShellFolders::applicationData()) + QStringLiteral("Corvalon Web Browser/") +
        f.sUserName + QLatin1Char('/');
    f.sUserKvdatDir = f.sUserDataDir + QStringLiteral("kvdat/");
    f.sPicturesDir = WithSlash(ShellFolders::pictures());
    f.sVideosDir = WithSlash(ShellFolders::videos());
    f.sMusicDir = WithSlash(ShellFolders::music());
    f.sDocumentsDir = WithSlash(ShellFolders::documents());
    f.sCacheDir = f.sUserDataDir + QStringLiteral("webcache/");
    return f;
}

TfrmCacheMgr::TfrmCacheMgr(const TCacheMgrFolders &folders, TPrefStore &prefs, THelperClock &clock, QWidget *parent)
    : QWidget(parent)
    , Folders(folders)
    , Prefs(prefs)
    , Clock(clock)
{
    setWindowIcon(ProgramIcon::Icon());
    BuildWindow();
}

// Works whether or not closeEvent ran before it: m_fullScreen is null again after an earlier
// delete, and RemoveTempFiles returns early if FormCreate never set m_tempDir. The panels are
// members and not heap objects, which is why the picture panel has to be taken back from the movie
// area here.
TfrmCacheMgr::~TfrmCacheMgr()
{
    delete m_fullScreen;
    RemoveTempFiles();
    // The large picture panel lives in the movie area; the movie area must not delete it.
    pnlPicCache.setParent(this);
}

// bClosing is set first, because undocking below can change the play state and can fail; the flag
// keeps the state handler and the error box quiet while the window goes away. Undocking also has
// to come before the destructor, since it marks the playing file as handed on and RemoveTempFiles
// would delete it otherwise.
void TfrmCacheMgr::closeEvent(QCloseEvent *event)
{
    bClosing = true;
    timerAutoRefresh.stop();
    // Media still playing in the embedded player goes on in the desktop's own player.
    if (WMPlayer1 && (WMPlayer1->playState() == IMediaPlayer::Playing))
        UndocktheWindowsMediaPlayer1Click();
    ShockwaveFlash1->stop();
    delete m_fullScreen;
    event->accept();
}

// Builds the whole window once, from the constructor: start values, the overlapping panels of the
// movie area, the layouts, then the signal connections. Connecting last means that filling the
// combo boxes above does not run their handlers. ShockwaveFlash1 is created here and exists as
// long as the window, so it is used without a null test; WMPlayer1 is made only when first needed.
void TfrmCacheMgr::BuildWindow()
{
    setWindowTitle(QStringLiteral(" Corvalon Stashprobe and Media Tool"));
    resize(992, 580);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(213, 222, 242));
    setPalette(background);
    setAutoFillBackground(true);

    cbxCacheMovieFiles.setChecked(true);
    cbxCacheMusicFiles.setChecked(true);
    cbxExcludeGIFsCache.setChecked(true);
    cbxExcludeGIFsCache.setToolTip(QStringLiteral("exclude files with GIF extensions when listing images"));
    comboMinMovieSizeCache.setEditable(true);
    comboMinMovieSizeCache.addItems({ "0", "500", "1000", "5000", "10000" });
    comboMinMovieSizeCache.setCurrentText(QStringLiteral("500"));
    comboMinAudioSizeCache.setEditable(true);
    comboMinAudioSizeCache.addItems({ "0", "50", "100", "250", "500", "1000", "2000" });
    comboMinAudioSizeCache.setCurrentText(QStringLiteral("50"));
    comboMinImageSizeCache.setEditable(true);
    comboMinImageSizeCache.addItems({ "0", "10", "20", "50", "100" });
    comboMinImageSizeCache.setCurrentText(QStringLiteral("20"));
    btnCheckAllTypesCache.setToolTip(QStringLiteral("Check all file types and populate the cache file list"));
    btnUncheckAllTypesCache.setToolTip(QStringLiteral("Uncheck all file types and clear the cache file list"));
    btnMediaTypesCache.setToolTip(
        QStringLiteral("Check only movie, music, and picture types and populate the cache file list"));
    comboSortByCache.addItems({ "File Size", "Last Accessed", "File Type", "Domain Name", "(user column sort)" });

    CacheListView.setColumnCount(8);
    CacheListView.setHeaderLabels(
        { "     URL File Name", "Ext", "File Type", "Size", "Time Last Accessed", "Domain Name", "URL", "Local File" });
    const int widths[] = { 174, 48, 135, 80, 150, 123, 800, 800 };
    for (int i = 0; i < 8; ++i)
        CacheListView.setColumnWidth(i, widths[i]);
    CacheListView.setRootIsDecorated(false);
    CacheListView.setSelectionMode(QAbstractItemView::ExtendedSelection);
    CacheListView.setSelectionBehavior(QAbstractItemView::SelectRows);
    CacheListView.header()->setSectionsClickable(true);

    // The picture panel, small at first.
    pnlPicCache.setAutoFillBackground(true);
    QPalette white = pnlPicCache.palette();
    white.setColor(QPalette::Window, Qt::white);
    pnlPicCache.setPalette(white);
    pnlPicCache.setFixedSize(110, 74);
    auto *picLayout = new QVBoxLayout(&pnlPicCache);
    picLayout->setContentsMargins(1, 1, 1, 1);
    picLayout->addWidget(&imagePicCache, 1);
    picLayout->addWidget(&lblNotInCache);
    imagePicCache.setAlignment(Qt::AlignCenter);
    imagePicCache.setMinimumSize(1, 1);
    imagePicCache.onClick = [this] { Preview1Click(); };
    lblNotInCache.setToolTip(
        QStringLiteral("The requested file is no longer in the cache. You may wish to increase Windows' cache size."));
    lblNotInCache.hide();
    cbxPreviewImagesCacheSmall.setChecked(true);
    lblSizeDimensionsCache.clear();
    lblClickCachePicEnlarge.hide();
    lblClickCachePicEnlarge.setCursor(Qt::PointingHandCursor);
    lblClickCachePicEnlarge.onClick = [this] { Preview1Click(); };
    lblFixedExtCache.hide();
    cbxAutofixBadPicExts.setToolTip(
        QStringLiteral("Check to autocorrect bad image file extensions to enable preview when picture's extension "
                       "does not match its actual type (copies a temp. file to your Group Target Folder)"));

    // The movie area: the players, the hex view and its warning, the large picture panel.
    pnlVideoCache.setFixedSize(482, 392);
    pnlVideoCache.setAutoFillBackground(true);
    pnlVideoCache.setPalette(white);
    pnlWMPlayer1.setParent(&pnlVideoCache);
    pnlWMPlayer1.hide();
    codesviewer.setParent(&pnlVideoCache);
    codesviewer.setReadOnly(true);
    codesviewer.setFont(QFont(QStringLiteral("Monospace"), 9));
    codesviewer.setLineWrapMode(QPlainTextEdit::NoWrap);
    codesviewer.lower();
    pnlLargeHex.setParent(&pnlVideoCache);
    pnlLargeHex.setAutoFillBackground(true);
    pnlLargeHex.setPalette(white);
    auto *hexWarning = new QVBoxLayout(&pnlLargeHex);
    hexWarning->addStretch();
    auto *warningText =
        new QLabel(QStringLiteral("Large files may take a long time to load in the hex viewer (especially on slower\n"
                                  "computers).  If you proceed the window may seem to freeze for a while."));
    warningText->setWordWrap(true);
    hexWarning->addWidget(warningText);
    hexWarning->addWidget(&btnProceedwithHexOnce);
    hexWarning->addWidget(&btnProceedwithHexOnceAndDontWarnAgain);
    hexWarning->addStretch();
    pnlLargeHex.hide();
    btnOpenFileCache.setToolTip(QStringLiteral("Open a compatible (non-cache) media file to play or view"));
    lblLargePlayerCache.setCursor(Qt::PointingHandCursor);
    lblLargePlayerCache.setStyleSheet(QStringLiteral("QLabel { background: #c8d8f0; padding: 2px 6px; }"));
    lblLargePlayerCache.onClick = [this] { lblLargePlayerCacheMouseUp(); };
    ShockwaveFlash1 = MakeMediaPlayer(&pnlVideoCache);
    ShockwaveFlash1->widget()->setObjectName(QStringLiteral("ShockwaveFlash1"));
    ShockwaveFlash1->setUiMode(QStringLiteral("full"));
    ShockwaveFlash1->setStretchToFit(true);
    ShockwaveFlash1->widget()->lower();
    popupHDMedia.addAction(QStringLiteral("Undock the media player"), this,
                           [this] { UndocktheWindowsMediaPlayer1Click(); });

    comboAutoRefCacheSecs.addItems({ "15", "30", "60", "120" });
    comboAutoRefCacheSecs.setCurrentText(QStringLiteral("120"));
    for (QWidget *w :
         std::initializer_list<QWidget *> { &comboAutoRefCacheSecs, &lblEveryCache, &lblCacheSecs, &cbxAudibleCache })
        w->setEnabled(false);
    lblAutoRefreshCountDown.hide();

    btnSetDestFolderCache.setToolTip(QStringLiteral("set Group Target Folder for multiple cache file copy operations"));
    for (QPushButton *b : { &btnSaveCacheFileAs, &btnOpenSelected, &btnCheckSelectedCache, &btnRemoveCheckedCache,
                            &btnCheckAllCache, &btnUncheckAllCache, &btnCopyCheckedCacheTo })
        b->setEnabled(false);

    // Layout: the type choice on top, the list with the preview beside it, the actions below.
    auto *top = new QGridLayout;
    QCheckBox *boxes[] = { &cbxCacheMovieFiles, &cbxCacheMusicFiles,    &cbxCacheImageFiles, &cbxExcludeGIFsCache,
                           &cbxTextFilesCache,  &cbxCookiesCache,       &cbxDocumentsCache,  &cbxWebPagesEtAl,
                           &cbxScriptsCache,    &cbxActiveContentCache, &cbxAllOthersCache };
    // The boxes fill two rows, going down and then right: box n lands in row n % 2 and column n /
    // 2. The eleven boxes take numbers 0 to 10, so cbxAutofixBadPicExts gets number 11, which is
    // row 1, column 5.
    int column = 0;
    for (QCheckBox *box : boxes)
        top->addWidget(box, column % 2, column / 2), ++column;
    top->addWidget(&cbxAutofixBadPicExts, column % 2, column / 2);
    auto *sizes = new QHBoxLayout;
    for (QComboBox *combo : { &comboMinMovieSizeCache, &comboMinAudioSizeCache, &comboMinImageSizeCache }) {
        sizes->addWidget(new QLabel(QStringLiteral("Min Size (KB)")));
        sizes->addWidget(combo);
    }
    sizes->addWidget(&btnCheckAllTypesCache);
    sizes->addWidget(&btnUncheckAllTypesCache);
    sizes->addWidget(&btnMediaTypesCache);
    sizes->addStretch();
    auto *sortRow = new QHBoxLayout;
    sortRow->addWidget(new QLabel(QStringLiteral("Sort by: ")));
    sortRow->addWidget(&comboSortByCache);
    sortRow->addWidget(&lblCacheFilesFound);
    sortRow->addWidget(&lblNumCacheFiles);
    sortRow->addStretch();

    auto *picRow = new QHBoxLayout;
    auto *picLabels = new QVBoxLayout;
    for (QWidget *w :
         std::initializer_list<QWidget *> { &cbxPreviewImagesCacheSmall, &cbxPreviewImagesCacheLarge,
                                            &lblSizeDimensionsCache, &lblClickCachePicEnlarge, &lblFixedExtCache })
        picLabels->addWidget(w);
    picRow->addLayout(picLabels);
    picRow->addStretch();
    m_smallPicSlot = new QHBoxLayout;
    m_smallPicSlot->addWidget(&pnlPicCache);
    picRow->addLayout(m_smallPicSlot);
    auto *underMovie = new QHBoxLayout;
    underMovie->addWidget(&cbxPeekHexCodes);
    underMovie->addWidget(&btnOpenFileCache);
    underMovie->addWidget(&lblLargePlayerCache);
    auto *preview = new QVBoxLayout;
    preview->addLayout(picRow);
    preview->addWidget(&pnlVideoCache);
    preview->addLayout(underMovie);
    preview->addStretch();
    auto *middle = new QHBoxLayout;
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QStringLiteral("click on column headings to sort")));
    listColumn->addWidget(&CacheListView, 1);
    CacheListView.setFixedWidth(485);
    middle->addLayout(listColumn);
    middle->addLayout(preview, 1);

    // Two rows of actions, so the window keeps its size: copying above, the row actions below.
    auto *copyRow = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *> { &btnRefreshListCache, &cbxAutoRefreshCache, &lblEveryCache,
                                                         &comboAutoRefCacheSecs, &lblCacheSecs,
                                                         &lblAutoRefreshCountDown, &cbxAudibleCache })
        copyRow->addWidget(w);
    copyRow->addStretch();
    auto *targetRow = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *> { &btnCopyCheckedCacheTo, &lblCopyCacheToDest,
                                                         &btnSetDestFolderCache, &lblFilesCopiedCache })
        targetRow->addWidget(w);
    targetRow->addStretch();
    auto *actionRow = new QHBoxLayout;
    for (QWidget *w :
         std::initializer_list<QWidget *> { &btnSaveCacheFileAs, &btnOpenSelected, &btnCheckSelectedCache,
                                            &btnRemoveCheckedCache, &btnCheckAllCache, &btnUncheckAllCache })
        actionRow->addWidget(w);
    actionRow->addStretch();
    actionRow->addWidget(&btnDoneCache);
    auto *bottom = new QVBoxLayout;
    bottom->addLayout(copyRow);
    bottom->addLayout(targetRow);
    bottom->addLayout(actionRow);

    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(sizes);
    all->addLayout(sortRow);
    all->addLayout(middle, 1);
    all->addLayout(bottom);

    connect(&btnCheckAllTypesCache, &QPushButton::clicked, this, [this] { btnCheckAllTypesCacheClick(1); });
    connect(&btnUncheckAllTypesCache, &QPushButton::clicked, this, [this] { btnCheckAllTypesCacheClick(0); });
    connect(&btnMediaTypesCache, &QPushButton::clicked, this, [this] { btnCheckAllTypesCacheClick(2); });
    // clicked is sent for the user's clicks and not for setChecked, and activated on the combo
    // boxes likewise ignores changes made by code. ScanCache and the check-all buttons set these
    // controls themselves and rely on that; with toggled or currentIndexChanged they would start
    // further scans.
    for (QCheckBox *box : boxes)
        connect(box, &QCheckBox::clicked, this, [this, box] { cbxTypeBoxClick(box); });
    for (QComboBox *combo : { &comboMinMovieSizeCache, &comboMinAudioSizeCache, &comboMinImageSizeCache })
        connect(combo, &QComboBox::activated, this, [this] {
            if (!bSettingTypeBoxes)
                ScanCache(-8);
        });
    connect(&comboSortByCache, &QComboBox::activated, this, [this] { comboSortByCacheChange(); });
    connect(CacheListView.header(), &QHeaderView::sectionClicked, this,
            [this](int section) { CacheListViewColumnClick(section); });
    connect(&CacheListView, &QTreeWidget::itemSelectionChanged, this, [this] { CacheListViewSelectItem(); });
    connect(&CacheListView, &QTreeWidget::itemChanged, this, [this] { UpdateCacheButtons(); });
    connect(&CacheListView, &QTreeWidget::itemClicked, this, [this] {
        StampActivity();
        UpdateCacheButtons();
    });
    connect(&CacheListView, &QTreeWidget::itemDoubleClicked, this, [this] { btnOpenSelectedClick(); });
    connect(&btnRefreshListCache, &QPushButton::clicked, this, [this] {
        lblNotInCache.hide();
        lblFilesCopiedCache.clear();
        ScanCache(-9);
    });
    connect(&btnCopyCheckedCacheTo, &QPushButton::clicked, this, [this] { btnCopyCheckedCacheToClick(); });
    connect(&btnSetDestFolderCache, &QPushButton::clicked, this, [this] { btnSetDestFolderCacheClick(); });
    connect(&btnSaveCacheFileAs, &QPushButton::clicked, this, [this] { btnSaveCacheFileAsClick(); });
    connect(&btnOpenSelected, &QPushButton::clicked, this, [this] { btnOpenSelectedClick(); });
    connect(&btnCheckSelectedCache, &QPushButton::clicked, this, [this] { btnCheckSelectedCacheClick(); });
    connect(&btnRemoveCheckedCache, &QPushButton::clicked, this, [this] { btnRemoveCheckedCacheClick(); });
    connect(&btnCheckAllCache, &QPushButton::clicked, this, [this] { btnCheckAllCacheClick(true); });
    connect(&btnUncheckAllCache, &QPushButton::clicked, this, [this] { btnCheckAllCacheClick(false); });
    connect(&btnDoneCache, &QPushButton::clicked, this, &QWidget::close);

    // The list's right-click menu.
    SaveAs1 = popmenuCacheList.addAction(QStringLiteral("Save As..."), this, [this] { btnSaveCacheFileAsClick(); });
    CopytoGroupTargetFolder1 = popmenuCacheList.addAction(QStringLiteral("Copy to Group Target Folder"), this,
                                                          [this] { CopytoGroupTargetFolder1Click(); });
    popmenuCacheList.addSeparator();
    Preview1 = popmenuCacheList.addAction(QStringLiteral("Fullscreen Preview"), this, [this] { Preview1Click(); });
    Preview1->setVisible(false);
    Open1 = popmenuCacheList.addAction(QStringLiteral("Open") + QString(48, QLatin1Char(' ')) +
                                           QStringLiteral("double click"),
                                       this, [this] { btnOpenSelectedClick(); });
    OpenWith1 = popmenuCacheList.addAction(QStringLiteral("Open With..."), this, [this] { OpenWithClick(); });
    popmenuCacheList.addSeparator();
    DeleteSelectedCacheItem1 =
        popmenuCacheList.addAction(QStringLiteral("Delete"), this, [this] { DeleteSelectedCacheItem1Click(); });
    CacheListView.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&CacheListView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        popmenuCacheListPopup();
        // For a scrolling view the position of the menu request is in viewport coordinates, so it
        // is mapped from the viewport and not from the list, whose header would shift it. The menu
        // is brought up to date just before, so that Preview1 is shown or hidden for the current
        // row.
        popmenuCacheList.popup(CacheListView.viewport()->mapToGlobal(at));
    });

    // Previews.
    connect(&cbxPreviewImagesCacheSmall, &QRadioButton::clicked, this, [this] { cbxPreviewImagesCacheSmallClick(); });
    connect(&cbxPreviewImagesCacheLarge, &QRadioButton::clicked, this, [this] { cbxPreviewImagesCacheSmallClick(); });
    connect(&cbxPeekHexCodes, &QCheckBox::clicked, this, [this] { cbxPeekHexCodesClick(); });
    // Both buttons repeat the preview with forceHex set, which skips the size test that brought up
    // the warning. The second one also sets bNoHexWarning, so the warning stays away for as long
    // as this window lives.
    connect(&btnProceedwithHexOnce, &QPushButton::clicked, this, [this] {
        pnlLargeHex.hide();
        TestSelectedItemForTypeAndTakeAppropriateAction(true, QString());
    });
    connect(&btnProceedwithHexOnceAndDontWarnAgain, &QPushButton::clicked, this, [this] {
        bNoHexWarning = true;
        pnlLargeHex.hide();
        TestSelectedItemForTypeAndTakeAppropriateAction(true, QString());
    });
    connect(&btnOpenFileCache, &QPushButton::clicked, this, [this] { btnOpenFileCacheClick(); });

    // Automatic refresh.
    connect(&cbxAutoRefreshCache, &QCheckBox::clicked, this, [this] { cbxAutoRefreshCacheClick(); });
    connect(&comboAutoRefCacheSecs, &QComboBox::currentIndexChanged, this, [this] { comboAutoRefCacheSecsChange(); });
    timerAutoRefresh.setInterval(1000);
    connect(&timerAutoRefresh, &QTimer::timeout, this, [this] { timerAutoRefreshTimer(); });
    m_sound = new TSoundPlayer(this);

    timerShortDelayBeforeUpdateStart.setInterval(500);
    timerShortDelayBeforeUpdateStart.setSingleShot(true);
    connect(&timerShortDelayBeforeUpdateStart, &QTimer::timeout, this, [this] { ScanCache(-9); });
}

// Second step of construction, which the caller must check: false means the two companion programs
// are not beside this one, and none of the folders, settings or time stamps below has been set.
// The media folders are created where they are known, so the file dialogs have somewhere to start.
bool TfrmCacheMgr::FormCreate()
{
    // The tool belongs beside the user's browser and its cleanup helper.
    if (!QFileInfo::exists(Folders.sExeDir + QStringLiteral("Corvalon")) ||
        !QFileInfo::exists(Folders.sExeDir + QStringLiteral("CorvalSweepwarden")))
        return false;
    for (const QString &dir : { Folders.sPicturesDir, Folders.sVideosDir, Folders.sMusicDir, Folders.sDocumentsDir })
        if (!dir.isEmpty())
            QDir().mkpath(dir);
    // The process id keeps two running copies of the tool out of each other's files. The folder is
    // only named here; ExtractToTemp and AddCookieRows create it when they first need it. The
    // trailing slash matters, as file names are appended directly.
    m_tempDir = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                    .filePath(QStringLiteral("cvncache-%1/").arg(QCoreApplication::applicationPid()));
    ReadFolderSettings();
    lblCopyCacheToDest.setText(sGroupTargetFolder);
    lblCopyCacheToDest.setToolTip(sGroupTargetFolder);
    lblFilesCopiedCache.clear();
    iRefreshPeriodMs = 120000;
    iActivityTicks = iScanEndTicks = Clock.GetTickCount();
    LoadIdlePlayerPage();
    return true;
}

// The target folder comes from its own setting, then from UFd4sMas, then from the videos folder.
// The result of the fallback is written back, so from then on the tool's own setting is found
// first and later changes to UFd4sMas no longer move it.
void TfrmCacheMgr::ReadFolderSettings()
{
    sPictureSaveFolder = Prefs.Read(prf::usrchspsaf);
    if (sPictureSaveFolder.isEmpty())
        sPictureSaveFolder = Folders.sPicturesDir;
    sGroupTargetFolder = Prefs.Read(prf::UFd4sMasCacheGrab);
    if (sGroupTargetFolder.isEmpty()) {
        sGroupTargetFolder = Prefs.Read(prf::UFd4sMas);
        if (sGroupTargetFolder.isEmpty())
            sGroupTargetFolder = Folders.sVideosDir;
        Prefs.Write(prf::UFd4sMasCacheGrab, sGroupTargetFolder);
    }
    sGroupTargetFolder = WithSlash(sGroupTargetFolder);
}

// Rebuilds the list from nothing and is skipped if a scan or another busy step is under way. The
// code only steers the sorting: -9 keeps the user's choice in the sort box, any other negative
// code sets it to file size, and 0 to 4 selects that entry of the box. Since m_entries is cleared,
// any TCacheEntry pointer taken before the call is invalid after it.
void TfrmCacheMgr::ScanCache(int scanCode)
{
    if (bCacheBusy)
        return;
    bCacheBusy = true;
    // Override cursors are stacked by Qt, so this needs exactly one restoreOverrideCursor. The
    // early return for a running scan therefore comes before it.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    iEntriesExamined = 0;
    lblCacheFilesFound.setText(QStringLiteral("Examining Cache Files:"));
    lblNumCacheFiles.setText(QStringLiteral("Processing..."));
    lblSizeDimensionsCache.clear();
    lblClickCachePicEnlarge.hide();
    lblFixedExtCache.hide();
    pnlLargeHex.hide();
    cbxPeekHexCodes.setChecked(false);
    ShowHex(nullptr);
    imagePicCache.clear();
    ShownPicture = QImage();
    CacheListView.clear();
    m_entries.clear();
    LoadIdlePlayerPage();
    ClearTheWMPView();

    // cbxExcludeGIFsCache is left out, as it only narrows the picture type and selects nothing by
    // itself. If no box is ticked the scan is skipped and the list stays empty, which is how
    // "uncheck all" clears it.
    QCheckBox *all[] = { &cbxCacheMovieFiles,    &cbxCacheMusicFiles, &cbxCacheImageFiles, &cbxTextFilesCache,
                         &cbxCookiesCache,       &cbxDocumentsCache,  &cbxWebPagesEtAl,    &cbxScriptsCache,
                         &cbxActiveContentCache, &cbxAllOthersCache };
    bool any = false;
    for (QCheckBox *box : all)
        any = any || box->isChecked();
    if (any) {
        // Holds back the widget's signals while rows are added, so the buttons and the count are
        // worked out once, after the loop, and not during it.
        const QSignalBlocker block(&CacheListView);
        for (const QString &folder : CacheDataFolders(Folders.sCacheDir)) {
            QDirIterator it(folder, { QStringLiteral("*_0") }, QDir::Files);
            while (it.hasNext()) {
                TCacheEntry entry;
                if (ReadCacheEntry(it.next(), entry))
                    ClassifyCacheEntry(entry);
            }
        }
        if (cbxCookiesCache.isChecked())
            AddCookieRows();
    }
    UpdateCacheButtons();
    // Cleared before the sorting and focus steps. From here on a preview or a new scan can run
    // again.
    bCacheBusy = false;
    // Setting the index by code does not send activated, so SortList is called explicitly below.
    // Ticking the documents box, for instance, scans with code 2: the sort box goes to "File Type"
    // and SortList orders column 2 upwards.
    if (scanCode != -9) {
        comboSortByCache.setCurrentIndex(scanCode < 0 ? 0 : qBound(0, scanCode, 4));
        iSortCode = 0;
    }
    SortList();
    if (scanCode < 0 && scanCode != -9) {
        iSortCode = 4;
        CacheListView.sortItems(ColSize, Qt::AscendingOrder);
    }
    QApplication::restoreOverrideCursor();
    CacheListView.setFocus();
    iScanEndTicks = Clock.GetTickCount();
    lblCacheFilesFound.setText(QStringLiteral("Matching Files in Cache:"));
    lblNumCacheFiles.setText(QString::number(CacheListView.topLevelItemCount()));
}

// Decides whether one entry belongs in the list and adds its row. The cheap size test comes first,
// then the type from the name, then, if the name does not settle it, the type from the first
// bytes; only then is the type's own checkbox and minimum applied. Cookie texts from AddCookieRows
// come through here as well, told apart by their "Cookie:" prefix.
void TfrmCacheMgr::ClassifyCacheEntry(const TCacheEntry &entry)
{
    ++iEntriesExamined;
    const bool anyOther = cbxTextFilesCache.isChecked() || cbxCookiesCache.isChecked() ||
        cbxDocumentsCache.isChecked() || cbxWebPagesEtAl.isChecked() || cbxScriptsCache.isChecked() ||
        cbxActiveContentCache.isChecked() || cbxAllOthersCache.isChecked();
    // Stands in for the minimum of a type that is not ticked, so that it never lowers the common
    // limit below. It does not have to keep such entries out, since the switch tests each checkbox
    // again.
    const qint64 none = 2147483647;
    const qint64 minMovie = cbxCacheMovieFiles.isChecked() ? 1000LL * MinimumKb(comboMinMovieSizeCache, "500") : none;
    const qint64 minAudio = cbxCacheMusicFiles.isChecked() ? 1000LL * MinimumKb(comboMinAudioSizeCache, "50") : none;
    const qint64 minImage = cbxCacheImageFiles.isChecked() ? 1000LL * MinimumKb(comboMinImageSizeCache, "20") : none;
    // The smallest size that could still be wanted. With only movies at 500 and music at 50
    // ticked, the limits are 500000, 50000 and 2147483647 bytes, so anything under 50000 is
    // dropped before its bytes are read. The types without a size box accept every length, so
    // ticking one of them brings the limit to 0. A KB counts as 1000 bytes here.
    const qint64 minAny = anyOther ? 0 : qMin(minMovie, qMin(minAudio, minImage));
    const qint64 size = entry.bodySize;
    if (size < minAny)
        return;

    // The name the entry would be saved under gives its extension; without a known one, its
    // first bytes decide.
    const bool isCookie = entry.url.startsWith(QLatin1String("Cookie:"));
    const QString name = CacheDisplayName(entry.url, isCookie);
    // Cookie rows hold text.
    QString code = isCookie ? QStringLiteral("TXT") : ExtensionOfCacheFile(name);
    QString description;
    QByteArray firstBytes;
    // Reading the body costs a file access for each entry, so it is done only where the extension
    // is missing or unknown. Bytes that are not recognized either give the code OTHER.
    if (code.isEmpty() || !IsKnownExtension(code)) {
        firstBytes = ReadCacheBodyStart(entry, 200);
        const THeaderType header = DetectHeaderType(firstBytes);
        code = header.code.isEmpty() ? QStringLiteral("OTHER") : header.code;
        description = header.description;
    }
    // Type codes are compared and shown without a dot, so ".JPG" becomes "JPG"; the loop also
    // copes with several leading dots.
    while (code.startsWith(QLatin1Char('.')))
        code = code.mid(1).trimmed();

    TCacheClass cls = ClassOfType(code, isCookie, description);
    // The rules above know no movie or sound format younger than the tool: a WebM or Ogg file
    // left among the others is told by its content type and its bytes.
    if (cls == TCacheClass::Other && !isCookie) {
        // A null array means the bytes have not been fetched above, which is the case when the
        // name had a known extension but its class still came out as Other.
        if (firstBytes.isNull())
            firstBytes = ReadCacheBodyStart(entry, 200);
        const QString media = CurrentMediaType(CacheContentType(entry), firstBytes);
        if (!media.isEmpty()) {
            code = media;
            description.clear();
            cls = ClassOfType(code, false, description);
        }
    }

    bool keep = false;
    // Each class answers to one checkbox. Movies, music and pictures also have to reach their own
    // minimum, because the common limit may have been lower: with text files ticked it is 0, and a
    // 30000-byte movie gets this far but fails against 500000. GIFs need the picture box ticked
    // and the exclusion box clear.
    switch (cls) {
    case TCacheClass::Movie:
        keep = cbxCacheMovieFiles.isChecked() && size >= minMovie;
        break;
    case TCacheClass::Audio:
        keep = cbxCacheMusicFiles.isChecked() && size >= minAudio;
        break;
    case TCacheClass::Gif:
        keep = cbxCacheImageFiles.isChecked() && !cbxExcludeGIFsCache.isChecked() && size >= minImage;
        break;
    case TCacheClass::Picture:
        keep = cbxCacheImageFiles.isChecked() && size >= minImage;
        break;
    case TCacheClass::Document:
        keep = cbxDocumentsCache.isChecked();
        break;
    case TCacheClass::Cookie:
        keep = cbxCookiesCache.isChecked();
        break;
    case TCacheClass::Text:
        keep = cbxTextFilesCache.isChecked();
        break;
    case TCacheClass::Script:
        keep = cbxScriptsCache.isChecked();
        break;
    case TCacheClass::Active:
        keep = cbxActiveContentCache.isChecked();
        break;
    case TCacheClass::WebPage:
        keep = cbxWebPagesEtAl.isChecked();
        break;
    case TCacheClass::Other:
        keep = cbxAllOthersCache.isChecked();
        break;
    }
    if (!keep)
        return;

    m_entries.append(entry);
    auto *row = new QTreeWidgetItem;
    row->setText(ColName, name);
    row->setText(ColExt, code);
    row->setText(ColType, description);
    // Has to stay plain digits without group separators: the preview code reads the size back from
    // this text with toLongLong. The number in the user role is the one that sorting uses.
    row->setText(ColSize, QString::number(size));
    row->setData(ColSize, Qt::UserRole, size);
    row->setTextAlignment(ColSize, Qt::AlignCenter);
    row->setText(ColTime, QLocale().toString(entry.lastAccess, QLocale::ShortFormat));
    row->setData(ColTime, Qt::UserRole, entry.lastAccess);
    row->setText(ColDomain, DomainForCacheList(isCookie ? name : entry.url));
    row->setText(ColUrl, entry.url);
    row->setText(ColLocal, entry.entryFile);
    // The row stores the entry's position and not its address, since m_entries may move its
    // contents as it grows. Nothing is removed from m_entries between two scans, so the index
    // stays right however the rows are sorted.
    row->setData(ColName, kEntryRole, int(m_entries.size() - 1));
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(ColName, Qt::Unchecked);
    CacheListView.addTopLevelItem(row);
}

QString TfrmCacheMgr::CookieDatabase() const
{
    return Folders.sUserDataDir + QStringLiteral("webdata/Cookies");
}

// Writes the cookies of each host and path into a numbered text file and passes it on as if it
// were a cache entry. The folder is emptied first, so texts of cookies that are gone do not linger
// from an earlier scan. A group whose file cannot be written completely gets no row.
void TfrmCacheMgr::AddCookieRows()
{
    const QString folder = m_tempDir + QStringLiteral("cookies/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // Only the owner may enter the folder, because the texts written below it contain cookie
    // values. It is done before the first of them is written.
    QFile::setPermissions(m_tempDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QList<TCookieGroup> groups = ReadCookieGroups(CookieDatabase(), m_tempDir + QStringLiteral("cookies.db"));
    int n = 0;
    for (const TCookieGroup &g : groups) {
        // Each group's text is a file of the tool's own, so a cookie row is copied and previewed
        // as any other row.
        TCacheEntry entry;
        entry.entryFile = folder + QString::number(++n) + QStringLiteral(".txt");
        QFile file(entry.entryFile);
        const QByteArray text = g.text.toUtf8();
        // The length is compared in UTF-8 bytes, the unit that write reports, so a partly written
        // file counts as a failure. The same byte count becomes bodySize further down.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            continue;
        file.close();
        entry.url = QStringLiteral("Cookie:") + Folders.sUserName + QLatin1Char('@') + g.host + g.path;
        entry.bodySize = text.size();
        // A group without a valid access time takes the time of the text file just written, so
        // that the row always has a time to show and to sort by.
        entry.lastAccess = g.lastAccess.isValid() ? g.lastAccess : QFileInfo(entry.entryFile).lastModified();
        entry.cookieHost = g.host;
        entry.cookiePath = g.path;
        ClassifyCacheEntry(entry);
    }
}

// Only AddCookieRows fills cookieHost, so it tells the two kinds apart. For a cookie row the
// cookies are deleted from the database; its text file is just a copy, which the next
// AddCookieRows or RemoveTempFiles clears away. Callers check CacheIsFree beforehand.
bool TfrmCacheMgr::DeleteEntry(const TCacheEntry &entry)
{
    if (!entry.cookieHost.isEmpty())
        return DeleteCookieGroup(CookieDatabase(), entry.cookieHost, entry.cookiePath);
    return QFile::remove(entry.entryFile);
}

// Accepts null, so the result of SingleSelected can be passed straight in. The pointer leads into
// m_entries and holds only until the next scan; after ScanCache it must be fetched again.
const TCacheEntry *TfrmCacheMgr::EntryOfRow(const QTreeWidgetItem *item) const
{
    if (!item)
        return nullptr;
    const int i = item->data(ColName, kEntryRole).toInt();
    return i >= 0 && i < m_entries.size() ? &m_entries[i] : nullptr;
}

// Applies the choice in the sort box. The last entry, "(user column sort)", falls to the default
// branch and leaves both the rows and iSortCode as they are, because that order comes from
// CacheListViewColumnClick.
void TfrmCacheMgr::SortList()
{
    // iSortCode: column number + 1, negative for descending.
    switch (comboSortByCache.currentIndex()) {
    case 0:
        iSortCode = -4;
        break;
    case 1:
        iSortCode = -5;
        break;
    case 2:
        iSortCode = 3;
        break;
    case 3:
        iSortCode = 6;
        break;
    default:
        return;
    }
    // File size, for example, has code -4: the absolute value less 1 is column 3, ColSize, and the
    // sign asks for descending order. The 1 is added to the column number because column 0 could
    // not carry a sign.
    const int column = qAbs(iSortCode) - 1;
    const Qt::SortOrder order = iSortCode > 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    if (column == ColSize || column == ColTime) {
        // Numbers and times sort by their values, not their texts.
        QList<QTreeWidgetItem *> rows;
        // Sorted as text, "1000" would come before "900", so the rows are taken out, ordered by
        // their stored values and put back. Items that have been taken out belong to this list
        // until addTopLevelItems hands them back to the tree.
        while (CacheListView.topLevelItemCount() > 0)
            rows << CacheListView.takeTopLevelItem(0);
        // The descending case asks for "greater" and not for "not less": std::stable_sort needs a
        // comparison that is false for equal values. Rows with equal values keep the order they
        // had.
        std::stable_sort(rows.begin(), rows.end(), [column, order](QTreeWidgetItem *a, QTreeWidgetItem *b) {
            const QVariant x = a->data(column, Qt::UserRole), y = b->data(column, Qt::UserRole);
            const bool less = column == ColSize ? x.toLongLong() < y.toLongLong() : x.toDateTime() < y.toDateTime();
            const bool more = column == ColSize ? x.toLongLong() > y.toLongLong() : x.toDateTime() > y.toDateTime();
            return order == Qt::AscendingOrder ? less : more;
        });
        CacheListView.addTopLevelItems(rows);
    } else {
        CacheListView.sortItems(column, order);
    }
}

void TfrmCacheMgr::comboSortByCacheChange()
{
    StampActivity();
    SortList();
}

// Clicking a heading again turns the order round. The sort box moves to "(user column sort)", so
// that SortList leaves this order alone.
void TfrmCacheMgr::CacheListViewColumnClick(int column)
{
    StampActivity();
    const QSignalBlocker block(&comboSortByCache);
    comboSortByCache.setCurrentIndex(4);
    // A first click on the name column gives 0 + 1 = 1, ascending; the second finds the same
    // column and makes it -1, descending. Clicking another column starts with ascending again.
    iSortCode = qAbs(iSortCode) == column + 1 ? -iSortCode : column + 1;
    CacheListView.sortItems(column, iSortCode > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Takes 0 to untick every type, 1 to tick every type and 2 for movies, music and pictures only.
// The flag marks the boxes as being set by code, so their handlers and the refresh timer hold
// back; it is cleared before the one scan that follows for all of them.
void TfrmCacheMgr::btnCheckAllTypesCacheClick(int which)
{
    bSettingTypeBoxes = true;
    QCheckBox *media[] = { &cbxCacheMovieFiles, &cbxCacheMusicFiles, &cbxCacheImageFiles };
    QCheckBox *others[] = { &cbxTextFilesCache, &cbxCookiesCache,       &cbxDocumentsCache, &cbxWebPagesEtAl,
                            &cbxScriptsCache,   &cbxActiveContentCache, &cbxAllOthersCache };
    for (QCheckBox *box : media)
        box->setChecked(which != 0);
    for (QCheckBox *box : others)
        box->setChecked(which == 1);
    bSettingTypeBoxes = false;
    ScanCache(-9);
}

// Rescans only if the click can change the list. The GIF box matters only while pictures are
// listed. Media types keep the current sort choice with -9, while the other types switch the sort
// box to file type with code 2.
void TfrmCacheMgr::cbxTypeBoxClick(QCheckBox *box)
{
    if (bSettingTypeBoxes)
        return;
    if (box == &cbxExcludeGIFsCache) {
        if (cbxCacheImageFiles.isChecked())
            ScanCache(-9);
        return;
    }
    // Unticking a type can only remove rows, so with an empty list there is nothing to do.
    if (!box->isChecked() && CacheListView.topLevelItemCount() == 0)
        return;
    const bool media = box == &cbxCacheMovieFiles || box == &cbxCacheMusicFiles || box == &cbxCacheImageFiles;
    ScanCache(media ? -9 : 2);
}

// The search stops at the first checked row, but with none checked it walks the whole list. That
// is why code that changes many rows blocks the list's signals and calls this once at the end.
void TfrmCacheMgr::UpdateCacheButtons()
{
    const int rows = CacheListView.topLevelItemCount();
    bool anyChecked = false;
    for (int i = 0; i < rows && !anyChecked; ++i)
        anyChecked = CacheListView.topLevelItem(i)->checkState(ColName) == Qt::Checked;
    btnCheckAllCache.setEnabled(rows > 0);
    btnUncheckAllCache.setEnabled(rows > 0);
    btnCopyCheckedCacheTo.setEnabled(anyChecked);
    btnRemoveCheckedCache.setEnabled(anyChecked);
    lblNumCacheFiles.setText(QString::number(rows));
}

// Each setCheckState would otherwise send itemChanged and run UpdateCacheButtons, which itself
// walks the rows, so the work would grow with the square of the list's length.
void TfrmCacheMgr::btnCheckAllCacheClick(bool check)
{
    const QSignalBlocker block(&CacheListView);
    for (int i = 0; i < CacheListView.topLevelItemCount(); ++i)
        CacheListView.topLevelItem(i)->setCheckState(ColName, check ? Qt::Checked : Qt::Unchecked);
    UpdateCacheButtons();
}

void TfrmCacheMgr::btnCheckSelectedCacheClick()
{
    const QSignalBlocker block(&CacheListView);
    for (QTreeWidgetItem *item : CacheListView.selectedItems())
        item->setCheckState(ColName, Qt::Checked);
    UpdateCacheButtons();
}

// The buttons are updated for an empty selection too, and only then does the method return. With a
// selection, whatever plays in the media player is stopped before the new row is previewed.
void TfrmCacheMgr::CacheListViewSelectItem()
{
    StampActivity();
    const QList<QTreeWidgetItem *> selected = CacheListView.selectedItems();
    for (QPushButton *b : { &btnCheckSelectedCache, &btnSaveCacheFileAs, &btnOpenSelected })
        b->setEnabled(!selected.isEmpty());
    UpdateCacheButtons();
    if (selected.isEmpty())
        return;
    pnlLargeHex.hide();
    ClearTheWMPView();
    TestSelectedItemForTypeAndTakeAppropriateAction(false, QString());
}

QTreeWidgetItem *TfrmCacheMgr::SingleSelected() const
{
    const QList<QTreeWidgetItem *> selected = CacheListView.selectedItems();
    return selected.size() == 1 ? selected.first() : nullptr;
}

// Both stamps move together, so any action by the user puts the next automatic refresh a full
// period away.
void TfrmCacheMgr::StampActivity()
{
    iActivityTicks = iScanEndTicks = Clock.GetTickCount();
}

// Marks a file as being in the hands of another program, so RemoveTempFiles spares it. Both sides
// use the absolute file path, which has to stay so for the lookup to match. Paths outside the
// temporary folder do no harm here, since only files within it are ever looked up.
void TfrmCacheMgr::HandOn(const QString &file)
{
    if (!file.isEmpty())
        m_handedOn.insert(QFileInfo(file).absoluteFilePath());
}

void TfrmCacheMgr::RemoveTempFiles()
{
    if (m_tempDir.isEmpty() || !QFileInfo(m_tempDir).isDir())
        return;
    // The cookie texts hold the user's cookies in the clear: they never outlive the tool. Nor do
    // the players' extracts; a file another program was given to open stays for it (the folder
    // then stays, holding only those).
    QDir(m_tempDir + QStringLiteral("cookies/")).removeRecursively();
    const QDir dir(m_tempDir);
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (!m_handedOn.contains(file.absoluteFilePath()))
            QFile::remove(file.absoluteFilePath());
    // rmdir removes only an empty folder, so this does nothing as long as a handed-on file is
    // still inside.
    QDir().rmdir(m_tempDir);
}

// Gives the path of a file holding just the entry's body, for players and programs that need a
// real file. The result is empty if the body could not be extracted, and callers must test for
// that. The name is cleaned first, as it comes from a web address, and the folder is kept to its
// owner.
QString TfrmCacheMgr::ExtractToTemp(const TCacheEntry &entry, const QString &name)
{
    QDir().mkpath(m_tempDir);
    QFile::setPermissions(m_tempDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = m_tempDir + CleanFileName(name, false);
    // An extract made earlier in this session is used again.
    if (QFileInfo(path).size() == entry.bodySize)
        return path;
    return ExtractCacheBody(entry, path) ? path : QString();
}

// Shows the selected entry in whatever view suits its type. forceHex skips the warning for large
// files in the hex view; forcedType replaces the listed type after the file's header has shown
// another one. Without exactly one selected row the old preview is cleared and nothing new
// appears.
void TfrmCacheMgr::TestSelectedItemForTypeAndTakeAppropriateAction(bool forceHex, const QString &forcedType)
{
    if (bCacheBusy)
        return;
    bCacheBusy = true;
    // Clears the flag on each of the many returns below, so that a preview that ends early does
    // not block later scans.
    auto done = qScopeGuard([this] { bCacheBusy = false; });
    pnlLargeHex.hide();
    if (bNoHexWarning)
        forceHex = true;
    imagePicCache.clear();
    ShownPicture = QImage();
    lblSizeDimensionsCache.clear();
    lblClickCachePicEnlarge.hide();
    lblFixedExtCache.hide();
    lblNotInCache.hide();
    QTreeWidgetItem *row = SingleSelected();
    const TCacheEntry *entry = EntryOfRow(row);
    // A non-null entry also proves that row is not null, which is why the row is read below
    // without a test of its own.
    if (!entry)
        return;
    const QString t = row->text(ColExt).trimmed();
    const qint64 size = row->text(ColSize).toLongLong();
    if (!QFileInfo::exists(entry->entryFile)) {
        lblNotInCache.setVisible(true);
        pnlPicCache.raise();
        return;
    }
    if (cbxPeekHexCodes.isChecked()) {
        // An entry of 5000001 bytes brings up the warning panel and stops here, while one of
        // exactly 5000000 goes straight on. The panel's buttons call this method again with
        // forceHex set.
        if (!forceHex && size > 5000000) {
            pnlLargeHex.show();
            pnlLargeHex.raise();
            return;
        }
        ShowHex(entry);
        // The small picture panel sits outside the movie area, so a picture can be shown there
        // next to its hex codes. The large panel would cover the hex view, so in that mode the
        // work ends here.
        if (!(cbxCacheImageFiles.isChecked() && cbxPreviewImagesCacheSmall.isChecked() && IsPictureType(t)))
            return;
    } else {
        ShowHex(nullptr);
    }

    const QString type = forcedType.isEmpty() ? t : forcedType;
    const bool forced = !forcedType.isEmpty();
    const bool mediaPlayer = QStringList { "MP3", "WMV", "AVI", "MPG", "WMA", "MPA", "MP2" }.contains(type);
    const bool flash = QStringList { "FLV", "F4V", "F4P", "F4A", "F4B", "MP4" }.contains(type);
    if (mediaPlayer || flash) {
        // Both players share the movie area. The one that is not wanted is stopped and hidden
        // first, so two media never play at once.
        if (flash)
            ClearTheWMPView();
        else
            LoadIdlePlayerPage();
        // The large picture panel lies in the movie area too and would cover the player, so it
        // goes back to its small place.
        SetPicturePanelLarge(false);
        // The player is given the entry's body as a file of its own, named with the type's
        // extension, so the name never misleads the player about what it holds.
        const QString path = ExtractToTemp(*entry, SingleCopyName(row->text(ColName), type, row->text(ColSize)));
        if (path.isEmpty())
            return;
        QString header;
        // Only bodies under 250000 bytes have their header examined. For ChoosePlayer an empty
        // header therefore means "not examined", while "?" means that it was examined and not
        // recognized.
        if (size < 250000) {
            header = DetectHeaderType(ReadCacheBodyStart(*entry, 200)).code;
            if (header.isEmpty())
                header = QStringLiteral("?");
        }
        switch (ChoosePlayer(flash, header, forced)) {
        case TPlayChoice::Refuse:
            MessageDlgCacheTool(
                QStringLiteral("Not a Movie File"),
                QStringLiteral("\rExamination of this file's header has shown that it is not a recognized movie file "
                               "type.\r\rThe file header indicates this file's extension/type is actually \"") +
                    header +
                    QStringLiteral("\"\r\rTo examine this file's header yourself you may click on the \"File Header "
                                   "Hex Peek Mode\" checkbox below the preview window.\r"),
                QMessageBox::Information);
            return;
        case TPlayChoice::Redirect:
            // The nested call would return at once while the flag is set, so it is cleared first,
            // and the guard is dismissed because the nested call sets and clears the flag itself.
            // If an entry listed as FLV is redirected with the header WMV, the second pass has
            // type WMV and goes to the media player.
            done.dismiss();
            bCacheBusy = false;
            TestSelectedItemForTypeAndTakeAppropriateAction(forceHex, header);
            return;
        case TPlayChoice::Play:
            break;
        }
        if (flash)
            PlayInFlash(path);
        else
            PlayInMediaPlayer(path);
        return;
    }

    // Movie-player files the engine cannot play (Flash objects) show their bytes.
    if (t == QLatin1String("SWF")) {
        ClearTheWMPView();
        ShowHex(entry);
        codesviewer.raise();
        return;
    }
    // The large picture would share the movie area with the player, so a loaded movie is stopped
    // first. With the small panel the movie area is left alone.
    if (!ShockwaveFlash1->URL().isEmpty() && cbxPreviewImagesCacheLarge.isChecked()) {
        ClearTheWMPView();
        LoadIdlePlayerPage();
    }
    // Has to come before PreviewPicture, which scales the picture to the panel's present size.
    SetPicturePanelLarge(cbxPreviewImagesCacheLarge.isChecked());
    if (cbxCacheImageFiles.isChecked() && size != 0)
        PreviewPicture(*entry, t, row->text(ColName));
}

namespace {

// The picture reader a file name's extension picks; empty for names no reader takes.
QByteArray ReaderForName(const QString &name)
{
    const QString ext = QFileInfo(name).suffix().toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("jpe") ||
        ext == QLatin1String("jfif"))
        return "jpeg";
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        return "tiff";
    for (const char *format : { "bmp", "ico", "png", "gif" })
        if (ext == QLatin1String(format))
            return format;
    return {};
}

// The name chooses the reader, and a name that ReaderForName does not know gives a null picture
// without any attempt to decode. PreviewPicture depends on a null result to notice a picture whose
// extension and content disagree.
QImage LoadPicture(const QByteArray &bytes, const QString &name)
{
    const QByteArray reader = ReaderForName(name);
    QImage picture;
    if (!reader.isEmpty())
        picture.loadFromData(bytes, reader.constData());
    return picture;
}

} // namespace

// Loads the body by the name's extension and fits the picture into the panel. If that fails and
// correcting is switched on, the body is copied under the extension its header calls for and
// loaded again from there. ShownPicture is set only on success and callers clear it beforehand, so
// after a failure Preview1Click has nothing to show.
void TfrmCacheMgr::PreviewPicture(const TCacheEntry &entry, const QString &typeCode, const QString &name)
{
    if (!IsPictureType(typeCode))
        return;
    pnlPicCache.raise();
    QImage picture = LoadPicture(ReadCacheBodyStart(entry, entry.bodySize), name);
    sShownPicturePath = entry.entryFile;
    if (picture.isNull()) {
        lblSizeDimensionsCache.setText(QStringLiteral("error - possible .ext mismatch"));
        lblClickCachePicEnlarge.hide();
        const QString header = DetectHeaderType(ReadCacheBodyStart(entry, 200)).code;
        if (!cbxAutofixBadPicExts.isChecked() || !IsPictureType(header))
            return;
        // The picture under a name that says what it is, in the group target folder.
        QDir().mkpath(sGroupTargetFolder);
        // A PNG listed as "photo.jpg" fails with the JPEG reader; if its header gives the code
        // PNG, the copy is named "TempImageExtFixed.png" and the PNG reader gets it. The previous
        // copy of the same name is removed first, so these copies do not pile up in the target
        // folder.
        const QString fixed = sGroupTargetFolder + QStringLiteral("TempImageExtFixed.") + header.toLower();
        QFile::remove(fixed);
        QFile copy(fixed);
        if (ExtractCacheBody(entry, fixed) && copy.open(QIODevice::ReadOnly))
            picture = LoadPicture(copy.readAll(), fixed);
        if (picture.isNull()) {
            lblSizeDimensionsCache.setText(QStringLiteral("error - can't load as image"));
            return;
        }
        sShownPicturePath = fixed;
        lblFixedExtCache.setText(QStringLiteral("fixed bad extension (to ") + header + QLatin1Char(')'));
        lblFixedExtCache.show();
    }
    ShownPicture = picture;
    // The panel's layout has a margin of 1 pixel on each side, so the small panel of 110 x 74
    // leaves 108 x 72. A picture of 800 x 600 is scaled by the smaller ratio, 72 / 600 = 0.12, and
    // becomes 96 x 72. Smaller pictures are not blown up.
    const QSize box = pnlPicCache.size() - QSize(2, 2);
    // Pictures larger than the panel are scaled down smoothly, keeping their shape; icons are
    // shown as they are.
    const bool larger = picture.width() > box.width() || picture.height() > box.height();
    const QImage shown = larger && typeCode != QLatin1String("ICO")
        ? picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : picture;
    imagePicCache.setPixmap(QPixmap::fromImage(shown));
    lblSizeDimensionsCache.setText(QString::number(picture.width()) + QStringLiteral("w x ") +
                                   QString::number(picture.height()) + QStringLiteral("h"));
    lblClickCachePicEnlarge.show();
}

// Null empties the viewer and sends it behind the other views. With an entry the whole body is
// read and turned into text at once, which is why the caller asks before doing so with a large
// one.
void TfrmCacheMgr::ShowHex(const TCacheEntry *entry)
{
    if (!entry) {
        codesviewer.clear();
        codesviewer.lower();
        return;
    }
    // 12 bytes a row with their offset in hexadecimal and their printable characters.
    const QByteArray bytes = ReadCacheBodyStart(*entry, entry->bodySize);
    QString text;
    // A full row takes 60 characters: 8 for the offset, 2 spaces, 12 times 3 for the bytes, 1
    // space, 12 printable characters and the line end. That is 5 for each of its 12 bytes. A short
    // last row may need a little more, and the string then grows by itself.
    text.reserve(bytes.size() * 5);
    for (qsizetype row = 0; row < bytes.size(); row += 12) {
        QString hex, chars;
        for (qsizetype i = row; i < row + 12; ++i) {
            if (i < bytes.size()) {
                const uchar c = uchar(bytes[i]);
                hex += QStringLiteral("%1 ").arg(c, 2, 16, QLatin1Char('0')).toUpper();
                chars += c >= 32 && c < 127 ? QChar(c) : QLatin1Char('.');
            } else {
                // Missing bytes of the last row are filled with three spaces, the width of one
                // byte, so the character column stays in line.
                hex += QStringLiteral("   ");
            }
        }
        text += QStringLiteral("%1  ").arg(row, 8, 16, QLatin1Char('0')).toUpper() + hex + QLatin1Char(' ') + chars +
            QLatin1Char('\n');
    }
    codesviewer.setPlainText(text);
    codesviewer.raise();
}

// Moves the one picture panel between its slot in the layout and the movie area. For the large
// form the fixed size has to be released, minimum and maximum both, before the panel can take the
// whole area. The way back is taken only if the panel is not in its slot already, so it is not
// added to the layout again.
void TfrmCacheMgr::SetPicturePanelLarge(bool large)
{
    if (large) {
        pnlPicCache.setParent(&pnlVideoCache);
        pnlPicCache.setMinimumSize(0, 0);
        pnlPicCache.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        pnlPicCache.setGeometry(pnlVideoCache.rect());
    } else if (pnlPicCache.parentWidget() != this) {
        pnlPicCache.setParent(this);
        m_smallPicSlot->addWidget(&pnlPicCache);
        pnlPicCache.setFixedSize(110, 74);
    }
    // Needed after each move, because setParent hides the widget.
    pnlPicCache.show();
    pnlPicCache.raise();
}

// Serves both radio buttons. In large mode the picture takes over the movie area, so the player is
// cleared and the hex box unticked first. The selected row is then previewed again, so that its
// picture is scaled for the new size.
void TfrmCacheMgr::cbxPreviewImagesCacheSmallClick()
{
    if (cbxPreviewImagesCacheLarge.isChecked()) {
        ClearTheWMPView();
        cbxPeekHexCodes.setChecked(false);
    }
    SetPicturePanelLarge(cbxPreviewImagesCacheLarge.isChecked());
    StampActivity();
    if (SingleSelected())
        TestSelectedItemForTypeAndTakeAppropriateAction(false, QString());
    CacheListView.setFocus();
}

// Switching on stops both players before the selected entry is shown, as the hex view lies in the
// same area; without a single selection the viewer simply comes to the front. Switching off only
// puts the viewer behind the rest, and its text stays until ShowHex next runs.
void TfrmCacheMgr::cbxPeekHexCodesClick()
{
    if (cbxPeekHexCodes.isChecked()) {
        if (SingleSelected()) {
            ClearTheWMPView();
            LoadIdlePlayerPage();
            TestSelectedItemForTypeAndTakeAppropriateAction(false, QString());
        } else {
            codesviewer.raise();
        }
    } else {
        codesviewer.lower();
        pnlLargeHex.hide();
    }
}

// Shows the picture last loaded by PreviewPicture, at full resolution and not the scaled version
// in the panel. An earlier full-screen view is deleted first, so there is at most one.
void TfrmCacheMgr::Preview1Click()
{
    if (ShownPicture.isNull())
        return;
    delete m_fullScreen;
    // The picture over the whole screen, fitted; a click or a key closes it.
    auto *view = new TFullScreenView;
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(QFileInfo(sShownPicturePath).fileName());
    view->setAlignment(Qt::AlignCenter);
    view->setStyleSheet(QStringLiteral("background: black;"));
    const QSize screen = this->screen() ? this->screen()->size() : QSize(1024, 768);
    const bool larger = ShownPicture.width() > screen.width() || ShownPicture.height() > screen.height();
    view->setPixmap(QPixmap::fromImage(
        larger ? ShownPicture.scaled(screen, Qt::KeepAspectRatio, Qt::SmoothTransformation) : ShownPicture));
    // The view has no parent and deletes itself when closed, so the pointer must be reset here;
    // otherwise the deletes in closeEvent, in the destructor and above would hit an object that is
    // gone. The comparison keeps a late signal from an old view from clearing the pointer to a
    // newer one.
    connect(view, &QObject::destroyed, this, [this, view] {
        if (m_fullScreen == view)
            m_fullScreen = nullptr;
    });
    m_fullScreen = view;
    view->showFullScreen();
}

// Stops ShockwaveFlash1, takes its media away and hides it. Clearing sFlashMedia also tells
// lblLargePlayerCacheMouseUp that there is no movie to start again.
void TfrmCacheMgr::LoadIdlePlayerPage()
{
    sFlashMedia.clear();
    ShockwaveFlash1->stop();
    ShockwaveFlash1->setURL(QString());
    ShockwaveFlash1->widget()->hide();
}

// sFlashMedia is remembered so that the movie can be started again after the layout changes. The
// geometry is set on each call, because the movie area may have been resized since the last one.
void TfrmCacheMgr::PlayInFlash(const QString &path)
{
    sFlashMedia = path;
    QWidget *w = ShockwaveFlash1->widget();
    w->setGeometry(pnlVideoCache.rect());
    w->show();
    w->raise();
    QString error;
    if (ShockwaveFlash1->setURL(path, &error))
        ShockwaveFlash1->play();
}

// Creates WMPlayer1 on first use, and again after undocking has destroyed it. The signal
// connections belong to the player object and go with it, so they have to be made here each time.
void TfrmCacheMgr::DoInitialMediaPlayerLoad()
{
    pnlWMPlayer1.show();
    WMPlayer1 = MakeMediaPlayer(&pnlWMPlayer1);
    WMPlayer1->setUiMode(QStringLiteral("full"));
    WMPlayer1->setStretchToFit(true);
    WMPlayer1->setMode(QStringLiteral("loop"), true);
    WMPlayer1->setVolume(35);
    WMPlayer1->widget()->setGeometry(pnlWMPlayer1.rect());
    connect(WMPlayer1.get(), &IMediaPlayer::Click, this, [this](Qt::MouseButton button, QPoint) {
        // Any button but the right one opens the undock menu. The menu is shown at the mouse
        // pointer, so the position in the signal is not needed.
        if (button != Qt::RightButton && WMPlayer1)
            popupHDMedia.popup(QCursor::pos());
    });
    connect(WMPlayer1.get(), &IMediaPlayer::PlayStateChange, this, [this](int state) {
        if (bClosing)
            return;
        if (state == IMediaPlayer::Stopped || state == IMediaPlayer::Paused || state == IMediaPlayer::Ready)
            sPlayerMedia.clear();
    });
    WMPlayer1->widget()->show();
}

// Media for this player comes either from ExtractToTemp or straight from the file dialog. The
// player is created if needed, then raised above whatever else lies in the movie area. If the
// address is refused, the message gives the player's own reason.
void TfrmCacheMgr::PlayInMediaPlayer(const QString &path)
{
    sPlayerMedia = path;
    if (!WMPlayer1)
        DoInitialMediaPlayerLoad();
    pnlWMPlayer1.show();
    pnlWMPlayer1.raise();
    WMPlayer1->widget()->show();
    QString error;
    if (WMPlayer1->setURL(path, &error)) {
        WMPlayer1->play();
        return;
    }
    // A playlist that is not read says why, as the media page does.
    MessageDlgCacheTool(QStringLiteral("Message"),
                        QStringLiteral("\r\rThe playlist could not be read:\r\r") + path + QStringLiteral("\r\r(") +
                            error + QStringLiteral(")\r"),
                        QMessageBox::Information);
}

// Does nothing harmful if the player was never created or has been undocked. The address is
// emptied after the stop, so the player no longer refers to the file; deletion relies on that.
void TfrmCacheMgr::ClearTheWMPView()
{
    sPlayerMedia.clear();
    pnlWMPlayer1.lower();
    if (!WMPlayer1)
        return;
    WMPlayer1->widget()->hide();
    if (!WMPlayer1->URL().isEmpty()) {
        WMPlayer1->stop();
        WMPlayer1->setURL(QString());
    }
}

// Passes the current media to the desktop's player and then destroys the embedded one, whether or
// not the handover worked. Because WMPlayer1 can become null here, each use of it elsewhere has to
// test it or create it anew.
void TfrmCacheMgr::UndocktheWindowsMediaPlayer1Click()
{
    if (!WMPlayer1)
        return;
    // The desktop's own player takes the media on; the embedded one goes.
    QString error;
    const QString media = WMPlayer1->URL();
    if (!media.isEmpty()) {
        if (WMPlayer1->switchToPlayerApplication(&error)) {
            // The player's address may be a file URL or a plain path. It is brought to a local
            // path, since HandOn compares file paths. Only a successful handover is recorded;
            // otherwise RemoveTempFiles clears the extract as usual.
            const QUrl mediaUrl(media);
            HandOn(mediaUrl.isLocalFile() ? mediaUrl.toLocalFile() : media);
        } else if (!bClosing) {
            MessageDlgCacheTool(QStringLiteral("Message"), QStringLiteral("\r\r") + error + QLatin1Char('\r'),
                                QMessageBox::Information);
        }
    }
    WMPlayer1.reset();
    pnlWMPlayer1.lower();
}

// Switches the movie area between its two sizes. The flag is set while the window changes shape,
// so neither a scan nor a preview starts halfway through.
void TfrmCacheMgr::lblLargePlayerCacheMouseUp()
{
    const QScreen *screen = this->screen();
    if (!bLargePlayer && screen && screen->size().height() < 768) {
        MessageDlgCacheTool(QStringLiteral("Message"),
                            QStringLiteral("\r\rYour screen resolution must be set to at least 1024w x 768h to use "
                                           "large player mode.\r"),
                            QMessageBox::Information);
        return;
    }
    bCacheBusy = true;
    bLargePlayer = !bLargePlayer;
    lblLargePlayerCache.setText(bLargePlayer ? QStringLiteral("switch to small player")
                                             : QStringLiteral("switch to large player"));
    ApplyPlayerLayout();
    // A movie playing goes on in the new size from its start.
    if (!sFlashMedia.isEmpty()) {
        const QString media = sFlashMedia;
        ShockwaveFlash1->stop();
        PlayInFlash(media);
    }
    // Has to be cleared before the next call, which previews the selected row again and would be
    // turned away while the flag is set.
    bCacheBusy = false;
    cbxPreviewImagesCacheSmallClick();
}

// Sizes the list and the movie area for the current mode, then lets the window follow. A maximized
// window is returned to normal first, so that the new size can take effect, and maximized again at
// the end.
void TfrmCacheMgr::ApplyPlayerLayout()
{
    const bool maximized = isMaximized();
    if (maximized)
        showNormal();
    const QSize screen = this->screen() ? this->screen()->size() : QSize(1024, 768);
    if (bLargePlayer) {
        const bool wide = screen.width() >= 1400;
        CacheListView.setFixedWidth(wide ? 485 : 105);
        pnlVideoCache.setFixedSize(860, 514);
        adjustSize();
        resize(wide ? qMax(width(), 1372) : width(), qMax(height(), 692));
        // Centres the window, 20 pixels above the middle. At 1372 x 692 on a 1920 x 1080 screen
        // that gives x = 548 / 2 = 274 and y = 388 / 2 - 20 = 174. On a small screen the result
        // could be negative, so it is held at 0 to keep the top left corner in view.
        move(qMax(0, (screen.width() - width()) / 2), qMax(0, (screen.height() - height()) / 2 - 20));
    } else {
        CacheListView.setFixedWidth(485);
        pnlVideoCache.setFixedSize(482, 392);
        adjustSize();
    }
    // In the movie area the picture panel was given its size by hand, so it is fitted to the new
    // size here.
    if (pnlPicCache.parentWidget() == &pnlVideoCache)
        pnlPicCache.setGeometry(pnlVideoCache.rect());
    if (maximized)
        showMaximized();
}

// Shows a file from outside the cache with the same views. The extension alone decides: pictures
// go to PreviewPicture, the media player's types to WMPlayer1 and everything else to
// ShockwaveFlash1. If the dialog is cancelled the present preview stays, but the selection and the
// hex box have already been cleared.
void TfrmCacheMgr::btnOpenFileCacheClick()
{
    pnlLargeHex.hide();
    // The dialog runs its own event loop, so the refresh timer keeps firing while it is open; the
    // flag makes the timer wait.
    bCacheBusy = true;
    const auto done = qScopeGuard([this] { bCacheBusy = false; });
    CacheListView.clearSelection();
    cbxPeekHexCodes.setChecked(false);
    const QString folder =
        QDir(sLastOpenFolder).exists() && !sLastOpenFolder.isEmpty() ? sLastOpenFolder : sGroupTargetFolder;
    const QString path = FileDialogs::openFileName(
        this, QStringLiteral("Open a Media File"), folder,
        QStringLiteral("Video, Music, Pictures (*.wmv *.mpg *.mpeg *.avi *.flv *.f4v *.f4p *.mp4 *.mov *.mp3 *.wma "
                       "*.wav *.asf *.dvr-ms *.jpg *.jpeg *.jpe *.psd *.pdd *.psp *.eps *.tif *.tiff *.png *.bmp "
                       "*.gif *.vob *.mp*);;All Files (*)"));
    if (path.isEmpty())
        return;
    lblSizeDimensionsCache.clear();
    lblFixedExtCache.hide();
    lblClickCachePicEnlarge.hide();
    ClearTheWMPView();
    imagePicCache.clear();
    ShownPicture = QImage();
    LoadIdlePlayerPage();
    if (QFileInfo(path).absoluteDir().exists())
        sLastOpenFolder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    const QString e = QFileInfo(path).suffix().toUpper();
    if (IsPictureType(e)) {
        SetPicturePanelLarge(cbxPreviewImagesCacheLarge.isChecked());
        StampActivity();
        // Only a regular file of a picture's length: a named pipe would hold the window, a
        // device be read without end.
        const FileRead file = readOutsideFile(path, kMaxPictureFileBytes);
        if (!file.ok()) {
            lblSizeDimensionsCache.setText(fileReadProblem(file, kMaxPictureFileBytes));
            return;
        }
        // PreviewPicture takes a cache entry, so the file is dressed up as one with just a path
        // and a length. The entry is not put into m_entries and belongs to no row.
        TCacheEntry outside;
        outside.entryFile = path;
        outside.bodySize = file.bytes.size();
        PreviewPicture(outside, e, path);
    } else if (IsMediaPlayerType(e)) {
        SetPicturePanelLarge(false);
        PlayInMediaPlayer(path.trimmed());
    } else {
        PlayInFlash(path.trimmed());
    }
}

// Tells the user why nothing can be done and returns false for no selection, for several rows, or
// for an entry whose file has gone. On true, item is set and EntryOfRow(item) is not null, which
// callers rely on. On false, item is left untouched.
bool TfrmCacheMgr::CheckSingleSelection(QTreeWidgetItem *&item)
{
    const QList<QTreeWidgetItem *> selected = CacheListView.selectedItems();
    if (selected.isEmpty()) {
        MessageDlgCacheTool(QStringLiteral("Message"),
                            QStringLiteral("\r\rNo items are currently selected.\r\rPlease click on a single item "
                                           "to select it, then try again.\r"),
                            QMessageBox::Information);
        return false;
    }
    if (selected.size() > 1) {
        MessageDlgCacheTool(QStringLiteral("Message"),
                            QStringLiteral("\r\rMultiple items are currently selected.\r\rPlease click on a single "
                                           "item to select it, then try again.\r"),
                            QMessageBox::Information);
        return false;
    }
    const TCacheEntry *entry = EntryOfRow(selected.first());
    if (!entry || !QFileInfo::exists(entry->entryFile)) {
        MessageDlgCacheTool(QStringLiteral("Message"),
                            QStringLiteral("\r\rThe requested item is no longer in your browser's temporary file "
                                           "cache.\r"),
                            QMessageBox::Information);
        return false;
    }
    item = selected.first();
    return true;
}

// Copies every checked row into the target folder. Checked rows whose cache file has gone
// meanwhile are passed over and are not counted as failures; only a copy that was tried and did
// not work is reported.
void TfrmCacheMgr::btnCopyCheckedCacheToClick()
{
    bCacheBusy = true;
    lblFilesCopiedCache.clear();
    QDir().mkpath(sGroupTargetFolder);
    int copied = 0;
    // The copy goes on past a row that cannot be copied; the rows that failed are named once,
    // at the end.
    QStringList failed;
    for (int i = 0; i < CacheListView.topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = CacheListView.topLevelItem(i);
        const TCacheEntry *entry = EntryOfRow(row);
        if (row->checkState(ColName) != Qt::Checked || !entry || !QFileInfo::exists(entry->entryFile))
            continue;
        // The free path is looked up for each row after the previous one has been written, so two
        // rows with the same name in one run also end up in two files.
        const QString name = CopyNameForRow(row->text(ColName), row->text(ColExt), row->text(ColType),
                                            QFileInfo(entry->entryFile).fileName());
        // A copy never replaces a file: a name already taken gets a number.
        if (ExtractCacheBody(*entry, FreeTargetPath(sGroupTargetFolder, CleanFileName(name, false)))) {
            ++copied;
            lblFilesCopiedCache.setText(QString::number(copied) + QStringLiteral(" file(s) copied from cache."));
        } else {
            failed << name;
        }
    }
    bCacheBusy = false;
    if (!failed.isEmpty()) {
        // Keeps the message box to a readable height: with 12 failures, ten names are listed and
        // "... and 2 more" follows.
        constexpr qsizetype kNamesShown = 10;
        QString names = failed.mid(0, kNamesShown).join(QLatin1Char('\r'));
        if (failed.size() > kNamesShown)
            names += QStringLiteral("\r... and %1 more").arg(failed.size() - kNamesShown);
        // The names are appended after arg has filled in the count. Names come from web addresses
        // and may contain text such as "%1", which arg would otherwise take for a place to fill.
        MessageDlgCacheTool(QStringLiteral("Message"),
                            QStringLiteral("\r\r%1 file(s) could not be copied from cache:\r\r").arg(failed.size()) +
                                names + QLatin1Char('\r'),
                            QMessageBox::Warning);
    }
}

// Saves one entry where the user chooses. The suggested folder is the one used last in this
// session, or else the picture folder from the settings. The chosen folder is remembered if it
// exists, even when the save itself failed.
void TfrmCacheMgr::btnSaveCacheFileAsClick()
{
    QTreeWidgetItem *row = nullptr;
    if (!CheckSingleSelection(row))
        return;
    const TCacheEntry *entry = EntryOfRow(row);
    const QString type = row->text(ColExt).toLower();
    QString name = CleanFileName(
        DecodePercentForCache(CopyNameForRow(row->text(ColName), row->text(ColExt), row->text(ColType), QString())),
        false);
    const QString folder = sLastSaveFolder.isEmpty() ? sPictureSaveFolder : sLastSaveFolder;
    QDir().mkpath(folder);
    // Adds the type as extension unless the name has it, without regard to case: "clip" of type
    // FLV is suggested as "clip.flv", while "CLIP.FLV" stays as it is.
    if (!name.toUpper().endsWith(QLatin1Char('.') + type.toUpper()))
        name += QLatin1Char('.') + type;
    const QString path = FileDialogs::saveFileName(this, QStringLiteral("Save File As"), WithSlash(folder) + name,
                                                   QStringLiteral("All Files (*)"));
    if (path.isEmpty())
        return;
    lblFilesCopiedCache.setText(ExtractCacheBody(*entry, path) ? QStringLiteral("File saved.")
                                                               : QStringLiteral("Problem saving file."));
    if (QFileInfo(path).absoluteDir().exists())
        sLastSaveFolder = QFileInfo(path).absolutePath() + QLatin1Char('/');
}

// Returns true if the row must not be opened, after telling the user so; false comes without a
// message. Both the listed type and the name are passed to the test, as the two may differ.
bool TfrmCacheMgr::RefusedAsRunnable(const QTreeWidgetItem *row)
{
    // Programs and scripts from the web are never run from the cache, nor handed to a program.
    if (!IsRunnableType(row->text(ColExt), row->text(ColName)))
        return false;
    MessageDlgCacheTool(QStringLiteral("Warning"),
                        QStringLiteral("\r\rThis file contains active content that could harm your computer. "
                                       "It is not opened from the cache.\r"),
                        QMessageBox::Warning);
    return true;
}

// Common first half of Open and Open With. No value means that the user has already been told why
// and nothing else is to be done. Otherwise bCacheBusy is left set and the caller has to clear it;
// the string is then the extracted file, or empty if the extraction failed.
std::optional<QString> TfrmCacheMgr::SelectedFileForOpening()
{
    QTreeWidgetItem *row = nullptr;
    if (!CheckSingleSelection(row) || RefusedAsRunnable(row))
        return std::nullopt;
    bCacheBusy = true;
    QString name = row->text(ColName);
    AddTypeExtension(row->text(ColExt), name);
    const QString file = ExtractToTemp(*EntryOfRow(row), name);
    // Marked before any program is started, so the extract is still there for it when this tool
    // closes.
    HandOn(file);
    return file;
}

// An extraction that failed and a program that did not start end in the same message. The flag set
// by SelectedFileForOpening is cleared last, on both paths.
void TfrmCacheMgr::btnOpenSelectedClick()
{
    const std::optional<QString> file = SelectedFileForOpening();
    if (!file)
        return;
    if (file->isEmpty() || !Processes::started(Processes::openWithDesktop(*file)))
        MessageDlgCacheTool(QStringLiteral("Message"),
                            QStringLiteral("\rCould not launch this file with a default program.\r"),
                            QMessageBox::Warning);
    bCacheBusy = false;
}

// Tests whether a browser holds this profile by trying for the lock on webdata.lock. LOCK_NB makes
// the attempt return at once instead of waiting for the browser to quit. No lock is kept after the
// call.
bool TfrmCacheMgr::CacheIsFree() const
{
    const QByteArray lock = QFile::encodeName(Folders.sUserDataDir + QStringLiteral("webdata.lock"));
    const int fd = ::open(lock.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return true; // no browser ever kept a profile here
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd); // closing releases the lock taken for the test
    return free;
}

// Deletes the checked entries, cookies included, and then scans again. Rows are left in the tree
// during the loop, so the numbering and the stored indexes stay valid until the scan rebuilds
// both.
void TfrmCacheMgr::btnRemoveCheckedCacheClick()
{
    // The engine keeps its cache index in memory while a browser runs: entries are deleted only
    // while none does, so the cache never loses track of its own files.
    if (!CacheIsFree()) {
        MessageDlgCacheTool(QStringLiteral("Message"),
                            QStringLiteral("\r\rCache entries can be deleted only while Corvalon is closed.\r\r"
                                           "Please close every Corvalon window, then try again.\r"),
                            QMessageBox::Information);
        return;
    }
    bCacheBusy = true;
    // The players let go of what they play before their entries go.
    LoadIdlePlayerPage();
    ClearTheWMPView();
    for (int i = 0; i < CacheListView.topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = CacheListView.topLevelItem(i);
        const TCacheEntry *entry = EntryOfRow(row);
        if (row->checkState(ColName) == Qt::Checked && entry)
            DeleteEntry(*entry);
    }
    // ScanCache returns at once while the flag is set, so it has to be cleared first, or the
    // deleted entries would stay in the list.
    bCacheBusy = false;
    ScanCache(-9);
}

// The choice is stored in the settings at once and not on closing. The slash is added before it is
// shown and saved, because the copy methods join file names to it directly.
void TfrmCacheMgr::btnSetDestFolderCacheClick()
{
    const QString folder = FileDialogs::folderName(this, QStringLiteral("Select Folder"), sGroupTargetFolder);
    if (folder.isEmpty())
        return;
    sGroupTargetFolder = WithSlash(folder);
    lblCopyCacheToDest.setText(sGroupTargetFolder);
    lblCopyCacheToDest.setToolTip(sGroupTargetFolder);
    Prefs.Write(prf::UFd4sMasCacheGrab, sGroupTargetFolder);
}

// Copies the one selected row, whether or not it is checked. It takes the same free-name path as
// the group copy but reports through the label alone, without a message box.
void TfrmCacheMgr::CopytoGroupTargetFolder1Click()
{
    QTreeWidgetItem *row = nullptr;
    if (!CheckSingleSelection(row))
        return;
    bCacheBusy = true;
    const auto done = qScopeGuard([this] { bCacheBusy = false; });
    lblFilesCopiedCache.clear();
    QDir().mkpath(sGroupTargetFolder);
    const TCacheEntry *entry = EntryOfRow(row);
    QString name = SingleCopyName(row->text(ColName), row->text(ColExt), row->text(ColSize));
    if (row->text(ColType).trimmed() == QLatin1String("Cookie"))
        name = CopyNameForRow(name, row->text(ColExt), row->text(ColType), QString());
    const bool copied = entry && QFileInfo::exists(entry->entryFile) &&
        ExtractCacheBody(*entry, FreeTargetPath(sGroupTargetFolder, CleanFileName(name, false)));
    lblFilesCopiedCache.setText(copied ? QStringLiteral("File copied to Group Target Folder.")
                                       : QStringLiteral("Problem copying file."));
}

// A failed extraction is reported through the same message as a failed start, by filling error
// beforehand, and the chooser is then not opened.
void TfrmCacheMgr::OpenWithClick()
{
    const std::optional<QString> file = SelectedFileForOpening();
    if (!file)
        return;
    const auto done = qScopeGuard([this] { bCacheBusy = false; });
    QString error;
    if (file->isEmpty())
        error = QStringLiteral("The file could not be taken out of the cache.");
    // The chooser returns false both for a failure and for a cancelled choice; an empty error text
    // tells them apart, and a cancelled choice needs no message.
    if (!file->isEmpty() && !OpenWithChooser(this, *file, &error) && error.isEmpty())
        return; // the person chose no program
    if (!error.isEmpty())
        MessageDlgCacheTool(QStringLiteral("Message"), QStringLiteral("\r\r") + error + QLatin1Char('\r'),
                            QMessageBox::Warning);
}

// Works on one row, the first of the selection if several are selected, and disregards the
// checkmarks. As with the checked rows, nothing is deleted while a browser holds the profile.
void TfrmCacheMgr::DeleteSelectedCacheItem1Click()
{
    QTreeWidgetItem *row = SingleSelected();
    if (!row && !CacheListView.selectedItems().isEmpty())
        row = CacheListView.selectedItems().first();
    const TCacheEntry *entry = EntryOfRow(row);
    if (!entry)
        return;
    if (!CacheIsFree()) {
        MessageDlgCacheTool(QStringLiteral("Message"),
                            QStringLiteral("\r\rCache entries can be deleted only while Corvalon is closed.\r\r"
                                           "Please close every Corvalon window, then try again.\r"),
                            QMessageBox::Information);
        return;
    }
    lblNotInCache.hide();
    lblFilesCopiedCache.clear();
    // The deleted entry may be the one that is playing, so for media types both players let go of
    // their files first. Other types leave the players alone here.
    if (IsMovieType(row->text(ColExt)) || IsMediaPlayerType(row->text(ColExt))) {
        LoadIdlePlayerPage();
        ClearTheWMPView();
    }
    if (QFileInfo::exists(entry->entryFile))
        DeleteEntry(*entry);
    // Invalidates both row and entry, so neither may be used after this call.
    ScanCache(-9);
}

void TfrmCacheMgr::popmenuCacheListPopup()
{
    QTreeWidgetItem *row = SingleSelected();
    Preview1->setVisible(row && IsPictureType(row->text(ColExt)));
}

// Starts or stops the one-second countdown and enables the controls that go with it. Both stamps
// are set on starting, so the first refresh comes a full period later, however long the window has
// been idle.
void TfrmCacheMgr::cbxAutoRefreshCacheClick()
{
    const bool on = cbxAutoRefreshCache.isChecked();
    if (on) {
        iActivityTicks = iScanEndTicks = Clock.GetTickCount();
        timerAutoRefresh.start();
        lblAutoRefreshCountDown.clear();
    } else {
        timerAutoRefresh.stop();
    }
    for (QWidget *w :
         std::initializer_list<QWidget *> { &comboAutoRefCacheSecs, &lblEveryCache, &lblCacheSecs, &cbxAudibleCache })
        w->setEnabled(on);
    lblAutoRefreshCountDown.setVisible(on);
}

// "30" gives a period of 30000 milliseconds; text that is no number gives 120000, the same as the
// start value in FormCreate. The countdown begins afresh with the new period.
void TfrmCacheMgr::comboAutoRefCacheSecsChange()
{
    bool ok = false;
    const int seconds = comboAutoRefCacheSecs.currentText().toInt(&ok);
    iRefreshPeriodMs = ok ? seconds * 1000 : 120000;
    iActivityTicks = iScanEndTicks = Clock.GetTickCount();
}

// Runs once a second while automatic refresh is on. It scans only after a full period without user
// activity and without a scan; until then it just updates the countdown label.
void TfrmCacheMgr::timerAutoRefreshTimer()
{
    const quint32 now = Clock.GetTickCount();
    // Being busy counts as activity. The stamps move along with the clock, so after the work ends
    // a full period passes before the next refresh.
    if (bSettingTypeBoxes || bCacheBusy) {
        iActivityTicks = iScanEndTicks = now;
        lblAutoRefreshCountDown.setText(QStringLiteral("Auto refresh in (waiting)"));
        return;
    }
    const quint32 period = quint32(iRefreshPeriodMs);
    if (now - iActivityTicks < period || now - iScanEndTicks < period) {
        // Counted from the scan stamp, which is the later of the two: every place that sets the
        // activity stamp sets both, and ScanCache moves the scan stamp alone. With a period of
        // 120000 and 90400 elapsed, 29600 remain, shown as 30 seconds.
        const qint64 left = qint64(period) - qint64(now - iScanEndTicks);
        lblAutoRefreshCountDown.setText(QStringLiteral("Auto refresh in ") + QString::number(qRound(left / 1000.0)) +
                                        QStringLiteral(" seconds"));
        return;
    }
    iActivityTicks = iScanEndTicks = now;
    lblAutoRefreshCountDown.setText(QStringLiteral("Auto refresh in progress..."));
    ScanCache(-9);
    lblAutoRefreshCountDown.setText(QStringLiteral("Auto refresh complete."));
    // The sound is played only if the refresh found something to list, so an empty cache stays
    // silent.
    if (CacheListView.topLevelItemCount() > 0 && cbxAudibleCache.isChecked())
        m_sound->play(Folders.sUserKvdatDir + QStringLiteral("notify.wav"));
}
