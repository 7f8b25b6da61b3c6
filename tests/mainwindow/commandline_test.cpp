// The browser's command line as the main window reads it: one table of first parameters.
#include "mainwindow/commandline.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *parameter;
    TStartupCommand::Kind kind;
    const char *firstPage;
    int level;
    bool newTabDefault;
    const char *document;
    int action;
    const char *target;
    bool trustedMarker;
};

using K = TStartupCommand;

const Case kCases[] = {
    // No parameter, or the pre-started mark with blanks around it: a normal start.
    { "", K::NormalStart, "", 3, false, "", 0, "", false },
    { "  [sfl]  ", K::NormalStart, "", 3, false, "", 0, "", false },
    // Trust markers: the text before the marker, untrimmed; the text after it is dropped.
    { "http://a.example/:::<<<T>>>:::", K::MarkedAddress, "http://a.example/", 5, true, "", 0, "", true },
    { "http://a.example/:::<<<C>>>:::", K::MarkedAddress, "http://a.example/", 3, true, "", 0, "", false },
    { "http://a.example/:::<<<J>>>:::tail", K::MarkedAddress, "http://a.example/", 1, true, "", 0, "", false },
    { " http://a.example/ :::<<<C>>>:::", K::MarkedAddress, " http://a.example/ ", 3, true, "", 0, "", false },
    // The markers are looked for in the order T, C, J, wherever they stand.
    { "x:::<<<J>>>:::y:::<<<T>>>:::z", K::MarkedAddress, "x:::<<<J>>>:::y", 5, true, "", 0, "", true },
    { "x:::<<<J>>>:::y:::<<<C>>>:::", K::MarkedAddress, "x:::<<<J>>>:::y", 3, true, "", 0, "", false },
    // Markers are case-sensitive: a lower-case one is no marker.
    { "http://a.example/:::<<<t>>>:::", K::WebAddress, "http://a.example/:::<<<t>>>:::", 3, true, "", 0, "", false },
    // Word-processor documents: the first ".CWP" ends the parameter.
    { "/home/u/letter.cwp", K::WPDocument, "about:blank", 3, true, "/home/u/letter.cwp", 0, "", false },
    { "/home/u/Letter.CwP", K::WPDocument, "about:blank", 3, true, "/home/u/Letter.CwP", 0, "", false },
    { "/home/u/letter.cwp.bak", K::LocalTarget, "about:blank", 3, true, "", 1202, "/home/u/letter.cwp.bak", false },
    { "/home/u/a.cwp/b.cwp", K::LocalTarget, "about:blank", 3, true, "", 1202, "/home/u/a.cwp/b.cwp", false },
    // Web addresses, trimmed.
    { "HtTp://x.example/page", K::WebAddress, "HtTp://x.example/page", 3, true, "", 0, "", false },
    { "  https://x.example/  ", K::WebAddress, "https://x.example/", 3, true, "", 0, "", false },
    // Anything else is a local file or folder for the master timer.
    { " /tmp/saved page.htm ", K::LocalTarget, "about:blank", 3, true, "", 1202, "/tmp/saved page.htm", false },
    { "[sfl]x", K::LocalTarget, "about:blank", 3, true, "", 1202, "[sfl]x", false },
    // The "no level" marker is cut off and the rest read as if it had no marker.
    { "http://x.example/:::<<<ERROR>>>:::", K::WebAddress, "http://x.example/", 3, true, "", 0, "", false },
    { "/tmp/a.htm:::<<<ERROR>>>:::junk", K::LocalTarget, "about:blank", 3, true, "", 1202, "/tmp/a.htm", false },
};

} // namespace

TEST(CommandLineTest, FirstParameterTable)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.parameter);
        const TStartupCommand command = ParseStartupCommandLine(QString::fromUtf8(c.parameter));
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.sFirstPageURL, QString::fromUtf8(c.firstPage));
        EXPECT_EQ(command.iFirstPageTrustLevel, c.level);
        EXPECT_EQ(command.bSetNewTabDefault, c.newTabDefault);
        EXPECT_EQ(command.sStartupWPDocument, QString::fromUtf8(c.document));
        EXPECT_EQ(command.iPendingLaunchAction, c.action);
        EXPECT_EQ(command.sPendingLaunchTarget, QString::fromUtf8(c.target));
        EXPECT_EQ(command.bTrustedMarker, c.trustedMarker);
    }
}

TEST(CommandLineTest, WokenInstanceTakesNoLevelFromItsPage)
{
    TStartupCommand page = ParseWokenInstanceTarget(QStringLiteral("http://a.example/:::<<<T>>>:::"));
    EXPECT_EQ(page.kind, TStartupCommand::WebAddress);
    EXPECT_EQ(page.sFirstPageURL, QStringLiteral("http://a.example/"));
    EXPECT_EQ(page.iFirstPageTrustLevel, 3);
    EXPECT_FALSE(page.bTrustedMarker);
    EXPECT_TRUE(page.bSetNewTabDefault);

    TStartupCommand document = ParseWokenInstanceTarget(QStringLiteral("/d/notes.cwp"));
    EXPECT_EQ(document.sStartupWPDocument, QStringLiteral("/d/notes.cwp"));
    EXPECT_EQ(document.sFirstPageURL, QStringLiteral("about:blank"));

    TStartupCommand file = ParseWokenInstanceTarget(QStringLiteral("/tmp/page.htm"));
    EXPECT_EQ(file.iPendingLaunchAction, 1202);
    EXPECT_EQ(file.sPendingLaunchTarget, QStringLiteral("/tmp/page.htm"));
}

TEST(CommandLineTest, DocumentEndingBoundaries)
{
    EXPECT_TRUE(IsWordProcessorDocumentArgument(QStringLiteral(".cwp")));
    EXPECT_TRUE(IsWordProcessorDocumentArgument(QStringLiteral("a.CWP")));
    EXPECT_FALSE(IsWordProcessorDocumentArgument(QStringLiteral("a.cw")));
    EXPECT_FALSE(IsWordProcessorDocumentArgument(QStringLiteral("a.cwpx")));
    EXPECT_FALSE(IsWordProcessorDocumentArgument(QString()));
    EXPECT_TRUE(IsNormalStartParameter(QStringLiteral("\t[sfl]\r\n")));
    EXPECT_FALSE(IsNormalStartParameter(QStringLiteral("[SFL]")));
}
