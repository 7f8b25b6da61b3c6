#include "mastertimerjobs.h"

#include "foundation/controlhost.h"
#include "foundation/helpercontrol.h"
#include "foundation/inputhelpers.h"
#include "foundation/windowsearch.h"
#include "platform/processes.h"
#include "platform/system.h"
#include "platform/windirectory.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

// --- Input.

qint64 TMasterTimerInput::monotonicMs()
{
    return PlatformSystem::monotonicMs();
}

QDateTime TMasterTimerInput::now()
{
    return QDateTime::currentDateTime();
}

bool TMasterTimerInput::IsMouseButtonDown(int button)
{
    return ::IsMouseButtonDown(button);
}

Qt::KeyboardModifiers TMasterTimerInput::keyboardModifiers()
{
    return QGuiApplication::queryKeyboardModifiers();
}

QPoint TMasterTimerInput::cursorPos()
{
    return QCursor::pos();
}

bool TMasterTimerInput::applicationActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// --- Jobs.

TMasterTimerJobs::TMasterTimerJobs(TControlHost &host)
    : host(host)
{ }

// The main window.
bool TMasterTimerJobs::MainWindowVisible()
{
    return host.mainWindow && host.mainWindow->isVisible();
}
bool TMasterTimerJobs::MainWindowMinimized()
{
    return host.mainWindow && host.mainWindow->isMinimized();
}
void TMasterTimerJobs::StartFirstPage() { } // seam: built with the main window (first page)
void TMasterTimerJobs::BringToFront() { } // seam: built with the main window (bring to front)
void TMasterTimerJobs::RunStartupStage1() { } // seam: built with the main window (first start-up stage)
void TMasterTimerJobs::RunStartupStage2() { } // seam: built with the main window (second start-up stage)
void TMasterTimerJobs::UpdateGlobalWindowsSystemMetrics() { } // seam: built with the main window (metrics)
bool TMasterTimerJobs::RunHandOverActions()
{
    return false;
} // seam: built with the main window (hand-over actions)
void TMasterTimerJobs::CloseHotTab() { } // seam: built with the main window (pending tab close)
void TMasterTimerJobs::GoDoFormMinSizeCheckAndFinalNCBorderHDCReleaseIfTrue() {
} // seam: built with the panel stack and resizing
void TMasterTimerJobs::FeuxClickDisplaceUpclickThenMoveCursorBackToOrigPT() {
} // seam: built with activation and deactivation
void TMasterTimerJobs::SetMainWindowTag(int tag)
{
    if (host.mainWindow)
        host.mainWindow->setProperty("Tag", tag);
}
void TMasterTimerJobs::InvokeCorvalHomePageDlgForThisOwnerThisURL(QWidget *, const QString &) {
} // seam: built with the home page and file types
bool TMasterTimerJobs::MultiLoadOverlayVisible()
{
    return false;
} // seam: built with the multi-load overlay
void TMasterTimerJobs::SetWorkingSetSize()
{
    Processes::trimWorkingSet();
}
void TMasterTimerJobs::SampleEyedropperColorAtCursor() { } // seam: built with the title-bar look
void TMasterTimerJobs::ReattachApplicationMessageHook() { } // seam: built with the message hook
QWidget *TMasterTimerJobs::frmZoomer()
{
    return nullptr;
} // seam: built with the screen magnifier
bool TMasterTimerJobs::MagnifierLiveMovieMode()
{
    return false;
} // seam: built with the screen magnifier
int TMasterTimerJobs::TitleGradientRotation()
{
    return 0;
} // seam: built with the title-bar look
void TMasterTimerJobs::SetTitleGradientRotation(int) { } // seam: built with the title-bar look
bool TMasterTimerJobs::TitleGradientReverse()
{
    return false;
} // seam: built with the title-bar look
void TMasterTimerJobs::SetTitleGradientReverse(bool) { } // seam: built with the title-bar look
int TMasterTimerJobs::RotationTrackBarPosition()
{
    return 0;
} // seam: built with the title-bar look
void TMasterTimerJobs::SetRotationTrackBar(int) { } // seam: built with the title-bar look
bool TMasterTimerJobs::IsPowerToolsPageShowingFunc(const QString &, int)
{
    return false;
} // seam: built with the power-tools area
bool TMasterTimerJobs::PowerToolsOpen()
{
    return false;
} // seam: built with the power-tools area
bool TMasterTimerJobs::IsGlobalOffline()
{
    return false;
} // seam: built with the offline mode
void TMasterTimerJobs::PlayNotifySound(const QString &) { } // seam: built with downloads and media (sound)
void TMasterTimerJobs::FlashTheTaskBarButton(int, int, int)
{
    if (host.mainWindow)
        QApplication::alert(host.mainWindow, 5000);
}
void TMasterTimerJobs::DoNCBorderRedrawNow() { } // seam: built with the custom frame
void TMasterTimerJobs::SetThreadPriorities(int code)
{
    // Raising above normal needs privileges the program does not have; the calls are best effort.
    if (code == 128) {
        Processes::setPriorityClass(Processes::PriorityClass::High);
        Processes::setCurrentThreadPriority(Processes::ThreadPriority::Highest);
    } else if (code == 32) {
        Processes::setCurrentThreadPriority(Processes::ThreadPriority::Normal);
        Processes::setPriorityClass(Processes::PriorityClass::Normal);
    }
}
int TMasterTimerJobs::ControlPanelMode()
{
    return 3;
} // seam: built with the control panel layout

