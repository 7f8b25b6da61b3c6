/*
 * Takes pictures of the screen and keeps each on a tab page of its own, where it can be scaled,
 * cropped, recoloured, copied, saved, printed or handed to the word processor. The rules at the
 * top do the sums on pictures and names without any window. Each page holds a TCaptureImage with
 * the full picture, its scale and the dragged selection; the dialog's methods reach it through
 * imageOf. Capture moves the windows out of the way, takes the picture, puts them back and then
 * adds the page. One undo slot serves the whole tool.
 */
#include "screencapture.h"

#include "effects/fxeditor.h"
#include "foundation/windowhelpers.h"
#include "foundation/memini.h"
#include "foundation/messagedlg.h"
#include "pictures/capturewindows.h"
#include "pictures/picturerules.h"
#include "platform/modalseam.h"
#include "platform/printdialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ScreenCaptureRules {

// Turns a selection dragged on the scaled view into pixels of the full picture. It counts only
// when it runs right and down from its start; otherwise the result is an empty rectangle, on which
// Copy and Crop do nothing.
QRect PictureRectOfSelection(const QPoint &start, const QPoint &end, int scalePercent, const QSize &picture)
{
    if (!(start.x() < end.x() && start.y() < end.y()) || scalePercent <= 0)
        return {};
    // At a scale of 200 the factor is 0.5, so a drag from (20,10) to (120,60) gives the corners
    // (10,5) and (60,30).
    const double f = 100.0 / scalePercent;
    const QPoint a(int(std::lround(start.x() * f)), int(std::lround(start.y() * f)));
    const QPoint b(int(std::lround(end.x() * f)), int(std::lround(end.y() * f)));
    // QRect counts its bottom right corner as inside, so one pixel is taken off: (10,5) to (59,29)
    // is 50 x 25. The intersection cuts off what was dragged past the picture's edge.
    return QRect(a, b - QPoint(1, 1)).intersected(QRect(QPoint(0, 0), picture));
}

// Each side stays at least 1 pixel: 40 pixels at 1 percent would round to 0, and the view would
// have no area.
QSize ShownSize(const QSize &picture, int scalePercent)
{
    return QSize(std::max(1, int(std::lround(picture.width() * scalePercent / 100.0))),
                 std::max(1, int(std::lround(picture.height() * scalePercent / 100.0))));
}

// The name is exact to the second, so two saves within one second ask for the same name; the
// caller has to find a free one.
QString QuickSaveName(const QDateTime &when)
{
    return QStringLiteral("QSaved-") + when.toString(QStringLiteral("MMddyy-HHmmss"));
}

QString SizeText(const QSize &picture)
{
    return QStringLiteral(" Height: ") + QString::number(picture.height()) + QStringLiteral(" pixels") +
        QStringLiteral("  Width: ") + QString::number(picture.width()) + QStringLiteral(" pixels ");
}

// `filterIndex` counts from 1, as the save dialog's answer does: 2 gives .jpg, 3 gives .jpeg, and
// every other value, 0 included, gives .bmp.
QString SaveAsPath(const QString &folder, const QString &typedName, int filterIndex)
{
    const QString ext = filterIndex == 2 ? QStringLiteral(".jpg")
        : filterIndex == 3               ? QStringLiteral(".jpeg")
                                         : QStringLiteral(".bmp");
    QString name = typedName;
    // A known extension in the typed name is cut off so that the chosen one does not come on top
    // of it: "photo.jpg" with index 4 becomes "photo.bmp". The search starts at the second
    // character, so the name cannot be cut down to nothing.
    for (const QLatin1String marker : { QLatin1String(".BMP"), QLatin1String(".JPG"), QLatin1String(".JPEG") }) {
        const qsizetype at = name.indexOf(marker, 1, Qt::CaseInsensitive);
        if (at >= 1) {
            name.truncate(at);
            break;
        }
    }
    return QDir(folder).filePath(name + ext);
}

// Returns the picture in the format of the level. Lost colours do not come back: a picture taken
// down to 16 colours and then set to 32-bit has the wider format but still the same 16 colours.
QImage ToColorLevel(const QImage &picture, TColorLevel level)
{
    switch (level) {
    case TColorLevel::Device:
    case TColorLevel::TrueColor32:
        return picture.convertToFormat(QImage::Format_RGB32);
    // Threshold dithering sets each pixel to black or white by its own brightness, without a dot
    // pattern.
    case TColorLevel::BlackAndWhite:
        return picture.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    case TColorLevel::Color16: {
        // The sixteen colours of the standard VGA palette.
        static const QList<QRgb> vga = {
            qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
        };
        // The step through RGB32 gives the palette conversion plain colours to start from,
        // whatever format an earlier level left behind. Each pixel then takes the nearest of the
        // sixteen colours.
        return picture.convertToFormat(QImage::Format_RGB32)
            .convertToFormat(QImage::Format_Indexed8, vga, Qt::ThresholdDither);
    }
    case TColorLevel::Color256:
        return picture.convertToFormat(QImage::Format_RGB32)
            .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    case TColorLevel::HighColor16:
        return picture.convertToFormat(QImage::Format_RGB16);
    case TColorLevel::TrueColor24:
        return picture.convertToFormat(QImage::Format_RGB888);
    }
    return picture;
}

