#include "shortcuttable.h"

#include "browserwindow.h"
#include "downloads/downloadsmodule.h"
#include "favourites/favouritesmodule.h"
#include "foundation/tabpanel.h"
#include "imgbtn.h"
#include "mastertimer.h"
#include "navigation/navigationmodule.h"
#include "news/newsmodule.h"
#include "pictures/picturesmodule.h"
#include "platform/webbrowser.h"
#include "slots/tabslotsmodule.h"
#include "wordprocessor/wordprocessormodule.h"
#include "zoomer.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifier kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifier kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifier kAlt = Qt::AltModifier;

using TCommand = std::function<bool(TfrmBrowser &, int, Qt::KeyboardModifiers)>;

// A row with the usual modifier rule.
TShortcutRow row(const char *name, int key, Qt::KeyboardModifiers mods, Qt::KeyboardModifiers refused, TShortcutClass c,
                 TCommand command, TCommand condition = {})
{
    TShortcutRow r;
    r.name = name;
    r.key = key;
    r.mods = mods;
    r.refused = refused;
    r.shortcutClass = c;
    r.command = std::move(command);
    r.condition = std::move(condition);
    return r;
}

TShortcutRow exactly(const char *name, int key, Qt::KeyboardModifiers mods, TCommand command)
{
    TShortcutRow r = row(name, key, mods, kNone, TShortcutClass::None, std::move(command));
    r.rule = TModifierRule::Exactly;
    return r;
}

TShortcutRow notExactlyOne(const char *name, int key, TShortcutClass c, TCommand command)
{
    TShortcutRow r = row(name, key, kNone, kNone, c, std::move(command));
    r.rule = TModifierRule::NotExactlyOne;
    return r;
}

// Runs a command and swallows the key, resp. leaves it to its widget.
template<typename F>
TCommand swallow(F f)
{
    return [f](TfrmBrowser &b, int, Qt::KeyboardModifiers) {
        f(b);
        return true;
    };
}
template<typename F>
TCommand pass(F f)
{
    return [f](TfrmBrowser &b, int, Qt::KeyboardModifiers) {
        f(b);
        return false;
    };
}

// Before a keyboard tab switch: 10 ticks later the new tab's page gets the focus.
void tabSwitchFlags(TfrmBrowser &b)
{
    b.MasterTimer->state.bFocusDocPending = true;
    b.MasterTimer->Arm(&TCountdowns::iFocusDocTicksLeft, 10);
}
void nextTab(TfrmBrowser &b)
{
    tabSwitchFlags(b);
    b.TabSlots->btnNextTabClick(b.pShortcutSender);
}
void previousTab(TfrmBrowser &b)
{
    tabSwitchFlags(b);
    b.TabSlots->btnPreviousTabClick(b.pShortcutSender);
}
void goBack(TfrmBrowser &b)
{
    b.TabSlots->GoBackIfAvailElseCheckIfShouldCloseSpecialCapdTab(b.pShortcutSender);
}
void goForward(TfrmBrowser &b)
{
    if (b.btnFwd && b.btnFwd->isEnabled())
        b.TabSlots->btnFwdClick(b.pShortcutSender);
}
void leaveMaxWorkspace(TfrmBrowser &b)
{
    if (b.MaxWorkspaceOn())
        b.btnMaxWorkSpaceClick(nullptr);
}
bool shown(QWidget *w)
{
    return w && w->isVisible();
}
TEmbeddedWB *activeView(TfrmBrowser &b)
{
    return qobject_cast<TEmbeddedWB *>(b.pGlobalActiveTabsWB.data());
}

