// The preference pages of the tools area's " User Prefs  " page: the folder and Antifreeze
// settings, the file-action list, the shared handlers of the pages' spin buttons and combo
// boxes, the folder choosers, the owner-drawn tabs, the buttons that open the warn-once,
// launcher and internet-option dialogs, and the bottom bar's switch; the settings step of the
// window's creation (the [prf] values shown in the preference controls and feature buttons, the
// home page, the first run of a user). Nearly every control writes its setting to uprf.ini the
// moment it changes; there is no OK or Cancel.
#include "mainwindow/preferencepages.h"
#include "controlindex.h"

#include "browserframestate.h"
#include "browsersettings.h"
#include "cleanscreen.h"
#include "cvnform.h"
#include "desktopintegration.h"
#include "downloads/downloadsmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/controlhost.h"
#include "foundation/ellipsislabel.h"
#include "foundation/floatingpanelsport.h"
#include "foundation/gradient.h"
#include "foundation/guardedstep.h"
#include "foundation/helpercontrol.h"
#include "foundation/imgbtn.h"
#include "foundation/inputhelpers.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "foundation/pagecontrol.h"
#include "foundation/preferencepages.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "foundation/startupglobals.h"
#include "foundation/tabpanel.h"
#include "foundation/texthelpers.h"
#include "foundation/userfolders.h"
#include "foundation/warnonce.h"
#include "foundation/windowupdatelock.h"
#include "groups/groupsmodule.h"
#include "mastertimer.h"
#include "mousegestures.h"
#include "navigation/navigationmodule.h"
#include "news/newsmodule.h"
#include "optoutsettings.h"
#include "pictures/picturesmodule.h"
#include "platform/filedialogs.h"
#include "platform/modalseam.h"
#include "platform/zonemap.h"
#include "protection/protectionmodule.h"
#include "slots/tabslotsmodule.h"
#include "startrecords.h"
#include "titlebar.h"
#include "windowhost.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

#include <iterator>
#include <memory>

// --- The window's part.

namespace {

// Section name for the direct TMemIniFile reads on the folders page. The typed writes elsewhere
// carry their section in the key object or name it with kPrefsSection.
const QString kPrf = QStringLiteral("prf");

// Where an empty folder key takes its folder from.
enum class TFolderDefault { DownloadFolder, PictureStore, Videos, WordProcessor };

// One folder setting: its edit box, its " Browse... " button, its key and its default.
struct TFolderSetting
{
    // Pointers to members, not to widgets: the table is constant and exists before
    // BuildPreferencePages has made a control. A row is resolved against the live pages with
    // pages.*setting.edit.
    QLineEdit *TBrowserControls::TPrefPages::*edit;
    TImgBtn *TBrowserControls::TPrefPages::*button;
    // Besides naming the stored value, the key tells rows with the same default apart in
    // takeFolder.
    const char *key;
    TFolderDefault fallback;
    const char *caption;
};

// One row drives four places: the building of the page, the Browse button's look-up, the filling
// from the file and the hand-over in takeFolder. The order of the rows is their order down the
// page. A new row also needs its two fields in TPrefPages and two object-name lines in
// BuildPreferencePages.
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

// Asked when a folder key is missing or empty. The globals and the download module are read at the
// moment of the call, so a default that has moved since the last look is picked up.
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
    // The three steps hold the same string: the edit box, the snapshot and, for some rows, the
    // running module. Nothing is written to PrefStore here; btnBrowseToSetUserFolderClick does
    // that itself, while the filling of the page leaves a default unwritten.
    const QString key = QLatin1String(setting.key);
    prf.set(key, folder);
    // The download row is known by its default, since no other row uses it. Three rows share
    // PictureStore, so the picture folder is picked by its key instead: the slideshow and
    // save-pictures rows stop at the edit box and the snapshot and do not move the program's
    // picture folder.
    if (setting.fallback == TFolderDefault::DownloadFolder)
        downloads.SetDownloadFolder(folder);
    else if (key == QLatin1String("UF4DPcStr1"))
        SetPicturesFolder(folder);
    else if (key == QLatin1String("UF4CwpDcs1"))
        SetWPDocsFolder(folder);
}

// The hourglass while a page fills.
struct TWaitCursor
{
    // Qt keeps override cursors on a stack, so each set needs its restore. Tying the pair to a
    // scope gives the old cursor back on early returns and exceptions too.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// One of the program's own dialogs up and modal: the own-window and own-dialog marks and the
// cleanup helper's modal notice around it, taken down also after a failure.
template<class Show>
void runOwnModalDialog(TWindowHost &window, Show show)
{
    // The marks are plain booleans, not counts. An inner call would clear them while the outer
    // dialog is still up, so a dialog shown through here must not open another one the same way.
    bOwnWindowOpening = true;
    bOwnDialogShowing = true;
    window.WriteSupplementalModelessFlag(false);
    GuardedStep(show);
    window.WriteSupplementalModelessFlag(true);
    bOwnDialogShowing = false;
    bOwnWindowOpening = false;
}

// T needs a constructor that takes just the parent. The parent owns the control, and the position
// is relative to it. An empty name is allowed; the folder rows are made that way and named
// afterwards.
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
        // The default level has no variable of its own in this dialog: it is the Tag of the
        // security-mode button. Without a button the dialog starts at 3.
        const int current = btnSetSecurityMode ? btnSetSecurityMode->Tag() : 3;
        // The level itself is the button's id in the group, so checkedId() gives the level
        // straight back and no second mapping is needed.
        for (const int level : { 3, 1 }) {
            auto *radio = new QRadioButton(TabPanelModel::TrustLevelName(level), this);
            radio->setObjectName(QStringLiteral("rbDefaultLevel%1").arg(level));
            // One of the two radio buttons must start ticked. A current level of 1 ticks 1; 3, 2
            // or anything else ticks 3.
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
        // The index i is shared by the name list, FeatureEnabled and FeatureHasEngineCounterpart,
        // so the three must keep the same order. The line text is fixed when the dialog opens.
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
        // The result codes are this dialog's own: 1 for OK, 2 for Cancel. Escape and the title
        // bar's close button reject with Qt's 0. btnInternetOptionsClick takes over the level on 1
        // alone, so the other ways out leave it unchanged.
        connect(ok, &QPushButton::clicked, this, [this] { done(1); });
        connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        column->addLayout(buttons);
        // Must come after both addSiteList calls: it walks m_sites, which those calls fill.
        reloadSiteLists();
        resize(560, 600);
    }
    // Can be read as long as the dialog lives. The constructor has ticked one button of an
    // exclusive group, so the answer is 3 or 1 and not Qt's -1 for no choice.
    int ChosenLevel() const { return m_levels->checkedId(); }

private:
    // The widgets belong to the dialog through their Qt parent; the struct just points at them and
    // can be copied freely.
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
        // The object names are built from the short name: "Trusted" gives listTrustedSites,
        // editTrustedSite, btnAddTrustedSite and btnRemoveTrustedSite.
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
        // The handlers capture the index and not a reference to the entry. Adding the second list
        // can make the vector move its elements, which would leave a reference to the first one
        // dangling.
        const int index = int(m_sites.size());
        m_sites.push_back(s);
        connect(add, &QPushButton::clicked, this, [this, index] { addSite(m_sites[index]); });
        connect(s.edit, &QLineEdit::returnPressed, this, [this, index] { addSite(m_sites[index]); });
        connect(s.remove, &QPushButton::clicked, this, [this, index] { removeSite(m_sites[index]); });
        // The Remove button follows the selection: a current row of -1 means that no entry is
        // chosen. The entry is already in m_sites here, so the handler finds its button whenever
        // the signal comes.
        connect(s.list, &QListWidget::currentRowChanged, this,
                [this, index](int row) { m_sites[index].remove->setEnabled(row >= 0); });
    }

    void addSite(const SiteList &s)
    {
        QString error;
        // The typed text goes to the zone service as it stands, and the service decides whether it
        // is an entry. On refusal its message is shown and the text stays in the box, so that the
        // user can correct it.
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
        // The entry's text is enough to remove it; no zone is passed, as an entry stands in one of
        // the two lists at a time. The text is taken before the reload below, which deletes the
        // list item.
        if (!ZoneMap::RemoveSite(item->text()))
            SimpleCorvalWarningMessage(QStringLiteral("The site list could not be saved."),
                                       TfrmMessageDlg::Variant::MainWindow);
        // Reloaded after a failed removal as well, so the list shows what the service really holds
        // and not what was asked for.
        reloadSiteLists();
    }

    void reloadSiteLists()
    {
        // Both lists are refilled, because a change to one can take an entry out of the other.
        // Clearing drops the selection; Remove is disabled explicitly because the first fill of an
        // empty list signals no change of row.
        for (const SiteList &s : m_sites) {
            s.list->clear();
            s.list->addItems(ZoneMap::Sites(s.zone));
            s.remove->setEnabled(false);
        }
    }

    // Button ids are trust levels. Set in the constructor and owned by the dialog.
    QButtonGroup *m_levels = nullptr;
    std::vector<SiteList> m_sites;
};

