#pragma once

#include "effects/fxbrushes.h"
#include "effects/fxpixels.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTimer;
class QMouseEvent;
class QToolButton;
class QWidget;
class TFxPictureView;
class TFxMagicPastePanel;

// Folders remembered while the program runs: the last picture saved by the capture tool and the
// last picture opened in the editor (both empty at start).
inline QString sLastPicSaveDir;
inline QString sLastFXOpenDir;

// How the editor was opened: on the picture tool's picture, on a word-processor picture, or on a
// page picture (which shows " Apply changes back to the web page! ").
enum class TFxOpener { PictureTool, WordProcessor, PagePicture };

// The modal result of " Apply changes back to the web page! ".
inline constexpr int kFxResultBackToPage = 55555;

// What the editor is handed by whoever opens it.
struct TSpecialFXContext
{
    TFxOpener opener = TFxOpener::PictureTool;
    QString pictureSaveDir; // the user's picture save folder
    // Writes the description of a picture file opened from disk into the main window's size
    // label; may be empty.
    std::function<void(const QString &)> showPictureInformation;
    // Puts a picture at the caret of the word processor's document (setting the word processor
    // up first when needed); false when it could not. The editor offers the insert only when set.
    std::function<bool(const QImage &)> insertIntoWordProcessor;
    // Shows the word processor's page with its document focused.
    std::function<void()> showWordProcessor;
    // The editor inserts its picture into the word processor as soon as it shows.
    bool pasteToWPOnOpen = false;
};

// The widest picture the word processor takes.
inline constexpr int kWPPictureMaxWidth = 600;