// Esc: stops the page and closes the drop-down panels; with the address or history drop-down
// open the key is left to it, so that it closes itself.
bool escape(TfrmBrowser &b, int, Qt::KeyboardModifiers)
{
    if (TEmbeddedWB *wb = activeView(b)) {
        if (wb->Busy())
            b.Navigation->btnStopClick();
        else
            wb->Stop();
    }
    if (shown(b.pnlURLSearch) || shown(b.pnlHistSelect))
        return false;
    bool hid = false;
    const auto hide = [&hid](QWidget *w) {
        if (shown(w)) {
            w->hide();
            hid = true;
        }
    };
    hide(b.pnlSearchSelect);
    hide(b.pnlFlagger);
    hide(b.pnlVisualHistory);
    QWidget *iconSelect = b.findChild<QWidget *>(QStringLiteral("pnlIconSelect"));
    if (shown(b.pnlFavBtnOpts) && shown(iconSelect)) {
        hide(iconSelect);
    } else {
        hide(b.pnlFavBtnOpts);
        hide(iconSelect);
    }
    return hid;
}

// Ctrl+1 .. Ctrl+9: the n-th tab of the active layer (Ctrl+9: the last one).
bool tabByNumberFits(TfrmBrowser &b, int key, Qt::KeyboardModifiers)
{
    const int count = b.iLayerTabCount[b.iActiveLayer];
    const int n = key == Qt::Key_9 ? count : key - Qt::Key_0;
    return count >= 2 && n <= count;
}
bool tabByNumber(TfrmBrowser &b, int key, Qt::KeyboardModifiers)
{
    const int count = b.iLayerTabCount[b.iActiveLayer];
    b.ActivateTabAtPositionByKey(key == Qt::Key_9 ? count : key - Qt::Key_0);
    return true;
}

// Backspace and Ctrl+Backspace: the hook decides once the page told whether its focused
// element is editable (the key goes to the page then).
bool backspace(TfrmBrowser &b, int key, Qt::KeyboardModifiers held)
{
    return b.BackspaceBackOrForward(key, held);
}

// Ctrl+C and Ctrl+S take the magnified image while the magnifier shows one.
bool magnifierShowing(TfrmBrowser &b)
{
    TfrmZoomer *z = b.Zoomer();
    return z && z->isVisible() && z->bZoomerShown;
}

} // namespace

