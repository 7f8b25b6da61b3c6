// The preference pages of the tools area's " User Prefs  " page: the folder and Antifreeze
// settings, the file-action list, the shared handlers of the pages' spin buttons and combo
// boxes, the folder choosers, the owner-drawn tabs, the buttons that open the warn-once,
// launcher and internet-option dialogs, and the bottom bar's switch. Nearly every control writes
// its setting to uprf.ini the moment it changes; there is no OK or Cancel.
#include "mainwindow/preferencepages.h"

#include "downloads/downloadsmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/controlhost.h"
#include "foundation/guardedstep.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/preferencepages.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/userfolders.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "foundation/imgbtn.h"
#include "navigation/navigationmodule.h"
#include "optoutsettings.h"
#include "platform/filedialogs.h"
#include "platform/modalseam.h"
#include "platform/zonemap.h"
#include "protection/protectionmodule.h"
#include "foundation/warnonce.h"
#include "windowhost.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

#include <iterator>
#include <memory>

// --- The window's part.

namespace {

const QString kPrf = QStringLiteral("prf");

// Where an empty folder key takes its folder from.
enum class TFolderDefault { DownloadFolder, PictureStore, Videos, WordProcessor };

// One folder setting: its edit box, its " Browse... " button, its key and its default.
struct TFolderSetting
{
    QLineEdit *TBrowserControls::TPrefPages::*edit;
    TImgBtn *TBrowserControls::TPrefPages::*button;
    const char *key;
    TFolderDefault fallback;
    const char *caption;
};

const TFolderSetting kFolderSettings[] = {
    { &TBrowserControls::TPrefPages::edFolderDLMgr, &TBrowserControls::TPrefPages::btnBrowseFolderDlgMgr, "defsvfdr", TFolderDefault::DownloadFolder,
      "Download Manager folder" },
    { &TBrowserControls::TPrefPages::edFolderSavePicsAs, &TBrowserControls::TPrefPages::btnBrowseFolderSavePicsAs, "usrchspsaf",
      TFolderDefault::PictureStore, "Save pictures in" },
    { &TBrowserControls::TPrefPages::edFolderCorvalSlideshow, &TBrowserControls::TPrefPages::btnBrowserFolderCorvalSlideshow, "dsspfldr1",
      TFolderDefault::PictureStore, "Slideshow pictures folder" },
    { &TBrowserControls::TPrefPages::edFolderSaveMediaAs, &TBrowserControls::TPrefPages::btnBrowseFolderSaveMediaAs, "UFd4sMas", TFolderDefault::Videos,
      "Save media files in" },
    { &TBrowserControls::TPrefPages::edFolderDMedia, &TBrowserControls::TPrefPages::btnBrowseFolderDMedia, "UFdDlfMda", TFolderDefault::Videos,
      "Downloaded media folder" },
    { &TBrowserControls::TPrefPages::edFolderPicStore, &TBrowserControls::TPrefPages::btnBrowseFolderPicStore, "UF4DPcStr1", TFolderDefault::PictureStore,
      "Picture Tool folder" },
    { &TBrowserControls::TPrefPages::edFolderWPDocs, &TBrowserControls::TPrefPages::btnBrowseFolderWPDocs, "UF4CwpDcs1", TFolderDefault::WordProcessor,
      "Word Processor documents folder" },
};

QString defaultFolder(TDownloadsModule &downloads, TFolderDefault fallback)
{
    switch (fallback) {
    case TFolderDefault::DownloadFolder: {
        QString folder;
        downloads.GetDefaultDownloadDirectory(folder);
        return folder;
    }
    case TFolderDefault::PictureStore:
        return sMyPicturesDir;
    case TFolderDefault::Videos:
        return sMyVideosDir;
    case TFolderDefault::WordProcessor:
        return sWPDocsDir;
    }
    return {};
}

// The folder into its edit box and the program's variable (the folders derived from it too).
void takeFolder(TBrowserControls::TPrefPages &pages, TPrefsSnapshot &prf, TDownloadsModule &downloads,
                const TFolderSetting &setting, const QString &folder)
{
    (pages.*setting.edit)->setText(folder);
    const QString key = QLatin1String(setting.key);
    prf.set(key, folder);
    if (setting.fallback == TFolderDefault::DownloadFolder)
        downloads.sDownloadFolder = folder;
    else if (key == QLatin1String("UF4DPcStr1"))
        SetPicturesFolder(folder);
    else if (key == QLatin1String("UF4CwpDcs1"))
        SetWPDocsFolder(folder);
}

// The hourglass while a page fills.
struct TWaitCursor
{
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// One of the program's own dialogs up and modal: the own-window and own-dialog marks and the
// cleanup helper's modal notice around it, taken down also after a failure.
template<class Show>
void runOwnModalDialog(TWindowHost &window, Show show)
{
    bOwnWindowOpening = true;
    bOwnDialogShowing = true;
    window.WriteSupplementalModelessFlag(false);
    GuardedStep(show);
    window.WriteSupplementalModelessFlag(true);
    bOwnDialogShowing = false;
    bOwnWindowOpening = false;
}

template<class T>
T *make(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *control = new T(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(x, y, w, h);
    return control;
}

TImgBtn *captionButton(QWidget *parent, const char *name, const QString &caption, int x, int y, int w, int h)
{
    TImgBtn *b = make<TImgBtn>(parent, name, x, y, w, h);
    b->setCaption(caption);
    return b;
}

// The internet options of this browser: there is no platform dialog for them, so this one holds
// what the protection feature keeps. The default trust level for new tabs is Cautious or
// Jungle-safe (a new tab is never trusted by default; a site is, through the trusted list). The
// user's trusted and restricted site lists are edited here: an entry is added or removed at once,
// as the zone service keeps the lists, whatever button closes the dialog. The process's feature
// switches are shown as they stand.
class TfrmInternetOptions : public QDialog
{
public:
    TfrmInternetOptions(TImgBtn *btnSetSecurityMode, TProtectionModule &protection, QWidget *owner)
        : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    {
        setObjectName(QStringLiteral("frmInternetOptions"));
        setWindowTitle(QStringLiteral("Corvalon Internet Options"));
        auto *column = new QVBoxLayout(this);
        column->addWidget(new QLabel(QStringLiteral("Default trust level for new tabs:"), this));
        auto *levels = new QButtonGroup(this);
        const int current = btnSetSecurityMode ? btnSetSecurityMode->Tag() : 3;
        for (const int level : { 3, 1 }) {
            auto *radio = new QRadioButton(TabPanelModel::TrustLevelName(level), this);
            radio->setObjectName(QStringLiteral("rbDefaultLevel%1").arg(level));
            radio->setChecked(level == (current == 1 ? 1 : 3));
            levels->addButton(radio, level);
            column->addWidget(radio);
        }
        m_levels = levels;
        auto *zones = new QLabel(this);
        zones->setObjectName(QStringLiteral("lblZones"));
        zones->setWordWrap(true);
        zones->setText(QStringLiteral(
            "Security zones: pages of a trusted site run at the Trusted-site level; pages of a restricted "
            "site are held at Jungle-safe, whatever their tab's level. Every other address runs at its "
            "tab's level."));
        column->addWidget(zones);
        auto *lists = new QHBoxLayout;
        addSiteList(lists, ZoneMap::Trusted, QStringLiteral("Trusted"), QStringLiteral("Trusted sites"));
        addSiteList(lists, ZoneMap::Untrusted, QStringLiteral("Restricted"), QStringLiteral("Restricted sites"));
        column->addLayout(lists, 1);
        auto *features = new QListWidget(this);
        features->setObjectName(QStringLiteral("listFeatureSwitches"));
        const auto &names = TProtectionModule::FeatureNames();
        // Only a switch the engine has a setting for is applied; the others are listed as asked.
        for (int i = 0; i < int(names.size()); ++i)
            features->addItem(
                QLatin1String(names[i]) +
                (protection.FeatureEnabled(i) ? QStringLiteral(": on") : QStringLiteral(": off")) +
                (TProtectionModule::FeatureHasEngineCounterpart(i) ? QString()
                                                                   : QStringLiteral("  (asked; no engine setting)")));
        features->setSelectionMode(QAbstractItemView::NoSelection);
        column->addWidget(features, 1);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto *ok = new QPushButton(QStringLiteral(" OK "), this);
        auto *cancel = new QPushButton(QStringLiteral(" Cancel "), this);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { done(1); });
        connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        column->addLayout(buttons);
        reloadSiteLists();
        resize(560, 600);
    }
    int ChosenLevel() const { return m_levels->checkedId(); }

private:
    struct SiteList
    {
        int zone = 0;
        QListWidget *list = nullptr;
        QLineEdit *edit = nullptr;
        QPushButton *remove = nullptr;
    };

    // One list with its caption, the edit box for a new entry and its two buttons.
    void addSiteList(QHBoxLayout *row, int zone, const QString &name, const QString &caption)
    {
        auto *box = new QVBoxLayout;
        box->addWidget(new QLabel(caption, this));
        SiteList s;
        s.zone = zone;
        s.list = new QListWidget(this);
        s.list->setObjectName(QStringLiteral("list%1Sites").arg(name));
        box->addWidget(s.list, 1);
        auto *entry = new QHBoxLayout;
        s.edit = new QLineEdit(this);
        s.edit->setObjectName(QStringLiteral("edit%1Site").arg(name));
        s.edit->setPlaceholderText(QStringLiteral("example.com, *.example.com"));
        auto *add = new QPushButton(QStringLiteral(" Add "), this);
        add->setObjectName(QStringLiteral("btnAdd%1Site").arg(name));
        s.remove = new QPushButton(QStringLiteral(" Remove "), this);
        s.remove->setObjectName(QStringLiteral("btnRemove%1Site").arg(name));
        entry->addWidget(s.edit, 1);
        entry->addWidget(add);
        entry->addWidget(s.remove);
        box->addLayout(entry);
        row->addLayout(box, 1);
        const int index = int(m_sites.size());
        m_sites.push_back(s);
        connect(add, &QPushButton::clicked, this, [this, index] { addSite(m_sites[index]); });
        connect(s.edit, &QLineEdit::returnPressed, this, [this, index] { addSite(m_sites[index]); });
        connect(s.remove, &QPushButton::clicked, this, [this, index] { removeSite(m_sites[index]); });
        connect(s.list, &QListWidget::currentRowChanged, this,
                [this, index](int row) { m_sites[index].remove->setEnabled(row >= 0); });
    }

    void addSite(const SiteList &s)
    {
        QString error;
        if (!ZoneMap::AddSite(s.zone, s.edit->text(), &error)) {
            SimpleCorvalWarningMessage(error, TfrmMessageDlg::Variant::MainWindow);
            return;
        }
        s.edit->clear();
        // An entry added to one list leaves the other.
        reloadSiteLists();
    }

    void removeSite(const SiteList &s)
    {
        const QListWidgetItem *item = s.list->currentItem();
        if (!item)
            return;
        if (!ZoneMap::RemoveSite(item->text()))
            SimpleCorvalWarningMessage(QStringLiteral("The site list could not be saved."),
                                       TfrmMessageDlg::Variant::MainWindow);
        reloadSiteLists();
    }

    void reloadSiteLists()
    {
        for (const SiteList &s : m_sites) {
            s.list->clear();
            s.list->addItems(ZoneMap::Sites(s.zone));
            s.remove->setEnabled(false);
        }
    }

    QButtonGroup *m_levels = nullptr;
    std::vector<SiteList> m_sites;
};

} // namespace

TPreferencePages::TPreferencePages(TWindowHost &window, TControlHost &host, TBrowserControls::TPanelStack &panels,
                                   TBrowserControls::TPrefPages &prefPages, TBrowserControls::TFeaturePages &featurePages,
                                   TBrowserControls::TStatusBar &statusBar, TBrowserControls::TTitleStrip &titleStrip,
                                   TBrowserControls::TToolsFrame &toolsFrame, TBrowserControls::TControlPanel &controlPanel,
                                   TPrefsSnapshot &prf, TPrefStore &prefStore, TPeer<TDownloadsModule> downloads,
                                   TPeer<TNavigationModule> navigation, TPeer<TProtectionModule> protection,
                                   TPeer<TGroupsModule> groups)
    : Window(window)
    , Host(host)
    , Panels(panels)
    , PrefPages(prefPages)
    , FeaturePages(featurePages)
    , StatusBar(statusBar)
    , TitleStrip(titleStrip)
    , ToolsFrame(toolsFrame)
    , ControlPanel(controlPanel)
    , Prf(prf)
    , PrefStore(prefStore)
    , Downloads(std::move(downloads))
    , Navigation(std::move(navigation))
    , Protection(std::move(protection))
    , Groups(std::move(groups))
{
}

void TPreferencePages::BuildPreferencePages(QMenu *popupTools, QLabel *Label57,
                                            QAction *&Changetitlebarcolorandanimationsettings1)
{
    // " Other Tricks  ": the two dialog buttons, right of the page's check boxes.
    PrefPages.btnOptOutSettings = captionButton(Panels.tsTricks, "btnOptOutSettings",
                                      QStringLiteral(" Second Chance Warning Settings... "), 440, 8, 270, 22);
    PrefPages.btnSessionLauncherSettings =
        captionButton(Panels.tsTricks, "btnSessionLauncherSettings", QStringLiteral(" Browser Session Launcher Settings... "),
                      440, 36, 270, 22);

    // " Downloads, File Actions  ": the file-action list under the download switches.
    PrefPages.ListViewMediaFiles = make<QTreeWidget>(Panels.tsMediaFileActions, "ListViewMediaFiles", 8, 70, 976, 300);
    PrefPages.ListViewMediaFiles->setRootIsDecorated(false);
    PrefPages.ListViewMediaFiles->setColumnCount(5);
    PrefPages.ListViewMediaFiles->setHeaderLabels({ QStringLiteral("Type"), QStringLiteral("Description"),
                                          QStringLiteral("Action"), QStringLiteral("Program"),
                                          QStringLiteral("Program location") });
    PrefPages.ListViewMediaFiles->header()->resizeSection(0, 60);
    PrefPages.ListViewMediaFiles->header()->resizeSection(1, 200);
    PrefPages.ListViewMediaFiles->header()->resizeSection(2, 260);
    PrefPages.ListViewMediaFiles->header()->resizeSection(3, 160);

    // "Folders, Antifreeze": the Antifreeze settings and the seven folders, right of the page's
    // other controls.
    QWidget *page = Panels.tsFoldersAntifreeze;
    PrefPages.cbxEnableCorvalAntifreeze = make<QCheckBox>(page, "cbxEnableCorvalAntifreeze", 440, 8, 420, 18);
    PrefPages.cbxEnableCorvalAntifreeze->setText(QStringLiteral("Enable CVN Antifreeze"));
    make<QLabel>(page, "lblInitialAntifreezeMinutes", 440, 32, 250, 18)
        ->setText(QStringLiteral("First check after (minutes):"));
    PrefPages.comboInitialAntifreezeMinutes = make<QComboBox>(page, "comboInitialAntifreezeMinutes", 700, 30, 70, 22);
    PrefPages.comboInitialAntifreezeMinutes->addItems(AntifreezeComboItems(TAntifreezeCombo::InitialMinutes));
    make<QLabel>(page, "lblIgnoreAWhileMinutes", 440, 58, 250, 18)
        ->setText(QStringLiteral("Wait a while means (minutes):"));
    PrefPages.comboIgnoreAWhileMinutes = make<QComboBox>(page, "comboIgnoreAWhileMinutes", 700, 56, 70, 22);
    PrefPages.comboIgnoreAWhileMinutes->addItems(AntifreezeComboItems(TAntifreezeCombo::IgnoreAWhileMinutes));
    int y = 88;
    for (const TFolderSetting &setting : kFolderSettings) {
        make<QLabel>(page, "", 440, y, 420, 16)->setText(QLatin1String(setting.caption));
        PrefPages.*setting.edit = make<QLineEdit>(page, "", 440, y + 16, 420, 20);
        (PrefPages.*setting.button) = captionButton(page, "", QStringLiteral(" Browse... "), 866, y + 16, 80, 20);
        y += 40;
    }
    // The Antifreeze note under the folders (the page has no height yet where the note is made).
    if (Label57)
        Label57->setGeometry(440, y + 4, 500, 18);
    PrefPages.edFolderDLMgr->setObjectName(QStringLiteral("edFolderDLMgr"));
    PrefPages.edFolderSavePicsAs->setObjectName(QStringLiteral("edFolderSavePicsAs"));
    PrefPages.edFolderCorvalSlideshow->setObjectName(QStringLiteral("edFolderCorvalSlideshow"));
    PrefPages.edFolderSaveMediaAs->setObjectName(QStringLiteral("edFolderSaveMediaAs"));
    PrefPages.edFolderDMedia->setObjectName(QStringLiteral("edFolderDMedia"));
    PrefPages.edFolderPicStore->setObjectName(QStringLiteral("edFolderPicStore"));
    PrefPages.edFolderWPDocs->setObjectName(QStringLiteral("edFolderWPDocs"));
    PrefPages.btnBrowseFolderDlgMgr->setObjectName(QStringLiteral("btnBrowseFolderDlgMgr"));
    PrefPages.btnBrowseFolderSavePicsAs->setObjectName(QStringLiteral("btnBrowseFolderSavePicsAs"));
    PrefPages.btnBrowserFolderCorvalSlideshow->setObjectName(QStringLiteral("btnBrowserFolderCorvalSlideshow"));
    PrefPages.btnBrowseFolderSaveMediaAs->setObjectName(QStringLiteral("btnBrowseFolderSaveMediaAs"));
    PrefPages.btnBrowseFolderDMedia->setObjectName(QStringLiteral("btnBrowseFolderDMedia"));
    PrefPages.btnBrowseFolderPicStore->setObjectName(QStringLiteral("btnBrowseFolderPicStore"));
    PrefPages.btnBrowseFolderWPDocs->setObjectName(QStringLiteral("btnBrowseFolderWPDocs"));

    // The menu entries: the preference pages and the internet options at the end of the tools
    // menu, the title-bar look's page in the title bar's menu.
    PrefPages.CorvalUserOptions1 = new QAction(QStringLiteral("Corval User Options"), popupTools);
    PrefPages.CorvalUserOptions1->setObjectName(QStringLiteral("CorvalUserOptions1"));
    PrefPages.InternetOptions1 = new QAction(QStringLiteral(" Internet Options"), popupTools);
    PrefPages.InternetOptions1->setObjectName(QStringLiteral("InternetOptions1"));
    popupTools->addSeparator();
    popupTools->addActions({ PrefPages.CorvalUserOptions1, PrefPages.InternetOptions1 });
    Changetitlebarcolorandanimationsettings1 =
        TitleStrip.popupTitleBar->addAction(QStringLiteral("Change titlebar color and animation settings"));
    Changetitlebarcolorandanimationsettings1->setObjectName(QStringLiteral("Changetitlebarcolorandanimationsettings1"));

    // Every control to its handler.
    for (TSpinButton *spin : { PrefPages.spinThumbDelay, FeaturePages.spinHarvestDiscard }) {
        QObject::connect(spin, &TSpinButton::UpClick, &Window.Window(), [this, spin] { GenericSpinUpClick(spin); });
        QObject::connect(spin, &TSpinButton::DownClick, &Window.Window(), [this, spin] { GenericSpinDownClick(spin); });
    }
    for (QComboBox *combo : { PrefPages.comboInitialAntifreezeMinutes, PrefPages.comboIgnoreAWhileMinutes })
        QObject::connect(combo, &QComboBox::currentIndexChanged, &Window.Window(), [this, combo] { comboGenericComboChange(combo); });
    for (const TFolderSetting &setting : kFolderSettings) {
        TImgBtn *button = PrefPages.*setting.button;
        QObject::connect(button, &TImgBtn::clicked, &Window.Window(), [this, button] { btnBrowseToSetUserFolderClick(button); });
    }
    QObject::connect(PrefPages.btnOptOutSettings, &TImgBtn::clicked, &Window.Window(), [this] { btnOptOutSettingsClick(PrefPages.btnOptOutSettings); });
    QObject::connect(PrefPages.btnSessionLauncherSettings, &TImgBtn::clicked, &Window.Window(),
            [this] { btnSessionLauncherSettingsClick(PrefPages.btnSessionLauncherSettings); });
    QObject::connect(StatusBar.btnControlBottomOnOFF, &TImgBtn::clicked, &Window.Window(),
            [this] { btnControlBottomOnOFFClick(StatusBar.btnControlBottomOnOFF); });
    QObject::connect(PrefPages.InternetOptions1, &QAction::triggered, &Window.Window(), [this] { btnInternetOptionsClick(PrefPages.InternetOptions1); });
    Panels.pcUserPrefs->DrawTab = [this](QPainter &p, int index, const QRect &rect, bool active) {
        pcUserPrefsDrawTab(Panels.pcUserPrefs, p, index, rect, active);
    };
    QObject::connect(Panels.pcUserPrefs, &QStackedWidget::currentChanged, &Window.Window(), [this] { pcUserPrefsChange(); });
}

// --- Spin buttons.

namespace {

struct TSpinSetting
{
    TSpinButton *spin;
    QLabel *label;
    int defaultValue;
};

} // namespace

static void stepSpin(TBrowserControls::TFeaturePages &featurePages, TBrowserControls::TPrefPages &prefPages,
                     TControlHost &host, TPrefsSnapshot &prf, TPrefStore &prefStore, QObject *sender, bool up)
{
    const TSpinSetting spins[] = { { featurePages.spinHarvestDiscard, featurePages.lblEditDiscard, 10 },
                                   { prefPages.spinThumbDelay, prefPages.lblThumbDelay, 40 } };
    for (const TSpinSetting &s : spins) {
        if (s.spin != sender || !s.label)
            continue;
        const int value = StepSpinValue(s.label->text(), s.defaultValue, up);
        s.label->setText(QString::number(value));
        // The discard count is written from its label when the window hides; the preview delay
        // at each step.
        if (s.spin == prefPages.spinThumbDelay) {
            host.TabStrip.iTabThumbDelay = value;
            prf.set(QStringLiteral("TbThbPrvDelai"), value);
            prefStore.Write(prf::TbThbPrvDelai, value);
        }
    }
}

void TPreferencePages::GenericSpinUpClick(QObject *sender)
{
    GuardedStep([&] { stepSpin(FeaturePages, PrefPages, Host, Prf, PrefStore, sender, true); });
}

void TPreferencePages::GenericSpinDownClick(QObject *sender)
{
    GuardedStep([&] { stepSpin(FeaturePages, PrefPages, Host, Prf, PrefStore, sender, false); });
}

// --- Combo boxes.

void TPreferencePages::comboGenericComboChange(QObject *sender)
{
    if (bStartingUp)
        return;
    GuardedStep([&] {
        const TPrefKey<int> *key = nullptr;
        int ms = 0;
        if (sender == PrefPages.comboInitialAntifreezeMinutes) {
            key = &prf::InitCAgRspCk;
            ms = AntifreezeComboMilliseconds(TAntifreezeCombo::InitialMinutes,
                                             PrefPages.comboInitialAntifreezeMinutes->currentIndex());
        } else if (sender == PrefPages.comboIgnoreAWhileMinutes) {
            key = &prf::AWhlCAgRspCk;
            ms = AntifreezeComboMilliseconds(TAntifreezeCombo::IgnoreAWhileMinutes,
                                             PrefPages.comboIgnoreAWhileMinutes->currentIndex());
        } else {
            return;
        }
        Prf.set(QLatin1String(key->key), ms);
        PrefStore.Write(*key, ms);
    });
}

// --- Folder choosers.

void TPreferencePages::btnBrowseToSetUserFolderClick(QObject *sender)
{
    GuardedStep([&] {
        const TFolderSetting *setting = nullptr;
        for (const TFolderSetting &s : kFolderSettings)
            if (PrefPages.*s.button == sender)
                setting = &s;
        if (!setting)
            return;
        QString folder = FileDialogs::folderName(&Window.Window(), QStringLiteral("Select Folder"), (PrefPages.*setting->edit)->text());
        if (folder.isEmpty())
            return;
        folder = FolderWithTrailingSeparator(folder);
        takeFolder(PrefPages, Prf, *Downloads, *setting, folder);
        // A stored download folder is announced; the download manager's window follows it.
        PrefStore.Write(TPrefKey<QString>(kPrefsSection, setting->key), folder);
    });
}

void TPreferencePages::PopulateFolderAndAntifreezeSettingsInUserPrefs()
{
    TBrowserControls::TPrefPages &b = PrefPages;
    // The controls are set without their change handlers; the blockers go also after a failure.
    const QSignalBlocker quietSwitch(b.cbxEnableCorvalAntifreeze);
    const QSignalBlocker quietInitial(b.comboInitialAntifreezeMinutes);
    const QSignalBlocker quietIgnore(b.comboIgnoreAWhileMinutes);
    GuardedStep([&] {
        bool ok = true;
        const TMemIniFile ini(UserPrefStore().FileName(), &ok);
        const bool neverShow =
            ini.ReadBool(QLatin1String(kWarnOnceSection), QLatin1String(kNeverShowAntifreezeKey), false);
        const int initial = ini.ReadInteger(kPrf, QStringLiteral("InitCAgRspCk"), 60000);
        const int ignore = ini.ReadInteger(kPrf, QStringLiteral("AWhlCAgRspCk"), 180000);
        for (const TFolderSetting &setting : kFolderSettings) {
            QString folder = ini.ReadString(kPrf, QLatin1String(setting.key), QString());
            if (folder.isEmpty())
                folder = defaultFolder(*Downloads, setting.fallback);
            takeFolder(PrefPages, Prf, *Downloads, setting, folder);
        }
        b.cbxEnableCorvalAntifreeze->setChecked(!neverShow);
        b.comboInitialAntifreezeMinutes->setCurrentIndex(
            AntifreezeComboIndex(TAntifreezeCombo::InitialMinutes, initial));
        b.comboIgnoreAWhileMinutes->setCurrentIndex(
            AntifreezeComboIndex(TAntifreezeCombo::IgnoreAWhileMinutes, ignore));
    });
}

// --- The file-action list.

void TPreferencePages::PopulateFileTypesInUserPrefs()
{
    if (!PrefPages.ListViewMediaFiles)
        return;
    QTreeWidget *list = PrefPages.ListViewMediaFiles;
    list->clear();
    list->setUpdatesEnabled(false);
    GuardedStep([&] {
        for (const TFileTypeRow &row : FileActionTypes()) {
            const QString ext = QString::fromLatin1(row.extension).toLower();
            int action = 0;
            QString program;
            if (!TDownloadsModule::ReadCorvalUserMediaFilePreferenceFromRegistry(sUserName, QLatin1Char('.') + ext,
                                                                                 action, program))
                action = 0;
            const bool showsProgram = FileActionShowsProgram(action);
            new QTreeWidgetItem(
                list,
                { ext, QString::fromLatin1(row.description), FileActionText(action),
                  showsProgram ? TDownloadsModule::GetCommonNameOfViewerEXEIfAvailable(program) : QString(),
                  showsProgram ? program : QString() });
        }
    });
    list->setUpdatesEnabled(true);
}

// --- The pages and their tabs.

void TPreferencePages::pcUserPrefsChange()
{
    TTabSheet *page = Panels.pcUserPrefs->ActivePage();
    GuardedStep([&] {
        if (page == Panels.tsFlaggerGestures) {
            if (!Navigation->bFlagWordListsLoaded)
                Navigation->LoadVedaVuzoFlagWordsFile();
        } else if (page == Panels.tsMediaFileActions) {
            TWaitCursor hourglass;
            PopulateFileTypesInUserPrefs();
        } else if (page == Panels.tsPopups) {
            Protection->SetUserPrefPopupPageControls();
        } else if (page == Panels.tsFoldersAntifreeze) {
            TWaitCursor hourglass;
            PopulateFolderAndAntifreezeSettingsInUserPrefs();
        }
    });
}

void TPreferencePages::pcUserPrefsDrawTab(TPageControl *pages, QPainter &p, int index, const QRect &rect, bool active)
{
    if (!pages)
        return;
    const auto *sheet = qobject_cast<const TTabSheet *>(pages->widget(index));
    QString caption = sheet ? sheet->Caption : QString();
    caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    const TImage *pattern = active ? ToolsFrame.imagePToolTabActive : ToolsFrame.imagePToolTabInactive;
    if (pattern && pattern->hasPicture()) {
        QBrush brush(pattern->Picture());
        brush.setTransform(QTransform::fromTranslate(rect.x(), rect.y()));
        p.fillRect(rect, brush);
    }
    QFont f(sInterfaceFontName.isEmpty() ? QApplication::font().family() : sInterfaceFontName);
    f.setPointSize(8);
    f.setBold(active);
    p.setFont(f);
    // Active: red 29, green 52, blue 216; the others white.
    p.setPen(active ? QColor(29, 52, 216) : QColor(Qt::white));
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawText(rect, Qt::AlignCenter, caption);
}

// --- The dialogs the pages open.

void TPreferencePages::btnOptOutSettingsClick(QObject *)
{
    runOwnModalDialog(Window, [this] {
        const auto form = std::make_unique<TfrmOptOutSettings>(sUserKvdatDir, &Window.Window());
        form->ShowModal();
    });
}

void TPreferencePages::btnSessionLauncherSettingsClick(QObject *)
{
    runOwnModalDialog(Window, [this] { Groups->ShowLaunchSettingsDialog(); });
}

void TPreferencePages::btnInternetOptionsClick(QObject *)
{
    if (bStartingUp)
        return;
    Window.HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    if (!Host.Slots.pGlobalActiveTabsWB)
        return;
    int level = 0;
    runOwnModalDialog(Window, [&] {
        TfrmInternetOptions dialog(ControlPanel.btnSetSecurityMode, *Protection, &Window.Window());
        ModalRequest request;
        request.kind = QStringLiteral("internetOptions");
        request.title = dialog.windowTitle();
        request.initial = QString::number(ControlPanel.btnSetSecurityMode->Tag());
        const ModalAnswer answer =
            ModalSeam::runDialog(dialog, request, 2, [&](ModalAnswer &a) { a.index = dialog.ChosenLevel(); });
        if (answer.result == 1)
            level = answer.index;
    });
    // New tabs open Cautious or Jungle-safe: Trusted-site is never their default.
    GuardedStep([&] {
        if ((level == 1 || level == 3) && level != ControlPanel.btnSetSecurityMode->Tag())
            Protection->ChangeTrustLevelButtonAndLevelTo(level);
    });
    // The site lists may have changed: the active tab's zone icon shows its zone again. (The
    // zone service reads the lists at every look-up; there are no platform managers to make
    // again.)
    GuardedStep([&] { Protection->RefreshActiveTabZoneIcon(); });
}

// --- The bottom bar.

void TPreferencePages::btnControlBottomOnOFFClick(QObject *)
{
    if (bStartingUp || !Host.Run.bMultiLoadComplete)
        return;
    TUpdateLockScope lock(&Window.Window(), TUpdateLockForm::MainWindow);
    GuardedStep([&] {
        const bool show = StatusBar.btnControlBottomOnOFF->Tag() != 1;
        StatusBar.btnControlBottomOnOFF->setTag(show ? 1 : 0);
        ShowHideBottomControls(show);
    });
}

void TPreferencePages::ShowHideBottomControls(bool show)
{
    GuardedStep([&] {
        // The area below the pages grows or shrinks by what the bar gains or loses, so a bar
        // that already has its height changes nothing.
        const int change = (show ? 32 : 0) - Panels.pnlBottomControls->height();
        if (change != 0) {
            Panels.pnlBottomControls->resize(Panels.pnlBottomControls->width(), show ? 32 : 0);
            Panels.pnlBigBottom->resize(Panels.pnlBigBottom->width(), qMax(0, Panels.pnlBigBottom->height() + change));
        }
        if (!bStartingUp)
            Window.ResizeMasterPanels();
    });
    Prf.set(QStringLiteral("bctls"), show);
    if (!bStartingUp)
        PrefStore.Write(prf::bctls, show);
}
