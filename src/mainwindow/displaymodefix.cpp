/*
 * Measures the primary screen, holds the reading against fixed minimums and opens a modal warning
 * when it falls short. Control starts in TDisplayCheck, which gets a mode from TDisplayModes and
 * passes it to the plain-value rules; a failed verdict builds the form, whose constructor takes
 * readings of its own and turns them into labels and list rows. The readings go through one shared
 * pair of replaceable functions, so a reader set with SetReader must be in place before the check
 * runs. The list is filled once, at construction, and does not follow later changes.
 */
#include "displaymodefix.h"

#include "platform/modalseam.h"
#include "windowhost.h"

#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include <cmath>

// ---- the rules ---------------------------------------------------------------------------------

bool DisplayModeIsAdequate(const TDisplayMode &mode)
{
    // The limits are inclusive and each side is tested on its own: 1024x600 at 16 bits passes, but
    // a portrait 768x1366 fails on width however tall it is.
    return mode.colorBits >= 16 && mode.width >= 1024 && mode.height >= 600;
}

QString ColorLevelText(int colorBits)
{
    switch (colorBits) {
    case 1:
        return QStringLiteral("monochrome");
    case 8:
        return QStringLiteral("256 colors (8 bit)");
    default:
        break;
    }
    // A trailing space marks a depth without a name: 15 comes back as "15 bit " and is rebuilt
    // without the space, while the named texts end in ")" and pass through. A new named text must
    // therefore not end in a space.
    const QString known = ModeListDepthText(colorBits);
    return known.endsWith(QLatin1Char(' ')) ? QString::number(colorBits) + QStringLiteral(" bit") : known;
}

QString ModeListDepthText(int colorBits)
{
    switch (colorBits) {
    case 16:
        return QStringLiteral("high color (16 bit)");
    case 24:
        return QStringLiteral("true color (24 bit)");
    case 32:
        return QStringLiteral("true color (32 bit)");
    case 64:
        return QStringLiteral("ultra color (64 bit)");
    default:
        return QString::number(colorBits) + QStringLiteral(" bit ");
    }
}

QString DisplayModeStars(const TDisplayMode &mode)
{
    // The refresh rate gates the whole rating: 60 Hz gives an empty string even at 32 bits and
    // 1080 lines. 70 and 71 Hz pass the gate but earn no star for refresh.
    if (mode.refreshHz < 70)
        return QString();
    QString stars;
    // The higher bound comes first, so a mode takes one branch of each pair. 75 Hz, 32 bits and
    // 1080 lines give 2 + 2 + 1 = 5 stars; 72 Hz, 24 bits and 720 lines give 1 + 1 + 0 = 2.
    if (mode.refreshHz > 74)
        stars += QStringLiteral(" * *");
    else if (mode.refreshHz > 71)
        stars += QStringLiteral(" *");
    if (mode.colorBits >= 32)
        stars += QStringLiteral(" * *");
    else if (mode.colorBits > 23)
        stars += QStringLiteral(" *");
    if (mode.height >= 768)
        stars += QStringLiteral(" *");
    return stars;
}

bool DisplayModeListed(const TDisplayMode &mode)
{
    // On whole numbers this equals DisplayModeIsAdequate, as more than 15 bits means 16 or more.
    // Change both together, or the list could recommend a mode that the check then warns about.
    return mode.height >= 600 && mode.width >= 1024 && mode.colorBits > 15;
}

QStringList DisplayModeRow(const TDisplayMode &mode)
{
    // The order is a contract with FormCreate, which puts entry i in column i + 1 under the form's
    // header labels.
    return { DisplayModeStars(mode), QStringLiteral("%1x%2 pixels").arg(mode.width).arg(mode.height),
             ModeListDepthText(mode.colorBits), QStringLiteral("%1 Hz").arg(mode.refreshHz),
             QString::number(mode.index) };
}

// ---- the screen --------------------------------------------------------------------------------

