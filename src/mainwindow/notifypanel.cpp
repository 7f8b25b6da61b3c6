/*
 * Turns a message code and the caller's text into colours and a caption, shows them in a strip on
 * the status panel, and decides which message may replace or hide another. A request enters at
 * ShowNotifyPanel, which compares its priority with the level held in iNotifyLevel, asks
 * NotifyLookForCode for the look, then fits, shows and repaints the strip. Hiding, by request or
 * by a click, clears that level, sets the master timer's countdown to idle and brings back the
 * offline indicator if the program is offline. A panel must be attached before messages can
 * appear.
 */
#include "notifypanel.h"

#include "foundation/controlhost.h"
#include "foundation/windowupdatelock.h"
#include "mastertimer.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kBlue(7, 90, 216);
const QColor kWhite(255, 255, 255);
const QColor kPaleBlue(227, 243, 253);
const QColor kDeepBlueFont(0, 0, 215);
const QColor kPaleYellow(255, 255, 168);
const QColor kPureBlue(0, 0, 255);
const QColor kGreen(0, 151, 0);
const QColor kSky(122, 167, 241);
const QColor kPink(255, 183, 183);
const QColor kBlack(0, 0, 0);

// How a code's caption is made from the caller's text.
enum class CaptionRule {
    TextElseDefault, // the text, or the default caption when the text is empty
    Always, // always the default caption
    TextOnly, // the text, also when empty
    Prefixed, // the default caption followed by the text
};

// One line of the table below. The caption is read as Latin-1, so keep it to characters of that
// set.
struct CodeRow
{
    int code;
    int level;
    QColor background;
    QColor font;
    CaptionRule rule;
    const char *caption;
};

// Codes whose look needs no further rule (1, 4, 7 and 24 are made below).
const CodeRow kCodes[] = {
    { 2, 9, kBlue, kWhite, CaptionRule::TextElseDefault, "Building Corval playlists..." },
    { 3, 1, kPaleBlue, kDeepBlueFont, CaptionRule::TextElseDefault, "Checking for newsfeed updates..." },
    { 5, 5, QColor(136, 199, 255), QColor(0, 0, 128), CaptionRule::TextElseDefault, "Closed captured popup window" },
    { 6, 9, kBlue, kWhite, CaptionRule::TextElseDefault, "Made captured popup/window active (ready)" },
    { 8, 5, kBlue, kWhite, CaptionRule::TextElseDefault, "Image saved to the Picture Tool" },
    { 10, 5, kBlue, kWhite, CaptionRule::TextElseDefault, "Requesting image..." },
    { 11, 9, QColor(255, 91, 91), kWhite, CaptionRule::TextElseDefault,
      "Popup blocked. \"OK\" button allows pops on next click" },
    { 12, 5, kBlue, kWhite, CaptionRule::TextElseDefault, "Added to QuickGroup" },
    { 13, 1, kBlue, kWhite, CaptionRule::TextOnly, "" },
    { 14, 5, kPaleYellow, kPureBlue, CaptionRule::Always, "Page cannot be zoomed in its current state" },
    { 15, 5, kBlue, kWhite, CaptionRule::Always, "Image copied into CorvalWP (and Picture Tool)" },
    { 16, 9, kPaleYellow, kPureBlue, CaptionRule::TextElseDefault, "Popup Killer toggle" },
    { 17, 9, kGreen, kWhite, CaptionRule::TextElseDefault, "Allow 1 popup toggle" },
    { 18, 1, kBlue, kWhite, CaptionRule::TextElseDefault, "(Not enough tabs available)" },
    { 19, 1, kSky, kWhite, CaptionRule::TextElseDefault, "(Safe link preview not available)" },
    { 20, 1, kPaleYellow, kPureBlue, CaptionRule::TextElseDefault, "(Retrieved link preview was blank)" },
    { 21, 1, kPaleYellow, kPureBlue, CaptionRule::TextElseDefault, "(Thumbnail not available)" },
    { 22, 1, kSky, kWhite, CaptionRule::TextElseDefault, "(Safe preview not available: script redirect URL)" },
    { 23, 5, kPaleYellow, kPureBlue, CaptionRule::Prefixed, "Mouse gesture detected:  " },
    { 25, 1, kSky, kWhite, CaptionRule::TextElseDefault, "(Safe preview not available: local file URL)" },
    { 26, 5, kBlue, kWhite, CaptionRule::TextElseDefault, "Picture copied to the clipboard" },
    { 27, 5, kBlue, kWhite, CaptionRule::TextElseDefault, "Edited picture has been locked" },
    { 28, 1, kBlue, kWhite, CaptionRule::TextElseDefault, "No tabs matched your request" },
    { 29, 5, kGreen, kWhite, CaptionRule::TextElseDefault, "Spell check complete." },
};

