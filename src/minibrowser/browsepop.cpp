/*
 * Runs one popup browser window: an embedded browser on top, and a strip below it with the
 * address, buttons and status texts. Browser events arrive through the callbacks set in
 * BindEvents; the handlers gather facts, let the BrowsePopRules functions decide and then carry
 * out the verdict. Two levels steer what a page may do, iTrustLevel for the window and
 * iZoneTrustLevel for the address, and ScriptLevel combines them. The master timer holds what
 * windows share: their count, the last user click and the one-time popup allowance. A new window
 * request needs WBNewWindow3 before WBNewWindow2, and closing from inside a page event is put off
 * until that event has returned.
 */
#include "browsepop.h"

#include "browsepoprules.h"
#include "minibrowsermodule.h"

#include "downloads/downloadsport.h"
#include "favourites/favouritesmodule.h"
#include "foundation/controlhost.h"
#include "foundation/guardedstep.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/prefkeys.h"
#include "foundation/prefstore.h"
#include "foundation/runstate.h"
#include "foundation/startupglobals.h"
#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "foundation/windowsearch.h"
#include "mainwindow/windowhost.h"
#include "navigation/navdecisions.h"
#include "navigation/navigationport.h"
#include "news/newsport.h"
#include "pictures/picturesmodule.h"
#include "platform/modalseam.h"
#include "platform/webbrowser.h"
#include "platform/windirectory.h"
#include "protection/protectionmodule.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <algorithm>

namespace {

// Pixels the panel takes from the client area while it is not hidden: a client height of 500
// leaves 426 for the browser.
constexpr int kPanelHeight = 74;
// Range and value are both set to this to draw a full bar, which is how a stopped or finished page
// looks.
constexpr int kProgressFull = 10000;
// The characters of a completed document's text the newsfeed test reads.
constexpr int kFeedTextLimit = 200000;
// A completed document's text for the newsfeed test: an XML document as its XML (the engine
// shows XML as a tree of its own making and keeps the document's own nodes aside), anything
// else as the text of its body.
const char *const kDocumentTextScript = R"JS((function (limit) {
    const d = document;
    let text = '';
    if (/xml/i.test(d.contentType || '') && !/xhtml/i.test(d.contentType || '')) {
        const s = new XMLSerializer();
        const kept = d.getElementById('webkit-xml-viewer-source-xml');
        if (kept)
            for (const n of kept.childNodes) text += s.serializeToString(n);
        else if (d.documentElement)
            text = s.serializeToString(d.documentElement);
        text = '<?xml version="1.0"?>' + text;
    } else if (d.body) {
        text = d.body.innerText || '';
    }
    return text.slice(0, limit);
})(%1))JS";
const char *const kMakeItATabHint = " Convert this popup window into a new tab on the main browser window \r"
                                    "       (caution: window history continuity and form data will be lost) ";
// Shown while iNext1Tag is 0; the armed text below belongs to 1. Button caption, picture, hint and
// tag change together.
const char *const kAllow1PopupHint = "Click to allow 1 set of popups (on next click only)     Ctrl+Alt+1";
const char *const kAllow1PopupArmedHint =
    "1 set of popups will be allowed on next click only  (click to disallow)     Ctrl+Alt+1";

// Shared by makeButton and setPicture, so that the picture asked for has the size the button
// draws.
constexpr int kPicturePoints = 16;

// Makes one panel button, owned by its parent. It starts with its caption only;
// FitButtonCaptionsToWidth may switch it to its picture later.
QToolButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, normally in the page.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setIconSize(QSize(kPicturePoints, kPicturePoints));
    return b;
}

// The picture a button shows when the panel is too narrow for its caption.
void setPicture(const TWindowHost &host, QToolButton *b, const char *picture)
{
    b->setIcon(QIcon(host.ButtonPicture(QLatin1String(picture), QSize(kPicturePoints, kPicturePoints))));
}

// A label that answers a double click.
class TDblClickLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // May stay empty; a double click is then accepted and nothing else happens.
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (onDoubleClick)
            onDoubleClick();
        event->accept();
    }
};

// Words for a level number. The window works with three: 5 is trusted, 3 cautious and 1
// Jungle-safe.
QString levelName(int level)
{
    return TProtectionPort::ReturnSecurityLevelStringFromInteger(level);
}

// The screen a window is on (the primary one while it has none).
QScreen *screenOf(const QWidget *w)
{
    // Both calls can yield null, so callers test the result and fall back to a 1024 by 768 area.
    QScreen *s = w->screen();
    return s ? s : QGuiApplication::primaryScreen();
}

} // namespace

// A top-level window without a Qt parent: it owns itself and goes when it is closed. The module
// hears of its end from the destructor.
TfrmBrowsePop::TfrmBrowsePop(TMiniBrowserModule &module)
    : QWidget(nullptr, Qt::Window)
    , Module(module)
{
    // An accepted close leads to deletion, which is why the deferred lambdas that use the window
    // hold a QPointer and test it first.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmBrowsePop"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    FormCreate();
    WatchAppCommands();
}

TfrmBrowsePop::~TfrmBrowsePop()
{
    // Covers a window destroyed without a close; after a normal close the flag in CountOut makes
    // this do nothing.
    CountOut();
    Module.Forget(this);
    // The window directory forgets this window as it goes; the waiting main window looks after.
    if (m_endWaitingWhenGone) {
        // Taken out of the module now, because the lambda runs after this window is gone and must
        // not reach through it. The main window is the timer's context, so the call is dropped if
        // that window goes first.
        TWindowHost *host = &Module.Window;
        QTimer::singleShot(0, &Module.Window.Window(),
                           [host] { GuardedStep([&] { host->EndWaitingCloseIfNothingLeft(); }); });
    }
}

QString TfrmBrowsePop::CaptionTail()
{
    // Five spaces, then the name in brackets: the user name guest gives "     (guest)" at the end
    // of the caption.
    return QStringLiteral("     (") + sUserName + QLatin1Char(')');
}

int TfrmBrowsePop::panelHeight() const
{
    // Asks isHidden, not isVisible: before the window is first shown its children are not visible,
    // yet a panel nobody hid must already count in the sizes.
    return pnlControls && !pnlControls->isHidden() ? pnlControls->height() : 0;
}

bool TfrmBrowsePop::PageSecure() const
{
    // The state last reported by WBSetSecureLockIcon, not a fresh look at the address.
    return m_secure;
}