namespace {

struct Readers
{
    TDisplayModes::Reader current;
    std::function<QList<TDisplayMode>()> available;
};

Readers &readers()
{
    static Readers r;
    return r;
}

TDisplayMode modeOfScreen(const QScreen *screen, int index)
{
    // The window's pixels: the screen's size as laid out, its depth (one colour plane) and its
    // refresh rate to the nearest hertz.
    const QRect g = screen->geometry();
    // Rounding matters to the star bounds: 74.97 Hz becomes 75 and earns two stars, where cutting
    // off the fraction would leave 74 and one.
    return { g.width(), g.height(), screen->depth(), int(std::lround(screen->refreshRate())), index };
}

bool platformHasDisplay()
{
    // These platforms still offer a screen object, so a null test on the screen alone would let
    // its nominal size be judged as if it were a real display.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

std::optional<TDisplayMode> TDisplayModes::Current()
{
    // A set reader comes before the platform tests, so it also works on a platform without a
    // display. Its empty result is passed on and counts as nothing to measure.
    if (readers().current)
        return readers().current();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || !platformHasDisplay())
        return std::nullopt;
    return modeOfScreen(screen, 0);
}

QList<TDisplayMode> TDisplayModes::Available()
{
    if (readers().available)
        return readers().available();
    QList<TDisplayMode> modes;
    // With only a current-mode reader set, its one mode is the whole list, so replaced and real
    // screens never mix; if it reports none, the list is empty.
    if (readers().current) {
        if (const std::optional<TDisplayMode> mode = readers().current())
            modes << *mode;
        return modes;
    }
    QList<QScreen *> screens = QGuiApplication::screens();
    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        // Taken out before it is put in front, so the primary screen is not listed twice.
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    // The size is read before the append, so indexes run from 0 and the primary screen gets 0, as
    // in Current.
    for (const QScreen *screen : screens)
        modes << modeOfScreen(screen, int(modes.size()));
    return modes;
}

void TDisplayModes::SetReader(Reader current, std::function<QList<TDisplayMode>()> available)
{
    // Both readers are replaced on every call: leaving out the second argument also clears an
    // earlier list reader.
    readers().current = std::move(current);
    readers().available = std::move(available);
}

// ---- the warning -------------------------------------------------------------------------------

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry,
                  const QColor &color = Qt::black, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    // The text colour is set outright, black by default, because the form paints itself white; a
    // light text colour from a dark desktop theme would be hard to read there.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

TfrmDisplayModeFix::TfrmDisplayModeFix(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDisplayModeFix"));
    setWindowTitle(QStringLiteral("Corvalon - Incompatible Display Mode Detected"));
    setFixedSize(586, 451);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    const QColor navy(0, 0, 128);
    lblWarning =
        makeLabel(this, "lblWarning",
                  QStringLiteral("One or more of your graphics card display settings are set too low to run Corvalon"),
                  QRect(20, 14, 550, 20), navy, true);
    Label1 = makeLabel(this, "Label1", QStringLiteral("Current resolution:"), QRect(20, 44, 130, 18));
    lblResolution = makeLabel(this, "lblResolution", QString(), QRect(154, 44, 300, 18));
    Label2 = makeLabel(this, "Label2", QStringLiteral("Current color level:"), QRect(20, 64, 130, 18));
    lblColor = makeLabel(this, "lblColor", QString(), QRect(154, 64, 300, 18));
    lblPlease = makeLabel(this, "lblPlease",
                          QStringLiteral("Please change to a display mode listed below, the more stars the better:"),
                          QRect(20, 94, 550, 18), Qt::red, true);
    lblMonitorNote =
        makeLabel(this, "lblMonitorNote",
                  QStringLiteral("(Warning!  Some monitors may not support the higher resolutions or refresh rates)"),
                  QRect(20, 114, 550, 18), Qt::red);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(20, 136, 543, 247);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::NoSelection);
    ListView1->setHeaderLabels({ QString(), QStringLiteral("Recommended"), QStringLiteral("Resolution (pixels)"),
                                 QStringLiteral("Color Depth"), QStringLiteral("Refresh Rate"),
                                 QStringLiteral("DMI") });
    // Widths match the header labels by position and add up to 522 of the list's 543 pixels. A new
    // column needs a label, a width and a higher loop bound.
    const int widths[] = { 1, 110, 150, 140, 120, 1 };
    for (int i = 0; i < 6; ++i)
        ListView1->setColumnWidth(i, widths[i]);