QString textElse(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

} // namespace

// Codes whose colours or wording depend on the text itself are settled in the switch; the others
// are looked up in kCodes. When FALSE is returned, `look` has not been touched, so the caller must
// not use it.
bool NotifyLookForCode(int code, const QString &text, int previewAttempt, TNotifyLook &look)
{
    switch (code) {
    case 1:
        // The count of polls made so far starts at 0, so the first default caption reads "attempt
        // 1".
        look = { 1, kBlue, kWhite,
                 textElse(text, QStringLiteral("Fetching safe preview (attempt %1) ...").arg(previewAttempt + 1)) };
        return true;
    case 4:
        // The match is on the exact, case-sensitive wording. A caller that changes this text loses
        // the pink look and gets the pale blue one.
        if (text == QLatin1String("Text not found (reached end)"))
            look = { 1, kPink, kBlack, text };
        else if (text.isEmpty())
            look = { 1, kPaleBlue, QColor(128, 128, 128), QStringLiteral("[error on page]") };
        else
            look = { 1, kPaleBlue, kDeepBlueFont, text };
        return true;
    case 7:
        if (text == QLatin1String("No media URLs discovered."))
            look = { 9, kPink, kBlack, text };
        else
            look = { 9, QColor(254, 247, 148), kPureBlue, textElse(text, QStringLiteral("The Undo List is empty")) };
        return true;
    case 24:
        // A text starting with "(already " is a full sentence and stands alone; anything else is
        // taken as the new size, so "120%" becomes "Text size changed to 120%".
        look = { 9, kBlue, kWhite,
                 text.startsWith(QLatin1String("(already ")) ? text : QStringLiteral("Text size changed to ") + text };
        return true;
    default:
        break;
    }
    for (const CodeRow &row : kCodes) {
        if (row.code != code)
            continue;
        const QString fixed = QString::fromLatin1(row.caption);
        QString caption;
        switch (row.rule) {
        case CaptionRule::TextElseDefault:
            caption = textElse(text, fixed);
            break;
        case CaptionRule::Always:
            caption = fixed;
            break;
        case CaptionRule::TextOnly:
            caption = text;
            break;
        case CaptionRule::Prefixed:
            caption = fixed + text;
            break;
        }
        look = { row.level, row.background, row.font, caption };
        return true;
    }
    return false;
}

TNotifyPanel::TNotifyPanel(QWidget *parent)
    : TPanel(parent)
{
    setObjectName(QStringLiteral("pnlNotify"));
    setCaption(QStringLiteral("notifications appear here"));
    setCursor(Qt::PointingHandCursor);
}

namespace {

constexpr int kNotifyPadding = 8; // blank room left and right of the caption

} // namespace

void TNotifyPanel::FitToCaption()
{
    QWidget *status = parentWidget();
    if (!status)
        return;
    // A caption 200 pixels wide asks for 216; in a status panel of 150 the strip stays at 150 and
    // paintEvent shortens the text. The font must be set before this is called, since the width is
    // measured with it.
    const int wanted = fontMetrics().horizontalAdvance(Caption()) + 2 * kNotifyPadding;
    setGeometry(0, 0, qMin(wanted, status->width()), status->height());
}

void TNotifyPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Color());
    // Only half the padding is kept free on each side, so a strip fitted to its caption has 8
    // pixels to spare and the text is shortened only when the status panel limited the width.
    const QRect room = rect().adjusted(kNotifyPadding / 2, 0, -kNotifyPadding / 2, 0);
    p.setPen(FontColor());
    p.drawText(room, Qt::AlignCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(Caption(), Qt::ElideRight, room.width()));
}

void TNotifyPanel::mousePressEvent(QMouseEvent *event)
{
    // Only the left button counts as a click, but the base class still gets the press of any
    // button.
    if (event->button() == Qt::LeftButton)
        emit clicked();
    TPanel::mousePressEvent(event);
}

