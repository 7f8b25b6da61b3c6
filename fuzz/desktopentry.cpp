// The cache tool's "Open With": the desktop entries of the programs that open a file's type
// (from the user's and the system's data folders, which any program may fill), and the argument
// list an entry's Exec line makes for one file.
//
// Input: three desktop entries cut at 0xFF bytes (the first as "a.desktop" of the first data
// folder, the second as "a.desktop" of the second, which the first hides, the third as
// "b.desktop" of the second), then the type asked for ("text/plain" when empty), a file name
// and a program name.
// Invariants: every program offered has a name and an Exec line, comes from the right folder
// and is offered once, in the order of the names; an Exec line (each offered one, and the first
// entry taken as an Exec line itself) makes the same number of arguments whatever the file is
// called (the file is one argument, never split or joined with another), and one of them
// holds the file.

#include "fuzzapp.h"
#include "fuzzsupport.h"

#include "cachetool/openwith.h"

namespace {

void checkArguments(const QString &exec, const QString &file, const QString &name)
{
    const QStringList args = DesktopExecArguments(exec, file, name);
    const QStringList plain = DesktopExecArguments(exec, QStringLiteral("F"), name);
    FUZZ_CHECK(args.size() == plain.size());
    if (args.isEmpty())
        return;
    bool holdsFile = false;
    for (const QString &a : args)
        holdsFile = holdsFile || a.contains(file);
    FUZZ_CHECK(holdsFile);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::guiApp();
    const QList<QByteArray> p = Fuzz::parts(Fuzz::bytes(data, size), 6);
    const QString first = Fuzz::scratchFolder() + QStringLiteral("/home");
    const QString second = Fuzz::scratchFolder() + QStringLiteral("/system");
    Fuzz::scratchFile(QStringLiteral("home/applications/a.desktop"), p.at(0));
    Fuzz::scratchFile(QStringLiteral("system/applications/a.desktop"), p.at(1));
    Fuzz::scratchFile(QStringLiteral("system/applications/b.desktop"), p.at(2));
    const QString mime = p.at(3).isEmpty() ? QStringLiteral("text/plain") : Fuzz::text(p.at(3));
    const QString file =
        p.at(4).isEmpty() ? QStringLiteral("/tmp/a file \"with\" 'quotes' %f;$(x)") : Fuzz::text(p.at(4));
    const QString name = Fuzz::text(p.at(5));

    const QList<TDesktopApp> apps = DesktopAppsForMime(mime, { first, second });
    FUZZ_CHECK(apps.size() <= 2);
    for (qsizetype i = 0; i < apps.size(); ++i) {
        const TDesktopApp &app = apps.at(i);
        FUZZ_CHECK(!app.name.isEmpty() && !app.exec.isEmpty());
        FUZZ_CHECK(app.entryFile == first + QStringLiteral("/applications/a.desktop") ||
                   app.entryFile == second + QStringLiteral("/applications/b.desktop"));
        if (i > 0) {
            FUZZ_CHECK(app.entryFile != apps.at(i - 1).entryFile);
            FUZZ_CHECK(apps.at(i - 1).name.compare(app.name, Qt::CaseInsensitive) <= 0);
        }
        checkArguments(app.exec, file, app.name);
    }
    checkArguments(Fuzz::text(p.at(0)), file, name);
    return 0;
}
