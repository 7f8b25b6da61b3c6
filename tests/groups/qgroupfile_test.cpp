// The QuickGroup file format as plain values: page and header lines, URL clean-up, names, line
// ends, and bounded random input for the readers.
#include "foundation/memini.h"
#include "groups/qgroupfile.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

#include <random>

using namespace QGroupFile;

namespace {

// A page line as the writers lay it out, with the given columns 64-69 and tail.
QString Line(const QString &reserved, const QString &tail)
{
    // The literal fills columns 1 to 63, the last eight of them blanks. Six reserved characters
    // complete the 69-column prefix and the tail starts right behind it, so a reserved argument of
    // another length would shift the fields.
    return QStringLiteral("50000FF000MMMSSSAAAFF05TT00000000FF00000000SPL9999x9999        ") + reserved + tail;
}

} // namespace

TEST(QGroupFileFormat, PageLinesReadByWidthThenFields)
{
    struct Case
    {
        QString line;
        const char *url, *title, *icon, *freeText, *trust, *rediZevu;
        // Tells whether the icon part is present, not whether its name was usable: with
        // "../../etc/x" it is true although the icon reads as def_ico.
        bool hasIcon;
    };
    const Case cases[] = {
        { Line("000000", "(none)||http://a.com/||  A page ||uIco||a.ico"), "http://a.com/", "A page", "a.ico", "(none)",
          "05", "TT", true },
        // Six blanks in columns 64-69 read exactly like "000000".
        { Line("      ", "(none)||http://a.com/||  A page ||uIco||a.ico"), "http://a.com/", "A page", "a.ico", "(none)",
          "05", "TT", true },
        // No icon part: the rest is the title and the icon is the default.
        { Line("000000", "(none)|| http://b.com/ ||Title only"), "http://b.com/", "Title only", "def_ico", "(none)",
          "05", "TT", false },
        // An icon that is not a plain file name reads as the default.
        { Line("000000", "(none)||http://c.com/||T||uIco||../../etc/x"), "http://c.com/", "T", "def_ico", "(none)",
          "05", "TT", true },
        { Line("000000", "free text||http://d.com/||T||uIco||  d.ico  "), "http://d.com/", "T", "d.ico", "free text",
          "05", "TT", true },
        // Too short for the prefix: what can be read.
        { QStringLiteral("50000FF000MMMSSSAAATT01"), "", "", "def_ico", "", "01", "", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // Behind the prefix the fields come in the order free text, address, title, icon. Blanks
        // around the address, title and icon are dropped in the cases here.
        const TPageLine p = ReadPageLine(c.line);
        EXPECT_EQ(p.url, QString::fromUtf8(c.url));
        EXPECT_EQ(p.title, QString::fromUtf8(c.title));
        EXPECT_EQ(p.icon, QString::fromUtf8(c.icon));
        EXPECT_EQ(p.freeText, QString::fromUtf8(c.freeText));
        // trust() and rediZevu() read fixed columns, 22-23 and 24-25. The short case is exactly 23
        // characters long, so it still yields 01 but has nothing left for the second value.
        EXPECT_EQ(p.trust(), QString::fromUtf8(c.trust));
        EXPECT_EQ(p.rediZevu(), QString::fromUtf8(c.rediZevu));
        EXPECT_EQ(p.hasIconField, c.hasIcon);
    }
}

TEST(QGroupFileFormat, BuiltLinesHaveTheFixedPrefixAndReadBack)
{
    TPageFields f;
    f.trust = TrustCode(5);
    f.rediZevu = true;
    f.url = QStringLiteral("http://x.com/");
    f.title = QStringLiteral("X");
    f.icon = QStringLiteral("x.ico");
    // Fields not set above take their defaults: free text "(none)", drag position 000, FF for the
    // flags and zeros in the reserved columns. The true rediZevu is written as TT.
    EXPECT_EQ(BuildPageLine(f),
              QStringLiteral("50000FF000MMMSSSAAAFF05TT00000000FF00000000SPL9999x9999        000000(none)||"
                             "http://x.com/||X||uIco||x.ico"));
    // Writes blanks instead of zeros in columns 64-69. The width stays the same, and the reader
    // accepts both.
    f.blankReservedNumber = true;
    f.activate = QStringLiteral("TT");
    // Has to be padded to three digits, giving 007 in columns 8-10; written as a single 7 it would
    // pull the later fixed columns two places to the left.
    f.dragPosition = QStringLiteral("7");
    f.checked = QStringLiteral("TT");
    const QString line = BuildPageLine(f);
    // Compares just the fixed part, which covers the reserved blanks as well, since kPrefixLength
    // ends where the free text begins.
    EXPECT_EQ(line.left(kPrefixLength),
              QStringLiteral("50000FF007MMMSSSAAATT05TT00000000TT00000000SPL9999x9999              "));
    const TPageLine p = ReadPageLine(line);
    EXPECT_EQ(p.activate(), QStringLiteral("TT"));
    EXPECT_EQ(p.url, f.url);
    EXPECT_EQ(p.icon, f.icon);

    // Trust codes: two digits, the last two characters of longer numbers.
    const std::pair<int, const char *> codes[] = { { 5, "05" }, { 3, "03" }, { 1, "01" }, { 0, "00" }, { 123, "23" } };
    for (const auto &[level, code] : codes)
        EXPECT_EQ(TrustCode(level), QString::fromLatin1(code)) << level;
}

TEST(QGroupFileFormat, TextsCannotForgeFieldsOrLines)
{
    struct Case
    {
        QString title, url, freeText, icon;
        // What the reader returns, which for addresses, free texts and icons is not always what
        // was put in.
        QString wantTitle, wantUrl, wantFree, wantIcon;
    };
    const Case cases[] = {
        { "a||uIco||../../x", "http://a/", "(none)", "ok.ico", "a||uIco||../../x", "http://a/", "(none)", "ok.ico" },
        { "t", "http://a/?q=a||b", "(none)", "def_ico", "t", "http://a/?q=a%7C%7Cb", "(none)", "def_ico" },
        { "t", "http://a/", "x||y|||z", "def_ico", "t", "http://a/", "x|y|z", "def_ico" },
        { "t|", "http://a/", "x||", "def_ico", "t|", "http://a/", "x", "def_ico" },
        { "line\r\nbreak", "http://a/\r\nb", "(none)", "def_ico", "line  break", "http://a/%0D%0Ab", "(none)",
          "def_ico" },
        { "t", "http://a/", "(none)", "../up.ico", "t", "http://a/", "(none)", "def_ico" },
        { "t", "http://a/", "(none)", "a/b.ico", "t", "http://a/", "(none)", "def_ico" },
        { "t", "http://a/", "(none)", "a\\b.ico", "t", "http://a/", "(none)", "def_ico" },
        { "t", "http://a/", "(none)", "a||b", "t", "http://a/", "(none)", "def_ico" },
        { "t", "http://a/", "(none)", "a\tb.ico", "t", "http://a/", "(none)", "def_ico" },
        { "t", "http://a/", "(none)", "   ", "t", "http://a/", "(none)", "def_ico" },
    };
    // The fields are protected in different ways. An address gets its bars and line ends
    // percent-encoded, so "a||b" becomes "a%7C%7Cb". Free text has runs of bars cut to one and
    // trailing bars removed, so "x||y|||z" becomes "x|y|z". A title comes back whole, except that
    // a CR or LF turns into a blank. An unusable icon name gives way to def_ico.
    for (const Case &c : cases) {
        SCOPED_TRACE((c.title + u' ' + c.url + u' ' + c.icon).toStdString());
        TPageFields f;
        f.title = c.title;
        f.url = c.url;
        f.freeText = c.freeText;
        f.icon = c.icon;
        const QString line = BuildPageLine(f);
        // A raw line end would make SplitLines see two records, the second one holding text chosen
        // by the page.
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n'));
        const TPageLine p = ReadPageLine(line);
        EXPECT_EQ(p.title, c.wantTitle);
        EXPECT_EQ(p.url, c.wantUrl);
        EXPECT_EQ(p.freeText, c.wantFree);
        EXPECT_EQ(p.icon, c.wantIcon);
    }
}

TEST(QGroupFileFormat, TitlesHoldingTheSeparatorsReadBackWhole)
{
    // The title as a page sets it, the title field as written, the title as read back.
    struct Case
    {
        // The written form keeps outer blanks, and trimming happens only on reading: " 50%|||off "
        // is stored with its blanks and read back as "50%|||off".
        QString title, written, read;
    };
    const Case cases[] = {
        // Written as always: no "||", and nothing that runs into the "||uIco||" around it.
        { "Plain", "Plain", "Plain" },
        { "  (web page) ", "  (web page) ", "(web page)" },
        { "a|b", "a|b", "a|b" },
        { "t|", "t|", "t|" },
        { "|x", "|x", "|x" },
        { "uIco x", "uIco x", "uIco x" },
        { "|uIco|x", "|uIco|x", "|uIco|x" },
        { "100% a%7Cb", "100% a%7Cb", "100% a%7Cb" },
        { "line\r\nbreak", "line  break", "line  break" },
        // Encoded: "||%", then "%" as "%25" and "|" as "%7C".
        { "|uIco||", "||%%7CuIco%7C%7C", "|uIco||" },
        { "|uIco|", "||%%7CuIco%7C", "|uIco|" },
        { "|uIco", "||%%7CuIco", "|uIco" },
        { "uIco", "||%uIco", "uIco" },
        { "uIco|", "||%uIco%7C", "uIco|" },
        { "||", "||%%7C%7C", "||" },
        { "a||b", "||%a%7C%7Cb", "a||b" },
        { " 50%|||off ", "||% 50%25%7C%7C%7Coff ", "50%|||off" },
        { "x||uIco||../../y", "||%x%7C%7CuIco%7C%7C../../y", "x||uIco||../../y" },
    };
    // A title is encoded when it contains "||" or would form "||uIco||" together with the
    // separators around it. The bare title "uIco" is such a case, as it would stand in the line as
    // "||uIco||uIco||". "|uIco|x" may stay plain because the x breaks the pattern.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        TPageFields f;
        f.url = QStringLiteral("http://a/");
        f.title = c.title;
        const QString line = BuildPageLine(f);
        // Everything behind the prefix is compared, so an encoded title that spilled into a
        // neighbouring field would show here.
        EXPECT_EQ(line.mid(kPrefixLength), QStringLiteral("(none)||http://a/||") + c.written + QStringLiteral("||uIco||def_ico"));
        const TPageLine p = ReadPageLine(line);
        EXPECT_EQ(p.title, c.read);
        EXPECT_EQ(p.url, f.url);
        EXPECT_EQ(p.icon, kDefaultPageIcon);
        // The position is an index into the whole line, prefix included. Since the icon part is
        // last, it is found by counting back from the end, and it must not point at a look-alike
        // inside the title.
        EXPECT_EQ(p.iconSeparatorAt, line.size() - QStringLiteral("||uIco||def_ico").size());
    }
}

