#pragma once

#include "basiccontrols.h"
#include "ellipsislabel.h"
#include "tabstate.h"

#include <QPointer>
#include <QStringList>

#include <memory>

// The tab button of a browser slot: it draws its tab's facts, which the slot table keeps
// (tabstate.h). The slot code creates one per occupied slot ("TP1" to "TP32") and frees it with
// the slot.
// Everything the button does beyond itself goes through the control host (controlhost.h).

// The image check box: a picture that whoever handles its clicks ticks and unticks.
class TPrettyCheck : public TImage
{
    Q_OBJECT
public:
    explicit TPrettyCheck(QWidget *parent = nullptr);
    bool bChecked = false;
};

// Where the children of a tab button go at one width class (x, y, width, height).
struct TTabPanelMetrics
{
    int row = 0; // 1 for 82 and more ... 7 for below 27
    bool trustShown = true;
    QRect trust;
    int trustSet = 0; // set number recorded in iTrustIndSize: 1, 2, or 0 to leave it
    bool trustPictures16 = true; // the row loads the 16-pixel pictures (else the 12-pixel ones)
    bool rediShown = false;
    bool rediPlaced = false; // the row places RediZevuInd (else leaves its geometry)
    QRect redi;
    QRect glyph;
    bool titlePlaced = false; // the row shows the title and sets its left (else leaves both)
    int titleLeft = 0;
    int progressWidth = 0;
    int progressLeft = 0;
    QRect check;
    bool checkPictures11 = true; // 11-pixel check-box pictures (else the 9-pixel ones)
    QRect close;
};

namespace TabPanelModel {
// Where the caption starts in the widest width class (the narrower classes move it left).
constexpr int kTitleLeft = 47;
// The layout row for width class W, with right-edge positions relative to the current width w.
TTabPanelMetrics MetricsFor(int W, int w);
// The title width: from the caption's left to 5 pixels short of CheckBx's left when CheckBx or
// ProgressInd shows, else of CloseBtnImage's left when it shows, else of the panel's right edge;
// below 20 it is 0. (With the caption at 47 that is the right edge - 52.)
int TitleWidth(bool checkShown, bool progressShown, bool closeShown, int checkLeft, int closeLeft, int panelWidth,
               int titleLeft = kTitleLeft);
// The caption's width when it runs from titleLeft to 5 pixels short of `right`; below 20 it is 0.
inline int TitleWidthTo(int right, int titleLeft = kTitleLeft)
{
    const int w = right - titleLeft - 5;
    return w < 20 ? 0 : w;
}
// A width below 20 becomes 0.
inline int ClampTitleWidth(int w)
{
    return w < 20 ? 0 : w;
}
// Picture names of the trust indicator.
QString TrustPictureName(int level, bool set16);
QString TrustLevelName(int level); // "Trusted-site", "Cautious", "Jungle-safe"
} // namespace TabPanelModel

class TTabPanel : public TPanel
{
    Q_OBJECT
public:
    // The owner only matters for transient buttons; a button always lies on the tab area when
    // the main window has one.
    explicit TTabPanel(QWidget *owner = nullptr, TTabState *tab = nullptr);
    ~TTabPanel() override;

    // Children.
    TImage *PageGlyph = nullptr;
    TImage *CloseBtnImage = nullptr;
    TImage *ButtonImage = nullptr;
    TShape *ActiveTabStrip = nullptr;
    TImage *TrustInd = nullptr;
    TImage *RediZevuInd = nullptr;
    TShape *LeftPiece = nullptr;
    TShape *RightPiece = nullptr;
    TShape *ProgressInd = nullptr;
    TTabEllipsisLabel *TitleLabel = nullptr;
    TPrettyCheck *CheckBx = nullptr;

    // The facts of the button's tab: its slot's record in the slot table, handed over when the
    // slot makes the button. A button made without one (a transient one) keeps a record of its
    // own.
    TTabState &Tab() { return *m_tab; }
    const TTabState &Tab() const { return *m_tab; }
    // The slot lets go of a button it frees later: the button keeps a copy of its tab's facts,
    // so that whatever it still does leaves the record of the slot's next tab alone.
    void KeepOwnTab();

    // Layout by width class (the button's resize handler).
    void AdjustTabPanelControlMetrics();
    // The floating tab-button panel, while it rides on this tab, sits just left of the check box
    // (so it never reaches the close image), 4 pixels from the top; it follows the check box
    // whenever the tab's width changes.
    void PlacePortablePanel();

    // Mouse handlers (button: left, right or middle).
    void OnTabPanelMouseDown(Qt::MouseButton button);
    void OnTabPanelMouseUp(Qt::MouseButton button);
    void TabPanelMouseMove();
    void ButtonImageMouseMove();
    void CloseBtnImageMouseDown(Qt::MouseButton button);
    void TrustIndMouseDown(Qt::MouseButton button);
    void RediZevuIndMouseDown(Qt::MouseButton button);
    void OnTabPanelCheckBoxMouseDown(Qt::MouseButton button);
    void MouseEnter();
    void MouseLeave();

    // Operations of other code.
    void ChangeTabPanelTrustStatusTo(int NewLevel, bool Reload, const QString &URL);
    void ChangeRediZevUtatusTo(QObject *Image, bool TurnOn);
    void MakeTabPanelHotPanel(int Slot);
    void MakeHotNotNowWeOverHotOrActiveTabNum(int N);

    // Title width with the 20-pixel rule.
    void setTitleWidth(int w);
    // The caption runs from its left to 5 pixels short of `right` (0 when under 20 pixels).
    void setTitleRight(int right);
    // Whether hovering brings up the check box: always on the active tab and for a ticked box;
    // on another tab only when the caption keeps its room beside the box. On a narrower tab the
    // box would come up over the spot a click aims at to switch to the tab, and take that click.
    bool CheckBoxShownOnHover() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::unique_ptr<TTabState> m_ownTab; // the record of a button made without its slot's
    TTabState *m_tab = nullptr;
    bool m_handlersBound = false;
    bool m_dragArmed = false;
    QPoint m_dragStart;

    bool closingGuard() const; // closing, being destroyed or the close/relaunch image held
    void thumbnailArming(int countdown);
    void parseTimerArming();
    void movePortablePanelHere();
    void activateFromHandler(); // lock, make active, re-size the layer's tabs, release
    void takeHoverLookOff(TTabPanel *tab);
    void loadTrustPicture(bool set16);
    void checkDrag(const QPoint &globalPos);
    bool leftButtonHeld() const;
};