// Builds the window once, from the constructor. The controls must exist before they are connected,
// and the buttons need their pictures before the first layoutControls, which measures the row. It
// also counts the window in; CountOut is the other half.
void TfrmBrowsePop::FormCreate()
{
    // The master timer can be missing: the clock then reads 0 and the window is not counted.
    TMasterTimerPort *timer = Module.MasterTimer.get();
    const qint64 now = timer ? timer->monotonicMs() : 0;
    // Set back by 5000 ms so that the first status text is not held back: WBStatusTextChange drops
    // texts until more than 3500 ms have passed since a popup notice.
    dwLastPopupNoticeTick = now - 5000;
    // WBBeforeNavigate2 measures the window's age from here for the navigation rules.
    dwCreateTick = now;

    // The browser first: the panel lies over its lower part.
    WB = new TEmbeddedWB(this);
    WB->setObjectName(QStringLiteral("WB"));
    WB->RegisterAsBrowser = true;
    WB->SetRegisterAsDropTarget(true);
    WB->Silent = false;
    // Adds the picture, video and sound bits. applyScriptSwitches later changes other bits of the
    // same set and leaves these alone.
    WB->DownloadOptions |= DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS;

    // The control panel.
    pnlControls = new QWidget(this);
    pnlControls->setObjectName(QStringLiteral("pnlControls"));
    pnlControls->setAutoFillBackground(true);
    QPalette pp = pnlControls->palette();
    pp.setColor(QPalette::Window, QColor(0xBF, 0xE1, 0xFF)); // 16769471 (BGR)
    pnlControls->setPalette(pp);
    pnlControls->setFixedHeight(kPanelHeight);
    auto *column = new QVBoxLayout(pnlControls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ProgressBar1 = new QProgressBar(pnlControls);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedHeight(9);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    column->addWidget(ProgressBar1);
    editURL = new QLineEdit(pnlControls);
    editURL->setObjectName(QStringLiteral("editURL"));
    // Read-only, as the line shows addresses and status words and takes no typing; focus by click
    // still lets the user select and copy.
    editURL->setReadOnly(true);
    editURL->setFrame(false);
    editURL->setFocusPolicy(Qt::ClickFocus);
    column->addWidget(editURL);

    pnlButtonBack = new QWidget(pnlControls);
    pnlButtonBack->setObjectName(QStringLiteral("pnlButtonBack"));
    auto *row = new QHBoxLayout(pnlButtonBack);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(1);
    btnMuteWav = makeButton(pnlButtonBack, QStringLiteral("btnMuteWav"), QStringLiteral("Mute"),
                            QStringLiteral("Mute system 'Wave out' volume"));
    btnRefresh =
        makeButton(pnlButtonBack, QStringLiteral("btnRefresh"), QStringLiteral("Refresh"), QStringLiteral("Refresh"));
    btnBack = makeButton(pnlButtonBack, QStringLiteral("btnBack"), QStringLiteral("Back"), QStringLiteral("Back"));
    btnFwd = makeButton(pnlButtonBack, QStringLiteral("btnFwd"), QStringLiteral("Forward"), QStringLiteral("Forward"));
    btnStop = makeButton(pnlButtonBack, QStringLiteral("btnStop"), QStringLiteral("Stop"), QStringLiteral("Stop"));
    btnSaveFile = makeButton(pnlButtonBack, QStringLiteral("btnSaveFile"), QStringLiteral("File"),
                             QStringLiteral("Save, open, text size"));
    btnPrint = makeButton(pnlButtonBack, QStringLiteral("btnPrint"), QStringLiteral("Print"), QStringLiteral("Print"));
    btnFavs = makeButton(pnlButtonBack, QStringLiteral("btnFavs"), QStringLiteral("Favs"), QStringLiteral("Favorites"));
    btnAddToExistingQG = makeButton(pnlButtonBack, QStringLiteral("btnAddToExistingQG"), QStringLiteral("+QG"),
                                    QStringLiteral("Add this page to an existing QuickGroup"));
    btnPopZapper = makeButton(pnlButtonBack, QStringLiteral("btnPopZapper"), QStringLiteral("Popups"),
                              QStringLiteral("Popup blocker settings"));
    btnNext1 =
        makeButton(pnlButtonBack, QStringLiteral("btnNext1"), QStringLiteral("OK"), QLatin1String(kAllow1PopupHint));
    // The order here is the order on screen, from left to right.
    for (QToolButton *b : { btnMuteWav, btnRefresh, btnBack, btnFwd, btnStop, btnSaveFile, btnPrint, btnFavs,
                            btnAddToExistingQG, btnPopZapper, btnNext1 })
        row->addWidget(b);
    // Takes up the spare width, so what is added after it sits at the right edge.
    row->addStretch(1);
    btnMakeItATab = makeButton(pnlButtonBack, QStringLiteral("btnMakeItATab"), QStringLiteral("Tab"),
                               QLatin1String(kMakeItATabHint));
    cbxShowWhenReady = new QCheckBox(pnlButtonBack);
    cbxShowWhenReady->setObjectName(QStringLiteral("cbxShowWhenReady"));
    cbxShowWhenReady->setToolTip(
        QStringLiteral("Check here to bring this popup to the front when its page is done loading or reloading"));
    cbxShowWhenReady->setFocusPolicy(Qt::NoFocus);
    btnZoomOut =
        makeButton(pnlButtonBack, QStringLiteral("btnZoomOut"), QStringLiteral("-"), QStringLiteral("Zoom out"));
    // The text is also data: the zoom buttons read it back with toInt, so it has to stay a bare
    // number without a percent sign.
    auto *zoomLabel = new TDblClickLabel(QStringLiteral("100"), pnlButtonBack);
    zoomLabel->onDoubleClick = [this] { lblZoomPercentDblClick(); };
    lblZoomPercent = zoomLabel;
    lblZoomPercent->setObjectName(QStringLiteral("lblZoomPercent"));
    lblZoomPercent->setToolTip(QStringLiteral("Double-click for 100%"));
    btnZoomIn = makeButton(pnlButtonBack, QStringLiteral("btnZoomIn"), QStringLiteral("+"), QStringLiteral("Zoom in"));
    btnWordExplorer1 = makeButton(pnlButtonBack, QStringLiteral("btnWordExplorer1"), QStringLiteral("Word"),
                                  QStringLiteral("Word Tool"));
    // Built as Cautious. WBVisible corrects caption and picture only when the window's level is
    // not 3, so these starting words must fit level 3.
    btnSetSecurityMode =
        makeButton(pnlButtonBack, QStringLiteral("btnSetSecurityMode"), QStringLiteral("Cautious"),
                   QStringLiteral("(This popup's trust level: CAUTIOUS) - click to adjust trust level"));
    btnHideControlPanel = makeButton(pnlButtonBack, QStringLiteral("btnHideControlPanel"), QStringLiteral("v"),
                                     QStringLiteral("Hide Popup Control Panel     (F11 to toggle)"));
    // A button needs an icon to take part in the switch between captions and pictures; without one
    // it would keep its caption in a narrow panel.
    const std::pair<QToolButton *, const char *> pictures[] = {
        { btnMuteWav, "soundon" },
        { btnRefresh, "refresh" },
        { btnBack, "back" },
        { btnFwd, "forward" },
        { btnStop, "stop" },
        { btnSaveFile, "save" },
        { btnPrint, "print" },
        { btnFavs, "bookmarks" },
        { btnAddToExistingQG, "quickgroups" },
        { btnPopZapper, "zapperon" },
        { btnNext1, "allow1" },
        { btnMakeItATab, "tabright" },
        { btnZoomOut, "zoomout" },
        { btnZoomIn, "zoomin" },
        { btnWordExplorer1, "wordexplorer" },
        { btnSetSecurityMode, "cautious" },
        { btnHideControlPanel, "screendown" },
    };
    for (const auto &[button, picture] : pictures)
        setPicture(Module.Window, button, picture);
    ShowPopZapperState();
    imageLocked = new QLabel(QStringLiteral("SSL"), pnlButtonBack);
    imageLocked->setObjectName(QStringLiteral("imageLocked"));
    imageLocked->setToolTip(QStringLiteral("This web page is secured by SSL for privacy and commerce"));
    for (QWidget *w :
         std::initializer_list<QWidget *> { btnMakeItATab, cbxShowWhenReady, btnZoomOut, lblZoomPercent, btnZoomIn,
                                            btnWordExplorer1, btnSetSecurityMode, btnHideControlPanel, imageLocked })
        row->addWidget(w);
    column->addWidget(pnlButtonBack);

    auto *status = new QWidget(pnlControls);
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(2, 0, 2, 0);
    StatusBar1Panel0 = new QLabel(status);
    StatusBar1Panel0->setObjectName(QStringLiteral("StatusBar1Panel0"));
    StatusBar1Panel1 = new QLabel(status);
    StatusBar1Panel1->setObjectName(QStringLiteral("StatusBar1Panel1"));
    // The left text gets two thirds of the width for the page's status, the right one a third for
    // short results such as a zoom error.
    statusRow->addWidget(StatusBar1Panel0, 2);
    statusRow->addWidget(StatusBar1Panel1, 1);
    column->addWidget(status);

    // The trust menu.
    popupPageSecMode = new QMenu(this);
    // btnSetSecurityModeClick finds these entries by position: 0 trusted, 1 cautious, 2
    // Jungle-safe. Adding or moving an entry means changing the indexes there.
    QAction *toTrusted =
        popupPageSecMode->addAction(QStringLiteral(" Change this page to  Trusted-site mode   (and refresh)"));
    QAction *toCautious =
        popupPageSecMode->addAction(QStringLiteral(" Change this page to  Cautious mode        (and refresh)"));
    QAction *toJungle =
        popupPageSecMode->addAction(QStringLiteral(" Change this page to  Jungle-safe mode   (and refresh)"));
    toTrusted->setObjectName(QStringLiteral("SwitchToTrustedPage"));
    toCautious->setObjectName(QStringLiteral("SwitchToCautiousPage"));
    toJungle->setObjectName(QStringLiteral("SwitchToJunglePage"));
    popupPageSecMode->addSeparator();
    popupPageSecMode->addAction(QStringLiteral(" Close this menu"));
    // Going up to trusted passes a warning first; if that answers false the level stays. The other
    // two entries change it directly.
    connect(toTrusted, &QAction::triggered, this, [this] {
        if (Module.Protection.ShowTrustedLevelWONCEWarningIfNotOptedOut(QStringLiteral("for this popup window")))
            ChangeTrustLevelButtonAndLevelTo(BrowsePopRules::kTrusted);
    });
    connect(toCautious, &QAction::triggered, this,
            [this] { ChangeTrustLevelButtonAndLevelTo(BrowsePopRules::kCautious); });
    connect(toJungle, &QAction::triggered, this, [this] { ChangeTrustLevelButtonAndLevelTo(BrowsePopRules::kJungle); });

    // Buttons.
    connect(btnBack, &QToolButton::clicked, this, [this] { btnBackClick(); });
    connect(btnFwd, &QToolButton::clicked, this, [this] { btnFwdClick(); });
    connect(btnRefresh, &QToolButton::clicked, this, [this] { btnRefreshClick(); });
    connect(btnStop, &QToolButton::clicked, this, [this] { btnStopClick(); });
    connect(btnZoomIn, &QToolButton::clicked, this, [this] { btnZoomInClick(); });
    connect(btnZoomOut, &QToolButton::clicked, this, [this] { btnZoomOutClick(); });
    connect(btnNext1, &QToolButton::clicked, this, [this] { btnNext1Click(btnNext1); });
    connect(btnSetSecurityMode, &QToolButton::clicked, this, [this] { btnSetSecurityModeClick(); });
    connect(btnHideControlPanel, &QToolButton::clicked, this, [this] { btnHideControlPanelClick(); });
    connect(btnMakeItATab, &QToolButton::clicked, this, [this] { btnMakeItATabClick(); });
    connect(btnSaveFile, &QToolButton::clicked, this, [this] { btnSaveFileClick(); });
    connect(btnPrint, &QToolButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnPopZapper, &QToolButton::clicked, this, [this] { btnPopZapperClick(); });
    connect(btnAddToExistingQG, &QToolButton::clicked, this, [this] { btnAddToExistingQGClick(); });
    GuardedStep([&] { cbxShowWhenReady->setChecked(Module.PrefStore.Read(prf::BrgPpsFrntDn)); });
    connect(btnMuteWav, &QToolButton::clicked, this, [this] { btnMuteWavClick(); });
    connect(btnFavs, &QToolButton::clicked, this, [this] { btnFavsClick(); });
    connect(btnWordExplorer1, &QToolButton::clicked, this, [this] { btnWordExplorer1Click(); });

    // Start-up state of the controls.
    btnBack->setEnabled(false);
    btnFwd->setEnabled(false);
    imageLocked->setVisible(false);
    btnZoomIn->setVisible(false);
    btnZoomOut->setVisible(false);
    lblZoomPercent->setVisible(false);
    btnWordExplorer1->setVisible(false);
    btnSetSecurityMode->setVisible(false);
    // Its current visibility is one of the facts AdjustButtonVisibilityBasedOnWidthOfPopup passes
    // to the width rules, so hiding it here counts in the first layout.
    btnMakeItATab->setVisible(false);

    // Timers.
    timerUpperLeftCheck = new QTimer(this);
    // Not started here: WBVisible starts it, and closing stops it.
    timerUpperLeftCheck->setInterval(30);
    connect(timerUpperLeftCheck, &QTimer::timeout, this, [this] { timerUpperLeftCheckTimer(); });
    timerExtremeKill = new QTimer(this);
    // Started by WBNavigateComplete2 when the window served only to fetch an executable; it fires
    // once, two seconds later, and closes the window.
    timerExtremeKill->setInterval(2000);
    timerExtremeKill->setSingleShot(true);
    connect(timerExtremeKill, &QTimer::timeout, this, [this] { close(); });

    // Size and place.
    QScreen *screen = screenOf(this);
    const QRect g = BrowsePopRules::InitialGeometry(screen ? screen->geometry().size() : QSize(1024, 768));
    resize(g.size());
    move(g.topLeft());

    if (timer) {
        // Takes over the click that led to this window and clears it, so that the next popup
        // cannot count on the same click.
        bOpenedByUserAction = timer->state.bPopUserClicked;
        timer->state.bPopUserClicked = false;
        // Balanced by CountOut, which runs at most once for each window.
        ++timer->state.iBrowsePopCount;
    }
    iZoomPct = 100;
    lblZoomPercent->setText(QString::number(iZoomPct));
    btnZoomIn->setEnabled(BrowsePopRules::ZoomInEnabled(iZoomPct));
    btnZoomOut->setEnabled(BrowsePopRules::ZoomOutEnabled(iZoomPct));

    // The window's own URL-action policy, handed to its browser when it asks.
    SecuritymanagerGenericForPopup =
        std::make_unique<TSecurityManager>(QStringLiteral("SecuritymanagerGenericForPopup"));
    // Answers the browser's question about one URL action. Levels, lock state and ad setting are
    // read at the time of the question, so a change of level counts from the next question without
    // binding anew.
    SecuritymanagerGenericForPopup->OnProcessUrlAction = [this](TSecurityManager *, const QString &, quint32 dwAction,
                                                                quint8 *pPolicy, quint32 cbPolicy, const quint8 *,
                                                                quint32, quint32, quint32, quint32 *) -> HRESULT {
        const BrowsePopRules::TUrlPolicy p = BrowsePopRules::PolicyFor(
            dwAction, BrowsePopRules::PolicyLevel(iTrustLevel, iZoneTrustLevel), PageSecure(),
            Module.MasterTimer ? Module.MasterTimer->state.bShowAds : false, Module.Protection.RunState().bDestroying);
        // Any result but Ok is passed on as it is, with the caller's buffer untouched.
        if (p.result != WebResult::Ok)
            return p.result;
        // The policy takes four bytes; a shorter or missing buffer gets no partial answer.
        if (cbPolicy < 4 || !pPolicy)
            return WebResult::False;
        // Writes the lowest byte first whatever the machine's byte order: a policy of 0x0102
        // becomes 2, 1, 0, 0.
        for (int i = 0; i < 4; ++i)
            pPolicy[i] = static_cast<quint8>((p.policy >> (8 * i)) & 0xFF);
        return WebResult::Ok;
    };
    // After the security manager is made, because OnQueryService hands out its pointer.
    BindEvents();
    btnNext1->setToolTip(QLatin1String(kAllow1PopupHint));
    iNext1Tag = 0;
    // Gives browser and panel their first places and, through the width rules, shows the buttons
    // that were hidden above.
    layoutControls();
    // The main window's keyboard commands reach this window as messages addressed by its window
    // class name.
    WindowDirectory::attachWidget(this, QLatin1String(kClassBrowsePop), [this](const CopyDataMessage &message) {
        // Only the low byte is tested: a code of 0x100 is taken as command text, 0x101 is not.
        if ((message.dataCode & 0xFF) == 0) {
            QByteArray text = message.data;
            // Cuts at the first zero byte; text without one is used whole.
            if (const qsizetype end = text.indexOf('\0'); end >= 0)
                text.truncate(end);
            HandleCopyDataString(QString::fromLatin1(text));
        }
        // The sender gets 0 whether or not the text was a known command.
        return qint64(0);
    });
}

// Ties the browser's events to the methods below. The lambdas hold a bare pointer to the window,
// so FormClose unbinds them before the window goes.
void TfrmBrowsePop::BindEvents()
{
    WB->OnNewWindow3 = [this](TEmbeddedWB *, TEmbeddedWB *&ppDisp, bool &Cancel, quint32 dwFlags,
                              const QString &bstrUrlContext, const QString &bstrUrl) {
        WBNewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl);
    };
    // Carries neither address nor flags; WBNewWindow2 relies on what WBNewWindow3 stored for the
    // same request.
    WB->OnNewWindow2 = [this](TEmbeddedWB *, TEmbeddedWB *&ppDisp, bool &Cancel) { WBNewWindow2(ppDisp, Cancel); };
    WB->OnClientToHostWindow = [this](TEmbeddedWB *, int &CX, int &CY) { WBClientToHostWindow(CX, CY); };
    WB->OnVisible = [this](TEmbeddedWB *, bool visible) { WBVisible(visible); };
    WB->OnWindowSetLeft = [this](TEmbeddedWB *, int v) { WBWindowSetLeft(v); };
    WB->OnWindowSetTop = [this](TEmbeddedWB *, int v) { WBWindowSetTop(v); };
    WB->OnWindowSetWidth = [this](TEmbeddedWB *, int v) { WBWindowSetWidth(v); };
    WB->OnWindowSetHeight = [this](TEmbeddedWB *, int v) { WBWindowSetHeight(v); };
    WB->OnWindowClosing = [this](TEmbeddedWB *, bool, bool &Cancel) {
        // The page closes its window through the window's own close.
        Cancel = true;
        WBWindowClosing();
    };
    WB->OnTitleChange = [this](TEmbeddedWB *, const QString &t) { WBTitleChange(t); };
    WB->OnStatusTextChange = [this](TEmbeddedWB *, const QString &t) { WBStatusTextChange(t); };
    WB->OnProgressChange = [this](TEmbeddedWB *, int p, int m) { WBProgressChange(p, m); };
    WB->OnCommandStateChange = [this](TEmbeddedWB *, int c, bool e) { WBCommandStateChange(c, e); };
    WB->OnSetSecureLockIcon = [this](TEmbeddedWB *, int s) { WBSetSecureLockIcon(s); };
    // Frames report here too. Only the top document may change the address line, the zone level
    // and the zoom.
    WB->OnNavigateComplete2 = [this](TEmbeddedWB *, const TWebDispatch &d, const QString &url) {
        if (d.topLevel)
            WBNavigateComplete2(url);
    };
    // As above: a finished frame must not rewrite the caption or start the newsfeed test.
    WB->OnDocumentComplete = [this](TEmbeddedWB *, const TWebDispatch &d, const QString &url) {
        if (d.topLevel)
            WBDocumentComplete(url);
    };
    // Frames are let through here, with a flag that tells them apart, since the rules judge their
    // addresses as well.
    WB->OnBeforeNavigate2 = [this](TEmbeddedWB *, const TWebDispatch &d, const QString &url, const QVariant &kind,
                                   const QString &target, const QByteArray &post, const QString &headers,
                                   bool &Cancel) {
        WBBeforeNavigate2(url, d.topLevel, kind.toInt() == NAVKIND_RELOAD, target, post, headers, Cancel);
    };
    WB->OnScriptError = [this](TEmbeddedWB *, const QString &, const QString &, const QString &, const QString &message,
                               const QString &, bool &ContinueScript,
                               bool &ShowDialog) { WBScriptError(message, ContinueScript, ShowDialog); };
    WB->OnFullScreen = [this](TEmbeddedWB *, bool on, bool &Accept) { WBFullScreen(on, Accept); };
    WB->OnShowContextMenu = [this](TEmbeddedWB *, quint32 dwID, const QPoint &ppt,
                                   const TContextMenuInfo &Info) -> HRESULT {
        return WBShowContextMenu(dwID, ppt, Info);
    };
    WB->OnShowMessage = [this](TEmbeddedWB *, const QString &text, const QString &caption, quint32 type,
                               const QString &, quint32,
                               int &result) -> HRESULT { return WBShowMessage(text, caption, type, result); };
    // Gives the browser the services it asks for by identifier. The object is emptied first, so a
    // refusal never leaves an old pointer in it.
    WB->OnQueryService = [this](TEmbeddedWB *, const QUuid &rsid, const QUuid &iid, TServiceObject &obj) -> HRESULT {
        obj = TServiceObject();
        const TRunState &run = Module.Protection.RunState();
        // While the program or its tabs are going down, nothing new is handed out.
        if (run.bShuttingDown || run.bClosingAllTabs || run.bDestroying)
            return WebResult::NoInterface;
        if (rsid == IID_IInternetSecurityManager || rsid == IID_IInternetSecurityManagerEx ||
            rsid == IID_IInternetSecurityManagerEx2) {
            // Service and interface must be the same identifier; asking for the Ex service through
            // the plain interface is refused.
            if (iid != rsid)
                return WebResult::NoInterface;
            // Web-mail pages keep the engine's own rules: their scripts are needed.
            const QString host = QUrl(WB->LocationURL()).host().toUpper();
            // The host was put in capitals for this test; an address without a host, such as a
            // blank page, skips it.
            if (!host.isEmpty() && TProtectionModule::IsWebmailHost(host))
                return WebResult::NoInterface;
            // Lent, not given: the window keeps ownership through its unique_ptr.
            obj.SecurityManager = SecuritymanagerGenericForPopup.get();
            return WebResult::Ok;
        }
        // The window's downloads go where a tab's go: to the download manager while it is on and
        // the page's domain is not excluded from it (its window shows), else to the dialogs that
        // ask where to save the file. None is saved without a question or a window.
        if (rsid == IID_IDownloadManager) {
            TDownloadsPort *downloads = Module.Downloads.get();
            if (!downloads)
                return WebResult::NoInterface;
            GuardedStep([&] { obj.DownloadManager = downloads->DownloadManagerFor(0, WB); });
            // The downloads module may decline by leaving the pointer null, and the browser then
            // gets no manager.
            return obj.DownloadManager ? WebResult::Ok : WebResult::NoInterface;
        }
        return WebResult::NoInterface;
    };
}

