/*
 * Shows the screen area around the pointer enlarged in a small window of its own, and copies or
 * saves that picture. A refresh comes in through TMagnifier, which passes the pointer's position
 * to the window; the window picks the source area from its picture size and zoom factor, grabs it,
 * scales it up and keeps the result in imageZoomer. Copying and quick-saving work on that kept
 * picture and grab nothing new. The window is made at the first opening and closing only hides it,
 * so slider and checkbox settings last between openings. Opening and closing also set and clear
 * bMagnifierOn in the master timer's state.
 */
#include "zoomer.h"

#include "foundation/basiccontrols.h"
#include "foundation/messagedlg.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "mastertimer.h"
#include "pictures/picturesmodule.h"
#include "windowhost.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QSlider>

#include <cmath>

// ---- the rules -----------------------------------------------------------------------------------

QPoint ZoomerPlacement(bool mainShowing, const QRect &mainFrame, const QSize &zoomerFrame, const QRect &screen)
{
    // Both directions need the 100 pixels to spare, or the screen's corner is used. A 400 x 400
    // zoomer and a main frame of 1200 x 900 at (100, 50) give x = 100 + 1200 - 21 - 400 = 879 and
    // y = 50 + 900 - 400 - 53 = 497.
    if (mainShowing && mainFrame.width() >= zoomerFrame.width() + 100 &&
        mainFrame.height() >= zoomerFrame.height() + 100)
        return { mainFrame.left() + mainFrame.width() - 21 - zoomerFrame.width(),
                 mainFrame.top() + mainFrame.height() - zoomerFrame.height() - 53 };
    return { screen.left() + screen.width() - 70 - zoomerFrame.width(),
             screen.top() + screen.height() - zoomerFrame.height() - 100 };
}

QRect ZoomerSourceRect(const QPoint &pointer, const QSize &image, int factor, const QRect &screen)
{
    // A factor below 1 would divide by zero or turn the area inside out.
    factor = qMax(1, factor);
    // Half the picture's size divided by the factor on each side of the pointer; std::lrint
    // rounds halves to even.
    const int dx = int(std::lrint(image.width() / (2.0 * factor)));
    const int dy = int(std::lrint(image.height() / (2.0 * factor)));
    // QRect's two-corner constructor counts both corners as inside, hence the - 1: the area is
    // exactly 2 * dx by 2 * dy. A 395 x 323 picture at factor 3 gives dx = 66 and dy = 54, so 132
    // x 108 pixels are read.
    QRect r(QPoint(pointer.x() - dx, pointer.y() - dy), QPoint(pointer.x() + dx - 1, pointer.y() + dy - 1));
    // The area is shifted, not cropped, so its size and the zoom stay the same at a screen edge.
    // With dx = 66 and the pointer at x = 10 on a screen starting at 0, the left side moves from
    // -56 to 0 and the pointer is no longer in the middle.
    if (r.left() < screen.left())
        r.moveLeft(screen.left());
    if (r.top() < screen.top())
        r.moveTop(screen.top());
    // Right and bottom are tested last, so they win when the area is larger than the screen.
    if (r.right() > screen.right())
        r.moveRight(screen.right());
    if (r.bottom() > screen.bottom())
        r.moveBottom(screen.bottom());
    return r;
}

QString QuickSaveBaseName(const QDateTime &when)
{
    // Case matters in this format: MM is the month and mm the minutes, and HH counts 24 hours.
    return QStringLiteral("QSaved-") + when.toString(QStringLiteral("MMddyy-HHmmss"));
}

QString FreeQuickSavePath(const QString &folder, const QDateTime &when)
{
    // The folder is joined as it stands, so it must already end in a separator.
    const QString base = folder + QuickSaveBaseName(when);
    QString path = base + QStringLiteral(".bmp");
    // Numbering starts at 2 because the plain name counts as the first; the loop ends at the first
    // name not in use.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral("-%1.bmp").arg(n);
    return path;
}

// ---- the window ----------------------------------------------------------------------------------