// The editor's controls, named as the form names them. The editor holds them as its own (a
// private base, so that its methods name them directly); tests reach them through Controls().
struct TSpecialFXControls
{
    QListWidget *EffectsList;
    QSlider *TrackBar;
    QLabel *lblEffectStrength;
    QLabel *lblFXLevel;
    QSpinBox *spineditFrameWidth;
    QLabel *lblFrameWidth;
    QLabel *lblPreviewImage; // shows PImagePreview
    QPushButton *btnApplyFX;
    QPushButton *btnUndoLast;
    QPushButton *btnReset;
    QPushButton *btnOpenPictureFile;
    QPushButton *btnStoreModifiedImage;
    QPushButton *btnPrint;
    QPushButton *btnCopyToClipboard;
    QPushButton *btnInsertBackIntoWebPage;
    QPushButton *btnPasteToCorvalWP; // " Insert image into CorvalWP document "
    QPushButton *btnCloseFX;
    // Transform group.
    QSpinBox *ScaleXEdit;
    QSpinBox *ScaleYEdit;
    QSpinBox *RotationEdit;
    QSpinBox *SkewXEdit;
    QSpinBox *SkewYEdit;
    QCheckBox *cboxSyncSize;
    QComboBox *Resample;
    // Zoom.
    QRadioButton *rbZoom100;
    QRadioButton *rbZoom200;
    QRadioButton *rbZoom400;
    QRadioButton *rbZoom800;
    // Tools and their controls.
    QToolButton *btnSetCropOn;
    QToolButton *btnFloodFill;
    QToolButton *btnText;
    QToolButton *btnHue;
    QToolButton *btnPaintbrush;
    QLabel *lblFillorBrushType;
    QComboBox *comboPenType; // "Normal", "Art Tint", "Deep Tint"
    QToolButton *btnEnlargeCanvas;
    QToolButton *btnAirbrush;
    QToolButton *btnDragToCopy;
    // Reposition: the picture mover over the picture, dragged to move the picture on its canvas.
    QToolButton *btnRepositionPicture;
    QFrame *pnlPicMover;
    QLabel *imageMover;
    QToolButton *btnCloneBrush;
    QToolButton *btnRectDraw; // Lines and Shapes
    QComboBox *comboAirbrushShape;
    QComboBox *comboCloneBrushShape;
    QLabel *lblToolInstructions;
    QMenu *popupShapeToDraw;
    // The shape kind of each item of popupShapeToDraw (0: "Cancel").
    QList<QPair<QAction *, int>> ShapeMenuItems;
    // The outline settings of the line and the outlined shapes.
    QWidget *pnlShapeOptions;
    QPushButton *shapeOutlineColor;
    QSpinBox *SpinEditOutlineWidth;
    QRadioButton *rbTransparent;
    QRadioButton *rbFilledWithColor;
    // Magic Paste.
    QPushButton *btnPasteOptions; // " Paste..."
    TFxMagicPastePanel *pnlMagicPaste;
    QSpinBox *spineditAdjust; // the hue tool's Intensity
    QLabel *lblFirstValue;
    QPushButton *btnApplyHue;
    // The floating text panel over the picture and its menu.
    QFrame *pnlTextPlace;
    QLineEdit *edTextOut;
    QLabel *Label5;
    QLabel *lblTextDir2;
    QMenu *popupTextCommit;
    QAction *Painttextonpicturetransparent1;
    QAction *Changefont1;
    QAction *Hidethetextpanel1;
    QPushButton *shapeColor; // the colour swatch; a click opens the colour dialog
    QToolButton *btnEyedropColor; // picks the colour from anywhere on the screen
    QComboBox *comboFillType;
    QLabel *lblAmountSlider;
    QSlider *trackAmountSlider;
    QLabel *lblTransparency;
    QSlider *trackAmountTransparency;
    // Selection-only mode.
    QPushButton *btnApplyEffectToRegionOnly;
    QWidget *pnlSelectionTools;
    QWidget *pnlTools;        // the tool buttons and the colour swatch
    QWidget *pnlToolOptions;  // the chosen tool's option controls
    QToolButton *SpeedButtonRectangle;
    QToolButton *SpeedButtonRoundRect;
    QToolButton *SpeedButtonEllipse;
    QToolButton *SpeedButtonPolyTest;
    QToolButton *SpeedButtonErase;
    QSpinBox *spineditFeatherPixels;
    QScrollArea *ScrollBox1;
    TFxPictureView *PImageOriginalView;
    QLabel *lblSize;
    QLabel *lblCoordsX;
    QLabel *lblCoordsY;
    QLabel *lblCoordsWidth;
    QLabel *lblCoordsHeight;
};

// The special-effects editor: a modal picture editor with an effects list and preview, one level
// of undo, reset to the opening picture, crop and colour bucket tools, zoom, and the outputs
// (Save As, print, copy, hand back to the page).
class TfrmSpecialFX : public QDialog, private TSpecialFXControls
{
    Q_OBJECT
public:
    TfrmSpecialFX(const QImage &picture, TSpecialFXContext context, QWidget *parent = nullptr);
    ~TfrmSpecialFX() override;

    // The main picture as it stands.
    const QImage &MainPicture() const { return PImageOriginal; }
    const QImage &PreviewPicture() const { return PImagePreview; }
    const QImage &UndoPicture() const { return PImageUndo; }
    // The form's controls, for tests that drive the editor through them.
    const TSpecialFXControls &Controls() const { return *this; }

    // --- What the editor's state shows (for its tests and its owner).
    bool ModalUp() const { return bFXModalUp; }
    bool ProEffectPending() const { return bProEffectPending; }
    bool UndoRestoresUncropped() const { return bUndoRestoresUncropped; }
    int EffectRepeatCount() const { return iEffectRepeatCount; }
    int ZoomPercent() const { return iZoomPercent; }
    const QColor &SwatchColour() const { return colourSwatch; }
    const QColor &OutlineColour() const { return colourOutline; }
    int ShapeKind() const { return iShapeKind; }
    const QPolygon &FreehandOutline() const { return FreehandPoints; }
    // While the editor shows, every 100 ms: a dialog of the editor comes to the front, else the
    // editor itself when the application is active.
    const QTimer *BringToFrontTimer() const { return timerBringToFront; }
    void timerBringToFrontTimer();
    // Puts the hue tool's Apply button away.
    void HideApplyHueButton();

