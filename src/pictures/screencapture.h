#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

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

    QPushButton *CaptureDesktopItem = nullptr;
    QPushButton *SaveItem = nullptr;
    QPushButton *CopyItem = nullptr;
    QPushButton *CropItem = nullptr;
    QPushButton *UndoItem = nullptr;
    QPushButton *btncloseitem = nullptr;
    QPushButton *PercentItem = nullptr;
    QSlider *TrackBar1 = nullptr;
    QRadioButton *rbQuickSaveJPEG = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QCheckBox *chkbxHideDialog = nullptr;
    QTabWidget *pcCapture = nullptr;
    QLabel *StatusBar = nullptr;

    void CaptureDesktopItemClick();
    void SaveItemClick();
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

private:
    void SetToolButtonsEnabled();
    void ShowSize();
    QString m_folder;
    std::function<void(const QString &)> m_saved;
    QImage m_undo;
};