// Hover services and page follow-up.
void TMasterTimerJobs::DoAdPassOnSlot(int) { } // seam: built with the thumbnails and ad passes
bool TMasterTimerJobs::PluginHoverLookup()
{
    return false;
} // seam: built with the hover look-ups
void TMasterTimerJobs::ShowHoveredTabThumbnail() { } // seam: built with the hover look-ups
void TMasterTimerJobs::LinkPreviewHover() { } // seam: built with the hover look-ups
void TMasterTimerJobs::LinkPreviewPoll() { } // seam: built with the hover look-ups
void TMasterTimerJobs::ControlAreaHover() { } // seam: built with the hover look-ups
void TMasterTimerJobs::AutoHidePopOutPanels() { } // seam: built with the hover look-ups
void TMasterTimerJobs::PortablePanelCheck() { } // seam: built with the hover look-ups
void TMasterTimerJobs::FavOnOffHover() { } // seam: built with the hover look-ups
void TMasterTimerJobs::FavButtonsAutoHide() { } // seam: built with the hover look-ups
void TMasterTimerJobs::VisualHistoryThumbs(bool) { } // seam: built with the thumbnails and ad passes
void TMasterTimerJobs::BottomControlsAutoHide() { } // seam: built with the clickless scroller
bool TMasterTimerJobs::ClicklessScrollerStep()
{
    return false;
} // seam: built with the clickless scroller

// Tabs and browser slots.
QWidget *TMasterTimerJobs::frm3DNavigator()
{
    return nullptr;
} // seam: built with tabs and browser slots
void TMasterTimerJobs::ShowOrHide3DNavigatorForAppState(bool) { } // seam: built with tabs and browser slots
void TMasterTimerJobs::GoFocusTheCurrentDocForEZScrollingIfAppropriate() { } // seam: built with tabs and browser slots
void TMasterTimerJobs::DisposeOfSlotLeftovers(int) { } // seam: built with tabs and browser slots
void TMasterTimerJobs::GoUpdateAnyPendingYellows(int) { } // seam: built with tabs and browser slots
int TMasterTimerJobs::ActiveSlot()
{
    return 0;
} // seam: built with tabs and browser slots
int TMasterTimerJobs::ActiveBrowserReadyState()
{
    if (!host.pGlobalActiveTabsWB)
        return -1;
    return host.WBReadyState(host.pGlobalActiveTabsWB);
}
bool TMasterTimerJobs::ActiveBrowserBusy()
{
    const int state = ActiveBrowserReadyState();
    return state >= 0 && state < 4;
}
bool TMasterTimerJobs::HaveActiveDocument()
{
    return host.pGlobalActiveTabsWB && host.WBHasDocument(host.pGlobalActiveTabsWB);
}
void TMasterTimerJobs::ScrollActiveDocumentBy(int) { } // seam: built with navigation, page events and page commands

// Navigation, page events and page commands.
QString TMasterTimerJobs::ActiveDocumentUserAgent(bool &ok)
{
    ok = false;
    return {};
} // seam: built with navigation, page events and page commands
bool TMasterTimerJobs::DblClickBrowserHasDocument(bool)
{
    return false;
} // seam: built with navigation, page events and page commands
QString TMasterTimerJobs::ElementUnderMouseTag()
{
    return {};
} // seam: built with navigation, page events and page commands
QString TMasterTimerJobs::NewCheck4TextSelectedIncFramesFunc()
{
    return QStringLiteral("ZXZXZXZXZXZX9");
} // seam: built with navigation, page events and page commands
void TMasterTimerJobs::ExecuteBrowserCopy(bool) { } // seam: built with navigation, page events and page commands
void TMasterTimerJobs::PopupDblClickMenu(TDblClickMenu, const QPoint &) {
} // seam: built with navigation, page events and page commands
void TMasterTimerJobs::SetSpellingItemVisible(bool) { } // seam: built with the word processor (dictionary menu)

