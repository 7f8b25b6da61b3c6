/*
 * Turns a picture's raw facts into display texts and shows them in a fixed-size dialog. The text
 * and position functions take plain values and touch no widget; FillFromPicture puts their results
 * into labels the constructor built. The dialog saves, copies and opens nothing itself: a button,
 * or a click on the link caught by the event filter, ends it through done() with a result code for
 * the caller to act on. While it is shown, a half-second timer keeps raising it; the show event
 * starts that timer, and the hide and close events stop it.
 */
#include "ctrlprops.h"

#include "foundation/basiccontrols.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include <cmath>

// ---- the texts -----------------------------------------------------------------------------------

QString PictureFileNameText(const QString &address)
{
    const QString name = QUrl(address.trimmed()).fileName();
    return name.isEmpty() ? QStringLiteral("(picture filename not available)") : name;
}

// Judges by the name's extension alone, so a picture served under a wrong or missing extension is
// not recognised by its content.
QString PictureTypeText(const QString &address)
{
    const QString name = QUrl(address.trimmed()).fileName();
    if (name.isEmpty())
        return QStringLiteral("(unknown)");
    // MatchExtension keeps the lookup to the name. The default mode could also open a local file
    // that happens to have this relative name. An extension the database does not know comes back
    // as the default type.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QStringLiteral("(unknown)") : type.comment();
}

QString PictureProtocolText(const QString &address)
{
    const QString scheme = QUrl(address.trimmed()).scheme().toLower();
    if (scheme == QLatin1String("http"))
        return QStringLiteral("HyperText Transfer Protocol");
    if (scheme == QLatin1String("https"))
        return QStringLiteral("HyperText Transfer Protocol with Privacy");
    if (scheme == QLatin1String("file"))
        return QStringLiteral("File Protocol");
    if (scheme == QLatin1String("ftp"))
        return QStringLiteral("File Transfer Protocol");
    // A scheme with no wording above is shown as it stands, so "data:..." gives "data". An address
    // without a scheme is "(unknown)".
    return scheme.isEmpty() ? QStringLiteral("(unknown)") : scheme;
}

QString PictureConnectionText(const QString &address)
{
    // Tests the text, not a parsed scheme, so the answer does not depend on QUrl accepting the
    // address. An empty address counts as not encrypted.
    return address.trimmed().toUpper().startsWith(QLatin1String("HTTPS")) ? QStringLiteral("Encrypted (SSL)")
                                                                          : QStringLiteral("Not Encrypted");
}

namespace {

// A number rounded to `decimals` places, in its shortest form ("2" for 2.0, "1.5" for 1.50).
QString shortNumber(double value, int decimals)
{
    // With one decimal the scale is 10: 1.953 becomes 19.53, rounds to 20 and gives 2. The 'g'
    // format then drops trailing zeros, and 15 digits hide the binary error of values such as 0.1.
    const double scale = std::pow(10.0, decimals);
    return QString::number(std::round(value * scale) / scale, 'g', 15);
}

} // namespace

QString PictureSizeText(qint64 bytes)
{
    if (bytes <= 0)
        return QStringLiteral("(unknown)");
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    // The divisors are floating so that the fraction survives: 1536 bytes give "1.5 KB  (1536
    // bytes)". The limit is 1000 KB of 1024 bytes each.
    if (bytes < 1024000)
        return shortNumber(bytes / 1024.0, 1) + QStringLiteral(" KB  (%1 bytes)").arg(bytes);
    // One MB is counted here as 1,024,000 bytes, in step with the limit above: 1,536,000 bytes
    // give "1.5 MB  (1500 KB)".
    return shortNumber(bytes / 1024000.0, 2) + QStringLiteral(" MB  (") + shortNumber(bytes / 1024.0, 1) +
        QStringLiteral(" KB)");
}

QPoint PicturePropertiesPosition(const QPoint &cursor, const QSize &form, const QSize &screen)
{
    int left;
    // On a screen 1920 wide the border is 1920 / 5 * 2 = 768. A pointer at 700 puts the form's
    // left edge at 750, 50 pixels clear of the pointer.
    if (cursor.x() < (screen.width() / 5) * 2) {
        left = cursor.x() + 50;
        if (left + form.width() > screen.width() + 20)
            left = screen.width() - form.width() + 20;
    } else {
        // The form's right edge ends 50 pixels left of the pointer: at 900 with a form 374 wide,
        // left is 900 - 424 = 476. Near the border on a small screen the result could fall below
        // 20, which qMax prevents.
        left = qMax(20, cursor.x() - (form.width() + 50));
    }
    // About two thirds of the form lie above the pointer. With a form 479 high on a screen 1080
    // high, a pointer at 500 gives 500 - 318 = 182. At 900 the form would end at 1061, past 880,
    // so top becomes 401; at 300 it would start at -18, so top becomes 80.
    int top = cursor.y() - (form.height() / 3) * 2;
    if (top + form.height() > screen.height() - 200)
        top = screen.height() - form.height() - 200;
    else if (top < 80)
        top = 80;
    return { left, top };
}

