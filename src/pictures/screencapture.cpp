#include "screencapture.h"

#include "foundation/messagedlg.h"
#include "pictures/picturerules.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ScreenCaptureRules {

QRect PictureRectOfSelection(const QPoint &start, const QPoint &end, int scalePercent, const QSize &picture)
{
    if (!(start.x() < end.x() && start.y() < end.y()) || scalePercent <= 0)
        return {};
    const double f = 100.0 / scalePercent;
    const QPoint a(int(std::lround(start.x() * f)), int(std::lround(start.y() * f)));
    const QPoint b(int(std::lround(end.x() * f)), int(std::lround(end.y() * f)));
    return QRect(a, b - QPoint(1, 1)).intersected(QRect(QPoint(0, 0), picture));
}

QSize ShownSize(const QSize &picture, int scalePercent)
{
    return QSize(std::max(1, int(std::lround(picture.width() * scalePercent / 100.0))),
                 std::max(1, int(std::lround(picture.height() * scalePercent / 100.0))));
}

QString QuickSaveName(const QDateTime &when)
{
    return QStringLiteral("QSaved-") + when.toString(QStringLiteral("MMddyy-HHmmss"));
}

QString SizeText(const QSize &picture)
{
    return QStringLiteral(" Height: ") + QString::number(picture.height()) + QStringLiteral(" pixels") +
        QStringLiteral("  Width: ") + QString::number(picture.width()) + QStringLiteral(" pixels ");
}

} // namespace ScreenCaptureRules

namespace {

// One page's picture, shown at the tool's scale, with the selection dragged on it.
class TCaptureImage : public QWidget
{
public:
    explicit TCaptureImage(const QImage &picture, QWidget *parent)
        : QWidget(parent)
        , picture(picture)
    {
        setCursor(Qt::CrossCursor);
        setMouseTracking(true);
    }
    QImage picture;
    int scale = 100;
    QPoint start;
    QPoint end;
    bool dragging = false;
    bool shown = false;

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
        p.drawImage(rect(), picture);
        if (shown) {
            p.setPen(QPen(Qt::white, 1, Qt::DashLine));
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.drawRect(QRect(start, end).normalized());
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        shown = false;
        if (e->button() == Qt::LeftButton) {
            start = end = e->position().toPoint();
            dragging = true;
        }
        update();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!dragging)
            return;
        end = e->position().toPoint();
        shown = true;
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
    CaptureDesktopItem =
        toolButton(this, "CaptureDesktopItem", "   Capture Desktop   ", "Capture the entire desktop as an image");
    SaveItem = toolButton(this, "SaveItem", "Quick",
                          "Quick save of image in Picture Tool folder using a timestamped filename");
    CopyItem = toolButton(this, "CopyItem", "   Copy  ", "Copy the captured image to the clipboard");
    CropItem = toolButton(this, "CropItem", "   Crop   ", "Crop the captured image to the selected area");
    UndoItem = toolButton(this, "UndoItem", "   Undo  ", "Undo (last change only)");
    btncloseitem = toolButton(this, "btncloseitem", " Clear Capture ", "clear the current captured picture");
    for (QPushButton *b : { CaptureDesktopItem, SaveItem, CopyItem, CropItem, UndoItem, btncloseitem })
        buttons->addWidget(b);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    auto *options = new QHBoxLayout;
    rbQuickSaveJPEG = new QRadioButton(QStringLiteral("Quick Save as jpeg"), this);
    rbQuickSaveJPEG->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Quick Save as bmp"), this);
    chkbxHideDialog = new QCheckBox(QStringLiteral(" Hide this dialog during capture"), this);
    chkbxHideDialog->setChecked(true);
    auto *scaleLabel = new QLabel(QStringLiteral("Scale:"), this);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setRange(1, 1000);
    TrackBar1->setValue(100);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    PercentItem = toolButton(this, "PercentItem", "100%", "Click for 100% scaling");
    for (QWidget *w : std::initializer_list<QWidget *> { rbQuickSaveJPEG, RadioButton2, chkbxHideDialog, scaleLabel,
                                                         TrackBar1, PercentItem })
        options->addWidget(w);
    outer->addLayout(options);
    pcCapture = new QTabWidget(this);
    pcCapture->setTabPosition(QTabWidget::South);
    outer->addWidget(pcCapture, 1);
    StatusBar = new QLabel(this);
    outer->addWidget(StatusBar);

