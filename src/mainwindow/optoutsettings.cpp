/*
 * Lets the user choose which one-time warnings still appear, as one check box for each key in the
 * warn-once section of uprf.ini. The constructor fills m_rows with pairs of box and key, and that
 * list then drives loading, saving, lookup and the modal request. Showing the dialog runs
 * FormShow, which reads the file and starts the bring-to-front timer; both buttons stop the timer
 * and end the dialog with 1 for save or 2 for cancel. ShowModal can also run the same handlers
 * without a window, from a prepared answer.
 */
#include "optoutsettings.h"

#include "foundation/memini.h"
#include "platform/modalseam.h"
#include "foundation/prefkeys.h"
#include "foundation/warnonce.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// An unknown code gives an empty key instead of a null dereference.
QString keyOf(int code)
{
    const WarnOnceInfo *w = WarnOnceForCode(code);
    return w ? QLatin1String(w->key) : QString();
}

} // namespace

TfrmOptOutSettings::TfrmOptOutSettings(const QString &userKvdatDir, QWidget *owner)
    : QDialog(owner,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                  Qt::WindowCloseButtonHint)
    , m_prefsFile(userKvdatDir + QStringLiteral("uprf.ini"))
{
    setObjectName(QStringLiteral("frmOptOutSettings"));
    setWindowTitle(QStringLiteral("Corvalon Second Chance Warning Settings       "));
    setModal(true);
    resize(566, 367);

    pnlBack = new QWidget(this);
    auto *boxes = new QVBoxLayout(pnlBack);
    // Sets the member, the layout and the row in one go, so a box added through here is loaded and
    // saved with no further code. The order of the calls is the order on screen and of the keys in
    // ShowModal's request.
    const auto add = [&](QCheckBox *&box, const char *name, const QString &key, const char *caption) {
        box = new QCheckBox(QString::fromUtf8(caption), pnlBack);
        box->setObjectName(QLatin1String(name));
        boxes->addWidget(box);
        m_rows.append({ box, key });
    };
    add(cbCloseMultTabs, "cbCloseMultTabs", keyOf(501), " Warn me before simultaneously closing multiple tabs");
    add(cbCloseMultTabsOnExit, "cbCloseMultTabsOnExit", keyOf(502),
        " Warn me before closing multiple tabs on browser exit");
    add(cbOpenDownloadedFile, "cbOpenDownloadedFile", keyOf(510),
        " Ask me about opening/playing newly downloaded files");
    add(cbShowReminderOnExit, "cbShowReminderOnExit", keyOf(530),
        " Warn me if I have pending reminder alarms as I exit the browser");
    add(cbAskAboutCorvalAsDefaultBrowser, "cbAskAboutCorvalAsDefaultBrowser", keyOf(540),
        " Ask about making Corval my default browser on browser exit (if Corval detects a change)");
    add(cbClosethenRelaunchSameTabs, "cbClosethenRelaunchSameTabs", keyOf(550),
        " Tell me about the \"Close then relaunch same tabs\" button feature on browser exit");
    add(cbInformonLockedPictures, "cbInformonLockedPictures", keyOf(560),
        " Inform me about locking pictures on web pages after I've locked one");
    add(cbWarnAboutFlashKiller, "cbWarnAboutFlashKiller", QLatin1String(kWarnOnceFlashAdsKey),
        " Warn me about disabling flashy animated ads and auto-start movies when I click to disable them");
    add(cbShowPopCatcherWarning, "cbShowPopCatcherWarning", keyOf(580),
        " Show me the popup catcher warning when I try to enable that feature");
    add(cbTrustedSiteModeWarning, "cbTrustedSiteModeWarning", keyOf(590),
        " Warn me about the security risks of using Trusted-site mode");
    add(cbStashprobeMediaTool, "cbStashprobeMediaTool", keyOf(780),
        " Show me the Stashprobe's software plug-in requirements when I launch it");
    boxes->addStretch(1);

    btnSave = new QPushButton(QStringLiteral(" Save Changes "), this);
    btnSave->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral(" Cancel "), this);
    connect(btnSave, &QPushButton::clicked, this, &TfrmOptOutSettings::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmOptOutSettings::btnCancelClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto *column = new QVBoxLayout(this);
    column->addWidget(pnlBack, 1);
    column->addLayout(buttons);

    // Only created here; FormShow starts it, so it does not tick for a dialog that has not been
    // shown.
    timerBringToFront = new QTimer(this);
    timerBringToFront->setInterval(500);
    connect(timerBringToFront, &QTimer::timeout, this, &TfrmOptOutSettings::timerBringToFrontTimer);
}

// Keys are compared without regard to case; null when no row has the key.
QCheckBox *TfrmOptOutSettings::BoxForKey(const QString &key) const
{
    for (const Row &row : m_rows)
        if (row.key.compare(key, Qt::CaseInsensitive) == 0)
            return row.box;
    return nullptr;
}

// The file stores "do not warn again" while the box says "warn me", so the value is inverted: a
// stored true clears the box, and a missing key reads as false and ticks it. If the file could not
// be read, the boxes stay as they are.
void TfrmOptOutSettings::FormShow()
{
    bool ok = true;
    const TMemIniFile ini(m_prefsFile, &ok);
    if (ok) {
        for (const Row &row : m_rows)
            row.box->setChecked(!ini.ReadBool(QLatin1String(kWarnOnceSection), row.key, false));
    }
    timerBringToFront->start();
}

void TfrmOptOutSettings::btnSaveClick()
{
    // Writes back the inverse of each box, matching FormShow, for all rows and not just the
    // changed ones. The two inversions must be kept in step.
    ChangeIniFileLocked(m_prefsFile, [this](TMemIniFile &ini) {
        for (const Row &row : m_rows)
            ini.WriteBool(QLatin1String(kWarnOnceSection), row.key, !row.box->isChecked());
        return true;
    });
    timerBringToFront->stop();
    done(1);
}

void TfrmOptOutSettings::btnCancelClick()
{
    timerBringToFront->stop();
    done(2);
}

void TfrmOptOutSettings::timerBringToFrontTimer()
{
    // Raised only while the application is active, so the dialog does not push itself forward
    // while the user works in another program.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        raise();
}

void TfrmOptOutSettings::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmOptOutSettings::hideEvent(QHideEvent *event)
{
    // Also covers closings that bypass both buttons, such as Esc or the title bar's close button.
    timerBringToFront->stop();
    QDialog::hideEvent(event);
}

int TfrmOptOutSettings::ShowModal()
{
    ModalRequest request;
    request.kind = QStringLiteral("optOutSettings");
    request.title = windowTitle();
    request.initial = m_prefsFile;
    // The keys go out as options so that an answer can name boxes by key in its paths.
    for (const Row &row : m_rows)
        request.options << row.key;
    bool shownForReal = false;
    // The callback sets the flag when a real dialog is used; then the buttons have already done
    // the work and the result is passed on as it is.
    const ModalAnswer answer = ModalSeam::runDialog(*this, request, 2, [&](ModalAnswer &) { shownForReal = true; });
    if (shownForReal)
        return answer.result;
    // Scripted: the same handlers run without a window.
    FormShow();
    // Each named key flips its box relative to the state just loaded from the file, so FormShow
    // has to run first. A key named twice ends where it began, and one without a box is skipped.
    for (const QString &key : answer.paths)
        if (QCheckBox *box = BoxForKey(key))
            box->toggle();
    if (answer.result == 1)
        btnSaveClick();
    else
        btnCancelClick();
    // Any scripted result other than 1 counts as cancel and comes back as 2.
    return answer.result == 1 ? 1 : 2;
}
