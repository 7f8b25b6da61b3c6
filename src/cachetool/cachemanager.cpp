#include "cachemanager.h"

#include "foundation/prefstore.h"
#include "platform/filedialogs.h"
#include "platform/modalseam.h"
#include "platform/processes.h"
#include "platform/shellfolders.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLocale>
#include <QMessageBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

enum Column { ColName, ColExt, ColType, ColSize, ColTime, ColDomain, ColUrl, ColLocal };
constexpr int kEntryRole = Qt::UserRole + 1;

QString WithSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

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
    BuildWindow();
}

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

    imagePicCache.setFixedSize(220, 148);
    imagePicCache.setAlignment(Qt::AlignCenter);
    imagePicCache.setStyleSheet(QStringLiteral("background: white;"));
    lblNotInCache.setToolTip(
        QStringLiteral("The requested file is no longer in the cache. You may wish to increase Windows' cache size."));
    lblNotInCache.hide();
    codesviewer.setReadOnly(true);
    codesviewer.setFont(QFont(QStringLiteral("Monospace"), 9));
    codesviewer.setLineWrapMode(QPlainTextEdit::NoWrap);
    codesviewer.setMinimumWidth(300);

    btnSetDestFolderCache.setToolTip(QStringLiteral("set Group Target Folder for multiple cache file copy operations"));
    for (QPushButton *b : { &btnSaveCacheFileAs, &btnOpenSelected, &btnCheckSelectedCache, &btnRemoveCheckedCache,
                            &btnCheckAllCache, &btnUncheckAllCache, &btnCopyCheckedCacheTo })
        b->setEnabled(false);

    // Layout: the type choice on top, the list with the preview beside it, the actions below.
    auto *top = new QGridLayout;
    QCheckBox *boxes[] = { &cbxCacheMovieFiles, &cbxCacheMusicFiles,    &cbxCacheImageFiles, &cbxExcludeGIFsCache,
                           &cbxTextFilesCache,  &cbxCookiesCache,       &cbxDocumentsCache,  &cbxWebPagesEtAl,
                           &cbxScriptsCache,    &cbxActiveContentCache, &cbxAllOthersCache };
    int column = 0;
    for (QCheckBox *box : boxes)
        top->addWidget(box, column % 2, column / 2), ++column;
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

    auto *preview = new QVBoxLayout;
    preview->addWidget(&imagePicCache);
    preview->addWidget(&lblSizeDimensionsCache);
    preview->addWidget(&lblNotInCache);
    preview->addWidget(&codesviewer, 1);
    auto *middle = new QHBoxLayout;
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QStringLiteral("click on column headings to sort")));
    listColumn->addWidget(&CacheListView, 1);
    middle->addLayout(listColumn, 1);
    middle->addLayout(preview);

    // Two rows of actions, so the window keeps its size: copying above, the row actions below.
    auto *copyRow = new QHBoxLayout;
    for (QWidget *w :
         std::initializer_list<QWidget *> { &btnRefreshListCache, &btnCopyCheckedCacheTo, &lblCopyCacheToDest,
                                            &btnSetDestFolderCache, &lblFilesCopiedCache })
        copyRow->addWidget(w);
    copyRow->addStretch();
    auto *actionRow = new QHBoxLayout;
    for (QWidget *w :
         std::initializer_list<QWidget *> { &btnSaveCacheFileAs, &btnOpenSelected, &btnCheckSelectedCache,
                                            &btnRemoveCheckedCache, &btnCheckAllCache, &btnUncheckAllCache })
        actionRow->addWidget(w);
    actionRow->addStretch();
    actionRow->addWidget(&btnDoneCache);
    auto *bottom = new QVBoxLayout;
    bottom->addLayout(copyRow);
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

    timerShortDelayBeforeUpdateStart.setInterval(500);
    timerShortDelayBeforeUpdateStart.setSingleShot(true);
    connect(&timerShortDelayBeforeUpdateStart, &QTimer::timeout, this, [this] { ScanCache(-9); });
}

