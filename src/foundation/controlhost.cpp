#include "controlhost.h"

#include "favib.h"
#include "hintwindow.h"
#include "inputhelpers.h"
#include "messagedlg.h"
#include "platform/modalseam.h"
#include "tabpanel.h"
#include "windowhelpers.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>

namespace {

TControlHost *&installedHost()
{
    static TControlHost *host = nullptr;
    return host;
}

} // namespace

TControlHost::~TControlHost()
{
    if (installedHost() == this)
        installedHost() = nullptr;
    // The menu made here goes with the host, while the application that owns its window lives.
    if (m_ownSecModeMenu && popupPageSecMode && QCoreApplication::instance())
        delete popupPageSecMode.data();
}

TControlHost &ControlHost()
{
    if (TControlHost *host = installedHost())
        return *host;
    static TControlHost defaultHost;
    return defaultHost;
}

void SetControlHost(TControlHost *host)
{
    installedHost() = host;
}

// --- Tabs and browser slots.

void TControlHost::MakeTabActiveTabAndSetiActivePageNDX(int, int, bool, bool, bool) {
} // seam: built with tabs and browser slots
void TControlHost::AdjustTabSizesForActiveLayer() { } // seam: built with tabs and browser slots
void TControlHost::AdjustPageTabSizeProc(int, int) { } // seam: built with tabs and browser slots
int TControlHost::GetNumberOfTabPanelAtActivePageIndexFunc(int, int)
{
    return 0;
} // seam: built with tabs and browser slots
void TControlHost::Closethistab2Click(QObject *) { } // seam: built with tabs and browser slots
void TControlHost::HideAllUncheckedTabPanelCheckBoxes() { } // seam: built with tabs and browser slots
void TControlHost::HideAllTabPanelCloseButtons() { } // seam: built with tabs and browser slots
void TControlHost::EnableDisableTabMoveLeftMoveRightButtsBasedOnLayerTabCount() {
} // seam: built with tabs and browser slots
void TControlHost::HidePnlPortableAndResetItsButtonPositions() // seam: built with tabs and browser slots
{
    if (pnlPortable)
        pnlPortable->hide();
}

TTabPanel *TControlHost::GetTabPanelFromPanelNumFunc(int slot)
{
    if (slot < 1 || slot > 32)
        return nullptr;
    return TP[slot];
}

QWidget *TControlHost::GetWBFromPanelNumFunc(int)
{
    return nullptr;
} // seam: built with tabs and browser slots
int TControlHost::LayerPanelAdjWidthFunc()
{
    return 0;
} // seam: built with tabs and browser slots
void TControlHost::TurnOffAnyHotTabPanelButtonImagesAndResetTagsExcept(int) {
} // seam: built with tabs and browser slots
bool TControlHost::GoFocusTheCurrentWBIfConditionsPermit()
{
    return false;
} // seam: built with tabs and browser slots
void TControlHost::NavToURLInCurrentORNextAvailTabifTRUE(bool, const QString &, int, bool, const QString &, bool, bool)
{ } // seam: built with tabs and browser slots
void TControlHost::BeginTabDrag(TTabPanel *) { } // seam: built with tabs and browser slots
void TControlHost::ShowPopupTabPanel(const QPoint &globalPos)
{
    PopupMenuThroughSeam(PopupTabPanel, globalPos);
}
void TControlHost::SwitchPageTrustLevelClick(QAction *) { } // seam: built with protection

// --- The slot's web-browser control.

void TControlHost::SetWBSilent(QWidget *, bool) { } // seam: built with tabs and browser slots
void TControlHost::DetachWBEventHandlers(QWidget *) { } // seam: built with tabs and browser slots
void TControlHost::AttachWBEventHandlers(QWidget *) { } // seam: built with tabs and browser slots
void TControlHost::NavigateWB(QWidget *, const QString &) { } // seam: built with tabs and browser slots
int TControlHost::WBReadyState(QWidget *)
{
    return 4;
} // seam: built with tabs and browser slots
QString TControlHost::WBLocationURL(QWidget *)
{
    return {};
} // seam: built with tabs and browser slots
bool TControlHost::WBHasDocument(QWidget *)
{
    return false;
} // seam: built with tabs and browser slots
bool TControlHost::WBDocumentHasFocus(QWidget *)
{
    return false;
} // seam: built with tabs and browser slots

// --- Navigation.

bool TControlHost::ParseTimerRunning()
{
    return false;
} // seam: built with navigation
void TControlHost::GoTurnOnTheParseTimer_KillingIfNotNilAndNotEnabled() { } // seam: built with navigation
void TControlHost::Go(QWidget *, const QString &, const QString &, const QString &, const QString &) {
} // seam: built with navigation

// --- Protection.

void TControlHost::DisableScriptsJavaActiveXThisWB(QWidget *) { } // seam: built with protection
void TControlHost::AdjustScriptsJavaActiveXonWBforTrustLevel(QWidget *, int) { } // seam: built with protection
void TControlHost::NeutralizeSelectedWindowAndDocumentEventHandlers(QWidget *) { } // seam: built with protection

