/*
 * Runs the picture editor's dialog, whose working picture is PImageOriginal. The view draws it and
 * forwards the mouse, and the press, move and release handlers act by the tool button that is
 * down. Effects and transforms are first tried on a thumbnail and reach the full picture through
 * btnApplyFXClick. A change normally saves the undo copy first, then replaces PImageOriginal,
 * refreshes the working copy and thumbnails, redraws and enables undo, which goes back one step.
 * Selection mode limits effects, fills and hue to a shape, and the functions at the end run the
 * dialog modally.
 */
#include "effects/fxeditor.h"

#include "effects/effectslist.h"
#include "effects/magicpastepanel.h"
#include "foundation/flowlayout.h"
#include "foundation/windowhelpers.h"
#include "foundation/messagedlg.h"
#include "platform/filedialogs.h"
#include "platform/jpegfile.h"
#include "platform/modalseam.h"
#include "platform/picturefile.h"
#include "platform/printdialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The main picture's control: shows the picture at the zoom and the crop rubber band over it,
// and hands every press, move and release to the editor.
class TFxPictureView : public QWidget
{
public:
    // Created without a parent, because the scroll area takes ownership in setWidget. Mouse
    // tracking is needed so that the coordinate labels follow the pointer with no button held.
    explicit TFxPictureView(TfrmSpecialFX *form)
        : QWidget(nullptr)
        , m_form(form)
    {
        setObjectName(QStringLiteral("PImageOriginal"));
        setMouseTracking(true);
    }

    // The fixed size is the picture times the zoom, so the scroll area gets its range from it and
    // the editor can turn mouse positions back into pixels by one division. A 300 x 200 picture at
    // 400 per cent makes a control of 1200 x 800.
    void setPicture(const QImage &picture, int zoomPercent)
    {
        m_picture = picture;
        m_zoom = zoomPercent;
        setFixedSize(picture.size() * zoomPercent / 100);
        update();
    }

    // The rectangle is in picture pixels and is scaled when painting, so it needs no update when
    // the zoom changes. A null rectangle hides the band.
    void setMarquee(const QRect &marquee)
    {
        m_marquee = marquee;
        update();
    }

    // The selection outline drawn over the picture (kind 5 to 8; an empty path hides it).
    void setSelection(const QPainterPath &outline)
    {
        m_selection = outline;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(rect(), m_picture);
        if (!m_marquee.isNull()) {
            const double z = m_zoom / 100.0;
            // One pixel is taken off because drawRect with a thin pen covers a pixel more than the
            // rectangle's width. A band 10 pixels wide at zoom 2 becomes 20 - 1 = 19 and is drawn
            // 20 wide, exactly over its pixels.
            const QRect shown(int(m_marquee.left() * z), int(m_marquee.top() * z), int(m_marquee.width() * z) - 1,
                              int(m_marquee.height() * z) - 1);
            // Black dots over a white line stay visible on dark and on light pictures alike.
            p.setPen(QPen(Qt::white, 1));
            p.drawRect(shown);
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawRect(shown);
        }
        if (!m_selection.isEmpty()) {
            // Here the painter is scaled, since the outline may hold curves. The pen width 0 means
            // one device pixel whatever the scale; a width of 1 would be drawn 8 pixels thick at
            // zoom 8.
            p.scale(m_zoom / 100.0, m_zoom / 100.0);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::white, 0));
            p.drawPath(m_selection);
            p.setPen(QPen(QColor(0, 0, 128), 0, Qt::DotLine));
            p.drawPath(m_selection);
        }
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        // The position is passed in the control's coordinates; the editor divides by the zoom
        // itself. The same holds for moves and releases.
        m_form->PImageOriginalMouseDown(e->button(), e->modifiers(), e->position().toPoint().x(),
                                        e->position().toPoint().y());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        m_form->PImageOriginalMouseMove(e->buttons(), e->modifiers(), e->position().toPoint().x(),
                                        e->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        m_form->PImageOriginalMouseUp(e->button(), e->modifiers(), e->position().toPoint().x(),
                                      e->position().toPoint().y());
    }

private:
    // Not owned: the form holds this view and outlives it.
    TfrmSpecialFX *m_form;
    QImage m_picture;
    QRect m_marquee;
    QPainterPath m_selection;
    int m_zoom = 100;
};