bool TfrmCacheMgr::FormCreate()
{
    // The tool belongs beside the user's browser and its cleanup helper.
    if (!QFileInfo::exists(Folders.sExeDir + QStringLiteral("Corvalon")) ||
        !QFileInfo::exists(Folders.sExeDir + QStringLiteral("CorvalSweepwarden")))
        return false;
    for (const QString &dir : { Folders.sPicturesDir, Folders.sVideosDir, Folders.sMusicDir, Folders.sDocumentsDir })
        if (!dir.isEmpty())
            QDir().mkpath(dir);
    m_tempDir = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                    .filePath(QStringLiteral("cvncache-%1/").arg(QCoreApplication::applicationPid()));
    ReadFolderSettings();
    lblCopyCacheToDest.setText(sGroupTargetFolder);
    lblCopyCacheToDest.setToolTip(sGroupTargetFolder);
    lblFilesCopiedCache.clear();
    return true;
}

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

void TfrmCacheMgr::ScanCache(int scanCode)
{
    if (bCacheBusy)
        return;
    bCacheBusy = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    iEntriesExamined = 0;
    lblCacheFilesFound.setText(QStringLiteral("Examining Cache Files:"));
    lblNumCacheFiles.setText(QStringLiteral("Processing..."));
    lblSizeDimensionsCache.clear();
    codesviewer.clear();
    imagePicCache.clear();
    CacheListView.clear();
    m_entries.clear();

    QCheckBox *all[] = { &cbxCacheMovieFiles,    &cbxCacheMusicFiles, &cbxCacheImageFiles, &cbxTextFilesCache,
                         &cbxCookiesCache,       &cbxDocumentsCache,  &cbxWebPagesEtAl,    &cbxScriptsCache,
                         &cbxActiveContentCache, &cbxAllOthersCache };
    bool any = false;
    for (QCheckBox *box : all)
        any = any || box->isChecked();
    if (any) {
        const QSignalBlocker block(&CacheListView);
        for (const QString &folder : CacheDataFolders(Folders.sCacheDir)) {
            QDirIterator it(folder, { QStringLiteral("*_0") }, QDir::Files);
            while (it.hasNext()) {
                TCacheEntry entry;
                if (ReadCacheEntry(it.next(), entry))
                    ClassifyCacheEntry(entry);
            }
        }
    }
    UpdateCacheButtons();
    bCacheBusy = false;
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
    lblCacheFilesFound.setText(QStringLiteral("Matching Files in Cache:"));
    lblNumCacheFiles.setText(QString::number(CacheListView.topLevelItemCount()));
}