TEST(QGroupFileFormat, TitleFieldsNotWrittenEncodedReadAsTheyStand)
{
    // Title fields as files may hold them: only the exact encoded form is decoded.
    const std::pair<const char *, const char *> cases[] = {
        { "a%7Cb", "a%7Cb" }, // no "||%" in front
        { "||plain", "||plain" },
        { "|| %a%7Cb", "|| %a%7Cb" },
        { "||%a%7Cb|c", "||%a%7Cb|c" }, // a bare "|" after the marker
        { "||%a%7cb", "||%a%7cb" }, // escapes are written in capitals
        { "||%a%7Cb%41", "||%a%7Cb%41" }, // an escape that is never written
        { "||%a%7Cb%7", "||%a%7Cb%7" }, // cut short
        { "||%  a%7Cb%25  ", "a|b%" },
    };
    for (const auto &[field, title] : cases) {
        SCOPED_TRACE(field);
        // The line is put together by hand because BuildPageLine would encode or rewrite these
        // titles itself.
        const QString line = Line("000000", QStringLiteral("(none)||http://a/||") + QString::fromUtf8(field) +
                                      QStringLiteral("||uIco||a.ico"));
        // One part that breaks the encoded form leaves the whole field undecoded, including its
        // valid escapes: "||%a%7Cb%41" keeps its %7C. The last case is well formed, so it is
        // decoded and then trimmed to "a|b%".
        EXPECT_EQ(ReadPageLine(line).title, QString::fromUtf8(title));
        // Title fields that begin with "||" must not upset the search for the icon part behind
        // them.
        EXPECT_EQ(ReadPageLine(line).icon, QStringLiteral("a.ico"));
    }
}

