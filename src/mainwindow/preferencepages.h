#pragma once

#include "foundation/layoutport.h"
#include "foundation/peer.h"
#include "mainwindow/browsercontrols.h"

class QAction;
class QLabel;
class QMenu;
class QObject;
class QPainter;
class QRect;
class TControlHost;
class TDownloadsModule;
class TFloatingPanelsPort;
class TGroupsModule;
class TNavigationModule;
class TPrefStore;
class TPrefsSnapshot;
class TProtectionModule;
class TWindowHost;
class TCleanScreen;
class TMasterTimer;
class TMouseGestures;
class TNewsModule;
class TPicturesModule;
class TStartRecords;
class TTabSlotsModule;
class TTitleBar;
struct TBrowserFrameState;

// The preference pages of the tools area's " User Prefs  " page: the folder and Antifreeze
// settings, the file-action list, the shared handlers of the pages' spin buttons and combo
// boxes, the folder choosers, the owner-drawn tabs, the buttons that open the warn-once,
// launcher and internet-option dialogs, and the bottom bar's switch; the settings applied at
// creation, the home page and the first run. Its controls live in the window's PrefPages record;
// the window makes it and keeps it as PreferencePages.
class TPreferencePages
{
public:
    TPreferencePages(TWindowHost &window, TControlHost &host, TBrowserControls::TPanelStack &panels,
                     TBrowserControls::TPrefPages &prefPages, TBrowserControls::TFeaturePages &featurePages,
                     TBrowserControls::TStatusBar &statusBar, TBrowserControls::TTitleStrip &titleStrip,
                     TBrowserControls::TToolsFrame &toolsFrame, TBrowserControls::TControlPanel &controlPanel,
                     TPrefsSnapshot &prf, TPrefStore &prefStore, TPeer<TDownloadsModule> downloads,
                     TPeer<TNavigationModule> navigation, TPeer<TProtectionModule> protection,
                     TPeer<TGroupsModule> groups, TBrowserControls::TTemplates &templates,
                     TBrowserControls::TReminder &reminder, TBrowserFrameState &state, TTitleBar &titleBar,
                     TCleanScreen &cleanScreen, TStartRecords &startRecords, TPeer<TMasterTimer> masterTimer,
                     TPeer<TTabSlotsModule> tabSlots, TPeer<TPicturesModule> pictures, TPeer<TNewsModule> news,
                     TPeer<TMouseGestures> gestures, TPeer<TLayoutPort> layout,
                     TPeer<TFloatingPanelsPort> floatingPanels);
    TPreferencePages(const TPreferencePages &) = delete;
    TPreferencePages &operator=(const TPreferencePages &) = delete;

    // The pages' own controls and menu entries, connected to their handlers; called by the form's
    // builder with the tools menu, the Antifreeze note and the title bar menu's entry it fills.
    void BuildPreferencePages(QMenu *popupTools, QLabel *Label57, QAction *&Changetitlebarcolorandanimationsettings1);
    // The spin buttons: the number in the spin's label one up or down (1 to 99, wrapping).
    void GenericSpinUpClick(QObject *sender);
    void GenericSpinDownClick(QObject *sender);
    // The Antifreeze combo boxes: the chosen minutes are written as milliseconds.
    void comboGenericComboChange(QObject *sender);
    // A folder's " Browse... " button: the folder dialog, then the folder's key and variable.
    void btnBrowseToSetUserFolderClick(QObject *sender);
    // The folder and Antifreeze page, and the file-action list, filled from the settings.
    void PopulateFolderAndAntifreezeSettingsInUserPrefs();
    void PopulateFileTypesInUserPrefs();
    // The preference pages' page change (fills the chosen page) and their owner-drawn tabs.
    void pcUserPrefsChange();
    void pcUserPrefsDrawTab(TPageControl *pages, QPainter &painter, int index, const QRect &rect, bool active);
    // The dialogs the preference pages open, each modally inside the modal bracket.
    void btnOptOutSettingsClick(QObject *sender);
    void btnSessionLauncherSettingsClick(QObject *sender);
    void btnInternetOptionsClick(QObject *sender);
    // The bottom bar on (Tag 1) or off (Tag 0), and its show and hide.
    void btnControlBottomOnOFFClick(QObject *sender);
    void ShowHideBottomControls(bool show);

    // --- Settings applied at creation, home page and first run.
    // The preference controls, the gesture boxes and the home page's controls connected to the
    // handlers below (the window's connection of its form's handlers runs it).
    void ConnectPreferenceHandlers();
    void ApplySettingsToControls();
    void ApplyAdBlockerButtonLook();
    void DoFirstRunWork();
    // Home page Apply and the three launch-choice buttons.
    void btnAHpClick(QObject *sender);
    void rbHomePageChoicesClick(QObject *sender);
    // The shared handler of the preference check boxes and radio buttons: sets the state and,
    // after start-up, writes the key.
    void cbGenericPreferencesCheckboxClick(QObject *sender);
    // The gesture switch: Tag 1 turns gestures off, otherwise on.
    void btnGesturesONOFFClick(QObject *sender);
    // The gesture check boxes: gestures on or off, and the nine gesture switches.
    void cbxGestureSettingsClick(QObject *sender);

private:
    TWindowHost &Window;
    TControlHost &Host;
    TBrowserControls::TPanelStack &Panels;
    TBrowserControls::TPrefPages &PrefPages;
    TBrowserControls::TFeaturePages &FeaturePages;
    TBrowserControls::TStatusBar &StatusBar;
    TBrowserControls::TTitleStrip &TitleStrip;
    TBrowserControls::TToolsFrame &ToolsFrame;
    TBrowserControls::TControlPanel &ControlPanel;
    TPrefsSnapshot &Prf;
    TPrefStore &PrefStore;
    TPeer<TDownloadsModule> Downloads;
    TPeer<TNavigationModule> Navigation;
    TPeer<TProtectionModule> Protection;
    TPeer<TGroupsModule> Groups;
    TBrowserControls::TTemplates &Templates;
    TBrowserControls::TReminder &Reminder;
    TBrowserFrameState &State;
    TTitleBar &TitleBar;
    TCleanScreen &CleanScreen;
    TStartRecords &StartRecords;
    TPeer<TMasterTimer> MasterTimer;
    TPeer<TTabSlotsModule> TabSlots;
    TPeer<TPicturesModule> Pictures;
    TPeer<TNewsModule> News;
    TPeer<TMouseGestures> Gestures;
    TPeer<TLayoutPort> Layout;
    TPeer<TFloatingPanelsPort> FloatingPanels;
};