namespace {

// The editor constructed last, or null. The constructor sets it as its final step, so nobody gets
// a half-built form from OpenSpecialFX.
TfrmSpecialFX *g_openEditor = nullptr;

QPixmap swatchPixmap(QColor c)
{
    QPixmap pm(24, 16);
    pm.fill(c);
    return pm;
}

// The outline of a selection of `kind` (5 rectangle, 6 rounded rectangle, 7 ellipse, 8 freehand).
QPainterPath shapePath(int kind, const QRect &bounds, const QPolygon &points)
{
    QPainterPath path;
    // With the odd-even rule, a freehand outline that crosses itself leaves areas enclosed twice
    // outside the selection. The same path is used for drawing, for hit tests and for clipping, so
    // these agree.
    path.setFillRule(Qt::OddEvenFill);
    const QRectF r(bounds);
    if (kind == 6)
        path.addRoundedRect(r, 25, 25);
    else if (kind == 7)
        path.addEllipse(r);
    else if (kind == 8) {
        path.addPolygon(QPolygonF(points));
        path.closeSubpath();
    } else
        path.addRect(r);
    return path;
}

// The freehand outline holds at most this many points.
constexpr int kMaxFreehandPoints = 80001;

// The air brush's shapes in the order of its combo box.
constexpr Fx::BrushShape kAirBrushShapes[] = { Fx::BrushShape::Round,      Fx::BrushShape::Spray,
                                               Fx::BrushShape::Square,     Fx::BrushShape::LeftSlash,
                                               Fx::BrushShape::RightSlash, Fx::BrushShape::Horizontal,
                                               Fx::BrushShape::Vertical };
// The clone brush's shapes in the order of its combo box.
constexpr Fx::BrushShape kCloneBrushShapes[] = { Fx::BrushShape::Round,      Fx::BrushShape::Square,
                                                 Fx::BrushShape::LeftSlash,  Fx::BrushShape::RightSlash,
                                                 Fx::BrushShape::Horizontal, Fx::BrushShape::Vertical };

// Being the current item is not enough: clearSelection leaves the current item where it was, and
// the effect would still look chosen after a tool had cleared the list. An empty text stands for
// no effect.
QString effectName(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace

TfrmSpecialFX *OpenSpecialFX()
{
    return g_openEditor;
}

// The order counts. buildForm makes the widgets that the reset and takePicture write to, and the
// reset must come before the picture so that no old marquee is shown with it. OpeningPicture keeps
// the picture as handed in; Reset sends it through takePicture again, size limit included.
TfrmSpecialFX::TfrmSpecialFX(const QImage &picture, TSpecialFXContext context, QWidget *parent)
    : QDialog(parent)
    , Context(std::move(context))
    , OpeningPicture(picture)
{
    setObjectName(QStringLiteral("frmSpecialFX"));
    setWindowTitle(QStringLiteral("Special FX   "));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    buildForm();
    timerBringToFront = new QTimer(this);
    timerBringToFront->setObjectName(QStringLiteral("timerBringToFront"));
    timerBringToFront->setInterval(100);
    // The timer is only prepared here. showEvent starts it and hideEvent stops it, so it does not
    // tick for a hidden editor.
    connect(timerBringToFront, &QTimer::timeout, this, [this] { timerBringToFrontTimer(); });
    resize(1006, 715);
    setMinimumSize(1006, 565);
    setMaximumSize(2000, 2000);
    ResetStartupValuesStuff();
    takePicture(picture);
    btnUndoLast->setEnabled(false);
    btnApplyFX->setEnabled(false);
    // The two output buttons depend on who opened the editor: the first needs a page picture as
    // the source, the second a function that takes the picture.
    btnInsertBackIntoWebPage->setVisible(Context.opener == TFxOpener::PagePicture);
    btnPasteToCorvalWP->setVisible(bool(Context.insertIntoWordProcessor));
    if (Context.opener == TFxOpener::WordProcessor)
        btnPasteToCorvalWP->setText(QStringLiteral(" Update edited image in your document "));
    g_openEditor = this;
}

TfrmSpecialFX::~TfrmSpecialFX()
{
    // Override cursors form a stack for the whole application. If the form went away during an
    // eyedrop without taking its cursor off, that cursor would stay over the other windows.
    if (bEyedropActive && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (g_openEditor == this)
        g_openEditor = nullptr;
}

namespace {

// A push button of the form: its object name, caption and hint.
QPushButton *FormButton(QWidget *parent, const char *name, const QString &caption, const QString &hint = {})
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

} // namespace

// The form: the effects column, the preview column, and on the right the tools, the chosen tool's
// options and the picture; then the handlers.
void TfrmSpecialFX::buildForm()
{
    // The handlers are connected after all columns exist, as they reach across them. It also means
    // that the initial values set by the builders trigger nothing. The Crop tool is put down last,
    // because setToolDown touches the tool buttons, the text panel, the mover and the view.
    auto *outer = new QHBoxLayout(this);
    buildEffectsColumn(outer);
    buildPreviewColumn(outer);
    // Right: the tools above the picture, in as many rows as the width needs, so that every
    // caption shows whole.
    auto *right = new QVBoxLayout;
    buildToolButtons(right);
    buildToolOptions(right);
    buildPictureArea(right);
    outer->addLayout(right, 1);
    connectHandlers();
    setToolDown(btnSetCropOn);
}

// The effects and their strength.
void TfrmSpecialFX::buildEffectsColumn(QHBoxLayout *outer)
{
    auto *left = new QVBoxLayout;
    EffectsList = new QListWidget(this);
    EffectsList->setObjectName(QStringLiteral("EffectsList"));
    // The item texts double as keys: the chosen text is looked up again with FxEffects::Find.
    // Translating or decorating them here would break that lookup.
    EffectsList->addItems(FxEffects::EntryNames());
    EffectsList->setFixedWidth(140);
    left->addWidget(EffectsList, 1);
    lblEffectStrength = new QLabel(QStringLiteral("Effect Strength:"), this);
    lblFXLevel = new QLabel(this);
    lblFXLevel->setObjectName(QStringLiteral("lblFXLevel"));
    auto *strengthRow = new QHBoxLayout;
    strengthRow->addWidget(lblEffectStrength);
    strengthRow->addWidget(lblFXLevel);
    left->addLayout(strengthRow);
    TrackBar = new QSlider(Qt::Horizontal, this);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    // These values last until the first effect is clicked, which sets the range and default of its
    // own entry.
    TrackBar->setRange(1, 100);
    TrackBar->setValue(20);
    TrackBar->setPageStep(5);
    left->addWidget(TrackBar);
    lblFrameWidth = new QLabel(QStringLiteral("Frame Width"), this);
    spineditFrameWidth = new QSpinBox(this);
    spineditFrameWidth->setObjectName(QStringLiteral("spineditFrameWidth"));
    spineditFrameWidth->setRange(1, 500);
    spineditFrameWidth->setValue(4);
    auto *frameRow = new QHBoxLayout;
    frameRow->addWidget(lblFrameWidth);
    frameRow->addWidget(spineditFrameWidth);
    left->addLayout(frameRow);
    outer->addLayout(left);
}

void TfrmSpecialFX::buildPreviewColumn(QHBoxLayout *outer)
{
    // Middle column: the preview, its buttons, the transform, the outputs and the zoom.
    // The column is as wide as its widest caption (" Insert image into CorvalWP document ") needs
    // in the default font, a little more than the preview.
    auto *middleColumn = new QWidget(this);
    middleColumn->setFixedWidth(220);
    auto *middle = new QVBoxLayout(middleColumn);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(new QLabel(QStringLiteral("Effect Preview"), this));
    lblPreviewImage = new QLabel(this);
    lblPreviewImage->setObjectName(QStringLiteral("PImagePreview"));
    lblPreviewImage->setFixedSize(202, 182);
    lblPreviewImage->setAlignment(Qt::AlignCenter);
    lblPreviewImage->setFrameShape(QFrame::StyledPanel);
    middle->addWidget(lblPreviewImage);
    auto button = [this](const char *name, const QString &caption, const QString &hint = {}) {
        return FormButton(this, name, caption, hint);
    };
    btnApplyFX = button("btnApplyFX", QStringLiteral(" Apply to Main Picture "));
    btnUndoLast = button("btnUndoLast", QStringLiteral(" Undo Last "),
                         QStringLiteral("Undo the last picture editing action     Ctrl+Z"));
    btnReset = button("btnReset", QStringLiteral(" Reset to Original "),
                      QStringLiteral("Undo all effects and restore original image"));
    middle->addWidget(btnApplyFX);
    middle->addWidget(btnUndoLast);
    middle->addWidget(btnReset);

    auto *transformBox = new QGroupBox(QStringLiteral("Scale, Rotate, Skew"), this);
    auto *tg = new QGridLayout(transformBox);
    // A helper for the five numeric fields. Their ranges keep typed values within bounds, so
    // transformEditChanged reads them without checks.
    auto spin = [this](const char *name, int lo, int hi, int value) {
        auto *s = new QSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setRange(lo, hi);
        s->setValue(value);
        return s;
    };
    ScaleXEdit = spin("ScaleXEdit", 1, 1000, 100);
    ScaleYEdit = spin("ScaleYEdit", 1, 1000, 100);
    RotationEdit = spin("RotationEdit", -360, 360, 0);
    SkewXEdit = spin("SkewXEdit", -89, 89, 0);
    SkewYEdit = spin("SkewYEdit", -89, 89, 0);
    cboxSyncSize = new QCheckBox(QStringLiteral("Lock aspect"), this);
    cboxSyncSize->setObjectName(QStringLiteral("cboxSyncSize"));
    Resample = new QComboBox(this);
    Resample->setObjectName(QStringLiteral("Resample"));
    // The position in this list is what goes into the transform as its resampling method, so the
    // order must not change. ResetTheTransformStuff picks the third one by number.
    Resample->addItems({ QStringLiteral("Nearest Neighbor"), QStringLiteral("Bilinear"), QStringLiteral("Bicubic") });
    tg->addWidget(new QLabel(QStringLiteral("Scale X %"), this), 0, 0);
    tg->addWidget(ScaleXEdit, 0, 1);
    tg->addWidget(new QLabel(QStringLiteral("Scale Y %"), this), 1, 0);
    tg->addWidget(ScaleYEdit, 1, 1);
    tg->addWidget(cboxSyncSize, 2, 0, 1, 2);
    tg->addWidget(new QLabel(QStringLiteral("Rotation"), this), 3, 0);
    tg->addWidget(RotationEdit, 3, 1);
    tg->addWidget(new QLabel(QStringLiteral("Skew X"), this), 4, 0);
    tg->addWidget(SkewXEdit, 4, 1);
    tg->addWidget(new QLabel(QStringLiteral("Skew Y"), this), 5, 0);
    tg->addWidget(SkewYEdit, 5, 1);
    tg->addWidget(Resample, 6, 0, 1, 2);
    middle->addWidget(transformBox);

    auto *saveHint = new QLabel(QStringLiteral("To save changes permanently use the 'Save As...' button below"), this);
    saveHint->setObjectName(QStringLiteral("lblSaveHint"));
    saveHint->setWordWrap(true);
    middle->addWidget(saveHint);
    btnOpenPictureFile = button("btnOpenPictureFile", QStringLiteral(" Open a File... "));
    btnStoreModifiedImage = button("btnStoreModifiedImage", QStringLiteral(" Save As... "));
    btnPrint = button("btnPrint", QStringLiteral(" Print... "));
    btnCopyToClipboard = button("btnCopyToClipboard", QStringLiteral(" Copy "));
    btnPasteOptions =
        button("btnPasteOptions", QStringLiteral(" Paste..."),
               QStringLiteral("Paste the picture on the clipboard into the Magic Paste panel     Ctrl+V"));
    btnInsertBackIntoWebPage =
        button("btnInsertBackIntoWebPage", QStringLiteral(" Apply changes back to the web page! "));
    btnPasteToCorvalWP = button("btnPasteToCorvalWP", QStringLiteral(" Insert image into CorvalWP document "));
    btnCloseFX = button("btnCloseFX", QStringLiteral(" Close "));
    for (QPushButton *b : { btnOpenPictureFile, btnStoreModifiedImage, btnPrint, btnCopyToClipboard, btnPasteOptions,
                            btnInsertBackIntoWebPage, btnPasteToCorvalWP, btnCloseFX })
        middle->addWidget(b);
    auto *zoomRow = new QHBoxLayout;
    zoomRow->addWidget(new QLabel(QStringLiteral("Zoom"), this));
    auto zoom = [this, zoomRow](const char *name, const char *caption) {
        auto *r = new QRadioButton(QLatin1String(caption), this);
        r->setObjectName(QLatin1String(name));
        zoomRow->addWidget(r);
        return r;
    };
    rbZoom100 = zoom("rbZoom100", " 1");
    rbZoom200 = zoom("rbZoom200", " 2");
    rbZoom400 = zoom("rbZoom400", " 4");
    rbZoom800 = zoom("rbZoom800", " 8");
    // Radio buttons under the same parent switch each other off, which makes the four zooms
    // exclusive. No handler is connected yet, so this does not call SetZoom.
    rbZoom100->setChecked(true);
    middle->addLayout(zoomRow);
    btnApplyEffectToRegionOnly = button("btnApplyEffectToRegionOnly", QStringLiteral(" Show Selection Tools "),
                                        QStringLiteral("Apply special effects only to a selection within the picture"));
    middle->addWidget(btnApplyEffectToRegionOnly);
    pnlSelectionTools = new QWidget(this);
    pnlSelectionTools->setObjectName(QStringLiteral("pnlSelectionTools"));
    auto *selectors = new QGridLayout(pnlSelectionTools);
    selectors->setContentsMargins(0, 0, 0, 0);
    selectors->setHorizontalSpacing(2); // five captioned buttons share the column
    // The selector buttons can stay down, but they are in no button group: SpeedButtonToolClick
    // sets the checks of the four shapes from the chosen kind.
    auto selector = [this, selectors](const char *name, const QString &caption, const QString &hint, int column) {
        auto *b = new QToolButton(pnlSelectionTools);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(hint);
        b->setCheckable(true);
        selectors->addWidget(b, 0, column);
        return b;
    };
    SpeedButtonRectangle =
        selector("SpeedButtonRectangle", QStringLiteral("Rect"), QStringLiteral("Rectangle Selector"), 0);
    SpeedButtonRoundRect =
        selector("SpeedButtonRoundRect", QStringLiteral("Round"), QStringLiteral("Rounded Rectangle Selector"), 1);
    SpeedButtonEllipse =
        selector("SpeedButtonEllipse", QStringLiteral("Ellipse"), QStringLiteral("Ellipse Selector"), 2);
    SpeedButtonPolyTest = selector(
        "SpeedButtonPolyTest", QStringLiteral("Free"),
        QStringLiteral("Freehand Selector   (draw any shape then release mouse to join last point to first)"), 3);
    SpeedButtonErase =
        selector("SpeedButtonErase", QStringLiteral("Erase"), QStringLiteral("Delete selector marquee     Del"), 4);
    // Erasing is an action and not a shape, so this button must not stay down.
    SpeedButtonErase->setCheckable(false);
    selectors->addWidget(new QLabel(QStringLiteral("Feather"), pnlSelectionTools), 1, 0, 1, 2);
    spineditFeatherPixels = new QSpinBox(pnlSelectionTools);
    spineditFeatherPixels->setObjectName(QStringLiteral("spineditFeatherPixels"));
    spineditFeatherPixels->setToolTip(QStringLiteral("Pixels to feather (blends edges of selected effects)"));
    // A feather of 0 is allowed and means a hard edge, as PutProcessedIntoSelection treats it
    // separately.
    spineditFeatherPixels->setRange(0, 128);
    spineditFeatherPixels->setValue(2);
    selectors->addWidget(spineditFeatherPixels, 1, 2, 1, 3);
    pnlSelectionTools->setVisible(false);
    middle->addWidget(pnlSelectionTools);
    middle->addStretch(1);
    outer->addWidget(middleColumn);
}

// The tool buttons, the shape menu, the colour swatch and the eyedropper.
void TfrmSpecialFX::buildToolButtons(QVBoxLayout *right)
{
    pnlTools = new QWidget(this);
    pnlTools->setObjectName(QStringLiteral("pnlTools"));
    auto *tools = new TFlowLayout(pnlTools, 2);
    tools->setContentsMargins(0, 0, 0, 0);
    // The tool buttons are checkable without a button group. A click on the armed tool therefore
    // unchecks it, and the click handlers read that as a request to turn the tool off. In a group,
    // the second click would leave it checked and the tool could not be put away.
    auto tool = [this, tools](const char *name, const QString &caption, const QString &hint) {
        auto *b = new QToolButton(pnlTools);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(hint);
        b->setCheckable(true);
        tools->addWidget(b);
        return b;
    };
    btnSetCropOn = tool("btnSetCropOn", QStringLiteral("Crop"), QStringLiteral("Drag over the picture to crop it"));
    btnFloodFill = tool("btnFloodFill", QStringLiteral("Color Bucket"),
                        QStringLiteral("Click the picture to fill an area with the colour"));
    btnText = tool("btnText", QStringLiteral("Text"), QStringLiteral("Write text on the picture"));
    btnPaintbrush = tool("btnPaintbrush", QStringLiteral("Paint Brush"), QStringLiteral("Paint on the picture"));
    btnHue = tool("btnHue", QStringLiteral("Hue Slider"), QStringLiteral("Recolour the picture with one hue"));
    btnEnlargeCanvas = tool("btnEnlargeCanvas", QStringLiteral("Enlarge Canvas"),
                            QStringLiteral("Click beside the picture to enlarge its canvas to that point"));
    btnDragToCopy = tool("btnDragToCopy", QStringLiteral("Drag to Copy"),
                         QStringLiteral("Drag over the picture to copy a piece of it into the Magic Paste panel"));
    btnRepositionPicture = tool("btnRepositionPicture", QStringLiteral("Reposition"),
                                QStringLiteral("Drag the picture to a new place on its canvas"));
    btnAirbrush = tool("btnAirbrush", QStringLiteral("Air Brush"), QStringLiteral("Spray colour on the picture"));
    btnRectDraw = tool("btnRectDraw", QStringLiteral("Lines and Shapes"),
                       QStringLiteral("Draw lines, rectangles and ellipses on the picture"));
    btnCloneBrush = tool("btnCloneBrush", QStringLiteral("Clone Brush"),
                         QStringLiteral("Paint with a copy of another part of the picture"));
    popupShapeToDraw = new QMenu(this);
    popupShapeToDraw->setObjectName(QStringLiteral("popupShapeToDraw"));
    // The numbers are the shape kinds that Fx::DrawShape understands. 0 is no shape; it marks the
    // Cancel item, which gets the separator above it and returns to the Crop tool.
    for (const auto &[caption, kind] :
         std::initializer_list<std::pair<const char *, int>> { { "Draw Straight Lines", 20 },
                                                               { "Draw Solid Rectangles", 1 },
                                                               { "Draw Solid Ellipses", 2 },
                                                               { "Draw Solid Rounded Rectangles", 3 },
                                                               { "Draw Outlined Rectangles", 4 },
                                                               { "Draw Outlined Ellipses", 5 },
                                                               { "Draw Outlined Rounded Rectangles", 6 },
                                                               { "Cancel", 0 } }) {
        if (kind == 0)
            popupShapeToDraw->addSeparator();
        QAction *item = popupShapeToDraw->addAction(QLatin1String(caption));
        // Keeps each action together with its kind, so that an item can be found by the shape it
        // stands for.
        ShapeMenuItems.append({ item, kind });
        connect(item, &QAction::triggered, this, [this, kind] {
            if (kind == 0)
                setToolDown(btnSetCropOn);
            else
                DrawShapeMenuItemSelectClicks(kind);
        });
    }
    shapeColor = new QPushButton(pnlTools);
    shapeColor->setObjectName(QStringLiteral("shapeColor"));
    shapeColor->setToolTip(QStringLiteral("Click to choose the colour"));
    shapeColor->setIcon(swatchPixmap(colourSwatch));
    tools->addWidget(shapeColor);
    btnEyedropColor = new QToolButton(pnlTools);
    btnEyedropColor->setObjectName(QStringLiteral("btnEyedropColor"));
    btnEyedropColor->setText(QStringLiteral("Eyedropper"));
    btnEyedropColor->setToolTip(QStringLiteral("Pick the colour from anywhere on the screen"));
    tools->addWidget(btnEyedropColor);
    right->addWidget(pnlTools);
}

void TfrmSpecialFX::buildToolOptions(QVBoxLayout *right)
{
    // The chosen tool's own controls, in a row under the tool buttons (wrapping as the tools do).
    pnlToolOptions = new QWidget(this);
    pnlToolOptions->setObjectName(QStringLiteral("pnlToolOptions"));
    // The row holds the controls of all tools together. hideToolControls hides them and the tool
    // that is being armed shows its own, so a new option must be added to both places.
    auto *options = new TFlowLayout(pnlToolOptions, 4);
    options->setContentsMargins(0, 0, 0, 0);
    lblFillorBrushType = new QLabel(this);
    options->addWidget(lblFillorBrushType);
    comboPenType = new QComboBox(this);
    comboPenType->setObjectName(QStringLiteral("comboPenType"));
    // paintStroke picks the drawing mode by position in this list: 1 merges the colour in, 2 masks
    // with it, and anything else paints normally.
    comboPenType->addItems({ QStringLiteral("Normal"), QStringLiteral("Art Tint"), QStringLiteral("Deep Tint") });
    options->addWidget(comboPenType);
    comboAirbrushShape = new QComboBox(this);
    comboAirbrushShape->setObjectName(QStringLiteral("comboAirbrushShape"));
    // The order must stay that of kAirBrushShapes, which is indexed with the position chosen here.
    comboAirbrushShape->addItems({ QStringLiteral("Round"), QStringLiteral("Spray"), QStringLiteral("Square"),
                                   QStringLiteral("LeftSlash"), QStringLiteral("RightSlash"),
                                   QStringLiteral("Horizontal"), QStringLiteral("Vertical") });
    comboAirbrushShape->setCurrentIndex(0);
    options->addWidget(comboAirbrushShape);
    comboCloneBrushShape = new QComboBox(this);
    comboCloneBrushShape->setObjectName(QStringLiteral("comboCloneBrushShape"));
    // The order must stay that of kCloneBrushShapes. This list has no Spray, so the same position
    // means a different shape than in the air brush's list.
    comboCloneBrushShape->addItems({ QStringLiteral("Round"), QStringLiteral("Square"), QStringLiteral("LeftSlash"),
                                     QStringLiteral("RightSlash"), QStringLiteral("Horizontal"),
                                     QStringLiteral("Vertical") });
    comboCloneBrushShape->setCurrentIndex(0);
    options->addWidget(comboCloneBrushShape);
    comboFillType = new QComboBox(this);
    comboFillType->setObjectName(QStringLiteral("comboFillType"));
    // The position is passed to Fx::FloodFill as the kind of fill.
    comboFillType->addItems({ QStringLiteral("Color (RGB)"), QStringLiteral("Color (Hue)"), QStringLiteral("+ Lighten"),
                              QStringLiteral("+ Saturate") });
    comboFillType->setCurrentIndex(0);
    options->addWidget(comboFillType);
    // This slider is shared: tolerance for the bucket, hue for the hue tool, intensity for the air
    // brush, opacity for the clone brush. The spin box below is shared in the same way for sizes
    // and the hue's intensity. Each of these tools sets range, value and caption when it is armed,
    // and the change handlers find out which tool the new value belongs to.
    lblAmountSlider = new QLabel(QStringLiteral("Tolerance"), this);
    trackAmountSlider = new QSlider(Qt::Horizontal, this);
    trackAmountSlider->setObjectName(QStringLiteral("trackAmountSlider"));
    lblTransparency = new QLabel(QStringLiteral("Transparency"), this);
    trackAmountTransparency = new QSlider(Qt::Horizontal, this);
    trackAmountTransparency->setObjectName(QStringLiteral("trackAmountTransparency"));
    lblFirstValue = new QLabel(QStringLiteral("Intensity"), this);
    spineditAdjust = new QSpinBox(this);
    spineditAdjust->setObjectName(QStringLiteral("spineditAdjust"));
    btnApplyHue = new QPushButton(QStringLiteral(" Apply Hue "), this);
    btnApplyHue->setObjectName(QStringLiteral("btnApplyHue"));
    for (QWidget *w :
         std::initializer_list<QWidget *> { lblAmountSlider, trackAmountSlider, lblTransparency,
                                            trackAmountTransparency, lblFirstValue, spineditAdjust, btnApplyHue })
        options->addWidget(w);
    lblToolInstructions = new QLabel(QStringLiteral("Alt+Click to set/reset clone origin point"), this);
    lblToolInstructions->setObjectName(QStringLiteral("lblToolInstructions"));
    options->addWidget(lblToolInstructions);
    // The outline settings of lines and outlined shapes.
    pnlShapeOptions = new QWidget(this);
    pnlShapeOptions->setObjectName(QStringLiteral("pnlShapeOptions"));
    auto *shapeRow = new QHBoxLayout(pnlShapeOptions);
    shapeRow->setContentsMargins(0, 0, 0, 0);
    shapeRow->addWidget(new QLabel(QStringLiteral("Outline"), pnlShapeOptions));
    shapeOutlineColor = new QPushButton(pnlShapeOptions);
    shapeOutlineColor->setObjectName(QStringLiteral("shapeOutlineColor"));
    shapeOutlineColor->setToolTip(QStringLiteral("Click to choose the outline colour"));
    shapeOutlineColor->setIcon(swatchPixmap(colourOutline));
    shapeRow->addWidget(shapeOutlineColor);
    SpinEditOutlineWidth = new QSpinBox(pnlShapeOptions);
    SpinEditOutlineWidth->setObjectName(QStringLiteral("SpinEditOutlineWidth"));
    SpinEditOutlineWidth->setRange(1, 100);
    SpinEditOutlineWidth->setValue(2);
    shapeRow->addWidget(SpinEditOutlineWidth);
    // This pair has the shape panel as its parent, apart from the zoom buttons. With one common
    // parent, choosing Transparent would switch off the chosen zoom.
    rbTransparent = new QRadioButton(QStringLiteral(" Transparent"), pnlShapeOptions);
    rbTransparent->setObjectName(QStringLiteral("rbTransparent"));
    rbTransparent->setChecked(true);
    rbFilledWithColor = new QRadioButton(QStringLiteral(" Fill Color -->"), pnlShapeOptions);
    rbFilledWithColor->setObjectName(QStringLiteral("rbFilledWithColor"));
    shapeRow->addWidget(rbTransparent);
    shapeRow->addWidget(rbFilledWithColor);
    options->addWidget(pnlShapeOptions);
    right->addWidget(pnlToolOptions);
}

// The coordinates and size labels, and the picture with what floats over it: the text panel, the
// Magic Paste panel and the picture mover.
void TfrmSpecialFX::buildPictureArea(QVBoxLayout *right)
{
    auto *coords = new QHBoxLayout;
    lblCoordsX = new QLabel(this);
    lblCoordsY = new QLabel(this);
    lblCoordsWidth = new QLabel(this);
    lblCoordsHeight = new QLabel(this);
    lblSize = new QLabel(this);
    lblSize->setObjectName(QStringLiteral("lblSize"));
    for (QLabel *l : { lblCoordsX, lblCoordsY, lblCoordsWidth, lblCoordsHeight })
        coords->addWidget(l);
    coords->addStretch(1);
    coords->addWidget(lblSize);
    right->addLayout(coords);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // A picture smaller than the area sits at its top left corner, which leaves free room to the
    // right and below. That is where Enlarge Canvas is clicked.
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PImageOriginalView = new TFxPictureView(this);
    ScrollBox1->setWidget(PImageOriginalView);

    // The floating text panel lies over the picture: its place is the text's place.
    pnlTextPlace = new QFrame(PImageOriginalView);
    pnlTextPlace->setObjectName(QStringLiteral("pnlTextPlace"));
    pnlTextPlace->setFrameShape(QFrame::Box);
    pnlTextPlace->setAutoFillBackground(true);
    // The tag says who decides the font size. At 5 the font follows the panel's height;
    // Changefont1Click sets 6 when the user picks another size, and from then on the height leaves
    // the font alone.
    pnlTextPlace->setProperty("Tag", 5);
    edTextOut = new QLineEdit(QStringLiteral("Enter Your Text Here"), pnlTextPlace);
    edTextOut->setObjectName(QStringLiteral("edTextOut"));
    edTextOut->setFrame(false);
    QFont textFont(QStringLiteral("Tahoma"));
    textFont.setPointSize(14);
    edTextOut->setFont(textFont);
    Label5 = new QLabel(QStringLiteral("drag to position & size"), pnlTextPlace);
    lblTextDir2 = new QLabel(QStringLiteral("right-click to paint..."), pnlTextPlace);
    popupTextCommit = new QMenu(this);
    popupTextCommit->setObjectName(QStringLiteral("popupTextCommit"));
    Painttextonpicturetransparent1 =
        popupTextCommit->addAction(QStringLiteral("Paint this text on the picture  (transparent)"));
    Changefont1 = popupTextCommit->addAction(QStringLiteral("Change font, style, size..."));
    popupTextCommit->addSeparator();
    Hidethetextpanel1 = popupTextCommit->addAction(QStringLiteral("Hide the text panel"));
    for (QWidget *w : std::initializer_list<QWidget *> { pnlTextPlace, edTextOut, Label5, lblTextDir2 }) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &at) { popupTextCommit->popup(w->mapToGlobal(at)); });
        // The edit is left out of the filter, because it needs its mouse events for placing the
        // cursor and marking text. The panel and its two labels are the parts that can be dragged.
        if (w != edTextOut) {
            w->installEventFilter(this);
            w->setMouseTracking(true);
        }
    }
    // Only the panel gets a place here. The Resize branch of eventFilter lays out the edit and the
    // labels inside it.
    pnlTextPlace->setGeometry(30, 30, 411, 35);
    pnlTextPlace->setMinimumHeight(35);
    pnlTextPlace->setVisible(false);
    // The Magic Paste panel floats over the picture area; its place over the picture follows
    // the scrolling.
    pnlMagicPaste = new TFxMagicPastePanel(ScrollBox1->viewport());
    pnlMagicPaste->setVisible(false);
    // The picture mover: a framed copy of the picture over it, dragged by the mouse.
    pnlPicMover = new QFrame(ScrollBox1->viewport());
    pnlPicMover->setObjectName(QStringLiteral("pnlPicMover"));
    pnlPicMover->setFrameShape(QFrame::Box);
    pnlPicMover->setLineWidth(1);
    imageMover = new QLabel(pnlPicMover);
    imageMover->setObjectName(QStringLiteral("imageMover"));
    imageMover->setToolTip(QStringLiteral("Left-click and drag picture to its new position"));
    imageMover->setCursor(Qt::SizeAllCursor);
    // The label covers the inside of the frame, so the drag is watched there and not on the frame.
    imageMover->installEventFilter(this);
    pnlPicMover->setVisible(false);
    // As a child of the viewport the mover does not scroll by itself and has to be shifted along
    // with the picture.
    for (QScrollBar *bar : { ScrollBox1->horizontalScrollBar(), ScrollBox1->verticalScrollBar() })
        connect(bar, &QScrollBar::valueChanged, this, [this] { keepPicMoverOnPicture(); });
    right->addWidget(ScrollBox1, 1);
}