    // --- Operations.
    void EffectsListClick();
    void btnApplyFXClick();
    void btnUndoLastClick();
    void btnResetClick();
    void btnOpenPictureFileClick();
    void btnStoreModifiedImageClick();
    void btnPrintClick();
    void btnCopyToClipboardClick();
    void btnInsertBackIntoWebPageClick();
    // Inserts the picture into the word processor, reduced to 600 pixels wide when wider.
    void btnPasteToCorvalWPClick();
    // The eyedropper: armed by its button; while armed, the colour under the pointer shows in the
    // swatch, and the next press anywhere takes it.
    void btnEyedropColorClick();
    bool EyedropperArmed() const { return bEyedropActive; }
    void ShowDropperSample(const QColor &color);
    void UpdateColorFromDropperAndEnableButton(const QColor &color);
    void btnSetCropOnClick();
    void btnFloodFillClick();
    void btnTextClick();
    void btnHueClick();
    void btnPaintbrushClick();
    void TrackBarHueChange();
    void btnApplyHueClick();
    // Puts the main picture back when the hue tool changed it without an Apply.
    void GoCheckOnHueAdjustStatusAndResetOriginalImageEtAlIfAppropriate();
    void btnEnlargeCanvasClick();
    // Arms Reposition and shows the picture mover over the picture; a second click puts it away.
    void btnRepositionPictureClick();
    // Where the mover's picture lies over the picture (its top left in picture coordinates).
    QPoint PicMoverOffset() const;
    // The mover dropped: the picture moved by the mover's offset on a white canvas, the parts
    // dragged beyond the top or left edge cut off; refused beyond 1280 or off the canvas.
    void PicMoverDropped();
    void btnAirbrushClick();
    void btnCloneBrushClick();
    // The spin box's value for the brush whose button is down.
    void PaintBrushChangeSize();
    // The slider's value as the air brush's intensity or the clone brush's opacity.
    void AirBrushIntensityChange();
    void comboAirbrushShapeChange();
    void btnRectDrawClick();
    void DrawShapeMenuItemSelectClicks(int kind);
    void shapeOutlineColorClick();
    Fx::TShapeStyle ShapeStyle() const;
    // Magic Paste: a picture from the clipboard (" Paste...", Ctrl+V) or from a file.
    void btnPasteOptionsClick();
    void LoadMagicPaste(const QImage &picture);
    void btnDragToCopyClick();
    // A piece copied by drag-to-copy: onto the clipboard and the Magic Paste panel.
    void CopyPaste(const QImage &piece);
    void trackbarMagicTransChange();
    void btnPaintMagicClick();
    void btnCloseMagicPanelClick();
    bool MagicPasteShown() const;
    const QImage &MagicPasteShownPicture() const { return magicPasteShown; }
    // The panel's place over the picture, in picture coordinates.
    QPoint MagicPastePosition() const;
    void Painttextonpicturetransparent1Click();
    void Changefont1Click();
    void Hidethetextpanel1Click();
    void WriteOutText();
    // Where the text is written on the picture: its panel's place plus the edit's place in it.
    QPoint TextPosition() const;
    void shapeColorClick();
    void SetZoom(int percent);
    void btnApplyEffectToRegionOnlyClick();
    void SpeedButtonToolClick(int kind);
    void SpeedButtonEraseClick();
    bool HasSelection() const;
    // The selection check before an effect runs on the selection; warns when there is none.
    bool EverythingIsOKforRegionOnlyToApplyEffectPlusResetSomeStuff();
    // `processed` (the whole picture with the effect) put into the selection of `before`, with
    // the feather width's fade.
    QImage PutProcessedIntoSelection(const QImage &processed, const QImage &before) const;
    void ResetStartupValuesStuff();
    void ResetTheTransformStuff();
    void SaveUndoAndPreviewUndo();
    void ResetInvisibleAndVisiblePreviewImageAndFlags();
    void RollbackImagePreviewFromImagePreviewInvisAndResetEffectCounterTo1();
    void ShowOrHideEffectStrengthControls(bool show, int minimum, int maximum);
    void UpdateSizeLabel();
    // The mouse on the picture, in the picture control's coordinates (before the zoom division).
    void PImageOriginalMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void PImageOriginalMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void PImageOriginalMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // Saves the picture as a JPEG file of the given quality, making its folder first.
    static bool SaveGraphicAsJPEGFile(const QImage &picture, const QString &fileName, int quality);
    // The file Save As writes for a chosen name, and the picture format it is written in
    // ("jpeg", "png", "bmp"...): the format the name's final extension names when the editor
    // writes it, else JPEG with ".jpg" appended.
    static QString SaveAsFileName(const QString &chosen, QByteArray *format);
    // The rectangle a picture of `picture` size is printed into on a page of `page` size.
    static QSize PrintSize(QSize picture, QSize page);
    // The size a picture of `picture` size is inserted into the word processor at: reduced to
    // 600 pixels wide with its proportions kept, unchanged when it is not wider.
    static QSize WordProcessorSize(QSize picture);
    // The colour on the screen at `globalPos`; the program's own windows where the screen cannot
    // be read. Invalid when neither can.
    static QColor ScreenColorAt(const QPoint &globalPos);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // --- State.
    bool bFXModalUp = false;
    bool bFilterEffectPending = false;
    bool bTransformPending = false;
    bool bProEffectPending = false;
    bool bOwnFilterPending = false;
    bool bUndoRestoresUncropped = false;
    int iLastEffectIndex = -1;
    int iEffectRepeatCount = 1;
    bool bKeepStrengthOnce = false;
    bool bFromHiddenImage = false;
    bool bFirstActivationDone = false;
    int iZoomPercent = 100;
    QColor colourSwatch = Qt::black;
    QRect rCropMarquee; // the rubber band (left, top, right exclusive, bottom exclusive); null: none
    int iMarqueeAnchorX = 0;
    int iMarqueeAnchorY = 0;
    bool bCropGesture = false;
    // The selection: a rectangle (5), rounded rectangle (6), ellipse (7) over rSelectionBounds, or
    // a closed freehand outline (8) of FreehandPoints; none while rSelectionBounds is null.
    bool bSelectionMode = false;
    int iSelectionShapeKind = 5;
    QRect rSelectionBounds;
    QPolygon FreehandPoints;
    bool bSelectionGesture = false;
    int iUserFeatherPixels = -1; // the feather width the user typed; -1 never
    bool bFeatherSetByProgram = false;
    bool bBucketPressed = false;
    int iPaintBrushSize = 10;
    int iLastStrokeX = -1; // the last point of a paint-brush stroke; -1 none
    int iLastStrokeY = -1;
    bool bHueToolOn = false;
    bool bHueAdjusted = false; // the hue tool changed the main picture and the change is not applied
    bool bHueChangeBusy = false;
    bool bEyedropActive = false;
    QColor colourDropperSample; // the colour last sampled while the eyedropper is armed
    int iAirBrushSize = 20;
    int iAirBrushIntensity = 7;
    Fx::BrushShape airBrushShape = Fx::BrushShape::Round;
    int iCloneBrushSize = 15;
    int iCloneBrushIntensity = 15;
    int iCloneOriginX = -1; // the clone origin; -1 not set
    int iCloneOriginY = -1;
    bool bCloneStrokePainted = false;
    int iShapeKind = 1;
    int iShapeAnchorX = 0;
    int iShapeAnchorY = 0;
    int iShapeLastX = 0;
    int iShapeLastY = 0;
    bool bShapeGesture = false; // a shape is being dragged out
    QColor colourOutline = Qt::black;
    bool bMagicTransBusy = false;
    bool bMagicPasteJustLoaded = false;
    QTimer *timerBringToFront = nullptr;

