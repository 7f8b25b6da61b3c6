// The word processor's editing rules: the font size steps, the toggle-case cycle and the forms
// Paste Special offers for what the clipboard holds.
#include "wordprocessor/wpeditrules.h"

#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace WPEditRules;

TEST(WPEditRules, FontSizesStepThroughTheUsualSizesAndStayInBounds)
{
    struct Case
    {
        double from;
        double up;
        double down;
    };
    const Case cases[] = {
        { 12, 14, 11 }, { 11.5, 12, 11 },     { 10.5, 11, 10 },     { 8, 9, 7 },    { 6, 7, 5 },
        { 5.5, 6, 5 },  { 1, 2, 1 },          { 28, 36, 26 },       { 72, 84, 48 }, { 80, 92, 72 },
        { 84, 96, 72 }, { 1636, 1638, 1624 }, { 1638, 1638, 1626 },
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(NextFontSize(c.from, true), c.up) << c.from;
        EXPECT_DOUBLE_EQ(NextFontSize(c.from, false), c.down) << c.from;
    }
}

TEST(WPEditRules, ToggleCaseGoesUpperMixedLowerAndKeepsEveryCharacterInPlace)
{
    struct Case
    {
        const char *text;
        TCase now;
        const char *next;
    };
    const Case cases[] = {
        { "hello world", TCase::Lower, "HELLO WORLD" },
        { "HELLO WORLD", TCase::Upper, "Hello World" },
        { "Hello World", TCase::Mixed, "hello world" },
        { "hELLo wOrld", TCase::Other, "HELLO WORLD" },
        { "Hello world", TCase::Other, "HELLO WORLD" },
        // An apostrophe inside a word does not start a new one; digits belong to their word.
        { "IT'S 5 O'CLOCK, 3RD TRY", TCase::Upper, "It's 5 O'clock, 3rd Try" },
        { "It's 5 O'clock, 3rd Try", TCase::Mixed, "it's 5 o'clock, 3rd try" },
        // Words of one capital each are mixed already, so the cycle goes on to lower case.
        { "I A", TCase::Mixed, "i a" },
        { "ÉTÉ À PARIS", TCase::Upper, "Été À Paris" },
        // "ß" has no single capital: it stays, and so does the length.
        { "straße", TCase::Lower, "STRAßE" },
        { "1, 2 - 3!", TCase::None, "1, 2 - 3!" },
        { "", TCase::None, "" },
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(CaseOf(text), c.now) << c.text;
        const QString next = ToggledCase(text);
        EXPECT_EQ(next, QString::fromUtf8(c.next)) << c.text;
        EXPECT_EQ(next.size(), text.size()) << c.text;
    }
    // Three clicks bring a text back.
    const QString start = QStringLiteral("the quick fox");
    EXPECT_EQ(ToggledCase(ToggledCase(ToggledCase(start))), start);
}

TEST(WPEditRules, PasteSpecialOffersTheFormsTheClipboardHolds)
{
    const auto captions = [](const QMimeData &data) {
        QStringList list;
        for (const TPasteChoice &c : PasteChoices(data))
            list << c.caption;
        return list.join(QLatin1Char('|'));
    };
    QMimeData nothing;
    EXPECT_EQ(captions(nothing), QString());

    QMimeData text;
    text.setText(QStringLiteral("plain"));
    EXPECT_EQ(captions(text), QStringLiteral("Unformatted text"));

    QMimeData page;
    page.setHtml(QStringLiteral("<b>bold</b>"));
    page.setText(QStringLiteral("bold"));
    EXPECT_EQ(captions(page), QStringLiteral("HTML Format|Unformatted text"));

    // The editor's own copy: its rich text carries the editor's mark.
    QMimeData own;
    own.setHtml(QStringLiteral("<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body>x</body></html>"));
    own.setText(QStringLiteral("x"));
    EXPECT_EQ(captions(own), QStringLiteral("CorvalWP Format|HTML Format|Unformatted text"));

    for (const char *name : { "text/rtf", "application/rtf" }) {
        QMimeData rtf;
        rtf.setData(QLatin1String(name), QByteArrayLiteral("{\\rtf1 x}"));
        EXPECT_EQ(captions(rtf), QStringLiteral("Rich Text Format")) << name;
        EXPECT_EQ(RtfOf(rtf), QByteArrayLiteral("{\\rtf1 x}"));
    }

    QMimeData picture;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    picture.setImageData(image);
    EXPECT_EQ(captions(picture), QStringLiteral("Picture"));
}