void TfrmSpecialFX::connectHandlers()
{
    // itemClicked also comes when the same row is clicked again, which is how repeats are counted;
    // a signal for a changed row would miss that. It also does not fire when the code clears or
    // sets the row.
    connect(EffectsList, &QListWidget::itemClicked, this, [this] { EffectsListClick(); });
    connect(TrackBar, &QSlider::valueChanged, this, [this](int v) { lblFXLevel->setText(QString::number(v)); });
    // Pressing the slider drops the effect from the preview and the release runs it anew, so the
    // new strength works on a clean thumbnail. While dragging, just the number is updated.
    connect(TrackBar, &QSlider::sliderPressed, this,
            [this] { RollbackImagePreviewFromImagePreviewInvisAndResetEffectCounterTo1(); });
    connect(TrackBar, &QSlider::sliderReleased, this, [this] {
        // Tells EffectsListClick that this is a new strength for the same effect. Without it the
        // slider would jump back to the default, and the run would count as a repeat.
        bKeepStrengthOnce = true;
        EffectsListClick();
    });
    connect(spineditFrameWidth, &QSpinBox::valueChanged, this, [this] {
        // The spin box is shown for the two frame effects alone, so a change while it is hidden
        // concerns no preview.
        if (!spineditFrameWidth->isVisible())
            return;
        RollbackImagePreviewFromImagePreviewInvisAndResetEffectCounterTo1();
        bKeepStrengthOnce = true;
        EffectsListClick();
    });
    connect(btnApplyFX, &QPushButton::clicked, this, [this] { btnApplyFXClick(); });
    connect(btnUndoLast, &QPushButton::clicked, this, [this] { btnUndoLastClick(); });
    connect(btnReset, &QPushButton::clicked, this, [this] { btnResetClick(); });
    connect(btnOpenPictureFile, &QPushButton::clicked, this, [this] { btnOpenPictureFileClick(); });
    connect(btnStoreModifiedImage, &QPushButton::clicked, this, [this] { btnStoreModifiedImageClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnCopyToClipboard, &QPushButton::clicked, this, [this] { btnCopyToClipboardClick(); });
    connect(btnInsertBackIntoWebPage, &QPushButton::clicked, this, [this] { btnInsertBackIntoWebPageClick(); });
    connect(btnCloseFX, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnSetCropOn, &QToolButton::clicked, this, [this] { btnSetCropOnClick(); });
    connect(btnFloodFill, &QToolButton::clicked, this, [this] { btnFloodFillClick(); });
    connect(btnText, &QToolButton::clicked, this, [this] { btnTextClick(); });
    connect(btnHue, &QToolButton::clicked, this, [this] { btnHueClick(); });
    connect(btnEnlargeCanvas, &QToolButton::clicked, this, [this] { btnEnlargeCanvasClick(); });
    // Slider and spin box each drive several tools. Every handler connected here checks for its
    // own tool first: TrackBarHueChange returns unless the hue tool is on, and the intensity and
    // size handlers store a value just for the brush that is down.
    connect(trackAmountSlider, &QSlider::valueChanged, this, [this] { TrackBarHueChange(); });
    connect(spineditAdjust, &QSpinBox::valueChanged, this, [this] {
        PaintBrushChangeSize();
        TrackBarHueChange();
    });
    connect(trackAmountSlider, &QSlider::valueChanged, this, [this] { AirBrushIntensityChange(); });
    connect(comboAirbrushShape, &QComboBox::currentIndexChanged, this, [this] { comboAirbrushShapeChange(); });
    connect(btnAirbrush, &QToolButton::clicked, this, [this] { btnAirbrushClick(); });
    connect(btnDragToCopy, &QToolButton::clicked, this, [this] { btnDragToCopyClick(); });
    connect(btnRepositionPicture, &QToolButton::clicked, this, [this] { btnRepositionPictureClick(); });
    connect(btnCloneBrush, &QToolButton::clicked, this, [this] { btnCloneBrushClick(); });
    connect(btnRectDraw, &QToolButton::clicked, this, [this] { btnRectDrawClick(); });
    connect(shapeOutlineColor, &QPushButton::clicked, this, [this] { shapeOutlineColorClick(); });
    connect(btnPasteOptions, &QPushButton::clicked, this, [this] { btnPasteOptionsClick(); });
    connect(pnlMagicPaste->trackbarMagicTrans, &QSlider::valueChanged, this, [this] { trackbarMagicTransChange(); });
    // clicked comes from the user alone. CopyPaste unticks the box by code just before it loads a
    // picture, and with toggled that would blend the old picture once more.
    connect(pnlMagicPaste->cbxSize2Fit, &QCheckBox::clicked, this, [this] {
        pnlMagicPaste->pnlPainted->setVisible(false);
        trackbarMagicTransChange();
    });
    connect(pnlMagicPaste, &TFxMagicPastePanel::dragged, this, [this] { trackbarMagicTransChange(); });
    connect(pnlMagicPaste, &TFxMagicPastePanel::touched, this, [this] {
        pnlMagicPaste->pnlPainted->setVisible(false);
        for (QLabel *l : { lblCoordsX, lblCoordsY, lblCoordsWidth, lblCoordsHeight })
            l->clear();
    });
    connect(pnlMagicPaste->btnPaintMagic, &QPushButton::clicked, this, [this] { btnPaintMagicClick(); });
    connect(pnlMagicPaste->btnCloseMagicPanel, &QPushButton::clicked, this, [this] { btnCloseMagicPanelClick(); });
    // What the panel shows lies under it: scrolling the picture blends again.
    for (QScrollBar *bar : { ScrollBox1->horizontalScrollBar(), ScrollBox1->verticalScrollBar() })
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // Scrolling happens far more often than pasting, so the blend is skipped while the
            // panel is hidden.
            if (MagicPasteShown())
                trackbarMagicTransChange();
        });
    connect(btnPaintbrush, &QToolButton::clicked, this, [this] { btnPaintbrushClick(); });
    connect(btnApplyHue, &QPushButton::clicked, this, [this] { btnApplyHueClick(); });
    // Clicks beside the picture reach Enlarge Canvas in the picture's coordinates.
    ScrollBox1->viewport()->installEventFilter(this);
    connect(Painttextonpicturetransparent1, &QAction::triggered, this,
            [this] { Painttextonpicturetransparent1Click(); });
    connect(Changefont1, &QAction::triggered, this, [this] { Changefont1Click(); });
    connect(Hidethetextpanel1, &QAction::triggered, this, [this] { Hidethetextpanel1Click(); });
    connect(shapeColor, &QPushButton::clicked, this, [this] { shapeColorClick(); });
    connect(btnEyedropColor, &QToolButton::clicked, this, [this] { btnEyedropColorClick(); });
    connect(btnPasteToCorvalWP, &QPushButton::clicked, this, [this] { btnPasteToCorvalWPClick(); });
    connect(btnApplyEffectToRegionOnly, &QPushButton::clicked, this, [this] { btnApplyEffectToRegionOnlyClick(); });
    connect(SpeedButtonRectangle, &QToolButton::clicked, this, [this] { SpeedButtonToolClick(5); });
    connect(SpeedButtonRoundRect, &QToolButton::clicked, this, [this] { SpeedButtonToolClick(6); });
    connect(SpeedButtonEllipse, &QToolButton::clicked, this, [this] { SpeedButtonToolClick(7); });
    connect(SpeedButtonPolyTest, &QToolButton::clicked, this, [this] { SpeedButtonToolClick(8); });
    connect(SpeedButtonErase, &QToolButton::clicked, this, [this] { SpeedButtonEraseClick(); });
    connect(spineditFeatherPixels, &QSpinBox::valueChanged, this, [this](int v) {
        // A value typed by the user ends the automatic feathering, because setFeatherByProgram
        // gives way once this is no longer -1. The flag keeps the program's own changes from being
        // taken for typing.
        if (!bFeatherSetByProgram)
            iUserFeatherPixels = v;
    });
    for (QSpinBox *edit : { ScaleXEdit, ScaleYEdit, RotationEdit, SkewXEdit, SkewYEdit })
        connect(edit, &QSpinBox::valueChanged, this, [this, edit] { transformEditChanged(edit); });
    // Goes in as an edit of the X scale, so ticking the box sets Y to the value of X. With X at
    // 150 and Y at 80, both become 150.
    connect(cboxSyncSize, &QCheckBox::toggled, this, [this] { transformEditChanged(ScaleXEdit); });
    // The null says that no scale was edited, so the aspect lock has nothing to copy.
    connect(Resample, &QComboBox::currentIndexChanged, this, [this] { transformEditChanged(nullptr); });
    // toggled fires for the button that goes off as well as for the one that goes on; without the
    // test the old zoom could be set last. Unlike clicked it also reacts to setChecked, which the
    // tools rely on when they return to zoom 1.
    auto zoomTo = [this](QRadioButton *r, int percent) {
        connect(r, &QRadioButton::toggled, this, [this, percent](bool on) {
            if (on)
                SetZoom(percent);
        });
    };
    zoomTo(rbZoom100, 100);
    zoomTo(rbZoom200, 200);
    zoomTo(rbZoom400, 400);
    zoomTo(rbZoom800, 800);
}

// --- Pictures and previews.

void TfrmSpecialFX::takePicture(const QImage &picture)
{
    // The picture, its undo copy and the working copy start out equal. QImage shares its pixels
    // until one of them is written to, so this costs little. The thumbnails and the size label are
    // derived from PImageOriginal and so come after it.
    PImageOriginal = Fx::ApplyIncomingLimit(picture);
    PImageUndo = PImageOriginal;
    PImageUncropUnhueMiscWorkAndChunkBrush = PImageOriginal;
    ResetInvisibleAndVisiblePreviewImageAndFlags();
    showMainPicture();
    UpdateSizeLabel();
}

// Has to be called after any change to PImageOriginal, since the view keeps its own QImage and
// would go on showing the former pixels.
void TfrmSpecialFX::showMainPicture()
{
    PImageOriginalView->setPicture(PImageOriginal, iZoomPercent);
    PImageOriginalView->setMarquee(rCropMarquee);
}

// Two thumbnails are kept. PImagePreviewInvis is the untouched small picture, and PImagePreview is
// the one on display that effects work on. Rolling back means copying the first over the second.
void TfrmSpecialFX::ResetInvisibleAndVisiblePreviewImageAndFlags()
{
    PImagePreviewInvis = Fx::FitThumbnail(PImageOriginal);
    PImagePreview = PImagePreviewInvis;
    lblPreviewImage->setPixmap(QPixmap::fromImage(PImagePreview));
}

// Throws away what the effects did to the shown thumbnail. Counter and thumbnail belong together:
// the counter says how many passes the preview holds, and Apply makes as many, so they must be
// reset in one go.
void TfrmSpecialFX::RollbackImagePreviewFromImagePreviewInvisAndResetEffectCounterTo1()
{
    iEffectRepeatCount = 1;
    PImagePreview = PImagePreviewInvis;
    lblPreviewImage->setPixmap(QPixmap::fromImage(PImagePreview));
}

// Must run before PImageOriginal is changed. There is one level: a second call replaces the copy,
// and the state before it can no longer be reached.
void TfrmSpecialFX::SaveUndoAndPreviewUndo()
{
    PImageUndo = PImageOriginal;
    PImagePreviewUndo = PImagePreviewInvis;
}

void TfrmSpecialFX::UpdateSizeLabel()
{
    lblSize->setText(QStringLiteral("Image dimensions: ") + QString::number(PImageOriginal.width()) +
                     QStringLiteral(" w x ") + QString::number(PImageOriginal.height()) + QStringLiteral(" h"));
}

void TfrmSpecialFX::ShowOrHideEffectStrengthControls(bool show, int minimum, int maximum)
{
    // A bound of 0 falls back to 1 or 100. Negative minimums pass unchanged, as in the zone
    // effects with -10 to 10.
    TrackBar->setRange(minimum == 0 ? 1 : minimum, maximum == 0 ? 100 : maximum);
    lblEffectStrength->setVisible(show);
    lblFXLevel->setVisible(show);
    TrackBar->setVisible(show);
    // The frame width is hidden whatever `show` says, so a frame effect has to show it after this
    // call, as EffectsListClick does.
    lblFrameWidth->setVisible(false);
    spineditFrameWidth->setVisible(false);
}

// Puts the choices back to those of a fresh editor: no effect, no pending work, no marquee,
// neutral transform. The picture, the zoom, the tool and the selection mode are not touched;
// callers see to them.
void TfrmSpecialFX::ResetStartupValuesStuff()
{
    bKeepStrengthOnce = false;
    bUndoRestoresUncropped = false;
    // No row has the number -1, so the next click on any effect starts a new count.
    iLastEffectIndex = -1;
    iEffectRepeatCount = 1;
    bFilterEffectPending = bTransformPending = bProEffectPending = bOwnFilterPending = false;
    EffectsList->clearSelection();
    EffectsList->setCurrentRow(-1);
    ShowOrHideEffectStrengthControls(false, 1, 100);
    rCropMarquee = QRect();
    ResetTheTransformStuff();
}

void TfrmSpecialFX::ResetTheTransformStuff()
{
    // The fields report changes made by code too. The flag makes transformEditChanged return at
    // once; otherwise each line below would preview a transform with half the fields reset and
    // clear the chosen effect.
    settingTransform = true;
    transform = Fx::TTransform();
    RotationEdit->setValue(0);
    ScaleXEdit->setValue(100);
    ScaleYEdit->setValue(100);
    SkewXEdit->setValue(0);
    SkewYEdit->setValue(0);
    cboxSyncSize->setChecked(true);
    Resample->setCurrentIndex(2);
    settingTransform = false;
}

int TfrmSpecialFX::strengthPosition() const
{
    return TrackBar->value();
}

// --- The effects list.

