#pragma once

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QWidget;
class TImage;
class TImgBtn;
class TPageControl;
class TPanel;
class TStatusEllipsisLabelLeftAlign;
class TTabSheet;

// The main window's controls the protection code shows its state in or works through. The window
// owns them and fills this record once it has built them; a pointer stays null where the control
// does not exist.
struct TProtectionControls
{
    // The control panel's switches and their template looks.
    TImgBtn *btnAdsONOFF = nullptr; // the ad blocker switch
    TImgBtn *btnAdsON = nullptr;
    TImgBtn *btnAdsOFF = nullptr;
    TImgBtn *btnPopZapper = nullptr; // the popup blocker's menu button
    TImgBtn *btnNext1 = nullptr; // allow one set of popups; Tag 1 while armed
    TImgBtn *btnPopCatcherONOFF = nullptr;
    TImgBtn *btnPopCatcherON = nullptr;
    TImgBtn *btnPopCatcherOFF = nullptr;
    TImgBtn *btnSetSecurityMode = nullptr; // Tag: the default trust level for new tabs
    QWidget *pnlImageTemplates = nullptr; // hidden holder of the picture templates
    QLabel *lblAdsObjsKilled = nullptr; // the active tab's count of removed ads
    // The security-zone icon, its panel and the VidoZidire assistant's strip.
    TImage *imageNetSecurityZoneIcon = nullptr;
    TPanel *pnlSecMode = nullptr;
    TPanel *pnlNxFx = nullptr; // the real-domain strip
    QPointer<TStatusEllipsisLabelLeftAlign> lblVidoZidire; // made after the others, with the status bar
    QLabel *lblRDAssist = nullptr;
    QLabel *lxSpecialMsg = nullptr;
    // The tools area and the preference pages.
    TPageControl *pcPowerTools = nullptr;
    TTabSheet *tsQuickSettings = nullptr;
    TPageControl *pcUserPrefs = nullptr;
    TTabSheet *tsPopups = nullptr;
    // The popup page: the level radio buttons (internal 1..3, external 11..15), the routing of
    // new windows and the permanent lists.
    QRadioButton *rbInternalAllowAll = nullptr;
    QRadioButton *rbInternalDisallowUnlessClick = nullptr;
    QRadioButton *rbInternalDisallowAll = nullptr;
    QRadioButton *rbExternalAllowAll = nullptr;
    QRadioButton *rbExternalKillOnlyIntrusivePops = nullptr;
    QRadioButton *rbExternalKillAllIntrusiveWindows = nullptr;
    QRadioButton *rbExternalKillAllLonePopStyle = nullptr;
    QRadioButton *rbExternalKillAllIEWindows = nullptr;
    QRadioButton *rbCorvalDecideCapWinOrTabs = nullptr;
    QRadioButton *rbAllNewWindowsToMiniPops = nullptr;
    QComboBox *comboURLPops = nullptr;
    QComboBox *comboDomainPops = nullptr;
    TImgBtn *btnAddPopURL = nullptr;
    TImgBtn *btnAddPopDomain = nullptr;
    // The ad blocker's page: its whitelist and its switches.
    QComboBox *comboAdWhitelist = nullptr;
    TImgBtn *btnAddAdWhite = nullptr;
    TImgBtn *btnDeleteAdWhite = nullptr;
    QCheckBox *cbKillAllFlashWithAdBlocker = nullptr;
    QCheckBox *cbEvilInstallIntercept = nullptr;
};