// Sets a control's tick, only when it differs (a change runs its handler).
void setTicked(QAbstractButton *control, bool ticked)
{
    // A null control is passed by, so callers may hand over the result of a look-up that found
    // nothing.
    if (control && control->isChecked() != ticked)
        control->setChecked(ticked);
}

} // namespace

// Just stores what it is given: no control is touched and no setting is read, so it may run before
// the preference controls exist. BuildPreferencePages has to run before the other methods, since
// they use the controls it makes.
TPreferencePages::TPreferencePages(
    TWindowHost &window, TControlHost &host, TBrowserControls::TPanelStack &panels,
    TBrowserControls::TPrefPages &prefPages, TBrowserControls::TFeaturePages &featurePages,
    TBrowserControls::TStatusBar &statusBar, TBrowserControls::TTitleStrip &titleStrip,
    TBrowserControls::TToolsFrame &toolsFrame, TBrowserControls::TControlPanel &controlPanel, TPrefsSnapshot &prf,
    TPrefStore &prefStore, TPeer<TDownloadsModule> downloads, TPeer<TNavigationModule> navigation,
    TPeer<TProtectionModule> protection, TPeer<TGroupsModule> groups, TBrowserControls::TTemplates &templates,
    TBrowserControls::TReminder &reminder, TBrowserFrameState &state, TTitleBar &titleBar, TCleanScreen &cleanScreen,
    TStartRecords &startRecords, TPeer<TMasterTimer> masterTimer, TPeer<TTabSlotsModule> tabSlots,
    TPeer<TPicturesModule> pictures, TPeer<TNewsModule> news, TPeer<TMouseGestures> gestures, TPeer<TLayoutPort> layout,
    TPeer<TFloatingPanelsPort> floatingPanels)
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
    , Templates(templates)
    , Reminder(reminder)
    , State(state)
    , TitleBar(titleBar)
    , CleanScreen(cleanScreen)
    , StartRecords(startRecords)
    , MasterTimer(std::move(masterTimer))
    , TabSlots(std::move(tabSlots))
    , Pictures(std::move(pictures))
    , News(std::move(news))
    , Gestures(std::move(gestures))
    , Layout(std::move(layout))
    , FloatingPanels(std::move(floatingPanels))
{
}

// Makes the controls that belong to these pages and wires them. The tab sheets, the two spin
// buttons, the bottom-bar button, the title-bar menu and the page control are not made here and
// must exist already. Run it once: a second run would add the controls and menu entries again.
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
    // Shown as a flat table. The column order set here is the order in which
    // PopulateFileTypesInUserPrefs hands over its texts.
    PrefPages.ListViewMediaFiles->setRootIsDecorated(false);
    PrefPages.ListViewMediaFiles->setColumnCount(5);
    PrefPages.ListViewMediaFiles->setHeaderLabels(
        { QStringLiteral("File Extension"), QStringLiteral("File Type"), QStringLiteral("Corval User-defined Action"),
          QStringLiteral("Program Used to View/Open"), QStringLiteral("Program Location") });
    // In-place editing is off, which leaves the double click free to open the file-type editor.
    PrefPages.ListViewMediaFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PrefPages.ListViewMediaFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A file type's stored action is changed or reset in the file-type editor.
    {
        TImgBtn *edit = captionButton(Panels.tsMediaFileActions, "btnEditSelectedFileType",
                                      QStringLiteral("Edit or Reset Selected File Type..."), 8, 374, 260, 22);
        QTreeWidget *list = PrefPages.ListViewMediaFiles;
        // The window is the context object of the connections in this method: Qt drops them when
        // the window is destroyed. The handlers also hold this object by pointer, so it has to
        // live as long as they can fire.
        QObject::connect(edit, &TImgBtn::clicked, &Window.Window(),
                         [this, list] { Downloads->btnEditSelectedFileTypeClick(list); });
        QObject::connect(list, &QTreeWidget::itemDoubleClicked, &Window.Window(),
                         [this, list] { Downloads->btnEditSelectedFileTypeClick(list); });
    }
    // Four of the five columns get a fixed start width, 680 pixels together. The last section of a
    // tree's header stretches by default, so the program location takes what is left of the 976.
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
    // The item texts come from the same helper family that turns an index into milliseconds and
    // back, so a combo's row number carries the meaning. Filling an empty combo selects row 0 and
    // signals a change; the handler is connected further down and therefore does not see it.
    PrefPages.comboInitialAntifreezeMinutes->addItems(AntifreezeComboItems(TAntifreezeCombo::InitialMinutes));
    make<QLabel>(page, "lblIgnoreAWhileMinutes", 440, 58, 250, 18)
        ->setText(QStringLiteral("Wait a while means (minutes):"));
    PrefPages.comboIgnoreAWhileMinutes = make<QComboBox>(page, "comboIgnoreAWhileMinutes", 700, 56, 70, 22);
    PrefPages.comboIgnoreAWhileMinutes->addItems(AntifreezeComboItems(TAntifreezeCombo::IgnoreAWhileMinutes));
    // Each folder takes 40 pixels: its caption at y and the edit box with its button 16 below. The
    // seven rows start at 88, 128 and so on up to 328, which leaves y at 368 after the loop and
    // puts the note at 372.
    int y = 88;
    for (const TFolderSetting &setting : kFolderSettings) {
        make<QLabel>(page, "", 440, y, 420, 16)->setText(QLatin1String(setting.caption));
        // Creates the widget and stores it in the field that the row points at. From here on that
        // field is valid for takeFolder and the Browse handler.
        PrefPages.*setting.edit = make<QLineEdit>(page, "", 440, y + 16, 420, 20);
        (PrefPages.*setting.button) = captionButton(page, "", QStringLiteral(" Browse... "), 866, y + 16, 80, 20);
        y += 40;
    }
    // The Antifreeze note under the folders (the page has no height yet where the note is made).
    if (Label57)
        Label57->setGeometry(440, y + 4, 500, 18);
    // The table holds no object names, so the fourteen controls made with empty names are named
    // one by one here.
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
    // The entry belongs to the title bar's menu and goes back to the caller through the reference
    // parameter.
    Changetitlebarcolorandanimationsettings1 =
        TitleStrip.popupTitleBar->addAction(QStringLiteral("Change titlebar color and animation settings"));
    Changetitlebarcolorandanimationsettings1->setObjectName(QStringLiteral("Changetitlebarcolorandanimationsettings1"));

    // Every control to its handler.
    for (TSpinButton *spin : { PrefPages.spinThumbDelay, FeaturePages.spinHarvestDiscard }) {
        // The spin button is captured by value, as the loop variable is gone when the signal
        // comes. It is passed on as the sender, by which stepSpin finds its label.
        QObject::connect(spin, &TSpinButton::UpClick, &Window.Window(), [this, spin] { GenericSpinUpClick(spin); });
        QObject::connect(spin, &TSpinButton::DownClick, &Window.Window(), [this, spin] { GenericSpinDownClick(spin); });
    }
    // Connected after the combos were filled, so that filling them does not count as a choice of
    // the user.
    for (QComboBox *combo : { PrefPages.comboInitialAntifreezeMinutes, PrefPages.comboIgnoreAWhileMinutes })
        QObject::connect(combo, &QComboBox::currentIndexChanged, &Window.Window(), [this, combo] { comboGenericComboChange(combo); });
    for (const TFolderSetting &setting : kFolderSettings) {
        // The button is the sender by which btnBrowseToSetUserFolderClick finds the row again, so
        // one handler serves all seven folders.
        TImgBtn *button = PrefPages.*setting.button;
        QObject::connect(button, &TImgBtn::clicked, &Window.Window(), [this, button] { btnBrowseToSetUserFolderClick(button); });
    }
    QObject::connect(PrefPages.btnOptOutSettings, &TImgBtn::clicked, &Window.Window(), [this] { btnOptOutSettingsClick(PrefPages.btnOptOutSettings); });
    QObject::connect(PrefPages.btnSessionLauncherSettings, &TImgBtn::clicked, &Window.Window(),
            [this] { btnSessionLauncherSettingsClick(PrefPages.btnSessionLauncherSettings); });
    QObject::connect(StatusBar.btnControlBottomOnOFF, &TImgBtn::clicked, &Window.Window(),
            [this] { btnControlBottomOnOFFClick(StatusBar.btnControlBottomOnOFF); });
    QObject::connect(PrefPages.InternetOptions1, &QAction::triggered, &Window.Window(), [this] { btnInternetOptionsClick(PrefPages.InternetOptions1); });
    // The page control calls this back for each tab it paints. The active flag it passes picks the
    // pattern, the weight and the color of the text.
    Panels.pcUserPrefs->DrawTab = [this](QPainter &p, int index, const QRect &rect, bool active) {
        pcUserPrefsDrawTab(Panels.pcUserPrefs, p, index, rect, active);
    };
    // Pages are filled when they are shown, not when they are built; this connection is what fills
    // them.
    QObject::connect(Panels.pcUserPrefs, &QStackedWidget::currentChanged, &Window.Window(), [this] { pcUserPrefsChange(); });
}