void TfrmSpecialFX::EffectsListClick()
{
    // A hue that was tried but not applied is taken back before the effect sees the picture. This
    // must come before the flag is cleared, because the function called restores the picture just
    // while the tool is on.
    GoCheckOnHueAdjustStatusAndResetOriginalImageEtAlIfAppropriate();
    bHueToolOn = false;
    hideToolControls();
    setToolDown(btnSetCropOn);
    const QString name = effectName(EffectsList);
    if (name.isEmpty())
        return;
    const FxEffects::TEffectEntry *entry = FxEffects::Find(name);
    if (!entry)
        return;
    // A neutral width in case the effect is refused below; an accepted effect sets its own width
    // further down. Neither has an effect once the user has typed a width.
    setFeatherByProgram(2);
    if (bSelectionMode && name == QLatin1String("Frame, Beveled")) {
        warn(QStringLiteral("\r\r  This effect cannot be applied to selections."));
        EffectsList->clearSelection();
        EffectsList->setCurrentRow(-1);
        // Returns before the wait cursor is set and before the counters change, so there is
        // nothing to undo here.
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblEffectStrength->setText(QStringLiteral("Effect Strength:"));
    // In selection mode Apply stays off until there is a selection. The release of the selection
    // drag enables it then.
    if (!btnApplyFX->isEnabled() && (!bSelectionMode || HasSelection()))
        btnApplyFX->setEnabled(true);
    // An effect and a transform are never pending together. Choosing an effect puts the transform
    // fields back to neutral, and previewTransform clears the effect in turn.
    ResetTheTransformStuff();
    bFilterEffectPending = bTransformPending = bProEffectPending = bOwnFilterPending = false;
    bUndoRestoresUncropped = false;
    const int index = EffectsList->currentRow();
    // Copied because the flag is cleared below, while the answer is still needed for the default
    // strength and for the frame width.
    const bool keepStrength = bKeepStrengthOnce;
    // Three clicks on Brighten count 1, 2, 3 while the preview keeps brightening, and Apply then
    // makes three passes. Grayscale has the rule No, so each click starts from the clean thumbnail
    // with the count at 1.
    if (index == iLastEffectIndex && entry->repeats != FxEffects::Repeats::No && !keepStrength)
        ++iEffectRepeatCount; // the preview keeps its processed picture
    else
        RollbackImagePreviewFromImagePreviewInvisAndResetEffectCounterTo1();
    iLastEffectIndex = index;
    // Exactly one of the flags is set after they were all cleared above.
    switch (entry->kind) {
    case FxEffects::Kind::ProEffect:
        bProEffectPending = true;
        break;
    case FxEffects::Kind::Filter:
        bFilterEffectPending = true;
        break;
    case FxEffects::Kind::OwnFilter:
        bOwnFilterPending = true;
        break;
    }
    if (entry->hasStrength()) {
        bKeepStrengthOnce = false;
        ShowOrHideEffectStrengthControls(true, entry->minStrength, entry->maxStrength);
        if (!keepStrength)
            TrackBar->setValue(entry->defaultStrength);
        // Written out here because the slider sends no signal when the new value equals the old
        // one, and the label would keep the text of an earlier effect.
        lblFXLevel->setText(QString::number(TrackBar->value()));
    } else {
        bKeepStrengthOnce = false;
        ShowOrHideEffectStrengthControls(false, 1, 100);
    }
    const bool isFrame = name.startsWith(QLatin1String("Frame, "));
    if (isFrame) {
        lblFrameWidth->setVisible(true);
        spineditFrameWidth->setVisible(true);
        if (!keepStrength) {
            // The spin box is visible by now, so its change handler would run EffectsListClick
            // again from inside this call.
            spineditFrameWidth->blockSignals(true);
            spineditFrameWidth->setValue(4);
            spineditFrameWidth->blockSignals(false);
        }
    }
    setFeatherByProgram(entry->feather);
    PImagePreviewUndo = PImagePreviewInvis;
    // One pass on top of what the preview already holds. Repeats build up click by click here, so
    // the count is not passed on.
    FxEffects::RunEffect(PImagePreview, name, strengthPosition(), spineditFrameWidth->value(), colourSwatch);
    lblPreviewImage->setPixmap(QPixmap::fromImage(PImagePreview));
    QApplication::restoreOverrideCursor();
}

void TfrmSpecialFX::btnApplyFXClick()
{
    // The effect is looked up by the selected text. With a transform pending the list has no
    // selection, the name is empty and `entry` is null, so the code below must test it.
    const QString name = effectName(EffectsList);
    const FxEffects::TEffectEntry *entry = FxEffects::Find(name);
    // Takes back an unapplied hue first, so that the undo copy saved below is the picture without
    // it.
    GoCheckOnHueAdjustStatusAndResetOriginalImageEtAlIfAppropriate();
    bHueToolOn = false;
    if (!bTransformPending && !entry)
        return;
    if (bSelectionMode && !EverythingIsOKforRegionOnlyToApplyEffectPlusResetSomeStuff())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    rCropMarquee = QRect();
    SaveUndoAndPreviewUndo();
    // Copies are taken because ResetTheTransformStuff clears the transform further down, before
    // the code there has finished asking about it.
    const bool transforming = bTransformPending;
    const Fx::TTransform pendingTransform = transform;
    // Own filters run once; the others as often as the effect was clicked in a row.
    const bool once = !entry || entry->kind == FxEffects::Kind::OwnFilter || name == QLatin1String("Grayscale") ||
        name == QLatin1String("Negative");
    // Five clicks on Sharpen run the filter five times on the full picture. Effects whose repeats
    // exist in the preview alone, such as Pixelate, run once here whatever the count.
    const int runs = once ? 1 : std::max(1, iEffectRepeatCount);
    const int strength = strengthPosition();
    const int frameWidth = spineditFrameWidth->value();
    const QColor swatch = colourSwatch;
    // One function for both kinds of work, so that it can run on the full picture or be handed to
    // runOnSelection for a piece of it. A transform that yields no picture counts as failed, and a
    // failing pass stops the repeats.
    auto process = [&](QImage &picture) {
        if (transforming) {
            picture = Fx::ApplyTransform(picture, pendingTransform, swatch);
            return !picture.isNull();
        }
        bool ok = true;
        for (int i = 0; i < runs && ok; ++i)
            ok = FxEffects::RunEffect(picture, name, strength, frameWidth, swatch);
        return ok;
    };
    // The work goes on in `target`; PImageOriginal is replaced near the end. A failure on the way
    // therefore leaves the working picture as it was.
    QImage target = PImageOriginal;
    bool ok = true;
    if (bSelectionMode && !transforming && name == QLatin1String("Frame, Solid")) {
        // The frame follows the selection's outline, inside it.
        target = PImageOriginal.copy();
        const QPainterPath outline = shapePath(iSelectionShapeKind, rSelectionBounds, FreehandPoints);
        QPainter p(&target);
        // A pen is centred on its line, so half of it falls outside the outline and is clipped
        // away. A frame width of 4 uses a pen of 8, of which the inner 4 pixels remain.
        p.setClipPath(outline);
        p.setPen(QPen(swatch, 2 * frameWidth));
        p.drawPath(outline);
    } else if (bSelectionMode) {
        target = runOnSelection(process, &ok);
    } else {
        ok = process(target);
    }
    if (transforming) {
        // The editor keeps no picture over its limit.
        if (target.width() > Fx::kMaxSide || target.height() > Fx::kMaxSide)
            target = Fx::ApplyIncomingLimit(target);
        // The fields go back to neutral so that the same transform is not applied a second time.
        // The button is switched off for the same reason, as nothing is pending any more.
        ResetTheTransformStuff();
        bTransformPending = false;
        if (!pendingTransform.isIdentity())
            btnApplyFX->setEnabled(false);
    }
    // Nothing was changed, so there is nothing to undo either. The undo button goes off although
    // the undo copy was already replaced above.
    if (!ok) {
        btnUndoLast->setEnabled(false);
        btnApplyFX->setEnabled(false);
        QApplication::restoreOverrideCursor();
        askMessage(QStringLiteral("SpecialFX - Message"),
                   QStringLiteral("\r\r  Problem applying effect (try to reload and retry)."), kGlyphInformation,
                   kButtonsOK);
        return;
    }
    PImageOriginal = target;
    PImageUncropUnhueMiscWorkAndChunkBrush = PImageOriginal;
    // The clean thumbnail now shows the changed picture, while the visible one keeps the effect
    // preview. The next rollback or a click on another effect starts from the new thumbnail.
    const QImage keepPreview = PImagePreview;
    PImagePreviewInvis = Fx::FitThumbnail(PImageOriginal);
    // The effect stays selected: the preview keeps showing it until it is rolled back.
    PImagePreview = entry && !transforming ? keepPreview : PImagePreviewInvis;
    lblPreviewImage->setPixmap(QPixmap::fromImage(PImagePreview));
    showMainPicture();
    UpdateSizeLabel();
    // Apply stays enabled after an effect, so pressing it again runs the effect on the changed
    // picture.
    btnUndoLast->setEnabled(true);
    bUndoRestoresUncropped = false;
    QApplication::restoreOverrideCursor();
}

// --- Transform.

void TfrmSpecialFX::transformEditChanged(QSpinBox *edit)
{
    // Setting the second scale below makes that field report a change and call this method again.
    // The flag ends that inner call.
    if (settingTransform)
        return;
    settingTransform = true;
    if (cboxSyncSize->isChecked() && (edit == ScaleXEdit || edit == ScaleYEdit)) {
        // Locked aspect: both scales follow the one edited (the larger when the box is ticked).
        const int v = edit == ScaleXEdit ? ScaleXEdit->value() : ScaleYEdit->value();
        ScaleXEdit->setValue(v);
        ScaleYEdit->setValue(v);
    }
    settingTransform = false;
    // The whole transform is read back from the fields, whichever one changed, so fields and
    // transform cannot drift apart.
    transform.scaleX = ScaleXEdit->value();
    transform.scaleY = ScaleYEdit->value();
    transform.rotation = RotationEdit->value();
    transform.skewX = SkewXEdit->value();
    transform.skewY = SkewYEdit->value();
    transform.resample = Resample->currentIndex();
    previewTransform();
}

void TfrmSpecialFX::previewTransform()
{
    // The effect is dropped without rolling its counter back. The row number -1 makes the next
    // effect click start over, and the preview is replaced a few lines below.
    EffectsList->clearSelection();
    iLastEffectIndex = -1;
    ShowOrHideEffectStrengthControls(false, 1, 100);
    bFilterEffectPending = bProEffectPending = bOwnFilterPending = false;
    bUndoRestoresUncropped = false;
    bTransformPending = !transform.isIdentity();
    Fx::TTransform shown = transform;
    // Starts from the clean thumbnail for each edit, so turning to 10 and then to 20 shows 20
    // degrees and not 30. The result is fitted again because scaling or turning can make it larger
    // than the preview.
    PImagePreview = Fx::FitThumbnail(Fx::ApplyTransform(PImagePreviewInvis, shown, colourSwatch));
    lblPreviewImage->setPixmap(QPixmap::fromImage(PImagePreview));
    // With the fields back at neutral there is nothing to apply, so the button goes off again.
    btnApplyFX->setEnabled(bTransformPending);
}

// --- Undo and reset.

void TfrmSpecialFX::btnUndoLastClick()
{
    // Undo is offered once: the button stays off until the next change saves a new copy.
    btnUndoLast->setEnabled(false);
    // After a crop the picture comes from the working copy, which the crop filled with the
    // uncropped picture. Other changes overwrite that copy with their own result and rely on
    // PImageUndo instead.
    PImageOriginal = bUndoRestoresUncropped ? PImageUncropUnhueMiscWorkAndChunkBrush : PImageUndo;
    rCropMarquee = QRect();
    ResetInvisibleAndVisiblePreviewImageAndFlags();
    iEffectRepeatCount = 1;
    PImageUncropUnhueMiscWorkAndChunkBrush = PImageOriginal;
    bUndoRestoresUncropped = false;
    showMainPicture();
    UpdateSizeLabel();
}

void TfrmSpecialFX::btnResetClick()
{
    // The tool is put away before the question, so this happens even when the answer is No. An
    // unapplied hue is taken back by it.
    setToolDown(btnSetCropOn);
    hideToolControls();
    const int answer =
        askMessage(QStringLiteral("SpecialFX - Confirm Reset"),
                   QStringLiteral("\r        Reset picture to original?\r\r        (any changes will be lost)"),
                   kGlyphQuestion, kButtonsYesNo);
    if (answer != kResultYes)
        return;
    // Checking the button calls SetZoom through its signal.
    if (iZoomPercent != 100)
        rbZoom100->setChecked(true);
    if (bSelectionMode)
        btnApplyEffectToRegionOnlyClick();
    // The fields and flags are cleared before the picture is taken, so the old marquee is not
    // drawn over it.
    ResetStartupValuesStuff();
    takePicture(OpeningPicture);
    // Drops the saved thumbnail, which belonged to the picture that was just replaced.
    PImagePreviewUndo = QImage();
    btnUndoLast->setEnabled(false);
    btnApplyFX->setEnabled(false);
}

// --- Files and outputs.

void TfrmSpecialFX::btnOpenPictureFileClick()
{
    // The selection belongs to the current picture. It is erased before the file dialog opens, so
    // it is gone even if the user then cancels.
    if (bSelectionMode && HasSelection())
        SpeedButtonEraseClick();
    if (MagicPasteShown()) {
        const int answer = askMessage(QStringLiteral("SpecialFX - Warning"),
                                      QStringLiteral("\rYou must close the Magic Paste panel before opening a new "
                                                     "picture.\r\r(Press 'Yes' to close the Magic Paste panel and "
                                                     "continue)\r"),
                                      kGlyphWarning, kButtonsYesNo);
        if (answer != kResultYes)
            return;
        btnCloseMagicPanelClick();
    }
    if (iZoomPercent != 100)
        rbZoom100->setChecked(true);
    // The first folder set wins: the last one opened from, the last one saved to, then the one
    // from the opener. A folder that no longer exists is dropped, which leaves the start folder to
    // the dialog.
    QString folder = sLastFXOpenDir;
    if (folder.isEmpty())
        folder = sLastPicSaveDir;
    if (folder.isEmpty())
        folder = Context.pictureSaveDir;
    if (!QFileInfo(folder).isDir())
        folder.clear();
    // While the flag is set, keyReleaseEvent ignores keys. Otherwise the release of a key pressed
    // in the dialog could reach the editor and start a command there.
    bFXModalUp = true;
    const QString chosen = FileDialogs::openFileName(
        this, QStringLiteral("SpecialFX - Open a Picture File"), folder,
        QStringLiteral("Picture Files (*.jpg *.jpeg *.bmp *.gif *.png *.ico *.psd *.pdd *.psp *.tif *.tiff *.dib *.jpe "
                       "*.jfif);;All Files (*)"));
    bFXModalUp = false;
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    // Remembered before the file is read, so the next dialog starts here even if this file turns
    // out to be no picture.
    if (info.absoluteDir().exists())
        sLastFXOpenDir = info.absolutePath();
    // A named pipe, a device or a file past the picture limit is refused at once, with the reason.
    const PictureRead read = ReadPicture(chosen);
    // A missing file ends quietly, while a refused one is reported with its reason. A file that
    // was read but holds no picture goes on with a null image, which is dealt with after the
    // question.
    if (read.file == FileRead::Missing)
        return;
    if (read.refused()) {
        warn(QStringLiteral("\r\r") + read.problem);
        return;
    }
    const QByteArray format = read.format.toUpper();
    const QImage &picture = read.image;
    // The opener may leave this function empty. It receives a text such as "PNG: 2048 bytes, 300 w
    // x 200 h".
    if (Context.showPictureInformation) {
        if (picture.isNull()) {
            Context.showPictureInformation(QStringLiteral("(unknown type)"));
        } else {
            QString kind = QStringLiteral("unknown type: ");
            if (format == "JPEG" || format == "JPG")
                kind = QStringLiteral("JPG: ");
            else if (format == "GIF" || format == "PNG" || format == "BMP")
                kind = QString::fromLatin1(format) + QStringLiteral(": ");
            Context.showPictureInformation(kind + QString::number(read.fileBytes) + QStringLiteral(" bytes, ") +
                                           QString::number(picture.width()) + QStringLiteral(" w x ") +
                                           QString::number(picture.height()) + QStringLiteral(" h"));
        }
    }
    const int answer = askMessage(
        QStringLiteral("SpecialFX - Picture Options"),
        QStringLiteral("\rReplace current picture with this one?  (any changes you've made to the current picture will "
                       "be lost)\r\r(Pressing 'No' will load the picture in the Magic Paste panel, allowing you to "
                       "size, blend, and insert this new picture into the current one)\r"),
        kGlyphQuestion, kButtonsYesNoCancel);
    // Cancel, or closing the box, leaves the picture as it is. The selection mode is left just
    // below, after this answer is known.
    if (answer != kResultYes && answer != kResultNo)
        return;
    if (bSelectionMode)
        btnApplyEffectToRegionOnlyClick();
    if (answer == kResultNo) {
        LoadMagicPaste(picture); // a picture that cannot be read loads nothing
        return;
    }
    if (picture.isNull()) {
        warn(QStringLiteral("\r\r        Image load error."));
        return;
    }
    bFromHiddenImage = true;
    // Reset now leads back to this file and no longer to the picture the editor was opened with.
    OpeningPicture = picture;
    ResetStartupValuesStuff();
    takePicture(picture);
    btnUndoLast->setEnabled(false);
    btnApplyFX->setEnabled(false);
}

// Gives the name to write and, if `format` is not null, the format for it. "photo.PNG" stays as it
// is with format png, "photo" becomes "photo.jpg", and "photo.xyz" becomes "photo.xyz.jpg", both
// as jpeg. The comparison is made in lower case, but the name keeps its own spelling.
QString TfrmSpecialFX::SaveAsFileName(const QString &chosen, QByteArray *format)
{
    // The final extension chooses the format when it names one the editor writes; JPEG goes
    // through our own JPEG writer, every other format through Qt's image writers. Any other
    // name (none, or an extension no writer knows) is saved as JPEG with ".jpg" appended.
    const QByteArray suffix = QFileInfo(chosen).suffix().toLower().toLatin1();
    QByteArray chosenFormat;
    if (suffix == "jpg" || suffix == "jpeg")
        chosenFormat = "jpeg";
    else if (!suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix))
        chosenFormat = suffix;
    if (format)
        *format = chosenFormat.isEmpty() ? QByteArray("jpeg") : chosenFormat;
    return chosenFormat.isEmpty() ? chosen + QStringLiteral(".jpg") : chosen;
}

bool TfrmSpecialFX::SaveGraphicAsJPEGFile(const QImage &picture, const QString &fileName, int quality)
{
    return WriteJpegFile(picture, fileName, quality);
}

void TfrmSpecialFX::btnStoreModifiedImageClick()
{
    QString folder = !sLastPicSaveDir.isEmpty() ? sLastPicSaveDir : Context.pictureSaveDir;
    // The folder is created if need be, so that the dialog can start in it.
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    bFXModalUp = true;
    const QString chosen = FileDialogs::saveFileName(
        this, QStringLiteral("SpecialFX - Save Picture As"), QDir(folder).filePath(QStringLiteral("picture")),
        QStringLiteral("JPEG Image (*.jpg);;Bitmap Image (*.bmp);;PNG Image (*.png);;All files (*)"),
        QStringLiteral("jpg"));
    bFXModalUp = false;
    if (chosen.isEmpty())
        return;
    QByteArray format;
    // The name may have gained an extension, so it is this one that is written and reported, not
    // the chosen one.
    const QString fileName = SaveAsFileName(chosen, &format);
    bool saved = false;
    if (format == "jpeg") {
        saved = SaveGraphicAsJPEGFile(PImageOriginal, fileName, 95);
    } else if (QDir().mkpath(QFileInfo(fileName).absolutePath())) {
        // A bitmap keeps its 24-bit form; the other formats take the picture as it is.
        const QImage picture = format == "bmp" ? PImageOriginal.convertToFormat(QImage::Format_RGB888) : PImageOriginal;
        QImageWriter writer(fileName, format);
        saved = writer.write(picture);
    }
    // Both writers report through the same flag, and a folder that could not be created counts as
    // a failed save as well.
    if (!saved)
        warn(QStringLiteral("\r\r  The picture could not be saved as:\r\r  ") + QDir::toNativeSeparators(fileName));
}