Qt::KeyboardModifiers ShortcutModifiers(Qt::KeyboardModifiers held)
{
    return held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

int ShortcutKey(int key)
{
    switch (key) {
    case Qt::Key_Equal:
        return Qt::Key_Plus;
    case Qt::Key_Underscore:
        return Qt::Key_Minus;
    case Qt::Key_Backtab:
        return Qt::Key_Tab;
    case Qt::Key_Greater:
        return Qt::Key_Period;
    case Qt::Key_Less:
        return Qt::Key_Comma;
    case Qt::Key_Exclam:
        return Qt::Key_1;
    case Qt::Key_ParenRight:
        return Qt::Key_0;
    default:
        return key;
    }
}

bool ExactlyOneModifierDown(Qt::KeyboardModifiers held)
{
    const Qt::KeyboardModifiers m = ShortcutModifiers(held);
    return m == Qt::ShiftModifier || m == Qt::ControlModifier || m == Qt::AltModifier;
}

bool ShortcutRowFits(const TShortcutRow &r, int key, Qt::KeyboardModifiers held)
{
    if (ShortcutKey(key) != r.key)
        return false;
    const Qt::KeyboardModifiers m = ShortcutModifiers(held);
    switch (r.rule) {
    case TModifierRule::Exactly:
        return m == r.mods;
    case TModifierRule::NotExactlyOne:
        return !ExactlyOneModifierDown(m);
    case TModifierRule::Held:
        break;
    }
    return (m & r.mods) == r.mods && !(m & r.refused);
}

const TShortcutRow *FindShortcut(const std::vector<TShortcutRow> &table, int key, Qt::KeyboardModifiers held)
{
    for (const TShortcutRow &r : table)
        if (ShortcutRowFits(r, key, held))
            return &r;
    return nullptr;
}

QString ShortcutClassDisabledNotice(TShortcutClass c)
{
    switch (c) {
    case TShortcutClass::Alt:
        return QStringLiteral("(User disabled non-standard Alt-key shortcuts)");
    case TShortcutClass::Ctrl:
        return QStringLiteral("(User disabled non-standard Ctrl-key shortcuts)");
    case TShortcutClass::Func:
        return QStringLiteral("(User disabled non-standard F key shortcuts)");
    case TShortcutClass::None:
        break;
    }
    return QString();
}

const std::vector<TShortcutRow> &AltKeyShortcuts()
{
    using C = TShortcutClass;
    const Qt::KeyboardModifiers noCtrlShift = kCtrl | kShift;
    static const std::vector<TShortcutRow> table = {
        row("Alt+F1", Qt::Key_F1, kAlt, noCtrlShift, C::Alt, swallow([](TfrmBrowser &b) {
                leaveMaxWorkspace(b);
                b.TabSlots->NavToClicksPageInNewOrCurrentTab(true);
            })),
        row("Alt+Right", Qt::Key_Right, kAlt, kNone, C::None, swallow(goForward)),
        row("Alt+Left", Qt::Key_Left, kAlt, kNone, C::None, swallow(goBack)),
        row("Alt+Home", Qt::Key_Home, kAlt, kNone, C::None,
            pass([](TfrmBrowser &b) { b.btnHomeClick(b.pShortcutSender); })),
        row("Alt+B", Qt::Key_B, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.btnControlBottomOnOFFClick(nullptr); })),
        row("Alt+D", Qt::Key_D, kAlt, kNone, C::None, pass([](TfrmBrowser &b) {
                if (b.editAddress) {
                    b.editAddress->setFocus(Qt::ShortcutFocusReason);
                    b.editAddress->selectAll();
                }
            })),
        row("Alt+E", Qt::Key_E, kAlt, kNone, C::Alt,
            [](TfrmBrowser &b, int, Qt::KeyboardModifiers) { return b.GoFocusTheCurrentWBIfConditionsPermit(); }),
        row("Alt+F", Qt::Key_F, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.Favourites->btnFavoriteButtonsONOFFClick(b.pShortcutSender); })),
        row("Alt+G", Qt::Key_G, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.Downloads->btnDownloadMgrClick(b.pShortcutSender); })),
        row("Alt+H", Qt::Key_H, kAlt, kNone, C::Alt, pass([](TfrmBrowser &b) { b.ShowCorvalHelpPage(nullptr); })),
        row("Alt+L", Qt::Key_L, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.Downloads->btnPlaylistShowHideClick(b.pShortcutSender); })),
        row("Alt+M", Qt::Key_M, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.Downloads->btnMediaPlayerClick(b.pShortcutSender); })),
        row("Alt+N", Qt::Key_N, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.News->btnNewsfeedsClick(b.pShortcutSender); })),
        row("Alt+P", Qt::Key_P, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.Pictures->btnPicStoreClick(b.pShortcutSender); })),
        row("Alt+T", Qt::Key_T, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.btnCleanScreenToggleUpClick(b.pShortcutSender); })),
        row("Alt+U", Qt::Key_U, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.btnUserPrefsClick(b.pShortcutSender); })),
        row("Alt+V", Qt::Key_V, kAlt, kNone, C::Alt, pass([](TfrmBrowser &b) {
                if (TEmbeddedWB *wb = activeView(b))
                    wb->ViewSource();
            })),
        row("Alt+W", Qt::Key_W, kAlt, kNone, C::Alt,
            pass([](TfrmBrowser &b) { b.WordProcessor->btnCorvalWPClick(b.pShortcutSender); })),
        row("Alt+X", Qt::Key_X, kAlt, kNone, C::Alt, pass([](TfrmBrowser &b) { b.GenericPowerToolsCloseClick(); })),
        row("Alt+Z", Qt::Key_Z, kAlt, kNone, C::Alt, pass([](TfrmBrowser &b) {
                if (TTabPanel *tab = b.pGlobalActiveTP; tab && activeView(b))
                    tab->ChangeRediZevUtatusTo(nullptr, !tab->bRediZevu);
            })),
    };
    return table;
}

