// The updater CVNUpdater's arguments, as the browser (or anyone) starts it with them.
//
// Input: the arguments, separated by 0xFF bytes (an empty input, or one 0xFF byte alone, gives
// no argument at all).
// Invariants: a request is a job or a problem in words, never both; making the browser the
// default takes exactly its one parameter; an upgrade names one of the install folder's users by
// a plain name, whose program folder lies right inside the install folder; what is no job ends
// the program with the usage and the exit code for bad arguments, and does nothing.

#include "fuzzsupport.h"

#include "foundation/userfolders.h"
#include "updater/updater.h"

using namespace Updater;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    QStringList arguments;
    if (!input.isEmpty() && input != QByteArray("\xFF"))
        for (const QByteArray &part : input.split('\xFF'))
            arguments << Fuzz::text(part);

    // The users are the install folder's user folders; the first argument's name is one too,
    // when it could be a folder's name, so that upgrades are taken as well as refused.
    QStringList users { QStringLiteral("bob"), QStringLiteral("Ann Lee"), QStringLiteral("x") };
    if (!arguments.isEmpty()) {
        QString name = arguments.first().trimmed();
        if (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')) && name.size() >= 2)
            name = name.mid(1, name.size() - 2);
        name = name.mid(int(qstrlen(kUpgradeUserMarker)));
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)))
            users << name;
    }

    const Request request = ParseArguments(arguments, users);
    FUZZ_CHECK((request.job == Job::Invalid) == !request.problem.isEmpty());
    switch (request.job) {
    case Job::MakeDefaultBrowser:
        FUZZ_CHECK(arguments.size() == 1);
        FUZZ_CHECK(request.user.isEmpty());
        break;
    case Job::UpgradeUser: {
        FUZZ_CHECK(arguments.size() == 1);
        FUZZ_CHECK(users.contains(request.user));
        FUZZ_CHECK(request.user != QLatin1String(".") && request.user != QLatin1String(".."));
        for (const QChar c : request.user)
            FUZZ_CHECK(c != QLatin1Char('/') && c != QLatin1Char('\\') && c.unicode() >= 0x20 && c.unicode() != 0x7F);
        const QString install = QStringLiteral("/opt/corvalon/");
        const QString folder = UserProgramFolder(install, request.user);
        FUZZ_CHECK(folder.startsWith(install) && folder.endsWith(QLatin1Char('/')));
        FUZZ_CHECK(folder.mid(install.size()).count(QLatin1Char('/')) == 1);
        break;
    }
    case Job::Invalid: {
        // The whole program on arguments that are no job: nothing is done.
        // (The folder does not exist, so it has no users: the program sees no job either.)
        const Outcome outcome = Run(arguments, QStringLiteral("/nonexistent/corvalon-fuzz-install"));
        FUZZ_CHECK(outcome.exitCode == kExitBadArguments);
        FUZZ_CHECK(outcome.message.contains(QLatin1String("Usage: CVNUpdater")));
        break;
    }
    }
    return 0;
}
