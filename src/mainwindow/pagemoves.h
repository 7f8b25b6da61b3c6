#pragma once

#include "foundation/peer.h"
#include "mainwindow/mousegestures.h"
#include "platform/webdocument.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtGlobal>

class QLabel;
class TCleanScreen;
class TControlHost;
class TEmbeddedWB;
class TFavouritesModule;
class TFloatingPanels;
class TGesturePageFilter;
class TMagnifier;
class TNavigatorPad;
class TPicturesModule;
class TProtectionModule;
class TTitleBar;
class TWindowHost;
class TWindowLayout;
struct TBrowserControls;
struct TBrowserFrameState;

// The window's features and modules the page moves call.
struct TPageMovesPeers
{
    TPeer<TMasterTimer> MasterTimer;
    TPeer<TMouseGestures> Gestures;
    TPeer<TWindowLayout> Layout;
    TPeer<TTitleBar> TitleBar;
    TPeer<TCleanScreen> CleanScreen;
    TPeer<TFloatingPanels> FloatingPanels;
    TPeer<TNavigatorPad> NavPad;
    TPeer<TMagnifier> Magnifier;
    TPeer<TTabSlotsModule> TabSlots;
    TPeer<TNavigationModule> Navigation;
    TPeer<TFavouritesModule> Favourites;
    TPeer<TPicturesModule> Pictures;
    TPeer<TProtectionModule> Protection;
};

// The mouse moves over the page (browserpagemoves.cpp) and the page watch that feeds them and the
// gestures (browsergestures.cpp): the hover timing, the two skid pads, the element under the
// pointer and the frame it lies in, the status link. Points are page points: the page view's own
// coordinates. It is the gestures' view of the window (TGestureWindow). The window makes it before
// the layout, which is handed its status link, and keeps it as PageMoves.
class TPageMoves : public TGestureWindow, private TPageMovesPeers
{
public:
    TPageMoves(TWindowHost &window, TControlHost &host, TBrowserControls &controls, TBrowserFrameState &state,
               TPageMovesPeers peers);
    ~TPageMoves();
    TPageMoves(const TPageMoves &) = delete;
    TPageMoves &operator=(const TPageMoves &) = delete;

    qint64 dwLastPageMouseMoveTick = 0; // monotonic ms of the last hover move handled
    qint64 dwLastExtraButtonsTick = 0; // monotonic ms of the optional buttons' last refresh
    qint64 dwHoverStartTick = 0; // monotonic ms since which the pointer rests
    int iSkidPadMoves = 0; // moves counted on the bottom skid pad
    int iSkidPadAnchor = -1; // where the pointer entered it, -1 outside
    int iSkidPadLastPos = -1;
    QString sLastTagUnderMouse;
    QString sLastStatusTextSeen;
    QString sHRefFromAnchor;
    // The navigator pad's skid pad: moves counted over it, where the pointer entered it (-1
    // outside) and its span; iSkidPadLastPos is the last position on either pad.
    int iNavSkidPadMoves = 0;
    int iNavSkidPadAnchor = -1;
    int iSkidPadSpan = 56;
    // The look-up point in the page, its copy for a frame, and the offset of the frame the
    // element under the pointer lies in.
    QPoint ptDocHitPoint;
    QPoint ptFrameHitPoint;
    QPoint ptFrameDrillOffset;
    bool bHRefLookupBusy = false; // GetHRefFromAnchor runs
    bool bFrameDrillMenuMode = false; // DrillToFrameElement works for the page menu
    // The element under the pointer inside a frame (invalid when it lies in the top document),
    // and the IFRAME it lies in (an empty tag when none).
    TPointerInfo pFrameElementUnderMouse;
    TFrameHop pIFrameUnderMouse;
    // The status link on the real-domain strip, and the picture tool's notice that the link under
    // the pointer names a picture that can be captured.
    QPointer<QLabel> lblStatusLink;
    QPointer<QLabel> lblImageDownloadAvail;