// The text also serves as the page's record of its level: ShowSize compares it to find the menu
// item to tick. The names are picked by the enum's value, so their order must follow the enum.
QString ColorLevelText(TColorLevel level)
{
    static const char *const names[] = { "Device",           "Black and White",   "16 Color",
                                         "256 Color",        "16-bit High Color", "24-bit True Color",
                                         "32-bit True Color" };
    return QStringLiteral(" Color Depth: ") + QLatin1String(names[static_cast<int>(level)]);
}

} // namespace ScreenCaptureRules

namespace {

// Shows one of the capture windows modally, known to the tool through `slot` while it shows: the
// picture it took, or a null picture when it ended without one.
template<class Form>
QImage askCaptureWindow(Form &form, QPointer<Form> &slot, const char *kind)
{
    slot = &form;
    ModalRequest request;
    request.kind = QLatin1String(kind);
    // Only result 1 hands over the window's picture. Any other ending gives a null one, which
    // Capture takes as the user's own choice and does not report.
    const QImage picture = ModalSeam::runDialog(form, request, QDialog::Rejected).result == 1 ? form.Result : QImage();
    slot = nullptr;
    return picture;
}

// The menu turns position i into colour level i, so the order must match the enum and the names in
// ColorLevelText.
const char *const kColorLevelItems[] = { "Device",           "Black and White",   "16 Color",
                                         "256 Color",        "16-bit High Color", "24-bit True Color",
                                         "32-bit True Color" };

// One page's picture, shown at the tool's scale, with the selection dragged on it.
class TCaptureImage : public QWidget
{
public:
    explicit TCaptureImage(const QImage &picture, QWidget *parent)
        : QWidget(parent)
        , picture(picture)
    {
        setCursor(Qt::CrossCursor);
        // With tracking on, moves arrive without a pressed button, so the status panel can show
        // the pointer's position before a drag begins.
        setMouseTracking(true);
    }
    QImage picture;
    QString depthText = ScreenCaptureRules::ColorLevelText(ScreenCaptureRules::TColorLevel::Device);
    // Tells the tool's status panel `panel` a text.
    std::function<void(int panel, const QString &text)> say;
    int scale = 100;
    // Both corners are in pixels of the scaled view, not of the picture; PictureRectOfSelection
    // converts them when a selection is used.
    QPoint start;
    QPoint end;
    bool dragging = false;
    bool shown = false;

    // Scaling changes just the size of the widget. The picture keeps its pixels, so going down to
    // 10 percent and back to 100 loses nothing.
    void applyScale(int percent)
    {
        scale = percent;
        resize(ScreenCaptureRules::ShownSize(picture.size(), scale));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Drawing into the whole widget stretches the picture to the size set by applyScale; no
        // scaled copy is kept.
        p.drawImage(rect(), picture);
        if (shown) {
            p.setPen(QPen(Qt::white, 1, Qt::DashLine));
            // White combined by exclusive-or inverts what lies under it, so the dashes show on
            // light and dark pictures alike. The frame is drawn on the widget only and never gets
            // into a copy or a saved file.
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.drawRect(QRect(start, end).normalized());
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // A press of any button removes the old frame, and it comes back only when a drag moves. A
        // plain click therefore clears the selection: Copy then takes the whole picture and Crop
        // does nothing.
        shown = false;
        if (e->button() == Qt::LeftButton) {
            start = end = e->position().toPoint();
            dragging = true;
            if (say) {
                say(2, QStringLiteral("(%1,%2").arg(start.x()).arg(start.y()));
                say(3, QString());
            }
        }
        update();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        const QPoint at = e->position().toPoint();
        if (say)
            say(2, QStringLiteral("(%1 , %2)").arg(at.x()).arg(at.y()));
        // Without a drag the move only reports the position; the selection stays as it is.
        if (!dragging)
            return;
        end = at;
        shown = true;
        // The selection's size in view pixels, with its sign: dragging left or up gives negative
        // numbers.
        if (say)
            say(3, QStringLiteral("(%1 , %2)").arg(end.x() - start.x()).arg(end.y() - start.y()));
        update();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (!dragging)
            return;
        dragging = false;
        end = e->position().toPoint();
        update();
    }
};

// Gives null when there is no page, so callers can pass the current tab without checking. The
// static cast holds because AddCapturePage puts nothing but a TCaptureImage into these scroll
// areas; another kind of page would break it.
TCaptureImage *imageOf(QWidget *page)
{
    auto *area = qobject_cast<QScrollArea *>(page);
    return area ? static_cast<TCaptureImage *>(area->widget()) : nullptr;
}

QPushButton *toolButton(QWidget *parent, const char *name, const char *caption, const char *hint)
{
    auto *b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QLatin1String(hint));
    return b;
}

} // namespace