    void buildForm();
    // The parts of the form, in the order they are made.
    void buildEffectsColumn(QHBoxLayout *outer);
    void buildPreviewColumn(QHBoxLayout *outer);
    void buildToolButtons(QVBoxLayout *right);
    void buildToolOptions(QVBoxLayout *right);
    void buildPictureArea(QVBoxLayout *right);
    void connectHandlers();
    void takePicture(const QImage &picture); // a new main picture with the size limit applied
    void showMainPicture();
    void previewTransform();
    void transformEditChanged(QSpinBox *edit);
    void setToolDown(QToolButton *button);
    void hideToolControls();
    // A tool button's click: FALSE (Crop is the tool again) when it turned the tool off; else
    // the editor leaves selection-only mode for the tool.
    bool takeTool(QToolButton *tool);
    // The same for a brush, which then becomes the tool with the effect controls put away.
    bool armBrush(QToolButton *brush);
    int strengthPosition() const;
    bool isPointOnPicture(int x, int y) const;
    void clampToPicture(int &x, int &y) const;
    int askMessage(const QString &title, const QString &text, int glyph, int buttons);
    void warn(const QString &text);
    void setFeatherByProgram(int pixels); // only while the user never typed a width
    void showSelection();
    void paintStroke(QPoint from, QPoint to);
    QImage runOnSelection(const std::function<bool(QImage &)> &effect, bool *ok);
    void sampleEyedropper();
    void endEyedropper(const QColor &color);