    // The trail overlay, the page watch and the colour buttons (browsergestures.cpp).
    void BuildGestures();
    // A mouse move over the window: `p` is the page point (the active page view's coordinates),
    // `globalPos` the screen point. Never swallows the move.
    void PageMouseMove(const QPoint &p, const QPoint &globalPos, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers);
    // Whether the left-button drag at the pointer may draw a gesture: Ctrl held, the page's
    // background, or a plain text element while no text is selected.
    bool LeftDragIsGesture(Qt::KeyboardModifiers modifiers);
    void EndFavouriteBarHover();
    // The link of an element the page reported under the pointer, its picture and whether the
    // link is a web address: into sHRefFromAnchor, sHRefUnderMouse, sImgSrcUnderMouse,
    // bHRefIsHTTP and the link preview's address. Returns the link (empty when none).
    QString GetHRefFromAnchor(const TPointerInfo &element);
    // The assistant's real-domain label for that link (for no link, what the element names);
    // cleared while the assistant is hidden.
    void ShowRealDomainOfLink(const TPointerInfo &element, const QString &link);
    // The element the page found inside a FRAME or IFRAME at ptFrameHitPoint (the probe walks
    // nested frames itself): the frame's offset into ptFrameDrillOffset, the IFRAME kept, and the
    // element's link recorded as for the top document.
    void DrillToFrameElement(const TPointerInfo &element, bool isIFrame);
    // --- The master timer's hover look-ups once the pointer rests.
    // The plug-in hover: while the pointer rests over a plug-in (an OBJECT element) the program
    // runs at a raised priority, and the element under the pointer is looked up again every 236
    // ticks; once the hover ends the priorities go back to normal. TRUE when the tick is to end
    // (over a plug-in, or while the threaded scroll runs, with the title bar active).
    bool PluginHoverLookup();
    // The pointer moved over the control panel (every 350 ms): the panel's extra buttons follow
    // it, and what belongs to the page goes (the portable panel, a navigator pad the program
    // placed, the utility panels, the tab buttons' hot looks, the special menu).
    void ControlAreaHover();
    QPoint ptControlsHoverPoint; // the screen point of the control area's last reaction
    // The gestures' view of the window (mousegestures.h).
    bool IsModalUIUp() const override;
    // A screen point on one of the window's visible drop-down panels or the magnifier.
    bool PointIsInAnyVisibleOverlayPanels(const QPoint &screenPt) override;
    QObject *GestureSender() const override;
    QObject *ShortcutSender() const override;
    int GestureTrailColor() const override;

private:
    friend class TGesturePageFilter;
    int SkidPadRange() const; // 2 large, 3 medium, 4 small, from the skid pad's menu
    void BuildPageMoveLabels(); // the status link and the picture tool's " available " labels
    // The steps of a mouse move over the page (browserpagemoves.cpp); each returns FALSE when
    // the move needs nothing more.
    bool NavigatorSkidPadMove(const QPoint &globalPos, Qt::MouseButtons buttons, TEmbeddedWB *wb);
    bool BottomSkidPadMove(const QPoint &globalPos, Qt::MouseButtons buttons, TEmbeddedWB *wb);
    bool NavigatorPadReachMove(const QPoint &globalPos);
    void LookUpElementUnderPointer(const QPoint &p, qint64 now, TEmbeddedWB *wb);
    void AfterPageLookUp(const QPoint &p);
    void ShowStatusLinkForElement(const TPointerInfo &element, bool withDomains);
    bool LinkPreviewShowing() const;
    // The plug-in hover's look-up: the page answers a moment later with the element at the
    // point; one look-up at a time.
    void PluginHoverElementFound(const TPointerInfo &info);
    void PluginHoverEnds(); // the countdown idle and the priorities to go back
    void RaisePriorityForPluginHover();
    QPointer<TEmbeddedWB> m_pluginLookupBrowser; // the page asked, until it answers

    TWindowHost &Window;
    TControlHost &Host;
    TBrowserControls &Controls;
    TBrowserFrameState &State;
    // The peers: those of TPageMovesPeers, under their names.
    QPointer<TGesturePageFilter> m_gestureFilter;
    // A hover move that came sooner than the page's spacing of look-ups is handled once that
    // spacing has passed, unless another move is handled first: the pointer's last resting place
    // is always looked up, not only the move before it.
    QTimer m_pendingMove;
    QPoint m_pendingPagePoint;
    QPoint m_pendingGlobalPos;
    Qt::KeyboardModifiers m_pendingModifiers;
    // The page tells what lies under the pointer a moment after each move, so the look-up of a
    // move may still see the element before it. When the page's answer for the point last looked
    // up names another element or link than that look-up saw, the point is looked up again: a
    // pointer that came to rest just off a link is not left with the link's state (its preview
    // showing) until it moves once more.
    void WatchPointerReports(TEmbeddedWB *wb);
    void PointerReported();
    QPointer<TEmbeddedWB> m_reportingBrowser;
    QMetaObject::Connection m_reportConnection;
    QPoint m_lookupPagePoint;
    QPoint m_lookupGlobalPos;
    Qt::KeyboardModifiers m_lookupModifiers;
    TPointerInfo m_lookupElement; // the page's report that the last look-up saw
};
