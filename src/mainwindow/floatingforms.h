#pragma once

#include "foundation/peer.h"
#include "mainwindow/browsercontrols.h"

#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class TControlHost;
class TImage;
class TMasterTimerPort;
class TPanel;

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
    // Made over the main window `owner`; `panels` are the window's panel stack, whose title bar
    // and control panel it is placed below; `bMultiOverlayMoved` and `bMultiLoadCancelled` are
    // the floating panels' marks of a drag and of a cancelled batch.
    TfrmMultiLoadOverLay(QWidget &owner, TControlHost &host, TBrowserControls::TPanelStack &panels,
                         TPeer<TMasterTimerPort> masterTimer, bool &bMultiOverlayMoved, bool &bMultiLoadCancelled);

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
    QWidget &Owner;
    TControlHost &Host;
    TBrowserControls::TPanelStack &Panels;
    TPeer<TMasterTimerPort> MasterTimer;
    bool &bMultiOverlayMoved;
    bool &bMultiLoadCancelled;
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
    // Made over the main window `owner`; the page of `host` gets the keyboard back when the
    // mouse touches the picture.
    TfrmBigThumb(QWidget &owner, TControlHost &host);

    static constexpr int kWidth = 676;
    static constexpr int kHeight = 395;

    TPanel *Panel1 = nullptr;
    TPanel *Panel2 = nullptr;
    TImage *imageBigThumb = nullptr; // the form's picture (the main window's docked one is another)

    bool bBigThumbStaysOpen = false;
    bool bBigThumbForTab = false; // the form shows the picture of a rested tab's page
    QString sBigThumbShownName; // the thumbnail file now shown

    void imageBigThumbMouseMove();

protected:
    void hideEvent(QHideEvent *event) override; // FormHide
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &Owner;
    TControlHost &Host;
    void FormHide();
};