TNotifier::TNotifier(TMasterTimer &timer)
    : m_timer(timer)
{ }

void TNotifier::attach(TNotifyPanel *panel)
{
    pnlNotify = panel;
    if (!panel)
        return;
    panel->hide();
    // The panel is the connection's context, so the binding ends when the panel is destroyed. The
    // handler holds a plain pointer to this notifier, which must therefore live as long as the
    // panel can be clicked.
    QObject::connect(panel, &TNotifyPanel::clicked, panel, [this] { pnlNotifyClick(); });
}

TNotifyPanel *TNotifier::createPanel(QWidget *statusPanel)
{
    auto *panel = new TNotifyPanel(statusPanel);
    attach(panel);
    return panel;
}

void TNotifier::ShowNotifyPanel(bool show, int code, int priority, const QString &text)
{
    // A std::exception raised anywhere below ends here and does not reach the caller; state
    // already changed, such as the level, stays changed.
    try {
        // Equal priority passes, so a message can be replaced or hidden by one of its own rank.
        // With level 5 held, a hide at priority 1 is ignored and a hide at 5 goes through.
        if (priority < iNotifyLevel)
            return; // a weaker message neither replaces nor hides a stronger one
        if (show)
            iNotifyLevel = priority;
        const bool visible = ControlVisible(pnlNotify);
        // Nothing is on screen, so only the level is cleared; the countdown and the offline
        // indicator are left alone.
        if (!show && !visible) {
            iNotifyLevel = 0;
            return;
        }
        if (!show) {
            iNotifyLevel = 0;
            if (pnlNotify) {
                pnlNotify->hide();
                pnlNotify->setCaption(QString());
            }
            // The countdown goes back to idle together with the strip, so time left over from this
            // message does not run on.
            m_timer.Arm(&TCountdowns::iNotifyPanelTicksLeft, kCountdownIdle);
            showOfflineIndicatorIfOffline();
            return;
        }
        if (!pnlNotify)
            return;
        TNotifyLook look;
        // A code without a look skips this block: the strip keeps its earlier colours and caption
        // but is still fitted and shown below.
        if (NotifyLookForCode(code, text, iPreviewAttemptCount, look)) {
            if (iNotifyLevel > look.level)
                return;
            pnlNotify->setColor(look.background);
            pnlNotify->setFontColor(look.font);
            pnlNotify->setCaption(look.caption);
        }
        pnlNotify->FitToCaption();
        // isHidden() is asked rather than isVisible(), because a strip that was shown inside a
        // hidden parent is not itself hidden. The offline indicator gives up the place only when
        // the strip goes from hidden to shown.
        if (pnlNotify->isHidden()) {
            pnlNotify->show();
            if (QWidget *offline = m_timer.controls.Panels.pnlWorkingOffline)
                offline->hide();
        }
        repaintStatusPanel();
    } catch (const std::exception &) { }
}

// A click hides the strip whatever the priority of its message. The caption is kept here, while a
// hide through ShowNotifyPanel empties it.
void TNotifier::pnlNotifyClick()
{
    iNotifyLevel = 0;
    if (pnlNotify)
        pnlNotify->hide();
    m_timer.Arm(&TCountdowns::iNotifyPanelTicksLeft, kCountdownIdle);
    showOfflineIndicatorIfOffline();
}

// Must follow the hiding of the strip, as both use the same place. It only shows the indicator and
// never hides it.
void TNotifier::showOfflineIndicatorIfOffline()
{
    QWidget *offline = m_timer.controls.Panels.pnlWorkingOffline;
    if (offline && m_timer.jobs.IsGlobalOffline())
        offline->show();
}

void TNotifier::repaintStatusPanel()
{
    // Without a registered status panel, the strip's own parent is repainted instead.
    QWidget *status = m_timer.controls.Panels.pnlStatus1;
    if (!status && pnlNotify)
        status = pnlNotify->parentWidget();
    if (!status)
        return;
    // While the window is locked, or tabs are being loaded in a batch or closed, a queued update()
    // is enough and avoids a forced redraw for each message. Otherwise the panel is redrawn
    // directly, without waiting for the event loop.
    if (bWindowUpdateLocked || m_timer.batchLoading() || m_timer.closingTabs())
        status->update();
    else
        RedrawWindowNowUnlessLocked(status);
}
