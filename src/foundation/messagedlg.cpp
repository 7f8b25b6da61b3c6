/*
 * Shows messages in a single reused modal form and returns the number of the button pressed.
 * Execute first works out heights and places as plain numbers, starting from figures per variant
 * and growing with the wrapped line count, and applyGeometry then moves the widgets in one go. The
 * finished form goes to ModalSeam::runDialog together with a description of itself, and the answer
 * is reduced to one of four results. Since the form outlives each message, Execute sets its state
 * anew at every call, and callers can read the tick box after it returns.
 */
#include "messagedlg.h"

#include "guardedstep.h"

#include "platform/modalseam.h"
#include "startupglobals.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>

TfrmMessageDlg *frmMessageDlg = nullptr;

namespace {

// The form's figures. Heights count the whole window, frame and title bar included: the form
// is 200 pixels high at load with a client area of 166.
constexpr int kClientWidth = 519;
constexpr int kFrameExtra = 34;
constexpr int kLoadHeight = 200;
constexpr int kMemoLeft = 117;
constexpr int kMemoWidth = 373;
// Set as the document margin and taken off twice in CountShownLines, so the memo and the count
// wrap at the same width.
constexpr int kMemoMargin = 1;
constexpr int kPanelHeight = 40;
// Belongs with kLoadHeight: SetFormHeight keeps the distance of 56 between the two at every later
// height.
constexpr int kLoadCheckTop = 144;
// With 51 unwrapped lines the start-up figures ask for 200 + 20 * 46 = 1120 pixels, which is why
// Execute also caps the height.
constexpr int kMaxLines = 51;

struct VariantFigures
{
    int height; // form height before the text is measured
    int panelTop; // top of the three button panels
    int perLine; // added height for every shown line beyond five
    int shrink; // height taken off when there is no don't-warn box
};

VariantFigures figures(TfrmMessageDlg::Variant v)
{
    if (v == TfrmMessageDlg::Variant::MainWindow)
        return { 205, 102, 16, 15 };
    return { 200, 96, 20, 20 };
}

// Returns a reference to the static pointer, so InstallModalUIBracket can assign through it; it is
// null until then.
TModalUIBracket *&installedBracket()
{
    static TModalUIBracket *bracket = nullptr;
    return bracket;
}

// The three glyphs, drawn rather than loaded so every style shows the same pictures.
QPixmap drawGlyph(int code)
{
    // A pixmap needs a running QGuiApplication, so the form must not be built before the
    // application object.
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPixelSize(40);
    p.setFont(f);
    if (code == kGlyphWarning) {
        QPainterPath tri;
        tri.moveTo(32, 3);
        tri.lineTo(62, 59);
        tri.lineTo(2, 59);
        tri.closeSubpath();
        p.setPen(QPen(QColor(0x9a, 0x6a, 0x00), 2));
        p.setBrush(QColor(0xf5, 0xb8, 0x1d));
        p.drawPath(tri);
        p.setPen(Qt::black);
        // The rectangle starts at 14 instead of 0 to centre the mark in the wide lower part of the
        // triangle.
        p.drawText(QRect(0, 14, 64, 46), Qt::AlignCenter, QStringLiteral("!"));
    } else {
        p.setPen(QPen(QColor(0x0b, 0x4a, 0x9e), 2));
        p.setBrush(QColor(0x1f, 0x6f, 0xd1));
        // The 3-pixel inset leaves room for the 2-pixel pen, half of which falls outside the
        // ellipse.
        p.drawEllipse(QRectF(3, 3, 58, 58));
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter,
                   code == kGlyphQuestion ? QStringLiteral("?") : QStringLiteral("i"));
    }
    return pm;
}

// Takes over parentless buttons in the order given. That order matters later: buttonCaptions and
// the focus step of the timer find the buttons as children of the panel. The panel starts
// explicitly hidden, which VisibleButtonSet relies on.
QWidget *buttonPanel(QWidget *parent, std::initializer_list<QPushButton *> buttons)
{
    auto *panel = new QWidget(parent);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    for (QPushButton *b : buttons) {
        b->setParent(panel);
        b->setMinimumWidth(80);
        row->addWidget(b);
    }
    row->addStretch(1);
    panel->hide();
    return panel;
}