// ---- showing, layout ---------------------------------------------------------------------------

void TfrmBrowsePop::layoutControls()
{
    // A call that comes in while the geometry is being set returns at once; the outer call
    // finishes the work.
    if (bInResize)
        return;
    bInResize = true;
    const int ph = panelHeight();
    // A client area of 640 by 480 with the panel shown gives the browser 640 by 406 and puts the
    // panel at 406. The lower limit of 0 covers a window shorter than its panel.
    WB->setGeometry(0, 0, width(), std::max(0, height() - ph));
    pnlControls->setGeometry(0, height() - ph, width(), ph);
    bInResize = false;
    // After the flag is dropped and the panel has its new width, which the caption test measures.
    AdjustButtonVisibilityBasedOnWidthOfPopup();
}

void TfrmBrowsePop::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void TfrmBrowsePop::setClientSizeForBrowser(int browserWidth, int browserHeight)
{
    // The sizes are the browser's own, so the panel is added: 600 by 400 makes a client area of
    // 600 by 474.
    resize(browserWidth, browserHeight + panelHeight());
    // Called directly because a window not yet shown gets its resize event later, and a resize to
    // the same size sends none.
    layoutControls();
}

void TfrmBrowsePop::AdjustButtonVisibilityBasedOnWidthOfPopup()
{
    // Before FormCreate has made the buttons there is nothing to show or hide.
    if (!btnBack)
        return;
    // The rules judge by width, by whether the main window is there to take a tab, by the lock and
    // by the tab button's present state.
    const BrowsePopRules::TButtonVisibility v = BrowsePopRules::ButtonsForWidth(
        width(), Module.Window.Window().isVisible(), PageSecure(), btnMakeItATab->isVisibleTo(this));
    btnZoomOut->setVisible(v.zoom);
    lblZoomPercent->setVisible(v.zoom);
    btnZoomIn->setVisible(v.zoom);
    cbxShowWhenReady->setVisible(v.showWhenReady);
    btnWordExplorer1->setVisible(v.wordTool);
    btnSetSecurityMode->setVisible(v.trust);
    btnHideControlPanel->setVisible(v.hidePanel);
    btnMakeItATab->setVisible(v.makeTab);
    btnStop->setVisible(v.stop);
    btnFwd->setVisible(v.forward);
    btnBack->setVisible(v.back);
    // Last, because hidden buttons do not count in the row's width.
    FitButtonCaptionsToWidth();
}

// Chooses between captions and pictures for the whole row. It tries captions first each time, so a
// window made wider gets them back.
void TfrmBrowsePop::FitButtonCaptionsToWidth()
{
    QLayout *row = pnlButtonBack->layout();
    if (!row)
        return;
    const QList<QToolButton *> buttons = pnlButtonBack->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
    const auto showAll = [&](Qt::ToolButtonStyle style) {
        // A button without an icon keeps its caption, as it would be empty otherwise.
        for (QToolButton *b : buttons)
            if (!b->icon().isNull())
                b->setToolButtonStyle(style);
        // Drops the cached size, so that the test below measures the style just set.
        row->invalidate();
    };
    // Captions where the row with them fits the panel; cut captions never show.
    showAll(Qt::ToolButtonTextOnly);
    // A row that wants 520 pixels in a panel of 400 goes over to pictures; at exactly the panel's
    // width the captions stay.
    if (row->sizeHint().width() > pnlControls->width())
        showAll(Qt::ToolButtonIconOnly);
}

void TfrmBrowsePop::ToggleControlPanelOnOff()
{
    // Turns the explicit hidden flag round, which also works while the window itself is not on
    // screen. layoutControls then gives the space to the browser or takes it back.
    pnlControls->setVisible(pnlControls->isHidden());
    layoutControls();
}

void TfrmBrowsePop::btnHideControlPanelClick()
{
    pnlControls->setVisible(false);
    // Set by this button only; ToggleControlPanelOnOff leaves the flag as it is.
    bPanelHiddenByUser = true;
    layoutControls();
}

void TfrmBrowsePop::BlackNormalTheStatusBarText()
{
    // Puts both texts back after the red notice of a blocked popup. Methods that write an ordinary
    // message call this first.
    for (QLabel *l : { StatusBar1Panel0, StatusBar1Panel1 })
        l->setStyleSheet(QStringLiteral("color: black; font-weight: normal;"));
}

void TfrmBrowsePop::RedBoldTheStatusBarText()
{
    // A notice in a hidden panel would go unseen, so the panel is opened for it.
    if (pnlControls->isHidden())
        ToggleControlPanelOnOff();
    for (QLabel *l : { StatusBar1Panel0, StatusBar1Panel1 })
        l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
}

// ---- activation, hiding, closing ---------------------------------------------------------------

void TfrmBrowsePop::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event comes on losing activation as well; the second test keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmBrowsePop::FormActivate()
{
    // Publishes this window's level and browser as those of the active popup. FormClose takes the
    // pointer back if it is still this window's.
    Module.iActivePopTrustLevel = iTrustLevel;
    Module.pGlobalPopWB = WB;
    GuardedStep([&] {
        QWidget &main = Module.Window.Window();
        // With a main window that is hidden or minimised there is no title bar to draw as
        // inactive.
        if (main.isVisible() && !main.isMinimized())
            Module.Window.MakeTitleBarActiveIfTrue(false);
    });
}

// Takes the window off the shared count. Close, hide and destructor all come here, in whatever
// order they happen, and the flag lets the first one count.
void TfrmBrowsePop::CountOut()
{
    if (bCountedOut)
        return;
    bCountedOut = true;
    if (TMasterTimerPort *timer = Module.MasterTimer.get())
        --timer->state.iBrowsePopCount;
}

void TfrmBrowsePop::FormHide()
{
    CountOut();
    timerUpperLeftCheck->stop();
    // A pending close by timer is pointless once the window is going.
    timerExtremeKill->stop();
}

void TfrmBrowsePop::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Only a window that was shown and is going counts out; a minimised one stays counted.
    if (bClosing)
        FormHide();
}

void TfrmBrowsePop::neutralizePage(int level)
{
    // The shared step before a page is left: refresh, back, forward, a change of trust and the
    // close come through here and differ only in the level they pass.
    GuardedStep([&] { Module.Protection.NeutralizeSelectedWindowAndDocumentEventHandlers(WB, false, true, level); });
}

void TfrmBrowsePop::closeEvent(QCloseEvent *event)
{
    FormClose();
    // The close is never refused; whatever has to happen first is done in FormClose.
    event->accept();
}