// Gives the largest size with the picture's proportions that fits the page, or an empty size for
// an empty picture. A picture smaller than the page both ways is first enlarged along its longer
// side, then cut back where that went too far. A 900 x 800 picture on a 1000 x 810 page grows to
// 1000 x 889 and then shrinks to 911 x 810.
QSize TfrmSpecialFX::PrintSize(QSize picture, QSize page)
{
    double w = picture.width();
    double h = picture.height();
    if (w <= 0 || h <= 0)
        return {};
    const double ratio = w / h;
    if (page.width() > w && page.height() > h) {
        if (h <= w) {
            w = page.width();
            h = w / ratio;
        } else {
            h = page.height();
            w = h * ratio;
        }
    }
    // These two tests run for pictures that were too large from the start as well. A 1200 x 100
    // picture on a 1000 x 800 page becomes 1000 x 83.
    if (page.width() < w) {
        w = page.width();
        h = w / ratio;
    }
    if (page.height() < h) {
        h = page.height();
        w = h * ratio;
    }
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

void TfrmSpecialFX::btnPrintClick()
{
    bFXModalUp = true;
    QPrinter printer(QPrinter::HighResolution);
    if (RunPrintDialog(printer, this)) {
        QPainter painter;
        // begin fails when the printer or its output file cannot be opened, and nothing may be
        // painted then.
        if (painter.begin(&printer)) {
            // The viewport is measured in the printer's own dots, usually far more than the
            // picture has pixels, so the picture is enlarged to fill the page and not printed at
            // the size of a stamp.
            const QSize size = PrintSize(PImageOriginal.size(), painter.viewport().size());
            painter.drawImage(QRect(QPoint(0, 0), size), PImageOriginal);
            painter.end();
        } else {
            bFXModalUp = false;
            warn(QStringLiteral("\r\r  The picture could not be printed."));
        }
    }
    bFXModalUp = false;
}

void TfrmSpecialFX::btnCopyToClipboardClick()
{
    // The whole working picture is copied, even when a selection is shown.
    QApplication::clipboard()->setImage(PImageOriginal);
    btnReset->setEnabled(false);
}

void TfrmSpecialFX::btnInsertBackIntoWebPageClick()
{
    // InvokeSpecialFXForPagePicture saves the picture for this result alone; any other way of
    // closing leaves the page as it was.
    done(kFxResultBackToPage);
}

// --- Tools.

void TfrmSpecialFX::hideToolControls()
{
    // Tools call this first and then show their own controls. The picture mover is in the list
    // because it belongs to one tool; the text panel is not, and setToolDown hides it.
    for (QWidget *w : std::initializer_list<QWidget *> {
             comboFillType, lblAmountSlider, trackAmountSlider, lblTransparency, trackAmountTransparency, lblFirstValue,
             spineditAdjust, btnApplyHue, lblFillorBrushType, comboPenType, comboAirbrushShape, comboCloneBrushShape,
             lblToolInstructions, pnlShapeOptions, pnlPicMover })
        w->setVisible(false);
}

// The one place where tools exclude each other; the mouse handlers read these checks to find the
// tool. setChecked does not emit clicked, so no tool's click handler runs from here.
void TfrmSpecialFX::setToolDown(QToolButton *button)
{
    // Leaving the hue tool takes back a hue that was not applied. btnApplyHueClick therefore marks
    // the hue as settled before it comes here.
    if (button != btnHue) {
        GoCheckOnHueAdjustStatusAndResetOriginalImageEtAlIfAppropriate();
        bHueToolOn = false;
    }
    for (QToolButton *b : { btnSetCropOn, btnFloodFill, btnText, btnHue, btnEnlargeCanvas, btnPaintbrush, btnAirbrush,
                            btnCloneBrush, btnRectDraw, btnDragToCopy, btnRepositionPicture })
        b->setChecked(b == button);
    if (button != btnText)
        pnlTextPlace->setVisible(false);
    if (button != btnRepositionPicture)
        pnlPicMover->setVisible(false);
    // A tool that wants another cursor has to set it after this call.
    PImageOriginalView->setCursor(button == btnFloodFill ? Qt::PointingHandCursor : Qt::CrossCursor);
}

void TfrmSpecialFX::btnSetCropOnClick()
{
    hideToolControls();
    setToolDown(btnSetCropOn);
}

void TfrmSpecialFX::btnFloodFillClick()
{
    hideToolControls();
    if (!btnFloodFill->isChecked()) {
        // A second click on the armed tool turns it off: Crop is the tool again.
        setToolDown(btnSetCropOn);
        // Set after setToolDown, which has just put the cross cursor there.
        PImageOriginalView->setCursor(Qt::ArrowCursor);
        return;
    }
    setToolDown(btnFloodFill);
    EffectsList->clearSelection();
    iLastEffectIndex = -1;
    ShowOrHideEffectStrengthControls(false, 1, 100);
    iEffectRepeatCount = 1;
    // With the bucket armed there is no effect to apply.
    btnApplyFX->setEnabled(false);
    comboFillType->setVisible(true);
    lblFillorBrushType->setText(QStringLiteral("Fill Type"));
    lblFillorBrushType->setVisible(true);
    lblAmountSlider->setText(QStringLiteral("Tolerance"));
    // Changing the range and value calls the slider's handlers, but by now neither the hue tool
    // nor a brush is armed, so they do nothing. The bucket reads the slider when it fills.
    trackAmountSlider->setRange(0, 255);
    trackAmountSlider->setValue(70);
    trackAmountSlider->setPageStep(10);
    lblTransparency->setText(QStringLiteral("Transparency"));
    trackAmountTransparency->setRange(0, 99);
    trackAmountTransparency->setValue(25);
    trackAmountTransparency->setPageStep(5);
    for (QWidget *w : std::initializer_list<QWidget *> { lblAmountSlider, trackAmountSlider, lblTransparency,
                                                         trackAmountTransparency })
        w->setVisible(true);
}

void TfrmSpecialFX::shapeColorClick()
{
    // The colour travels as text: result 1 with the colour's name for a choice, 0 with no text for
    // a cancel. The code below checks both the number and the text.
    bFXModalUp = true;
    ModalRequest r;
    r.kind = QStringLiteral("color");
    r.title = QStringLiteral("Color");
    r.initial = colourSwatch.name();
    ModalAnswer cancelled;
    const ModalAnswer a = ModalSeam::run(
        r,
        [&] {
            ModalAnswer answer;
            const QColor c = QColorDialog::getColor(colourSwatch, this, QStringLiteral("Color"));
            answer.result = c.isValid() ? 1 : 0;
            answer.text = c.isValid() ? c.name() : QString();
            return answer;
        },
        cancelled);
    bFXModalUp = false;
    // QColor is invalid for an empty or unreadable text, in which case the former colour stays.
    const QColor chosen(a.text);
    if (a.result != 1 || !chosen.isValid())
        return;
    colourSwatch = chosen;
    shapeColor->setIcon(swatchPixmap(colourSwatch));
    // The solid frame is drawn in this colour, so its preview is made again. The flag keeps the
    // frame width the user has set.
    if (spineditFrameWidth->isVisible() && effectName(EffectsList) == QLatin1String("Frame, Solid")) {
        RollbackImagePreviewFromImagePreviewInvisAndResetEffectCounterTo1();
        bKeepStrengthOnce = true;
        EffectsListClick();
    }
}

// Changes the view alone; the picture keeps its pixels. The percentage has to be a multiple of 100
// and at least 100, because the mouse handlers divide by percent / 100 in integers, and 50 would
// make that a division by zero.
void TfrmSpecialFX::SetZoom(int percent)
{
    iZoomPercent = percent;
    showMainPicture();
}

// Counts the right and bottom edges as inside: on a picture 300 wide, x = 300 passes although the
// last column is 299. That suits marks and brush centres. Code that reads the pixel itself must
// test more strictly, as the bucket does.
bool TfrmSpecialFX::isPointOnPicture(int x, int y) const
{
    return x >= 0 && y >= 0 && x <= PImageOriginal.width() && y <= PImageOriginal.height();
}

// Also allows the edge itself, so that a drag can take in the last row and column.
void TfrmSpecialFX::clampToPicture(int &x, int &y) const
{
    x = std::clamp(x, 0, PImageOriginal.width());
    y = std::clamp(y, 0, PImageOriginal.height());
}

// --- The mouse on the picture.

void TfrmSpecialFX::PImageOriginalMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    // Positions arrive in the control's pixels. At zoom 4 the position 403 is picture column 100.
    const int zoom = iZoomPercent / 100;
    x /= zoom;
    y /= zoom;
    if (btnEnlargeCanvas->isChecked() || btnText->isChecked() || btnHue->isChecked() ||
        btnRepositionPicture->isChecked())
        return; // these tools work at the release or through their own controls
    // The tools are tested in turn and each one returns, so what follows the brushes is the
    // bucket, then the selection, then crop. A new tool needs its branch before those last ones.
    if (btnAirbrush->isChecked()) {
        // One undo copy for the whole stroke: the dabs made while moving do not save again, so
        // undo takes back the complete stroke.
        SaveUndoAndPreviewUndo();
        if (isPointOnPicture(x, y)) {
            Fx::AirBrushDab(PImageOriginal, x, y, iAirBrushSize, airBrushShape, colourSwatch, iAirBrushIntensity,
                            airBrushSeed);
            showMainPicture();
        }
        return;
    }
    if (btnCloneBrush->isChecked()) {
        if (!isPointOnPicture(x, y))
            return;
        if (shift & Qt::AltModifier) {
            iCloneOriginX = x;
            iCloneOriginY = y;
            // Dropping the old source keeps the move handler from painting until the next press
            // has built a new one for this origin.
            PImageClone = QImage();
            lblToolInstructions->setVisible(false);
            return;
        }
        if (iCloneOriginX < 0)
            return; // nothing to copy from yet
        // Saved after the tests above, so setting the origin does not use up the undo step.
        SaveUndoAndPreviewUndo();
        // The clone source: the picture shifted so that the press point shows the origin.
        PImageClone = PImageOriginal.copy();
        {
            QPainter p(&PImageClone);
            // With the origin at (50, 60) and a press at (200, 100) the picture is drawn shifted
            // by (150, 40), so its pixel (50, 60) lies at (200, 100). The stroke can then read the
            // source at the very position it paints. The source is a copy from before the stroke,
            // so the stroke does not pick up its own paint.
            p.drawImage(QPoint(x - iCloneOriginX, y - iCloneOriginY), PImageOriginal);
        }
        const int item = comboCloneBrushShape->currentIndex();
        if (item >= 0 && item < int(std::size(kCloneBrushShapes)))
            CloneBrush.SetShape(kCloneBrushShapes[item]);
        // The brush is set from the controls at each press, so changes made between strokes take
        // effect with the next one.
        CloneBrush.SetSize(spineditAdjust->value());
        CloneBrush.SetIntensity(trackAmountSlider->value());
        CloneBrush.PaintCloneAt(PImageOriginal, x, y, PImageClone, x, y);
        // Tells the release that there is a stroke to finish. After a mere Alt+click it stays
        // false.
        bCloneStrokePainted = true;
        showMainPicture();
        return;
    }
    if (btnRectDraw->isChecked()) {
        SaveUndoAndPreviewUndo();
        iShapeAnchorX = iShapeLastX = x;
        iShapeAnchorY = iShapeLastY = y;
        lblCoordsWidth->setText(QStringLiteral("w: 0"));
        lblCoordsHeight->setText(QStringLiteral("h: 0"));
        // The picture without the new shape. Each move starts from this copy again, so the shape
        // can be stretched without leaving its earlier stages behind.
        PImageUncropUnhueMiscWorkAndChunkBrush = PImageOriginal;
        bShapeGesture = true;
        return;
    }
    if (btnPaintbrush->isChecked()) {
        SaveUndoAndPreviewUndo();
        iLastStrokeX = iLastStrokeY = -1; // the stroke starts at the first point reached with the button down
        if (isPointOnPicture(x, y)) {
            // A line from the point to itself leaves a dot, because the pen has round ends. A
            // single click therefore paints.
            paintStroke(QPoint(x, y), QPoint(x, y));
            showMainPicture();
        } else {
            iLastStrokeX = iLastStrokeY = -1;
        }
        return;
    }
    // Tests the real shape and not its bounds, so a corner beside an ellipse counts as outside.
    const bool inSelection =
        HasSelection() && shapePath(iSelectionShapeKind, rSelectionBounds, FreehandPoints).contains(QPointF(x, y));
    if (btnFloodFill->isChecked() && (!bSelectionMode || inSelection)) {
        SaveUndoAndPreviewUndo();
        // The press arms the bucket and the release fills. In selection mode a press outside the
        // selection does not come here and starts a new selection instead.
        bBucketPressed = true;
        return;
    }
    if (bSelectionMode) {
        // A new selection replaces the one there was.
        SpeedButtonEraseClick();
        if (!isPointOnPicture(x, y))
            return;
        bSelectionGesture = true;
        iMarqueeAnchorX = x;
        iMarqueeAnchorY = y;
        if (iSelectionShapeKind == 8)
            FreehandPoints << QPoint(x, y);
        // A rectangle of 0 x 0 is null to Qt, so HasSelection stays false until the mouse has
        // moved.
        rSelectionBounds = QRect(x, y, 0, 0);
        lblCoordsWidth->setText(QStringLiteral("w: 0"));
        lblCoordsHeight->setText(QStringLiteral("h: 0"));
        return;
    }
    // Crop, or drag-to-copy (which changes nothing to undo).
    if (!btnDragToCopy->isChecked())
        SaveUndoAndPreviewUndo();
    // The press clears the old band. The copy made below is what undo returns to after a crop.
    rCropMarquee = QRect();
    iMarqueeAnchorX = x;
    iMarqueeAnchorY = y;
    bCropGesture = true;
    lblCoordsWidth->setText(QStringLiteral("w: 0"));
    lblCoordsHeight->setText(QStringLiteral("h: 0"));
    PImageUncropUnhueMiscWorkAndChunkBrush = PImageOriginal;
    PImageOriginalView->setMarquee(rCropMarquee);
}

void TfrmSpecialFX::PImageOriginalMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y)
{
    const int zoom = iZoomPercent / 100;
    x /= zoom;
    y /= zoom;
    // For this tool the labels tell how far the mover is from the picture's corner and not where
    // the mouse is.
    if (btnRepositionPicture->isChecked()) {
        const QPoint at = PicMoverOffset();
        x = at.x();
        y = at.y();
    }
    lblCoordsX->setText(QStringLiteral("x:") + QString::number(x));
    lblCoordsY->setText(QStringLiteral("y:") + QString::number(y));
    if (btnAirbrush->isChecked()) {
        // One dab for each move reported. The dabs are not joined, so a quick movement leaves
        // gaps, and going slowly over a spot makes the colour denser.
        if (isPointOnPicture(x, y) && (buttons & Qt::LeftButton)) {
            Fx::AirBrushDab(PImageOriginal, x, y, iAirBrushSize, airBrushShape, colourSwatch, iAirBrushIntensity,
                            airBrushSeed);
            showMainPicture();
        }
        return;
    }
    if (btnCloneBrush->isChecked()) {
        // Both tests are needed: there must be an origin, and a press must have built the source
        // from it.
        if (isPointOnPicture(x, y) && (buttons & Qt::LeftButton) && iCloneOriginX >= 0 && !PImageClone.isNull()) {
            CloneBrush.PaintCloneAt(PImageOriginal, x, y, PImageClone, x, y);
            bCloneStrokePainted = true;
            showMainPicture();
        }
        return;
    }
    if (btnRectDraw->isChecked()) {
        // Only a drag with the left button alone draws; the shape stays within the picture.
        if (!bShapeGesture || buttons != Qt::LeftButton || shift != Qt::NoModifier)
            return;
        clampToPicture(x, y);
        // Puts back the picture from the press before drawing, so there is one shape on it and not
        // one for each position passed.
        PImageOriginal = PImageUncropUnhueMiscWorkAndChunkBrush;
        Fx::DrawShape(PImageOriginal, iShapeKind, QPoint(iShapeAnchorX, iShapeAnchorY), QPoint(x, y), ShapeStyle());
        iShapeLastX = x;
        iShapeLastY = y;
        lblCoordsWidth->setText(QStringLiteral("w:") + QString::number(std::abs(x - iShapeAnchorX)));
        lblCoordsHeight->setText(QStringLiteral("h:") + QString::number(std::abs(y - iShapeAnchorY)));
        showMainPicture();
        return;
    }
    if (btnPaintbrush->isChecked()) {
        // A stroke joins the points reached with the button down.
        if (isPointOnPicture(x, y) && (buttons & Qt::LeftButton) && iLastStrokeX >= 0) {
            paintStroke(QPoint(iLastStrokeX, iLastStrokeY), QPoint(x, y));
            showMainPicture();
        }
        // Recorded even without a button and beside the picture. A negative position means that
        // the next point starts afresh rather than being joined.
        iLastStrokeX = x;
        iLastStrokeY = y;
        return;
    }
    if (bSelectionGesture && (buttons & Qt::LeftButton)) {
        clampToPicture(x, y);
        if (iSelectionShapeKind == 8) {
            // Points that repeat are skipped, which is common at high zoom where several mouse
            // positions fall on one pixel. The list has a first point from the press, so last()
            // has something to return.
            if (FreehandPoints.size() < kMaxFreehandPoints && FreehandPoints.last() != QPoint(x, y))
                FreehandPoints << QPoint(x, y);
            rSelectionBounds = FreehandPoints.boundingRect();
        } else {
            // Both corners belong to the rectangle, so its width is one more than the distance: an
            // anchor at 10 and a mouse at 30 give 21. The release takes that 1 off again when it
            // measures the selection.
            rSelectionBounds = QRect(QPoint(std::min(iMarqueeAnchorX, x), std::min(iMarqueeAnchorY, y)),
                                     QPoint(std::max(iMarqueeAnchorX, x), std::max(iMarqueeAnchorY, y)));
        }
        lblCoordsWidth->setText(QStringLiteral("w:") + QString::number(rSelectionBounds.width()));
        lblCoordsHeight->setText(QStringLiteral("h:") + QString::number(rSelectionBounds.height()));
        showSelection();
        return;
    }
    if (btnFloodFill->isChecked() || !bCropGesture || buttons != Qt::LeftButton)
        return;
    clampToPicture(x, y);
    // Here the far edge is taken one less, so 10 to 30 gives the columns 10 to 29, which are 20.
    // With no movement both sides measure 0 and the rectangle is null, which the release reads as
    // no crop.
    rCropMarquee = QRect(QPoint(std::min(iMarqueeAnchorX, x), std::min(iMarqueeAnchorY, y)),
                         QPoint(std::max(iMarqueeAnchorX, x) - 1, std::max(iMarqueeAnchorY, y) - 1));
    lblCoordsWidth->setText(QStringLiteral("w:") + QString::number(std::abs(x - iMarqueeAnchorX)));
    lblCoordsHeight->setText(QStringLiteral("h:") + QString::number(std::abs(y - iMarqueeAnchorY)));
    PImageOriginalView->setMarquee(rCropMarquee);
}

