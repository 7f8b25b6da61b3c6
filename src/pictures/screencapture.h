#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QMenu;
class QMenuBar;
class QPrinter;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTimer;
class TCaptureAreaForm;
class TCaptureSpecificRectForm;
class TSelectionDimensionsDlg;

// Plain rules of the screen capture tool.
namespace ScreenCaptureRules {

// The picture rectangle a selection dragged on the picture shown at `scalePercent` stands for:
// the shown coordinates divided by the scale, kept inside the picture. Empty unless the selection
// was dragged from upper left to lower right.
QRect PictureRectOfSelection(const QPoint &start, const QPoint &end, int scalePercent, const QSize &picture);
// The size a picture is shown at: its size times the scale, at least 1 x 1.
QSize ShownSize(const QSize &picture, int scalePercent);
// The quick-save name: "QSaved-" + month, day, two-digit year, "-", hour, minutes, seconds, each
// two digits, so two different times never give one name.
QString QuickSaveName(const QDateTime &when);
// " Height: h pixels  Width: w pixels "
QString SizeText(const QSize &picture);
// The file Save As writes: the typed name cut before its first ".BMP", else ".JPG", else ".JPEG"
// (any case, from its second character on), in `folder`, with the extension of the type chosen
// (1 ".bmp", 2 ".jpg", 3 ".jpeg", any other ".bmp").
QString SaveAsPath(const QString &folder, const QString &typedName, int filterIndex);

// The colour levels a captured picture can be reduced to.
enum class TColorLevel { Device, BlackAndWhite, Color16, Color256, HighColor16, TrueColor24, TrueColor32 };
// The picture at `level`: 1 bit, 16 colours, 256 colours, 16, 24 or 32 bits a pixel; the
// device's level is 32 bits.
QImage ToColorLevel(const QImage &picture, TColorLevel level);
// The status text of a level: " Color Depth: " + its name.
QString ColorLevelText(TColorLevel level);

} // namespace ScreenCaptureRules

// The screen capture tool: captures the desktop into pages of pictures shown at a chosen scale,
// where an area can be selected to copy or crop, and saves a picture quickly into the picture
// store folder under a time-stamped name.
class TfrmScreenCapMain : public QDialog
{
    Q_OBJECT
public:
    // `picturesFolder` is where quick saves go; `saved` is told each saved file.
    TfrmScreenCapMain(const QString &picturesFolder, std::function<void(const QString &)> saved,
                      QWidget *parent = nullptr);
    ~TfrmScreenCapMain() override;

    QPushButton *CaptureAreaItem = nullptr;
    QPushButton *CaptureSelectionItem = nullptr;
    QPushButton *CaptureDesktopItem = nullptr;
    QPushButton *SaveItem = nullptr;
    QPushButton *SaveAsItem = nullptr;
    QPushButton *btnInsertIntoCorvalWP = nullptr;
    QPushButton *PrintItem = nullptr;
    QPushButton *CopyItem = nullptr;
    QPushButton *CropItem = nullptr;
    QPushButton *UndoItem = nullptr;
    QPushButton *btncloseitem = nullptr;
    QPushButton *PercentItem = nullptr;
    QSlider *TrackBar1 = nullptr;
    QRadioButton *rbQuickSaveJPEG = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QCheckBox *chkbxHideDialog = nullptr;
    QCheckBox *chkbxMinCorvalDialog = nullptr;
    QTabWidget *pcCapture = nullptr;
    // The status panels: colour depth, picture size, pointer position, selection size, unused.
    QLabel *StatusPanels[5] = {};
    QMenuBar *MainMenu = nullptr;
    QAction *PrintSetupItem1 = nullptr;
    QMenu *ColorLevel1 = nullptr; // "Color Level", one radio item a level
    QList<QAction *> ColorLevelItems;

    // Where Save As starts before the tool has saved anything: the folder of the last picture
    // saved through a save dialog (kept by the owner, may be null), else the picture save folder.
    QString *pLastPictureSaveDir = nullptr;
    QString sPictureSaveDir;
    // The tool's settings file (scrncapt.ini; empty: none), read by ReadSettings and written when
    // the tool goes: the three options of its hidden menu, the folder value and its bounds.
    QString SettingsFile;
    bool bMinimise = true;
    bool bAutomatic = true;
    bool bIncludeCursor = false;
    // The captured-pictures folder at first; Save As makes it the folder it starts from.
    QString sFolderValue;
    void ReadSettings();
    void WriteSettings();
    // Puts a picture at the caret of the word processor's document (false when it could not),
    // and shows the word processor's page; handed in by the owner.
    std::function<bool(const QImage &picture)> InsertIntoWP;
    std::function<void()> ShowWP;

    // The window minimised by " Minimize Corval during capture"; null when there is none.
    QPointer<QWidget> MainWindow;
    // The main window's tools area, which a capture with " Hide this dialog during capture" closes
    // and opens again afterwards; handed in by the owner (unset: the tools area is left alone).
    // Its height now (0 closed); a new height (1 closes it); whether the maximised workspace is on.
    std::function<int()> ToolsAreaHeight;
    std::function<void(int height)> ResizeToolsArea;
    std::function<bool()> MaxWorkspaceOn;
    // While the tool shows, every 500 ms: a dialog of the tool comes to the front, else the tool
    // itself when the application is active. Stopped while a capture runs.
    QTimer *timerBringToFront = nullptr;
    void timerBringToFrontTimer();
    // The capture windows while they are up.
    QPointer<TCaptureAreaForm> frmCaptureArea;
    QPointer<TCaptureSpecificRectForm> frmCaptureBox;
    QPointer<TSelectionDimensionsDlg> dlgDimensions;

    void CaptureAreaItemClick();
    void CaptureSelectionItemClick();
    void CaptureDesktopItemClick();
    void SaveItemClick();
    void SaveAsItemClick();
    void PrintItemClick();
    void PrintSetupItem1Click();
    void btnInsertIntoCorvalWPClick();
    void ColorLevelClick(ScreenCaptureRules::TColorLevel level);
    void CopyItemClick();
    void CropItemClick();
    void UndoItemClick();
    void CloseItemClick();
    void TrackBar1Change();

    // The current page's picture and its selection (in shown coordinates), for the commands.
    QImage CurrentPicture() const;
    void SetSelection(const QPoint &start, const QPoint &end);
    int Scale() const;
    // Adds a page holding `picture`.
    void AddCapturePage(const QImage &picture);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    enum class TCapture { Desktop, Area, Box };
    // Gets the tool (and the main window, when asked) out of the way, captures, brings them
    // back and puts the picture on a new page.
    void Capture(TCapture kind, const QSize &box = QSize());
    void SetToolButtonsEnabled();
    void ShowSize();
    void ShowColorLevel(const QString &text);
    QPrinter &Printer();
    QString m_folder;
    std::function<void(const QString &)> m_saved;
    QImage m_undo;
    QString m_undoLevel; // the colour depth text of the undo copy
    QString m_lastSaveFolder; // empty until the tool saves
    std::unique_ptr<QPrinter> m_printer;
};
