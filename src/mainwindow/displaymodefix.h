#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;
class TWindowHost;

// The display-mode check: the browser wants a screen of at least 1024 x 600 pixels with at least
// 16-bit colour. On a smaller or poorer screen it warns once per check with TfrmDisplayModeFix,
// which shows the current mode and the adequate modes the platform reports. It never changes
// the display mode and never ends the program: both of the dialog's buttons go on.

// One display mode: size in pixels, colour bits (bits per pixel times planes), refresh rate in
// Hz and the mode's index in the list the platform gave.
struct TDisplayMode
{
    int width = 0;
    int height = 0;
    int colorBits = 0;
    int refreshHz = 0;
    int index = 0;
};

// --- The rules, on plain values.
// At least 16 colour bits and at least 1024 x 600 pixels.
bool DisplayModeIsAdequate(const TDisplayMode &mode);
// The colour text of a depth for the current-colour label: "monochrome", "256 colors (8 bit)",
// "high color (16 bit)", "true color (24 bit)", "true color (32 bit)", "ultra color (64 bit)",
// else the number and " bit".
QString ColorLevelText(int colorBits);
// The depth column of the mode list: the four known depths as above, else the number and " bit ".
QString ModeListDepthText(int colorBits);
// The list rates a mode with stars: two above 74 Hz (one above 71), two at 32 bits or more (one
// above 23), one at 768 lines or more; a refresh rate below 70 Hz gives none at all.
QString DisplayModeStars(const TDisplayMode &mode);
// The modes the list shows: none lower than 600, narrower than 1024 or with 15 bits or fewer.
bool DisplayModeListed(const TDisplayMode &mode);
// The list row of a mode: stars, resolution, depth, refresh rate and index.
QStringList DisplayModeRow(const TDisplayMode &mode);

// --- The screen as the platform reports it.
class TDisplayModes
{
public:
    // The current mode of the primary screen; none when the platform has no display to measure
    // (the offscreen and minimal platforms draw into memory only) or no screen at all.
    static std::optional<TDisplayMode> Current();
    // The modes the platform reports. The toolkit tells only each screen's current mode (no
    // list of the modes a graphics card could switch to), so these are the screens' current
    // modes, the primary screen first.
    static QList<TDisplayMode> Available();
    // A harness measures a screen of its own instead of the platform's (cleared by an empty
    // function).
    using Reader = std::function<std::optional<TDisplayMode>()>;
    static void SetReader(Reader current, std::function<QList<TDisplayMode>()> available = {});
};

// The warning (frmDisplayModeFix), made for one check.
class TfrmDisplayModeFix : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDisplayModeFix(QWidget *parent = nullptr);

    QLabel *lblWarning = nullptr;
    QLabel *Label1 = nullptr; // "Current resolution:"
    QLabel *lblResolution = nullptr;
    QLabel *Label2 = nullptr; // "Current color level:"
    QLabel *lblColor = nullptr;
    QLabel *lblPlease = nullptr;
    QLabel *lblMonitorNote = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QLabel *lblgcardlist = nullptr;
    QPushButton *btnContinue = nullptr; // accepted
    QPushButton *btnCancel = nullptr; // rejected

    // The two labels of the current mode ("(error)" where the screen cannot be read).
    void UpdateCurrentColorAndResolutionLabels();

private:
    void FormCreate();
};

// The window's display check: measures the screen as the show starts and warns of an inadequate
// one. The window makes it and keeps it as DisplayCheck.
class TDisplayCheck
{
public:
    explicit TDisplayCheck(TWindowHost &window);

    // Colour bits of the screen as the display check last measured them.
    int iScreenColorBits = 0;
    // At least 16 colour bits and 1024 x 600 pixels (a platform without a display passes).
    bool GraphicsCardColorDepthAndDimensionsAreAdequate();
    // Warns of an inadequate screen (TfrmDisplayModeFix over the main window); TRUE, the program
    // goes on.
    bool GoCheckColorDepthAndDimensionsAndForceIfInadequateOrSuperHalt();

private:
    TWindowHost &Window;
};