void TfrmSpecialFX::PImageOriginalMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    const int zoom = iZoomPercent / 100;
    x /= zoom;
    y /= zoom;
    // Reached by a release beside the mover; drags of the mover itself are handled in eventFilter.
    if (btnRepositionPicture->isChecked()) {
        // The picture moves by its mover only.
        warn(QStringLiteral("\r\rClick and drag within the picture's boundaries to relocate it."));
        return;
    }
    // The brushes and shapes have painted already, so the release just takes over the result: the
    // working copy and thumbnails follow the picture, and undo returns to the copy saved at the
    // press.
    if (btnPaintbrush->isChecked() || btnAirbrush->isChecked() || (btnRectDraw->isChecked() && bShapeGesture) ||
        (btnCloneBrush->isChecked() && bCloneStrokePainted)) {
        bShapeGesture = false;
        bCloneStrokePainted = false;
        PImageUncropUnhueMiscWorkAndChunkBrush = PImageOriginal;
        ResetInvisibleAndVisiblePreviewImageAndFlags();
        btnUndoLast->setEnabled(true);
        bUndoRestoresUncropped = false;
        iLastStrokeX = iLastStrokeY = -1;
        return;
    }
    // A clone press that painted nothing, such as setting the origin, ends here and must not go on
    // to the crop.
    if (btnCloneBrush->isChecked() || btnRectDraw->isChecked())
        return;
    if (btnEnlargeCanvas->isChecked()) {
        // The new size is where the click was, so it is limited by the visible area as well as by
        // the largest picture. The position is in picture pixels, which works because arming the
        // tool sets zoom 1.
        const int widthLimit = std::min(Fx::kMaxSide, ScrollBox1->viewport()->width());
        const int heightLimit = std::min(Fx::kMaxSide, ScrollBox1->viewport()->height());
        if (x > widthLimit || x < 1 || y > heightLimit || y < 1) {
            warn(QStringLiteral("\r\r    Canvas enlarge error. (No action taken)"));
        } else if (x <= PImageOriginal.width() && y <= PImageOriginal.height()) {
            warn(QStringLiteral("\r\rThe point clicked was within the current picture's canvas.  To reduce the canvas "
                                "size click the 'Crop Button'."));
        } else {
            // Saved once the click is known to be good, so a refused click does not replace the
            // undo copy.
            SaveUndoAndPreviewUndo();
            PImageOriginal = Fx::EnlargeCanvas(PImageOriginal, QSize(x, y));
            PImageUncropUnhueMiscWorkAndChunkBrush = PImageOriginal;
            ResetInvisibleAndVisiblePreviewImageAndFlags();
            showMainPicture();
            btnUndoLast->setEnabled(true);
            bUndoRestoresUncropped = false;
            UpdateSizeLabel();
        }
        return;
    }
    if (bSelectionGesture) {
        bSelectionGesture = false;
        clampToPicture(x, y);
        bool keep;
        if (iSelectionShapeKind == 8) {
            // Two points make no outline; three or more close back to the first.
            keep = FreehandPoints.size() > 2;
            // Points may lie on the right or bottom edge, one beyond the last pixel. The bounds
            // are cut to the picture because they are used to copy pixels.
            rSelectionBounds = FreehandPoints.boundingRect().intersected(QRect(QPoint(0, 0), PImageOriginal.size()));
        } else {
            // Worked out again from the release point, so a click without a move gives a rectangle
            // of one pixel and is refused below. A drag of 5 by 3 measures 8 and is dropped, and
            // one of 5 by 4 measures 9 and is kept.
            rSelectionBounds = QRect(QPoint(std::min(iMarqueeAnchorX, x), std::min(iMarqueeAnchorY, y)),
                                     QPoint(std::max(iMarqueeAnchorX, x), std::max(iMarqueeAnchorY, y)));
            // A shape must measure more than 8 pixels (width and height together) to be kept.
            keep = rSelectionBounds.width() - 1 + rSelectionBounds.height() - 1 > 8;
        }
        if (!keep)
            SpeedButtonEraseClick();
        showSelection();
        // The effect or transform may have been chosen before there was a selection, when Apply
        // was off.
        if (keep && (!effectName(EffectsList).isEmpty() || bTransformPending))
            btnApplyFX->setEnabled(true);
        return;
    }
    if (btnFloodFill->isChecked()) {
        // A stricter test than isPointOnPicture, since the pixel at this point is read below.
        if (!bBucketPressed || x < 0 || y < 0 || x >= PImageOriginal.width() || y >= PImageOriginal.height())
            return;
        bBucketPressed = false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A deep copy, because the fill writes into it while the unfilled picture is still needed
        // for blending the selection's edge.
        QImage filled = PImageOriginal.copy();
        const QColor seed = filled.pixelColor(x, y);
        // The slider values become fractions: a tolerance of 70 is passed as 0.7 and a
        // transparency of 25 as 0.25. The colour under the click decides which area is filled.
        Fx::FloodFill(filled, x, y, colourSwatch, seed, trackAmountSlider->value() / 100.0,
                      std::max(0, comboFillType->currentIndex()), 0.5, trackAmountTransparency->value() * 0.01);
        if (bSelectionMode) {
            // The fill itself knows nothing of the selection and may run past it. This puts just
            // the part inside back onto the old picture.
            const QImage inside = PutProcessedIntoSelection(filled, PImageOriginal);
            if (!inside.isNull())
                filled = inside;
        }
        PImageOriginal = filled;
        PImageUncropUnhueMiscWorkAndChunkBrush = PImageOriginal;
        ResetInvisibleAndVisiblePreviewImageAndFlags();
        showMainPicture();
        btnUndoLast->setEnabled(true);
        bUndoRestoresUncropped = false;
        QApplication::restoreOverrideCursor();
        return;
    }
    if (!bCropGesture)
        return;
    bCropGesture = false;
    clampToPicture(x, y);
    // The band is copied and cleared at once, so it disappears from the view even when nothing is
    // cropped.
    const QRect band = rCropMarquee;
    rCropMarquee = QRect();
    PImageOriginalView->setMarquee(rCropMarquee);
    // A release without a drag, or a band with nothing inside its outline, crops nothing.
    const QRect inside = band.isNull()
        ? QRect()
        : Fx::CropInside(band.left(), band.top(), band.right() + 1, band.bottom() + 1, PImageOriginal.size());
    if (inside.isEmpty())
        return;
    // Uses the same band as the crop, but hands the piece to the Magic Paste panel and leaves the
    // picture and its undo copy alone.
    if (btnDragToCopy->isChecked()) {
        CopyPaste(PImageOriginal.copy(inside));
        return;
    }
    bFilterEffectPending = bTransformPending = bProEffectPending = bOwnFilterPending = false;
    ResetTheTransformStuff();
    // Keeps the uncropped picture for undo; the flag set at the end makes btnUndoLastClick take it
    // from here.
    PImageUncropUnhueMiscWorkAndChunkBrush = PImageOriginal;
    PImageOriginal = PImageOriginal.copy(inside);
    ResetInvisibleAndVisiblePreviewImageAndFlags();
    RollbackImagePreviewFromImagePreviewInvisAndResetEffectCounterTo1();
    showMainPicture();
    UpdateSizeLabel();
    btnUndoLast->setEnabled(true);
    bUndoRestoresUncropped = true;
}

// --- Selection-only mode.

void TfrmSpecialFX::setFeatherByProgram(int pixels)
{
    // -1 means that the user has not typed a width yet. A typed width, even 0, is kept for the
    // rest of the session.
    if (iUserFeatherPixels != -1)
        return;
    bFeatherSetByProgram = true;
    spineditFeatherPixels->setValue(pixels);
    bFeatherSetByProgram = false;
}

// A freehand outline needs three points to enclose anything. For the other shapes it is enough
// that the bounds are not null.
bool TfrmSpecialFX::HasSelection() const
{
    return !rSelectionBounds.isNull() && (iSelectionShapeKind != 8 || FreehandPoints.size() > 2);
}

void TfrmSpecialFX::showSelection()
{
    QPainterPath path;
    if (bSelectionGesture && iSelectionShapeKind == 8) {
        // Shown open while drawing; once the mouse is released, shapePath joins the last point to
        // the first.
        path.addPolygon(QPolygonF(FreehandPoints)); // still being drawn: open
    } else if (HasSelection()) {
        path = shapePath(iSelectionShapeKind, rSelectionBounds, FreehandPoints);
    } else if (bSelectionGesture && !rSelectionBounds.isNull()) {
        path.addRect(QRectF(rSelectionBounds));
    }
    PImageOriginalView->setSelection(path);
}

// Switches the selection mode on or off. Several tools call it to leave the mode, and they test
// bSelectionMode first, since a call at the wrong moment would turn it on.
void TfrmSpecialFX::btnApplyEffectToRegionOnlyClick()
{
    // A transform typed in one mode does not carry over into the other.
    ResetTheTransformStuff();
    if (bSelectionMode) {
        bSelectionMode = false;
        SpeedButtonEraseClick();
        pnlSelectionTools->setVisible(false);
        EffectsList->clearSelection();
        iLastEffectIndex = -1;
        btnApplyFX->setText(QStringLiteral(" Apply to Main Picture "));
        btnApplyEffectToRegionOnly->setText(QStringLiteral(" Show Selection Tools "));
        btnApplyEffectToRegionOnly->setToolTip(
            QStringLiteral("Apply special effects only to a selection within the picture"));
        return;
    }
    bSelectionMode = true;
    btnApplyEffectToRegionOnly->setText(QStringLiteral(" Go to Full Mode "));
    btnApplyEffectToRegionOnly->setToolTip(QStringLiteral("Apply special effects to the full picture"));
    pnlSelectionTools->setVisible(true);
    // Starts with the rectangle, and erases any former outline on the way.
    SpeedButtonToolClick(5);
    // The bucket works inside a selection, so it may stay armed. The other tools are put away.
    if (!btnFloodFill->isChecked()) {
        hideToolControls();
        setToolDown(btnSetCropOn);
    }
    RollbackImagePreviewFromImagePreviewInvisAndResetEffectCounterTo1();
    EffectsList->clearSelection();
    iLastEffectIndex = -1;
    // There is neither an effect nor a selection at this point. Choosing an effect or finishing a
    // selection enables the button once both are there.
    btnApplyFX->setEnabled(false);
    btnApplyFX->setText(QStringLiteral(" Apply to Selection Only "));
}

// Bounds and points mean something else for another shape, so the old selection goes first. All
// four checks are written, which also presses a button down again when it was clicked while
// already down.
void TfrmSpecialFX::SpeedButtonToolClick(int kind)
{
    SpeedButtonEraseClick();
    iSelectionShapeKind = kind;
    SpeedButtonRectangle->setChecked(kind == 5);
    SpeedButtonRoundRect->setChecked(kind == 6);
    SpeedButtonEllipse->setChecked(kind == 7);
    SpeedButtonPolyTest->setChecked(kind == 8);
}

// Forgets the outline and ends a drag in progress, but keeps the chosen shape, so the next drag
// draws the same kind again.
void TfrmSpecialFX::SpeedButtonEraseClick()
{
    rSelectionBounds = QRect();
    FreehandPoints.clear();
    bSelectionGesture = false;
    showSelection();
}

// Asked before the undo copy is saved, so a refusal leaves the former undo step in place.
bool TfrmSpecialFX::EverythingIsOKforRegionOnlyToApplyEffectPlusResetSomeStuff()
{
    if (!HasSelection()) {
        warn(QStringLiteral("\r\rFirst choose a Selector Shape and select an area of the picture."));
        return false;
    }
    return true;
}

// Both pictures have the size of the whole picture, and the result is `before` with the selection
// taken from `processed`. Width 0 copies with a hard edge; otherwise a mask over the whole picture
// mixes the two near the outline. The callers test the result for null.
QImage TfrmSpecialFX::PutProcessedIntoSelection(const QImage &processed, const QImage &before) const
{
    const int feather = spineditFeatherPixels->value();
    if (feather <= 0)
        return Fx::PasteInsideSelection(processed, before, iSelectionShapeKind, rSelectionBounds, FreehandPoints);
    const QImage mask =
        Fx::BuildFeatherMask(before.size(), iSelectionShapeKind, rSelectionBounds, FreehandPoints, feather);
    return Fx::BlendThroughMask(processed, before, mask);
}

// Runs `effect` on the selection's chunk (its bounds grown by the feather width) and puts the
// processed chunk back, centred where it was, into the selection.
QImage TfrmSpecialFX::runOnSelection(const std::function<bool(QImage &)> &effect, bool *ok)
{
    const int feather = spineditFeatherPixels->value();
    // The margin gives the blended edge processed pixels to draw on. A selection of 50 x 50 at
    // (100, 100) with feather 5 takes the piece of 60 x 60 at (95, 95), cut to the picture.
    const QRect chunkRect = rSelectionBounds.adjusted(-feather, -feather, feather, feather)
                                .intersected(QRect(QPoint(0, 0), PImageOriginal.size()));
    QImage chunk = PImageOriginal.copy(chunkRect);
    *ok = effect(chunk);
    if (!*ok)
        return PImageOriginal;
    QImage processed = PImageOriginal.copy();
    {
        QPainter p(&processed);
        // A transform can change the size of the piece. If it grows from 60 to 90 pixels in width,
        // it is drawn 15 further left, so that its centre stays. What reaches beyond the selection
        // is cut off in the next step.
        p.drawImage(QPoint(chunkRect.left() - (chunk.width() - chunkRect.width()) / 2,
                           chunkRect.top() - (chunk.height() - chunkRect.height()) / 2),
                    chunk);
    }
    const QImage result = PutProcessedIntoSelection(processed, PImageOriginal);
    if (result.isNull()) {
        *ok = false;
        return PImageOriginal;
    }
    return result;
}

// --- The hue slider and Enlarge Canvas.

void TfrmSpecialFX::GoCheckOnHueAdjustStatusAndResetOriginalImageEtAlIfAppropriate()
{
    // Puts back the picture from before the first slider move, which SaveUndoAndPreviewUndo
    // stored. Callers must run this before they clear bHueToolOn. In the other case just the mark
    // is cleared.
    if (bHueToolOn && bHueAdjusted) {
        bHueAdjusted = false;
        PImageOriginal = PImageUndo;
        showMainPicture();
    } else {
        bHueAdjusted = false;
    }
}

void TfrmSpecialFX::btnHueClick()
{
    hideToolControls();
    if (!btnHue->isChecked()) {
        setToolDown(btnSetCropOn);
        return;
    }
    setToolDown(btnHue);
    EffectsList->clearSelection();
    iLastEffectIndex = -1;
    ShowOrHideEffectStrengthControls(false, 1, 100);
    btnApplyFX->setEnabled(false);
    if (bSelectionMode)
        setFeatherByProgram(2);
    PImageUncropUnhueMiscWorkAndChunkBrush = PImageOriginal;
    bUndoRestoresUncropped = false;
    // While this is false TrackBarHueChange ignores the slider. Setting it at the end means that
    // the picture keeps its colours until the user moves something or presses Apply Hue.
    bHueToolOn = false; // the controls are set before they drive the picture
    lblAmountSlider->setText(QStringLiteral("Hue slider"));
    trackAmountSlider->setRange(0, 360);
    trackAmountSlider->setValue(282);
    trackAmountSlider->setPageStep(20);
    lblFirstValue->setText(QStringLiteral("Intensity"));
    {
        const QSignalBlocker quiet(spineditAdjust);
        spineditAdjust->setRange(1, 255);
        spineditAdjust->setValue(30);
        spineditAdjust->setSingleStep(5);
    }
    for (QWidget *w : std::initializer_list<QWidget *> { lblAmountSlider, trackAmountSlider, lblFirstValue,
                                                         spineditAdjust, btnApplyHue })
        w->setVisible(true);
    bHueToolOn = true;
}

void TfrmSpecialFX::TrackBarHueChange()
{
    if (bHueChangeBusy || !bHueToolOn)
        return;
    // Guards against a call from within itself while the picture is being recoloured.
    bHueChangeBusy = true;
    // The first move of the slider saves the picture. Later moves start again from that copy, so
    // passing through many hues does not pile them up.
    if (!bHueAdjusted) {
        bHueAdjusted = true;
        SaveUndoAndPreviewUndo();
    }
    const QImage base = PImageUndo;
    const QImage recoloured = Fx::UpdateHue(base, trackAmountSlider->value(), spineditAdjust->value());
    // In selection mode without a selection the picture is left as it is, rather than being
    // recoloured as a whole.
    if (bSelectionMode && HasSelection()) {
        const QImage inside = PutProcessedIntoSelection(recoloured, base);
        PImageOriginal = inside.isNull() ? base : inside;
    } else if (!bSelectionMode) {
        PImageOriginal = recoloured;
    }
    showMainPicture();
    btnUndoLast->setEnabled(true);
    bUndoRestoresUncropped = false;
    bHueChangeBusy = false;
}

void TfrmSpecialFX::btnApplyHueClick()
{
    if (!bHueToolOn)
        return;
    if (!bHueAdjusted)
        TrackBarHueChange(); // the current values take effect once
    // Marks the hue as accepted. It has to happen before setToolDown, which would otherwise take
    // the picture back to the undo copy.
    bHueAdjusted = false;
    PImageUncropUnhueMiscWorkAndChunkBrush = PImageOriginal;
    ResetInvisibleAndVisiblePreviewImageAndFlags();
    // The next move of the slider then saves a new undo copy and starts from the hue just applied.
    if (bSelectionMode)
        return; // the tool stays up on a selection
    bHueToolOn = false;
    hideToolControls();
    setToolDown(btnSetCropOn);
}

void TfrmSpecialFX::btnEnlargeCanvasClick()
{
    if (!takeTool(btnEnlargeCanvas))
        return;
    // The click's position becomes the new canvas size, so one picture pixel must be one screen
    // pixel.
    if (iZoomPercent != 100)
        rbZoom100->setChecked(true);
    setToolDown(btnEnlargeCanvas);
    PImageOriginalView->setCursor(Qt::CrossCursor);
    // The click lands beside the picture, on the viewport, which has a cursor of its own.
    ScrollBox1->viewport()->setCursor(Qt::CrossCursor);
}

// --- Reposition.

void TfrmSpecialFX::btnRepositionPictureClick()
{
    if (!takeTool(btnRepositionPicture))
        return; // the armed tool clicked again: the mover goes and Crop is the tool
    // The mover shows the picture in its own pixels and would not cover a zoomed one.
    if (iZoomPercent != 100)
        rbZoom100->setChecked(true);
    setToolDown(btnRepositionPicture);
    // The mover lies exactly over the picture, its frame one pixel around it.
    const QPoint origin = PImageOriginalView->mapTo(ScrollBox1->viewport(), QPoint(0, 0));
    // The mover gets a copy of the picture as it is now. It is made anew each time the tool is
    // armed.
    imageMover->setPixmap(QPixmap::fromImage(PImageOriginal.convertToFormat(QImage::Format_RGB32)));
    imageMover->setGeometry(1, 1, PImageOriginal.width(), PImageOriginal.height());
    pnlPicMover->setGeometry(origin.x() - 1, origin.y() - 1, PImageOriginal.width() + 2, PImageOriginal.height() + 2);
    // The picture's corner in the viewport at this moment. keepPicMoverOnPicture compares with it
    // to find how far the picture was scrolled.
    picMoverOrigin = origin;
    pnlPicMover->show();
    pnlPicMover->raise();
}