    lblgcardlist =
        makeLabel(this, "lblgcardlist",
                  QStringLiteral("(If the list is empty your graphics card is not powerful enough to run Corval)"),
                  QRect(20, 388, 550, 18), Qt::blue);
    // The program never switches the display itself: the user changes the mode in the desktop's
    // own display settings, and both buttons go on.
    btnContinue = makeButton(this, "btnContinue", QStringLiteral(" Continue "), QRect(366, 414, 96, 27));
    btnCancel = makeButton(this, "btnCancel", QStringLiteral(" Close "), QRect(470, 414, 96, 27));
    btnContinue->setDefault(true);
    connect(btnContinue, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because it writes to the labels and the list made above.
    FormCreate();
}

void TfrmDisplayModeFix::UpdateCurrentColorAndResolutionLabels()
{
    // A fresh reading, separate from the one that failed the check. Depth and size are judged
    // apart below, so one label can show "(error)" while the other shows a value.
    const std::optional<TDisplayMode> mode = TDisplayModes::Current();
    lblColor->setText(mode && mode->colorBits > 0 ? ColorLevelText(mode->colorBits) : QStringLiteral("(error)"));
    lblResolution->setText(mode && mode->width > 0 && mode->height > 0
                               ? QStringLiteral("%1x%2 pixels").arg(mode->width).arg(mode->height)
                               : QStringLiteral("(error)"));
}

void TfrmDisplayModeFix::FormCreate()
{
    UpdateCurrentColorAndResolutionLabels();
    for (const TDisplayMode &mode : TDisplayModes::Available()) {
        if (!DisplayModeListed(mode))
            continue;
        // Constructing the item with the tree as parent appends it and hands it over, so the tree
        // deletes it.
        auto *row = new QTreeWidgetItem(ListView1);
        row->setText(0, QString());
        const QStringList texts = DisplayModeRow(mode);
        for (int i = 0; i < texts.size(); ++i)
            row->setText(i + 1, texts.at(i));
    }
}

// ---- the check of the main window ----------------------------------------------------------------

TDisplayCheck::TDisplayCheck(TWindowHost &window)
    : Window(window)
{ }

bool TDisplayCheck::GraphicsCardColorDepthAndDimensionsAreAdequate()
{
    const std::optional<TDisplayMode> mode = TDisplayModes::Current();
    if (!mode)
        return true; // no display to measure
    // Stored before the verdict, so an inadequate screen's depth is kept too; without a display
    // the earlier value stays.
    iScreenColorBits = mode->colorBits;
    return DisplayModeIsAdequate(*mode);
}

bool TDisplayCheck::GoCheckColorDepthAndDimensionsAndForceIfInadequateOrSuperHalt()
{
    if (GraphicsCardColorDepthAndDimensionsAreAdequate())
        return true;
    // A warning only: whichever button closes it, the program goes on in the mode it has.
    TfrmDisplayModeFix form(&Window.Window());
    // The request describes the dialog in plain text, taken from the form's own widgets so that
    // both say the same. The text has three lines, such as the warning, "800x600 pixels" and "true
    // color (32 bit)".
    ModalRequest request;
    request.kind = QStringLiteral("displayMode");
    request.title = form.windowTitle();
    request.text = form.lblWarning->text() + QLatin1Char('\n') + form.lblResolution->text() + QLatin1Char('\n') +
        form.lblColor->text();
    request.options = QStringList { form.btnContinue->text(), form.btnCancel->text() };
    // The dialog's result is dropped, which is why both buttons lead to the same return value.
    ModalSeam::runDialog(form, request, QDialog::Rejected);
    return true;
}