void TfrmBrowsePop::FormClose()
{
    // A second close request, for example from a timer already under way, changes nothing.
    if (bClosing)
        return;
    // Set before anything else: the page event handlers test it and return, so the steps below
    // cannot start new work in a closing window.
    bClosing = true;
    // Before the facts are gathered, so that popsLeft leaves this window out: with two popups open
    // it reads 1 here.
    CountOut();
    timerUpperLeftCheck->stop();
    editURL->setText(QStringLiteral(" Status: Cleaning up..."));
    TMasterTimerPort *timer = Module.MasterTimer.get();
    // Everything the rules need is collected first and one decision returned, so the steps below
    // do not depend on state they themselves change.
    BrowsePopRules::TCloseFacts facts;
    facts.secure = PageSecure();
    facts.popLevel = Module.Protection.IntPopZapLevel();
    QWidget &main = Module.Window.Window();
    facts.mainWindowHidden = !main.isVisible();
    facts.mainCaption = main.windowTitle();
    facts.popsLeft = timer ? timer->state.iBrowsePopCount : 0;
    const BrowsePopRules::TCloseDecision d = BrowsePopRules::DecideClose(facts);

    // The page may do nothing more: its events go, and unless it is secure (or popups are all
    // allowed) it loses its scripts and handlers before it is left for a blank page.
    GuardedStep([&] {
        WB->UnbindAllEvents();
        if (d.neutralize) {
            WB->Silent = true;
            // The usual handlers are gone by now, so a small set takes their place. This one
            // refuses every address except the blank page that is loaded below.
            WB->OnBeforeNavigate2 = [](TEmbeddedWB *, const TWebDispatch &, const QString &url, const QVariant &,
                                       const QString &, const QByteArray &, const QString &,
                                       bool &Cancel) { Cancel = url != QLatin1String("about:blank"); };
            // A page on its way out opens no further windows.
            WB->OnNewWindow2 = [](TEmbeddedWB *, TEmbeddedWB *&ppDisp, bool &Cancel) {
                ppDisp = nullptr;
                Cancel = true;
            };
            // Reports the box as handled without showing it.
            WB->OnShowMessage = [](TEmbeddedWB *, const QString &, const QString &, quint32, const QString &, quint32,
                                   int &) -> HRESULT { return WebResult::Ok; };
            GuardedStep([&] { Module.Protection.DisableScriptsJavaActiveXThisWB(WB); });
            // The security manager reads these levels at each question, so a question that still
            // arrives is judged at level 1.
            iTrustLevel = 1;
            iZoneTrustLevel = 1;
            neutralizePage(1);
        }
        // Comes after the replacement handlers, whose navigation test lets exactly this address
        // through.
        if (d.blankPage)
            WB->Navigate(QStringLiteral("about:blank"));
    });
    if (d.resetBlockedCount)
        Module.Protection.ResetPopupsBlockedCount();
    // Another popup may have become active in the meantime; its pointer must stay.
    if (Module.pGlobalPopWB == WB)
        Module.pGlobalPopWB = nullptr;
    // The hidden main window that waits for the last downloads and windows ends the program
    // once nothing is left; it checks the downloads itself, once this window is gone.
    m_endWaitingWhenGone = d.endWaitingProgram;
}

// ---- page events -------------------------------------------------------------------------------

void TfrmBrowsePop::WBClientToHostWindow(int &CX, int &CY)
{
    // A page that asks for a size while the window closes is ignored.
    if (bClosing)
        return;
    // 300 by 300 is taken as no real request and leaves the window as it is. Both numbers must
    // match: 300 by 200 is carried out.
    if (!(CX == 300 && CY == 300)) {
        bWidthFitted = true;
        iWantedWBHeight = CY;
        QScreen *screen = screenOf(this);
        const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        const QRect full = screen ? screen->geometry() : avail;
        // The last argument is the height the desktop keeps for itself: a screen of 1080 with 1040
        // available gives 40.
        const BrowsePopRules::THeightFit fit =
            BrowsePopRules::FitHeight(CY, panelHeight(), full.height(), full.height() - avail.height());
        // Replaces the height the page asked for with the one the rules granted.
        iWantedWBHeight = fit.wantedWBHeight;
        const int w = BrowsePopRules::ClampedWidth(CX, full.width());
        resize(w, fit.formHeight);
        // The limit comes down to the available height, 1080 - (1080 - 1040) = 1040. A window
        // above the screen or past that line moves to the top the rules worked out.
        if (y() < 0 || y() + fit.formHeight > full.height() - (full.height() - avail.height()))
            move(x(), fit.top);
        // Tested with the width already limited, so only a window placed too far right is moved.
        if (x() + w > full.width())
            move(BrowsePopRules::ClampedLeft(x(), w, full.width()), y());
        layoutControls();
    }
    // Set for the ignored size too: the page has spoken about its window either way.
    bPageUIShown = true;
    AdjustButtonVisibilityBasedOnWidthOfPopup();
}

// The page asks for its window to be shown or hidden. The first call also starts the 30 ms check
// of the popup allowance.
void TfrmBrowsePop::WBVisible(bool visible)
{
    GuardedStep([&] { WatchPageDoubleClicks(); });
    GuardedStep([&] {
        timerUpperLeftCheck->start();
        setVisible(visible);
        // The button was built for level 3, so the other levels are the ones that need their
        // caption and picture set.
        if (iTrustLevel != 3)
            UpdateTrustLevelButtonOnly(iTrustLevel);
        AdjustButtonVisibilityBasedOnWidthOfPopup();
    });
}

void TfrmBrowsePop::WBWindowSetLeft(int value)
{
    // A maximised window keeps its place, and an unchanged value needs no move.
    if (bClosing || isMaximized() || value == x())
        return;
    move(BrowsePopRules::ClampedEdge(value), y());
}

void TfrmBrowsePop::WBWindowSetTop(int value)
{
    if (bClosing || isMaximized() || value == y())
        return;
    move(x(), BrowsePopRules::ClampedEdge(value));
}

void TfrmBrowsePop::WBWindowSetWidth(int value)
{
    // Zero or less is no usable width.
    if (bClosing || value <= 0)
        return;
    bWidthFitted = true;
    QScreen *screen = screenOf(this);
    const QRect full = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    if (!isMaximized()) {
        // Limited first and compared afterwards, so a request that comes down to the present width
        // causes no resize.
        const int w = BrowsePopRules::ClampedWidth(value, full.width());
        if (w != width())
            resize(w, height());
        if (x() + w > full.width())
            move(BrowsePopRules::ClampedLeft(x(), w, full.width()), y());
    }
    // Runs for a maximised window as well, whose size was left alone above.
    layoutControls();
}

void TfrmBrowsePop::WBWindowSetHeight(int value)
{
    // Unlike the width, a height asked of a maximised window is dropped whole, before any flag or
    // wish is recorded.
    if (bClosing || value <= 0 || isMaximized())
        return;
    bWidthFitted = true;
    QScreen *screen = screenOf(this);
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect full = screen ? screen->geometry() : avail;
    // What the desktop keeps for itself, such as 1080 - 1040 = 40.
    const int taskbar = full.height() - avail.height();
    const BrowsePopRules::THeightFit fit = BrowsePopRules::FitHeight(value, panelHeight(), full.height(), taskbar);
    iWantedWBHeight = fit.wantedWBHeight;
    // Judged with the height the window is about to get, not the one it has.
    if (y() < 0 || y() + fit.formHeight > full.height() - taskbar)
        move(x(), fit.top);
    if (height() != fit.formHeight)
        resize(width(), fit.formHeight);
    layoutControls();
}

void TfrmBrowsePop::WBWindowClosing()
{
    GuardedStep([&] {
        editURL->setText(QStringLiteral(" Status: Cleaning up..."));
        // Painted at once, as the event loop does not run again until the page's event has
        // returned.
        editURL->repaint();
    });
    // Closed once the page's event is over.
    QPointer<TfrmBrowsePop> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->close();
    });
}