void TfrmSpecialFX::keepPicMoverOnPicture()
{
    const QPoint origin = PImageOriginalView->mapTo(ScrollBox1->viewport(), QPoint(0, 0));
    // Moves the mover by as much as the picture has moved. If scrolling takes the picture from y =
    // 0 to -20, the mover goes up by 20 too and keeps its place over the picture.
    pnlPicMover->move(pnlPicMover->pos() + origin - picMoverOrigin);
    // The start of a running drag shifts as well; otherwise the next mouse move would be reckoned
    // from the old place and the mover would jump.
    if (picMoverDragging)
        picMoverStartPos += origin - picMoverOrigin;
    picMoverOrigin = origin;
}

// The 1 added is the frame's thickness: the frame begins one pixel outside the picture it holds.
// The result is (0, 0) while the mover lies exactly over the picture.
QPoint TfrmSpecialFX::PicMoverOffset() const
{
    const QPoint origin = PImageOriginalView->mapTo(ScrollBox1->viewport(), QPoint(0, 0));
    return pnlPicMover->pos() + QPoint(1, 1) - origin;
}

void TfrmSpecialFX::PicMoverDropped()
{
    // The press had hidden the picture. It is shown again first, so it is back whichever way the
    // drop ends.
    PImageOriginalView->setVisible(true);
    Fx::RepositionOutcome outcome = Fx::RepositionOutcome::Moved;
    // The pixels are moved into a new picture, so a refused move costs nothing and the undo copy
    // is not touched until the outcome is known.
    const QImage moved = Fx::RepositionPicture(PImageOriginal, PicMoverOffset(), &outcome);
    if (outcome != Fx::RepositionOutcome::Moved) {
        // The picture and the undo copy stay as they were; the mover goes back over the picture.
        picMoverOrigin = PImageOriginalView->mapTo(ScrollBox1->viewport(), QPoint(0, 0));
        pnlPicMover->move(picMoverOrigin - QPoint(1, 1));
        warn(outcome == Fx::RepositionOutcome::TooLarge
                 ? QStringLiteral("\r\rCurrent maximum picture size exceeded.  (1280 x 1280 pixels)")
                 : QStringLiteral("\r\r    No action taken."));
        return;
    }
    SaveUndoAndPreviewUndo();
    PImageOriginal = moved;
    PImageUncropUnhueMiscWorkAndChunkBrush = PImageOriginal;
    // Puts the mover away along with the tool, since its copy shows the picture before the move.
    hideToolControls();
    setToolDown(btnSetCropOn);
    ResetInvisibleAndVisiblePreviewImageAndFlags();
    showMainPicture();
    btnUndoLast->setEnabled(true);
    bUndoRestoresUncropped = false;
    UpdateSizeLabel();
}

// --- The paint brush.

bool TfrmSpecialFX::takeTool(QToolButton *tool)
{
    // Shared by the tools that can be switched off with a second click. It returns false when that
    // happened and the caller must stop; on true the caller still has to call setToolDown itself.
    // Qt changes the check before it reports the click, so an unchecked button here was down
    // before.
    hideToolControls();
    // A second click on the armed tool turns it off: Crop is the tool again.
    if (!tool->isChecked()) {
        setToolDown(btnSetCropOn);
        return false;
    }
    // These tools work on the whole picture, so the selection mode is left.
    if (bSelectionMode)
        btnApplyEffectToRegionOnlyClick();
    return true;
}

// Adds to takeTool what the three brushes have in common: the tool is down, no effect is chosen
// and Apply is off. The caller then just sets up and shows its own controls.
bool TfrmSpecialFX::armBrush(QToolButton *brush)
{
    if (!takeTool(brush))
        return false;
    setToolDown(brush);
    EffectsList->clearSelection();
    iLastEffectIndex = -1;
    ShowOrHideEffectStrengthControls(false, 1, 100);
    btnApplyFX->setEnabled(false);
    return true;
}

void TfrmSpecialFX::btnPaintbrushClick()
{
    if (!armBrush(btnPaintbrush))
        return;
    lblFillorBrushType->setText(QStringLiteral("Brush Type"));
    comboPenType->setCurrentIndex(0);
    lblFirstValue->setText(QStringLiteral("Size"));
    {
        const QSignalBlocker quiet(spineditAdjust); // setting the range is no change of size
        spineditAdjust->setRange(1, 100);
        spineditAdjust->setSingleStep(1);
        spineditAdjust->setValue(iPaintBrushSize);
    }
    for (QWidget *w :
         std::initializer_list<QWidget *> { lblFillorBrushType, comboPenType, lblFirstValue, spineditAdjust })
        w->setVisible(true);
    iLastStrokeX = iLastStrokeY = -1;
}

void TfrmSpecialFX::paintStroke(QPoint from, QPoint to)
{
    // Paints straight into PImageOriginal and saves nothing; the press has made the undo copy, and
    // the caller redraws the view. The painter ends with this method, before the picture is shown.
    QPainter p(&PImageOriginal);
    // "Art Tint" merges the colour into the picture (OR), "Deep Tint" masks it (AND).
    switch (comboPenType->currentIndex()) {
    case 1:
        p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        break;
    case 2:
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        break;
    default:
        break;
    }
    // Round ends and joins make the separate pieces of a stroke look like one line. With red over
    // a blue area, Art Tint gives magenta and Deep Tint gives black.
    p.setPen(QPen(colourSwatch, iPaintBrushSize, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
}

// --- The air brush and the clone brush.

void TfrmSpecialFX::btnAirbrushClick()
{
    if (!armBrush(btnAirbrush))
        return;
    lblFillorBrushType->setText(QStringLiteral("Shape"));
    lblFirstValue->setText(QStringLiteral("Size"));
    lblAmountSlider->setText(QStringLiteral("Intensity"));
    {
        // Setting the range can push the value left by another tool to a limit, and the handlers
        // would store that as this brush's own setting before the right value is put back. With
        // the signals blocked, the remembered size and intensity survive.
        const QSignalBlocker quietSlider(trackAmountSlider);
        const QSignalBlocker quietSpin(spineditAdjust);
        trackAmountSlider->setRange(5, 50);
        trackAmountSlider->setValue(iAirBrushIntensity);
        trackAmountSlider->setPageStep(5);
        spineditAdjust->setRange(2, 100);
        spineditAdjust->setSingleStep(1);
        spineditAdjust->setValue(iAirBrushSize);
    }
    iAirBrushSize = spineditAdjust->value();
    // Takes over the shape shown in the list, since the list sends no signal when its choice did
    // not change.
    comboAirbrushShapeChange();
    for (QWidget *w : std::initializer_list<QWidget *> { lblFillorBrushType, comboAirbrushShape, lblFirstValue,
                                                         spineditAdjust, lblAmountSlider, trackAmountSlider })
        w->setVisible(true);
}

void TfrmSpecialFX::btnCloneBrushClick()
{
    if (!armBrush(btnCloneBrush))
        return;
    bCloneStrokePainted = false;
    // The origin is forgotten whenever the tool is armed, so the user sets a new one with
    // Alt+click before anything is painted.
    iCloneOriginX = iCloneOriginY = -1;
    PImageClone = QImage();
    lblToolInstructions->setText(QStringLiteral("Alt+Click to set/reset clone origin point"));
    lblFillorBrushType->setText(QStringLiteral("Shape"));
    lblFirstValue->setText(QStringLiteral("Size"));
    lblAmountSlider->setText(QStringLiteral("Opacity"));
    {
        // Blocked for the same reason as for the air brush: the limits of the new range must not
        // overwrite the remembered values.
        const QSignalBlocker quietSlider(trackAmountSlider);
        const QSignalBlocker quietSpin(spineditAdjust);
        trackAmountSlider->setRange(5, 50);
        trackAmountSlider->setValue(iCloneBrushIntensity);
        trackAmountSlider->setPageStep(5);
        spineditAdjust->setRange(4, 100);
        spineditAdjust->setSingleStep(1);
        spineditAdjust->setValue(iCloneBrushSize);
    }
    for (QWidget *w :
         std::initializer_list<QWidget *> { lblToolInstructions, lblFillorBrushType, comboCloneBrushShape,
                                            lblFirstValue, spineditAdjust, lblAmountSlider, trackAmountSlider })
        w->setVisible(true);
}

// The spin box is shared, so the value is stored for the brush that is down. Each brush gets its
// own size back the next time it is armed. With the hue tool nothing is stored.
void TfrmSpecialFX::PaintBrushChangeSize()
{
    const int v = spineditAdjust->value();
    if (btnPaintbrush->isChecked())
        iPaintBrushSize = v;
    else if (btnAirbrush->isChecked())
        iAirBrushSize = v;
    else if (btnCloneBrush->isChecked())
        iCloneBrushSize = v;
}

// For the clone brush this is just remembered for the next arming; the press reads the slider
// directly.
void TfrmSpecialFX::AirBrushIntensityChange()
{
    if (btnAirbrush->isChecked())
        iAirBrushIntensity = trackAmountSlider->value();
    else if (btnCloneBrush->isChecked())
        iCloneBrushIntensity = trackAmountSlider->value();
}

void TfrmSpecialFX::comboAirbrushShapeChange()
{
    const int item = comboAirbrushShape->currentIndex();
    // The list reports -1 when nothing is chosen, and the former shape is then kept.
    if (item >= 0 && item < int(std::size(kAirBrushShapes)))
        airBrushShape = kAirBrushShapes[item];
}

// --- Lines and shapes.

void TfrmSpecialFX::btnRectDrawClick()
{
    hideToolControls();
    EffectsList->clearSelection();
    iLastEffectIndex = -1;
    ShowOrHideEffectStrengthControls(false, 1, 100);
    btnApplyFX->setEnabled(false);
    // The button has no off state: every click offers the shapes again.
    setToolDown(btnRectDraw);
    // This tool does not go through takeTool, so it leaves the selection mode on its own.
    if (bSelectionMode)
        btnApplyEffectToRegionOnlyClick();
    pnlShapeOptions->setVisible(Fx::ShapeHasOptions(iShapeKind));
    // popup returns at once, and the choice arrives later through the menu item's signal. If the
    // menu is closed without a choice, the tool stays armed with the shape used last.
    popupShapeToDraw->popup(QCursor::pos());
}

void TfrmSpecialFX::DrawShapeMenuItemSelectClicks(int kind)
{
    iShapeKind = kind;
    // Called again because an item may be chosen after the button has been clicked; it also hides
    // what belongs to other tools.
    setToolDown(btnRectDraw);
    pnlShapeOptions->setVisible(Fx::ShapeHasOptions(kind));
}

void TfrmSpecialFX::shapeOutlineColorClick()
{
    // Works as shapeColorClick does, but changes the outline colour, which no effect preview
    // depends on.
    bFXModalUp = true;
    ModalRequest r;
    r.kind = QStringLiteral("color");
    r.title = QStringLiteral("Color");
    r.initial = colourOutline.name();
    const ModalAnswer a = ModalSeam::run(
        r,
        [&] {
            ModalAnswer answer;
            const QColor c = QColorDialog::getColor(colourOutline, this, QStringLiteral("Color"));
            answer.result = c.isValid() ? 1 : 0;
            answer.text = c.isValid() ? c.name() : QString();
            return answer;
        },
        ModalAnswer {});
    bFXModalUp = false;
    const QColor chosen(a.text);
    if (a.result != 1 || !chosen.isValid())
        return;
    colourOutline = chosen;
    shapeOutlineColor->setIcon(swatchPixmap(colourOutline));
}

Fx::TShapeStyle TfrmSpecialFX::ShapeStyle() const
{
    // Read from the controls for each drawing step, so a changed width or colour counts from the
    // next mouse move.
    Fx::TShapeStyle style;
    style.fill = colourSwatch;
    style.outline = colourOutline;
    style.outlineWidth = SpinEditOutlineWidth->value();
    style.transparent = rbTransparent->isChecked();
    return style;
}

// --- Magic Paste.

bool TfrmSpecialFX::MagicPasteShown() const
{
    // isVisible is also false while the editor itself is not shown, so nothing is blended before
    // that.
    return pnlMagicPaste->isVisible();
}

QPoint TfrmSpecialFX::MagicPastePosition() const
{
    // Where the paste picture's corner lies, in picture pixels. With the panel's picture at (120,
    // 80) in the viewport, the view scrolled to (-200, 0) and zoom 2, it is (320, 80) / 2 = (160,
    // 40).
    const int zoom = iZoomPercent / 100;
    const QPoint d = pnlMagicPaste->pos() + pnlMagicPaste->imageMagicPaste->pos() - PImageOriginalView->pos();
    return QPoint(d.x() / zoom, d.y() / zoom);
}

void TfrmSpecialFX::btnPasteOptionsClick()
{
    if (bSelectionMode && HasSelection())
        SpeedButtonEraseClick();
    // The clipboard gives a null image when it holds text or nothing.
    const QImage clip = QApplication::clipboard()->image();
    if (clip.isNull()) {
        warn(QStringLiteral("\r\r  There is no picture on the clipboard."));
        return;
    }
    if (MagicPasteShown()) {
        const int answer = askMessage(QStringLiteral("SpecialFX - Magic Paste Already Active"),
                                      QStringLiteral("\rWould you like to replace the picture on the Magic Paste panel "
                                                     "that's already open with the selection on the clipboard?\r"),
                                      kGlyphWarning, kButtonsYesNo);
        if (answer != kResultYes)
            return;
        // Hidden first, so the panel does not show the old picture while it is set up for the new
        // one.
        pnlMagicPaste->setVisible(false);
    }
    LoadMagicPaste(clip);
}

void TfrmSpecialFX::btnDragToCopyClick()
{
    if (!takeTool(btnDragToCopy))
        return;
    setToolDown(btnDragToCopy);
    // Set after setToolDown, whose cross cursor would suggest a crop.
    PImageOriginalView->setCursor(Qt::ArrowCursor);
}

void TfrmSpecialFX::CopyPaste(const QImage &piece)
{
    if (piece.isNull())
        return;
    if (MagicPasteShown()) {
        const int answer = askMessage(
            QStringLiteral("SpecialFX - Magic Paste Already Active"),
            QStringLiteral("\rWould you like to replace the picture on the Magic Paste panel that's already open with "
                           "this new copied selection?\r\r(Pressing 'No' will just copy the new selection to the "
                           "clipboard)\r"),
            kGlyphWarning, kButtonsYesNo);
        if (answer != kResultYes) {
            // The panel keeps its picture, and the piece can be pasted later from the clipboard.
            QApplication::clipboard()->setImage(piece);
            btnPasteOptions->setVisible(true);
            return;
        }
        pnlMagicPaste->setVisible(false);
    }
    // The copied piece shows at its own size unless the user ticks Stretch.
    QApplication::clipboard()->setImage(piece);
    btnPasteOptions->setVisible(true);
    pnlMagicPaste->cbxSize2Fit->setChecked(false);
    LoadMagicPaste(piece);
}

void TfrmSpecialFX::LoadMagicPaste(const QImage &picture)
{
    if (picture.isNull())
        return;
    pnlMagicPaste->ResetMagicPastePanelPlacement();
    // The picture at full size. Each blend scales from this one, so resizing the panel back and
    // forth does not blur it.
    imageMagicPasteHidden = Fx::To24(picture);
    pnlMagicPaste->pnlPainted->setVisible(false);
    // Shown before the blend, because trackbarMagicTransChange does nothing while the panel is
    // hidden.
    pnlMagicPaste->setVisible(true);
    pnlMagicPaste->raise();
    bMagicPasteJustLoaded = true;
    bMagicTransBusy = false;
    // The blend is started by the slider's signal, and the slider sends none when it is at 100
    // already. In that case the method is called directly.
    if (pnlMagicPaste->trackbarMagicTrans->value() == 100)
        trackbarMagicTransChange();
    else
        pnlMagicPaste->trackbarMagicTrans->setValue(100);
}

void TfrmSpecialFX::trackbarMagicTransChange()
{
    // The flag stops calls that come while a blend is running; the other tests cover a panel that
    // is empty or closed.
    if (bMagicTransBusy || imageMagicPasteHidden.isNull() || !MagicPasteShown())
        return;
    bMagicTransBusy = true;
    pnlMagicPaste->pnlPainted->setVisible(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const QSize shown = Fx::MagicPasteShownSize(imageMagicPasteHidden.size(), pnlMagicPaste->PictureControlSize(),
                                                pnlMagicPaste->cbxSize2Fit->isChecked());
    if (!shown.isEmpty()) {
        // The part of the picture the panel covers, white where the panel lies beyond it.
        QImage under(shown, QImage::Format_RGB32);
        under.fill(Qt::white);
        {
            QPainter p(&under);
            // The piece of the picture right beneath the paste, at the paste's shown size, so the
            // two can be mixed pixel by pixel.
            p.drawImage(QPoint(0, 0), PImageOriginal, QRect(MagicPastePosition(), shown));
        }
        QImage paste = Fx::SmoothResizeBitmap(imageMagicPasteHidden, shown);
        // The slider gives the weight of the paste: at 100 it hides the picture, at 30 the picture
        // shows through with 70 per cent.
        const QImage blend = Fx::BitmapBlender24bit(under, paste, pnlMagicPaste->trackbarMagicTrans->value() / 100.0);
        // White in the blend leaves the paste picture as it is.
        for (int y = 0; y < paste.height(); ++y) {
            const auto *from = reinterpret_cast<const QRgb *>(blend.constScanLine(y));
            auto *to = reinterpret_cast<QRgb *>(paste.scanLine(y));
            for (int x = 0; x < paste.width(); ++x)
                if ((from[x] & 0xffffffu) != 0xffffffu)
                    to[x] = from[x];
        }
        // Kept besides the pixmap, because btnPaintMagicClick puts exactly this blend onto the
        // picture.
        magicPasteShown = paste;
        pnlMagicPaste->imageMagicPaste->setPixmap(QPixmap::fromImage(magicPasteShown));
    }
    QApplication::restoreOverrideCursor();
    bMagicTransBusy = false;
    // Done for the first blend after loading. Later blends keep the panel at the size the user has
    // given it.
    if (bMagicPasteJustLoaded && !shown.isEmpty()) {
        bMagicPasteJustLoaded = false;
        // The panel fits itself to a picture smaller than it.
        const QSize control = pnlMagicPaste->PictureControlSize();
        QSize panel = pnlMagicPaste->size();
        // The 2 leaves room for the panel's edges. The minimum sizes keep the panel usable with a
        // picture of a few pixels.
        if (shown.height() < control.height())
            panel.setHeight(std::max(TFxMagicPastePanel::kMinHeight, shown.height() + 2));
        if (shown.width() < control.width())
            panel.setWidth(std::max(10, shown.width()) + TFxMagicPastePanel::kControlsWidth + 2);
        pnlMagicPaste->resize(panel);
    }
}

void TfrmSpecialFX::btnPaintMagicClick()
{
    if (magicPasteShown.isNull())
        return;
    // The blend is in screen pixels, which are picture pixels at zoom 1 alone.
    if (iZoomPercent != 100) {
        warn(QStringLiteral("\r\rZoom Level must be set to '1' before painting with Magic Paste."));
        return;
    }
    SaveUndoAndPreviewUndo();
    const QSize control = pnlMagicPaste->PictureControlSize();
    // A picture taller than the control is cut at its lower edge, so what is painted is what the
    // user could see.
    const QImage piece =
        magicPasteShown.copy(0, 0, magicPasteShown.width(), std::min(magicPasteShown.height(), control.height()));
    // The canvas may grow to hold the paste, hence the new size label below. The blend already
    // contains the background, so it is painted as it is.
    PImageOriginal = Fx::PaintPasteOnto(PImageOriginal, piece, MagicPastePosition());
    PImageUncropUnhueMiscWorkAndChunkBrush = PImageOriginal;
    ResetInvisibleAndVisiblePreviewImageAndFlags();
    showMainPicture();
    btnUndoLast->setEnabled(true);
    bUndoRestoresUncropped = false;
    UpdateSizeLabel();
    // The panel stays open with its mark and can be painted again elsewhere. Moving or touching it
    // hides the mark.
    pnlMagicPaste->pnlPainted->setVisible(true);
}

void TfrmSpecialFX::btnCloseMagicPanelClick()
{
    pnlMagicPaste->pnlPainted->setVisible(false);
    pnlMagicPaste->setVisible(false);
    // Both pictures are dropped, so a late slider signal or a click on the paint button finds
    // nothing to work on.
    imageMagicPasteHidden = QImage();
    magicPasteShown = QImage();
}

// --- The text tool.

void TfrmSpecialFX::btnTextClick()
{
    hideToolControls();
    // A second click on the armed tool hides the panel and goes back to Crop, as with the other
    // tools.
    if (!btnText->isChecked()) {
        Hidethetextpanel1Click();
        return;
    }
    // The panel lies in the view's coordinates, and its place is used as the place of the text in
    // the picture. The two are the same at zoom 1.
    if (iZoomPercent != 100)
        rbZoom100->setChecked(true);
    if (bSelectionMode)
        btnApplyEffectToRegionOnlyClick();
    setToolDown(btnText);
    EffectsList->clearSelection();
    iLastEffectIndex = -1;
    ShowOrHideEffectStrengthControls(false, 1, 100);
    btnApplyFX->setEnabled(false);
    edTextOut->setText(QStringLiteral("Enter Text Here"));
    // Size and font go back to their start values as long as the user has not picked a font size;
    // a picked size is kept from one text to the next.
    if (pnlTextPlace->property("Tag").toInt() == 5) {
        QFont f = edTextOut->font();
        f.setPointSize(14);
        edTextOut->setFont(f);
        pnlTextPlace->resize(411, 35);
    }
    pnlTextPlace->move(30, 30);
    pnlTextPlace->show();
    pnlTextPlace->raise();
    edTextOut->setFocus();
    edTextOut->selectAll();
}

void TfrmSpecialFX::Hidethetextpanel1Click()
{
    pnlTextPlace->setVisible(false);
    setToolDown(btnSetCropOn);
}

QPoint TfrmSpecialFX::TextPosition() const
{
    // The panel is a child of the picture view and the edit a child of the panel, so adding their
    // places gives the text's corner over the picture. The last term steps one pixel further in
    // from the edit's edge.
    return pnlTextPlace->pos() + edTextOut->pos() + QPoint(1, 1);
}

void TfrmSpecialFX::WriteOutText()
{
    // The place is read before the panel is put away, and the text is painted after that. The undo
    // copy is the caller's business.
    const QPoint at = TextPosition();
    Hidethetextpanel1Click();
    QPainter p(&PImageOriginal);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont f = edTextOut->font();
    f.setStyleStrategy(QFont::PreferAntialias);
    p.setFont(f);
    p.setPen(colourSwatch);
    // Text running past the picture's edge is clipped by the picture.
    p.drawText(QRect(at, QSize(100000, 100000)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, edTextOut->text());
}

void TfrmSpecialFX::Painttextonpicturetransparent1Click()
{
    // Must come before WriteOutText, which paints straight into PImageOriginal.
    SaveUndoAndPreviewUndo();
    WriteOutText();
    PImageUncropUnhueMiscWorkAndChunkBrush = PImageOriginal;
    ResetInvisibleAndVisiblePreviewImageAndFlags();
    showMainPicture();
    btnUndoLast->setEnabled(true);
    bUndoRestoresUncropped = false;
}

void TfrmSpecialFX::Changefont1Click()
{
    bFXModalUp = true;
    ModalRequest r;
    r.kind = QStringLiteral("font");
    r.title = QStringLiteral("Font");
    r.initial = edTextOut->font().toString();
    // The font before the dialog, for the dialog to start with and for finding out whether the
    // size was changed.
    const QFont before = edTextOut->font();
    const ModalAnswer a = ModalSeam::run(r, [&] {
        ModalAnswer answer;
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, before, this, QStringLiteral("Font"));
        answer.result = ok ? 1 : 0;
        answer.text = ok ? f.toString() : QString();
        return answer;
    });
    bFXModalUp = false;
    QFont chosen;
    // fromString fails on a text that describes no font, and the edit then keeps the font it has.
    if (a.result != 1 || !chosen.fromString(a.text))
        return;
    if (chosen.pointSize() != before.pointSize())
        pnlTextPlace->setProperty("Tag", 6); // the height no longer drives the font size
    edTextOut->setFont(chosen);
    // Makes room for the larger letters. Size 20 gives (20 + 8) x 1.54 = 43 pixels, about the
    // reverse of the rule in the Resize branch, where a height of 43 leads back to 20.
    if (chosen.pointSize() > 14)
        pnlTextPlace->resize(pnlTextPlace->width(), Fx::rnd((chosen.pointSize() + 8) * 1.54));
    edTextOut->setCursorPosition(0);
}

// Serves three kinds of watched widgets: the viewport for clicks beside the picture, the mover's
// label for its drag, and the text panel with its labels for moving and resizing. True swallows
// the event; false lets the widget have it as well.
bool TfrmSpecialFX::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ScrollBox1->viewport()) {
        // A release beside the picture, in the picture control's coordinates.
        if (event->type() == QEvent::MouseButtonRelease &&
            (btnEnlargeCanvas->isChecked() || btnRepositionPicture->isChecked())) {
            auto *e = static_cast<QMouseEvent *>(event);
            // Mapping to the view's coordinates also accounts for scrolling, so the release
            // handler need not know that the click was outside. Positions beyond the picture are
            // what Enlarge Canvas wants.
            const QPoint at = PImageOriginalView->mapFrom(ScrollBox1->viewport(), e->position().toPoint());
            PImageOriginalMouseUp(e->button(), e->modifiers(), at.x(), at.y());
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == imageMover) {
        // The mover follows the mouse while the left button holds it; the drop moves the picture.
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() != Qt::LeftButton)
                return true;
            PImageOriginalView->setVisible(false); // only the mover shows the picture meanwhile
            picMoverDragging = true;
            // Screen coordinates are used, because the label moves along with the mouse and a
            // position relative to it would hardly change.
            picMoverDragStart = e->globalPosition().toPoint();
            picMoverStartPos = pnlPicMover->pos();
            return true;
        }
        case QEvent::MouseMove: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (picMoverDragging && (e->buttons() & Qt::LeftButton))
                pnlPicMover->move(picMoverStartPos + e->globalPosition().toPoint() - picMoverDragStart);
            const QPoint at = PicMoverOffset();
            lblCoordsX->setText(QStringLiteral("x:") + QString::number(at.x()));
            lblCoordsY->setText(QStringLiteral("y:") + QString::number(at.y()));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() != Qt::LeftButton || !picMoverDragging)
                return true;
            // The last position may not have been reported as a move, so the mover is placed once
            // more before its offset is read.
            pnlPicMover->move(picMoverStartPos + e->globalPosition().toPoint() - picMoverDragStart);
            // Cleared before the drop is handled, as the drop may open a message, and moves
            // arriving during it must not drag on.
            picMoverDragging = false;
            PicMoverDropped();
            return true;
        }
        default:
            return QDialog::eventFilter(watched, event);
        }
    }
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || (w != pnlTextPlace && w->parentWidget() != pnlTextPlace))
        return QDialog::eventFilter(watched, event);
    // Gives the edges under the pointer as bits: 1 left, 2 right, 4 top, 8 bottom. The top left
    // corner is 1 + 4 = 5, and 0 means the inside, where a drag moves the whole panel.
    auto edgesAt = [this, w](QPoint local) {
        if (w != pnlTextPlace)
            return 0; // the labels only move the panel
        int edges = 0;
        if (local.x() <= 3)
            edges |= 1;
        else if (local.x() > pnlTextPlace->width() - 4)
            edges |= 2;
        if (local.y() <= 3)
            edges |= 4;
        else if (local.y() > pnlTextPlace->height() - 4)
            edges |= 8;
        return edges;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        edTextOut->setCursorPosition(0);
        if (e->button() != Qt::LeftButton)
            return false;
        // From now on the value also says that a drag is running: 0 moves, a positive value
        // resizes, and -1 stands for no drag.
        textDragEdges = edgesAt(e->position().toPoint());
        textDragStart = e->globalPosition().toPoint();
        textDragGeometry = pnlTextPlace->geometry();
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        // No drag, so the pointer is just hovering: the cursor shows what a press here would do.
        if (textDragEdges < 0) {
            const int edges = edgesAt(e->position().toPoint());
            w->setCursor(EdgeResizeCursor(edges));
            return false;
        }
        const QPoint d = e->globalPosition().toPoint() - textDragStart;
        // Reckoned from the geometry at the press and the whole distance since, so the panel
        // returns to its old size when the mouse goes back, even after it was held at the minimum.
        QRect g = textDragGeometry;
        if (textDragEdges == 0) {
            g.translate(d);
        } else {
            // The opposite edge stays fixed. Since a QRect contains both its edges, a distance of
            // 140 leaves a width of at least 141, and 34 a height of at least 35.
            if (textDragEdges & 1)
                g.setLeft(std::min(g.left() + d.x(), g.right() - 140));
            if (textDragEdges & 2)
                g.setRight(std::max(g.right() + d.x(), g.left() + 140));
            if (textDragEdges & 4)
                g.setTop(std::min(g.top() + d.y(), g.bottom() - 34));
            if (textDragEdges & 8)
                g.setBottom(std::max(g.bottom() + d.y(), g.top() + 34));
        }
        pnlTextPlace->setGeometry(g);
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Any button's release ends the drag, and the cursor is worked out again at the next move.
        textDragEdges = -1;
        w->setCursor(Qt::ArrowCursor);
        return false;
    case QEvent::Resize:
        if (w == pnlTextPlace) {
            // The edit fills the panel left of its hint labels; the font follows the height
            // until the user picks a size.
            const int h = pnlTextPlace->height();
            edTextOut->setGeometry(2, 2, std::max(10, pnlTextPlace->width() - 131), h - 4);
            Label5->setGeometry(pnlTextPlace->width() - 128, 2, 126, 14);
            lblTextDir2->setGeometry(pnlTextPlace->width() - 128, 16, 126, 14);
            if (pnlTextPlace->property("Tag").toInt() != 6) {
                QFont f = edTextOut->font();
                // A panel 35 pixels high gives 35 x 0.65 - 8 = 14.75, so size 15. Very low panels
                // would give 0 or less, which QFont does not accept.
                f.setPointSize(std::max(1, Fx::rnd(h * 0.65 - 8)));
                edTextOut->setFont(f);
            }
        }
        return false;
    default:
        return false;
    }
}

