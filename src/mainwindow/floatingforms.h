#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class TImage;
class TPanel;
class TfrmBrowser;

// Two small borderless forms that float over the main window, made with it and only shown and
// hidden until it goes. (The special menu, the third, is in slots/tabdropdownmenu.h.)

// The multi-load overlay (frmMultiLoadOverLay): a rounded, semi-transparent box that counts the
// pages still to load while a QuickGroup, a session or a result list opens several tabs. The
// user can drag it (it then keeps its place until the next batch), close it or cancel the batch.
// Hiding it, by any means, ends the batch as far as the window is concerned.
class TfrmMultiLoadOverLay : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmMultiLoadOverLay(TfrmBrowser &owner);

    static constexpr int kWidth = 440;
    static constexpr int kHeight = 120;

    TImage *Image3 = nullptr; // the background
    QLabel *Label2 = nullptr; // "Loading multiple tabs, please wait...."
    QLabel *lblPgCount = nullptr; // the pages still to load
    QLabel *Label1 = nullptr; // "pages remaining"
    TImage *Image2 = nullptr; // the close image
    TImage *btnCancelLoading = nullptr; // the cancel image

    // Places the overlay over the tab area, unless the user dragged it. The main window's
    // layout pass calls it again while the overlay shows.
    void RePositionTheMultiOverlayPanel();

    // The handlers of the form's controls.
    void Shape1MouseDown(Qt::MouseButton button); // the background and the labels: drag
    void Image2MouseDown(); // close
    void btnCancelLoadingMouseDown(); // cancel the batch

protected:
    void showEvent(QShowEvent *event) override; // FormShow
    void hideEvent(QHideEvent *event) override; // FormHide
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TfrmBrowser &Browser;
    void FormCreate();
    void FormShow();
    void FormHide();
    void ClipToRoundedShape();
    // Dragging ourselves where the window system offers no move of its own.
    bool m_dragging = false;
    QPoint m_dragOffset;
    QPoint m_pressGlobal;
};

// The big thumbnail (frmBigThumb): the enlarged picture of a page, shown while the mouse rests
// on a thumbnail button or a link. Touching the picture with the mouse hides it.
class TfrmBigThumb : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmBigThumb(TfrmBrowser &owner);

    static constexpr int kWidth = 676;
    static constexpr int kHeight = 395;

    TPanel *Panel1 = nullptr;
    TPanel *Panel2 = nullptr;
    TImage *imageBigThumb = nullptr; // the form's picture (the main window's docked one is another)

    bool bBigThumbStaysOpen = false;
    QString sBigThumbShownName; // the thumbnail file now shown

    void imageBigThumbMouseMove();

protected:
    void hideEvent(QHideEvent *event) override; // FormHide
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TfrmBrowser &Browser;
    void FormHide();
};
