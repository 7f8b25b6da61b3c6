// What the sound libraries print on their own while the module is loaded: Qt Multimedia's
// warnings (no sound server, no audio device, no graphics card for video, the media framework's
// own complaints) and the ALSA library's error lines, which it writes straight to the terminal.
// On a desktop without a sound server a single start printed some thirty such lines. The player reports what matters to the
// user in its own status line; these lines go to the logging category "corvalon.sound" instead
// (QT_LOGGING_RULES="corvalon.sound.info=true" shows them), or to the terminal as before when
// CORVALON_ENGINE_LOG asks for the libraries' diagnostics.
#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

Q_LOGGING_CATEGORY(lcSound, "corvalon.sound", QtWarningMsg)

namespace {

QtMessageHandler s_previous = nullptr;

bool isSoundDiagnostic(const QMessageLogContext &context, const QString &message)
{
    const char *category = context.category ? context.category : "default";
    if (std::strncmp(category, "qt.multimedia", 13) == 0)
        return true;
    // Qt Multimedia's sound-server, device and video-drawing notices carry no category of their
    // own (the last says that video frames are converted without a graphics card).
    return std::strcmp(category, "default") == 0 &&
           (message.startsWith(QLatin1String("PulseAudioService:")) ||
            message.startsWith(QLatin1String("No audio device detected")) ||
            message.startsWith(QLatin1String("QRhi* initializeRHI")));
}

void toSoundLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg && type != QtCriticalMsg && isSoundDiagnostic(context, message)) {
        qCInfo(lcSound).noquote() << message;
        return;
    }
    if (s_previous)
        s_previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The ALSA library's error handler (snd_lib_error_handler_t); the default one prints to stderr.
extern "C" void alsaToSoundLog(const char *file, int line, const char *function, int err, const char *fmt, ...)
{
    if (!lcSound().isInfoEnabled())
        return;
    char text[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt ? fmt : "", args);
    va_end(args);
    QByteArray lineText = QByteArray("ALSA lib ") + (file ? file : "?") + ':' + QByteArray::number(line) + ":(" +
                          (function ? function : "?") + ") " + text;
    if (err)
        lineText += QByteArray(": ") + std::strerror(err < 0 ? -err : err);
    qCInfo(lcSound, "%s", lineText.constData());
}

using AlsaErrorHandler = void (*)(const char *, int, const char *, int, const char *, ...);

void install()
{
    const QByteArray wanted = qgetenv("CORVALON_ENGINE_LOG");
    if (!wanted.isEmpty() && wanted != "0")
        return;
    s_previous = qInstallMessageHandler(toSoundLog);
    // GStreamer's ALSA sink and ALSA's plug-ins load the library later; it is loaded now (and
    // stays) so that its handler is set before anything opens a device. Without the library
    // nothing prints ALSA lines.
    void *alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa)
        return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(alsaToSoundLog);
}

// Set when the module is loaded, before any of its players or sounds is made.
[[maybe_unused]] const bool s_installed = (install(), true);

} // namespace