namespace {

// Also fills the parts of a grabbed area that could not be read, so they blend into the window.
const QColor kZoomerBackground(223, 255, 232);
const QColor kActiveInstruction(255, 45, 45);
const QColor kNavy(0, 0, 128);
// FormResize takes both strip heights off the picture: a client height of 362 leaves 362 - 20 - 19
// = 323.
constexpr int kInstructionHeight = 20;
constexpr int kStatusHeight = 19;

} // namespace

// Builds the window without a parent, so its lifetime rests with the unique_ptr in TMagnifier. The
// child controls must all exist before FormCreate runs at the end, because the first layout uses
// them without null checks.
TfrmZoomer::TfrmZoomer(TMagnifier &magnifier)
    : QWidget(nullptr,
              Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , Magnifier(magnifier)
{
    setObjectName(QStringLiteral("frmZoomer"));
    setWindowTitle(QStringLiteral("Zoomer"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kZoomerBackground);
    setPalette(palette);
    // The window is still hidden here, so Qt holds back the resize event until it is shown;
    // resizeEvent therefore does not reach the controls before they are made.
    resize(kClientWidth, kClientHeight);
    // At this smallest size the 194 x 151 settings panel still fits between the two strips:
    // centred in 220 x 220 it covers rows 34 to 184, and the picture has rows 20 to 200.
    setMinimumSize(kMinTrack, kMinTrack);

    pnlZoomerInstructions = new TPanel(this);
    pnlZoomerInstructions->setObjectName(QStringLiteral("pnlZoomerInstructions"));
    pnlZoomerInstructions->setColor(kZoomerBackground);
    QFont bold = pnlZoomerInstructions->font();
    bold.setBold(true);
    pnlZoomerInstructions->setFont(bold);

    imageZoomer = new TImage(this);
    imageZoomer->setObjectName(QStringLiteral("imageZoomer"));
    imageZoomer->setStretch(true);
    // The picture takes no clicks: the window's own title bar and edges move and size it.
    imageZoomer->setAttribute(Qt::WA_TransparentForMouseEvents);

    pnlZoomerCtrls = new TPanel(this);
    pnlZoomerCtrls->setObjectName(QStringLiteral("pnlZoomerCtrls"));
    pnlZoomerCtrls->setColor(kZoomerBackground);
    pnlZoomerCtrls->setBevelOuter(TPanel::TBevel::Raised);
    pnlZoomerCtrls->resize(194, 151);
    // The marks read 2 to 8, one more than the slider's own values, to match ZoomFactor. They
    // stand 24 pixels apart, so "2" starts at x = 14 and "8" at x = 158. A change to the slider's
    // range needs the same change here.
    for (int i = 0; i < 7; ++i) {
        auto *mark = new QLabel(QString::number(i + 2), pnlZoomerCtrls);
        mark->setObjectName(QStringLiteral("lblZoomerMark%1").arg(i + 2));
        mark->setAlignment(Qt::AlignCenter);
        mark->setGeometry(14 + i * 24, 34, 20, 14);
    }
    lblZoomerMag = new QLabel(QStringLiteral(" Zoom Level "), pnlZoomerCtrls);
    lblZoomerMag->setObjectName(QStringLiteral("lblZoomerMag"));
    lblZoomerMag->setGeometry(8, 10, 178, 18);
    lblZoomerMag->setAlignment(Qt::AlignCenter);
    sliderZoomer = new QSlider(Qt::Horizontal, pnlZoomerCtrls);
    sliderZoomer->setObjectName(QStringLiteral("sliderZoomer"));
    sliderZoomer->setRange(1, 7);
    sliderZoomer->setSingleStep(1);
    sliderZoomer->setPageStep(1);
    sliderZoomer->setTickInterval(1);
    sliderZoomer->setTickPosition(QSlider::TicksBelow);
    // Slider value 2 means the window starts at zoom factor 3.
    sliderZoomer->setValue(2);
    sliderZoomer->setGeometry(14, 50, 168, 28);
    cbxShowXHair = new QCheckBox(QStringLiteral(" Show Crosshair"), pnlZoomerCtrls);
    cbxShowXHair->setObjectName(QStringLiteral("cbxShowXHair"));
    cbxShowXHair->setGeometry(14, 88, 170, 20);
    cbxLiveMovieMode = new QCheckBox(QStringLiteral(" Live Movie Mode"), pnlZoomerCtrls);
    cbxLiveMovieMode->setObjectName(QStringLiteral("cbxLiveMovieMode"));
    cbxLiveMovieMode->setGeometry(14, 114, 170, 20);
    SetControlHint(cbxLiveMovieMode,
                   QStringLiteral("Force frequent zoomer updates to view small movies and "
                                  "animations  (fast graphics adapter required)"));

    sbar = new QLabel(QStringLiteral("  (hover to change settings, drag edges to resize)"), this);
    sbar->setObjectName(QStringLiteral("sbar"));

    // The Ctrl keys work while this window is the active one.
    scCopy = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this);
    scQuickSave = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(scCopy, &QShortcut::activated, this, [this] { CopyZoomedImageToClipBoard(); });
    connect(scQuickSave, &QShortcut::activated, this, [this] { QuickSaveZoomedImage(); });

    FormCreate();
}

void TfrmZoomer::FormCreate()
{
    ShowInstruction(QString(), Qt::black);
    FormResize();
}

int TfrmZoomer::ZoomFactor() const
{
    return sliderZoomer->value() + 1;
}

void TfrmZoomer::ShowInstruction(const QString &text, const QColor &color)
{
    pnlZoomerInstructions->setFontColor(color);
    pnlZoomerInstructions->setCaption(text);
}

void TfrmZoomer::CentreControls()
{
    pnlZoomerCtrls->move((width() - pnlZoomerCtrls->width()) / 2, (height() - pnlZoomerCtrls->height()) / 2);
}

void TfrmZoomer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TfrmZoomer::FormResize()
{
    pnlZoomerInstructions->setGeometry(0, 0, width(), kInstructionHeight);
    sbar->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
    // The picture is kept at least one pixel high, even if the window gets no taller than its two
    // strips.
    imageZoomer->setGeometry(0, kInstructionHeight, width(), qMax(1, height() - kInstructionHeight - kStatusHeight));
    CentreControls();
    // The next refresh draws the picture at the new size.
    imageZoomer->clearPicture();
}

void TfrmZoomer::PlaceForShow()
{
    const QSize frame = frameGeometry().size();
    const QWidget &main = Magnifier.Window.Window();
    // Qt still reports a minimised window as visible, so both tests are needed.
    const bool mainShowing = main.isVisible() && !main.isMinimized();
    const QScreen *screen = main.screen() ? main.screen() : QGuiApplication::primaryScreen();
    // The fixed rectangle serves only when Qt reports no screen at all.
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    move(ZoomerPlacement(mainShowing, main.frameGeometry(), frame, screenRect));
}

void TfrmZoomer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window.
    // Skipping them keeps the place the user gave the window; only a show made by the program
    // places it anew.
    if (!event->spontaneous())
        FormShow();
}

