#include "webengineenv.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QWebEngineUrlScheme>

#include <unistd.h>

namespace WebEngineEnv {

static bool s_prepared = false;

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

bool engineLogWanted()
{
    const QByteArray value = qgetenv("CORVALON_ENGINE_LOG");
    return !value.isEmpty() && value != "0";
}

void prepare(Use use)
{
    if (s_prepared)
        return;
    s_prepared = true;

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
    appendChromiumFlag("--disable-gpu");
    if (use == Use::Test)
        appendChromiumFlag("--disable-background-networking");

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    QWebEngineUrlScheme scheme(internalScheme().toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local: web pages cannot load or link the program's own pages.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

bool isPrepared()
{
    return s_prepared;
}

QString internalScheme()
{
    return QStringLiteral("cvnabout");
}

} // namespace WebEngineEnv