// --- Keys and closing.

void TfrmSpecialFX::keyReleaseEvent(QKeyEvent *event)
{
    // Set while one of the editor's own dialogs or messages is open, so that shortcuts do not
    // start a second action behind it.
    if (bFXModalUp)
        return;
    // Without a selection the key goes on to the dialog's normal handling.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && HasSelection()) {
        SpeedButtonEraseClick();
        return;
    }
    // Ctrl must be the only modifier, so Ctrl+Shift+Z is not taken for undo.
    if (event->modifiers() == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Z:
            // In the text edit these keys belong to the edit, which has its own undo, copy and
            // paste. The key counts as handled either way.
            if (btnUndoLast->isEnabled() && !edTextOut->hasFocus())
                btnUndoLastClick();
            return;
        case Qt::Key_P:
            btnPrintClick();
            return;
        case Qt::Key_C:
            if (!edTextOut->hasFocus())
                btnCopyToClipboardClick();
            return;
        case Qt::Key_V:
            if (!edTextOut->hasFocus() && btnPasteOptions->isVisible())
                btnPasteOptionsClick();
            return;
        default:
            break;
        }
    }
    QDialog::keyReleaseEvent(event);
}

void TfrmSpecialFX::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Nothing should raise a window that is hidden; showEvent starts the timer again.
    timerBringToFront->stop();
}

void TfrmSpecialFX::HideApplyHueButton()
{
    btnApplyHue->hide();
}

void TfrmSpecialFX::timerBringToFrontTimer()
{
    KeepWindowInFront(this);
}

void TfrmSpecialFX::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    timerBringToFront->start();
    // The rest is for the first showing alone. A later one, for example after being hidden, must
    // not resize the window again or paste a second time.
    if (bFirstActivationDone)
        return;
    bFirstActivationDone = true;
    // Opened to put the picture into the word processor: that happens once the editor shows.
    if (Context.pasteToWPOnOpen && !pastedOnOpen) {
        pastedOnOpen = true;
        // Put off until the event loop runs again, so the window has finished showing before the
        // picture is handed over.
        QTimer::singleShot(0, this, [this] { btnPasteToCorvalWPClick(); });
    }
    // The first showing widens and heightens the window, within the screen's free area, so that
    // a large picture shows whole; the window is then centred.
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QSize area = ScrollBox1->viewport()->size();
    const QSize picture = PImageOriginal.size();
    int growW = 0, growH = 0;
    // The window grows by what the picture lacks plus 30 pixels, but not beyond the screen. A
    // picture 1000 wide in an area of 700 asks for 330; with a window of 1006 on a screen of 1920
    // there is room for 898, so it gets 330. The outer max keeps a small screen from shrinking the
    // window.
    if (picture.width() > area.width() - 12)
        growW = std::max(0, std::min(picture.width() + 30 - area.width(), free.width() - width() - 16));
    if (picture.height() > area.height() - 12)
        growH = std::max(0, std::min(picture.height() + 30 - area.height(), free.height() - height()));
    if (growW == 0 && growH == 0)
        return;
    resize(width() + growW, height() + growH);
    // The top is never put above the free area, where the title bar could not be reached.
    move(free.left() + (free.width() - width()) / 2, std::max(free.top(), free.top() + (free.height() - height()) / 2));
}

void TfrmSpecialFX::closeEvent(QCloseEvent *event)
{
    setResult(2);
    QDialog::closeEvent(event);
}

// Goes through one method so that the flag is set around every question and shortcuts stay off
// meanwhile. The flag is no counter: after the call it is false, even if the caller had set it
// before.
int TfrmSpecialFX::askMessage(const QString &title, const QString &text, int glyph, int buttons)
{
    bFXModalUp = true;
    const int answer = MessageDlgCorval(title, text, glyph, buttons, 0, TfrmMessageDlg::Variant::MainWindow);
    bFXModalUp = false;
    return answer;
}

// The counterpart of askMessage for messages that need no answer.
void TfrmSpecialFX::warn(const QString &text)
{
    bFXModalUp = true;
    SimpleCorvalWarningMessage(text, TfrmMessageDlg::Variant::MainWindow);
    bFXModalUp = false;
}

int ExecuteSpecialFX(const QImage &picture, const TSpecialFXContext &context, QWidget *parent, QImage *result)
{
    TfrmSpecialFX form(picture, context, parent);
    form.setWindowModality(Qt::ApplicationModal);
    const int answer = form.exec();
    // Filled whatever the answer was, so the caller must look at the returned code before using
    // the picture. A null pointer is allowed for callers that want the code alone.
    if (result)
        *result = form.MainPicture();
    return answer;
}

bool InvokeSpecialFXForPagePicture(const QImage &picture, const TSpecialFXContext &context, QWidget *parent,
                                   QString &fileName)
{
    // The context is copied so that the opener can be changed; the page button appears for this
    // opener only, and without it the wanted result could not be given.
    TSpecialFXContext page = context;
    page.opener = TFxOpener::PagePicture;
    QImage edited;
    if (ExecuteSpecialFX(picture, page, parent, &edited) != kFxResultBackToPage)
        return false;
    // The test looks for the text anywhere in the name and in any case: "a.JPG" stays, and "a.gif"
    // becomes "a.gif.jpg". The new name goes back to the caller through the reference, even if the
    // saving then fails.
    if (!fileName.toUpper().contains(QLatin1String(".JPG")))
        fileName += QStringLiteral(".jpg");
    return TfrmSpecialFX::SaveGraphicAsJPEGFile(edited, fileName, 95);
}