    TSpecialFXContext Context;
    QImage OpeningPicture; // the picture the editor was opened on (Reset goes back to it)
    QImage PImageOriginal; // the main picture
    QImage PImageUndo;
    QImage PImagePreview;
    QImage PImagePreviewInvis; // the clean thumbnail
    QImage PImagePreviewUndo;
    QImage PImageUncropUnhueMiscWorkAndChunkBrush; // the work copy
    Fx::TTransform transform;
    bool settingTransform = false;
    // The text panel's drag: the edges it moves (1 left, 2 right, 4 top, 8 bottom; 0 the whole
    // panel), the press point and the panel's geometry at the press.
    int textDragEdges = -1;
    QPoint textDragStart;
    // The picture mover's drag: the press point (global) and the mover's place at the press.
    bool picMoverDragging = false;
    QPoint picMoverDragStart;
    QPoint picMoverStartPos;
    QPoint picMoverOrigin; // where the picture lay in the scroll box when the mover was last placed
    // Keeps the mover where it lies over the picture while the scroll box scrolls.
    void keepPicMoverOnPicture();
    QRect textDragGeometry;
    QTimer *timerEyedrop = nullptr;
    Fx::TRFCloneBrush CloneBrush;
    QImage PImageClone; // the main picture shifted so that a stroke's press point shows the origin
    std::uint32_t airBrushSeed = 1;
    QImage imageMagicPasteHidden; // the paste picture at full size
    QImage magicPasteShown; // the paste picture as shown: scaled and blended
    bool pastedOnOpen = false;
};

// The editor shown modally over `parent`; returns its modal result (2, or 55555 for the page),
// and the main picture through `result`.
int ExecuteSpecialFX(const QImage &picture, const TSpecialFXContext &context, QWidget *parent, QImage *result);
// The editor while one is open, else null.
TfrmSpecialFX *OpenSpecialFX();
// The editor on a page's picture: when the user sends the picture back to the page, it is saved
// as a JPEG file of quality 95 under `fileName` (".jpg" appended when the name has none) and the
// answer is true; false when the editor was closed otherwise or the file could not be written.
bool InvokeSpecialFXForPagePicture(const QImage &picture, const TSpecialFXContext &context, QWidget *parent,
                                   QString &fileName);
