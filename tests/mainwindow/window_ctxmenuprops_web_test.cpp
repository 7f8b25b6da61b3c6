// The page menu's " Properties" and " Paste into CorvalWP" in a real window over pages of a
// loopback server, chosen after a real right click: the properties of the page, of a frame of
// another origin, of a link and (through the picture's dialog) of the link a picture lies in; the
// selection put into the word processor as the page has it, without the clipboard.
#include "support/browserpagefixture.h"

#include "navigation/docproperties.h"
#include "pictures/ctrlprops.h"
#include "platform/modalseam.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

const QPoint kLink(100, 20);
const QPoint kPictureInLink(270, 30);
const QPoint kSelection(100, 180);
const QPoint kFrame(100, 270);
const QPoint kPlain(550, 270);

QByteArray pngBytes()
{
    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    dot.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class ContextMenuPropsWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        const QByteArray frame = server.otherOriginUrl(QStringLiteral("/inner")).toString().toUtf8();
        page.body = "<html><head><title>Props Page</title></head><body style='margin:0'>"
                    "<a href='target?from=props' style='position:absolute;display:block;left:0;top:0;"
                    "width:200px;height:40px'>the link</a>"
                    "<a href='/pictarget'><img src='/pic.png' style='position:absolute;left:220px;top:0;"
                    "width:100px;height:60px'></a>"
                    "<p id='sel' style='position:absolute;left:0;top:160px;width:700px;height:40px;margin:0'>"
                    "<b>Bold</b> and <i>slanted</i> <img src='file:///etc/hostname' width='20' height='20'>"
                    "<a href='javascript:alert(1)'>bad</a> <a href='http://example.com/'>good</a>"
                    "<script>var hidden = 1;</script></p>"
                    "<iframe src='" +
            frame +
            "' style='position:absolute;left:0;top:220px;width:300px;height:150px;border:0'></iframe>"
            "<div style='position:absolute;left:450px;top:220px;width:200px;height:150px'>plain</div>"
            "</body></html>";
        // The server's date for the page: three days and a bit before now, to the second.
        modified = QDateTime::currentDateTimeUtc().addDays(-3).addSecs(-1234);
        modified.setTime(QTime(modified.time().hour(), modified.time().minute(), modified.time().second()));
        page.lastModified =
            QLocale::c().toString(modified, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
        server.route("/props", page);
        server.page("/inner",
                    "<html><head><title>Inner Frame</title></head><body style='margin:0'>"
                    "<p style='height:140px;margin:0'>inner text</p></body></html>");
        server.page("/target", "<html><head><title>Target</title></head><body>target</body></html>");
        server.page("/pictarget", "<html><head><title>Pic Target</title></head><body>pic</body></html>");
        TestHttpServer::Response picture;
        picture.contentType = "image/png";
        picture.body = pngBytes();
        server.route("/pic.png", picture);
    }

    void TearDown() override
    {
        ModalSeam::setResponder({});
        BrowserPageTest::TearDown();
    }

    bool openPropsPage()
    {
        openWindow();
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
        if (!load(QStringLiteral("/props"), QStringLiteral("  Props Page ")))
            return false;
        if (!waitFor([&] { return server.hits("/inner") > 0 && server.hits("/pic.png") > 0; }))
            return false;
        QTest::qWait(200);
        return true;
    }

    QMenu *menu() const { return browser->popCtx; }

    bool rightClick(const QPoint &at)
    {
        if (menu() && menu()->isVisible())
            menu()->hide();
        waitFor([&] { return !browser->Navigation->bContextMenuBuilding; });
        QTest::mouseClick(surface(), Qt::RightButton, Qt::NoModifier, at);
        return waitFor([&] { return menu() && menu()->isVisible(); }, 10000);
    }

    void choose(const char *name)
    {
        QAction *a = menu()->findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_TRUE(a && a->isVisible() && a->isEnabled()) << name;
        a->trigger();
        menu()->hide();
        QCoreApplication::processEvents();
    }

    void runScript(const QString &script)
    {
        bool done = false;
        wb->page()->runJavaScript(script, [&done](const QVariant &) { done = true; });
        waitFor([&] { return done; });
    }

    // The properties dialogs shown so far.
    static QList<ModalRequest> propertiesShown()
    {
        QList<ModalRequest> found;
        for (const ModalRequest &r : ModalSeam::shown())
            if (r.kind == QLatin1String("documentProperties"))
                found << r;
        return found;
    }

    static std::string rows(const ModalRequest &r)
    {
        QStringList lines;
        for (auto it = r.extra.cbegin(); it != r.extra.cend(); ++it)
            lines << it.key() + QLatin1Char(' ') + it.value().toString();
        return lines.join(QLatin1String(" | ")).toStdString();
    }

    TestHttpServer::Response page;
    QDateTime modified;
};