// Builds the caption from the page's title. A title that is itself an address is used alone;
// otherwise scheme and site go in front, so the user can see where the window comes from.
void TfrmBrowsePop::WBTitleChange(const QString &title)
{
    if (bClosing)
        return;
    const QString tail = CaptionTail();
    QString caption;
    const QString upper = title.toUpper();
    if (upper.startsWith(QLatin1String("HTTP:")) || upper.startsWith(QLatin1String("HTTPS:"))) {
        caption = ReplaceLonghandHexCharsWithCommonOnes(title) + tail;
    } else {
        const QString u = ReplaceLonghandHexCharsWithCommonOnes(WB->LocationURL()).trimmed();
        const qsizetype slashes = u.indexOf(QLatin1String("//"));
        // The scheme keeps its colon: in an https address the slashes stand at index 6, so the
        // first six characters are "https:". Without slashes it is empty.
        const QString scheme = slashes >= 0 ? u.left(slashes) : QString();
        caption = scheme + QLatin1String("//") + ReturnDomainFromURL(u) + QLatin1String(" - ") + title + tail;
    }
    // Titles can change often; an equal caption is not set again.
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

void TfrmBrowsePop::WBStatusTextChange(const QString &text)
{
    if (bClosing)
        return;
    TMasterTimerPort *timer = Module.MasterTimer.get();
    // Keeps the notice of a blocked popup readable. With a notice at 10000, a text at 13500 is
    // dropped and one at 13501 is shown.
    if (timer && timer->monotonicMs() - dwLastPopupNoticeTick <= 3500)
        return;
    BlackNormalTheStatusBarText();
    StatusBar1Panel0->setText(QLatin1Char(' ') + ReplaceLonghandHexCharsWithCommonOnes(text));
}

void TfrmBrowsePop::WBProgressChange(int progress, int progressMax)
{
    if (bClosing)
        return;
    // A maximum of 0 becomes 1, so the range is never empty and the clamp below has valid bounds.
    ProgressBar1->setMaximum(std::max(1, progressMax));
    ProgressBar1->setValue(std::clamp(progress, 0, std::max(1, progressMax)));
    // Nothing or next to nothing is drawn as a full bar: 0 of 0 becomes 0 of 1 and then full, and
    // 1 of 100 is full too, while 50 of 100 stays half.
    if (ProgressBar1->value() <= 1) {
        ProgressBar1->setMaximum(kProgressFull);
        ProgressBar1->setValue(kProgressFull);
    }
}

void TfrmBrowsePop::WBCommandStateChange(int command, bool enable)
{
    // Forward and back are the two commands with a button here; other command numbers pass by.
    if (command == CSC_NAVIGATEFORWARD)
        btnFwd->setEnabled(enable);
    else if (command == CSC_NAVIGATEBACK)
        btnBack->setEnabled(enable);
}

void TfrmBrowsePop::WBSetSecureLockIcon(int state)
{
    // Zero means not secured; any other lock state counts as secured.
    m_secure = state != 0;
    imageLocked->setVisible(m_secure);
    if (m_secure) {
        // A secured page is not offered as a tab.
        btnMakeItATab->setVisible(false);
        // Secured windows are kept at least 398 wide, the same border at which the branch below
        // starts to show the tab button.
        if (width() < 398)
            resize(398, height());
    } else {
        btnMakeItATab->setVisible(Module.Window.Window().isVisible() && width() > 397);
    }
}

// Judges a navigation of the page or of a frame before its first request. First come the cases
// that end it or need nothing more, then the page's state is reset, a newsfeed is offered, zone
// and script switches are set, and form posts and script links are looked at. An early return
// leaves the later state as it was.
void TfrmBrowsePop::WBBeforeNavigate2(const QString &url, bool topLevel, bool reload, const QString &targetFrame,
                                      const QByteArray &postData, const QString &headers, bool &Cancel)
{
    ++m_dblClickSerial; // a navigation drops a double click waiting for its menu
    TMasterTimerPort *timer = Module.MasterTimer.get();
    BrowsePopRules::TNavInput in;
    in.url = url;
    GuardedStep([&] { in.location = WB->LocationURL(); });
    in.topLevel = topLevel;
    in.closing = bClosing;
    in.openedByUserAction = bOpenedByUserAction;
    in.secure = PageSecure();
    // Without a clock the window is taken to be three seconds old.
    in.msSinceCreate = timer ? timer->monotonicMs() - dwCreateTick : 3000;
    const BrowsePopRules::TNavVerdict v = BrowsePopRules::DecideBeforeNavigate(in);
    // Dealt with before all else: the request is refused and the browser sent to a message page
    // instead.
    if (v.step == BrowsePopRules::TNavStep::BlockHost) {
        Cancel = true;
        WB->Navigate(NavDecisions::BlockedHostMessageAddress());
        return;
    }
    if (v.step == BrowsePopRules::TNavStep::Ignore)
        return;
    // A frame must not change the site the window is counted under.
    if (topLevel)
        sNavDomain = v.navDomain;
    // A window nobody asked for that goes straight to a harmful site closes at once.
    if (v.askHarmfulHost) {
        bool harmful = false;
        GuardedStep([&] {
            // If the popup settings would not stop this window anyway, the address is not looked
            // up.
            if (!Module.Protection.ShouldZapPop_PassTRUEifaClick(false, bOpenedWithClick))
                return;
            // Asks for one domain; an empty list means the address yielded none, and the window
            // then stays.
            const QStringList hosts = TProtectionPort::ExtractAndReturnNDomainsFromString(v.address, 1, true);
            harmful = !hosts.isEmpty() && Module.Protection.IsDomainInTheDatabaseOfEvil(hosts.first());
        });
        if (harmful) {
            Cancel = true;
            IncrementAndShowPopupNotification(1);
            // Put off, because this handler still runs inside the browser's event.
            closeSoon();
            return;
        }
    }
    // These verdicts end the handler. Closing leaves Cancel alone, and a jump within the page or a
    // finished frame goes ahead with the page's state kept.
    switch (v.step) {
    case BrowsePopRules::TNavStep::Cancel:
        Cancel = true;
        return;
    case BrowsePopRules::TNavStep::CloseWindow:
        editURL->setText(QStringLiteral(" Status: Cleaning up..."));
        editURL->repaint();
        closeSoon();
        return;
    case BrowsePopRules::TNavStep::SameAnchor:
    case BrowsePopRules::TNavStep::FrameDone:
        return;
    default:
        break;
    }
    // The page's state starts afresh; a reload keeps the ads the user asked to see.
    iScriptErrorCount = 0;
    if (!reload)
        bShowAdsOnce = false;
    // The rules' feed state stands while the offer is open. It goes back to 0 below if the
    // navigation goes on, ready for the test in FinishCompletion.
    iFeedState = v.feedState;
    sFeedText.clear();
    // True from the offer means the user wants normal navigation; false covers both a feed taken
    // over and a cancel.
    if (!v.feedUrl.isEmpty() && !OfferFeedBeforeNavigation(v.feedUrl)) {
        Cancel = true;
        return;
    }
    iFeedState = 0;
    // The zone of the new address, before the page's first request.
    GuardedStep([&] {
        // The zone is looked up only when the address differs from the last one checked. The
        // switches are set each time, as the trust level may have changed since.
        if (v.address != sZoneCheckedURL) {
            sZoneCheckedURL = v.address;
            const int zone =
                Module.Protection.ShowZoneIconIfTRUEFoPassedURLReturnEquivCorvalTrustLevel(false, v.address);
            iZoneTrustLevel = BrowsePopRules::ZoneLevelForWindow(zone, iTrustLevel);
        }
        applyScriptSwitches();
    });
    BlackNormalTheStatusBarText();
    StatusBar1Panel1->clear();
    // Until this is set WBShowUI does nothing, so the first blank state brings up no alert.
    bNavigationSeen = true;
    // Belongs to one navigation; an earlier executable must not close the window on a later page.
    bExtremeKillPending = false;
    // A form post that fetches a file: with the download manager on for this page, the post goes
    // on and its answer is the manager's (its window shows it); nothing more is done here.
    BrowsePopRules::TFilePostVerdict post;
    GuardedStep([&] { post = BrowsePopRules::DecideFilePost({ v.address, postData, headers, targetFrame }); });
    // Only noted here. WBNavigateComplete2 starts the closing timer once the navigation has got
    // through.
    if (post.namelessExecutable)
        bExtremeKillPending = true;
    if (post.formPostToFile) {
        bool taken = false;
        GuardedStep([&] {
            // Without a downloads module the post stays an ordinary navigation.
            if (TDownloadsPort *downloads = Module.Downloads.get())
                taken = downloads->TakeMiniBrowserFormPost(WB);
        });
        if (taken)
            return;
    }
    // A link that looks like a script in a Jungle-safe window: the page's scripts are off, so
    // the user learns why it may not work; the navigation goes ahead.
    const QString upper = v.address.toUpper();
    // These addresses run no page script, so the alert below has nothing to say about them.
    if (upper.startsWith(QLatin1String("FTP")) || upper.startsWith(QLatin1String("MAILTO")))
        return;
    // All four must hold: a Jungle-safe window, a zone below Cautious, an address that might be a
    // script link and the stricter test that agrees. The quick test stands first and spares the
    // other for most links.
    if (iTrustLevel == BrowsePopRules::kJungle && iZoneTrustLevel < BrowsePopRules::kCautious &&
        TProtectionPort::URLMightBeAJavascriptLinkFunc(v.address) &&
        TProtectionPort::URLIsAlmostCertainlyAJavascriptLinkFunc(v.address, QString(), false))
        MessageDlgCorval(levelName(BrowsePopRules::kJungle) + QStringLiteral(" Mode Trust Level Alert"),
                         QStringLiteral("\rThe link you just clicked may not navigate properly without Javascript "
                                        "activated.\r\r(navigating this link successfully may require a higher page "
                                        "security mode/trust level setting)"),
                         kGlyphInformation, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
}

// Finishes a loaded top page: caption, address line, full progress bar, size, zoom and text size.
// Then the document's text is fetched for the newsfeed test, which leads on to the ad passes. An
// error page stops before that last part.
void TfrmBrowsePop::WBDocumentComplete(const QString &url)
{
    if (bClosing)
        return;
    WatchPageDoubleClicks();
    iScriptErrorCount = 0;
    // The address from the event is the start value; the browser's own address replaces it when it
    // can be read.
    QString location = url.trimmed();
    GuardedStep([&] { location = WB->LocationURL().trimmed(); });
    // The pictures the user edited and locked to this page take the place of the page's own.
    if (!location.startsWith(QLatin1String("about:"), Qt::CaseInsensitive) && !PageSecure())
        GuardedStep([&] {
            if (TPicturesModule *pictures = Module.Pictures.get())
                pictures->GoSeeIfThereAreUserLockedImagesForThisWebPageAndLoadThem(WB);
        });
    const QString s = ReplaceLonghandHexCharsWithCommonOnes(url).trimmed();
    QString title;
    GuardedStep([&] { title = WB->LocationName(); });
    // The caption: the page's scheme and site, its title and the user.
    GuardedStep([&] {
        const QString cleaned = GoCleanUpNaughtyCharactersInTheCaptionString(title, QApplication::font().family());
        const qsizetype slashes = s.indexOf(QLatin1String("//"));
        const QString caption = (slashes >= 0 ? s.left(slashes) : QString()) + QLatin1String("//") +
            ReturnDomainFromURL(s) + QLatin1String(" - ") + cleaned + CaptionTail();
        if (windowTitle() != caption)
            setWindowTitle(caption);
    });
    // Repeats what WBNavigateComplete2 did, with the address the browser holds now that the page
    // is complete.
    editURL->setText(location);
    // Shows the start of a long address, not its end.
    editURL->setCursorPosition(0);
    ProgressBar1->setMaximum(kProgressFull);
    ProgressBar1->setValue(kProgressFull);
    btnPrint->setEnabled(true);
    btnZoomIn->setEnabled(BrowsePopRules::ZoomInEnabled(iZoomPct));
    btnZoomOut->setEnabled(BrowsePopRules::ZoomOutEnabled(iZoomPct));
    WBShowUI();
    // After the caption and panel are up to date, as the fit counts the panel's height and the
    // window's frame.
    GuardedStep([&] { SizeToDocumentOnce(); });
    const bool errorPage = BrowsePopRules::IsErrorPage(location, title);

    // A Jungle-safe page keeps no unload, error or scroll handlers.
    if (iTrustLevel < 3 && iZoneTrustLevel < 3)
        GuardedStep([&] { WB->NeutralizePageHandlers(); });
    // The window comes forward when the user asked for that; otherwise its taskbar entry
    // flashes once.
    if (isVisible() && !isActiveWindow()) {
        // The box is read at this moment, so a tick made while the page loads still counts.
        if (cbxShowWhenReady->isChecked()) {
            // raise alone does not bring back a minimised window.
            if (isMinimized())
                showNormal();
            raise();
            activateWindow();
        } else {
            QApplication::alert(this, 1000);
        }
    }
    if (iZoomPct != 100)
        ChangePageZoomIfNeeded(iZoomPct, false);
    // The text size the user chose: each window's browser has its own, so every window takes
    // it with its first page.
    if (!bTextSizeApplied) {
        // Marked before the attempt, so later pages of this window do not set the size again and
        // undo a change made in between.
        bTextSizeApplied = true;
        GuardedStep([&] { WB->SetTextSize(Module.PrefStore.Read(prf::txzmlvl)); });
    }
    if (errorPage)
        return;
    // The newsfeed test reads the document's text, then the ad passes run.
    if (!WB->HasEnginePage()) {
        // With no engine page there is no text to test, so the ad passes run straight away.
        RunFinalAdPasses(location);
        return;
    }
    QPointer<TfrmBrowsePop> self(this);
    // Runs in a script world apart from the page's, so the page's own variables cannot interfere;
    // the document itself is shared. The text limit is put in as the script's argument, and the
    // answer arrives later.
    WB->page()->runJavaScript(QString::fromLatin1(kDocumentTextScript).arg(kFeedTextLimit),
                              QWebEngineScript::ApplicationWorld, [self, location](const QVariant &text) {
                                  // The window may have gone or begun to close while the script
                                  // ran.
                                  if (!self || self->bClosing)
                                      return;
                                  GuardedStep([&] {
                                      // The page may have moved on; the text of one page must not
                                      // be judged under the address of another.
                                      if (self->WB->LocationURL().trimmed() == location)
                                          self->FinishCompletion(location, text.toString());
                                  });
                              });
}

void TfrmBrowsePop::HandFeedToReader(const QString &name, const QString &address)
{
    // The main window comes forward with the newsfeed reader's add form filled in.
    GuardedStep([&] {
        // Without a news module the request ends here and the main window stays where it is.
        TNewsPort *news = Module.News.get();
        if (!news)
            return;
        QWidget &main = Module.Window.Window();
        // A hidden main window is not brought up; the form is opened in either case.
        if (main.isVisible()) {
            main.raise();
            main.activateWindow();
        }
        news->ShowAddRSSFeedForm(false, name, address);
    });
}

// Second half of a page's completion, once its text is there. The feed rules work from the state
// and text kept so far, and their answer is stored again for the next call.
void TfrmBrowsePop::FinishCompletion(const QString &location, const QString &text)
{
    QString title;
    GuardedStep([&] { title = WB->LocationName(); });
    const BrowsePopRules::TXmlFeedVerdict feed =
        BrowsePopRules::XmlFeedOnCompletion(iFeedState, sFeedText, location, text, title);
    iFeedState = feed.feedState;
    sFeedText = feed.feedText;
    // Most pages are no feed and go straight on to the ad passes.
    if (!feed.ask) {
        RunFinalAdPasses(location);
        return;
    }
    const int answer = MessageDlgCorval(
        feed.rss ? QStringLiteral("Probable RSS Newsfeed (XML File)")
                 : QStringLiteral("Possible RSS Newsfeed (XML File)"),
        QStringLiteral("\rDo you wish to add this XML file to the Corval RSS Newsfeed Reader?\r\r\rNewsfeed:  ") +
            feed.name + QStringLiteral("\r\rNewsfeed URL:  \r") + feed.address + QLatin1Char('\r'),
        kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
    // The question closes this page's completion whatever the answer; a yes also hands the feed
    // over.
    if (answer != kResultYes)
        return;
    HandFeedToReader(feed.name, feed.address);
}

void TfrmBrowsePop::RunFinalAdPasses(const QString &location)
{
    TMasterTimerPort *timer = Module.MasterTimer.get();
    TProtectionModule &protection = Module.Protection;
    bool whitelisted = false;
    GuardedStep([&] {
        // The list is searched only when it is in use.
        whitelisted = protection.AdblockWhitelistInUse() && protection.IsDomainOrURLOnAdblockWhitelistFunc(location);
    });
    // Without a master timer ads count as wanted. Lock, one-time ads, whitelist, blank page and
    // script level are the other facts that decide which passes run.
    const QList<int> passes =
        BrowsePopRules::FinalAdPasses(timer ? timer->state.bShowAds : true, PageSecure(), bShowAdsOnce, whitelisted,
                                      location.isEmpty() || location == QLatin1String("about:blank"),
                                      BrowsePopRules::ScriptLevel(iTrustLevel, iZoneTrustLevel));
    // The list can be empty, and then nothing is done to the page.
    for (int mode : passes)
        GuardedStep([&] {
            protection.LoopThruThisDocsFramesForSpecialAdAndOrFlashService(WB, false, false, false, mode, 0, location);
        });
}

void TfrmBrowsePop::WBShowUI()
{
    // Before the first real navigation there is no page to warn about.
    if (bClosing || !bNavigationSeen)
        return;
    bPageUIShown = true;
    // The flag lives in the module, so the alert is told once for all popups, not once for each.
    if (Module.bPopJungleAlertShown || iTrustLevel != BrowsePopRules::kJungle)
        return;
    // Set before the box is queued, so that a second popup finishing meanwhile does not queue
    // another.
    Module.bPopJungleAlertShown = true;
    // Told once the page's own event is over, so that the box never runs inside the engine's.
    const QString mode = levelName(BrowsePopRules::kJungle);
    QPointer<TfrmBrowsePop> self(this);
    QTimer::singleShot(0, this, [self, mode] {
        if (!self || self->bClosing)
            return;
        MessageDlgCorval(mode + QStringLiteral(" Mode Trust Level Alert"),
                         QStringLiteral("\rThis popup window is currently set to ") + mode +
                             QStringLiteral(" mode.\r\rPopup windows with web pages that use javascript or other "
                                            "active content will not function properly in this security mode.\r\r"
                                            "To set this popup to a higher security mode/trust level click on the ") +
                             mode +
                             QStringLiteral(" button located at the lower right of this popup's control panel.  A "
                                            "trust level setting of 'Cautious Mode' is recommended to enable most "
                                            "safe active content."),
                         kGlyphInformation, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
    });
}

// Fits the window to its document the first time a real page is there. The measuring is answered
// later, by the lambda below.
void TfrmBrowsePop::SizeToDocumentOnce()
{
    const QString here = WB->LocationURL().trimmed();
    // These cases return before the flag is set, so a blank first page does not use up the one
    // chance.
    if (bShowUIDocChecked || isMaximized() || bFullScreen || !WB->HasEnginePage() || here.isEmpty() ||
        here.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0)
        return;
    bShowUIDocChecked = true;
    QPointer<TfrmBrowsePop> self(this);
    TSnapshotOptions options;
    // Asks for the measurements of the top document only; the page's content is not needed.
    options.parts = TSnapshotOptions::Metrics;
    options.includeFrames = false;
    WB->RequestSnapshot(options, [self](const TDocSnapshot &snapshot) {
        // Checked again on arrival: the user may have maximised or closed the window since the
        // request.
        if (!self || self->bClosing || self->isMaximized() || self->bFullScreen || !snapshot.top())
            return;
        GuardedStep([&] { self->FitToDocument(QSize(snapshot.top()->scrollWidth, snapshot.top()->scrollHeight)); });
    });
}

// Sizes the window to the document within the screen, then moves it only as far as needed to stay
// visible.
void TfrmBrowsePop::FitToDocument(QSize document)
{
    QScreen *screen = screenOf(this);
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect full = screen ? screen->geometry() : avail;
    // The title bar and frame around the client area count against the screen's height.
    const int frame = std::max(0, frameGeometry().height() - height());
    const QSize fit =
        BrowsePopRules::DocumentFitSize(document, WB->size(), panelHeight(), avail.height() - frame, full.size());
    // Already right: no resize, no move, and the flags stay as they are.
    if (fit == WB->size())
        return;
    bWidthFitted = true;
    iWantedWBHeight = fit.height();
    resize(fit.width(), fit.height() + panelHeight());
    // Kept on the screen: below its top, above its bottom, and centred across when it would pass
    // the right edge.
    int top = y();
    // QRect's bottom is the last row inside, so 1 is added for the edge. With 1040 rows from 0, a
    // top of 600, frame 30 and height 480 reach 1110, so the window is centred at (1040 - 30 -
    // 480) / 2 = 265.
    if (top < avail.top() || top + frame + height() > avail.bottom() + 1)
        top = std::max(avail.top(), avail.top() + (avail.height() - frame - height()) / 2);
    move(BrowsePopRules::ClampedLeft(x(), width(), full.width()), top);
    layoutControls();
}

void TfrmBrowsePop::closeSoon()
{
    // Closed once the page's event is over.
    QPointer<TfrmBrowsePop> self(this);
    // Closing directly would make FormClose unbind the very handler that is still running.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->close();
    });
}

// Asks what to do with an address that looks like a feed. True lets the navigation go on; false
// tells WBBeforeNavigate2 to cancel it.
bool TfrmBrowsePop::OfferFeedBeforeNavigation(const QString &feedUrl)
{
    const QString name =
        ReplaceLonghandHexCharsWithCommonOnes(ReturnDomainFromURL(feedUrl) + QStringLiteral(" newsfeed"));
    const int answer = MessageDlgCorval(
        QStringLiteral("Probable RSS Newsfeed"),
        QStringLiteral("\rDo you wish to add the following URL to the Corval RSS Newsfeed Reader?\r\r\rNewsfeed:  ") +
            name + QStringLiteral("\r\rNewsfeed URL:  \r") + feedUrl +
            QStringLiteral("\r\r\r  (Press No to allow normal navigation)\r\r  (Press Cancel to cancel navigation)"),
        kGlyphQuestion, kButtonsYesNoCancel, 0, TfrmMessageDlg::Variant::MainWindow);
    if (answer == kResultCancel) {
        // Cancel ends the loading and adds nothing.
        GuardedStep([&] { WB->Stop(); });
        return false;
    }
    // Only a plain yes goes further; No means normal navigation.
    if (answer != kResultYes)
        return true;
    // The reader takes the address over, so the window need not load it too.
    GuardedStep([&] { WB->Stop(); });
    HandFeedToReader(name, feedUrl);
    return false;
}

void TfrmBrowsePop::WBScriptError(const QString &message, bool &ContinueScript, bool &ShowDialog)
{
    // The engine's own error box never shows; a page full of errors loses its scripts.
    ContinueScript = true;
    ShowDialog = false;
    GuardedStep([&] {
        // Counts the errors of one page: a new navigation and a completed document both set it
        // back to 0.
        ++iScriptErrorCount;
        const BrowsePopRules::TScriptErrorVerdict v = BrowsePopRules::ScriptErrorVerdict(
            iScriptErrorCount, message, PageSecure(), bClosing, Module.Protection.IntPopZapLevel());
        ContinueScript = v.continueScript;
        if (v.showMarker) {
            BlackNormalTheStatusBarText();
            StatusBar1Panel1->setText(QStringLiteral(" [error on page]"));
        }
    });
}

void TfrmBrowsePop::WBFullScreen(bool FullScreen, bool &Accept)
{
    // Refused unless a branch below says otherwise.
    Accept = false;
    if (!FullScreen) {
        // The page leaves the screen (or the user pressed Esc): the window and its panel come
        // back as they were.
        if (!bFullScreen)
            return;
        Accept = true;
        bFullScreen = false;
        showNormal();
        // Back to what it was before full screen, so a panel the user had hidden stays hidden.
        pnlControls->setVisible(m_panelBeforeFullScreen);
        layoutControls();
        return;
    }
    // Needs a window that is not closing and levels that the rules accept.
    if (!BrowsePopRules::FullScreenAllowed(bClosing, iTrustLevel, iZoneTrustLevel))
        return;
    Accept = true;
    // Remembered on the first request only. A repeated one would find the panel already hidden and
    // lose the true state.
    if (!bFullScreen)
        m_panelBeforeFullScreen = !pnlControls->isHidden();
    bFullScreen = true;
    // The panel goes below the screen; the page has all of it.
    pnlControls->setVisible(false);
    showFullScreen();
    layoutControls();
}

// The browser has arrived at the address: shows it, takes its zone level again from the address
// reached, reapplies the zoom and starts the closing timer if one is due.
void TfrmBrowsePop::WBNavigateComplete2(const QString &url)
{
    if (bClosing)
        return;
    const QString shown = ReplaceLonghandHexCharsWithCommonOnes(url);
    editURL->setText(shown);
    editURL->setToolTip(shown);
    editURL->setCursorPosition(0);
    // The zone of the new address: a Cautious zone counts as Jungle-safe for a Jungle-safe window.
    GuardedStep([&] {
        const int zone = Module.Protection.ShowZoneIconIfTRUEFoPassedURLReturnEquivCorvalTrustLevel(false, url);
        iZoneTrustLevel = BrowsePopRules::ZoneLevelForWindow(zone, iTrustLevel);
    });
    // A zoom other than 100 follows the page.
    if (iZoomPct != 100)
        ChangePageZoomIfNeeded(iZoomPct, false);
    // A window that only opened an executable closes a little after.
    if (bExtremeKillPending)
        timerExtremeKill->start();
}

// ---- new windows -------------------------------------------------------------------------------

void TfrmBrowsePop::WBNewWindow3(TEmbeddedWB *&ppDisp, bool &Cancel, quint32 dwFlags, const QString &,
                                 const QString &bstrUrl)
{
    // Only keeps the facts of the request; neither the window nor the refusal is touched here.
    // WBNewWindow2 comes next and decides with them.
    const BrowsePopRules::TUserInitiated u = BrowsePopRules::UserInitiatedByFlags(dwFlags);
    m_requestUserInitiated = u.userInitiated;
    m_requestFirstUserInitiated = u.first;
    m_requestUrl = bstrUrl;
    Q_UNUSED(ppDisp);
    Q_UNUSED(Cancel);
}

// Decides whether the page may open a window. It gathers facts about the click, the lists, the
// clicked element and the address, lets the rules give a verdict, and either refuses or returns
// the browser of a new popup.
void TfrmBrowsePop::WBNewWindow2(TEmbeddedWB *&ppDisp, bool &Cancel)
{
    ++m_dblClickSerial; // a new window drops a double click waiting for its menu
    // Both parts are needed for a refusal: the request is cancelled and no browser is named.
    const auto block = [&] {
        Cancel = true;
        ppDisp = nullptr;
    };
    TMasterTimerPort *timer = Module.MasterTimer.get();
    TProtectionModule &protection = Module.Protection;
    BrowsePopRules::TPopNewWindowFacts f;
    f.closing = bClosing;
    f.destroying = protection.RunState().bDestroying;
    f.secure = PageSecure();
    f.popLevel = protection.IntPopZapLevel();
    // Read into a local, as the shared flag is cleared further down and the facts must still
    // describe this request.
    const bool popUserClicked = timer && timer->state.bPopUserClicked;
    // A key press in the page that activated nothing the user chose is no click.
    f.clicked = m_requestUserInitiated || (popUserClicked && !WB->LastInputIsAKeyThatActivatesNothing());
    f.firstUserInitiated = m_requestFirstUserInitiated;
    f.allowOnce = timer && timer->state.bAllow1PopupNextClick;
    GuardedStep([&] {
        // Done before the lists are asked, so entries changed since the last request count.
        protection.RefreshPermanentPopupListsIfChanged();
        // With neither list in use the answer keeps its default.
        if (protection.PermPopupURLsInUse() || protection.PermPopupDomainsInUse())
            f.listAnswer = protection.WeShouldAllowPopupsThisURLorDomainFunc(
                WB, ReplaceLonghandHexCharsWithCommonOnes(WB->LocationURL()).trimmed());
    });
    // What the user last clicked in the page: a link, or something that opens no windows.
    const auto actions = WB->UserActionElements();
    if (auto it = actions.constFind(QString()); it != actions.constEnd()) {
        // Put in capitals so that the comparison with A and AREA does not depend on how the page
        // wrote its tags.
        f.tag = it->tag.toUpper();
        f.linkFound = f.tag == QLatin1String("A") || f.tag == QLatin1String("AREA");
    }
    // Without scripts only the page's links and forms open windows: a user's request is one.
    if (!f.linkFound && m_requestUserInitiated && !WB->AppliedPolicy().scripts) {
        f.linkFound = true;
        f.tag = QStringLiteral("A");
    }
    f.bannedElement = protection.TheActiveElementIsABannedTagForPopups(WB);
    GuardedStep([&] {
        const QString a = ReturnDomainFromURL(m_requestUrl).toUpper();
        const QString b = ReturnDomainFromURL(WB->LocationURL()).toUpper();
        // Compared in capitals, so letter case cannot make one site look like two. A window on the
        // same site skips the ad tests.
        f.sameSite = a == b;
        if (!f.sameSite) {
            f.adLike = TProtectionPort::ExamineStringHeuristicsForAdVerbiage(m_requestUrl, false, false);
            if (!f.adLike) {
                // The domain is looked up only when the wording of the address gave no hint.
                const QStringList domains = TProtectionPort::ExtractAndReturnNDomainsFromString(m_requestUrl, 1, true);
                f.adLike = !domains.isEmpty() && protection.IsDomainInTheDatabaseOfEvil(domains.first());
            }
        }
    });
    // Set when the Jungle-safe level would probably break the link that was clicked, and only then
    // can the user be asked about it.
    f.jungleScriptLink = iTrustLevel == 1 && iZoneTrustLevel < 3 && f.linkFound &&
        TProtectionPort::URLMightBeAJavascriptLinkFunc(m_requestUrl);

    BrowsePopRules::TPopNewWindow verdict = BrowsePopRules::DecidePopNewWindow(f);
    if (verdict == BrowsePopRules::TPopNewWindow::AskJungle) {
        const int reply = MessageDlgCorval(
            levelName(BrowsePopRules::kJungle) + QStringLiteral(" Mode Trust Level Alert"),
            QStringLiteral("\rThis popup window is attempting to launch a new window which may require javascript to "
                           "properly navigate.\r\r(navigating this new window successfully may require a higher page "
                           "security mode/trust level setting)\r\rAllow the browser to attempt the navigation anyway?"),
            kGlyphInformation, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
        if (reply != kResultYes) {
            block();
            return;
        }
        // The question has been answered, so the fact is dropped and the rules run again. The
        // other reasons to block still hold; a yes does not open the window by itself.
        f.jungleScriptLink = false;
        verdict = BrowsePopRules::DecidePopNewWindow(f);
    }
    // The click is spent on this request, whether the verdict is to open or to block.
    if (popUserClicked && timer)
        timer->state.bPopUserClicked = false;
    switch (verdict) {
    case BrowsePopRules::TPopNewWindow::Block:
    // A second verdict of AskJungle counts as a refusal, so the question cannot come twice.
    case BrowsePopRules::TPopNewWindow::AskJungle:
        block();
        return;
    case BrowsePopRules::TPopNewWindow::BlockAndNotify:
        block();
        IncrementAndShowPopupNotification(3);
        return;
    case BrowsePopRules::TPopNewWindow::Open:
        break;
    }
    const int level = BrowsePopRules::NewWindowTrustLevel(iTrustLevel, iZoneTrustLevel);
    // The new window starts at a level worked out from this window's and its zone's, and learns
    // whether the one-time allowance was on.
    TEmbeddedWB *made = Module.MakeBrowsePop(level, m_requestUrl, f.allowOnce);
    // If no window was made, the request is refused, so the browser does not carry on by itself.
    if (!made) {
        block();
        return;
    }
    ppDisp = made;
    Cancel = false;
    Module.Window.SetTitleBarActive(false);
}

void TfrmBrowsePop::IncrementAndShowPopupNotification(int iKind)
{
    TMasterTimerPort *timer = Module.MasterTimer.get();
    // Kind 3 is a popup this window blocked and is shown in its own panel. Other kinds, such as 1
    // for a harmful address, are only passed on to be counted.
    if (iKind == 3) {
        // From now on WBStatusTextChange holds back the page's texts for 3500 ms.
        if (timer)
            dwLastPopupNoticeTick = timer->monotonicMs();
        RedBoldTheStatusBarText();
        const QString text = QStringLiteral(" Popup blocked. \"OK\" button allows pops on next click");
        StatusBar1Panel0->setText(text);
        StatusBar1Panel1->setText(text);
    }
    GuardedStep([&] { Module.Protection.IncrementAndShowPopupNotification(iKind); });
}

void TfrmBrowsePop::ShowThisBPopsAdsOnce()
{
    // Set before the reload: WBBeforeNavigate2 keeps the flag on a reload and clears it on other
    // navigations.
    bShowAdsOnce = true;
    GuardedStep([&] {
        btnRefreshClick();
        // After the refresh, so the message is the last thing written to the status line.
        BlackNormalTheStatusBarText();
        StatusBar1Panel0->setText(QStringLiteral(" (showing ads until next navigation)"));
    });
}

// Switches the allowance for one set of popups on and off. The tag holds the button's side, the
// master timer the state all windows see, and the protection module is told so the main window's
// button agrees.
void TfrmBrowsePop::btnNext1Click(QObject *Sender)
{
    TMasterTimerPort *timer = Module.MasterTimer.get();
    if (!timer)
        return;
    StatusBar1Panel0->clear();
    BlackNormalTheStatusBarText();
    const qint64 now = timer->monotonicMs();
    if (iNext1Tag == 0) {
        StatusBar1Panel1->setText(QStringLiteral(" 1 set of popups will be allowed"));
        timer->state.bAllow1PopupNextClick = true;
        // The tick is put 180000 ms ahead and the check waits for 5001 ms beyond it, so a click
        // gives about 185 seconds. Without a sender the tick is left as it stands.
        if (Sender)
            timer->state.dwAllow1PopupTick = now + 180000;
        iNext1Tag = 1;
        btnNext1->setText(QStringLiteral("OK!"));
        setPicture(Module.Window, btnNext1, "allow1waiting");
        // The new caption has another width, so the row is measured again.
        FitButtonCaptionsToWidth();
        btnNext1->setToolTip(QLatin1String(kAllow1PopupArmedHint));
        GuardedStep([&] { Module.Protection.ShowAllow1PopupButtonArmed(); });
    } else {
        StatusBar1Panel1->setText(QStringLiteral(" 'Allow 1 set of popups' canceled"));
        iNext1Tag = 0;
        timer->state.bAllow1PopupNextClick = false;
        // Puts the tick far enough back for the check in timerUpperLeftCheckTimer to see the
        // allowance as run out.
        timer->state.dwAllow1PopupTick = now - 5001;
        btnNext1->setText(QStringLiteral("OK"));
        setPicture(Module.Window, btnNext1, "allow1");
        FitButtonCaptionsToWidth();
        btnNext1->setToolTip(QLatin1String(kAllow1PopupHint));
        GuardedStep([&] { Module.Protection.ResetAllow1PopupButton(); });
    }
}

// ---- housekeeping ------------------------------------------------------------------------------

void TfrmBrowsePop::timerUpperLeftCheckTimer()
{
    // Runs every 30 ms while the window is shown. It brings this window's button back in step when
    // the allowance ends here or elsewhere.
    TMasterTimerPort *timer = Module.MasterTimer.get();
    if (!timer)
        return;
    // The "allow 1 set of popups" mode ran out (or the main window cancelled it).
    const bool expired = !timer->state.bAllow1PopupNextClick || timer->msSince(timer->state.dwAllow1PopupTick) >= 5001;
    // Acts only if the button still looks armed or the flag is still set; otherwise the reset
    // would be repeated at every tick.
    if (expired && (iNext1Tag == 1 || timer->state.bAllow1PopupNextClick)) {
        timer->state.bAllow1PopupNextClick = false;
        iNext1Tag = 0;
        btnNext1->setText(QStringLiteral("OK"));
        setPicture(Module.Window, btnNext1, "allow1");
        FitButtonCaptionsToWidth();
        btnNext1->setToolTip(QLatin1String(kAllow1PopupHint));
        GuardedStep([&] { Module.Protection.ResetAllow1PopupButton(); });
    }
    // Browser and client area share their top left corner; if the browser has shifted, it is put
    // back.
    if (WB->pos() != QPoint(0, 0))
        WB->move(0, 0);
}

// ---- commands ----------------------------------------------------------------------------------

void TfrmBrowsePop::btnStopClick()
{
    // The bar is filled by hand, as a stopped page may send no further progress.
    ProgressBar1->setMaximum(kProgressFull);
    ProgressBar1->setValue(kProgressFull);
    WB->Stop();
}

void TfrmBrowsePop::btnRefreshClick()
{
    // The handlers of the page go before it is left, at the level its scripts run with. Back and
    // forward do the same.
    neutralizePage(BrowsePopRules::ScriptLevel(iTrustLevel, iZoneTrustLevel));
    // The one-time ads are kept here, unlike back and forward, because ShowThisBPopsAdsOnce works
    // through this reload.
    WB->Refresh();
    ProgressBar1->setMaximum(kProgressFull);
    ProgressBar1->setValue(kProgressFull);
}

void TfrmBrowsePop::btnBackClick()
{
    neutralizePage(BrowsePopRules::ScriptLevel(iTrustLevel, iZoneTrustLevel));
    // Another page from the history does not inherit the ads allowed for this one.
    bShowAdsOnce = false;
    WB->GoBack();
}

void TfrmBrowsePop::btnFwdClick()
{
    neutralizePage(BrowsePopRules::ScriptLevel(iTrustLevel, iZoneTrustLevel));
    bShowAdsOnce = false;
    WB->GoForward();
}

// The one place where the zoom is set. A percent of 0 applies the present zoom again; other values
// are limited to the allowed range. Afterwards buttons and label follow iZoomPct.
void TfrmBrowsePop::ChangePageZoomIfNeeded(int percent, bool showError)
{
    const QString address = ReplaceLonghandHexCharsWithCommonOnes(WB->LocationURL()).trimmed();
    // A blank page has nothing to zoom, and the stored percent stays for the next page.
    if (address.isEmpty() || address == QLatin1String("about:blank"))
        return;
    if (percent != 0)
        iZoomPct = std::clamp(percent, BrowsePopRules::kZoomMin, BrowsePopRules::kZoomMax);
    bool failed = false;
    if (!WB->HasEnginePage()) {
        failed = true;
    } else {
        WB->SetZoomFactor(iZoomPct / 100.0);
        // Read back to see whether the engine took the factor. It is rounded to whole percents, so
        // 1.1, which is not exact in binary, still compares as 110.
        failed = qRound(WB->ZoomFactor() * 100) != iZoomPct;
    }
    // The stored value falls back to 100, so that label, buttons and later pages do not go on with
    // a zoom that was refused.
    if (failed)
        iZoomPct = 100;
    btnZoomIn->setEnabled(BrowsePopRules::ZoomInEnabled(iZoomPct));
    btnZoomOut->setEnabled(BrowsePopRules::ZoomOutEnabled(iZoomPct));
    lblZoomPercent->setText(QString::number(iZoomPct));
    // Uses the percent the caller passed, as iZoomPct is 100 by now. Going back to 100 gives no
    // message even if it fails.
    if (failed)
        ResetControlsTo100OnBadZoom(showError && percent != 100);
}

void TfrmBrowsePop::ResetControlsTo100OnBadZoom(bool showMessage)
{
    lblZoomPercent->setText(QStringLiteral("100"));
    btnZoomIn->setEnabled(true);
    btnZoomOut->setEnabled(true);
    if (showMessage) {
        BlackNormalTheStatusBarText();
        StatusBar1Panel1->setText(QStringLiteral(" Zoom error."));
    }
}

void TfrmBrowsePop::btnZoomInClick()
{
    // Steps from the number on the label, which ChangePageZoomIfNeeded keeps equal to iZoomPct.
    ChangePageZoomIfNeeded(BrowsePopRules::ZoomInStep(lblZoomPercent->text().toInt()), true);
    // The distance is far beyond a page's width, so the view ends at the left edge after the page
    // has grown.
    WB->ScrollBy(-100000000, 0, true);
}

void TfrmBrowsePop::btnZoomOutClick()
{
    ChangePageZoomIfNeeded(BrowsePopRules::ZoomOutStep(lblZoomPercent->text().toInt()), true);
}

void TfrmBrowsePop::ZoomIn10Percent()
{
    // These commands come from the keyboard and not through a button, so the limit a grey button
    // would set is tested here.
    if (bStartingUp || !BrowsePopRules::ZoomInEnabled(iZoomPct))
        return;
    ChangePageZoomIfNeeded(BrowsePopRules::ZoomIn10(iZoomPct), true);
    WB->ScrollBy(-100000000, 0, true);
}

void TfrmBrowsePop::ZoomOut10Percent()
{
    if (bStartingUp || !BrowsePopRules::ZoomOutEnabled(iZoomPct))
        return;
    ChangePageZoomIfNeeded(BrowsePopRules::ZoomOut10(iZoomPct), true);
}

void TfrmBrowsePop::lblZoomPercentDblClick()
{
    ChangePageZoomIfNeeded(100, true);
}

// ---- trust -------------------------------------------------------------------------------------

void TfrmBrowsePop::UpdateTrustLevelButtonOnly(int level)
{
    // Changes what the button shows, not the level itself. A number other than 5, 3 or 1 leaves it
    // as it was.
    if (level != 5 && level != 3 && level != 1)
        return;
    // The level on display. The trust menu uses it to leave out the entry for the present mode.
    iSecurityModeTag = level;
    btnSetSecurityMode->setText(levelName(level));
    setPicture(Module.Window, btnSetSecurityMode, level == 5 ? "trusted" : level == 3 ? "cautious" : "jungle");
    // The three mode names differ in width, which can decide between captions and pictures.
    FitButtonCaptionsToWidth();
    btnSetSecurityMode->setToolTip(QStringLiteral("(This popup's trust level: ") + levelName(level) +
                                   QStringLiteral(") - click to adjust trust level"));
}

void TfrmBrowsePop::SetTrustLevels(int level)
{
    // Sets both levels at once, without reloading the page or touching the button. Scripts follow
    // for what is loaded next.
    iTrustLevel = level;
    iZoneTrustLevel = level;
    applyScriptSwitches();
}

void TfrmBrowsePop::applyScriptSwitches()
{
    // The combined level, not the window's alone, decides about scripts.
    const int level = BrowsePopRules::ScriptLevel(iTrustLevel, iZoneTrustLevel);
    // Trusted and Cautious clear the three bans; any other number, an unexpected one included,
    // sets them.
    if (level == 5 || level == 3) {
        WB->DownloadOptions &= ~(DLCTL_NO_SCRIPTS | DLCTL_NO_JAVA | DLCTL_NO_RUNACTIVEXCTLS);
        WB->UserInterfaceOptions &= ~DOCHOSTUIFLAG_DISABLE_SCRIPT_INACTIVE;
    } else {
        WB->DownloadOptions |= DLCTL_NO_SCRIPTS | DLCTL_NO_JAVA | DLCTL_NO_RUNACTIVEXCTLS;
        WB->UserInterfaceOptions |= DOCHOSTUIFLAG_DISABLE_SCRIPT_INACTIVE;
    }
}

void TfrmBrowsePop::ChangeTrustLevelButtonAndLevelTo(int level)
{
    // Both must match: the button can show a level that differs from iTrustLevel, and a choice
    // then still has to be carried out.
    if (level == iTrustLevel && level == iSecurityModeTag)
        return;
    // Read before the page is taken apart, as it is needed to load the page again.
    const QString address = ReplaceLonghandHexCharsWithCommonOnes(WB->LocationURL()).trimmed();
    UpdateTrustLevelButtonOnly(level);
    // Through the safest state: scripts off and the page's handlers gone before it is left.
    iTrustLevel = 1;
    iZoneTrustLevel = 1;
    Module.iActivePopTrustLevel = 1;
    applyScriptSwitches();
    neutralizePage(level);
    iTrustLevel = level;
    iZoneTrustLevel = level;
    Module.iActivePopTrustLevel = level;
    applyScriptSwitches();
    // The page again at the new level: the policy is asked afresh for the new navigation.
    if (!address.isEmpty() && address != QLatin1String("about:blank"))
        WB->Navigate(address, QVariant(), QString(), QByteArray(),
                     QStringLiteral("Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                                    "application/x-shockwave-flash, application/vnd.ms-excel, "
                                    "application/vnd.ms-powerpoint, application/msword, */*\r\n"));
}

void TfrmBrowsePop::btnSetSecurityModeClick()
{
    if (bStartingUp)
        return;
    const QList<QAction *> items = popupPageSecMode->actions();
    // An entry shows when its mode is offered at all and is not the one in force.
    items[0]->setVisible(Module.bTrustedModeOffered && iSecurityModeTag != 5);
    items[1]->setVisible(Module.bCautiousModeOffered && iSecurityModeTag != 3);
    items[2]->setVisible(Module.bJungleModeOffered && iSecurityModeTag != 1);
    // Cleared while the menu is open and set again after it; the two calls belong together.
    GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(false); });
    // Opens 330 pixels to the left of the button's corner and 65 (13 * 5) above it, because the
    // button sits at the lower right of the window.
    PopupMenuThroughSeam(popupPageSecMode, btnSetSecurityMode->mapToGlobal(QPoint(-330, -13 * 5)));
    GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(true); });
}

