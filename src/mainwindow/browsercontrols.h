#pragma once

// The controls of the main window's form, under their names, grouped by the part of the window
// they sit in (Panels.pnlStatus, ControlPanel.btnGo, StatusBar.btnAdsONOFF...). The window builds
// them (browserform.cpp) as its form file would; layout code later sets their places and sizes,
// and the window hands each module the pointers it uses in that module's own controls record.
// Controls that the shared controls also reach (pnlMaster, pnlPortable, pnlHDTVThumb,
// AnimateImage1, pnlFlagger, btnUndoBanger, btnRSSAvailable, ImageURLBackMiddle, GFXIconSelect,
// PopupTabPanel and the others of foundation/controlhost.h) are kept in the host's fields.

#include "mainwindow/windowcontrols.h"

struct TBrowserControls
{
    using TPanelStack = ::TPanelStack;
    using TTitleStrip = ::TTitleStrip;
    using TControlPanel = ::TControlPanel;
    using TNavPanels = ::TNavPanels;
    using TTabArea = ::TTabArea;
    using TStatusBar = ::TStatusBar;
    using TExclusionLists = ::TExclusionLists;
    using TFeaturePages = ::TFeaturePages;
    using TReminder = ::TReminder;
    using TPrefPages = ::TPrefPages;
    using TTemplates = ::TTemplates;
    using TToolsFrame = ::TToolsFrame;
    using TPendingPages = ::TPendingPages;
    using TPopupPage = ::TPopupPage;

    TPanelStack Panels;
    TTitleStrip TitleStrip;
    TControlPanel ControlPanel;
    TNavPanels NavPanels;
    TTabArea TabArea;
    TStatusBar StatusBar;
    TExclusionLists ExclusionLists;
    TFeaturePages FeaturePages;
    TReminder Reminder;
    TPrefPages PrefPages;
    TTemplates Templates;
    TToolsFrame ToolsFrame;
    TPendingPages PendingPages;
    TPopupPage PopupPage;
};
