#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whether a program draws its pages with the graphics card or in software. The card draws
// pages, video and WebGL faster and with less processor time, but only a hardware driver does:
// with a software rasteriser (or no driver) the engine's own software drawing is faster and
// spares every window a driver's set-up and memory. The choice is made once per start from what
// the kernel lists, without making a graphics context to decide.
namespace GpuChoice {

enum class Drawing { Software, Gpu };
enum class Forced { None, Gpu, Software };

// The command-line switches and the environment variable that force the choice.
inline constexpr char kGpuSwitch[] = "--gpu";
inline constexpr char kNoGpuSwitch[] = "--no-gpu";
inline constexpr char kEnvironmentVariable[] = "CORVALON_GPU";

// The forced choice: "--gpu" or "--no-gpu" among `arguments` (the last one counts), else
// CORVALON_GPU's value ("1", "on", "yes", "true" force the card; "0", "off", "no", "false"
// software; anything else leaves the choice to the machine).
Forced forcedFrom(const QStringList &arguments, const QByteArray &environmentValue);

// TRUE when a render node of a real device is there and usable: a "renderD<n>" entry under
// `drmClassDir` (/sys/class/drm) whose device's kernel driver is not a software one (vgem,
// vkms), with its device file under `devDir` (/dev/dri) open to this user for reading and
// writing.
bool hardwareRenderNode(const QString &drmClassDir = QStringLiteral("/sys/class/drm"),
                        const QString &devDir = QStringLiteral("/dev/dri"));

// The forced choice, else the card where hardwareRenderNode() finds one.
Drawing choose(Forced forced, const QString &drmClassDir = QStringLiteral("/sys/class/drm"),
               const QString &devDir = QStringLiteral("/dev/dri"));

// For a program's main(): takes the switches out of argv (so that the rest reads the command
// line as before), makes a forced choice the environment's too (so that a program this one
// starts, such as the user's own copy, chooses the same) and returns the choice.
Drawing chooseForProgram(int &argc, char **argv);

} // namespace GpuChoice