// ---- hand-overs --------------------------------------------------------------------------------

void TfrmBrowsePop::btnMakeItATabClick()
{
    QWidget &main = Module.Window.Window();
    // A hidden main window cannot show a new tab, so the popup stays and the user is told why.
    if (!main.isVisible()) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rCannot convert this popup into a new tab.\r\r(the main browser "
                                               "window that spawned this popup has been closed)\r"),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    if (main.isMinimized())
        main.showNormal();
    main.raise();
    main.activateWindow();
    const QString address = WB->LocationURL().trimmed();
    // The tab starts at this popup's level. Only the address goes along, so the window can close
    // right after.
    Module.Navigation.NavToURLInCurrentORNextAvailTabifTRUE(true, address, iTrustLevel, false, QString(), false);
    close();
}

// ---- commands from the main window --------------------------------------------------------------

void TfrmBrowsePop::HandleCopyDataString(const QString &text)
{
    // Takes the command out of the message text; a text that holds none is ignored.
    const QString code = BrowsePopRules::CommandCode(text);
    if (code.isEmpty())
        return;
    GuardedStep([&] {
        // Back and forward by key are refused on secured pages and in a minimised window.
        const bool canStep = !PageSecure() && !isMinimized();
        if (code == QLatin1String("IncFtSz") || code == QLatin1String("DecFtSz")) {
            const int level = WB->TextSize();
            const bool up = code == QLatin1String("IncFtSz");
            // The sizes run from 0 to 4. At either end the user gets a message and nothing is
            // stored.
            if ((up && level >= 4) || (!up && level <= 0)) {
                StatusBar1Panel1->setText(up ? QStringLiteral(" (already showing largest text size)")
                                             : QStringLiteral(" (already showing smallest text size)"));
                return;
            }
            const int next = up ? level + 1 : level - 1;
            WB->SetTextSize(next);
            BlackNormalTheStatusBarText();
            StatusBar1Panel1->setText(QStringLiteral(" Text size changed to ") + BrowsePopRules::TextSizeName(next));
            // Stored as the user's choice, so popups opened later start with it.
            Module.PrefStore.Write(prf::txzmlvl, next);
        } else if (code == QLatin1String("Refr")) {
            btnRefreshClick();
        } else if (code == QLatin1String("TgCp")) {
            ToggleControlPanelOnOff();
        } else if (code == QLatin1String("Fd")) {
            // The method is called directly, so the button's enabled state is tested here; a grey
            // button stops only real clicks.
            if (canStep && btnFwd->isEnabled())
                btnFwdClick();
        } else if (code == QLatin1String("Bc") || code == QLatin1String("Bz")) {
            if (canStep && btnBack->isEnabled())
                btnBackClick();
        } else if (code == QLatin1String("ZIn")) {
            if (btnZoomIn->isEnabled())
                btnZoomInClick();
        } else if (code == QLatin1String("Zot")) {
            if (btnZoomOut->isEnabled())
                btnZoomOutClick();
        } else if (code == QLatin1String("Z10")) {
            lblZoomPercentDblClick();
        } else if (code == QLatin1String("Al1")) {
            btnNext1Click(btnNext1);
        } else if (code == QLatin1String("Stp")) {
            // Esc takes a page out of full screen first.
            if (bFullScreen)
                WB->triggerPageAction(QWebEnginePage::ExitFullScreen);
            else if (WB->ReadyState() < READYSTATE_COMPLETE)
                btnStopClick();
            else
                WB->Stop();
        } else if (code == QLatin1String("ZmIn10p")) {
            ZoomIn10Percent();
        } else if (code == QLatin1String("ZmOut10p")) {
            ZoomOut10Percent();
        } else if (code == QLatin1String("WTl")) {
            // Sent through click(), which does nothing on a disabled button.
            btnWordExplorer1->click();
        } else if (code == QLatin1String("Mu")) {
            if (btnMuteWav->isEnabled())
                btnMuteWav->click();
        } else if (code == QLatin1String("QP")) {
            Quickprintofcurrentpage1Click(true);
        } else if (code == QLatin1String("2QG")) {
            btnAddToExistingQGClick();
        } else if (code == QLatin1String("SDc")) {
            Savecurrenttabsdocument1Click();
        } else if (code == QLatin1String("AlPopOnOf")) {
            Module.Protection.popitemPopZaprOnOffClick(nullptr);
        } else if (code == QLatin1String("ODc")) {
            Opendocumentincurrenttab1Click();
        } else if (code == QLatin1String("Ad2Fav")) {
            // Without a favourites module the command has no effect.
            if (TFavouritesModule *favourites = Module.Favourites.get())
                favourites->AddPageToFavorites(WB->LocationURL(), WB->LocationName());
        }
    });
}

