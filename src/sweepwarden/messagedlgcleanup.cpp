/*
 * Lays out a fixed-size dialog by hand and turns its four buttons into four result codes. The
 * constructor works out the height from the number of text lines and places the text, the button
 * panel and the checkbox from it, so those positions have to change together. Each button ends the
 * dialog through done(); the checkbox ends nothing and its state stays readable in the public
 * field. A timer that runs while the dialog is shown keeps raising it.
 */
#include "messagedlgcleanup.h"

#include "foundation/programicon.h"

#include <QApplication>
#include <QStyle>

namespace {

void PlaceButton(QPushButton &button, QWidget &panel, int left, int width, const QString &caption, QRgb colour)
{
    button.setParent(&panel);
    button.setText(caption);
    button.setGeometry(left, 5, width, 27);
    button.setFont(QFont(QStringLiteral("Tahoma"), 8));
    button.setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: 1px solid #7f9db9; border-radius: 6px; }")
            .arg(QColor(colour).name()));
}

// The colour values of the form are Windows' BGR numbers.
QRgb FromBgr(int bgr)
{
    // The lowest byte is red and the third is blue. So 9314308, which is 0x8E2004, gives red 0x04,
    // green 0x20 and blue 0x8E, a dark blue; read as RGB it would come out dark red.
    return qRgb(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

} // namespace

TfrmMessageDlgCleanup::TfrmMessageDlgCleanup(const QString &caption, const QStringList &lines, int glyphCode,
                                             bool restartOffered, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    setWindowIcon(ProgramIcon::Icon());
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // The child widgets are members, not heap objects. They are destroyed before the QDialog base,
    // and the buttons, declared after their panel, before the panel, so no parent is left to
    // delete them a second time. Keep that order of declaration.
    imageGlyph.setParent(this);
    imageGlyph.setGeometry(18, 22, 90, 85);
    // Any code other than 101 and 102 shows the warning icon, so an unknown code still gets a
    // picture.
    const QStyle::StandardPixmap icon = glyphCode == 101 ? QStyle::SP_MessageBoxInformation
        : glyphCode == 102                               ? QStyle::SP_MessageBoxQuestion
                                                         : QStyle::SP_MessageBoxWarning;
    imageGlyph.setPixmap(style()->standardIcon(icon).pixmap(64, 64));
    imageGlyph.setAlignment(Qt::AlignCenter);

    MemoText.setParent(this);
    MemoText.setReadOnly(true);
    MemoText.setFrameStyle(QFrame::NoFrame);
    MemoText.setFocusPolicy(Qt::NoFocus);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    MemoText.setFont(arial);
    MemoText.setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: white; color: %1; }").arg(QColor(FromBgr(9314308)).name()));
    MemoText.setPlainText(lines.join(QLatin1Char('\n')));

    chkBoxDontShow.setParent(this);
    chkBoxDontShow.setText(QStringLiteral(" Don't ever warn me about this again - I'll deal with it my own way!"));
    chkBoxDontShow.setToolTip(QStringLiteral(
        "Checking this box turns off Antifreeze warnings until you re-enable them in Corval User Preferences"));
    chkBoxDontShow.setFont(QFont(QStringLiteral("Tahoma"), 8));
    chkBoxDontShow.setFocusPolicy(Qt::NoFocus);
    chkBoxDontShow.setChecked(false);

    pnlYesNoCancel.setParent(this);
    pnlYesNoCancel.setAutoFillBackground(true);
    pnlYesNoCancel.setPalette(white);
    PlaceButton(btnShutdownCorval, pnlYesNoCancel, 370, 87, TAntifreezePrompt::CloseCaption(), FromBgr(10921727));
    PlaceButton(btnYes, pnlYesNoCancel, 280, 89, TAntifreezePrompt::RestartCaption(), FromBgr(10921727));
    PlaceButton(btnNo, pnlYesNoCancel, 106, 173, TAntifreezePrompt::IgnoreSessionCaption(), FromBgr(15846571));
    PlaceButton(btnCancel, pnlYesNoCancel, 2, 103, TAntifreezePrompt::IgnoreAWhileCaption(), FromBgr(15846571));
    btnCancel.setDefault(true);
    // The other buttons keep their places when this one is hidden, which leaves a gap in the row.
    btnYes.setVisible(restartOffered);
    connect(&btnShutdownCorval, &QPushButton::clicked, this, [this] { done(ResultClose); });
    connect(&btnYes, &QPushButton::clicked, this, [this] { done(ResultRestart); });
    connect(&btnNo, &QPushButton::clicked, this, [this] { done(ResultIgnoreSession); });
    connect(&btnCancel, &QPushButton::clicked, this, [this] { done(ResultIgnoreAWhile); });

    // Five lines fit; each further line makes the form 14 pixels taller, then 50 more for room.
    const int n = int(lines.size());
    // Seven lines give 200 + 28 + 50 = 278, a text height of 152 and a panel top of 174; five or
    // fewer give 250, 124 and 146.
    const int height = (n >= 6 ? 200 + 14 * (n - 5) : 200) + 50;
    const int textHeight = height - 200 + 74;
    setFixedSize(519, height);
    MemoText.setGeometry(128, 20, 353, textHeight);
    pnlYesNoCancel.setGeometry(27, 20 + textHeight + 2, 465, 38);
    chkBoxDontShow.setGeometry(11, height - 25, 500, 20);

    timerBringToFront.setInterval(100);
    connect(&timerBringToFront, &QTimer::timeout, this, [this] { timerBringToFrontTimer(); });
}

void TfrmMessageDlgCleanup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    timerBringToFront.start();
}

void TfrmMessageDlgCleanup::hideEvent(QHideEvent *event)
{
    timerBringToFront.stop();
    QDialog::hideEvent(event);
}

void TfrmMessageDlgCleanup::timerBringToFrontTimer()
{
    raise();
    // The text refuses focus by mouse and Tab, but code can still give it focus; the keyboard then
    // goes back to the button that ignores for a while.
    if (MemoText.hasFocus() && pnlYesNoCancel.isVisible())
        btnCancel.setFocus();
}