// --- Spin buttons.

namespace {

// Ties a spin button to the label that shows its number. The label's text is the value: no
// separate variable is read when it is stepped.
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
    // Built at each call, since it holds the live controls. The pair of numbers is the default
    // handed to StepSpinValue with the label's text: 10 for the discard count, 40 for the preview
    // delay.
    const TSpinSetting spins[] = { { featurePages.spinHarvestDiscard, featurePages.lblEditDiscard, 10 },
                                   { prefPages.spinThumbDelay, prefPages.lblThumbDelay, 40 } };
    for (const TSpinSetting &s : spins) {
        // A sender that is not in the table, or whose label was not made, changes nothing.
        if (s.spin != sender || !s.label)
            continue;
        const int value = StepSpinValue(s.label->text(), s.defaultValue, up);
        s.label->setText(QString::number(value));
        // The discard count is written from its label when the window hides; the preview delay
        // at each step.
        if (s.spin == prefPages.spinThumbDelay) {
            // The preview delay lives in three places besides its label: the tab strip's running
            // value, the snapshot and the file. They are set together so that the new delay works
            // without a restart.
            host.TabStrip.iTabThumbDelay = value;
            prf.set(QStringLiteral("TbThbPrvDelai"), value);
            prefStore.Write(prf::TbThbPrvDelai, value);
        }
    }
}

void TPreferencePages::GenericSpinUpClick(QObject *sender)
{
    // Up and down differ in the last argument alone; both run through stepSpin, so the limits of
    // the value are kept in one place.
    GuardedStep([&] { stepSpin(FeaturePages, PrefPages, Host, Prf, PrefStore, sender, true); });
}

void TPreferencePages::GenericSpinDownClick(QObject *sender)
{
    GuardedStep([&] { stepSpin(FeaturePages, PrefPages, Host, Prf, PrefStore, sender, false); });
}

// --- Combo boxes.

void TPreferencePages::comboGenericComboChange(QObject *sender)
{
    // Setting the combos during creation signals a change too. Without this return the loaded
    // value would be written straight back.
    if (bStartingUp)
        return;
    GuardedStep([&] {
        // Stays null until the sender is recognized; the return for an unknown sender leaves the
        // step before the pointer is used.
        const TPrefKey<int> *key = nullptr;
        int ms = 0;
        if (sender == PrefPages.comboInitialAntifreezeMinutes) {
            key = &prf::InitCAgRspCk;
            // The combo shows minutes, the file keeps milliseconds: one minute is stored as 60000.
            // PopulateFolderAndAntifreezeSettingsInUserPrefs makes the opposite turn with
            // AntifreezeComboIndex, so both must go through the same combo kind.
            ms = AntifreezeComboMilliseconds(TAntifreezeCombo::InitialMinutes,
                                             PrefPages.comboInitialAntifreezeMinutes->currentIndex());
        } else if (sender == PrefPages.comboIgnoreAWhileMinutes) {
            key = &prf::AWhlCAgRspCk;
            ms = AntifreezeComboMilliseconds(TAntifreezeCombo::IgnoreAWhileMinutes,
                                             PrefPages.comboIgnoreAWhileMinutes->currentIndex());
        } else {
            return;
        }
        // The snapshot is set beside the file because running code reads the snapshot.
        Prf.set(QLatin1String(key->key), ms);
        PrefStore.Write(*key, ms);
    });
}

// --- Folder choosers.

void TPreferencePages::btnBrowseToSetUserFolderClick(QObject *sender)
{
    GuardedStep([&] {
        // The row is found by comparing the clicked button with the button field of each row; a
        // sender that matches none is ignored.
        const TFolderSetting *setting = nullptr;
        for (const TFolderSetting &s : kFolderSettings)
            if (PrefPages.*s.button == sender)
                setting = &s;
        if (!setting)
            return;
        // The chooser starts at the folder that the edit box shows. An empty answer means that the
        // user chose nothing, and then the box, the snapshot and the file stay as they are.
        QString folder = FileDialogs::folderName(&Window.Window(), QStringLiteral("Select Folder"), (PrefPages.*setting->edit)->text());
        if (folder.isEmpty())
            return;
        // The separator is added before the folder is handed on, so the edit box, the snapshot,
        // the modules and the file get the same spelling.
        folder = FolderWithTrailingSeparator(folder);
        // Comes before the write: when the stored value is announced, the edit box, the snapshot
        // and the download module already have the new folder.
        takeFolder(PrefPages, Prf, *Downloads, *setting, folder);
        // A stored download folder is announced; the download manager's window follows it.
        PrefStore.Write(TPrefKey<QString>(kPrefsSection, setting->key), folder);
    });
}