TfrmScreenCapMain::TfrmScreenCapMain(const QString &picturesFolder, std::function<void(const QString &)> saved,
                                     QWidget *parent)
    : QDialog(parent)
    , m_folder(picturesFolder)
    , m_saved(std::move(saved))
{
    setObjectName(QStringLiteral("frmScreenCapMain"));
    setWindowTitle(QStringLiteral("Corval Screen Capture Tool"));
    resize(717, 459);
    auto *outer = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    CaptureAreaItem = toolButton(this, "CaptureAreaItem", "      Drag to Capture      ",
                                 "Click and drag with the pointer to capture any area of the browser or screen");
    CaptureSelectionItem = toolButton(this, "CaptureSelectionItem", "  Capture Dimensions  ",
                                      "Capture an area using specific pixel dimensions...");
    CaptureDesktopItem =
        toolButton(this, "CaptureDesktopItem", "   Capture Desktop   ", "Capture the entire desktop as an image");
    SaveItem = toolButton(this, "SaveItem", "Quick",
                          "Quick save of image in Picture Tool folder using a timestamped filename");
    CopyItem = toolButton(this, "CopyItem", "   Copy  ", "Copy the captured image to the clipboard");
    CropItem = toolButton(this, "CropItem", "   Crop   ", "Crop the captured image to the selected area");
    UndoItem = toolButton(this, "UndoItem", "   Undo  ", "Undo (last change only)");
    SaveAsItem = toolButton(this, "SaveAsItem", "  Save As ", "Specify filename and image type to save...");
    btnInsertIntoCorvalWP = toolButton(this, "btnInsertIntoCorvalWP", " ...to WP ",
                                       "Insert the captured image into the Corval Word Processor");
    PrintItem = toolButton(this, "PrintItem", "   Print   ", "Print the captured image");
    btncloseitem = toolButton(this, "btncloseitem", " Clear Capture ", "clear the current captured picture");
    for (QPushButton *b : { CaptureAreaItem, CaptureSelectionItem, CaptureDesktopItem, SaveItem, SaveAsItem,
                            btnInsertIntoCorvalWP, CopyItem, PrintItem, CropItem, UndoItem, btncloseitem })
        buttons->addWidget(b);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    auto *options = new QHBoxLayout;
    rbQuickSaveJPEG = new QRadioButton(QStringLiteral("Quick Save as jpeg"), this);
    rbQuickSaveJPEG->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Quick Save as bmp"), this);
    chkbxHideDialog = new QCheckBox(QStringLiteral(" Hide this dialog during capture"), this);
    chkbxHideDialog->setChecked(true);
    chkbxHideDialog->setToolTip(QStringLiteral("Hide this dialog and the picture tool panel during capture"));
    chkbxMinCorvalDialog = new QCheckBox(QStringLiteral(" Minimize Corval during capture"), this);
    chkbxMinCorvalDialog->setObjectName(QStringLiteral("chkbxMinCorvalDialog"));
    chkbxMinCorvalDialog->setToolTip(QStringLiteral("Minimizes Corval's main browser window during capture"));
    auto *scaleLabel = new QLabel(QStringLiteral("Scale:"), this);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setRange(1, 1000);
    TrackBar1->setValue(100);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    PercentItem = toolButton(this, "PercentItem", "100%", "Click for 100% scaling");
    for (QWidget *w : std::initializer_list<QWidget *> { rbQuickSaveJPEG, RadioButton2, chkbxHideDialog,
                                                         chkbxMinCorvalDialog, scaleLabel, TrackBar1, PercentItem })
        options->addWidget(w);
    outer->addLayout(options);
    pcCapture = new QTabWidget(this);
    pcCapture->setTabPosition(QTabWidget::South);
    outer->addWidget(pcCapture, 1);
    auto *status = new QHBoxLayout;
    status->setSpacing(2);
    // Panel 0 shows the colour depth, 1 the picture's size, 2 the pointer's position and 3 the
    // size of the selection. The last panel takes the width left over.
    const int widths[] = { 200, 200, 100, 100, 50 };
    for (int i = 0; i < 5; ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setFrameShape(QFrame::StyledPanel);
        StatusPanels[i]->setMinimumWidth(widths[i]);
        status->addWidget(StatusPanels[i], i == 4 ? 1 : 0);
    }
    outer->addLayout(status);

    // The menus: print set-up and the colour levels.
    MainMenu = new QMenuBar(this);
    outer->setMenuBar(MainMenu);
    QMenu *file = MainMenu->addMenu(QStringLiteral("File"));
    PrintSetupItem1 = file->addAction(QStringLiteral("Print Setup"));
    connect(PrintSetupItem1, &QAction::triggered, this, &TfrmScreenCapMain::PrintSetupItem1Click);
    ColorLevel1 = MainMenu->addMenu(QStringLiteral("Color Level"));
    // An action group lets one item be checked at a time, so ticking the level of a page unticks
    // the one before.
    auto *levels = new QActionGroup(this);
    for (int i = 0; i < 7; ++i) {
        QAction *item = ColorLevel1->addAction(QLatin1String(kColorLevelItems[i]));
        item->setCheckable(true);
        item->setChecked(i == 0);
        levels->addAction(item);
        ColorLevelItems << item;
        const auto level = static_cast<ScreenCaptureRules::TColorLevel>(i);
        // The triggered signal comes from a user's choice and not from setChecked. ShowSize can
        // therefore tick an item on a change of page without converting the picture again.
        connect(item, &QAction::triggered, this, [this, level] { ColorLevelClick(level); });
    }

    connect(CaptureAreaItem, &QPushButton::clicked, this, &TfrmScreenCapMain::CaptureAreaItemClick);
    connect(CaptureSelectionItem, &QPushButton::clicked, this, &TfrmScreenCapMain::CaptureSelectionItemClick);
    connect(CaptureDesktopItem, &QPushButton::clicked, this, &TfrmScreenCapMain::CaptureDesktopItemClick);
    connect(SaveItem, &QPushButton::clicked, this, &TfrmScreenCapMain::SaveItemClick);
    connect(CopyItem, &QPushButton::clicked, this, &TfrmScreenCapMain::CopyItemClick);
    connect(SaveAsItem, &QPushButton::clicked, this, &TfrmScreenCapMain::SaveAsItemClick);
    connect(PrintItem, &QPushButton::clicked, this, &TfrmScreenCapMain::PrintItemClick);
    connect(btnInsertIntoCorvalWP, &QPushButton::clicked, this, &TfrmScreenCapMain::btnInsertIntoCorvalWPClick);
    connect(CropItem, &QPushButton::clicked, this, &TfrmScreenCapMain::CropItemClick);
    connect(UndoItem, &QPushButton::clicked, this, &TfrmScreenCapMain::UndoItemClick);
    connect(btncloseitem, &QPushButton::clicked, this, &TfrmScreenCapMain::CloseItemClick);
    connect(TrackBar1, &QSlider::valueChanged, this, &TfrmScreenCapMain::TrackBar1Change);
    // Moving the slider is enough: its valueChanged signal runs TrackBar1Change, which resizes the
    // page and updates the texts.
    connect(PercentItem, &QPushButton::clicked, this, [this] { TrackBar1->setValue(100); });
    // Runs when another page comes to the front, also through adding or removing one, so panels
    // and buttons follow the page shown.
    connect(pcCapture, &QTabWidget::currentChanged, this, [this] {
        ShowSize();
        SetToolButtonsEnabled();
    });
    SetToolButtonsEnabled();
    timerBringToFront = new QTimer(this);
    timerBringToFront->setObjectName(QStringLiteral("timerBringToFront"));
    timerBringToFront->setInterval(500);
    connect(timerBringToFront, &QTimer::timeout, this, &TfrmScreenCapMain::timerBringToFrontTimer);
}

