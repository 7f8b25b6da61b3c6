// The online update check's answer: the version markers it reads, and the update service's page
// (fetched over https, written to the user's folder) that tells whether a newer version is out.
//
// Input: a version marker, then (after a 0xFF byte) the page's bytes, then a service address.
// Invariants: a marker reads only in its exact form, with numbers of at most four digits, and
// the marker written of its numbers reads back as them; a page names a newer version only when
// it names a version at all, never one newer than the greatest marker, and always one newer
// than the least when it names any other; the service page is an https address or none.

#include "fuzzsupport.h"

#include "slots/updatecheck.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> p = Fuzz::parts(Fuzz::bytes(data, size), 3);
    const QString marker = Fuzz::text(p.at(0));
    const QByteArray page = p.at(1);
    const QString base = Fuzz::text(p.at(2));

    int major = -1, minor = -1;
    if (ParseVersion(marker, major, minor)) {
        FUZZ_CHECK(marker.startsWith(QLatin1String("Version_")));
        FUZZ_CHECK(major >= 0 && major <= 9999 && minor >= 0 && minor <= 9999);
        int again = -1, againMinor = -1;
        FUZZ_CHECK(ParseVersion(QStringLiteral("Version_%1.%2").arg(major).arg(minor), again, againMinor));
        FUZZ_CHECK(again == major && againMinor == minor);
        // Nothing is newer than itself in a page that names only it.
        FUZZ_CHECK(!PageNamesNewerVersion(marker.toUtf8(), marker));
    }

    const bool newer = PageNamesNewerVersion(page, QLatin1String(sProgramVersionID));
    if (newer)
        FUZZ_CHECK(page.contains("Version_"));
    FUZZ_CHECK(!PageNamesNewerVersion(page, QStringLiteral("Version_9999.9999")));
    if (newer)
        FUZZ_CHECK(PageNamesNewerVersion(page, QStringLiteral("Version_0.0")));
    // A marker that does not read names no version to compare with.
    if (!ParseVersion(marker, major, minor))
        FUZZ_CHECK(!PageNamesNewerVersion(page, marker));

    const QUrl url = UpdateServicePageUrl(base, marker);
    if (!url.isEmpty()) {
        FUZZ_CHECK(url.isValid());
        FUZZ_CHECK(url.scheme() == QLatin1String("https"));
        FUZZ_CHECK(!url.host().isEmpty());
    }
    UpdateServicePageUrl(QLatin1String(kUpdateServiceBase), marker);
    return 0;
}
