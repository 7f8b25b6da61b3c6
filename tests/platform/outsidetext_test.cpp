// Rich text from outside: the document reads no file, pipe or device that its markup names as a
// picture or style sheet (it shows a placeholder), while its own pictures and inline ones show;
// the nesting depth of markup is counted as HTML readers count it; the editor takes what is
// pasted by the same rule, and a tool tip of outside text shows it word for word.
#include "platform/outsidetext.h"
#include "support/openwatch.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <gtest/gtest.h>
#include <iostream>
#include <string>

namespace {

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage filled(int w, int h, Qt::GlobalColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Everything a view does with a document: lay it out, paint it, write it out again.
void showAndWrite(QTextDocument &doc)
{
    doc.setTextWidth(400);
    (void)doc.documentLayout()->documentSize();
    QImage canvas(400, 300, QImage::Format_RGB32);
    QPainter painter(&canvas);
    doc.drawContents(&painter);
    painter.end();
    (void)doc.toHtml();
}

// The pictures the document's text shows, by name, with what the document gives for them.
QList<QPair<QString, QVariant>> picturesOf(const QTextDocument &doc)
{
    QList<QPair<QString, QVariant>> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QString name = it.fragment().charFormat().toImageFormat().name();
                found.append({ name, doc.resource(QTextDocument::ImageResource, QUrl(name)) });
            }
    return found;
}

// A folder of files the markup names: a private picture of the user, a style sheet, and a named
// pipe, watched for opens.
class OutsideFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        privatePicture = dir.filePath(QStringLiteral("private.png"));
        styleSheet = dir.filePath(QStringLiteral("style.css"));
        ASSERT_TRUE(write(privatePicture, pngOf(filled(50, 40, Qt::green))));
        ASSERT_TRUE(write(styleSheet, "p { color: red; }"));
        pipe = std::make_unique<TPipeWatch>(dir.filePath(QStringLiteral("pipe")));
        ASSERT_TRUE(pipe->made());
        watch = std::make_unique<TOpenWatch>(dir.path());
        ASSERT_TRUE(watch->valid());
    }
    // Fills in the names of the folder's files.
    QString markup(QString m) const
    {
        return m.replace(QLatin1String("PRIVATE"), privatePicture)
            .replace(QLatin1String("CSS"), styleSheet)
            .replace(QLatin1String("PIPE"), dir.filePath(QStringLiteral("pipe")));
    }

    QTemporaryDir dir;
    QString privatePicture;
    QString styleSheet;
    std::unique_ptr<TPipeWatch> pipe;
    std::unique_ptr<TOpenWatch> watch;
};

} // namespace

TEST_F(OutsideFilesTest, MarkupReadsNoFileOrDeviceItNames)
{
    const struct
    {
        const char *what;
        const char *markup;
        int pictures; // pictures the text shows: each the placeholder
    } cases[] = {
        { "a picture by its path", "<p>x<img src=\"PRIVATE\"></p>", 1 },
        { "a picture by its file address", "<p>x<img src=\"file://PRIVATE\"></p>", 1 },
        { "a picture of a given size", "<p>x<img src=\"PRIVATE\" width=\"5\" height=\"5\"></p>", 1 },
        { "a picture by its name beside the current folder", "<p>x<img src=\"private.png\"></p>", 1 },
        { "a picture on a web server", "<p>x<img src=\"http://127.0.0.1:9/x.png\"></p>", 1 },
        { "a named pipe", "<p>x<img src=\"PIPE\"></p>", 1 },
        { "a device without end", "<p>x<img src=\"/dev/zero\"></p>", 1 },
        { "the page's background", "<body background=\"PRIVATE\"><p>x</p></body>", 0 },
        { "a table's background", "<table background=\"PIPE\"><tr><td>x</td></tr></table>", 0 },
        { "a style sheet it imports", "<style>@import url(CSS);</style><p>x</p>", 0 },
        { "a style sheet it links",
          "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"CSS\"></head><body><p>x</p></body></html>",
          0 },
        { "a background of a style", "<p style=\"background-image: url(PRIVATE)\">x</p>", 0 },
    };
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TOutsideTextDocument doc;
        doc.setHtml(markup(QLatin1String(c.markup)));
        showAndWrite(doc);
        EXPECT_EQ(watch->opened(), QStringList());
        const auto pictures = picturesOf(doc);
        EXPECT_EQ(pictures.size(), c.pictures);
        for (const auto &[name, resource] : pictures)
            EXPECT_TRUE(OutsideText::IsRefusedPicture(resource)) << name.toStdString();
        // A copy (as printing makes one) asks the document for what it does not hold.
        std::unique_ptr<QTextDocument> copy(doc.clone(&doc));
        showAndWrite(*copy);
        EXPECT_EQ(watch->opened(), QStringList());
    }
    QDir::setCurrent(before);
    EXPECT_FALSE(pipe->opened());
}