// Runs whenever the folders page is shown and reads the file anew, so the page shows what is
// stored at that moment and not what it held at its last visit.
void TPreferencePages::PopulateFolderAndAntifreezeSettingsInUserPrefs()
{
    TBrowserControls::TPrefPages &b = PrefPages;
    // The controls are set without their change handlers; the blockers go also after a failure.
    const QSignalBlocker quietSwitch(b.cbxEnableCorvalAntifreeze);
    // After start-up comboGenericComboChange writes what it is given. Without the blockers, merely
    // opening the page could replace a stored time by the nearest entry that the combo offers.
    const QSignalBlocker quietInitial(b.comboInitialAntifreezeMinutes);
    const QSignalBlocker quietIgnore(b.comboIgnoreAWhileMinutes);
    GuardedStep([&] {
        bool ok = true;
        // One load of the file serves the warn-once key, the two times and the seven folders.
        const TMemIniFile ini(UserPrefStore().FileName(), &ok);
        const bool neverShow =
            ini.ReadBool(QLatin1String(kWarnOnceSection), QLatin1String(kNeverShowAntifreezeKey), false);
        // Milliseconds: a missing key counts as one minute for the first check and, in the next
        // line, as three minutes for the wait.
        const int initial = ini.ReadInteger(kPrf, QStringLiteral("InitCAgRspCk"), 60000);
        const int ignore = ini.ReadInteger(kPrf, QStringLiteral("AWhlCAgRspCk"), 180000);
        for (const TFolderSetting &setting : kFolderSettings) {
            // A missing key and an empty one are treated alike. The default then goes to the edit
            // box and the snapshot without being stored here, so it is worked out again at the
            // next visit until the user picks a folder.
            QString folder = ini.ReadString(kPrf, QLatin1String(setting.key), QString());
            if (folder.isEmpty())
                folder = defaultFolder(*Downloads, setting.fallback);
            takeFolder(PrefPages, Prf, *Downloads, setting, folder);
        }
        // The key says "never show" while the box says "enabled", hence the turn. A missing key
        // reads as false and ticks the box.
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
    // The list exists once BuildPreferencePages has run; before that there is nothing to fill.
    if (!PrefPages.ListViewMediaFiles)
        return;
    QTreeWidget *list = PrefPages.ListViewMediaFiles;
    list->clear();
    // Painting is held back while the rows are added one by one. It is switched on again outside
    // the guarded step, so a failure halfway cannot leave the list frozen.
    list->setUpdatesEnabled(false);
    GuardedStep([&] {
        for (const TFileTypeRow &row : FileActionTypes()) {
            // Extensions are shown in lower case without a dot, while the stored action is looked
            // up with one: a table entry "MP3" is listed as "mp3" and read as ".mp3".
            const QString ext = QString::fromLatin1(row.extension).toLower();
            // Action 0 stands for a type without a stored choice. It is set again when the look-up
            // reports failure, so a value left behind by a failed read is not shown.
            int action = 0;
            QString program;
            if (!TDownloadsModule::ReadCorvalUserMediaFilePreferenceFromRegistry(sUserName, QLatin1Char('.') + ext,
                                                                                 action, program))
                action = 0;
            // The two program columns stay blank for an action that starts no program, even if a
            // program is stored beside it.
            const bool showsProgram = FileActionShowsProgram(action);
            // Constructing the item with the list as its parent appends it and gives the list
            // ownership, so the pointer need not be kept. The texts follow the header's order:
            // extension, type, action, program, location.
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
    // Each page refreshes its own contents on being shown. Pages that are not named below need
    // nothing and fall through.
    TTabSheet *page = Panels.pcUserPrefs->ActivePage();
    GuardedStep([&] {
        if (page == Panels.tsFlaggerGestures) {
            // The flag words are read from their file at the first visit; the flag keeps later
            // visits from loading them again.
            if (!Navigation->bFlagWordsLoaded)
                Navigation->LoadVedaVuzoFlagWordsFile();
        } else if (page == Panels.tsMediaFileActions) {
            // Declared inside the branch, so the hourglass goes as soon as the list is filled,
            // also when filling it fails.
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
    // A widget that is not a TTabSheet gives null and an empty caption; the tab is still painted.
    const auto *sheet = qobject_cast<const TTabSheet *>(pages->widget(index));
    QString caption = sheet ? sheet->Caption : QString();
    // A doubled ampersand in a caption stands for one visible "&": "A && B" is drawn as "A & B".
    // The text is drawn here without mnemonic handling, so the doubling has to be undone by hand.
    caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    const TImage *pattern = active ? ToolsFrame.imagePToolTabActive : ToolsFrame.imagePToolTabInactive;
    // Without a picture the background is left as the page control painted it, and just the
    // caption is drawn.
    if (pattern && pattern->hasPicture()) {
        QBrush brush(pattern->Picture());
        // A pattern brush is tiled from the painter's origin. Moving it to the corner of the tab
        // makes each tab begin with the pattern's own top left corner, wherever it stands in the
        // row.
        brush.setTransform(QTransform::fromTranslate(rect.x(), rect.y()));
        p.fillRect(rect, brush);
    }
    // No interface font name means the application's font family; the size of 8 points applies
    // either way.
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
        // The form is made and destroyed inside the guarded step, so it is gone before the
        // own-dialog marks are taken down.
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
    // The floating panels are put away before the dialog opens, and also when the next test ends
    // the call.
    FloatingPanels->HideUtilityPanelsAndRepaintIfNeeded(nullptr, true);
    if (!Host.Slots.pGlobalActiveTabsWB)
        return;
    // 0 is no level at all: it stays when the dialog is cancelled, closed or fails, and the test
    // for 1 or 3 below then changes nothing.
    int level = 0;
    runOwnModalDialog(Window, [&] {
        TfrmInternetOptions dialog(ControlPanel.btnSetSecurityMode, *Protection, &Window.Window());
        // Describes the dialog to the modal seam: its kind, its title and the level it starts
        // with.
        ModalRequest request;
        request.kind = QStringLiteral("internetOptions");
        request.title = dialog.windowTitle();
        request.initial = QString::number(ControlPanel.btnSetSecurityMode->Tag());
        // The level leaves the dialog through answer.index, because the dialog itself is destroyed
        // at the end of this step.
        const ModalAnswer answer =
            ModalSeam::runDialog(dialog, request, 2, [&](ModalAnswer &a) { a.index = dialog.ChosenLevel(); });
        if (answer.result == 1)
            level = answer.index;
    });
    // New tabs open Cautious or Jungle-safe: Trusted-site is never their default.
    GuardedStep([&] {
        // Applied after the dialog is gone and its marks are down. Choosing the level that is
        // already set does nothing. The zone icon below has a guarded step of its own, so it is
        // refreshed even if this change fails.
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
    // Until the start and the loading of the tabs are complete a click is ignored: the handler
    // moves panels and writes the setting.
    if (bStartingUp || !Host.Run.bMultiLoadComplete)
        return;
    // Holds back the window's painting until the method returns, so the change of height and the
    // new layout appear as one step.
    TUpdateLockScope lock(&Window.Window(), TUpdateLockForm::MainWindow);
    GuardedStep([&] {
        // Tag 1 means that the bar is shown. A click with tag 1 hides it and leaves 0; a click
        // with any other tag shows it and leaves 1.
        const bool show = StatusBar.btnControlBottomOnOFF->Tag() != 1;
        StatusBar.btnControlBottomOnOFF->setTag(show ? 1 : 0);
        ShowHideBottomControls(show);
    });
}

// Can be called directly with the wanted state. It does not touch the tag of the switch, so a
// caller other than the button's handler has to keep that in step itself.
void TPreferencePages::ShowHideBottomControls(bool show)
{
    GuardedStep([&] {
        // The area below the pages grows or shrinks by what the bar gains or loses, so a bar
        // that already has its height changes nothing.
        const int change = (show ? 32 : 0) - Panels.pnlBottomControls->height();
        // Showing a hidden bar gives 32 - 0 = 32, and an area 100 high becomes 132; hiding it
        // gives 0 - 32 = -32 and brings back 100. Showing a bar that is 32 high already gives 0,
        // so repeated calls do not add up.
        if (change != 0) {
            Panels.pnlBottomControls->resize(Panels.pnlBottomControls->width(), show ? 32 : 0);
            // The height is held at 0 or above, in case the area is smaller than the bar it loses.
            Panels.pnlBigBottom->resize(Panels.pnlBigBottom->width(), qMax(0, Panels.pnlBigBottom->height() + change));
        }
        if (!bStartingUp)
            Layout->ResizeMasterPanels();
    });
    // Outside the guarded step, so the choice is remembered even if the layout failed. During
    // start-up the value comes from the file and is not written back.
    Prf.set(QStringLiteral("bctls"), show);
    if (!bStartingUp)
        PrefStore.Write(prf::bctls, show);
}

// --- Settings applied at creation, the home page and the first run, and the handlers that write
// a preference the moment its control changes.

void TPreferencePages::ApplySettingsToControls()
{
    // The switches of every binding, found in one walk of the window's tree where a findChild per
    // switch walked it anew; one that goes while others are set is passed by.
    QHash<const char *, QPointer<QAbstractButton>> switches;
    {
        // The hash compares the name pointers, not the letters. Look-ups have to use the pointers
        // of the binding table, as the lambda below does with b->control and b->falseControl; an
        // equal text from elsewhere would not be found.
        const TControlIndex controls(Window.Window());
        for (const TPrefBinding &b : PrefControlBindings())
            for (const char *name : { b.control, b.falseControl })
                if (name)
                    switches.insert(name, controls.find<QAbstractButton>(name));
    }
    // Brings one setting from the snapshot into its control. If the handlers are connected
    // already, a changed tick runs them; while bStartingUp holds, the shared check-box handler
    // then updates the running state and leaves the file alone.
    auto binding = [this, &switches](const char *key) {
        const TPrefBinding *b = PrefBindingForKey(key);
        if (!b)
            return;
        const bool value = Prf.boolValue(QLatin1String(b->key));
        QAbstractButton *control = switches.value(b->control);
        // A pair of radio buttons: true ticks the first, false the second. Nothing is unticked by
        // hand, because the partner goes off by itself.
        if (b->falseControl) {
            setTicked(value ? control : switches.value(b->falseControl).data(), true);
            return;
        }
        setTicked(control, b->inverted ? !value : value);
    };

    // Pop Catcher and link previews: the switch is set to the opposite and clicked.
    StatusBar.btnPopCatcherONOFF->setTag(Prf.boolValue(QStringLiteral("ppctonof")) ? 0 : 1);
    // The handler is used instead of setting the state directly, so the button's look and the
    // feature behind it change together in the one place that does so.
    Protection->btnPopCatcherONOFFClick(StatusBar.btnPopCatcherONOFF);
    StatusBar.btnLinkPreviewONOFF->setTag(Prf.boolValue(QStringLiteral("lkprvonof")) ? 0 : 1);
    Pictures->btnLinkPreviewONOFFClick(StatusBar.btnLinkPreviewONOFF);

    // The clickless scroller and its skid pad.
    const bool skidPad = Prf.boolValue(QStringLiteral("visskpd"));
    // The menu text names what the next click will do, so it says "Hide" while the pad is visible.
    StatusBar.Hideclicklessskidpad1->setText(skidPad ? QStringLiteral(" Hide clickless skidpad")
                                           : QStringLiteral(" Show clickless skidpad"));
    StatusBar.imageSkidPad->setVisible(skidPad);
    // The clean-screen part keeps its own copy of the visibility, which has to match the picture's
    // state.
    CleanScreen.bSkidPadVisible = skidPad;
    const int range = Prf.intValue(QStringLiteral("clskdprg"));
    // 2 is large, 3 medium and 4 small. A number outside that range leaves the menu's ticks as
    // they were made.
    if (range >= 2 && range <= 4) {
        StatusBar.ClicklessSkidpadRangeLarge1->setChecked(range == 2);
        StatusBar.ClicklessSkidpadRangeMedium1->setChecked(range == 3);
        StatusBar.ClicklessSkidpadRangeSmall1->setChecked(range == 4);
    }
    const bool scroller = Prf.boolValue(QStringLiteral("visclscr"));
    StatusBar.Hideclicklessscroller1->setText(scroller ? QStringLiteral(" Hide clickless speed scroller")
                                             : QStringLiteral(" Show clickless speed scroller"));
    StatusBar.imageClicklessScroll->setVisible(scroller);
    CleanScreen.bClicklessScrollerVisible = scroller;
    const int speed = Prf.intValue(QStringLiteral("clscrsp"));
    // 4 is slow to very fast and 2 is slow to medium; other values leave both entries untouched.
    if (speed == 4 || speed == 2) {
        StatusBar.Clicklessscrollspeedslowtoveryfast1->setChecked(speed == 4);
        StatusBar.Clicklessscrollspeedslowtomedium1->setChecked(speed == 2);
    }
    StatusBar.DontactivateclicklessspeedscrolluntilIclick1->setChecked(Prf.boolValue(QStringLiteral("visclscrDAUC")));
    Reminder.editSnooze->setText(Prf.stringValue(QStringLiteral("sEditSnoozeText")));
    // This text is the discard count itself: stepSpin reads the number from the label at the next
    // click.
    FeaturePages.lblEditDiscard->setText(Prf.stringValue(QStringLiteral("sDisPgTx")));

    binding("UpCl2C");
    binding("SupNvNPC");
    if (!Prf.boolValue(QStringLiteral("AcTb2Lf")))
        TabSlots->btnTabDirectionAfterCloseClick(nullptr);
    binding("ShTonTBr");
    // Reads the tick that binding has just set, not the snapshot. The binding line must therefore
    // stay above the line that uses its control; the same holds for the thumbnails, the download
    // manager, the clock and the newsfeed below.
    TitleStrip.lblTitleBarCaption->setVisible(PrefPages.cbShowPageTitleOnTitleBar->isChecked());
    binding("UDbCPcMu");
    binding("UDbCTxMu");
    binding("GnPgThbs");
    Host.TabStrip.bGenerateThumbs = PrefPages.cbGenerateThumbs->isChecked();
    // The visual history is offered only while thumbnails are made;
    // cbGenericPreferencesCheckboxClick keeps the two together later on.
    ControlPanel.btnShowVisHist->setVisible(Host.TabStrip.bGenerateThumbs);
    binding("HdInCtOAr");
    binding("UAuAlm");
    binding("URnQSch");
    binding("ClQMgOnG");
    binding("DoDMgAct");
    Downloads->SetDownloadManagerEnabled(PrefPages.cbUseCorvalDLMgr->isChecked());
    // Comes after the manager was switched on or off, so that the captions are set for the new
    // state.
    Downloads->GoSetMiscDownloadManagerCaptionsIncDownloadForm();
    binding("AlrWhFlgWFd");
    Navigation->UpdateVedaVuzoButtonHintAndMenuCaption();
    binding("ShClCldr");
    FeaturePages.pnlClockCalendar->setVisible(Reminder.cbShowClockCalendar->isChecked());
    binding("ShRemCtdn");
    binding("ClsCpdTbOnBk");
    binding("BrgPpsFrntDn");
    binding("BkAftClsCpdPp");
    binding("BkAftClsCtxSch");
    binding("BrgCpdPpFrt");
    binding("ShwActFlDlg");
    binding("LaNfdNTb");
    binding("LaNfCautMd");
    News->SetLaunchNewsfeedInNewTab(PrefPages.chkbxLaunchNewsfeedInNewTab1->isChecked());
    News->SetNewsfeedInCautious(PrefPages.chkbxNewsfeedInCautious->isChecked());
    PrefPages.spineditNewsWeeks->setValue(Prf.intValue(QStringLiteral("wAkNwSts")));

    // The launch page: a new user (no UDlHePae in the file) starts with about:clicks as the
    // home page.
    bool launchChoiceKnown = false;
    // Read here for the flag alone, which tells a stored false from a key that is not there. The
    // snapshot gives a value in both cases and cannot show the difference.
    PrefStore.Read(prf::UDlHePae, &launchChoiceKnown);
    if (launchChoiceKnown) {
        // Three outcomes from two keys: UDlHePae true means the home page; otherwise AlLnChoPtn 1
        // means about:clicks and any other number a blank page. rbHomePageChoicesClick stores them
        // in the same sense, with 2 for blank.
        if (Prf.boolValue(QStringLiteral("UDlHePae")))
            PrefPages.rbUseAsHomePage->setChecked(true);
        else if (Prf.intValue(QStringLiteral("AlLnChoPtn")) == 1)
            PrefPages.rbUseAboutClicksWhenLaunching->setChecked(true);
        else
            PrefPages.rbUseBlankWhenLaunching->setChecked(true);
    } else {
        // The text must be in the box before the next line, as btnAHpClick takes the address from
        // there. That handler also stores UDlHePae, so the next start finds the choice known and
        // comes through the branch above.
        PrefPages.lstf27->setText(State.sAboutClicks);
        btnAHpClick(nullptr);
        PrefPages.rbUseAsHomePage->setChecked(true);
    }

    binding("AlNwWn2MiniPps");
    Protection->SendAllNewWindowsToMiniPops(Prf.boolValue(QStringLiteral("AlNwWn2MiniPps")));
    // The popup blocker's two levels, its button and the popup page's radio buttons.
    Protection->ApplyPopupLevelsFromPrefs(Prf.intValue(QStringLiteral("IntPopZapL")),
                                          Prf.intValue(QStringLiteral("ExtIEPopL")));

    // The link-preview delay.
    int delay = Prf.intValue(QStringLiteral("TbThbPrvDelai"));
    // A delay from 1 to 99 is kept, 100 or more becomes 40, and 0 or less means instantly: 25
    // stays 25, 150 becomes 40 and -5 becomes 0.
    if (delay > 0) {
        // Ticking the button can run cbGenericPreferencesCheckboxClick, which puts 40 into the
        // label, the tab strip and the snapshot. The stored delay is already in the local
        // variable, and the label, strip and snapshot are set from it afterwards; that order keeps
        // a stored 25 from turning into 40.
        PrefPages.rbShowPreviewsDelaySpecified->setChecked(true);
        if (delay > 99)
            delay = 40;
        PrefPages.lblThumbDelay->show();
        PrefPages.spinThumbDelay->show();
        PrefPages.lblThumbDelay->setText(QString::number(delay));
    } else {
        delay = 0;
        PrefPages.rbShowPreviewsInstantly->setChecked(true);
        PrefPages.lblThumbDelay->hide();
        PrefPages.spinThumbDelay->hide();
    }
    Host.TabStrip.iTabThumbDelay = delay;
    // The snapshot gets the corrected number. The file keeps its old one until the user changes
    // the delay.
    Prf.set(QStringLiteral("TbThbPrvDelai"), delay);

    binding("StpLodOnAdBInt");

    State.bCloseThenRelaunchSameTabs = Prf.boolValue(QStringLiteral("URRlncOCl"));

    // The home page, whatever the launch choice was.
    State.sHomePageURL = ReadUserHomePageFunc(sUserName);
    // Filled from the stored home page after the launch step, which may have put about:clicks into
    // the same box. Box and State show the same address from here on.
    PrefPages.lstf27->setText(State.sHomePageURL);

    binding("LgrFltgPrvs");
    binding("NvBkOBkpc");
    binding("ImwsDsOSec");
    binding("CkdUdtsAu");
    binding("DpQkLdIon");
    binding("EEvIsCptr");
    binding("klflshwads");
    binding("NnStAltKSx1");
    binding("NnStCtrKSx2");
    binding("NnStFunKSx3");

    // The first run of a user, then the ad blocker's look.
    MasterTimer->state.bShowAds = Prf.boolValue(QStringLiteral("gfsnfrnt1"));
    // The double-click menus on pictures and on words.
    MasterTimer->state.bImageDblClickMenuOn = Prf.boolValue(QStringLiteral("UDbCPcMu"));
    MasterTimer->state.bWordDblClickMenuOn = Prf.boolValue(QStringLiteral("UDbCTxMu"));
    StartRecords.bFirstRunOfUser = Prf.boolValue(QStringLiteral("1xUsStaIns"));
    // Has its place here: the first run switches the ads on and sets the title-bar look, so it
    // must come after bShowAds was loaded and before the button's look and the title-bar controls
    // are brought up to date.
    if (StartRecords.bFirstRunOfUser)
        DoFirstRunWork();
    ApplyAdBlockerButtonLook();

    // Mouse gestures.
    const bool gesturesOn = Prf.boolValue(QStringLiteral("gestops"));
    MasterTimer->bracket.bGesturesOn = gesturesOn;
    // The box says "no gestures", so its tick is the opposite of the setting.
    setTicked(PrefPages.cbxNoGestures, !gesturesOn);
    // The rows run parallel to gestureKeys below, and the loop counts to 9. A new gesture needs
    // its entry at the same position in both arrays, and a higher count.
    const std::pair<QCheckBox *, bool *> gestures[] = {
        { PrefPages.cbxGoBack, &Gestures->bGestGoBack },     { PrefPages.cbxGoFwd, &Gestures->bGestGoFwd },
        { PrefPages.cbxGoTop, &Gestures->bGestGoTop },       { PrefPages.cbxGoBottom, &Gestures->bGestGoBottom },
        { PrefPages.cbxNewTab, &Gestures->bGestNewTab },     { PrefPages.cbxCloseTab, &Gestures->bGestCloseTab },
        { PrefPages.cbxNextTab, &Gestures->bGestNextTab },   { PrefPages.cbxPreviousTab, &Gestures->bGestPreviousTab },
        { PrefPages.cbxHomePage, &Gestures->bGestHomePage },
    };
    const char *const gestureKeys[] = { "cgstGoBack",   "cgstGoFwd",   "cgstGoTop",       "cgstGoBottom", "cgstNewTab",
                                        "cgstCloseTab", "cgstNextTab", "cgstPreviousTab", "cgstHomePage" };
    for (int i = 0; i < 9; ++i) {
        *gestures[i].second = Prf.boolValue(QLatin1String(gestureKeys[i]));
        setTicked(gestures[i].first, *gestures[i].second);
    }
    // The handler flips what the tag says, so the tag is set to the opposite first. With gestures
    // on the tag is 0, the click turns them on and leaves 1; with gestures off it is 1, and the
    // click turns them off and leaves 0. During start-up the handler returns before it writes.
    StatusBar.btnGesturesONOFF->setTag(gesturesOn ? 0 : 1);
    btnGesturesONOFFClick(StatusBar.btnGesturesONOFF);

    binding("ApHntsOn");
    binding("PtrAutoPos");

    // The user name or nickname on the title bar.
    binding("Unamnicktitl");
    const QString nickname = Prf.stringValue(QStringLiteral("Unamniktistr"));
    PrefPages.editUsernameOrNickname->setText(nickname);
    QPalette palette = TitleStrip.lblUsernameNickOtherTitlebar->palette();
    // The stored color is a platform color number and has to be converted before Qt can use it.
    palette.setColor(QPalette::WindowText, colorFromPlatformInt(Prf.intValue(QStringLiteral("TbarFtClo"))));
    TitleStrip.lblUsernameNickOtherTitlebar->setPalette(palette);
    // The nickname needs both the switch and a text that is more than blanks; otherwise the
    // program's name is shown. The text itself appears untrimmed.
    TitleStrip.lblUsernameNickOtherTitlebar->setText(Prf.boolValue(QStringLiteral("Unamnicktitl")) && !nickname.trimmed().isEmpty()
                                              ? nickname
                                              : QStringLiteral("Corvalon"));
    TitleStrip.lblUsernameNickOtherTitlebar->show();

    // The reminder's mode.
    if (Prf.boolValue(QStringLiteral("AlCntdnMd"))) {
        // The radio button is ticked first, then the controls of that mode are shown. Each branch
        // does both, so the button and the visible controls agree.
        Reminder.rbCountdown->setChecked(true);
        News->ShowCountdownModeControls();
    } else {
        Reminder.rbClockTime->setChecked(true);
        News->ShowClockModeControls();
    }

    // Stands at the end, because the first run may have changed the title-bar look in the
    // meantime.
    TitleBar.ShowTitleBarLookInControls();
}

void TPreferencePages::ApplyAdBlockerButtonLook()
{
    // The state is bShowAds; this method just shows it. Whoever changes bShowAds has to call it
    // again.
    const bool adsShown = MasterTimer->state.bShowAds;
    // The template buttons serve as stores of pictures and hint: the visible button takes over
    // both from the one that fits the state.
    TImgBtn *look = adsShown ? Templates.btnAdsON : Templates.btnAdsOFF;
    StatusBar.btnAdsONOFF->TakePicturesFrom(look);
    if (look)
        SetControlHint(StatusBar.btnAdsONOFF, ControlHint(look));
    // The count of blocked objects is shown while ads are blocked and hidden while they are let
    // through.
    StatusBar.lblAdsObjsKilled->setVisible(!adsShown);
    // The tag is 0 in both states, so it must not be read to learn whether ads are shown.
    StatusBar.btnAdsONOFF->setTag(0);
}

void TPreferencePages::DoFirstRunWork()
{
    // A failure in one of the steps skips the rest of them but not the record at the end, so it
    // does not bring the whole first run back at the next start.
    try {
        // 1. The application and the window come to the front.
        Window.Window().raise();
        // raise() puts the window above the others, and activateWindow() asks for the keyboard;
        // the message below needs both to be noticed.
        Window.Window().activateWindow();
        // 2. The default title-bar look: the preset buttons' handler with the default's button.
        TitleBar.btnPresetTitleWave1Click(PrefPages.btnDefaultTitleWave1);
        // 3. Ads are shown.
        MasterTimer->state.bShowAds = true;
        // The running state, the snapshot and the file are set together, so what the user sees now
        // is what the next start loads.
        Prf.set(QStringLiteral("gfsnfrnt1"), true);
        PrefStore.Write(prf::gfsnfrnt1, true);
        // 4. The home page.
        const int answer = MessageDlgCorval(
            QStringLiteral("One-time Corval User Home Page Setup"),
            QStringLiteral("\rYour Corvalon home page has been temporarily set to:\r\r                    "
                           "\"about:clicks\"\r\rabout:clicks assembles more than 50 of the web's most popular "
                           "websites, allowing you to quickly launch multiple sites into background tabs from a "
                           "single page.  You can change your home page at any time using Corval User "
                           "Preferences.\r\rPress Yes to try about:clicks as your home page,\r\rPress No to set a "
                           "different home page now..."),
            kGlyphInformation, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
        // Only "No" leads to the home-page dialog. With any other answer the address that was set
        // before the question stays.
        if (answer == kResultNo) {
            QString proposal = ReadPlatformStartPageFunc();
            if (proposal.isEmpty())
                proposal = QStringLiteral("http://");
            frmCVN->InvokeCorvalHomePageDlgForThisOwnerThisURL(&Window.Window(), proposal);
        }
    } catch (const std::exception &) {
        // the first-run record below is made all the same
    }
    // 5. The first run is recorded once it is written.
    if (!Host.Marks.bTimerTHXEnabled)
        QCoreApplication::processEvents();
    // The flag and the snapshot are cleared only after a successful write. If it fails, the file
    // still says first run, the flags agree with it, and the next start does the work again.
    if (PrefStore.Write(prf::_1xUsStaIns, false)) {
        StartRecords.bFirstRunOfUser = false;
        Prf.set(QStringLiteral("1xUsStaIns"), false);
    }
}

void TPreferencePages::btnAHpClick(QObject *)
{
    // The edit box is the input, whoever calls; the sender is not used. ApplySettingsToControls
    // fills the box and passes null.
    const QString text = TrimLowChars(PrefPages.lstf27->text());
    // An address that is not valid stores nothing. During start-up the home page becomes
    // about:blank without a message, as the user typed nothing; later a warning is shown and the
    // old home page stays.
    if (!TDesktopIntegration::HomePageTextIsValid(text)) {
        if (bStartingUp) {
            State.sHomePageURL = QStringLiteral("about:blank");
            return;
        }
        SimpleCorvalWarningMessage(QStringLiteral("\r\r           Invalid URL."), TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    State.sHomePageURL = text;
    // Called without the address; State already holds the new one at this point.
    frmCVN->WriteUserHomePageToReg();
    Prf.set(QStringLiteral("UDlHePae"), true);
    {
        // Without the blocker the tick would run rbHomePageChoicesClick, which writes the same
        // key.
        const QSignalBlocker quiet(PrefPages.rbUseAsHomePage);
        PrefPages.rbUseAsHomePage->setChecked(true);
    }
    // Written during start-up as well, unlike in the other handlers here: this is how a new user's
    // launch choice gets into the file.
    PrefStore.Write(prf::UDlHePae, true);
}

void TPreferencePages::rbHomePageChoicesClick(QObject *sender)
{
    auto *radio = qobject_cast<QRadioButton *>(sender);
    // A change of choice signals twice, for the button that goes off and the one that comes on.
    // Only the one that is now ticked is handled.
    if (!radio || !radio->isChecked())
        return;
    if (radio == PrefPages.rbUseAsHomePage) {
        // The earlier choice between about:clicks and blank stays in AlLnChoPtn untouched, because
        // that key does not count while UDlHePae is true.
        Prf.set(QStringLiteral("UDlHePae"), true);
        if (!bStartingUp)
            PrefStore.Write(prf::UDlHePae, true);
        return;
    }
    // The numbers that ApplySettingsToControls reads back: 1 for about:clicks, 2 for a blank page.
    const int choice = radio == PrefPages.rbUseAboutClicksWhenLaunching ? 1 : 2;
    Prf.set(QStringLiteral("UDlHePae"), false);
    if (bStartingUp)
        return;
    Prf.set(QStringLiteral("AlLnChoPtn"), choice);
    // Two keys make up the choice: the first says that the home page is not used, the second what
    // is used instead. One without the other would bring back a different page at the next start.
    PrefStore.Write(prf::UDlHePae, false);
    PrefStore.Write(prf::AlLnChoPtn, choice);
}

// Serves the controls of the binding table and two special cases. The way through it is: find the
// binding by object name, turn the tick into the stored sense, set the snapshot, let the running
// state follow, then write the file. During start-up the writes are left out.
void TPreferencePages::cbGenericPreferencesCheckboxClick(QObject *sender)
{
    auto *control = qobject_cast<QAbstractButton *>(sender);
    // Controls can change while the window is being taken down; such a change is not a choice of
    // the user and must not reach the file.
    if (!control || Host.Run.bShuttingDown || Host.Run.bDestroying)
        return;
    // The object name is the link to the binding table. A control that is renamed on one side
    // alone finds no binding, and its changes are then ignored without a message.
    const QByteArray name = control->objectName().toLatin1();
    // The preview delay's two radio buttons.
    if (control == PrefPages.rbShowPreviewsInstantly || control == PrefPages.rbShowPreviewsDelaySpecified) {
        // Both radio buttons arrive here at a change; the one that went off has nothing to say.
        if (!control->isChecked())
            return;
        const bool instant = control == PrefPages.rbShowPreviewsInstantly;
        // Choosing the delay starts at 40 again, whatever the label held before; the spin button
        // goes on from there.
        const int delay = instant ? 0 : 40;
        Host.TabStrip.iTabThumbDelay = delay;
        Prf.set(QStringLiteral("TbThbPrvDelai"), delay);
        PrefPages.lblThumbDelay->setVisible(!instant);
        PrefPages.spinThumbDelay->setVisible(!instant);
        if (!instant)
            PrefPages.lblThumbDelay->setText(QStringLiteral("40"));
        if (!bStartingUp)
            PrefStore.Write(prf::TbThbPrvDelai, delay);
        return;
    }
    // The Antifreeze switch keeps no state of its own: its warn-once key holds it, TRUE when
    // the box is not ticked.
    if (control == PrefPages.cbxEnableCorvalAntifreeze) {
        if (!bStartingUp)
            PrefStore.Write(wonce::DntShwAFrz4Evr, !control->isChecked());
        return;
    }
    const TPrefBinding *binding = PrefBindingForControl(name.constData());
    // A binding that is not marked writtenOnChange leaves here before the snapshot is touched.
    if (!binding || !binding->writtenOnChange)
        return;
    bool value = control->isChecked();
    // In a pair both buttons are ticked when they get past the test, so the tick cannot tell them
    // apart. The name does: the first control means true, its partner false.
    if (binding->falseControl) {
        // A radio pair: only the button that became ticked speaks.
        if (!value)
            return;
        value = qstrcmp(binding->control, name.constData()) == 0;
    } else if (binding->inverted) {
        value = !value;
    }
    const QString key = QLatin1String(binding->key);
    // From here on value is the setting and no longer the tick. For an inverted box the two
    // differ: ticked means false.
    Prf.set(key, value);

    // The state that follows at once.
    if (control == PrefPages.cbGenerateThumbs) {
        Host.TabStrip.bGenerateThumbs = value;
        ControlPanel.btnShowVisHist->setVisible(value);
        // Started by the user's tick alone. During start-up the switch just sets the flag and the
        // history button.
        if (value && !bStartingUp)
            LaunchCorvalKindlemasterForThisUserIfNotInMemory();
    } else if (control == PrefPages.cbShowPageTitleOnTitleBar) {
        TitleStrip.lblTitleBarCaption->setVisible(value);
    } else if (control == PrefPages.cbBringUpDoubleClickImageMenu) {
        MasterTimer->state.bImageDblClickMenuOn = value;
    } else if (control == PrefPages.cbBringUpDoubleClickTextMenu) {
        MasterTimer->state.bWordDblClickMenuOn = value;
    } else if (control == PrefPages.cbUseCorvalDLMgr) {
        Downloads->SetDownloadManagerEnabled(value);
        if (!bStartingUp) {
            // Turning the manager on makes its window first if there is none, because the captions
            // set next include those of that window.
            if (value && !Downloads->DownloadWindow())
                Check4AndCreateDLFormIfNeeded(-1);
            Downloads->GoSetMiscDownloadManagerCaptionsIncDownloadForm();
        }
    } else if (control == PrefPages.cbxAlertWhenFlaggedWordsFound) {
        if (!bStartingUp) {
            Navigation->UpdateVedaVuzoButtonHintAndMenuCaption();
            // Unticking closes a visible Veda Vuzo panel, ticking opens a hidden one: the word
            // flagger's button shows or hides it.
            if (Host.Widgets.pnlFlagger && value == Host.Widgets.pnlFlagger->isHidden())
                Navigation->btnWordFlaggerClick(nullptr);
        }
    } else if (control == PrefPages.cbxReverseGradient) {
        // The title bar's gradient turns at once; the animation keeps it so.
        TitleBar.gradTBar->setReverse(value);
        // Takes no argument: the animation gets its settings from the controls, which already show
        // the new state when the handler runs.
        TitleBar.TitleAnimationFollowsControls();
    } else if (control == PrefPages.cbxReverseAnimDirection || control == PrefPages.cbxOnlyAnimateWhilePageIsLoading) {
        TitleBar.TitleAnimationFollowsControls();
    } else if (control == PrefPages.chkbxLaunchNewsfeedInNewTab1) {
        News->SetLaunchNewsfeedInNewTab(value);
    } else if (control == PrefPages.chkbxNewsfeedInCautious) {
        News->SetNewsfeedInCautious(value);
    } else if (control == PrefPages.cbShowUsernameOrNickOnTitlebar) {
        if (!bStartingUp) {
            // The nickname has no write of its own in this handler set; ticking or unticking the
            // switch stores the text that the box holds at that moment.
            PrefStore.Write(prf::Unamniktistr, PrefPages.editUsernameOrNickname->text());
            const QString nickname = PrefPages.editUsernameOrNickname->text();
            // The same rule as at creation: switch on and a text that is not blank shows the
            // nickname, everything else "Corvalon".
            TitleStrip.lblUsernameNickOtherTitlebar->setText(value && !nickname.trimmed().isEmpty() ? nickname
                                                                                         : QStringLiteral("Corvalon"));
        }
    }
    // Comes last and uses value in its stored sense. The typed key is built from the table row, so
    // one line serves every binding that gets this far.
    if (!bStartingUp)
        PrefStore.Write(TPrefKey<bool>(kPrefsSection, binding->key), value);
}

void TPreferencePages::btnGesturesONOFFClick(QObject *sender)
{
    // The tag tells the state before the click: 1 is on, so the click turns gestures off and
    // leaves 0; any other tag turns them on and leaves 1. Callers that want a certain state set
    // the opposite tag first.
    const bool turnOff = StatusBar.btnGesturesONOFF->Tag() == 1;
    TImgBtn *look = turnOff ? Templates.btnGesturesOff : Templates.btnGesturesOn;
    StatusBar.btnGesturesONOFF->TakePicturesFrom(look);
    if (look)
        SetControlHint(StatusBar.btnGesturesONOFF, ControlHint(look));
    StatusBar.btnGesturesONOFF->setTag(turnOff ? 0 : 1);
    // A reference into the master timer's state, so the assignment below changes the running
    // switch itself.
    bool &bGesturesOn = MasterTimer->bracket.bGesturesOn;
    bGesturesOn = !turnOff;
    Prf.set(QStringLiteral("gestops"), bGesturesOn);
    // Two callers need just the look and the state: the creation, under bStartingUp, and
    // cbxGestureSettingsClick, which passes null because it has written the setting already.
    if (bStartingUp || !sender)
        return;
    PrefStore.Write(prf::gestops, bGesturesOn);
    {
        // Without the blocker the box would run cbxGestureSettingsClick, which writes the setting
        // again and calls back into this method.
        const QSignalBlocker quiet(PrefPages.cbxNoGestures);
        PrefPages.cbxNoGestures->setChecked(!bGesturesOn);
    }
    // With gestures off the boxes for the single gestures have no effect, so they follow the main
    // switch.
    Gestures->EnableGestureCheckboxes(bGesturesOn);
}

void TPreferencePages::cbxGestureSettingsClick(QObject *sender)
{
    auto *box = qobject_cast<QCheckBox *>(sender);
    if (!box || Host.Run.bShuttingDown || Host.Run.bDestroying)
        return;
    bool &bGesturesOn = MasterTimer->bracket.bGesturesOn;
    if (box == PrefPages.cbxNoGestures) {
        // The box reads "no gestures", so an unticked box means on. The running flag is set first,
        // and the boxes, the snapshot and the file then take their value from it.
        bGesturesOn = !box->isChecked();
        Gestures->EnableGestureCheckboxes(bGesturesOn);
        Prf.set(QStringLiteral("gestops"), bGesturesOn);
        if (!bStartingUp)
            PrefStore.Write(prf::gestops, bGesturesOn);
        // The switch follows without writing again.
        StatusBar.btnGesturesONOFF->setTag(bGesturesOn ? 0 : 1);
        // The tag set above is the opposite of the wanted state, and this call turns it round: an
        // unticked box gives tag 0, the button goes to on and the tag ends at 1.
        btnGesturesONOFFClick(nullptr);
        return;
    }
    // Each row binds a box to its running flag and its key. Unlike the parallel arrays at
    // creation, a row holds all three, so they cannot get out of step.
    const std::tuple<QCheckBox *, bool *, const TPrefKey<bool> *> switches[] = {
        { PrefPages.cbxGoBack, &Gestures->bGestGoBack, &prf::cgstGoBack },       { PrefPages.cbxGoFwd, &Gestures->bGestGoFwd, &prf::cgstGoFwd },
        { PrefPages.cbxGoTop, &Gestures->bGestGoTop, &prf::cgstGoTop },          { PrefPages.cbxGoBottom, &Gestures->bGestGoBottom, &prf::cgstGoBottom },
        { PrefPages.cbxNewTab, &Gestures->bGestNewTab, &prf::cgstNewTab },       { PrefPages.cbxCloseTab, &Gestures->bGestCloseTab, &prf::cgstCloseTab },
        { PrefPages.cbxNextTab, &Gestures->bGestNextTab, &prf::cgstNextTab },    { PrefPages.cbxPreviousTab, &Gestures->bGestPreviousTab, &prf::cgstPreviousTab },
        { PrefPages.cbxHomePage, &Gestures->bGestHomePage, &prf::cgstHomePage },
    };
    for (const auto &[control, variable, key] : switches) {
        if (control != box)
            continue;
        *variable = box->isChecked();
        Prf.set(QLatin1String(key->key), *variable);
        if (!bStartingUp)
            PrefStore.Write(*key, *variable);
    }
}

// Run once, after all the preference controls exist: a second run would connect the handlers
// twice, and each change would then be handled and written twice.
void TPreferencePages::ConnectPreferenceHandlers()
{
    QWidget *window = &Window.Window();
    // The preference controls served by the shared handler.
    const TControlIndex controls(*window);
    for (const TPrefBinding &binding : PrefControlBindings()) {
        // Settings without this mark are not served by the shared handler, which would turn them
        // away in any case.
        if (!binding.writtenOnChange)
            continue;
        // A radio pair has two controls and both are connected, since either can be the one that
        // becomes ticked. For a single box the second name is null.
        for (const char *name : { binding.control, binding.falseControl }) {
            if (!name)
                continue;
            // A name that is not in the window's tree is passed by. The signal is toggled, not
            // clicked, so it also comes when code changes the tick; that is why the handlers test
            // bStartingUp and why code elsewhere blocks signals around setChecked.
            if (auto *control = controls.find<QAbstractButton>(name))
                QObject::connect(control, &QAbstractButton::toggled, window,
                                 [this, control] { cbGenericPreferencesCheckboxClick(control); });
        }
    }
    // Connected by hand: the shared handler treats these two before it looks for a binding. They
    // must not be written-on-change rows of the binding table as well, or they would be connected
    // twice.
    for (QAbstractButton *control :
         std::initializer_list<QAbstractButton *> { PrefPages.rbShowPreviewsInstantly, PrefPages.rbShowPreviewsDelaySpecified })
        QObject::connect(control, &QAbstractButton::toggled, window,
                         [this, control] { cbGenericPreferencesCheckboxClick(control); });
    for (QCheckBox *box : { PrefPages.cbxNoGestures, PrefPages.cbxGoBack, PrefPages.cbxGoFwd, PrefPages.cbxGoTop, PrefPages.cbxGoBottom, PrefPages.cbxNewTab, PrefPages.cbxCloseTab,
                            PrefPages.cbxNextTab, PrefPages.cbxPreviousTab, PrefPages.cbxHomePage })
        QObject::connect(box, &QAbstractButton::toggled, window, [this, box] { cbxGestureSettingsClick(box); });
    // A switch from one choice to another signals for both buttons; the handler drops the one that
    // went off.
    for (QRadioButton *radio : { PrefPages.rbUseAsHomePage, PrefPages.rbUseAboutClicksWhenLaunching, PrefPages.rbUseBlankWhenLaunching })
        QObject::connect(radio, &QAbstractButton::toggled, window, [this, radio] { rbHomePageChoicesClick(radio); });
    QObject::connect(PrefPages.btnAHp, &TImgBtn::clicked, window, [this] { btnAHpClick(PrefPages.btnAHp); });
}