void TfrmZoomer::FormShow()
{
    bZoomerShown = true;
    CentreControls();
    PlaceForShow();
}

void TfrmZoomer::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimising is spontaneous too, so bZoomerShown stays true while the window is minimised.
    if (!event->spontaneous())
        bZoomerShown = false;
}

void TfrmZoomer::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt sends ActivationChange both on gaining and on losing activation; isActiveWindow tells
    // which it was.
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        FormActivate();
    else
        FormDeactivate();
}

void TfrmZoomer::FormActivate()
{
    bZoomerActive = true;
    ShowInstruction(QStringLiteral("Ctrl+C copies to clipboard,  Ctrl+S quick saves to Picture Store"),
                    kActiveInstruction);
}

void TfrmZoomer::FormDeactivate()
{
    bZoomerActive = false;
    ShowInstruction(QStringLiteral("(click Zoomer title bar for options)"), kNavy);
}

void TfrmZoomer::closeEvent(QCloseEvent *event)
{
    // Closing only hides the window; it is kept for the next time.
    FormClose();
    event->accept();
}

// Undoes what ShowZoomer1Click set. Hiding the window by other means clears only bZoomerShown,
// through hideEvent, and leaves bMagnifierOn as it is.
void TfrmZoomer::FormClose()
{
    bZoomerActive = false;
    bZoomerShown = false;
    if (Magnifier.MasterTimer)
        Magnifier.MasterTimer->state.bMagnifierOn = false;
}