    connect(CaptureDesktopItem, &QPushButton::clicked, this, &TfrmScreenCapMain::CaptureDesktopItemClick);
    connect(SaveItem, &QPushButton::clicked, this, &TfrmScreenCapMain::SaveItemClick);
    connect(CopyItem, &QPushButton::clicked, this, &TfrmScreenCapMain::CopyItemClick);
    connect(CropItem, &QPushButton::clicked, this, &TfrmScreenCapMain::CropItemClick);
    connect(UndoItem, &QPushButton::clicked, this, &TfrmScreenCapMain::UndoItemClick);
    connect(btncloseitem, &QPushButton::clicked, this, &TfrmScreenCapMain::CloseItemClick);
    connect(TrackBar1, &QSlider::valueChanged, this, &TfrmScreenCapMain::TrackBar1Change);
    connect(PercentItem, &QPushButton::clicked, this, [this] { TrackBar1->setValue(100); });
    connect(pcCapture, &QTabWidget::currentChanged, this, [this] {
        ShowSize();
        SetToolButtonsEnabled();
    });
    SetToolButtonsEnabled();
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
    const bool any = pcCapture->count() > 0;
    for (QWidget *w : std::initializer_list<QWidget *> { SaveItem, CopyItem, CropItem, UndoItem, btncloseitem,
                                                         TrackBar1, PercentItem })
        w->setEnabled(any);
}

void TfrmScreenCapMain::ShowSize()
{
    const TCaptureImage *image = imageOf(pcCapture->currentWidget());
    StatusBar->setText(image ? ScreenCaptureRules::SizeText(image->picture.size()) : QString());
}

int TfrmScreenCapMain::Scale() const
{
    return TrackBar1->value();
}

QImage TfrmScreenCapMain::CurrentPicture() const
{
    const TCaptureImage *image = imageOf(pcCapture->currentWidget());
    return image ? image->picture : QImage();
}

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
    area->setWidget(image);
    image->applyScale(Scale());
    const int index = pcCapture->addTab(area, QString());
    pcCapture->setTabText(index, QStringLiteral("Image ") + QString::number(index + 1));
    pcCapture->setCurrentIndex(index);
    ShowSize();
    SetToolButtonsEnabled();
}

void TfrmScreenCapMain::CaptureDesktopItemClick()
{
    const bool hide = chkbxHideDialog->isChecked();
    if (hide)
        setWindowOpacity(0.0);
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The windows above the desktop settle before the picture is taken.
    if (hide) {
        QEventLoop settle;
        QTimer::singleShot(200, &settle, &QEventLoop::quit);
        settle.exec();
    }
    const QImage picture = screen ? screen->grabWindow(0).toImage() : QImage();
    if (hide)
        setWindowOpacity(1.0);
    if (picture.isNull()) {
        StatusBar->setText(QStringLiteral(" The screen could not be captured."));
        return;
    }
    AddCapturePage(picture);
    TrackBar1->setValue(100);
}

void TfrmScreenCapMain::TrackBar1Change()
{
    TrackBar1->setToolTip(QString::number(Scale()) + QStringLiteral("% - F12 Reset"));
    PercentItem->setText(QString::number(Scale()) + QStringLiteral("%"));
    if (TCaptureImage *image = imageOf(pcCapture->currentWidget()))
        image->applyScale(Scale());
}

void TfrmScreenCapMain::CopyItemClick()
{
    TCaptureImage *image = imageOf(pcCapture->currentWidget());
    if (!image)
        return;
    if (!image->shown) {
        QApplication::clipboard()->setImage(image->picture);
        return;
    }
    const QRect r =
        ScreenCaptureRules::PictureRectOfSelection(image->start, image->end, image->scale, image->picture.size());
    if (r.isEmpty())
        return;
    m_undo = image->picture;
    QApplication::clipboard()->setImage(image->picture.copy(r));
    image->shown = false;
    image->update();
}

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
    image->shown = false;
    image->update();
    AddCapturePage(image->picture.copy(r));
}

void TfrmScreenCapMain::UndoItemClick()
{
    TCaptureImage *image = imageOf(pcCapture->currentWidget());
    if (!image || m_undo.isNull())
        return;
    image->picture = m_undo;
    image->applyScale(Scale());
    ShowSize();
}

void TfrmScreenCapMain::CloseItemClick()
{
    QWidget *page = pcCapture->currentWidget();
    if (!page)
        return;
    pcCapture->removeTab(pcCapture->currentIndex());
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
    QDir().mkpath(m_folder);
    // A name taken already gets a "(n)" of its own: no save replaces another.
    const QString path =
        PictureRules::FreeTargetName(m_folder, ScreenCaptureRules::QuickSaveName(QDateTime::currentDateTime()), ext);
    QSaveFile file(path);
    const bool ok = !path.isEmpty() && file.open(QIODevice::WriteOnly) &&
        (jpeg ? picture.convertToFormat(QImage::Format_RGB888).save(&file, "JPEG", 85) : picture.save(&file, "BMP")) &&
        file.commit();
    if (!ok) {
        SimpleCorvalWarningMessage(QStringLiteral("    Error saving file: ") + path,
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    pcCapture->setTabText(pcCapture->currentIndex(), QFileInfo(path).fileName());
    if (m_saved)
        m_saved(path);
}