TEST(OutsideText, TheDocumentsOwnPicturesAndInlinePicturesShow)
{
    const QByteArray red = pngOf(filled(6, 4, Qt::red)).toBase64();
    const QByteArray svg = QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>").toBase64();
    TOutsideTextDocument doc;
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("Pictures/1.png")), filled(7, 3, Qt::blue));
    doc.setHtml(QStringLiteral("<p><img src=\"Pictures/1.png\"><img src=\"data:image/png;base64,%1\">"
                               "<img src=\"data:image/svg+xml;base64,%2\"><img src=\"data:text/plain,hello\"></p>")
                    .arg(QString::fromLatin1(red), QString::fromLatin1(svg)));
    showAndWrite(doc);
    const auto pictures = picturesOf(doc);
    ASSERT_EQ(pictures.size(), 4);
    EXPECT_EQ(pictures[0].second.value<QImage>().size(), QSize(7, 3));
    EXPECT_EQ(pictures[1].second.value<QImage>().size(), QSize(6, 4));
    EXPECT_EQ(QColor(pictures[1].second.value<QImage>().pixel(1, 1)), QColor(Qt::red));
    // A vector picture may name further files to draw: not read. Nor is what is no picture.
    EXPECT_TRUE(OutsideText::IsRefusedPicture(pictures[2].second));
    EXPECT_TRUE(OutsideText::IsRefusedPicture(pictures[3].second));
    EXPECT_FALSE(OutsideText::RefusedPicture().isNull());
}

TEST(OutsideText, NestingIsCountedAsHtmlReadersCountIt)
{
    const struct
    {
        QString html;
        int depth;
    } cases[] = {
        { QStringLiteral("plain text, a < b > c"), 0 },
        { QStringLiteral("<div><div>x</div></div><div>y</div>"), 2 },
        { QStringLiteral("<b><i>x</b></i>"), 2 },
        { QStringLiteral("<p>a<p>b<p>c"), 1 },
        { QStringLiteral("<ul><li>a<li>b<li>c</ul>"), 2 },
        { QStringLiteral("<dl><dt>a<dd>b<dt>c</dl>"), 2 },
        { QStringLiteral("<table><tr><td>a<td>b<tr><td>c</table>"), 3 },
        { QStringLiteral("<p>text<div>block</div>"), 1 },
        { QStringLiteral("<br><img src=x><hr><meta charset=utf-8><div/>"), 0 },
        { QStringLiteral("<!-- <div><div><div> --><span>x</span>"), 1 },
        { QStringLiteral("<!DOCTYPE html><html><body><p>x</p></body></html>"), 3 },
        { QStringLiteral("<style>div > div { }</style><script>if (a<b) document.write('<div><div>')</script>"), 0 },
        { QStringLiteral("<div title='<div><div>'><span a=\"></span>\">x</span></div>"), 2 },
        { QStringLiteral("<DIV><Div>x</dIv></div>"), 2 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(OutsideText::NestingDepth(c.html), c.depth) << c.html.toStdString();

    // 100,000 nested elements: counted no further than needed.
    const QString deep = QStringLiteral("<div>").repeated(100000) + QStringLiteral("x");
    EXPECT_EQ(OutsideText::NestingDepth(deep, 500), 501);
    EXPECT_EQ(OutsideText::HtmlProblem(deep, 16 * 1024 * 1024),
              QStringLiteral("The text is nested more deeply than 500 levels."));
    EXPECT_EQ(OutsideText::HtmlProblem(QStringLiteral("<div>").repeated(500), 1000000), QString());
    EXPECT_EQ(OutsideText::HtmlProblem(QString(3 * 1024 * 1024, u'x'), 2 * 1024 * 1024),
              QStringLiteral("The text holds more than 2 million characters."));
    // What a paste may hold in all: many elements each nested deep are more than the window
    // waits for, as many shallow ones are not.
    const QString block = QStringLiteral("<div>").repeated(400) + QStringLiteral("</div>").repeated(400);
    qint64 nesting = 0;
    EXPECT_EQ(OutsideText::NestingDepth(block.repeated(3), 500, &nesting), 400);
    EXPECT_EQ(nesting, 3 * 400 * 401 / 2);
    EXPECT_EQ(
        OutsideText::HtmlProblem(block.repeated(200), OutsideText::kMaxPastedChars, OutsideText::kMaxPastedNesting),
        QStringLiteral("The text holds too many deeply nested parts."));
    EXPECT_EQ(OutsideText::HtmlProblem(QStringLiteral("<p>a <b>b</b></p>").repeated(100000),
                                       OutsideText::kMaxPastedChars, OutsideText::kMaxPastedNesting),
              QString());
}

TEST_F(OutsideFilesTest, PastedMarkupReadsNoPathItNamesAndPicturesOfTheDataAreTaken)
{
    // The editor, asked whether it takes the data, and pasting what the clipboard holds.
    struct TEdit : TOutsideTextEdit
    {
        using TOutsideTextEdit::canInsertFromMimeData;
    } edit;
    edit.resize(400, 300);
    const auto paste = [&](QMimeData *data) {
        EXPECT_TRUE(edit.canInsertFromMimeData(data));
        QApplication::clipboard()->setMimeData(data);
        edit.paste();
    };

    // Markup that names pictures and a style sheet: its text goes in, the pictures it names show
    // as refused, nothing is read.
    auto *named = new QMimeData;
    named->setHtml(
        markup(QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"CSS\"></head>"
                              "<body><p>pasted <img src=\"PRIVATE\"> and <img src=\"PIPE\"></p></body></html>")));
    paste(named);
    (void)edit.grab();
    showAndWrite(*edit.document());
    EXPECT_TRUE(edit.toPlainText().contains(QStringLiteral("pasted")));
    auto pictures = picturesOf(*edit.document());
    ASSERT_EQ(pictures.size(), 2);
    for (const auto &[name, resource] : pictures)
        EXPECT_TRUE(OutsideText::IsRefusedPicture(resource)) << name.toStdString();
    EXPECT_EQ(watch->opened(), QStringList());
    EXPECT_FALSE(pipe->opened());

    // A picture copied on its own (the browser's data: the picture, markup naming its address):
    // the picture the data carries goes in as the document's own.
    edit.clear();
    auto *copied = new QMimeData;
    copied->setImageData(filled(9, 5, Qt::magenta));
    copied->setHtml(QStringLiteral("<meta charset=\"utf-8\"><img src=\"http://127.0.0.1:9/a.png\">"));
    paste(copied);
    pictures = picturesOf(*edit.document());
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_FALSE(OutsideText::IsRefusedPicture(pictures[0].second));
    EXPECT_EQ(pictures[0].second.value<QImage>().size(), QSize(9, 5));

    // Only a picture: taken too.
    edit.clear();
    auto *picture = new QMimeData;
    picture->setImageData(filled(3, 8, Qt::cyan));
    paste(picture);
    pictures = picturesOf(*edit.document());
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].second.value<QImage>().size(), QSize(3, 8));

    // Markup nested too deeply to read while the window waits: its plain text goes in.
    edit.clear();
    auto *deep = new QMimeData;
    deep->setHtml(QStringLiteral("<div>").repeated(2000) + QStringLiteral("deep markup"));
    deep->setText(QStringLiteral("the plain text"));
    paste(deep);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("the plain text"));
}