void TfrmCacheMgr::ClassifyCacheEntry(const TCacheEntry &entry)
{
    ++iEntriesExamined;
    const bool anyOther = cbxTextFilesCache.isChecked() || cbxCookiesCache.isChecked() ||
        cbxDocumentsCache.isChecked() || cbxWebPagesEtAl.isChecked() || cbxScriptsCache.isChecked() ||
        cbxActiveContentCache.isChecked() || cbxAllOthersCache.isChecked();
    const qint64 none = 2147483647;
    const qint64 minMovie = cbxCacheMovieFiles.isChecked() ? 1000LL * MinimumKb(comboMinMovieSizeCache, "500") : none;
    const qint64 minAudio = cbxCacheMusicFiles.isChecked() ? 1000LL * MinimumKb(comboMinAudioSizeCache, "50") : none;
    const qint64 minImage = cbxCacheImageFiles.isChecked() ? 1000LL * MinimumKb(comboMinImageSizeCache, "20") : none;
    const qint64 minAny = anyOther ? 0 : qMin(minMovie, qMin(minAudio, minImage));
    const qint64 size = entry.bodySize;
    if (size < minAny)
        return;

    // The name the entry would be saved under gives its extension; without a known one, its
    // first bytes decide.
    const bool isCookie = entry.url.startsWith(QLatin1String("Cookie:"));
    const QString name = CacheDisplayName(entry.url, isCookie);
    QString code = ExtensionOfCacheFile(name);
    QString description;
    if (code.isEmpty() || !IsKnownExtension(code)) {
        const THeaderType header = DetectHeaderType(ReadCacheBodyStart(entry, 200));
        code = header.code.isEmpty() ? QStringLiteral("OTHER") : header.code;
        description = header.description;
    }
    while (code.startsWith(QLatin1Char('.')))
        code = code.mid(1).trimmed();

    bool keep = false;
    switch (ClassOfType(code, isCookie, description)) {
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
    row->setText(ColSize, QString::number(size));
    row->setData(ColSize, Qt::UserRole, size);
    row->setTextAlignment(ColSize, Qt::AlignCenter);
    row->setText(ColTime, QLocale().toString(entry.lastAccess, QLocale::ShortFormat));
    row->setData(ColTime, Qt::UserRole, entry.lastAccess);
    row->setText(ColDomain, DomainForCacheList(isCookie ? name : entry.url));
    row->setText(ColUrl, entry.url);
    row->setText(ColLocal, entry.entryFile);
    row->setData(ColName, kEntryRole, int(m_entries.size() - 1));
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(ColName, Qt::Unchecked);
    CacheListView.addTopLevelItem(row);
}

const TCacheEntry *TfrmCacheMgr::EntryOfRow(const QTreeWidgetItem *item) const
{
    if (!item)
        return nullptr;
    const int i = item->data(ColName, kEntryRole).toInt();
    return i >= 0 && i < m_entries.size() ? &m_entries[i] : nullptr;
}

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
    const int column = qAbs(iSortCode) - 1;
    const Qt::SortOrder order = iSortCode > 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    if (column == ColSize || column == ColTime) {
        // Numbers and times sort by their values, not their texts.
        QList<QTreeWidgetItem *> rows;
        while (CacheListView.topLevelItemCount() > 0)
            rows << CacheListView.takeTopLevelItem(0);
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
    SortList();
}

void TfrmCacheMgr::CacheListViewColumnClick(int column)
{
    const QSignalBlocker block(&comboSortByCache);
    comboSortByCache.setCurrentIndex(4);
    iSortCode = qAbs(iSortCode) == column + 1 ? -iSortCode : column + 1;
    CacheListView.sortItems(column, iSortCode > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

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

void TfrmCacheMgr::cbxTypeBoxClick(QCheckBox *box)
{
    if (bSettingTypeBoxes)
        return;
    if (box == &cbxExcludeGIFsCache) {
        if (cbxCacheImageFiles.isChecked())
            ScanCache(-9);
        return;
    }
    if (!box->isChecked() && CacheListView.topLevelItemCount() == 0)
        return;
    const bool media = box == &cbxCacheMovieFiles || box == &cbxCacheMusicFiles || box == &cbxCacheImageFiles;
    ScanCache(media ? -9 : 2);
}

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

void TfrmCacheMgr::CacheListViewSelectItem()
{
    const QList<QTreeWidgetItem *> selected = CacheListView.selectedItems();
    for (QPushButton *b : { &btnCheckSelectedCache, &btnSaveCacheFileAs, &btnOpenSelected })
        b->setEnabled(!selected.isEmpty());
    UpdateCacheButtons();
    if (selected.size() != 1)
        return;
    const TCacheEntry *entry = EntryOfRow(selected.first());
    if (!entry)
        return;
    // The last row's preview goes before this row's is shown.
    imagePicCache.clear();
    lblSizeDimensionsCache.clear();
    codesviewer.clear();
    lblNotInCache.setVisible(!QFileInfo::exists(entry->entryFile));
    if (!QFileInfo::exists(entry->entryFile))
        return;
    const QString code = selected.first()->text(ColExt);
    if (QStringLiteral(".GIF.JPG.JPEG.JPE.JFIF.PNG.BMP.ICO.CUR.PSD.PDD.PSP.EPS.TIF.TIFF.")
            .contains(QLatin1Char('.') + code + QLatin1Char('.')))
        ShowPicture(*entry, selected.first()->text(ColName));
    else
        ShowHex(*entry);
}

QString TfrmCacheMgr::ExtractToTemp(const TCacheEntry &entry, const QString &name)
{
    QDir().mkpath(m_tempDir);
    QFile::setPermissions(m_tempDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = m_tempDir + CleanFileName(name, false);
    return ExtractCacheBody(entry, path) ? path : QString();
}

void TfrmCacheMgr::ShowPicture(const TCacheEntry &entry, const QString &)
{
    QImage picture;
    picture.loadFromData(ReadCacheBodyStart(entry, entry.bodySize));
    if (picture.isNull()) {
        imagePicCache.clear();
        lblSizeDimensionsCache.clear();
        ShowHex(entry);
        return;
    }
    lblSizeDimensionsCache.setText(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()));
    const QSize box = imagePicCache.size();
    // Only pictures larger than the panel are scaled down, smoothly, keeping their shape.
    const QImage shown = picture.width() > box.width() || picture.height() > box.height()
        ? picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : picture;
    imagePicCache.setPixmap(QPixmap::fromImage(shown));
}

void TfrmCacheMgr::ShowHex(const TCacheEntry &entry)
{
    // The first 64 KB, 16 bytes a row with their offsets and printable characters.
    const QByteArray bytes = ReadCacheBodyStart(entry, 64 * 1024);
    QString text;
    for (qsizetype row = 0; row < bytes.size(); row += 16) {
        QString hex, chars;
        for (qsizetype i = row; i < row + 16; ++i) {
            if (i < bytes.size()) {
                const uchar c = uchar(bytes[i]);
                hex += QStringLiteral("%1 ").arg(c, 2, 16, QLatin1Char('0')).toUpper();
                chars += c >= 32 && c < 127 ? QChar(c) : QLatin1Char('.');
            } else {
                hex += QStringLiteral("   ");
            }
        }
        text += QStringLiteral("%1  ").arg(row, 8, 16, QLatin1Char('0')).toUpper() + hex + QLatin1Char(' ') + chars +
            QLatin1Char('\n');
    }
    codesviewer.setPlainText(text);
}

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

void TfrmCacheMgr::btnCopyCheckedCacheToClick()
{
    bCacheBusy = true;
    lblFilesCopiedCache.clear();
    QDir().mkpath(sGroupTargetFolder);
    int copied = 0;
    for (int i = 0; i < CacheListView.topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = CacheListView.topLevelItem(i);
        const TCacheEntry *entry = EntryOfRow(row);
        if (row->checkState(ColName) != Qt::Checked || !entry || !QFileInfo::exists(entry->entryFile))
            continue;
        const QString name = CopyNameForRow(row->text(ColName), row->text(ColExt), row->text(ColType),
                                            QFileInfo(entry->entryFile).fileName());
        // A copy never replaces a file: a name already taken gets a number.
        if (ExtractCacheBody(*entry, FreeTargetPath(sGroupTargetFolder, CleanFileName(name, false)))) {
            ++copied;
            lblFilesCopiedCache.setText(QString::number(copied) + QStringLiteral(" file(s) copied from cache."));
        } else {
            MessageDlgCacheTool(QStringLiteral("Message"), QStringLiteral("Cache copy canceled."),
                                QMessageBox::Warning);
        }
    }
    bCacheBusy = false;
}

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

void TfrmCacheMgr::btnOpenSelectedClick()
{
    QTreeWidgetItem *row = nullptr;
    if (!CheckSingleSelection(row))
        return;
    const TCacheEntry *entry = EntryOfRow(row);
    // Programs and scripts from the web are never run from the cache.
    if (IsRunnableType(row->text(ColExt), row->text(ColName))) {
        MessageDlgCacheTool(QStringLiteral("Warning"),
                            QStringLiteral("\r\rThis file contains active content that could harm your computer. "
                                           "It is not opened from the cache.\r"),
                            QMessageBox::Warning);
        return;
    }
    bCacheBusy = true;
    QString name = row->text(ColName);
    AddTypeExtension(row->text(ColExt), name);
    const QString file = ExtractToTemp(*entry, name);
    if (file.isEmpty() || !Processes::started(Processes::openWithDesktop(file)))
        MessageDlgCacheTool(QStringLiteral("Message"),
                            QStringLiteral("\rCould not launch this file with a default program.\r"),
                            QMessageBox::Warning);
    bCacheBusy = false;
}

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
    for (int i = 0; i < CacheListView.topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = CacheListView.topLevelItem(i);
        const TCacheEntry *entry = EntryOfRow(row);
        if (row->checkState(ColName) == Qt::Checked && entry)
            QFile::remove(entry->entryFile);
    }
    bCacheBusy = false;
    ScanCache(-9);
}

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