bool TfrmZoomer::DesktopCanBeRead()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QImage TfrmZoomer::GrabScreenArea(const QRect &source) const
{
    if (DesktopCanBeRead()) {
        if (QScreen *screen = QGuiApplication::screenAt(source.center())) {
            // The source is in desktop coordinates but grabWindow counts from the screen's own
            // corner: on a second screen starting at x = 1920, a source at x = 2000 is read from x
            // = 80.
            const QRect g = screen->geometry();
            return screen->grabWindow(0, source.x() - g.x(), source.y() - g.y(), source.width(), source.height())
                .toImage();
        }
    }
    // Only this program's own window under the area can be read: it is drawn into the area's
    // place, the rest stays in the window's background colour.
    QImage area(source.size(), QImage::Format_RGB32);
    area.fill(kZoomerBackground);
    // The window under the centre of the area is the only one drawn; others that reach into its
    // edges are left out. The magnifier itself is excluded, so it never enlarges its own picture
    // here.
    QWidget *window = QApplication::topLevelAt(source.center());
    if (!window || window == this || !window->isVisible())
        return area;
    // The overlap is worked out in desktop coordinates, then turned into window coordinates for
    // the grab and area coordinates for drawing. For a source at (50, 50) and a large window at
    // (100, 60), the pixels are drawn at (50, 10).
    const QRect part = source.intersected(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    if (part.isEmpty())
        return area;
    const QPixmap pixels = window->grab(QRect(window->mapFromGlobal(part.topLeft()), part.size()));
    QPainter painter(&area);
    painter.drawPixmap(part.topLeft() - source.topLeft(), pixels);
    return area;
}

void TfrmZoomer::UpdateZoomerImageAtCursor(const QPoint &pointer)
{
    // Over this window: its settings instead of the picture.
    if (frameGeometry().contains(pointer)) {
        imageZoomer->hide();
        pnlZoomerCtrls->show();
        pnlZoomerCtrls->raise();
        return;
    }
    pnlZoomerCtrls->hide();
    imageZoomer->show();
    const QSize size = imageZoomer->size();
    const QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen || size.isEmpty())
        return;
    const QRect source = ZoomerSourceRect(pointer, size, ZoomFactor(), screen->geometry());
    const QImage area = GrabScreenArea(source);
    if (area.isNull())
        return;
    // Fast scaling repeats pixels instead of blending them, so single screen pixels stay sharp.
    // The aspect ratio is ignored because the source size was rounded: 132 x 108 has to fill 395 x
    // 323 exactly.
    QImage picture = area.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (cbxShowXHair->isChecked()) {
        // Marks the pointer's place, which is off centre when the area was shifted at a screen
        // edge: pointer x = 10, source from 0 and 132 wide, picture 395 wide give 10 * 395 / 132 =
        // 29. It uses the source's size, not the grabbed image's, which can hold more pixels on a
        // high-density screen.
        const int x = (pointer.x() - source.left()) * size.width() / qMax(1, source.width());
        const int y = (pointer.y() - source.top()) * size.height() / qMax(1, source.height());
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        painter.drawLine(x - 30, y, x + 30, y);
        painter.drawLine(x, y - 30, x, y + 30);
    }
    imageZoomer->setPicture(QPixmap::fromImage(picture));
}

void TfrmZoomer::CopyZoomedImageToClipBoard()
{
    if (imageZoomer->hasPicture())
        QApplication::clipboard()->setImage(imageZoomer->Picture().toImage());
}

