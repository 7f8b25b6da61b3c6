#pragma once

#include "cachetool/cacherules.h"
#include "foundation/helperclock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class IMediaPlayer;
class TPrefStore;
class TSoundPlayer;

// A panel whose children all take its whole area; the one raised last is seen.
class TStackPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;
};

// A label that reports a click (the picture and "click for fullscreen", "switch to large player").
class TClickLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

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
    ~TfrmCacheMgr() override;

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
    QCheckBox cbxAutofixBadPicExts { QStringLiteral(" Fix Bad Ext's") };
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

    QMenu popmenuCacheList;
    QAction *SaveAs1 = nullptr;
    QAction *CopytoGroupTargetFolder1 = nullptr;
    QAction *Preview1 = nullptr; // "Fullscreen Preview", pictures only
    QAction *Open1 = nullptr;
    QAction *OpenWith1 = nullptr;
    QAction *DeleteSelectedCacheItem1 = nullptr;

    // Preview: the picture panel (small above the movie area, or large over it), the movie area
    // with the movie player, the media player's panel, the hex view and its large-file warning.
    QWidget pnlPicCache;
    TClickLabel imagePicCache;
    QLabel lblNotInCache { QStringLiteral("(file not in cache)") };
    QRadioButton cbxPreviewImagesCacheSmall { QStringLiteral(" Small Pic Preview") };
    QRadioButton cbxPreviewImagesCacheLarge { QStringLiteral(" Large Pic Preview") };
    QLabel lblSizeDimensionsCache { QStringLiteral("w x h") };
    TClickLabel lblClickCachePicEnlarge { QStringLiteral("click for fullscreen") };
    QLabel lblFixedExtCache { QStringLiteral("fixed image extension:") };
    TStackPanel pnlVideoCache;
    TStackPanel pnlWMPlayer1;
    QPlainTextEdit codesviewer;
    QWidget pnlLargeHex;
    QPushButton btnProceedwithHexOnce { QStringLiteral("Proceed  (one time)") };
    QPushButton btnProceedwithHexOnceAndDontWarnAgain { QStringLiteral(
        "Proceed  (and don't warn again this session)") };
    QCheckBox cbxPeekHexCodes { QStringLiteral(" File Header Hex Peek Mode") };
    QPushButton btnOpenFileCache { QStringLiteral("Open a non-cache file...") };
    TClickLabel lblLargePlayerCache { QStringLiteral("switch to large player") };
    QMenu popupHDMedia;
    // The movie player (video the engine's movie formats carry) and the media player, made on
    // its first use; null until then and after it was undocked.
    std::unique_ptr<IMediaPlayer> ShockwaveFlash1;
    std::unique_ptr<IMediaPlayer> WMPlayer1;

    // Bottom row.
    QPushButton btnRefreshListCache { QStringLiteral(" Refresh Now ") };
    QCheckBox cbxAutoRefreshCache { QStringLiteral(" Auto refresh list") };
    QLabel lblEveryCache { QStringLiteral("...every") };
    QComboBox comboAutoRefCacheSecs;
    QLabel lblCacheSecs { QStringLiteral("seconds") };
    QLabel lblAutoRefreshCountDown { QStringLiteral("Auto refresh in") };
    QCheckBox cbxAudibleCache { QStringLiteral(" Audible on found") };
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
    QTimer timerAutoRefresh;

    QString sGroupTargetFolder;
    QString sPictureSaveFolder;
    QString sLastSaveFolder;
    bool bCacheBusy = false;
    bool bSettingTypeBoxes = false;
    bool bClosing = false;
    bool bLargePlayer = false;
    bool bNoHexWarning = false;
    int iSortCode = 0;
    int iEntriesExamined = 0;
    int iRefreshPeriodMs = 120000;
    quint32 iActivityTicks = 0;
    quint32 iScanEndTicks = 0;
    QString sFlashMedia; // what the movie player plays; empty while idle
    QString sPlayerMedia; // what the media player was given; emptied when it stops
    QString sLastOpenFolder;
    QString sShownPicturePath; // the picture last shown (a repaired copy names itself)
    QImage ShownPicture; // that picture, whole, for the full-screen view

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
    void CopytoGroupTargetFolder1Click();
    void OpenWithClick();
    void DeleteSelectedCacheItem1Click();
    void popmenuCacheListPopup();
    void Preview1Click();
    // Automatic refresh.
    void cbxAutoRefreshCacheClick();
    void comboAutoRefCacheSecsChange();
    void timerAutoRefreshTimer();
    // Previews.
    void TestSelectedItemForTypeAndTakeAppropriateAction(bool forceHex, const QString &forcedType);
    void cbxPreviewImagesCacheSmallClick();
    void cbxPeekHexCodesClick();
    void btnOpenFileCacheClick();
    void lblLargePlayerCacheMouseUp();
    void UndocktheWindowsMediaPlayer1Click();
    void ClearTheWMPView();
    void LoadIdlePlayerPage();
    // The window that shows the last picture over the whole screen; null when none is open.
    QWidget *FullScreenView() const { return m_fullScreen; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildWindow();
    void ReadFolderSettings();
    void ClassifyCacheEntry(const TCacheEntry &entry);
    // The rows of the browser's cookies, one for each host and path.
    void AddCookieRows();
    QString CookieDatabase() const;
    // Removes a row's entry from the cache, or its cookies from the cookie database.
    bool DeleteEntry(const TCacheEntry &entry);
    void SortList();
    const TCacheEntry *EntryOfRow(const QTreeWidgetItem *item) const;
    // The entry's body as a file under `name` in a private temporary folder, for previews and
    // for opening; empty when it could not be written.
    QString ExtractToTemp(const TCacheEntry &entry, const QString &name);
    void PreviewPicture(const TCacheEntry &entry, const QString &typeCode, const QString &name);
    void ShowHex(const TCacheEntry *entry);
    void StampActivity();
    void SetPicturePanelLarge(bool large);
    void PlayInFlash(const QString &path);
    void PlayInMediaPlayer(const QString &path);
    void DoInitialMediaPlayerLoad();
    void ApplyPlayerLayout();
    QTreeWidgetItem *SingleSelected() const;
    bool CheckSingleSelection(QTreeWidgetItem *&item);
    // True, after telling the user, for a row of a program or script.
    bool RefusedAsRunnable(const QTreeWidgetItem *row);
    // The single selected row's file taken out of the cache, named with its type's extension, for
    // opening (the tool is marked busy): none when no single row is selected or the row is a
    // program or script (the user is told); an empty path when it could not be written.
    std::optional<QString> SelectedFileForOpening();
    // No browser of the user holds the cache open (the engine's profile lock is free).
    bool CacheIsFree() const;

    TPrefStore &Prefs;
    THelperClock &Clock;
    QList<TCacheEntry> m_entries;
    // The tool's own folder for files taken out of the cache and for the cookie copies; it goes
    // when the tool closes, but for the files handed on to other programs (m_handedOn).
    QString m_tempDir;
    QSet<QString> m_handedOn;
    void HandOn(const QString &file);
    void RemoveTempFiles();
    QWidget *m_fullScreen = nullptr;
    class QHBoxLayout *m_smallPicSlot = nullptr; // where the small picture panel sits
    TSoundPlayer *m_sound = nullptr;
};
