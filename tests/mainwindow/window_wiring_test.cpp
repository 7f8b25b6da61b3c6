// Every control of a fresh main window reaches a handler: each button, picture button, spin
// button and menu entry is connected, so a click on it runs the feature or, where the feature
// is not built yet, a stand-in that announces itself (scripts/standins.sh lists those); and a
// stand-in announces itself once per run.
#include "support/browserfixture.h"

#include "foundation/basiccontrols.h"
#include "foundation/clickrelay.h"
#include "foundation/standin.h"
#include "foundation/imgbtn.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

// Reads how many receivers a signal of an object has (QObject::receivers is protected; a
// pointer to it taken through a derived class may be applied to any object).
struct SignalPeek : QObject
{
    static int receiversOf(const QObject *object, const char *signal)
    {
        return (object->*(&SignalPeek::receivers))(signal);
    }
};

bool anyConnected(const QObject *object, std::initializer_list<const char *> signalList)
{
    for (const char *signal : signalList)
        if (SignalPeek::receiversOf(object, signal) > 0)
            return true;
    return false;
}

QString describe(const QObject *object)
{
    QString text = object->objectName();
    if (const auto *action = qobject_cast<const QAction *>(object)) {
        text += QStringLiteral(" \"") + action->text().trimmed() + QLatin1Char('"');
        const QMenu *menu = nullptr;
        for (QObject *p = action->parent(); p && !menu; p = p->parent())
            menu = qobject_cast<const QMenu *>(p);
        if (menu)
            text = menu->objectName() + QStringLiteral(" > ") + text;
    }
    if (text.isEmpty()) {
        text = QString::fromLatin1(object->metaObject()->className());
        if (const auto *b = qobject_cast<const QAbstractButton *>(object))
            text += QStringLiteral(" \"") + b->text() + QLatin1Char('"');
        for (QObject *p = object->parent(); p; p = p->parent())
            if (!p->objectName().isEmpty()) {
                text += QStringLiteral(" in ") + p->objectName();
                break;
            }
    }
    return text;
}

bool insideTemplates(const QWidget *w, const QWidget *templates)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p == templates)
            return true;
    return false;
}

} // namespace