TEST_F(OutsideFilesTest, ATipOfOutsideTextShowsItWordForWord)
{
    const QString title = markup(QStringLiteral("<img src=\"PRIVATE\"> & <b>bold</b>"));
    QLabel tip;
    tip.setText(OutsideText::PlainTip(title));
    tip.adjustSize();
    (void)tip.grab();
    EXPECT_EQ(watch->opened(), QStringList());
    // The label's text, as shown, is the title as written.
    QTextDocument shown;
    shown.setHtml(tip.text());
    EXPECT_EQ(shown.toPlainText(), title);
    // A text without markup stays as it is.
    EXPECT_EQ(OutsideText::PlainTip(QStringLiteral("A title\rand more")), QStringLiteral("A title\rand more"));
}

// Benchmark, run by hand (--gtest_also_run_disabled_tests): how long Qt's HTML reader takes for
// markup at the limits a paste is read within, as the window waits for it.
TEST(OutsideText, DISABLED_BenchmarkMarkupAtThePasteLimits)
{
    const auto nested = [](int depth) {
        return QStringLiteral("<div>").repeated(depth) + QStringLiteral("x") + QStringLiteral("</div>").repeated(depth);
    };
    const auto fill = [](const QString &piece, qsizetype size) {
        QString html;
        while (html.size() + piece.size() <= size)
            html += piece;
        return html;
    };
    const struct
    {
        const char *what;
        QString html;
    } cases[] = {
        { "paragraphs",
          fill(QStringLiteral("<p>Some text of a paragraph with <b>bold</b> words.</p>"),
               OutsideText::kMaxPastedChars) },
        { "depth 20", fill(nested(20), OutsideText::kMaxPastedChars) },
        { "depth 100", fill(nested(100), OutsideText::kMaxPastedChars) },
        { "depth 500", fill(nested(500), OutsideText::kMaxPastedChars) },
        { "depth 500, one", nested(500) },
    };
    for (const auto &c : cases) {
        QElapsedTimer t;
        t.start();
        const QString problem =
            OutsideText::HtmlProblem(c.html, OutsideText::kMaxPastedChars, OutsideText::kMaxPastedNesting);
        const qint64 checked = t.restart();
        TOutsideTextDocument doc;
        if (problem.isEmpty())
            doc.setHtml(c.html);
        std::cout << c.what << ": " << c.html.size() << " characters, checked in " << checked << " ms, "
                  << (problem.isEmpty() ? "read in " + std::to_string(t.elapsed()) + " ms" : problem.toStdString())
                  << std::endl;
    }
}
