#pragma once

#include "foundation/peer.h"

#include <QDateTime>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QShortcut;
class QSlider;
class TImage;
class TPanel;
class TMagnifier;
class TMasterTimer;
class TPicturesModule;
class TWindowHost;

// The screen magnifier (frmZoomer): a small window that stays on top and shows the screen
// around the mouse pointer enlarged. The main window's master timer refreshes its picture; the
// window itself copies the picture to the clipboard (Ctrl+C) and quick-saves it to the user's
// pictures folder and the picture store (Ctrl+S).
//
// Where the picture comes from: on X11 the desktop's pixels round the pointer are read; where
// the desktop cannot be read (Wayland, the offscreen platform) the magnifier shows this
// program's own window under the pointer, drawn by the toolkit.

// --- The rules, on plain values.
// Where the magnifier opens: at the bottom right inside the main window when that shows, is
// not minimised and is at least 100 pixels wider and higher than the magnifier; otherwise near
// the bottom right corner of the screen.
QPoint ZoomerPlacement(bool mainShowing, const QRect &mainFrame, const QSize &zoomerFrame, const QRect &screen);
// The screen area that `factor` times enlarged fills a picture of `image` size, centred on the
// pointer and kept on the screen (halves round to even).
QRect ZoomerSourceRect(const QPoint &pointer, const QSize &image, int factor, const QRect &screen);
// The quick-save name of a moment: "QSaved-" + month, day, two-digit year, "-", hour, minutes,
// seconds, each two digits, without the extension.
QString QuickSaveBaseName(const QDateTime &when);
// The full path of a quick save in `folder` (ending in "/") that names no file there yet:
// base name + ".bmp", else base name + "-2.bmp", "-3.bmp" ...
QString FreeQuickSavePath(const QString &folder, const QDateTime &when);

class TfrmZoomer : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmZoomer(TMagnifier &magnifier);

    static constexpr int kClientWidth = 395;
    static constexpr int kClientHeight = 362;
    static constexpr int kMinTrack = 220;

    TPanel *pnlZoomerInstructions = nullptr; // the instruction line
    TImage *imageZoomer = nullptr; // the enlarged picture
    TPanel *pnlZoomerCtrls = nullptr; // the settings, shown while the pointer is over the window
    QSlider *sliderZoomer = nullptr; // 1 to 7: zoom factor 2 to 8
    QLabel *lblZoomerMag = nullptr;
    QCheckBox *cbxShowXHair = nullptr;
    QCheckBox *cbxLiveMovieMode = nullptr;
    QLabel *sbar = nullptr; // the status line
    QShortcut *scCopy = nullptr; // Ctrl+C
    QShortcut *scQuickSave = nullptr; // Ctrl+S

    // The magnifier window is the active window (its Ctrl keys work), and it shows.
    bool bZoomerActive = false;
    bool bZoomerShown = false;

    // The zoom factor the slider gives (2 to 8).
    int ZoomFactor() const;
    // Reads the picture round the pointer at `pointer` (screen pixels) into imageZoomer, or shows
    // the settings while the pointer is over this window.
    void UpdateZoomerImageAtCursor(const QPoint &pointer);
    // The picture of the screen area `source` (screen pixels), as this platform can read it.
    QImage GrabScreenArea(const QRect &source) const;
    // TRUE when the desktop's pixels can be read (X11); otherwise only this program's windows.
    static bool DesktopCanBeRead();

    void CopyZoomedImageToClipBoard();
    // Saves the picture as a new file in the user's pictures folder; the file's path, empty when
    // nothing was saved.
    QString QuickSaveZoomedImage();

    // Places the window as it opens (the main window's bottom right, or the screen's).
    void PlaceForShow();

protected:
    void showEvent(QShowEvent *event) override; // FormShow
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override; // FormResize
    void changeEvent(QEvent *event) override; // FormActivate, FormDeactivate
    void closeEvent(QCloseEvent *event) override; // FormClose

private:
    TMagnifier &Magnifier;
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormActivate();
    void FormDeactivate();
    void FormClose();
    void CentreControls();
    void ShowInstruction(const QString &text, const QColor &color);
};

// The window's magnifier feature: the tools menu's entry and its key, the magnifier window
// (made on first use, kept until the main window goes) and its refresh by the master timer. The
// window makes it with what it works through and keeps it as Magnifier.
class TMagnifier
{
public:
    TMagnifier(TWindowHost &window, TPeer<TMasterTimer> masterTimer, TPeer<TPicturesModule> pictures);
    ~TMagnifier();
    TMagnifier(const TMagnifier &) = delete;
    TMagnifier &operator=(const TMagnifier &) = delete;

    QAction *ShowZoomer1 = nullptr;
    // The tools menu's " Zoomer" entry (last in `popupTools`) and its key Ctrl+Alt+Z; called by
    // the form's builder.
    void BuildZoomerEntries(QMenu *popupTools);
    // Opens the magnifier (made on first use) and starts its refresh.
    void ShowZoomer1Click(QObject *sender);
    TfrmZoomer *Zoomer() const;
    // The magnifier window once it was opened (else null), its live mode and the refresh of its
    // picture at the pointer.
    QWidget *frmZoomer();
    bool MagnifierLiveMovieMode();
    void UpdateZoomerImageAtCursor();

private:
    friend class TfrmZoomer; // the window's place, the notices and the picture store
    TWindowHost &Window;
    TPeer<TMasterTimer> MasterTimer;
    TPeer<TPicturesModule> Pictures;
    // The magnifier window: a window of its own (no owner).
    std::unique_ptr<TfrmZoomer> m_frmZoomer;
};
