#include "system.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb) && defined(CORVALON_HAVE_XCB)
#include <xcb/xcb.h>
#endif

#include <cstdlib>

// What the desktop says (its active window), read through the GUI's display connection; apart
// from the rest of the system's facts, which the launcher program reads without any GUI library.

namespace PlatformSystem {

#if QT_CONFIG(xcb) && defined(CORVALON_HAVE_XCB)
namespace {

xcb_atom_t atomNamed(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, quint16(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The first 32-bit value of a window's property, 0 when it has none.
quint32 cardinalProperty(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    if (property == XCB_ATOM_NONE)
        return 0;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1), nullptr);
    quint32 value = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        value = *static_cast<const quint32 *>(xcb_get_property_value(reply));
    free(reply);
    return value;
}

} // namespace
#endif

qint64 ForegroundWindowProcessId()
{
#if QT_CONFIG(xcb) && defined(CORVALON_HAVE_XCB)
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return 0;
    const xcb_setup_t *setup = xcb_get_setup(c);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.data)
        return 0;
    const quint32 active = cardinalProperty(c, screens.data->root, atomNamed(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    if (active == 0)
        return 0;
    return cardinalProperty(c, active, atomNamed(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
#else
    return 0;
#endif
}

bool WindowManagerMaximisesWindows()
{
#if QT_CONFIG(xcb) && defined(CORVALON_HAVE_XCB)
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (!screens.data)
        return false;
    const xcb_window_t root = screens.data->root;
    // A manager is running when the root names a check window that names itself; a property left
    // behind by a manager that has gone names a window that no longer does.
    const xcb_atom_t check = atomNamed(c, "_NET_SUPPORTING_WM_CHECK");
    const quint32 checkWindow = cardinalProperty(c, root, check, XCB_ATOM_WINDOW);
    if (checkWindow == 0 || cardinalProperty(c, checkWindow, check, XCB_ATOM_WINDOW) != checkWindow)
        return false;
    const xcb_atom_t supported = atomNamed(c, "_NET_SUPPORTED");
    const xcb_atom_t vert = atomNamed(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horz = atomNamed(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    if (supported == XCB_ATOM_NONE || vert == XCB_ATOM_NONE || horz == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool hasVert = false;
    bool hasHorz = false;
    if (reply && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count; ++i) {
            hasVert = hasVert || atoms[i] == vert;
            hasHorz = hasHorz || atoms[i] == horz;
        }
    }
    free(reply);
    return hasVert && hasHorz;
#else
    return false;
#endif
}

} // namespace PlatformSystem