const std::vector<TShortcutRow> &MainWindowShortcuts()
{
    using C = TShortcutClass;
    const auto ctrlAlt = kCtrl | kAlt;
    static const std::vector<TShortcutRow> table = [&] {
        std::vector<TShortcutRow> t = {
            exactly("Ctrl+Shift+Tab", Qt::Key_Tab, kCtrl | kShift, swallow(previousTab)),
            exactly("Ctrl+Tab", Qt::Key_Tab, kCtrl, swallow(nextTab)),
            row("Esc", Qt::Key_Escape, kNone, kNone, C::None, escape),
            row("Ctrl+Alt+Z", Qt::Key_Z, ctrlAlt, kShift, C::None,
                swallow([](TfrmBrowser &b) { b.ShowZoomer1Click(nullptr); })),
            row("Ctrl+Alt+Home", Qt::Key_Home, ctrlAlt, kShift, C::None,
                swallow([](TfrmBrowser &b) { b.Navigation->btnBlankTabMouseDown(b.imageNewTabHome, Qt::LeftButton); })),
            exactly("Ctrl+Alt+Right", Qt::Key_Right, ctrlAlt, swallow(nextTab)),
            exactly("Ctrl+period", Qt::Key_Period, kCtrl, swallow(nextTab)),
            exactly("Ctrl+Alt+Left", Qt::Key_Left, ctrlAlt, swallow(previousTab)),
            exactly("Ctrl+comma", Qt::Key_Comma, kCtrl, swallow(previousTab)),
            row("Ctrl+Alt+W", Qt::Key_W, ctrlAlt, kShift, C::None, swallow([](TfrmBrowser &b) {
                    if (shown(b.pnlFlagger))
                        b.pnlFlagger->hide();
                    else
                        b.Navigation->btnWordFlaggerClick(b.pShortcutSender);
                })),
            row("Ctrl+W", Qt::Key_W, kCtrl, kShift, C::None,
                swallow([](TfrmBrowser &b) { b.TabSlots->Closethistab1Click(b.pShortcutSender); })),
            row("Ctrl+Delete", Qt::Key_Delete, kCtrl, kShift | kAlt, C::None,
                swallow([](TfrmBrowser &b) { b.TabSlots->Closethistab1Click(b.pShortcutSender); })),
            row("F1", Qt::Key_F1, kNone, kCtrl | kAlt | kShift, C::None, pass([](TfrmBrowser &b) {
                    leaveMaxWorkspace(b);
                    b.ShowCorvalHelpPage(nullptr);
                })),
            notExactlyOne("F2", Qt::Key_F2, C::Func, swallow([](TfrmBrowser &b) { b.Invoke3DNavigatorAtCursor(); })),
            row("Ctrl+F3", Qt::Key_F3, kCtrl, kNone, C::None,
                [](TfrmBrowser &b, int, Qt::KeyboardModifiers held) {
                    if ((held & (kAlt | kShift)) == (kAlt | kShift))
                        return false;
                    if (b.bMultiLoadComplete)
                        b.TabSlots->CycleToNextLayerByKey();
                    return true;
                }),
            row("Ctrl+Alt+F4", Qt::Key_F4, ctrlAlt, kShift, C::None, swallow([](TfrmBrowser &b) {
                    b.TabSlots->GenerMenuItemCloseAllTabs_MouseDown(nullptr, Qt::LeftButton);
                })),
            row("Ctrl+F4", Qt::Key_F4, kCtrl, kShift, C::Ctrl,
                swallow([](TfrmBrowser &b) { b.TabSlots->btnKillAllTClick(b.pShortcutSender); })),
            row("Ctrl+Alt+F7", Qt::Key_F7, ctrlAlt, kNone, C::None, swallow([](TfrmBrowser &b) {
                    leaveMaxWorkspace(b);
                    b.TabSlots->Closealltabsonalllayers1Click(b.pShortcutSender);
                })),
            row("F5", Qt::Key_F5, kNone, kCtrl, C::None,
                swallow([](TfrmBrowser &b) { b.Navigation->btnRefreshClick(); })),
            notExactlyOne("F7", Qt::Key_F7, C::Func,
                          swallow([](TfrmBrowser &b) { b.btnMaxWorkSpaceClick(b.pShortcutSender); })),
            notExactlyOne("F8", Qt::Key_F8, C::Func, swallow([](TfrmBrowser &b) {
                              b.TabSlots->Insertanewblanktab1Click(b.TabSlots->Insertanewblanktabbeforethistab1);
                          })),
            notExactlyOne("F9", Qt::Key_F9, C::Func,
                          swallow([](TfrmBrowser &b) { b.TabSlots->Insertanewblanktab1Click(nullptr); })),
            notExactlyOne("F11", Qt::Key_F11, C::None, swallow([](TfrmBrowser &b) { b.ToggleNextCleanScreenState(); })),
            notExactlyOne("F12", Qt::Key_F12, C::Func,
                          swallow([](TfrmBrowser &b) { b.TabSlots->Closethistab1Click(b.pShortcutSender); })),
            row("Ctrl+Backspace", Qt::Key_Backspace, kCtrl, kNone, C::None, backspace),
            row("Backspace", Qt::Key_Backspace, kNone, kShift | kAlt, C::None, backspace),
            row("Ctrl+Space", Qt::Key_Space, kCtrl, kShift, C::Ctrl,
                swallow([](TfrmBrowser &b) { b.TabSlots->btnTabDirectionAfterCloseClick(b.pShortcutSender); })),
            row("Ctrl+plus", Qt::Key_Plus, kCtrl, kNone, C::None,
                swallow([](TfrmBrowser &b) { b.btnSpinZoomInClick(b.pShortcutSender); })),
            row("Ctrl+minus", Qt::Key_Minus, kCtrl, kNone, C::None,
                swallow([](TfrmBrowser &b) { b.btnSpinZoomOutClick(b.pShortcutSender); })),
            row("Ctrl+0", Qt::Key_0, kCtrl, kShift, C::None,
                swallow([](TfrmBrowser &b) { b.GenericDblClick(b.lblZoomPercent); })),
            row("Ctrl+B", Qt::Key_B, kCtrl, kShift | kAlt, C::Ctrl,
                swallow([](TfrmBrowser &b) { b.Favourites->imageButtonFactoryClick(b.pShortcutSender); })),
            row("Ctrl+C", Qt::Key_C, kCtrl, kShift, C::None,
                [](TfrmBrowser &b, int, Qt::KeyboardModifiers) {
                    if (!magnifierShowing(b))
                        return false;
                    b.Zoomer()->CopyZoomedImageToClipBoard();
                    return true;
                }),
            row("Ctrl+S", Qt::Key_S, kCtrl, kShift, C::None,
                [](TfrmBrowser &b, int, Qt::KeyboardModifiers) {
                    if (!magnifierShowing(b))
                        return false;
                    b.Zoomer()->QuickSaveZoomedImage();
                    return true;
                }),
            row("Ctrl+D", Qt::Key_D, kCtrl, kShift, C::Ctrl,
                swallow([](TfrmBrowser &b) { b.WordProcessor->btnWordExplorer1Click(b.pShortcutSender); })),
            row("Ctrl+E", Qt::Key_E, kCtrl, kShift, C::Ctrl,
                swallow([](TfrmBrowser &b) { b.Favourites->SetUSearchModeAndFocusForSender(b.pInternalSender); })),
            row("Ctrl+H", Qt::Key_H, kCtrl, kShift, C::Ctrl,
                swallow([](TfrmBrowser &b) { b.Navigation->btnFindAndHighlightTextClick(b.pInternalSender); })),
            row("Ctrl+L", Qt::Key_L, kCtrl, kShift, C::Ctrl,
                swallow([](TfrmBrowser &b) { b.TabSlots->btnLayersOnOffClick(b.btnLayersOnOff); })),
            row("Ctrl+Alt+N", Qt::Key_N, ctrlAlt, kShift, C::None,
                swallow([](TfrmBrowser &b) { b.TabSlots->Openduplicateofthispageinanewtab1Click(b.pShortcutSender); })),
            row("Ctrl+M", Qt::Key_M, kCtrl, kShift | kAlt, C::Ctrl,
                swallow([](TfrmBrowser &b) { b.Downloads->btnMuteWavClick(b.pShortcutSender); })),
            row("Ctrl+T", Qt::Key_T, kCtrl, kShift | kAlt, C::None,
                swallow([](TfrmBrowser &b) { b.Navigation->btnBlankTabMouseDown(nullptr, Qt::LeftButton); })),
        };
        // Ctrl+1 .. Ctrl+9.
        for (int k = Qt::Key_1; k <= Qt::Key_9; ++k)
            t.push_back(row("Ctrl+digit", k, kCtrl, kShift | kAlt, C::None, tabByNumber, tabByNumberFits));
        return t;
    }();
    return table;
}