// --- Favourites.

void TControlHost::ChangeEditAddressWidthProcPerbtnRSSVisibility(int, bool) { } // seam: built with favourites
void TControlHost::ShowHideFavButtonsChecksForOnOffFlags(bool) { } // seam: built with favourites
void TControlHost::ClearAndReloadGFXIconSelector() { } // seam: built with favourites
bool TControlHost::IsGFXIconSelectEmpty()
{
    return false;
} // seam: built with favourites
void TControlHost::FavButtonPanelMouseDown(QObject *, Qt::MouseButton) { } // seam: built with favourites
QString TControlHost::AddressBarText()
{
    return {};
} // seam: built with favourites
void TControlHost::ClearAddressBarAndShowDefaultIcon() { } // seam: built with favourites

// --- Pictures.

QString TControlHost::ChewUpURLandSpitOutThumbNameFunc(const QString &)
{
    return {};
} // seam: built with pictures
bool TControlHost::PictureCaptureOnHover()
{
    return false;
} // seam: built with pictures
bool TControlHost::MaxWorkspaceOn()
{
    return false;
} // seam: built with main window

// --- The main window.

void TControlHost::EnableTimerTHXIfTrue(bool) { } // seam: built with main window
void TControlHost::ShowOrHideExtraControlPanelButtons(bool, int) { } // seam: built with main window
void TControlHost::ShowOrHideExtraBottomPanelButtons(bool, int) { } // seam: built with main window
void TControlHost::WriteSupplementalModelessFlag(bool modeless)
{
    // The main window plugs its modal bracket in; without one only the flag is kept.
    if (const auto &bracket = SupplementalModelessFlagHook()) {
        bracket(modeless);
        return;
    }
    bModalUIUp = !modeless;
}
void TControlHost::ResetToCorvalLogoIfNotShowing(bool) { } // seam: built with main window
void TControlHost::SetNeutralImageButtonsTop() { } // seam: built with main window
void TControlHost::HideUtilityPanelsAndRepaintIfNeeded(QWidget *, bool) { } // seam: built with main window

bool TControlHost::ApplicationActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

QPoint TControlHost::CursorPos()
{
    return QCursor::pos();
}

QWidget *TControlHost::FindTopmostControlAtPos(const QPoint &globalPos)
{
    if (mainWindow)
        return ::FindTopmostControlAtPos(mainWindow, globalPos);
    QWidget *w = QApplication::widgetAt(globalPos);
    return w && w->isVisible() ? w : nullptr;
}

void TControlHost::DelayAndProcessAppMessagesForNMilliseconds(int ms)
{
    ::DelayAndProcessAppMessagesForNMilliseconds(ms);
}

QMenu *TControlHost::PageSecModeMenu()
{
    if (popupPageSecMode)
        return popupPageSecMode;
    auto *menu = new QMenu;
    struct Entry
    {
        const char *name;
        const char *caption;
    };
    const Entry entries[] = {
        { "SwitchToJunglePage", " Reload this page in:  Jungle-safe mode" },
        { "SwitchToCautiousPage", " Reload this page in:  Cautious mode" },
        { "SwitchToTrustedPage", " Reload this page in:  Trusted-site mode" },
    };
    for (const Entry &e : entries) {
        QAction *a = menu->addAction(QString::fromLatin1(e.caption));
        a->setObjectName(QString::fromLatin1(e.name));
        QObject::connect(a, &QAction::triggered, menu, [this, a] { SwitchPageTrustLevelClick(a); });
    }
    menu->addSeparator();
    menu->addAction(QStringLiteral(" Close this menu"))->setObjectName(QStringLiteral("MenuItem10"));
    popupPageSecMode = menu;
    m_ownSecModeMenu = true;
    return menu;
}

QAction *PopupMenuThroughSeam(QMenu *menu, const QPoint &globalPos)
{
    if (!menu)
        return nullptr;
    QList<QAction *> entries;
    ModalRequest request;
    request.kind = QStringLiteral("menu");
    request.title = menu->title();
    const QList<QAction *> actions = menu->actions();
    for (QAction *a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        entries << a;
        request.options << a->text();
    }
    request.extra.insert(QStringLiteral("x"), globalPos.x());
    request.extra.insert(QStringLiteral("y"), globalPos.y());
    ModalAnswer cancelled;
    cancelled.index = -1;
    const ModalAnswer answer = ModalSeam::run(
        request,
        [&] {
            ModalAnswer a;
            QAction *chosen = menu->exec(globalPos);
            a.index = entries.indexOf(chosen);
            return a;
        },
        cancelled);
    if (answer.index < 0 || answer.index >= entries.size())
        return nullptr;
    QAction *chosen = entries.at(answer.index);
    if (ModalSeam::isScripted())
        chosen->trigger(); // QMenu::exec triggers the entry itself for a person
    return chosen;
}
