// The QuickGroup and session files (a session is a group file too): the lines as the group list,
// the page list, the launcher and the session recovery read them, and page lines written from
// texts that pages choose.
//
// Input: the bytes of a group file; cut at 0xFF bytes it also gives a title, an address, a free
// text and an icon for a page line to write.
// Invariants: the readers never fail and give only safe icon names; a page read and written
// again reads back the same (its title whole, whatever separators it holds); a page line written
// from any texts stays one line and reads back its title, address, free text and icon.

#include "fuzzsupport.h"

#include "groups/qgroupfile.h"
#include "groups/qgrouplaunch.h"

using namespace QGroupFile;

namespace {

// A title as the readers give it back after writing: line breaks as blanks, trimmed.
QString titleAsRead(const QString &title)
{
    QString t = title;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed();
}

// The page line for these texts, through the file's bytes and back.
TPageLine writtenAndRead(const TPageFields &fields)
{
    const QStringList lines = SplitLines(JoinLines({ BuildPageLine(fields) }));
    FUZZ_CHECK(lines.size() == 1);
    return ReadPageLine(lines.first());
}

void checkReadBack(const TPageFields &fields)
{
    const TPageLine back = writtenAndRead(fields);
    FUZZ_CHECK(back.prefixComplete && back.hasIconField);
    FUZZ_CHECK(back.title == titleAsRead(fields.title));
    FUZZ_CHECK(back.url == NeutraliseUrl(fields.url).trimmed());
    FUZZ_CHECK(back.freeText == NeutraliseFreeText(fields.freeText));
    FUZZ_CHECK(back.icon == SafeIconName(fields.icon));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> p = Fuzz::parts(Fuzz::bytes(data, size), 5);

    const QStringList lines = SplitLines(p.at(0));
    if (!lines.isEmpty()) {
        const THeaderLine header = ReadHeaderLine(lines.first());
        FUZZ_CHECK(IsSafeIconName(header.icon));
        FUZZ_CHECK(IsSafeIconName(ReadHeaderLine(WithHeaderIcon(lines.first(), header.icon)).icon));
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const TPageLine page = ReadPageLine(lines.at(i));
        FUZZ_CHECK(IsSafeIconName(page.icon));
        FUZZ_CHECK(page.iconSeparatorAt < 0 || lines.at(i).mid(page.iconSeparatorAt).startsWith(kIconSeparator));
        for (const QString &group : { SessionGroupNameForLayer(1), QStringLiteral("News") }) {
            const TLaunchPage launch = QGroupLaunch::PageOfLine(lines.at(i), group);
            FUZZ_CHECK(launch.url == page.url && launch.title == page.title);
        }
        // Written again, the page reads back as it was read.
        TPageFields again;
        again.title = page.title;
        again.url = page.url;
        again.freeText = page.freeText;
        again.icon = page.icon;
        const TPageLine back = writtenAndRead(again);
        FUZZ_CHECK(back.title == titleAsRead(page.title));
        FUZZ_CHECK(back.icon == page.icon);
    }

    TPageFields fields;
    fields.title = Fuzz::text(p.at(1));
    fields.url = Fuzz::text(p.at(2));
    fields.freeText = Fuzz::text(p.at(3));
    fields.icon = Fuzz::text(p.at(4));
    checkReadBack(fields);
    return 0;
}
