/*
 * Settles the drawing mode in order of precedence: a command-line switch, then the environment
 * variable, then a scan of the machine's render nodes, which runs only when nothing is forced.
 * chooseForProgram rewrites argc, argv and possibly the environment, so it has to run before other
 * code reads the command line.
 */
#include "gpuchoice.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace GpuChoice {

Forced forcedFrom(const QStringList &arguments, const QByteArray &environmentValue)
{
    // Walking backwards makes the first match the last switch given: "--gpu --no-gpu" yields
    // Software. A switch returns before the environment value is looked at.
    for (qsizetype i = arguments.size() - 1; i >= 0; --i) {
        if (arguments.at(i) == QLatin1String(kGpuSwitch))
            return Forced::Gpu;
        if (arguments.at(i) == QLatin1String(kNoGpuSwitch))
            return Forced::Software;
    }
    const QByteArray value = environmentValue.trimmed().toLower();
    if (value == "1" || value == "on" || value == "yes" || value == "true")
        return Forced::Gpu;
    if (value == "0" || value == "off" || value == "no" || value == "false")
        return Forced::Software;
    return Forced::None;
}

bool hardwareRenderNode(const QString &drmClassDir, const QString &devDir)
{
    // Kernel drivers that offer a render node without a graphics card behind it.
    static const QStringList softwareDrivers = { QStringLiteral("vgem"), QStringLiteral("vkms") };
    // Picked by name here: a name filter would have the listing compile a regular expression.
    const QStringList nodes = QDir(drmClassDir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &node : nodes) {
        if (!node.startsWith(QLatin1String("renderD"), Qt::CaseInsensitive))
            continue;
        const QFileInfo driver(drmClassDir + QLatin1Char('/') + node + QStringLiteral("/device/driver"));
        // The driver entry is a symbolic link whose last path component is the driver's name. A
        // node without that link gives an empty name and is skipped.
        const QString driverName = QFileInfo(driver.symLinkTarget()).fileName();
        if (driverName.isEmpty() || softwareDrivers.contains(driverName))
            continue;
        const QByteArray device = QFile::encodeName(devDir + QLatin1Char('/') + node);
        if (::access(device.constData(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

Drawing choose(Forced forced, const QString &drmClassDir, const QString &devDir)
{
    switch (forced) {
    case Forced::Gpu:
        return Drawing::Gpu;
    case Forced::Software:
        return Drawing::Software;
    case Forced::None:
        break;
    }
    return hardwareRenderNode(drmClassDir, devDir) ? Drawing::Gpu : Drawing::Software;
}

Drawing chooseForProgram(int &argc, char **argv)
{
    QStringList arguments;
    // The program name stays in place and kept is the next free slot: {"app", "--gpu", "a"}
    // becomes {"app", "a", null} with argc 2.
    int kept = argc > 0 ? 1 : 0;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String(kGpuSwitch) || argument == QLatin1String(kNoGpuSwitch)) {
            arguments.append(argument);
            continue;
        }
        argv[kept++] = argv[i];
    }
    if (kept < argc)
        argv[kept] = nullptr;
    argc = kept;
    const Forced forced = forcedFrom(arguments, qgetenv(kEnvironmentVariable));
    // A non-empty list holds only the two switches, so forced cannot be None here and "0" always
    // means Software.
    if (!arguments.isEmpty())
        qputenv(kEnvironmentVariable, forced == Forced::Gpu ? "1" : "0");
    return choose(forced);
}

} // namespace GpuChoice
