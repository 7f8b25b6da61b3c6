/*
 * Builds small modal dialogs for adding one entry to a list: a label, a line edit, an example text
 * and the Add and Cancel buttons. The base class does the layout, the buttons and a timer that
 * keeps the dialog in front, while each derived constructor passes in its own texts and sizes and
 * adds what else it needs. The timer runs from the show event until a button is clicked or the
 * dialog is hidden. The typed text stays in the edit, and the dialog's result tells whether Add or
 * Cancel ended it.
 */
#include "listentrydialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

// Positions are fixed pixels worked out from `width`, `height` and `editLeft`, with no layout
// manager, so a caller must choose `height` to leave room for the example, which starts at 46,
// above the buttons, which start at `height` - 42.
TListEntryDialog::TListEntryDialog(QWidget *parent, const QString &objectName, const QString &caption, int width,
                                   int height, const QString &label, int editLeft, const QString &example,
                                   int exampleHeight)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
    setFixedSize(width, height);
    // Leaves a 16 pixel right margin, in line with the Cancel button's right edge: 572 wide with
    // the edit at 160 gives 396, ending at 556.
    const int editWidth = width - editLeft - 16;
    lblDomainOrURL = new QLabel(label, this);
    lblDomainOrURL->setObjectName(QStringLiteral("lblDomainOrURL"));
    lblDomainOrURL->setGeometry(16, 18, editLeft - 24, 20);
    editDomainOrURL = new QLineEdit(this);
    editDomainOrURL->setObjectName(QStringLiteral("editDomainOrURL"));
    editDomainOrURL->setGeometry(editLeft, 16, editWidth, 24);
    lblExample = new QLabel(example, this);
    lblExample->setObjectName(QStringLiteral("lblExample"));
    lblExample->setWordWrap(true);
    lblExample->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblExample->setGeometry(editLeft, 46, editWidth, exampleHeight);
    btnOK = new QPushButton(QStringLiteral(" Add "), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(width - 192, height - 42, 84, 28);
    // As the default button, Add also answers Enter typed in the edit.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral(" Cancel "), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(width - 100, height - 42, 84, 28);
    timerBringToFront = new QTimer(this);
    timerBringToFront->setObjectName(QStringLiteral("timerBringToFront"));
    timerBringToFront->setInterval(500);
    connect(timerBringToFront, &QTimer::timeout, this, &TListEntryDialog::BringToFrontTick);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        timerBringToFront->stop();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        timerBringToFront->stop();
        reject();
    });
    // Centred on the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // An available area of 1920 by 1080 at the origin has its centre at (959, 539), so a 572
        // by 146 dialog goes to (673, 466).
        move(area.center() - QPoint(width / 2, height / 2));
    }
}

void TListEntryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    timerBringToFront->start();
}

void TListEntryDialog::hideEvent(QHideEvent *event)
{
    // Also covers Escape and the window's close button, which hide the dialog without passing
    // through the button handlers.
    timerBringToFront->stop();
    QDialog::hideEvent(event);
}

void TListEntryDialog::BringToFrontTick()
{
    // A window left behind another program's window stays there until the program is active.
    if (QApplication::applicationState() != Qt::ApplicationActive)
        return;
    raise();
    activateWindow();
}

TfrmAddDLExcludeDom::TfrmAddDLExcludeDom(QWidget *parent)
    : TListEntryDialog(parent, QStringLiteral("frmAddDLExcludeDom"),
                       QStringLiteral("Corvalon - Add Domain to Download Manager Domain Exclusion List"), 572, 146,
                       QStringLiteral("Domain to Exclude"), 160, QStringLiteral("(example:  mail.example.com)"), 20)
{ }

TfrmAddAllowBlock::TfrmAddAllowBlock(QWidget *parent)
    : TListEntryDialog(parent, QStringLiteral("frmAddAllowBlock"),
                       QStringLiteral("  Corvalon - Add Domain or URL to Popups Allowed/Blocked List"), 667, 174,
                       QStringLiteral("URL"), 120,
                       QStringLiteral("(example:  http://www.example.com/news/index.html   -   a \"*\" wildcard may "
                                      "end a URL:  http://www.example.com/news/*)"),
                       36)
{
    // Set before the first show, since changing window flags hides a visible window.
    setWindowFlag(Qt::Tool, true);
    lblAllowOrBlock = new QLabel(QStringLiteral("Allow or block popups?"), this);
    lblAllowOrBlock->setObjectName(QStringLiteral("lblAllowOrBlock"));
    lblAllowOrBlock->setGeometry(16, 96, 160, 20);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlAllowOrBlock"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setGeometry(180, 90, 180, 30);
    // The group is exclusive by default, so with Allow checked from the start exactly one choice
    // is set.
    auto *group = new QButtonGroup(this);
    rbAllow = new QRadioButton(QStringLiteral(" Allow"), panel);
    rbAllow->setObjectName(QStringLiteral("rbAllow"));
    // Coordinates are relative to the panel, not the dialog.
    rbAllow->setGeometry(8, 5, 80, 20);
    rbAllow->setChecked(true);
    rbBlock = new QRadioButton(QStringLiteral(" Block"), panel);
    rbBlock->setObjectName(QStringLiteral("rbBlock"));
    rbBlock->setGeometry(92, 5, 80, 20);
    group->addButton(rbAllow);
    group->addButton(rbBlock);
}

// The example holds three lines, hence its height of 54; it ends at 100, 20 pixels above the
// buttons.
TfrmAdWhitelist::TfrmAdWhitelist(QWidget *parent)
    : TListEntryDialog(
          parent, QStringLiteral("frmAdWhitelist"), QStringLiteral(" Corvalon - Ad Blocker Exceptions (White List)"),
          593, 162, QStringLiteral("Domain or URL"), 120,
          QStringLiteral("A domain covers its subdomains:  example.com  (typed without \"http://\").\n"
                         "URLs always start with \"http://\":  http://www.example.com/news/page.html\n"
                         "A URL, not a domain, may end in a \"*\" wildcard:  http://www.example.com/news/*"),
          54)
{
    setWindowFlag(Qt::Tool, true);
}