// Turns any code that is not one of the four results into Cancel, such as the 0 that
// QDialog::reject leaves when the box is closed without a button.
int mappedResult(int result)
{
    switch (result) {
    case kResultOK:
    case kResultYes:
    case kResultNo:
    case kResultCancel:
        return result;
    default:
        return kResultCancel;
    }
}

// Runs a hook and drops whatever it raises: a failing mark must not keep the box from showing.
// The main window's modal bracket, when there is a main window; its failures are dropped.
void bracketMainWindow(bool modeless)
{
    // Looked up at each call, so a bracket removed while the box is up is not called when it
    // closes.
    TModalUIBracket *bracket = installedBracket();
    if (!bracket)
        return;
    GuardedStep([&] { bracket->WriteSupplementalModelessFlag(modeless); });
}

} // namespace

TfrmMessageDlg::TfrmMessageDlg(bool alwaysOnTop, QWidget *parent)
    : QDialog(parent)
    , m_height(kLoadHeight)
    , m_memoTop(12)
    , m_memoHeight(82)
    , m_panelTop(96)
    , m_checkTop(kLoadCheckTop)
{
    setObjectName(QStringLiteral("frmMessageDlg"));
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (alwaysOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setModal(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    pnlBack = new QWidget(this);
    pnlBack->setAutoFillBackground(true);

    imageGlyphInfo = drawGlyph(kGlyphInformation);
    imageGlyphQuestion = drawGlyph(kGlyphQuestion);
    imageGlyphWarning = drawGlyph(kGlyphWarning);
    imageGlyph = new QLabel(pnlBack);
    imageGlyph->setObjectName(QStringLiteral("imageGlyph"));
    imageGlyph->setAlignment(Qt::AlignCenter);
    imageGlyph->setGeometry(12, 21, 90, 85);

    MemoText = new QPlainTextEdit(pnlBack);
    MemoText->setObjectName(QStringLiteral("MemoText"));
    MemoText->setReadOnly(true);
    MemoText->setFrameShape(QFrame::NoFrame);
    // The Tab key skips the text, but a click can still focus it; timerBringToFrontTimer then
    // moves the focus back to a button.
    MemoText->setFocusPolicy(Qt::ClickFocus);
    MemoText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Must stay the same as the wrap mode in CountShownLines, or the form's height no longer fits
    // the text shown.
    MemoText->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    MemoText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoText->document()->setDocumentMargin(kMemoMargin);
    QFont memoFont = MemoText->font();
    memoFont.setPixelSize(12); // a line height that fits five lines into the memo's 82 pixels
    MemoText->setFont(memoFont);

    btnOK = new QPushButton(QStringLiteral(" OK "));
    btnOK->setDefault(true);
    btnYes2 = new QPushButton(QStringLiteral(" &Yes "));
    btnNo2 = new QPushButton(QStringLiteral(" &No "));
    btnYes = new QPushButton(QStringLiteral(" &Yes "));
    btnNo = new QPushButton(QStringLiteral(" &No "));
    btnCancel = new QPushButton(QStringLiteral(" &Cancel "));
    pnlOK = buttonPanel(pnlBack, { btnOK });
    pnlYesNo = buttonPanel(pnlBack, { btnYes2, btnNo2 });
    pnlYesNoCancel = buttonPanel(pnlBack, { btnYes, btnNo, btnCancel });
    const std::pair<QPushButton *, int> results[] = { { btnOK, kResultOK },  { btnYes2, kResultYes },
                                                      { btnNo2, kResultNo }, { btnYes, kResultYes },
                                                      { btnNo, kResultNo },  { btnCancel, kResultCancel } };
    // Uses done() with the message box codes, since accept() and reject() could not tell Yes, No
    // and Cancel apart.
    for (const auto &[button, code] : results)
        connect(button, &QPushButton::clicked, this, [this, code = code] { done(code); });

    chkBoxDontShow = new QCheckBox(pnlBack);
    chkBoxDontShow->setObjectName(QStringLiteral("chkBoxDontShow"));
    chkBoxDontShow->hide();
    lblDontShow = new QLabel(QStringLiteral("Don't warn me about this again"), pnlBack);
    lblDontShow->setObjectName(QStringLiteral("lblDontShow"));
    lblDontShow->hide();
    lblDontShow->installEventFilter(this); // a click on the text ticks the box, as people expect

    timerBringToFront = new QTimer(this);
    timerBringToFront->setInterval(100);
    connect(timerBringToFront, &QTimer::timeout, this, &TfrmMessageDlg::timerBringToFrontTimer);

    // Comes last because it places the memo, panels and tick box, which must exist by then.
    applyGeometry();
}

// Cuts at '\r' alone, one line per round, so text after the 51st return is dropped. "a\r\rb" gives
// "a", "" and "b"; a blank line in the middle is kept, while a rest of nothing but white space
// after the last return is not.
QStringList TfrmMessageDlg::SplitIntoLines(const QString &text)
{
    QStringList lines;
    QString rest = text;
    for (int round = 0; round < kMaxLines; ++round) {
        const int cr = rest.indexOf(QLatin1Char('\r'));
        if (cr < 0) {
            if (!rest.trimmed().isEmpty())
                lines << rest;
            break;
        }
        lines << rest.left(cr);
        rest = rest.mid(cr + 1);
    }
    return lines;
}

// Lays each line out with the memo's font, wrap mode and inner width of 373 - 2 = 371 pixels,
// without touching the memo itself.
int TfrmMessageDlg::CountShownLines(const QStringList &lines) const
{
    const qreal width = kMemoWidth - 2 * kMemoMargin;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int count = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (i == lines.size() - 1 && lines.at(i).isEmpty())
            break; // a last empty line is not counted
        QTextLayout layout(lines.at(i), MemoText->font());
        layout.setTextOption(option);
        layout.beginLayout();
        int inLine = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides where this line ends, and the next createLine goes on from there.
            line.setLineWidth(width);
            ++inLine;
        }
        layout.endLayout();
        // An empty line inside the text still takes up one row.
        count += qMax(1, inLine);
    }
    return count;
}

