#pragma once

#include "basiccontrols.h"

class TControlHost;

// The bordered panel the favourite button is made from: a coloured panel with a raised edge
// of BorderWidthNew pixels, lit by BorderLight and shaded by BorderDark (in steps of 4 %), and
// an optional one-pixel dark frame.
class TBorder : public TPanel
{
    Q_OBJECT
public:
    explicit TBorder(QWidget *parent = nullptr);
    bool BorderFrameShow = true;
    int BorderWidthNew = 1;
    int BorderDark = 12;
    int BorderLight = 4;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Where the icon chooser opens next to a favourite button: above it when there is too little
// room below, and pulled left to stay 32 pixels inside the window's right edge.
QPoint IconChooserPlacement(int windowWidth, int windowHeight, int panelWidth, int panelHeight, int buttonLeft,
                            int buttonTop, int buttonHeight);

// The hover colour of a favourite button for its trust level; an invalid colour for a level
// that keeps the resting colour.
QColor FavButtonHoverColor(int trustLevel);

// A favourite button: a small bordered button floating on the main window with a site icon, a
// "+" that opens its URL in a new tab, a drag handle and a menu arrow. The favourites code
// creates up to 100 ("Fav1" to "Fav100"), fills, places and saves them.
class TFavIB : public TBorder
{
    Q_OBJECT
public:
    explicit TFavIB(QWidget *owner = nullptr);
    ~TFavIB() override;

    TPanel *pnlFavImg = nullptr;
    TImage *imageFav = nullptr;
    TPanel *pnlPlus = nullptr;
    TImage *imageDrag = nullptr;
    TImage *imageArrow = nullptr;

    int iFavNum = 0;
    int iHoverCountdown = 0;
    int iSavedTop = 0;
    int iSavedLeft = 0;
    int iTrustLevel = 1;
    bool bRediZevu = false;
    QString sUserIconFile;
    int iQuad = 0;
    QString sURL;
    QString sTitle;
    bool bHiddenByPowerTools = false;
    // Where the last press on the button's parts was, on the screen: a move keeps the button at
    // that offset from the pointer.
    QPoint ptPressGlobal;

    void ImageFavMouseDown(Qt::MouseButton button);
    void ImageFavMouseUp(Qt::MouseButton button, int X, int Y);
    void PnlPlusMouseDown(Qt::MouseButton button);
    void PnlPlusMouseUp(Qt::MouseButton button, int X, int Y);
    void MouseEnter();
    void MouseLeave();

    // Opens or closes the icon chooser next to the button in pActiveFavButton.
    static void ShowIconChangePanelForGlobalFavButton();

    // The resting colour (iFavButtonColor).
    static QColor RestingColor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool closingGuard() const;
    void HideOptionPanelsAndHint(TControlHost &host);
};