void TfrmScreenCapMain::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The timer runs only while the tool is visible; Capture also stops it, so that the tool does
    // not push itself into the picture.
    timerBringToFront->start();
}

void TfrmScreenCapMain::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    timerBringToFront->stop();
}

void TfrmScreenCapMain::timerBringToFrontTimer()
{
    KeepWindowInFront(this);
}

void TfrmScreenCapMain::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        TrackBar1->setValue(100);
        return;
    }
    QDialog::keyPressEvent(event); // Escape closes
}

void TfrmScreenCapMain::SetToolButtonsEnabled()
{
    // The three capture buttons are left out of the list, as they need no page and are the way to
    // get the first one.
    const bool any = pcCapture->count() > 0;
    for (QWidget *w :
         std::initializer_list<QWidget *> { SaveItem, SaveAsItem, btnInsertIntoCorvalWP, CopyItem, PrintItem, CropItem,
                                            UndoItem, btncloseitem, TrackBar1, PercentItem })
        w->setEnabled(any);
    ColorLevel1->setEnabled(any);
}

void TfrmScreenCapMain::ShowSize()
{
    // Null when no page is open: the panels then go blank and the loop over the levels does not
    // run.
    const TCaptureImage *image = imageOf(pcCapture->currentWidget());
    StatusPanels[1]->setText(image ? ScreenCaptureRules::SizeText(image->picture.size()) : QString());
    StatusPanels[0]->setText(image ? image->depthText : QString());
    // Position and selection size belong to the page shown before, so they are cleared until the
    // pointer moves again.
    StatusPanels[2]->clear();
    StatusPanels[3]->clear();
    // The colour level menu ticks the level of the page shown.
    for (int i = 0; image && i < ColorLevelItems.size(); ++i)
        if (image->depthText == ScreenCaptureRules::ColorLevelText(static_cast<ScreenCaptureRules::TColorLevel>(i)))
            ColorLevelItems[i]->setChecked(true);
}

// The slider's value is the percentage itself, and its range of 1 to 1000 keeps it above zero.
int TfrmScreenCapMain::Scale() const
{
    return TrackBar1->value();
}