QString TfrmZoomer::QuickSaveZoomedImage()
{
    // Two-digit fields and a number added when the name is taken: no earlier capture is ever
    // written over, not even one of the same second.
    const QString path = FreeQuickSavePath(sMyPicturesDir, QDateTime::currentDateTime());
    const QImage picture = imageZoomer->Picture().toImage();
    // The order counts: the folder is created only once there is a folder name and a picture to
    // save.
    if (sMyPicturesDir.isEmpty() || picture.isNull() || !QDir().mkpath(sMyPicturesDir) || !picture.save(path, "BMP")) {
        SimpleCorvalWarningMessage(QStringLiteral("Error saving file: ") + path, TfrmMessageDlg::Variant::MainWindow);
        return QString();
    }
    // The file is already written here; the notice and the picture store are extras, each skipped
    // when its module is absent.
    if (Magnifier.MasterTimer) {
        Magnifier.MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, 100);
        Magnifier.MasterTimer->ShowNotifyPanel(true, 8, 5, QString());
    }
    if (Magnifier.Pictures)
        Magnifier.Pictures->ReinitThePicStoreImageWithThisExtAndThisFullpathFilename(QFileInfo(path).fileName(), path);
    return path;
}

// ---- the main window's side ----------------------------------------------------------------------

TMagnifier::TMagnifier(TWindowHost &window, TPeer<TMasterTimer> masterTimer, TPeer<TPicturesModule> pictures)
    : Window(window)
    , MasterTimer(std::move(masterTimer))
    , Pictures(std::move(pictures))
{ }

// The magnifier window has no parent to delete it, so it goes here. As the last member declared it
// is destroyed first, while the peers it reaches through Magnifier still exist.
TMagnifier::~TMagnifier() = default;

void TMagnifier::BuildZoomerEntries(QMenu *popupTools)
{
    ShowZoomer1 = new QAction(QStringLiteral(" Zoomer"), &Window.Window());
    ShowZoomer1->setObjectName(QStringLiteral("ShowZoomer1"));
    ShowZoomer1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
    ShowZoomer1->setShortcutContext(Qt::WindowShortcut);
    // Last in the tools menu, below the help and online entries.
    if (popupTools) {
        popupTools->addSeparator()->setObjectName(QStringLiteral("menuDividerZoomer"));
        popupTools->addAction(ShowZoomer1);
    }
    // The key works anywhere in the window, not only while the menu shows.
    Window.Window().addAction(ShowZoomer1);
    // The connection ends with the main window, not with this object, so this object must live for
    // as long as the entry can be triggered.
    QObject::connect(ShowZoomer1, &QAction::triggered, &Window.Window(), [this] { ShowZoomer1Click(ShowZoomer1); });
}

void TMagnifier::ShowZoomer1Click(QObject *)
{
    // The entry does nothing while the program is still starting.
    if (bStartingUp)
        return;
    if (!m_frmZoomer)
        m_frmZoomer = std::make_unique<TfrmZoomer>(*this);
    TfrmZoomer *zoomer = m_frmZoomer.get();
    if (zoomer->isMinimized())
        zoomer->showNormal();
    zoomer->show();
    zoomer->raise();
    zoomer->activateWindow();
    // Set directly because activateWindow is only a request to the window system; the event that
    // leads to FormActivate may come later or not at all.
    zoomer->bZoomerActive = true;
    zoomer->bZoomerShown = true;
    MasterTimer->state.bMagnifierOn = true;
}

TfrmZoomer *TMagnifier::Zoomer() const
{
    return m_frmZoomer.get();
}

QWidget *TMagnifier::frmZoomer()
{
    return m_frmZoomer.get();
}

bool TMagnifier::MagnifierLiveMovieMode()
{
    // The answer follows the checkbox even after the magnifier was closed, since the window is
    // kept; it does not tell whether the magnifier is showing.
    return m_frmZoomer && m_frmZoomer->cbxLiveMovieMode->isChecked();
}

void TMagnifier::UpdateZoomerImageAtCursor()
{
    // Tests only that the window was made, not that it shows, so leaving out refreshes for a
    // closed magnifier is up to the caller.
    if (m_frmZoomer)
        m_frmZoomer->UpdateZoomerImageAtCursor(Window.CursorPos());
}
