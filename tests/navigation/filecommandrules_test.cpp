#include "navigation/filecommandrules.h"

#include <gtest/gtest.h>

using namespace FileCommands;

TEST(FileCommandRules, TheOpenDialogsNameIsAFileAnAddressOrAQuestion)
{
    const QString existing = QStringLiteral("/home/u/Documents/saved page.htm");
    const auto isFile = [&](const QString &path) { return path == existing; };
    struct Case
    {
        const char *name;
        bool isFile;
        bool looksLikeAddress;
        const char *address;
    };
    const Case cases[] = {
        // An existing file is opened as it is, whatever its name looks like.
        { "/home/u/Documents/saved page.htm", true, false, "/home/u/Documents/saved page.htm" },
        // A typed name the dialog joined to its folder: the last part is the address.
        { "/home/u/Documents/www.example.net", false, true, "www.example.net" },
        { "/home/u/Documents/Example.Org", false, true, "Example.Org" },
        { "/home/u/Documents/shop.example.tv", false, true, "shop.example.tv" },
        { "C:\\Docs\\WWW.Example.co.uk", false, true, "WWW.Example.co.uk" },
        // Blanks around the last part are ignored for the test only.
        { "/home/u/Documents/ example.gov ", false, true, " example.gov " },
        // "http" anywhere, any case: the text from there, trimmed.
        { "/home/u/Documents/HTTPS://example.de/a b ", false, true, "HTTPS://example.de/a b" },
        { "/home/u/Documents/see http://example.de", false, true, "http://example.de" },
        { "/home/u/Documents/xhttp.txt", false, true, "http.txt" },
        // Anything else is asked about first.
        { "/home/u/Documents/missing.htm", false, false, "missing.htm" },
        { "/home/u/Documents/example.com.au", false, false, "example.com.au" },
        { "/home/u/Documents/wwwexample.de", false, false, "wwwexample.de" },
        { "/home/u/Documents/Straße.html", false, false, "Straße.html" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TOpenName r = ClassifyOpenName(QString::fromUtf8(c.name), isFile);
        EXPECT_EQ(r.isFile, c.isFile);
        EXPECT_EQ(r.looksLikeAddress, c.looksLikeAddress);
        EXPECT_EQ(r.address, QString::fromUtf8(c.address));
    }
}

TEST(FileCommandRules, TheFileNotFoundQuestionNamesTheAddress)
{
    EXPECT_EQ(FileNotFoundText(QStringLiteral("missing.htm")),
              QStringLiteral("\rThe filename you entered was not found\r(or Corval cannot autosense it as a URL).\r\r"
                             "Would you like to launch 'missing.htm' as a URL?\r"));
}