QImage TfrmScreenCapMain::CurrentPicture() const
{
    const TCaptureImage *image = imageOf(pcCapture->currentWidget());
    return image ? image->picture : QImage();
}

// Sets a selection as a finished drag would, so the points are in view pixels at the page's
// current scale. Does nothing when no page is open.
void TfrmScreenCapMain::SetSelection(const QPoint &start, const QPoint &end)
{
    if (TCaptureImage *image = imageOf(pcCapture->currentWidget())) {
        image->start = start;
        image->end = end;
        image->shown = true;
        image->update();
    }
}

void TfrmScreenCapMain::AddCapturePage(const QImage &picture)
{
    auto *area = new QScrollArea(pcCapture);
    auto *image = new TCaptureImage(picture, area);
    // The page reports through this function and knows nothing of the dialog. `this` stays valid
    // because the page is a descendant of the dialog.
    image->say = [this](int panel, const QString &text) { StatusPanels[panel]->setText(text); };
    area->setWidget(image);
    image->applyScale(Scale());
    const int index = pcCapture->addTab(area, QString());
    // The number comes from the tab's position: with two pages open the new one is "Image 3".
    pcCapture->setTabText(index, QStringLiteral("Image ") + QString::number(index + 1));
    pcCapture->setCurrentIndex(index);
    ShowSize();
    SetToolButtonsEnabled();
}

void TfrmScreenCapMain::CaptureDesktopItemClick()
{
    Capture(TCapture::Desktop);
}

void TfrmScreenCapMain::CaptureAreaItemClick()
{
    Capture(TCapture::Area);
}

void TfrmScreenCapMain::CaptureSelectionItemClick()
{
    TSelectionDimensionsDlg dialog(this);
    dialog.setWindowTitle(QStringLiteral("Screen Capture - Set Capture Dimensions"));
    dialog.edWidth->setValue(140);
    dialog.EdHeight->setValue(88);
    dialog.SetItemIndex(0);
    // The pointer is set only while the dialog runs, since the dialog lives on this stack frame.
    // Its fields can still be read after it has closed, as is done for the size below.
    dlgDimensions = &dialog;
    ModalRequest request;
    request.kind = QStringLiteral("captureDimensions");
    request.title = dialog.windowTitle();
    const ModalAnswer answer = ModalSeam::runDialog(dialog, request, 2);
    dlgDimensions = nullptr;
    if (answer.result != 1)
        return;
    Capture(TCapture::Box, QSize(dialog.edWidth->value(), dialog.EdHeight->value()));
}

// Runs in a fixed order: stop the timer, put the windows away, wait, take the picture, put the
// windows back in reverse order, and only then add a page. `box` is used for TCapture::Box alone.
// The early return for a null picture comes after the restoring, so that a cancelled capture also
// brings the windows back.
void TfrmScreenCapMain::Capture(TCapture kind, const QSize &box)
{
    // The tool stays up (hiding a modal window would end it) but shows nothing meanwhile, and
    // does not come to the front.
    timerBringToFront->stop();
    // Read before the area is shrunk, as this is the height it gets back afterwards. Without the
    // callback it is 0, and the area is then left alone.
    const int toolsAreaHeight = ToolsAreaHeight ? ToolsAreaHeight() : 0;
    const bool hide = chkbxHideDialog->isChecked();
    // The main window's tools area (holding the picture tool) goes too, unless the main window
    // is minimised instead or the maximised workspace is on.
    const bool closeToolsArea = hide && !chkbxMinCorvalDialog->isChecked() && ResizeToolsArea &&
        !(MaxWorkspaceOn && MaxWorkspaceOn()) && toolsAreaHeight > 0;
    // Out of the way: moved past every screen for the capture (hiding a modal window would end
    // it), and transparent where a compositor draws the windows. Transparency alone is not
    // enough: without a compositor the window stays on the screen as it was.
    const QPoint shownAt = pos();
    if (hide) {
        setWindowOpacity(0.0);
        move(OutsideEveryScreen());
    }
    if (closeToolsArea)
        ResizeToolsArea(1);
    QWidget *mainWindow = chkbxMinCorvalDialog->isChecked() ? MainWindow.data() : nullptr;
    // A main window that was minimised already is neither minimised nor brought back, so the user
    // finds it as it was.
    const bool minimised = mainWindow && !mainWindow->isMinimized();
    const Qt::WindowStates mainState = mainWindow ? mainWindow->windowState() : Qt::WindowNoState;
    if (minimised)
        mainWindow->showMinimized();
    // The windows above the desktop settle before the picture is taken.
    if (hide || minimised) {
        // A local event loop waits 200 ms while events go on being handled; a plain sleep would
        // block this program's own windows from updating. The wait is skipped when nothing was
        // moved away.
        QEventLoop settle;
        QTimer::singleShot(200, &settle, &QEventLoop::quit);
        settle.exec();
    }
    QImage picture;
    bool asked = false; // the user ended a capture window: an empty result says nothing more
    switch (kind) {
    case TCapture::Desktop:
        picture = CaptureScreenArea(ScreenUnderPointer());
        break;
    case TCapture::Area: {
        TCaptureAreaForm form(-1);
        picture = askCaptureWindow(form, frmCaptureArea, "captureArea");
        asked = true;
        break;
    }
    case TCapture::Box: {
        TCaptureSpecificRectForm form(-1);
        form.BoxWidth = box.width();
        form.BoxHeight = box.height();
        picture = askCaptureWindow(form, frmCaptureBox, "captureBox");
        asked = true;
        break;
    }
    }
    if (minimised) {
        // The saved state goes back first, so a window that was maximised comes back maximised and
        // not at its normal size.
        mainWindow->setWindowState(mainState);
        mainWindow->show();
    }
    if (closeToolsArea)
        ResizeToolsArea(toolsAreaHeight);
    if (hide) {
        // The move comes before the opacity, so the tool turns visible only once it is back in its
        // place.
        move(shownAt);
        setWindowOpacity(1.0);
    }
    raise();
    activateWindow();
    // The event loops above can let the tool be closed during the capture; hideEvent has then
    // stopped the timer, and it must not start again.
    if (isVisible())
        timerBringToFront->start();
    if (picture.isNull()) {
        // Only a desktop capture reports a failure here. With the other two kinds an empty result
        // can simply mean that the user cancelled.
        if (!asked)
            StatusPanels[1]->setText(QStringLiteral(" The screen could not be captured."));
        return;
    }
    AddCapturePage(picture);
    // AddCapturePage sizes the page by the slider as it stood, for instance at 50 percent. Setting
    // 100 afterwards resizes this new page, which is in front by then.
    TrackBar1->setValue(100);
}