void TfrmMessageDlg::SetButtonSet(int buttonSet)
{
    QWidget *show = nullptr;
    switch (buttonSet) {
    case kButtonsYesNo:
        show = pnlYesNo;
        break;
    case kButtonsYesNoCancel:
        show = pnlYesNoCancel;
        break;
    case kButtonsOK:
        show = pnlOK;
        break;
    default:
        return;
    }
    for (QWidget *panel : { pnlOK, pnlYesNo, pnlYesNoCancel })
        panel->setVisible(panel == show);
}

// Asks isHidden() and not isVisible(), because a child of a form not yet shown is never visible;
// Execute needs the answer before the form goes up.
int TfrmMessageDlg::VisibleButtonSet() const
{
    if (!pnlYesNo->isHidden())
        return kButtonsYesNo;
    if (!pnlYesNoCancel->isHidden())
        return kButtonsYesNoCancel;
    if (!pnlOK->isHidden())
        return kButtonsOK;
    return 0;
}

// Moves the lower parts by the difference from the previous height, as numbers only; no widget
// moves until applyGeometry. From 200 to 240, the memo grows from 82 to 122, the panels go from 96
// to 136 and the tick box from 144 to 184.
void TfrmMessageDlg::SetFormHeight(int height)
{
    const int delta = height - m_height;
    m_height = height;
    m_memoHeight += delta;
    m_panelTop += delta;
    m_checkTop += delta;
}

void TfrmMessageDlg::applyGeometry()
{
    // The rules count the frame, the widgets do not: a height of 200 gives a client area of 166.
    const int clientHeight = m_height - kFrameExtra;
    setFixedSize(kClientWidth, clientHeight);
    pnlBack->setGeometry(0, 0, kClientWidth, clientHeight);
    MemoText->setGeometry(kMemoLeft, m_memoTop, kMemoWidth, m_memoHeight);
    for (QWidget *panel : { pnlOK, pnlYesNo, pnlYesNoCancel })
        panel->setGeometry(kMemoLeft - 40, m_panelTop, kMemoWidth + 40, kPanelHeight);
    chkBoxDontShow->setGeometry(13, m_checkTop, 16, 17);
    lblDontShow->setGeometry(29, m_checkTop, kClientWidth - 29 - 8, 17);
}