// ---- the dialog ----------------------------------------------------------------------------------

namespace {

// Fields start at 10 + 80 and are 334 - 80 wide, so they end at 344, inside the panel's 354.
constexpr int kCaptionWidth = 80;

// Makes a caption and its value label side by side and returns only the value label. The caption
// needs no pointer, as the parent owns and deletes it. A height above 18 marks a field of several
// lines and turns word wrap on.
QLabel *makeField(QWidget *parent, const char *name, const char *caption, int top, int height = 18)
{
    auto *label = new QLabel(QLatin1String(caption), parent);
    label->setGeometry(10, top, kCaptionWidth, 18);
    auto *field = new QLabel(parent);
    field->setObjectName(QLatin1String(name));
    field->setTextFormat(Qt::PlainText); // what the page says of its picture, as written
    field->setGeometry(10 + kCaptionWidth, top, 334 - kCaptionWidth, height);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    field->setWordWrap(height > 18);
    field->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return field;
}

// Makes a child button of the parent. What a click does is connected later, in the constructor's
// table of results.
QPushButton *makeButton(QWidget *parent, const char *name, const char *caption, const QRect &geometry,
                        const QString &hint = QString())
{
    auto *button = new QPushButton(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    if (!hint.isEmpty())
        SetControlHint(button, hint);
    return button;
}

} // namespace

// Builds the widgets once at fixed pixel positions, all of them children of the dialog or of
// Panel1, so Qt deletes them with it. The fields stay without real values until FillFromPicture
// runs.
TfrmCtrlProps::TfrmCtrlProps(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCtrlProps"));
    setWindowTitle(QStringLiteral("Picture Properties"));
    // No layout moves the widgets, so the size is fixed to fit their coordinates.
    setFixedSize(374, 479);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(213, 222, 242));
    setPalette(palette);

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(10, 12, 354, 420);
    Panel1->setColor(QColor(244, 246, 252));
    Panel1->setBevelOuter(TPanel::TBevel::Lowered);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(10, 8, 32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    lblPictureFilename = new QLabel(Panel1);
    lblPictureFilename->setObjectName(QStringLiteral("lblPictureFilename"));
    lblPictureFilename->setTextFormat(Qt::PlainText); // the name a page gives its picture
    lblPictureFilename->setGeometry(48, 14, 296, 20);
    lblPictureFilename->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = lblPictureFilename->font();
    bold.setBold(true);
    lblPictureFilename->setFont(bold);

    edType = makeField(Panel1, "edType", "Type:", 50);
    edAltText = makeField(Panel1, "edAltText", "Alt Text:", 72);
    edProtocol = makeField(Panel1, "edProtocol", "Protocol:", 94);
    edConnectionSecure = makeField(Panel1, "edConnectionSecure", "Connection:", 116);
    memoLocation = makeField(Panel1, "memoLocation", "Address:", 138, 52);
    // Stands only until FillFromPicture writes the address or "(unknown)".
    memoLocation->setText(QStringLiteral("(location)"));
    lblBytes = makeField(Panel1, "lblBytes", "Size:", 196);
    lblWidth = makeField(Panel1, "lblWidth", "Width:", 218);
    lblHeight = makeField(Panel1, "lblHeight", "Height:", 240);
    edCreated = makeField(Panel1, "edCreated", "Created:", 262);
    edModified = makeField(Panel1, "edModified", "Modified:", 284);

    // The button strip.
    btnSavePictureAs = makeButton(Panel1, "btnSavePictureAs", " Save Picture As... ", QRect(11, 312, 110, 26));
    btnCopyPicture = makeButton(Panel1, "btnCopyPicture", " Copy Picture ", QRect(125, 312, 100, 26),
                                QStringLiteral("Copy this picture to the clipboard in bitmap format"));
    btnSaveToPictureTool =
        makeButton(Panel1, "btnSaveToPictureTool", " Save to Picture Tool ", QRect(229, 312, 116, 26),
                   QStringLiteral("Save a copy of this picture to the Corval Picture Tool"));

    // The link part, hidden until the picture lies in a link.
    lblShortcut = new QLabel(QStringLiteral("Shortcut:"), Panel1);
    lblShortcut->setObjectName(QStringLiteral("lblShortcut"));
    lblShortcut->setGeometry(10, 350, kCaptionWidth, 18);
    memoShortcut = new QLabel(Panel1);
    memoShortcut->setObjectName(QStringLiteral("memoShortcut"));
    memoShortcut->setTextFormat(Qt::PlainText);
    memoShortcut->setGeometry(10 + kCaptionWidth, 350, 334 - kCaptionWidth, 60);
    memoShortcut->setWordWrap(true);
    memoShortcut->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont underlined = memoShortcut->font();
    underlined.setUnderline(true);
    memoShortcut->setFont(underlined);
    memoShortcut->setCursor(Qt::PointingHandCursor);
    SetControlHint(memoShortcut, QStringLiteral("click to open this shortcut in a new tab"));
    // A QLabel has no clicked signal, so the dialog watches the label's events and eventFilter
    // makes the click out of them.
    memoShortcut->installEventFilter(this);
    lblShortcut->hide();
    memoShortcut->hide();

    btnShowShortcutProps = makeButton(this, "btnShowShortcutProps", " Shortcut Properties... ", QRect(10, 442, 150, 27),
                                      QStringLiteral("Show shortcut properties dialog"));
    btnShowShortcutProps->hide();
    btnOK = makeButton(this, "btnOK", " OK ", QRect(284, 442, 80, 27));
    // Enter presses OK unless another button has the focus.
    btnOK->setDefault(true);

    // Each button ends the dialog with its own code. ResultOK equals QDialog::Accepted; Escape or
    // the close box gives Rejected, which is 0 and matches no Result.
    const std::pair<QPushButton *, int> results[] = { { btnOK, ResultOK },
                                                      { btnShowShortcutProps, ResultShortcutProps },
                                                      { btnSavePictureAs, ResultSaveAs },
                                                      { btnCopyPicture, ResultCopy },
                                                      { btnSaveToPictureTool, ResultSaveToTool } };
    // The code is copied into the lambda, because the table is gone when the constructor returns.
    // The copy is spelled out since C++17 does not let a lambda capture a structured binding by
    // its name.
    for (const auto &[button, result] : results)
        connect(button, &QPushButton::clicked, this, [this, result = result] { done(result); });

    // Only set up here; it runs between showEvent and hideEvent.
    timerBringToFront = new QTimer(this);
    timerBringToFront->setObjectName(QStringLiteral("timerBringToFront"));
    timerBringToFront->setInterval(500);
    connect(timerBringToFront, &QTimer::timeout, this, &TfrmCtrlProps::timerBringToFrontTimer);
}

void TfrmCtrlProps::FillFromPicture(const TPictureProperties &picture)
{
    // A link of blanks alone counts as no link, so the link part stays hidden.
    if (!picture.linkAddress.trimmed().isEmpty()) {
        memoShortcut->setText(picture.linkAddress);
        ShowShortcutControls();
    }
    const QString fileName = PictureFileNameText(picture.address);
    lblPictureFilename->setText(fileName);
    SetControlHint(lblPictureFilename, QStringLiteral(" Picture filename:  ") + fileName + QLatin1Char(' '));
    edType->setText(PictureTypeText(picture.address));
    // The long description stands in only when there is no alternate text. The hint below carries
    // both, and trimming removes the joining blank when one of them is empty.
    const QString alt = !picture.altText.isEmpty() ? picture.altText : picture.longDesc;
    edAltText->setText(alt.isEmpty() ? QStringLiteral("(none)") : alt);
    SetControlHint(edAltText, (picture.altText + QLatin1Char(' ') + picture.longDesc).trimmed());
    edProtocol->setText(PictureProtocolText(picture.address));
    edConnectionSecure->setText(PictureConnectionText(picture.address));
    memoLocation->setText(picture.address.isEmpty() ? QStringLiteral("(unknown)") : picture.address);
    SetControlHint(memoLocation, picture.address);
    lblBytes->setText(PictureSizeText(picture.bytes));
    // Zero or negative means the page gave no usable measure.
    const auto pixels = [](int n) { return n > 0 ? QStringLiteral("%1 pixels").arg(n) : QStringLiteral("n/a"); };
    lblWidth->setText(pixels(picture.width));
    lblHeight->setText(pixels(picture.height));
    edCreated->setText(picture.created.isEmpty() ? QStringLiteral("(unknown)") : picture.created);
    edModified->setText(picture.modified.isEmpty() ? QStringLiteral("(unknown)") : picture.modified);
}

void TfrmCtrlProps::ShowShortcutControls()
{
    lblShortcut->show();
    memoShortcut->show();
    btnShowShortcutProps->show();
}

void TfrmCtrlProps::memoShortcutClick()
{
    done(ResultOpenShortcut);
}

// raise() changes the stacking without taking the keyboard focus. The test for the active program
// keeps the dialog from climbing over other programs' windows.
void TfrmCtrlProps::timerBringToFrontTimer()
{
    if (QApplication::applicationState() == Qt::ApplicationActive)
        raise();
}

// Takes only a left-button release on the link label; returning true ends that event here.
// Everything else goes to QDialog, so the label still gets its other events.
bool TfrmCtrlProps::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == memoShortcut && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        memoShortcutClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmCtrlProps::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    timerBringToFront->start();
}

// done() hides the dialog, so every result code passes here and the timer never runs on behind a
// hidden dialog.
void TfrmCtrlProps::hideEvent(QHideEvent *event)
{
    timerBringToFront->stop();
    QDialog::hideEvent(event);
}

// QDialog's handler rejects a visible dialog, which hides it and runs hideEvent too. Stopping the
// timer a second time does nothing.
void TfrmCtrlProps::closeEvent(QCloseEvent *event)
{
    timerBringToFront->stop();
    QDialog::closeEvent(event);
}