TEST(QGroupFileFormat, PageUrlsAreCleanedBeforeSaving)
{
    // Two clean-ups are at work. Everything from "#CorvalTextTag" on is cut, along with a blank
    // before it, and a "#" that is both the first one and the last character is removed. A real
    // fragment such as "#top" survives.
    const std::pair<const char *, const char *> cases[] = {
        { "http://a.com/page#", "http://a.com/page" },
        { "http://a.com/#x#", "http://a.com/#x#" }, // the first "#" is not the last character
        { "http://a.com/p#CorvalTextTag=abc", "http://a.com/p" },
        { "http://a.com/p #CorvalTextTag", "http://a.com/p" },
        { "http://a.com/p#CorvalTextTag#", "http://a.com/p" },
        { "http://a.com/#top", "http://a.com/#top" },
        { "#", "" },
        { "", "" },
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(CleanPageUrl(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(QGroupFileFormat, GroupAndSessionNames)
{
    // Outer blanks and leading dots are accepted as long as something else remains. Path
    // separators and control characters are refused anywhere in the name.
    const std::pair<const char *, bool> names[] = {
        { "News", true },          { "My (old), pages", true },
        { " spaced ", true },      { "", false },
        { "   ", false },          { ".", false },
        { "..", false },           { "../x", false },
        { "a/b", false },          { "a\\b", false },
        { "a\nb", false },         { "tab\tname", false },
        { "...three dots", true },
    };
    for (const auto &[name, valid] : names)
        EXPECT_EQ(IsValidGroupName(QString::fromUtf8(name)), valid) << name;

    // Case and outer blanks are ignored. Layer 4 and window 1 are refused, so the numbers are
    // checked and not just the shape of the name.
    const std::pair<const char *, bool> sessions[] = {
        { "zz session - layer 1", true },
        { "  ZZ Session - Layer 3 ", true },
        { "zz session, previous - layer 2", true },
        { "zz session - layer 4", false },
        { "zz session - layer 2 (window 4)", true },
        { "zz session, previous - layer 1 (window 4)", true },
        { "zz session - layer 2 (window 1)", false },
        { "( Holding Tank )", false },
        { "zz session", false },
    };
    for (const auto &[name, session] : sessions)
        EXPECT_EQ(IsSessionGroupName(QString::fromUtf8(name)), session) << name;
    // Matches two name forms, current and previous, with layers 1 to 3 for both.
    EXPECT_EQ(SessionGroupNames().size(), 6);
}

TEST(QGroupFileFormat, HeaderLinesAndSaveTime)
{
    const QDateTime afternoon(QDate(2026, 3, 5), QTime(13, 7));
    const QDateTime midnight(QDate(2026, 12, 25), QTime(0, 0));
    // The month comes first and the hour runs from 12 to 11: 13:07 becomes 01:07 pm, and hour 0 is
    // written as 12 am.
    EXPECT_EQ(FormatSaveTime(afternoon), QStringLiteral("03/05/2026 01:07 pm"));
    EXPECT_EQ(FormatSaveTime(midnight), QStringLiteral("12/25/2026 12:00 am"));
    EXPECT_EQ(BuildHeaderLine(QStringLiteral("General"), afternoon), QStringLiteral("General||03/05/2026 01:07 pm"));
    // The icon part is added only when an icon is passed; the call before this one ends at the
    // time.
    EXPECT_EQ(BuildHeaderLine(QStringLiteral("Work"), afternoon, QStringLiteral("w.ico")),
              QStringLiteral("Work||03/05/2026 01:07 pm||uIco||w.ico"));

    struct Case
    {
        const char *line, *category, *icon;
        bool hasIcon;
    };
    // A header without any separator is taken as category alone. As with page lines, a refused
    // icon name falls back to the default, here multi_def, while hasIconField stays true.
    const Case cases[] = {
        { "General||03/05/2026 01:07 pm", "General", "multi_def", false },
        { "Work||03/05/2026 01:07 pm||uIco|| w.ico ", "Work", "w.ico", true },
        { "Work||t||uIco||../w.ico", "Work", "multi_def", true },
        { "NoSeparator", "NoSeparator", "multi_def", false },
        { "", "", "multi_def", false },
    };
    for (const Case &c : cases) {
        const THeaderLine h = ReadHeaderLine(QString::fromUtf8(c.line));
        EXPECT_EQ(h.category, QString::fromUtf8(c.category)) << c.line;
        EXPECT_EQ(h.icon, QString::fromUtf8(c.icon)) << c.line;
        EXPECT_EQ(h.hasIconField, c.hasIcon) << c.line;
    }
    // Setting the icon leaves exactly one icon part.
    const QString withIcon = WithHeaderIcon(QStringLiteral("W||t||uIco||old.ico"), QStringLiteral("new.ico"));
    // The old icon is replaced. Appending a second part would leave two "||uIco||" separators in
    // one header.
    EXPECT_EQ(withIcon, QStringLiteral("W||t||uIco||new.ico"));
    EXPECT_EQ(WithHeaderIcon(QStringLiteral("W||t"), QStringLiteral("n.ico")), QStringLiteral("W||t||uIco||n.ico"));
}

TEST(QGroupFileFormat, LinesAcceptCrLfAndLfAndAreWrittenCrLf)
{
    // A line end closes a line and does not open another, so "a\r\nb\r\n" gives two lines and a
    // missing final line end changes nothing. Empty lines in the middle are kept, and a UTF-8 byte
    // order mark is dropped. The single byte E9 is not valid UTF-8 there, which is what leads to
    // the Latin-1 reading.
    const std::pair<QByteArray, QStringList> cases[] = {
        { "a\r\nb\r\n", { "a", "b" } },
        { "a\nb\n", { "a", "b" } },
        { "a\r\nb", { "a", "b" } },
        { "a\n\nb\r\n", { "a", "", "b" } },
        { "", {} },
        { "\xEF\xBB\xBFh\r\n", { "h" } },
        { "caf\xE9\r\n", { QString::fromUtf8("caf\xC3\xA9") } }, // an 8-bit file reads as Latin-1
    };
    for (const auto &[bytes, lines] : cases)
        EXPECT_EQ(SplitLines(bytes), lines) << bytes.toStdString();
    // The last line gets its CR LF too.
    EXPECT_EQ(JoinLines({ "h", "p" }), QByteArray("h\r\np\r\n"));
}

TEST(QGroupFileFormat, HoldingTankTitles)
{
    // The marker is matched with its exact case, so "Use this title: x" is treated as an ordinary
    // caption. With nothing behind the marker the title is empty and no shortcut text is put in
    // its place.
    const std::pair<const char *, const char *> cases[] = {
        { "use this title:  My Title ", "My Title" },
        { "use this title:", "" },
        { " Some Page ", "(shortcut from Some Page)" },
        { "Use this title: x", "(shortcut from Use this title: x)" },
    };
    for (const auto &[caption, title] : cases)
        EXPECT_EQ(HoldingTankLinkTitle(QString::fromUtf8(caption)), QString::fromUtf8(title)) << caption;
}

// Random bytes and damaged lines through every reader: no crash, and a built line always reads
// back as one line with the neutralised fields.
TEST(QGroupFileFormat, RandomInputNeverBreaksTheReaders)
{
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced. An
    // extra draw from the generator changes the inputs that come after it.
    std::mt19937 random(20261215);
    const QString valid = Line("000000", "(none)||http://a.com/x||Title||uIco||a.ico");
    const QByteArray ini = "[prf]\r\nIntPopZapL=2\r\nflag=1\r\nwhen=2026-01-02\r\n\r\n[QGs2Launch]\r\n1=News\r\n";
    auto randomBytes = [&](int maxLength) {
        // The length runs from 0 to maxLength inclusive, so empty input occurs as well.
        QByteArray bytes(int(random() % (maxLength + 1)), '\0');
        for (char &b : bytes)
            b = char(random() % 256);
        return bytes;
    };
    // Takes its argument by value, so the edits never reach the samples, and later rounds start
    // from undamaged text.
    auto mutate = [&](QByteArray bytes) {
        const int edits = 1 + int(random() % 6);
        // A removal can empty the array before the edits are used up. The loop must then stop,
        // since the modulo by size() below would divide by zero.
        for (int i = 0; i < edits && !bytes.isEmpty(); ++i) {
            const int at = int(random() % bytes.size());
            switch (random() % 4) {
            case 0:
                bytes[at] = char(random() % 256);
                break;
            case 1:
                // Removes up to seven bytes; a count reaching past the end just removes what is
                // there.
                bytes.remove(at, int(random() % 8));
                break;
            case 2:
                // Plants extra separators, giving lines with several icon parts or one in the
                // middle of the prefix.
                bytes.insert(at, "||uIco||");
                break;
            default:
                bytes.insert(at, random() % 2 ? "\r\n" : "|");
                break;
            }
        }
        return bytes;
    };
    qsizetype seen = 0;
    for (int i = 0; i < 20000; ++i) {
        // Odd rounds use pure noise and even rounds a damaged page line, which gets deeper into
        // the field parsing than noise would.
        const QByteArray bytes = (i % 2) ? randomBytes(200) : mutate(valid.toUtf8());
        for (const QString &line : SplitLines(bytes)) {
            const TPageLine p = ReadPageLine(line);
            const THeaderLine h = ReadHeaderLine(line);
            seen += p.url.size() + h.category.size();
            // Holds for any input because an unusable name is replaced by the default on reading.
            EXPECT_TRUE(IsSafeIconName(p.icon));
        }
        if (i % 4 == 0) {
            TMemIniFile file;
            // Only multiples of 4 get here: those divisible by 8 use noise, and the others, such
            // as 4 and 12, a damaged ini text.
            file.setBytes((i % 8) ? mutate(ini) : randomBytes(300));
            for (const QString &section : file.ReadSections()) {
                file.ReadSectionValues(section);
                for (const QString &key : file.ReadSection(section)) {
                    seen += file.ReadString(section, key, QString()).size();
                    // The converted values are ignored; these calls are here to run the
                    // conversions on keys that may hold anything.
                    file.ReadInteger(section, key, 0);
                    file.ReadBool(section, key, false);
                    file.ReadDate(section, key, QDate());
                }
            }
            seen += file.bytes().size();
        }
        if (i % 10 == 0) {
            TPageFields f;
            // fromLatin1 turns a byte into one character, so bars, control characters and line
            // ends all reach the builder.
            f.title = QString::fromLatin1(randomBytes(40));
            f.url = QString::fromLatin1(randomBytes(40));
            f.freeText = QString::fromLatin1(randomBytes(20));
            f.icon = QString::fromLatin1(randomBytes(10));
            const QStringList lines = SplitLines(JoinLines({ BuildPageLine(f) }));
            // Has to stop the test on failure, because lines.first() below needs a non-empty list.
            ASSERT_EQ(lines.size(), 1);
            const TPageLine p = ReadPageLine(lines.first());
            // The reader trims the address after the builder has neutralised it, so the
            // expectation does both in that order.
            EXPECT_EQ(p.url, NeutraliseUrl(f.url).trimmed());
            QString title = f.title;
            // Line ends are the one thing a title loses, so the expectation replaces them in the
            // same way before trimming.
            title.replace(u'\r', u' ').replace(u'\n', u' ');
            EXPECT_EQ(p.title, title.trimmed());
            // Compared without trimming: NeutraliseFreeText must already return exactly what the
            // reader will give back.
            EXPECT_EQ(p.freeText, NeutraliseFreeText(f.freeText));
        }
    }
    // Shows that the readers did extract some text, so the loop did not pass merely by returning
    // empty results.
    EXPECT_GT(seen, 0);
}
