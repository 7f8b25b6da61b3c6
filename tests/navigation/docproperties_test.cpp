// The rows the properties dialog shows for a page and for a link, and the type and date texts.
#include "navigation/docproperties.h"

#include <gtest/gtest.h>

namespace {

// Keeps the order of the rows, so comparing the result with a list also catches a moved, missing
// or extra row.
QStringList captions(const QList<QPair<QString, QString>> &rows)
{
    QStringList l;
    for (const auto &r : rows)
        l << r.first;
    return l;
}

// Gives the first match. The fallback text differs from "(unknown)", so a row that is absent
// cannot pass for one without a value.
QString value(const QList<QPair<QString, QString>> &rows, const QString &caption)
{
    for (const auto &r : rows)
        if (r.first == caption)
            return r.second;
    return QStringLiteral("(no row)");
}

} // namespace

TEST(DocPropertiesTest, APageShowsItsDatesAndSizeALinkItsTargetAndText)
{
    TDocPropertiesFacts page;
    page.address = QStringLiteral("https://example.com/a/report.html");
    // Blanks at the ends go and inner runs shrink to one, giving "A report".
    page.title = QStringLiteral("  A   report\n");
    page.contentType = QStringLiteral("text/html");
    // 2048 / 1024 = 2, and the exact count follows in brackets.
    page.bytes = 2048;
    // Taken relative to now, so the expected text comes from DateText and not from a literal. The
    // creation date is left unset and must still have its row.
    page.modified = QDateTime::currentDateTime().addDays(-10);
    const auto pageRows = DocProperties::Rows(page);
    EXPECT_EQ(
        captions(pageRows),
        QStringList({ "Title:", "Type:", "Protocol:", "Connection:", "Address:", "Size:", "Created:", "Modified:" }));
    EXPECT_EQ(value(pageRows, "Title:"), QStringLiteral("A report"));
    EXPECT_EQ(value(pageRows, "Connection:"), QStringLiteral("Encrypted (SSL)"));
    EXPECT_EQ(value(pageRows, "Size:"), QStringLiteral("2 KB  (2048 bytes)"));
    EXPECT_EQ(value(pageRows, "Created:"), QStringLiteral("(unknown)"));
    EXPECT_EQ(value(pageRows, "Modified:"), DocProperties::DateText(page.modified));
    // The comparison before this would also hold if DateText answered "(unknown)" both times.
    EXPECT_NE(value(pageRows, "Modified:"), QStringLiteral("(unknown)"));

    TDocPropertiesFacts link;
    // This flag changes the set of rows: "Link text:" and "Target:" replace "Title:" and
    // "Address:", and the size and dates drop out.
    link.link = true;
    link.address = QStringLiteral("http://example.com/files/paper.pdf");
    link.contentType = QStringLiteral("text/html"); // the page's, not the target's
    const auto linkRows = DocProperties::Rows(link);
    EXPECT_EQ(captions(linkRows), QStringList({ "Link text:", "Type:", "Protocol:", "Connection:", "Target:" }));
    EXPECT_EQ(value(linkRows, "Link text:"), QStringLiteral("(none)"));
    EXPECT_EQ(value(linkRows, "Type:"), DocProperties::TypeText(QString(), link.address));
    EXPECT_EQ(value(linkRows, "Target:"), link.address);
    EXPECT_EQ(value(linkRows, "Connection:"), QStringLiteral("Not Encrypted"));
}

TEST(DocPropertiesTest, TheTypeIsThePagesOwnElseTheFileNamesElseUnknown)
{
    // Parameters after ";" are cut and capitals lowered. Only the ending is compared, which leaves
    // any wording before the bracket open.
    struct
    {
        const char *type;
        const char *address;
        const char *endsWith; // empty: exactly "(unknown)"
    } const cases[] = {
        { "text/html", "http://h/x", "(text/html)" },
        { "text/html; charset=utf-8", "http://h/x", "(text/html)" },
        { "TEXT/PLAIN", "http://h/x", "(text/plain)" },
        { "application/x-made-up", "http://h/x", "application/x-made-up" },
        { "", "http://h/x", "" },
        { "", "http://h/", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        const QString text = DocProperties::TypeText(QLatin1String(c.type), QLatin1String(c.address));
        // Every text ends with an empty string, so endsWith would prove nothing for the last two
        // rows.
        if (*c.endsWith)
            EXPECT_TRUE(text.endsWith(QLatin1String(c.endsWith))) << text.toStdString();
        else
            EXPECT_EQ(text, QStringLiteral("(unknown)"));
    }
    // A file name that names its kind, when the page gives none.
    const QString pdf = DocProperties::TypeText(QString(), QStringLiteral("http://h/paper.pdf"));
    EXPECT_NE(pdf, QStringLiteral("(unknown)"));
    // The bracketed type appears only when the page supplied one; a type found through the file
    // name goes without.
    EXPECT_FALSE(pdf.contains(QLatin1Char('(')));
    EXPECT_EQ(DocProperties::DateText(QDateTime()), QStringLiteral("(unknown)"));
}
