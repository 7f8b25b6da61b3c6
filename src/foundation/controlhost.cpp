/*
 * Keeps the one installed host through which shared controls reach the main window, and shows
 * popup menus through the modal seam. A host has to be installed with SetControlHost before
 * ControlHost is called; HasControlHost tells whether one is. The page mode menu is built on first
 * request and then reused.
 */
#include "controlhost.h"

#include "favib.h"
#include "hintwindow.h"
#include "platform/modalseam.h"
#include "tabpanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QtGlobal>

namespace {

// Returns a reference to the pointer, so callers can assign to it as well as read it.
TControlHost *&installedHost()
{
    static TControlHost *host = nullptr;
    return host;
}

} // namespace

TControlHost::~TControlHost()
{
    // Only the installed host clears the pointer; destroying another one leaves the current host
    // in place.
    if (installedHost() == this)
        installedHost() = nullptr;
    // The menu made here goes with the host, while the application that owns its window lives.
    if (m_ownSecModeMenu && Widgets.popupPageSecMode && QCoreApplication::instance())
        delete Widgets.popupPageSecMode.data();
}

TControlHost &ControlHost()
{
    TControlHost *host = installedHost();
    // qFatal ends the program, so callers never receive a reference to a null host.
    if (!host)
        qFatal("A shared control reached for the main window, but no main window is installed as the "
               "controls' host");
    return *host;
}

bool HasControlHost()
{
    return installedHost() != nullptr;
}

void SetControlHost(TControlHost *host)
{
    installedHost() = host;
}

QMenu *TControlHost::PageSecModeMenu()
{
    if (Widgets.popupPageSecMode)
        return Widgets.popupPageSecMode;
    auto *menu = new QMenu;
    struct Entry
    {
        const char *name;
        const char *caption;
    };
    const Entry entries[] = {
        { "SwitchToJunglePage", " Reload this page in:  Jungle-safe mode" },
        { "SwitchToCautiousPage", " Reload this page in:  Cautious mode" },
        { "SwitchToTrustedPage", " Reload this page in:  Trusted-site mode" },
    };
    for (const Entry &e : entries) {
        QAction *a = menu->addAction(QString::fromLatin1(e.caption));
        a->setObjectName(QString::fromLatin1(e.name));
        // The menu is the connection's context, so the connection ends with it. The lambda uses
        // this host, which must therefore live as long as the menu can be triggered.
        QObject::connect(a, &QAction::triggered, menu, [this, a] { SwitchPageTrustLevelClick(a); });
    }
    menu->addSeparator();
    // This entry has no handler: choosing it merely closes the menu.
    menu->addAction(QStringLiteral(" Close this menu"))->setObjectName(QStringLiteral("MenuItem10"));
    Widgets.popupPageSecMode = menu;
    m_ownSecModeMenu = true;
    return menu;
}

QAction *PopupMenuThroughSeam(QMenu *menu, const QPoint &globalPos)
{
    if (!menu)
        return nullptr;
    QList<QAction *> entries;
    ModalRequest request;
    request.kind = QStringLiteral("menu");
    request.title = menu->title();
    const QList<QAction *> actions = menu->actions();
    for (QAction *a : actions) {
        // Skipped actions enter neither list, so an index means the same in both. In the page mode
        // menu index 3 is the closing entry, as the separator is not counted.
        if (a->isSeparator() || !a->isVisible())
            continue;
        entries << a;
        request.options << a->text();
    }
    request.extra.insert(QStringLiteral("x"), globalPos.x());
    request.extra.insert(QStringLiteral("y"), globalPos.y());
    ModalAnswer cancelled;
    cancelled.index = -1;
    const ModalAnswer answer = ModalSeam::run(
        request,
        [&] {
            ModalAnswer a;
            QAction *chosen = menu->exec(globalPos);
            // exec returns null when the menu is dismissed; indexOf then gives -1, and the range
            // check below returns null.
            a.index = entries.indexOf(chosen);
            return a;
        },
        cancelled);
    if (answer.index < 0 || answer.index >= entries.size())
        return nullptr;
    QAction *chosen = entries.at(answer.index);
    if (ModalSeam::isScripted())
        chosen->trigger(); // QMenu::exec triggers the entry itself for a person
    return chosen;
}