TEST_F(ContextMenuPropsWebTest, PropertiesShowThePageAFrameALinkAndAPicturesLink)
{
    ASSERT_TRUE(openPropsPage());
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    // The picture's dialog answers with its " Shortcut Properties... " button.
    ModalSeam::setResponder([](const ModalRequest &r) {
        ModalAnswer a;
        a.result = r.kind == QLatin1String("pictureProperties") ? int(TfrmCtrlProps::ResultShortcutProps)
                                                                : int(QDialog::Accepted);
        return a;
    });
    const QString frame = server.otherOriginUrl(QStringLiteral("/inner")).toString();
    const auto modifiedText = DocProperties::DateText(modified.toLocalTime());
    struct Row
    {
        const char *what;
        QPoint at;
        QMap<QString, QString> shows; // caption: value
        QStringList absent;
    };
    const QList<Row> table = {
        { "the page",
          kPlain,
          { { QStringLiteral("Title:"), QStringLiteral("Props Page") },
            { QStringLiteral("Address:"), url(QStringLiteral("/props")) },
            { QStringLiteral("Protocol:"), QStringLiteral("HyperText Transfer Protocol") },
            { QStringLiteral("Connection:"), QStringLiteral("Not Encrypted") },
            { QStringLiteral("Size:"), PictureSizeText(page.body.size()) },
            { QStringLiteral("Created:"), QStringLiteral("(unknown)") },
            { QStringLiteral("Modified:"), modifiedText } },
          { QStringLiteral("Target:") } },
        { "a frame of another origin",
          kFrame,
          { { QStringLiteral("Title:"), QStringLiteral("Inner Frame") },
            { QStringLiteral("Address:"), frame },
            { QStringLiteral("Modified:"), QStringLiteral("(unknown)") } },
          { QStringLiteral("Target:") } },
        { "a link",
          kLink,
          { { QStringLiteral("Link text:"), QStringLiteral("the link") },
            { QStringLiteral("Target:"), url(QStringLiteral("/target?from=props")) } },
          { QStringLiteral("Address:"), QStringLiteral("Size:"), QStringLiteral("Modified:") } },
        { "the link of a picture, from the picture's dialog",
          kPictureInLink,
          { { QStringLiteral("Target:"), url(QStringLiteral("/pictarget")) } },
          { QStringLiteral("Size:") } },
    };
    for (const Row &r : table) {
        SCOPED_TRACE(r.what);
        const qsizetype before = propertiesShown().size();
        ASSERT_TRUE(rightClick(r.at));
        choose("Properties1");
        ASSERT_TRUE(waitFor([&] { return propertiesShown().size() == before + 1; })) << "no properties";
        const ModalRequest shown = propertiesShown().last();
        EXPECT_EQ(shown.title, QStringLiteral("Properties"));
        for (auto it = r.shows.cbegin(); it != r.shows.cend(); ++it)
            EXPECT_EQ(shown.extra.value(it.key()).toString().toStdString(), it.value().toStdString())
                << it.key().toStdString() << " in " << rows(shown);
        for (const QString &caption : r.absent)
            EXPECT_FALSE(shown.extra.contains(caption)) << caption.toStdString() << " in " << rows(shown);
        if (r.at == kPlain) {
            EXPECT_TRUE(shown.extra.value(QStringLiteral("Type:")).toString().endsWith(QLatin1String("(text/html)")))
                << rows(shown);
        }
    }
}

TEST_F(ContextMenuPropsWebTest, PasteIntoCorvalWPTakesTheSelectionFromThePageNotTheClipboard)
{
    ASSERT_TRUE(openPropsPage());
    if (!browser->Host->ApplicationActive())
        GTEST_SKIP() << "the platform does not make the application active";
    QGuiApplication::clipboard()->setText(QStringLiteral("what the clipboard held"));
    runScript(QStringLiteral("var r = document.createRange(); r.selectNodeContents(document.getElementById('sel'));"
                             "getSelection().removeAllRanges(); getSelection().addRange(r);"));
    ASSERT_TRUE(waitFor([&] { return wb->SelectedText().contains(QStringLiteral("Bold and slanted")); }));
    ASSERT_TRUE(rightClick(kSelection));
    choose("PasteSelectedintoCorvalWP1");

    TWordProcessorModule &wp = *browser->WordProcessor;
    ASSERT_TRUE(waitFor([&] {
        return wp.RichViewEdit1 && wp.RichViewEdit1->toPlainText().contains(QStringLiteral("Bold and slanted"));
    })) << (wp.RichViewEdit1 ? wp.RichViewEdit1->toPlainText().toStdString() : std::string("(no editor)"));
    const QTextDocument &doc = *wp.RichViewEdit1->document();
    EXPECT_FALSE(doc.toPlainText().contains(QStringLiteral("what the clipboard held")));
    EXPECT_FALSE(doc.toPlainText().contains(QStringLiteral("hidden")));
    // The page's emphasis and its web link come along; its picture of a local file and its
    // script link do not.
    bool bold = false, italic = false, picture = false;
    QString goodHref, badHref;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            picture |= cf.isImageFormat();
            if (f.text().contains(QLatin1String("Bold")))
                bold = cf.fontWeight() >= QFont::Bold;
            if (f.text().contains(QLatin1String("slanted")))
                italic = cf.fontItalic();
            if (f.text().contains(QLatin1String("good")))
                goodHref = cf.anchorHref();
            if (f.text().contains(QLatin1String("bad")))
                badHref = cf.anchorHref();
        }
    EXPECT_TRUE(bold);
    EXPECT_TRUE(italic);
    EXPECT_FALSE(picture);
    EXPECT_EQ(goodHref, QStringLiteral("http://example.com/"));
    EXPECT_EQ(badHref, QString());
    // The user's clipboard is as it was.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("what the clipboard held"));
}
