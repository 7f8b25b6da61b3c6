#pragma once

#include "cachetool/cacherules.h"
#include "foundation/helperclock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <QtGlobal>

class TPrefStore;

// The name and folders the cache and media tool works with, fixed when it starts (folders end
// in "/"; a desktop folder the desktop does not name stays empty).
struct TCacheMgrFolders
{
    QString sExeDir; // the application folder: the user's program folder, beside the browser
    QString sUserName; // the last folder name of sExeDir
    QString sUserDataDir; // application data + "Corvalon Web Browser/" + sUserName + "/"
    QString sUserKvdatDir; // sUserDataDir + "kvdat/": holds uprf.ini and notify.wav
    QString sPicturesDir; // the user's pictures folder
    QString sVideosDir; // the user's videos folder
    QString sMusicDir; // the user's music folder
    QString sDocumentsDir; // the user's documents folder
    QString sCacheDir; // the browser's web cache: sUserDataDir + "webcache/"

    // The folders of the program file `programFile`, from the desktop's folders.
    static TCacheMgrFolders ForProgram(const QString &programFile);
};

// The one window of CVNCacheMediaTool, the cache and media tool, started by hand or from the
// browser: it lists the entries of the web cache by type and size, copies, saves, opens and
// deletes them, and previews pictures and any file's bytes. It exchanges no messages with the
// browser; it shares the user's folders and settings file.
// It is handed the user's name and folders, the store of the user's settings (uprf.ini, where
// it reads the picture and target folders and writes the target folder) and the clock its
// automatic refresh reads.
class TfrmCacheMgr : public QWidget
{
public:
    TfrmCacheMgr(const TCacheMgrFolders &folders, TPrefStore &prefs, THelperClock &clock, QWidget *parent = nullptr);

    const TCacheMgrFolders Folders;

    // The start: false when the tool is not installed beside the browser and ends at once.
    bool FormCreate();
    // Rescans the cache and refills the list (-9 keeps the sort choice, -8 sorts by size,
    // smallest first, 0 to 4 sort by that entry of the sort choice).
    void ScanCache(int scanCode);

    // Type and size choice.
    QCheckBox cbxCacheMovieFiles { QStringLiteral(" Movie Files") };
    QCheckBox cbxCacheMusicFiles { QStringLiteral(" Music/Audio") };
    QCheckBox cbxCacheImageFiles { QStringLiteral(" Images") };
    QCheckBox cbxExcludeGIFsCache { QStringLiteral(" Exclude GIFs") };
    QCheckBox cbxTextFilesCache { QStringLiteral(" Plain Text, UTF-8") };
    QCheckBox cbxCookiesCache { QStringLiteral(" Cookies") };
    QCheckBox cbxDocumentsCache { QStringLiteral(" Documents") };
    QCheckBox cbxWebPagesEtAl { QStringLiteral(" HTML, CSS") };
    QCheckBox cbxScriptsCache { QStringLiteral(" Scripts") };
    QCheckBox cbxActiveContentCache { QStringLiteral(" Active, Objects") };
    QCheckBox cbxAllOthersCache { QStringLiteral(" All Other") };
    QComboBox comboMinMovieSizeCache;
    QComboBox comboMinAudioSizeCache;
    QComboBox comboMinImageSizeCache;
    QPushButton btnCheckAllTypesCache { QStringLiteral(" All ") };
    QPushButton btnUncheckAllTypesCache { QStringLiteral(" None ") };
    QPushButton btnMediaTypesCache { QStringLiteral(" Media ") };
    QComboBox comboSortByCache;
    QLabel lblCacheFilesFound { QStringLiteral("Matching Files in Cache: ") };
    QLabel lblNumCacheFiles { QStringLiteral("Searching...") };

    QTreeWidget CacheListView;

    // Preview.
    QLabel imagePicCache;
    QLabel lblSizeDimensionsCache;
    QPlainTextEdit codesviewer;
    QLabel lblNotInCache { QStringLiteral("(file not in cache)") };

    // Bottom row.
    QPushButton btnRefreshListCache { QStringLiteral(" Refresh Now ") };
    QPushButton btnCopyCheckedCacheTo { QStringLiteral(" Copy Checked Files to: ") };
    QLabel lblCopyCacheToDest;
    QPushButton btnSetDestFolderCache { QStringLiteral(" Set Group Target... ") };
    QLabel lblFilesCopiedCache;
    QPushButton btnSaveCacheFileAs { QStringLiteral(" Save Selected As... ") };
    QPushButton btnOpenSelected { QStringLiteral(" Open Selected ") };
    QPushButton btnCheckSelectedCache { QStringLiteral(" Check Selected ") };
    QPushButton btnRemoveCheckedCache { QStringLiteral(" Delete Checked ") };
    QPushButton btnCheckAllCache { QStringLiteral(" Check All ") };
    QPushButton btnUncheckAllCache { QStringLiteral(" Uncheck All ") };
    QPushButton btnDoneCache { QStringLiteral(" Done ") };

    QTimer timerShortDelayBeforeUpdateStart;

    QString sGroupTargetFolder;
    QString sPictureSaveFolder;
    QString sLastSaveFolder;
    bool bCacheBusy = false;
    bool bSettingTypeBoxes = false;
    int iSortCode = 0;
    int iEntriesExamined = 0;

    // Handlers.
    void btnCheckAllTypesCacheClick(int which); // 1 All, 0 None, 2 Media
    void cbxTypeBoxClick(QCheckBox *box);
    void comboSortByCacheChange();
    void CacheListViewColumnClick(int column);
    void CacheListViewSelectItem();
    void btnCheckAllCacheClick(bool check);
    void btnCheckSelectedCacheClick();
    void btnCopyCheckedCacheToClick();
    void btnSaveCacheFileAsClick();
    void btnOpenSelectedClick();
    void btnRemoveCheckedCacheClick();
    void btnSetDestFolderCacheClick();
    void UpdateCacheButtons();

private:
    void BuildWindow();
    void ReadFolderSettings();
    void ClassifyCacheEntry(const TCacheEntry &entry);
    void SortList();
    const TCacheEntry *EntryOfRow(const QTreeWidgetItem *item) const;
    // The entry's body as a file under `name` in a private temporary folder, for previews and
    // for opening; empty when it could not be written.
    QString ExtractToTemp(const TCacheEntry &entry, const QString &name);
    void ShowPicture(const TCacheEntry &entry, const QString &name);
    void ShowHex(const TCacheEntry &entry);
    bool CheckSingleSelection(QTreeWidgetItem *&item);
    // No browser of the user holds the cache open (the engine's profile lock is free).
    bool CacheIsFree() const;

    TPrefStore &Prefs;
    THelperClock &Clock;
    QList<TCacheEntry> m_entries;
    QString m_tempDir;
};