// Gives the captions of the visible panel without shortcut marks and padding, so " &Yes " becomes
// "Yes". The list is empty while no panel is shown.
QStringList TfrmMessageDlg::buttonCaptions() const
{
    QStringList captions;
    const QWidget *panel = VisibleButtonSet() == kButtonsYesNo ? pnlYesNo
        : VisibleButtonSet() == kButtonsYesNoCancel            ? pnlYesNoCancel
        : VisibleButtonSet() == kButtonsOK                     ? pnlOK
                                                               : nullptr;
    if (!panel)
        return captions;
    for (const QPushButton *b : panel->findChildren<QPushButton *>())
        captions << b->text().remove(QLatin1Char('&')).trimmed();
    return captions;
}

// The order of steps matters: the button set is chosen before the captions are read, and the
// height is settled by line count, then tick box, then screen, before applyGeometry runs.
int TfrmMessageDlg::Execute(const QString &title, const QString &textIn, int glyph, int buttonSet, int warnOnceCode,
                            Variant variant)
{
    const VariantFigures fig = figures(variant);
    const QString text = textIn + QLatin1Char('\r');

    // The start-up box marks the program's own dialog (bOwnDialogShowing, read by the message
    // hook) until it is gone, also when something fails.
    struct OwnDialogMark
    {
        // False for the main-window variant, which leaves the flag alone at both ends.
        bool active;
        explicit OwnDialogMark(bool on)
            : active(on)
        {
            if (active)
                bOwnDialogShowing = true;
        }
        ~OwnDialogMark()
        {
            if (active)
                bOwnDialogShowing = false;
        }
    } ownDialogMark(variant == Variant::StartUp);

    // Must come before the three assignments below, which overwrite what it shifts. The tick box
    // has no reset of its own: after a form 240 high its top is 184, and the step back to 200
    // brings it to 144 again.
    SetFormHeight(fig.height);
    m_memoTop = 12;
    m_memoHeight = 82;
    m_panelTop = fig.panelTop;

    setWindowTitle(QStringLiteral("Corvalon - ") + title);

    // With any other code the picture and m_glyphCode of the previous message stay.
    if (glyph == kGlyphInformation || glyph == kGlyphQuestion || glyph == kGlyphWarning) {
        m_glyphCode = glyph;
        imageGlyph->setPixmap(glyph == kGlyphInformation    ? imageGlyphInfo
                                  : glyph == kGlyphQuestion ? imageGlyphQuestion
                                                            : imageGlyphWarning);
    }

    SetButtonSet(buttonSet);

    m_lines = SplitIntoLines(text);
    MemoText->setPlainText(m_lines.join(QLatin1Char('\n')));

    m_shownLines = CountShownLines(m_lines);
    // Counts from the base height, not the current one: seven lines give 200 + 20 * 2 = 240 at
    // start-up and 205 + 16 * 2 = 237 for the main window.
    if (m_shownLines > 5)
        SetFormHeight(fig.height + fig.perLine * (m_shownLines - 5));

    // Clears the tick left by the previous message.
    chkBoxDontShow->setChecked(false);
    const bool withDontShow = warnOnceCode > 0;
    if (!withDontShow) {
        chkBoxDontShow->hide();
        lblDontShow->hide();
        // Taking out the tick box row must not cost the text any room, so the memo height is saved
        // and put back. With five lines at start-up the form goes from 200 to 180, while the
        // panels move from 96 to 76 and back to 96; for the main window they end at 107 in a form
        // of 190.
        const int memoHeight = m_memoHeight;
        SetFormHeight(m_height - fig.shrink);
        m_panelTop += 20;
        m_memoHeight = memoHeight;
    } else {
        chkBoxDontShow->show();
        lblDontShow->show();
    }

    // A very long text would push the buttons off the screen: the box stops growing at the
    // screen's work area and its text scrolls instead.
    bool capped = false;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen) {
        // Never below the load height, so a tiny work area cannot squeeze the memo away.
        const int limit = qMax(kLoadHeight, screen->availableGeometry().height());
        capped = m_height > limit;
        if (capped)
            SetFormHeight(limit);
    }
    // Set both ways each time, as the previous message may have been capped.
    MemoText->setVerticalScrollBarPolicy(capped ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    applyGeometry();
    // m_height includes the title bar and move() places the frame, so the whole window is centred.
    if (screen)
        move(screen->availableGeometry().center() - QPoint(kClientWidth / 2, m_height / 2));

    if (variant == Variant::MainWindow)
        bracketMainWindow(false);

    ModalRequest request;
    request.kind = QStringLiteral("message");
    request.title = windowTitle();
    request.text = text;
    request.options = buttonCaptions();
    request.extra.insert(QStringLiteral("glyph"), glyph);
    request.extra.insert(QStringLiteral("buttons"), buttonSet);
    request.extra.insert(QStringLiteral("warnOnceCode"), warnOnceCode);
    if (withDontShow)
        request.extra.insert(QStringLiteral("dontShowCaption"), lblDontShow->text());
    const ModalAnswer answer = ModalSeam::runDialog(
        *this, request, kResultCancel, [this](ModalAnswer &a) { a.checked = chkBoxDontShow->isChecked(); });
    // Callers read the tick from the box itself, so the answer is copied back in case it did not
    // come from a click on the form.
    if (withDontShow)
        chkBoxDontShow->setChecked(answer.checked);

    if (variant == Variant::MainWindow)
        bracketMainWindow(true);
    return mappedResult(answer.result);
}

void TfrmMessageDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    timerBringToFront->start();
}

void TfrmMessageDlg::hideEvent(QHideEvent *event)
{
    // The form stays alive after closing; a running timer would keep raising it.
    timerBringToFront->stop();
    QDialog::hideEvent(event);
}

// Toggles the box but passes the event on, so the label still handles it as usual.
bool TfrmMessageDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblDontShow && event->type() == QEvent::MouseButtonRelease && chkBoxDontShow->isEnabled())
        chkBoxDontShow->toggle();
    return QDialog::eventFilter(watched, event);
}

// Runs every 100 ms while the form is shown and keeps it above other windows.
void TfrmMessageDlg::timerBringToFrontTimer()
{
    raise();
    // Focus on a button or the tick box is left alone, so keyboard use is not disturbed.
    if (!MemoText->hasFocus())
        return;
    for (QWidget *panel : { pnlOK, pnlYesNo, pnlYesNoCancel }) {
        if (panel->isHidden())
            continue;
        const QList<QPushButton *> buttons = panel->findChildren<QPushButton *>();
        if (!buttons.isEmpty())
            buttons.first()->setFocus();
        return;
    }
}

// Replaces the form, so pointers to the old one or its widgets become invalid. The form has no
// parent; the global pointer is what keeps track of it.
TfrmMessageDlg *CreateMessageDlgForm(bool alwaysOnTop)
{
    delete frmMessageDlg;
    frmMessageDlg = new TfrmMessageDlg(alwaysOnTop);
    return frmMessageDlg;
}

// A form made here on first use does not stay on top; an existing one keeps the setting it was
// created with.
int MessageDlgCorval(const QString &title, const QString &text, int glyph, int buttonSet, int warnOnceCode,
                     TfrmMessageDlg::Variant variant)
{
    if (!frmMessageDlg)
        CreateMessageDlgForm(false);
    return frmMessageDlg->Execute(title, text, glyph, buttonSet, warnOnceCode, variant);
}

// Execute adds a second return to the one added here, so "Hello" becomes "Hello" and an empty
// line; that last line is not counted and the height stays the same.
void SimpleCorvalInfoMessage(const QString &text, TfrmMessageDlg::Variant variant)
{
    MessageDlgCorval(QStringLiteral("Message"), text + QLatin1Char('\r'), kGlyphInformation, kButtonsOK, 0, variant);
}

void SimpleCorvalWarningMessage(const QString &text, TfrmMessageDlg::Variant variant)
{
    MessageDlgCorval(QStringLiteral("Warning"), text + QLatin1Char('\r'), kGlyphWarning, kButtonsOK, 0, variant);
}

// The pointer is kept as it is, so the owner must install null before it destroys the bracket.
void InstallModalUIBracket(TModalUIBracket *bracket)
{
    installedBracket() = bracket;
}

TModalUIBracket *InstalledModalUIBracket()
{
    return installedBracket();
}