void TfrmScreenCapMain::TrackBar1Change()
{
    TrackBar1->setToolTip(QString::number(Scale()) + QStringLiteral("% - F12 Reset"));
    PercentItem->setText(QString::number(Scale()) + QStringLiteral("%"));
    // Only the page in front is resized. Each image keeps the scale it was last given, which is
    // why Copy and Crop work with the image's own scale and not with the slider's value.
    if (TCaptureImage *image = imageOf(pcCapture->currentWidget()))
        image->applyScale(Scale());
}

void TfrmScreenCapMain::CopyItemClick()
{
    TCaptureImage *image = imageOf(pcCapture->currentWidget());
    if (!image)
        return;
    // Without a selection the whole picture is copied at full size, whatever the scale of the
    // view.
    if (!image->shown) {
        QApplication::clipboard()->setImage(image->picture);
        return;
    }
    const QRect r =
        ScreenCaptureRules::PictureRectOfSelection(image->start, image->end, image->scale, image->picture.size());
    if (r.isEmpty())
        return;
    // Copying a selection also fills the single undo slot and replaces what it held.
    m_undo = image->picture;
    m_undoLevel = image->depthText;
    QApplication::clipboard()->setImage(image->picture.copy(r));
    image->shown = false;
    image->update();
}

// The cut-out goes to a new page and the source page keeps its full picture. As the new page is in
// front afterwards, Undo puts the uncropped picture there.
void TfrmScreenCapMain::CropItemClick()
{
    TCaptureImage *image = imageOf(pcCapture->currentWidget());
    if (!image || !image->shown)
        return;
    const QRect r =
        ScreenCaptureRules::PictureRectOfSelection(image->start, image->end, image->scale, image->picture.size());
    if (r.isEmpty())
        return;
    m_undo = image->picture;
    m_undoLevel = image->depthText;
    image->shown = false;
    image->update();
    // Kept for the new page, which would otherwise start with the text of the Device level
    // although its pixels come from a reduced picture.
    const QString level = image->depthText;
    AddCapturePage(image->picture.copy(r));
    // AddCapturePage has brought the cropped page to the front, so the current page is no longer
    // `image`. ShowSize runs once more to show the level that was carried over.
    if (TCaptureImage *cropped = imageOf(pcCapture->currentWidget())) {
        cropped->depthText = level;
        ShowSize();
    }
}

void TfrmScreenCapMain::UndoItemClick()
{
    TCaptureImage *image = imageOf(pcCapture->currentWidget());
    if (!image || m_undo.isNull())
        return;
    // The slot is not emptied, so a second Undo sets the same picture again and does not step
    // further back.
    image->picture = m_undo;
    if (!m_undoLevel.isEmpty())
        image->depthText = m_undoLevel;
    // The restored picture can differ in size from the one it replaces, as after a crop, so the
    // view has to be resized and not just repainted.
    image->applyScale(Scale());
    ShowSize();
}

void TfrmScreenCapMain::CloseItemClick()
{
    QWidget *page = pcCapture->currentWidget();
    if (!page)
        return;
    pcCapture->removeTab(pcCapture->currentIndex());
    // Removing a tab does not delete its page. The page is deleted once control is back in the
    // event loop, which is after any signal it may still be involved in.
    page->deleteLater();
    SetToolButtonsEnabled();
    ShowSize();
}

