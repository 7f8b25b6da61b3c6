#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;
class TPanel;

// What the page tells about a picture, as the picture properties dialog shows it.
struct TPictureProperties
{
    QString address; // the picture's full address
    QString altText; // the alternate text
    QString longDesc; // the long description
    QString linkAddress; // the link (or image-map area) the picture lies in; empty when none
    int width = 0; // as the page shows it; 0 when it cannot be read
    int height = 0;
    qint64 bytes = 0; // the file's size; 0 when unknown
    QString created; // the file's dates as the page gives them; empty when unknown
    QString modified;
};

// The texts of the dialog's fields, on plain values.
// The file name from the address; "(picture filename not available)" when it has none.
QString PictureFileNameText(const QString &address);
// The type text of the picture's address ("JPEG image"); "(unknown)" when it cannot be told.
QString PictureTypeText(const QString &address);
// The protocol of the address in words ("HyperText Transfer Protocol"...).
QString PictureProtocolText(const QString &address);
// "Encrypted (SSL)" when the address begins with "HTTPS" in any case, else "Not Encrypted".
QString PictureConnectionText(const QString &address);
// The size text: "(unknown)" for 0 or less, n " bytes" below 1,024, KB with the bytes below
// 1,024,000, else MB with the KB (numbers in their shortest form).
QString PictureSizeText(qint64 bytes);
// The dialog's top left for a pointer at `cursor` on a screen of `screen` size: right of the
// pointer in the left two fifths of the screen, else left of it; about level with it, but clear
// of the screen's bottom 200 pixels and at least 80 from its top.
QPoint PicturePropertiesPosition(const QPoint &cursor, const QSize &form, const QSize &screen);

// The picture properties dialog (modal). Its results: 1 OK, 6 the link's own properties,
// 8 save the picture as a file, 9 copy it, 10 save it to the picture tool, 999 open the link in a
// new tab.
class TfrmCtrlProps : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCtrlProps(QWidget *parent = nullptr);

    enum Result {
        ResultOK = 1,
        ResultShortcutProps = 6,
        ResultSaveAs = 8,
        ResultCopy = 9,
        ResultSaveToTool = 10,
        ResultOpenShortcut = 999
    };

    TPanel *Panel1 = nullptr;
    QLabel *Image1 = nullptr; // the heading picture
    QLabel *lblPictureFilename = nullptr;
    QLabel *edType = nullptr;
    QLabel *edAltText = nullptr;
    QLabel *edProtocol = nullptr;
    QLabel *edConnectionSecure = nullptr;
    QLabel *memoLocation = nullptr;
    QLabel *lblBytes = nullptr;
    QLabel *lblWidth = nullptr;
    QLabel *lblHeight = nullptr;
    QLabel *edCreated = nullptr;
    QLabel *edModified = nullptr;
    QPushButton *btnSavePictureAs = nullptr;
    QPushButton *btnCopyPicture = nullptr;
    QPushButton *btnSaveToPictureTool = nullptr;
    QLabel *lblShortcut = nullptr;
    QLabel *memoShortcut = nullptr;
    QPushButton *btnShowShortcutProps = nullptr;
    QPushButton *btnOK = nullptr;
    QTimer *timerBringToFront = nullptr;

    // Fills the fields from the page's facts; the link part shows when the picture lies in a link.
    void FillFromPicture(const TPictureProperties &picture);
    // Shows the link part: its label, the link and the link-properties button.
    void ShowShortcutControls();
    // A click on the link: the dialog ends with 999.
    void memoShortcutClick();
    // While the dialog shows and the program is the active one, it stays in front.
    void timerBringToFrontTimer();

protected:
    void showEvent(QShowEvent *event) override; // FormShow
    void hideEvent(QHideEvent *event) override; // FormHide
    void closeEvent(QCloseEvent *event) override; // FormClose
    bool eventFilter(QObject *watched, QEvent *event) override;
};