class WindowWiringTest : public BrowserWindowTest
{
protected:
    // The controls of the window that reach no handler.
    QStringList unwired()
    {
        QStringList missing;
        const QWidget *templates = browser->Panels.pnlImageTemplates;
        for (TImgBtn *b : browser->findChildren<TImgBtn *>()) {
            if (insideTemplates(b, templates))
                continue;
            if (!anyConnected(
                    b, { SIGNAL(clicked()), SIGNAL(mouseDown(Qt::MouseButton)), SIGNAL(mouseUp(Qt::MouseButton)) }) &&
                !TClickRelay::IsWired(b))
                missing << describe(b);
        }
        for (QAbstractButton *b : browser->findChildren<QAbstractButton *>()) {
            if (insideTemplates(b, templates))
                continue;
            // One choice of an exclusive group in a dialog is state that the dialog's own buttons
            // read; the group itself is the control.
            if (qobject_cast<QRadioButton *>(b) && b->group() && b->group()->exclusive() &&
                qobject_cast<QDialog *>(b->window()))
                continue;
            if (!anyConnected(b,
                              { SIGNAL(clicked(bool)), SIGNAL(toggled(bool)), SIGNAL(pressed()), SIGNAL(released()) }))
                missing << describe(b);
        }
        for (TSpinButton *b : browser->findChildren<TSpinButton *>())
            if (!anyConnected(b, { SIGNAL(UpClick()), SIGNAL(DownClick()) }))
                missing << describe(b);
        // The pictures that act as buttons: the title bar's, the floating tab panel's and the zone icon.
        for (TImage *picture :
             { browser->TitleStrip.imageHelp, browser->TitleStrip.imageFormMinimize, browser->TitleStrip.imageFormRestore, browser->TitleStrip.imageFormRelaunch,
               browser->TitleStrip.imageFormClose, browser->NavPanels.imageHistBack, browser->NavPanels.imageBack, browser->NavPanels.imageForward,
               browser->NavPanels.imageRefresh, browser->NavPanels.imageCloseExcept, browser->NavPanels.imageScrollDown, browser->NavPanels.imageMoveLeft,
               browser->NavPanels.imageMoveRight, browser->TabArea.imageAddTab, browser->StatusBar.imageNetSecurityZoneIcon }) {
            EXPECT_NE(picture, nullptr);
            if (picture && !TClickRelay::IsWired(picture))
                missing << describe(picture);
        }
        // Every menu the window made, its own or the shared controls'.
        QList<QMenu *> menus = browser->findChildren<QMenu *>();
        for (QMenu *m : { browser->Widgets.PopupTabPanel.data(), browser->Widgets.popFavButton.data(), browser->TitleStrip.popupTitleBar })
            if (m && !menus.contains(m))
                menus << m;
        for (QMenu *menu : menus) {
            const bool menuHandles = anyConnected(menu, { SIGNAL(triggered(QAction *)) });
            for (QAction *a : menu->actions()) {
                if (a->isSeparator() || a->menu())
                    continue;
                // An entry that holds controls of its own: those are checked as controls.
                if (auto *holder = qobject_cast<QWidgetAction *>(a); holder && holder->defaultWidget())
                    continue;
                // Choosing it closes the menu, which any choice does.
                if (a->text().trimmed().compare(QStringLiteral("Close this menu"), Qt::CaseInsensitive) == 0)
                    continue;
                // Each menu that shows the entry listens to its triggered signal itself.
                int menusShowing = 0;
                for (QObject *o : a->associatedObjects())
                    menusShowing += qobject_cast<QMenu *>(o) ? 1 : 0;
                const bool connected = SignalPeek::receiversOf(a, SIGNAL(triggered(bool))) > menusShowing ||
                    SignalPeek::receiversOf(a, SIGNAL(toggled(bool))) > 0;
                if (!menuHandles && !connected)
                    missing << describe(a);
            }
        }
        missing.removeDuplicates();
        missing.sort();
        return missing;
    }
};

TEST_F(WindowWiringTest, EveryControlOfAFreshWindowReachesAHandler)
{
    writePrefs({});
    create();
    const QStringList atCreation = unwired();
    EXPECT_TRUE(atCreation.isEmpty()) << "right after creation, no handler for:\n  "
                                      << atCreation.join(QStringLiteral("\n  ")).toStdString();
    showAndFinishStartup();
    const QStringList afterStartup = unwired();
    EXPECT_TRUE(afterStartup.isEmpty()) << "once the start-up is over, no handler for:\n  "
                                        << afterStartup.join(QStringLiteral("\n  ")).toStdString();
}

namespace {

QStringList *capturedLog = nullptr;

void captureMessage(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    if (capturedLog && context.category && QByteArray(context.category) == "corvalon.standin")
        *capturedLog << text;
}

// An operation whose feature is not built yet, as the window's modules mark one.
void OperationOfAFeatureNotBuiltYet()
{
    CVN_STANDIN("test feature", "OperationOfAFeatureNotBuiltYet");
}

} // namespace

// A stand-in announces itself once per run, in a running window: its first call writes its line
// to the debug log and puts it on the run's list, later calls stay quiet.
TEST_F(WindowWiringTest, AStandInAnnouncesItselfOncePerRun)
{
    writePrefs({});
    create();
    showAndFinishStartup();
    QStringList log;
    capturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    for (int i = 0; i < 2; ++i)
        OperationOfAFeatureNotBuiltYet();
    qInstallMessageHandler(previous);
    capturedLog = nullptr;

    EXPECT_TRUE(StandIn::Announced().contains(QStringLiteral("test feature: OperationOfAFeatureNotBuiltYet")));
    EXPECT_EQ(log, QStringList { QStringLiteral("stand-in: test feature: OperationOfAFeatureNotBuiltYet") });
}