void TfrmScreenCapMain::SaveItemClick()
{
    const QImage picture = CurrentPicture();
    if (picture.isNull())
        return;
    const bool jpeg = rbQuickSaveJPEG->isChecked();
    const QString ext = jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
    // Creates missing parent folders too, and does no harm when the folder exists.
    QDir().mkpath(m_folder);
    // A name taken already gets a "(n)" of its own: no save replaces another.
    const QString path =
        PictureRules::FreeTargetName(m_folder, ScreenCaptureRules::QuickSaveName(QDateTime::currentDateTime()), ext);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed save leaves
    // no half-written picture under this name.
    QSaveFile file(path);
    // The order of the tests matters: an empty path is never opened, and commit is reached only
    // after the picture was written in full. For JPEG the picture is first brought to 24-bit
    // colour and saved at quality 85.
    const bool ok = !path.isEmpty() && file.open(QIODevice::WriteOnly) &&
        (jpeg ? picture.convertToFormat(QImage::Format_RGB888).save(&file, "JPEG", 85) : picture.save(&file, "BMP")) &&
        file.commit();
    if (!ok) {
        SimpleCorvalWarningMessage(QStringLiteral("    Error saving file: ") + path,
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    // The tab takes the file's name, which Save As later proposes.
    pcCapture->setTabText(pcCapture->currentIndex(), QFileInfo(path).fileName());
    if (m_saved)
        m_saved(path);
}

TfrmScreenCapMain::~TfrmScreenCapMain()
{
    // The widget still exists in its own destructor body, so its position and size can be read
    // here.
    WriteSettings();
}

void TfrmScreenCapMain::ReadSettings()
{
    // An empty file name means that settings are not kept. The name has to be set before this
    // call; the values given below apply to entries the file lacks.
    if (SettingsFile.isEmpty())
        return;
    const TMemIniFile ini(SettingsFile);
    bMinimise = ini.ReadBool(QStringLiteral("Options"), QStringLiteral("Minimise"), true);
    bAutomatic = ini.ReadBool(QStringLiteral("Options"), QStringLiteral("Automatic"), true);
    bIncludeCursor = ini.ReadBool(QStringLiteral("Options"), QStringLiteral("Include Cursor"), false);
}

void TfrmScreenCapMain::WriteSettings()
{
    if (SettingsFile.isEmpty())
        return;
    // geometry() leaves out the window frame, so the four numbers describe the inner area.
    const QRect bounds = geometry();
    ChangeIniFileLocked(SettingsFile, [&](TMemIniFile &ini) {
        ini.WriteBool(QStringLiteral("Options"), QStringLiteral("Minimise"), bMinimise);
        ini.WriteBool(QStringLiteral("Options"), QStringLiteral("Automatic"), bAutomatic);
        ini.WriteBool(QStringLiteral("Options"), QStringLiteral("Include Cursor"), bIncludeCursor);
        ini.WriteString(QStringLiteral("Options"), QStringLiteral("Folder"), sFolderValue);
        ini.WriteInteger(QStringLiteral("Main Form"), QStringLiteral("Left"), bounds.left());
        ini.WriteInteger(QStringLiteral("Main Form"), QStringLiteral("Top"), bounds.top());
        ini.WriteInteger(QStringLiteral("Main Form"), QStringLiteral("Width"), bounds.width());
        ini.WriteInteger(QStringLiteral("Main Form"), QStringLiteral("Height"), bounds.height());
        return true;
    });
}

void TfrmScreenCapMain::ColorLevelClick(ScreenCaptureRules::TColorLevel level)
{
    using ScreenCaptureRules::TColorLevel;
    TCaptureImage *image = imageOf(pcCapture->currentWidget());
    if (!image)
        return;
    // Black and white starts from the device's level, which Undo then brings back.
    if (level == TColorLevel::BlackAndWhite) {
        // The level is raised before the undo slot is filled. From 256 colours to black and white,
        // Undo thus gives a 32-bit picture marked Device, with the colours the reduction had left.
        image->picture = ScreenCaptureRules::ToColorLevel(image->picture, TColorLevel::Device);
        image->depthText = ScreenCaptureRules::ColorLevelText(TColorLevel::Device);
    }
    m_undo = image->picture;
    m_undoLevel = image->depthText;
    image->picture = ScreenCaptureRules::ToColorLevel(image->picture, level);
    image->depthText = ScreenCaptureRules::ColorLevelText(level);
    // A colour change keeps width and height, so a repaint is enough.
    image->update();
    ShowSize();
}

void TfrmScreenCapMain::SaveAsItemClick()
{
    TCaptureImage *image = imageOf(pcCapture->currentWidget());
    if (!image)
        return;
    sFolderValue = pLastPictureSaveDir && !pLastPictureSaveDir->isEmpty() ? *pLastPictureSaveDir : sPictureSaveDir;
    // The folder of this tool's last successful Save As comes first, then the shared last folder,
    // then the general picture folder.
    const QString startFolder = m_lastSaveFolder.isEmpty() ? sFolderValue : m_lastSaveFolder;
    QString proposal = pcCapture->tabText(pcCapture->currentIndex());
    if (proposal.isEmpty())
        proposal = QStringLiteral("captured");
    // The positions carry meaning: SaveAsPath gets the position plus one, so the second filter
    // gives 2 and .jpg, and the fourth gives 4 and .bmp. Reordering the list would change the file
    // type.
    const QStringList filters = { QStringLiteral("All (*.jpg *.jpeg *.bmp)"), QStringLiteral("JPEG Image File (*.jpg)"),
                                  QStringLiteral("JPEG Image File (*.jpeg)"), QStringLiteral("Bitmaps (*.bmp)") };
    ModalRequest request;
    request.kind = QStringLiteral("saveFile");
    request.title = QStringLiteral("Screen Capture - Save Image As");
    request.initial = QDir(startFolder).filePath(proposal);
    request.options = filters;
    const ModalAnswer answer = ModalSeam::run(request, [&] {
        QFileDialog dialog(this, request.title, request.initial, filters.join(QStringLiteral(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("jpg"));
        dialog.selectNameFilter(filters[1]);
        ModalAnswer a;
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            a.result = 1;
            a.text = dialog.selectedFiles().constFirst();
            // A filter not found in the list gives -1 + 1 = 0, which SaveAsPath turns into .bmp.
            a.index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        }
        return a;
    });
    if (answer.result != 1 || answer.text.isEmpty())
        return;
    const QFileInfo chosen(answer.text);
    // The folder is remembered as soon as it is chosen, even if the save then fails;
    // m_lastSaveFolder changes only after a successful one.
    if (pLastPictureSaveDir && chosen.absoluteDir().exists())
        *pLastPictureSaveDir = chosen.absolutePath();
    if (chosen.fileName().trimmed().isEmpty()) {
        QApplication::beep();
        return;
    }
    const QString path = ScreenCaptureRules::SaveAsPath(chosen.absolutePath(), chosen.fileName(), answer.index);
    // The format is read from the finished path and not from the filter, so the contents match the
    // extension.
    const bool jpeg = path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
        path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) &&
        (jpeg ? image->picture.convertToFormat(QImage::Format_RGB888).save(&file, "JPEG", 85)
              : image->picture.save(&file, "BMP")) &&
        file.commit();
    if (!ok) {
        SimpleCorvalWarningMessage(QStringLiteral("    Error saving file: ") + path,
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    m_lastSaveFolder = QFileInfo(path).absolutePath();
    pcCapture->setTabText(pcCapture->currentIndex(), QFileInfo(path).fileName());
}

// The printer is made at its first use and then kept, so what the user sets in Print Setup still
// holds when printing later.
QPrinter &TfrmScreenCapMain::Printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void TfrmScreenCapMain::PrintSetupItem1Click()
{
    ModalRequest request;
    request.kind = QStringLiteral("printSetup");
    request.title = QStringLiteral("Print Setup");
    // The dialog works directly on the kept printer, so its answer is not needed here.
    ModalSeam::run(request, [&] {
        QPageSetupDialog dialog(&Printer(), this);
        ModalAnswer a;
        a.result = dialog.exec() == QDialog::Accepted ? 1 : 0;
        return a;
    });
}

void TfrmScreenCapMain::PrintItemClick()
{
    const QImage picture = CurrentPicture();
    if (picture.isNull())
        return;
    QPrinter &printer = Printer();
    if (!RunPrintDialog(printer, this))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter painter;
    // When the printer cannot be started nothing is drawn, and the message waits until the cursor
    // has been restored.
    const bool started = painter.begin(&printer);
    if (started) {
        const QSize size = TfrmSpecialFX::PrintSize(picture.size(), painter.viewport().size());
        painter.drawImage(QRect(QPoint(0, 0), size), picture);
        // Ends the print job; it is called only after a successful begin.
        painter.end();
    }
    QApplication::restoreOverrideCursor();
    if (!started)
        SimpleCorvalWarningMessage(QStringLiteral("\r\r  The picture could not be printed."),
                                   TfrmMessageDlg::Variant::MainWindow);
}

void TfrmScreenCapMain::btnInsertIntoCorvalWPClick()
{
    const QImage picture = CurrentPicture();
    // Tested from left to right: no picture, no callback, or a callback that reports failure each
    // end the method without a question.
    if (picture.isNull() || !InsertIntoWP || !InsertIntoWP(picture))
        return;
    const int answer =
        MessageDlgCorval(QStringLiteral("Screen Capture - Confirm"),
                         QStringLiteral("\rImage inserted into CorvalWP.  Close Screen Capture Tool and go there now?"),
                         kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow);
    // Only "No" keeps the tool open. Any other result shows the word processor, if that callback
    // is set, and then closes the tool.
    if (answer == kResultNo)
        return;
    if (ShowWP)
        ShowWP();
    accept();
}