// ---- the page's message boxes --------------------------------------------------------------------

HRESULT TfrmBrowsePop::WBShowMessage(const QString &text, const QString &caption, quint32 dwType, int &plResult)
{
    // The page's boxes are always answered here: the engine never shows one of its own.
    const bool okCancel = (NavDecisions::PageMessageBoxStyle(dwType) & 0x0F) == WebBox::MB_OKCANCEL;
    // The answer given when no box is shown: Cancel if the page offered it, else OK. The low four
    // bits of the style name the buttons, so a style of 0x21 gives 1, OK with Cancel.
    plResult = okCancel ? WebBox::IDCANCEL : WebBox::IDOK;
    // A closing page that is not secured, a minimised window, a program going down or a text on
    // the suppressed list brings up no box, and the default above stands.
    if ((bClosing && !PageSecure() && Module.Protection.IntPopZapLevel() != 1) || isMinimized() ||
        Module.Protection.RunState().bDestroying || NavDecisions::PageMessageSuppressed(text))
        return WebResult::Ok;
    // Suspicious wording: the user may keep this box away.
    if (Module.Protection.TestForMalWareDialogVerbg(caption + QStringLiteral(" - ") + text))
        return WebResult::Ok;
    // The box names the page's site, so that a page's text never passes for the program's own.
    const QString host = QUrl(WB->LocationURL()).host();
    ModalRequest request;
    request.kind = QStringLiteral("message");
    request.title = host.isEmpty() ? QStringLiteral("This page says") : host + QStringLiteral(" says");
    request.text = text;
    request.options = okCancel ? QStringList { QStringLiteral("OK"), QStringLiteral("Cancel") }
                               : QStringList { QStringLiteral("OK") };
    ModalAnswer cancelled;
    // Starts with the same default, so a box that is called off answers like one that was never
    // shown.
    cancelled.result = plResult;
    // Cleared for as long as the box is open and set again below, as with the trust menu.
    GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(false); });
    const ModalAnswer answer = ModalSeam::run(
        request,
        [&] {
            QMessageBox box(this);
            box.setWindowTitle(request.title);
            // Markup in the page's text is shown as typed and not rendered.
            box.setTextFormat(Qt::PlainText);
            box.setText(text);
            box.setIcon(okCancel ? QMessageBox::Question : QMessageBox::Information);
            box.setStandardButtons(okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
            ModalAnswer a;
            // Closing the box without a button counts as Cancel when Cancel is offered; with OK
            // alone, Qt takes that button as the answer.
            a.result = box.exec() == QMessageBox::Ok ? WebBox::IDOK : WebBox::IDCANCEL;
            return a;
        },
        cancelled);
    GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(true); });
    plResult = answer.result;
    return WebResult::Ok;
}
