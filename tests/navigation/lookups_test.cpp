// The look-up terms of a page's selection, the double-click menus and the page pictures' rules.
#include "navigation/navlookups.h"
#include "pictures/pagepictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using PageLookups::TService;

TEST(PageLookupTerms, ThreeServicesTakeTheSelectionAsOneLineTheDictionaryOnlyTrims)
{
    struct Case
    {
        TService service;
        const char *selected;
        const char *term;
    };
    // For three of the services a run of blanks, tabs and line ends becomes one space and the ends
    // are cut: "a\t\t b" gives "a b". The dictionary keeps the "\r\n" inside its text. A selection
    // of blanks only leaves an empty term.
    const Case cases[] = {
        { TService::Picture, "  red\r\nfox  ", "red fox" },
        { TService::Encyclopedia, "red\n\nfox\tjumps", "red fox jumps" },
        { TService::Map, "10 Main St\r\n  Springfield", "10 Main St Springfield" },
        { TService::Picture, "a\t\t b", "a b" },
        { TService::Dictionary, "  red\r\nfox  ", "red\r\nfox" },
        { TService::Dictionary, "\tword\n", "word" },
        { TService::Map, "   ", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(PageLookups::ShapeTerm(c.service, QString::fromUtf8(c.selected)), QString::fromUtf8(c.term))
            << c.selected;
    EXPECT_FALSE(PageLookups::OpensContextSearchTab(TService::Dictionary));
    EXPECT_TRUE(PageLookups::OpensContextSearchTab(TService::Map));
}

TEST(PageLookupMenus, ItemsInMenuOrderWithTheirCaptionsAndShortcuts)
{
    QStringList word;
    // Joining the fields with a bar lets one list comparison check order, number and text
    // together. An entry without a shortcut ends in a bar, and the separator, with neither caption
    // nor shortcut, reads "-||".
    for (const PageLookups::TMenuEntry &e : PageLookups::WordMenu())
        word << e.name + QLatin1Char('|') + e.caption + QLatin1Char('|') + e.shortcut;
    EXPECT_EQ(word,
              (QStringList { "Dictionarywordtool1| Define Word|Ctrl+D", "Spellling1| Spell Check Word|",
                             "Thesaurus1| Thesaurus|", "Websearchinnewtab1| Web Search|",
                             "Webpicturesearch1| Web Picture Search|", "OnlineDictionary1| Web Dictionary Lookup|",
                             "Webencyclopedialookupinnewtab1| Web Encyclopedia Lookup     |", "-||",
                             "CloseWordDblClickMenu| Close this menu|" }));
    QStringList picture;
    for (const PageLookups::TMenuEntry &e : PageLookups::PictureMenu())
        picture << e.name + QLatin1Char('|') + e.caption;
    EXPECT_EQ(picture,
              (QStringList { "StorethisimagetoYourPictures1| Save Picture to the Picture Tool",
                             "CopythisimageintoCorvalWP1| Insert Picture into CorvalWP",
                             "Viewthisimageinanewtab1| View Picture in a New Tab", "-|",
                             "CloseImageDblClickMenu| Close this menu" }));
}

TEST(PagePictureRules, PageKeysOfAddresses)
{
    struct Case
    {
        const char *url;
        const char *key;
    };
    const Case cases[] = {
        { "http://www.example.com/a/b/page.html?x=1", "EXAMPLE[-]COM[-]a_b_[-]page[-]" },
        { "http://www.example.com/", "EXAMPLE[-]COM[-]nOdI[-]nOfN[-]" },
        { "http://www.example.com/Index.htm#top", "EXAMPLE[-]COM[-]nOdI[-]nOfN[-]" },
        { "http://news.example.co.uk/x.html", "NEWS.EXAMPLE.CO[-]UK[-]nOdI[-]x[-]" },
        { "http://intranet/page.html", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(PagePictures::PageKey(QString::fromLatin1(c.url)), QString::fromLatin1(c.key)) << c.url;
}

TEST(PagePictureRules, LockPlacesStayInsideTheProgramsOwnFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString temp = root.path() + QStringLiteral("/temp/");
    const QString page = QStringLiteral("http://www.example.com/news/today.html");
    const QString key = PagePictures::PageKey(page);
    // With an empty key the edited and the locked path below would name the same file, so the test
    // stops here.
    ASSERT_FALSE(key.isEmpty());
    // Opening a file for writing does not create its folders; this makes both the temporary folder
    // and the key's folder in it.
    QDir().mkpath(temp + key);
    const QString edited = temp + key + QStringLiteral("]-cat[,]png-[.jpg");
    const QString locked = temp + key + QStringLiteral("/]-cat[,]png-[.jpg");
    const QString outside = root.path() + QStringLiteral("/]-mine[,]jpg-[.jpg");
    for (const QString &f : { edited, locked, outside }) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto url = [](const QString &path) { return QUrl::fromLocalFile(path).toString(); };
    struct Case
    {
        QString picture;
        QString page;
        bool unlock;
        bool ok;
    };
    // The "..%2F" row is written by hand, as fromLocalFile would encode its "%" once more. It and
    // the "/../../" row both lead to the outside file in the root folder.
    const Case cases[] = {
        { url(edited), page, false, true },
        { url(locked), page, true, true },
        // A lock takes only an edited copy of the temporary folder, an unlock only a locked one.
        { url(locked), page, false, false },
        { url(edited), page, true, false },
        // A file the page points at elsewhere, or through "..", is never moved or deleted.
        { url(outside), page, false, false },
        { url(outside), page, true, false },
        { QStringLiteral("file://") + temp + key + QStringLiteral("/../../]-mine[,]jpg-[.jpg"), page, true, false },
        { QStringLiteral("file://") + temp + QStringLiteral("..%2F]-mine[,]jpg-[.jpg"), page, false, false },
        // A name without the edited copy's mark, a page without a key, a picture from the web.
        { url(temp + QStringLiteral("plain.jpg")), page, false, false },
        { url(edited), QStringLiteral("http://intranet/x.html"), false, false },
        { QStringLiteral("http://www.example.com/]-cat[,]png-[.jpg"), page, false, false },
    };
    for (const Case &c : cases) {
        const PagePictures::TLockPlace p = PagePictures::LockPlace(temp, c.picture, c.page, c.unlock);
        EXPECT_EQ(p.ok, c.ok) << qPrintable(c.picture) << " unlock " << c.unlock;
        if (p.ok) {
            // Both directions name the copy inside the key's folder. For a lock this is a new
            // path, for an unlock it is the picture's own.
            EXPECT_EQ(p.target, QDir::cleanPath(temp) + QLatin1Char('/') + key + QStringLiteral("/]-cat[,]png-[.jpg"));
            // cleanPath takes off the closing slash, so it is added again; without it a neighbour
            // such as "temp2" would also match the prefix.
            EXPECT_TRUE(p.target.startsWith(QDir::cleanPath(temp) + QLatin1Char('/')));
        }
    }
}

TEST(PagePictureRules, TinyPicturesAndOfferedSaveNames)
{
    // Both sides must be small: one side of 10 is enough to make 4 x 10 and 10 x 4 ordinary
    // pictures.
    EXPECT_TRUE(PagePictures::IsTinyPicture(4, 4));
    EXPECT_FALSE(PagePictures::IsTinyPicture(4, 10));
    EXPECT_FALSE(PagePictures::IsTinyPicture(10, 4));
    // The 17 characters are the two carriage returns and the 15 of "This picture is", the wording
    // for a picture without a name.
    EXPECT_EQ(PagePictures::TinyPictureQuestion(QString()).left(17), QStringLiteral("\r\rThis picture is"));
    EXPECT_TRUE(
        PagePictures::TinyPictureQuestion(QStringLiteral("dot.gif")).startsWith(QStringLiteral("\r\r\"dot.gif\" is")));
    struct Case
    {
        const char *address;
        const char *name;
        const char *ext;
    };
    // "jpeg" and "TIFF" are shortened to three letters, "webp" is not. The name keeps its capitals
    // while the default extension is in small letters. A name without an extension stays bare and
    // is offered ".jpg". Of an edited copy only the part between "]-" and "[,]" is left, here
    // "cat".
    const Case cases[] = {
        { "http://h.example/photo.jpeg", "photo.jpg", ".jpg" }, { "http://h.example/pic.TIFF", "pic.TIF", ".tif" },
        { "http://h.example/banner", "banner", ".jpg" },        { "http://h.example/x.webp", "x.webp", ".webp" },
        { "file:///t/KEY]-cat[,]-[.jpg", "cat", ".jpg" },
    };
    for (const Case &c : cases) {
        const PagePictures::TSaveName n = PagePictures::ProposedSaveName(QString::fromLatin1(c.address));
        EXPECT_EQ(n.name, QString::fromLatin1(c.name)) << c.address;
        EXPECT_EQ(n.defaultExt, QString::fromLatin1(c.ext)) << c.address;
    }
}
