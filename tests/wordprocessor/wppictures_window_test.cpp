// The pictures of the word processor's document, in a real main window: a page's selection handed
// to the document keeps its text, emphasis and web links but nothing that would load a file or
// run.
#include "wpwindowfixture.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

struct TPictureAt
{
    int position = -1;
    QString name;
};

// The pictures of a document, in order.
QList<TPictureAt> picturesOf(const QTextDocument &doc)
{
    QList<TPictureAt> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                found.append({ it.fragment().position(), it.fragment().charFormat().toImageFormat().name() });
    return found;
}

} // namespace

class WPPicturesWindowTest : public WPWindowTest
{
protected:
    void TearDown() override
    {
        ModalSeam::setResponder({});
        WPWindowTest::TearDown();
    }
};

// What a page's selection brings into the document is its text, structure, emphasis and links
// to web pages, whatever its markup names: no picture, no background picture, and no link that
// would run or open a file. The markup comes from a page, so the word processor takes it as
// outside input (a frame of another origin answers for its own selection).
TEST_F(WPPicturesWindowTest, ASelectionFromAPageBringsNothingThatLoadsOrRuns)
{
    altW();
    ASSERT_TRUE(waitFor([&] { return editor() && editor()->isVisible(); }));
    // A picture the user keeps: the markup names it, and it must not come in.
    const QString secret = tree->path(QStringLiteral("secret.png"));
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::green);
    ASSERT_TRUE(dot.save(secret));
    const QString file = QUrl::fromLocalFile(secret).toString();
    const QString html = QStringLiteral("<p style=\"background-image:url('%1')\"><b>kept</b> "
                                        "<img src='%1'><img src='pic.png'><a href='javascript:alert(1)'>run</a> "
                                        "<a href='%1'>open</a> <a href='https://example.com/x'>web</a></p>"
                                        "<table background='%1'><tr><td background='%1'>cell</td></tr></table>")
                             .arg(file);
    editor()->document()->setBaseUrl(QUrl::fromLocalFile(tree->path(QString())));
    ASSERT_TRUE(wp->PasteSelectionIntoEditor(html, QStringLiteral("kept run open web cell")));
    const QTextDocument &doc = *editor()->document();
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("kept")));
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("cell")));
    EXPECT_TRUE(picturesOf(doc).isEmpty());
    QStringList hrefs;
    bool background = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        background |= b.blockFormat().hasProperty(QTextFormat::BackgroundImageUrl);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            background |= cf.hasProperty(QTextFormat::BackgroundImageUrl);
            if (!cf.anchorHref().isEmpty())
                hrefs << cf.anchorHref();
        }
    }
    std::function<void(QTextFrame *)> frames = [&](QTextFrame *f) {
        background |= f->frameFormat().hasProperty(QTextFormat::BackgroundImageUrl);
        if (auto *t = qobject_cast<QTextTable *>(f))
            background |= t->cellAt(0, 0).format().hasProperty(QTextFormat::BackgroundImageUrl);
        for (QTextFrame *child : f->childFrames())
            frames(child);
    };
    frames(doc.rootFrame());
    EXPECT_FALSE(background);
    EXPECT_EQ(hrefs, QStringList { QStringLiteral("https://example.com/x") });

    // Without markup the text goes in as it is.
    editor()->clear();
    ASSERT_TRUE(wp->PasteSelectionIntoEditor(QString(), QStringLiteral("<b>plain</b> words")));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("<b>plain</b> words"));
}
