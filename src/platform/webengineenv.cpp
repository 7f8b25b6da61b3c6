#include "webengineenv.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEngineUrlScheme>

#include <cstdio>

#include <unistd.h>

namespace WebEngineEnv {

static bool s_prepared = false;
static GpuChoice::Drawing s_drawing = GpuChoice::Drawing::Software;

static void appendChromiumFlag(const QByteArray &flag)
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.split(' ').contains(flag))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    flags += flag;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

// Without OpenGL the engine's set-up still asks the window system once for an OpenGL context,
// and says on the terminal that there is none; that is the intended state, not a fault.
static QtMessageHandler s_previousHandler = nullptr;

static void withoutOpenGLNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg &&
        (message.startsWith(QLatin1String("QXcbIntegration: Cannot create platform OpenGL context")) ||
         message.contains(QLatin1String("No suitable graphics backend"))))
        return;
    if (s_previousHandler)
        s_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

bool engineLogWanted()
{
    const QByteArray value = qgetenv("CORVALON_ENGINE_LOG");
    return !value.isEmpty() && value != "0";
}

bool sandboxRefusesUser(bool runAsRoot, const QByteArray &disableSandbox, const QByteArray &chromiumFlags)
{
    if (!runAsRoot)
        return false;
    if (!disableSandbox.trimmed().isEmpty() && disableSandbox.trimmed() != "0")
        return false;
    return !chromiumFlags.split(' ').contains(QByteArrayLiteral("--no-sandbox"));
}

bool sandboxRefusesThisUser()
{
    return sandboxRefusesUser(::geteuid() == 0, qgetenv("QTWEBENGINE_DISABLE_SANDBOX"),
                              qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
}

QString sandboxRefusalText()
{
    return QStringLiteral("Corvalon does not run as the system's administrator (root): its web engine keeps "
                          "pages in a sandbox, which it refuses to set up for root.\n\nStart Corvalon as "
                          "your own user.");
}

void prepare(Use use, GpuChoice::Drawing drawing)
{
    if (s_prepared)
        return;
    s_prepared = true;
    s_drawing = drawing;

    // The engine reports its set-up (its parameters, a sandbox switched off) and its own errors
    // on the terminal. People starting the browser from a terminal see none of it unless
    // CORVALON_ENGINE_LOG asks for it; QT_LOGGING_RULES still overrides the rules set here.
    if (!engineLogWanted()) {
        appendChromiumFlag("--log-level=3");
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\n"
                                                        "qt.webenginecontext.debug=false\n"
                                                        "default.info=false"));
    }

    if (use != Use::Program && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium refuses to start as root with its sandbox; only tests may run that way.
    if (use == Use::Test && ::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (use == Use::Test)
        appendChromiumFlag("--disable-background-networking");

    // Without a graphics card the engine draws its pages in software and the page views put the
    // finished pictures on screen with Qt Quick's software renderer. No OpenGL context (and no
    // graphics driver, a software rasteriser then) is set up only to show pictures: a start
    // saves the driver's set-up, and every window the driver's memory. An OpenGL set-up chosen
    // from outside (QT_XCB_GL_INTEGRATION) stays. With the card, the engine and the views use it
    // as they do by default.
    if (drawing == GpuChoice::Drawing::Software) {
        appendChromiumFlag("--disable-gpu");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    QWebEngineUrlScheme scheme(internalScheme().toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local: web pages cannot load or link the program's own pages.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);

    // Pictures the program keeps for pages (edited and locked copies): web pages may show them.
    QWebEngineUrlScheme pictures(picturesScheme().toLatin1());
    pictures.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    pictures.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(pictures);
}

static bool s_openGLHeldOff = false;

GpuChoice::Drawing drawing()
{
    return s_drawing;
}

void beginGuiApplication()
{
    if (s_drawing == GpuChoice::Drawing::Gpu || !qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        return;
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    s_openGLHeldOff = true;
    if (!engineLogWanted())
        s_previousHandler = qInstallMessageHandler(withoutOpenGLNotices);
}

void endGuiApplication()
{
    // The window system read the switch when the engine's set-up asked it for OpenGL, during
    // the application's construction; it keeps that answer.
    if (s_openGLHeldOff)
        qunsetenv("QT_XCB_GL_INTEGRATION");
    s_openGLHeldOff = false;
}

bool isPrepared()
{
    return s_prepared;
}

QString internalScheme()
{
    return QStringLiteral("cvnabout");
}

QString picturesScheme()
{
    return QStringLiteral("cvnpicture");
}

} // namespace WebEngineEnv