QString MiniBrowserCommandForKey(int key, Qt::KeyboardModifiers held, bool editableFocus, bool backspaceGoesBack)
{
    const Qt::KeyboardModifiers m = ShortcutModifiers(held);
    const bool ctrl = m & kCtrl, alt = m & kAlt, shift = m & kShift;
    switch (ShortcutKey(key)) {
    case Qt::Key_F5:
        return m == kNone ? QStringLiteral("BP: Refr") : QString();
    case Qt::Key_F11:
        return m == kNone ? QStringLiteral("BP: TgCp") : QString();
    case Qt::Key_Escape:
        return m == kNone ? QStringLiteral("BP: Stp") : QString();
    case Qt::Key_Backspace:
        if (ctrl)
            return editableFocus ? QString() : shift ? QStringLiteral("BP: Fd") : QStringLiteral("BP: Bc");
        return backspaceGoesBack && !shift && !alt && !editableFocus ? QStringLiteral("BP: Bz") : QString();
    case Qt::Key_Right:
        return alt && !ctrl ? QStringLiteral("BP: Fd") : QString();
    case Qt::Key_Left:
        return alt && !ctrl ? QStringLiteral("BP: Bc") : QString();
    default:
        break;
    }
    if (!ctrl)
        return QString();
    switch (ShortcutKey(key)) {
    case Qt::Key_Plus:
        return QStringLiteral("BP: ZIn");
    case Qt::Key_Minus:
        return QStringLiteral("BP: Zot");
    case Qt::Key_0:
        return QStringLiteral("BP: Z10");
    case Qt::Key_1:
        return alt && !shift ? QStringLiteral("BP: Al1") : QString();
    case Qt::Key_D:
        return QStringLiteral("BP: WTl");
    case Qt::Key_M:
        return QStringLiteral("BP: Mu");
    case Qt::Key_O:
        return QStringLiteral("BP: ODc");
    case Qt::Key_P:
        return shift ? QString() : alt ? QStringLiteral("BP: AlPopOnOf") : QStringLiteral("BP: QP");
    case Qt::Key_Q:
        return alt || shift ? QString() : QStringLiteral("BP: 2QG");
    case Qt::Key_S:
        return alt || shift ? QString() : QStringLiteral("BP: SDc");
    case Qt::Key_F:
        return alt ? QStringLiteral("BP: Ad2Fav") : QString();
    default:
        return QString();
    }
}