// Popup, ad and security protection.
bool TMasterTimerJobs::Allow1PopupButtonArmed()
{
    return false;
} // seam: built with popup, ad and security protection
void TMasterTimerJobs::ResetAllow1PopupButton(const QString &) { } // seam: built with popup, ad and security protection

// QuickGroups.
void TMasterTimerJobs::AuditQuickGroupsAndRestoreZeroedGroupsIfAny() { } // seam: built with QuickGroups
void TMasterTimerJobs::GoSizeQGControls() { } // seam: built with QuickGroups

// Favourites, address bar and search.
QList<TFavIB *> TMasterTimerJobs::FavouriteButtons()
{
    return {};
} // seam: built with favourites, address bar, search and history
void TMasterTimerJobs::ShowUSearchComboAndWebSearchButtons() {
} // seam: built with favourites, address bar, search and history

// Downloads and media.
void TMasterTimerJobs::DoInitialVolumeTestAndResetIfZero() { } // seam: built with downloads and media
void TMasterTimerJobs::BuildPopMenuFromPlaylistCollection() { } // seam: built with downloads and media
bool TMasterTimerJobs::MediaPlayerExists()
{
    return false;
} // seam: built with downloads and media
bool TMasterTimerJobs::MediaPlayerHasCurrentItem()
{
    return false;
} // seam: built with downloads and media
QString TMasterTimerJobs::MediaPlayerStatusText()
{
    return {};
} // seam: built with downloads and media
QString TMasterTimerJobs::CurrentMediaName(bool &ok)
{
    ok = false;
    return {};
} // seam: built with downloads and media
QStringList TMasterTimerJobs::PlaylistCaptions()
{
    return {};
} // seam: built with downloads and media
void TMasterTimerJobs::SelectPlaylistRow(int) { } // seam: built with downloads and media

// Word processor.
void TMasterTimerJobs::RestoreWPView(int, int, int) { } // seam: built with the word processor
void TMasterTimerJobs::DoWPDoubleClickActionForSelection() { } // seam: built with the word processor
int TMasterTimerJobs::WPDocumentItemCount()
{
    return 0;
} // seam: built with the word processor
QString TMasterTimerJobs::WPDocStatusText()
{
    return {};
} // seam: built with the word processor
void TMasterTimerJobs::AutosaveWPDocumentToNextBackup() { } // seam: built with the word processor
void TMasterTimerJobs::SizeWPDocAndRulerPanels() { } // seam: built with the word processor
bool TMasterTimerJobs::WPPageActive()
{
    return false;
} // seam: built with the power-tools area
bool TMasterTimerJobs::QGPageActive()
{
    return false;
} // seam: built with the power-tools area
void TMasterTimerJobs::OpenWPPageForPaste() { } // seam: built with the word processor
void TMasterTimerJobs::btnPasteIntoWPClick() { } // seam: built with pictures, capture and special effects

// Pictures, capture and special effects.
void TMasterTimerJobs::HideApplyHueButton() { } // seam: built with pictures, capture and special effects
void TMasterTimerJobs::GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem() {
} // seam: built with pictures, capture and special effects
void TMasterTimerJobs::UpdateZoomerImageAtCursor() { } // seam: built with pictures, capture and special effects

// Newsfeeds and reminders.
void TMasterTimerJobs::ResetReminderAlarmToStart(int) { } // seam: built with newsfeeds and reminders
void TMasterTimerJobs::LoadFeedsFromINI() { } // seam: built with newsfeeds and reminders
void TMasterTimerJobs::InitializeNewsFilterCombo() { } // seam: built with newsfeeds and reminders
bool TMasterTimerJobs::FeedManagerHasItems()
{
    return false;
} // seam: built with newsfeeds and reminders
void TMasterTimerJobs::Check4AndPerformNewsUpdatesDue() { } // seam: built with newsfeeds and reminders

// Helper processes.
void TMasterTimerJobs::SendTheSweepwardenACopyDataMessage(int code)
{
    ::SendTheSweepwardenACopyDataMessage(code);
}
int TMasterTimerJobs::StartCleanupHelper()
{
    return ::StartCleanupHelper();
}
bool TMasterTimerJobs::FindBrowsePopWindow(bool &visible)
{
    visible = false;
    for (const WindowDirectory::WindowInfo &w : WindowDirectory::windows()) {
        if (w.className == QLatin1String(kClassBrowsePop)) {
            visible = w.visible;
            return true;
        }
    }
    return false;
}
