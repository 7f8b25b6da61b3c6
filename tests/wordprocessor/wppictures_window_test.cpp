// The pictures of the word processor's document, in a real main window: a double click on a
// picture opens it in the effects editor, whose " Update edited image in your document " puts the
// edited picture in its place (again at each press); and a page's selection handed to the
// document keeps its text, emphasis and web links but nothing that would load a file or run.
#include "wpwindowfixture.h"

#include "effects/fxeditor.h"
#include "foundation/messagedlg.h"

#include <QBuffer>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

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

QImage pictureNamed(const QTextDocument &doc, const QString &name)
{
    const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(name));
    return v.metaType().id() == QMetaType::QPixmap ? v.value<QPixmap>().toImage() : v.value<QImage>();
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

    // Runs `drive` on the effects editor once it is open (from inside its modal loop).
    void whenEditorOpens(std::function<void(TfrmSpecialFX *)> drive)
    {
        auto *poll = new QTimer(browser);
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, drive] {
            TfrmSpecialFX *editor = OpenSpecialFX();
            if (!editor || !editor->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            drive(editor);
        });
        poll->start();
    }
};

TEST_F(WPPicturesWindowTest, ADoubleClickedPictureIsEditedAndPutBackInItsPlace)
{
    altW();
    ASSERT_TRUE(waitFor([&] { return editor() && editor()->isVisible(); }));
    type(QStringLiteral("before "));
    QImage photo(120, 80, QImage::Format_RGB32);
    photo.fill(qRgb(40, 120, 200));
    ASSERT_TRUE(wp->InsertPictureAtCaret(photo));
    type(QStringLiteral(" after"));
    const QList<TPictureAt> inserted = picturesOf(*editor()->document());
    ASSERT_EQ(inserted.size(), 1);
    const int at = inserted.first().position;

    // The editor's answers: the question after an update is answered No (the editor stays), so
    // that the second press updates the same place again.
    ModalSeam::setResponder([this](const ModalRequest &r) {
        shown << r;
        ModalAnswer a;
        a.result = kResultNo;
        return a;
    });
    bool driven = false;
    QString caption;
    int picturesMeanwhile = -1;
    whenEditorOpens([&](TfrmSpecialFX *fx) {
        driven = true;
        caption = fx->Controls().btnPasteToCorvalWP->text();
        const QList<QListWidgetItem *> items =
            fx->Controls().EffectsList->findItems(QStringLiteral("Negative"), Qt::MatchExactly);
        fx->Controls().EffectsList->scrollToItem(items.front());
        QTest::mouseClick(fx->Controls().EffectsList->viewport(), Qt::LeftButton, {},
                          fx->Controls().EffectsList->visualItemRect(items.front()).center());
        QTest::mouseClick(fx->Controls().btnApplyFX, Qt::LeftButton);
        QTest::mouseClick(fx->Controls().btnPasteToCorvalWP, Qt::LeftButton);
        QTest::mouseClick(fx->Controls().btnPasteToCorvalWP, Qt::LeftButton);
        picturesMeanwhile = int(picturesOf(*editor()->document()).size());
        QTest::mouseClick(fx->Controls().btnCloseFX, Qt::LeftButton);
    });
    // A double click on the picture, where the editor shows it.
    QTextCursor c(editor()->document());
    c.setPosition(at);
    const QRect left = editor()->cursorRect(c);
    c.setPosition(at + 1);
    const QRect right = editor()->cursorRect(c);
    const QPoint middle((left.left() + right.left()) / 2, left.top() + left.height() / 2);
    QTest::mouseDClick(editor()->viewport(), Qt::LeftButton, {}, middle);
    QTest::mouseRelease(editor()->viewport(), Qt::LeftButton, {}, middle); // the second press ends
    for (int i = 0; i < 40 && !driven; ++i)
        tick();
    ASSERT_TRUE(waitFor([&] { return driven; }, 5000)) << "the double click opened no editor";

    EXPECT_EQ(caption, QStringLiteral(" Update edited image in your document "));
    EXPECT_EQ(picturesMeanwhile, 1);
    const QList<TPictureAt> after = picturesOf(*editor()->document());
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.first().position, at);
    EXPECT_NE(after.first().name, inserted.first().name);
    const QImage edited = pictureNamed(*editor()->document(), after.first().name);
    ASSERT_FALSE(edited.isNull());
    EXPECT_EQ(edited.size(), photo.size());
    EXPECT_EQ(edited.pixel(5, 5), qRgb(215, 135, 55));
    EXPECT_EQ(editor()->toPlainText().remove(QChar::ObjectReplacementCharacter), QStringLiteral("before  after"));
    // The picture tool's preview shows the picture the editor was opened on.
    ASSERT_TRUE(browser->FeaturePages.imagePicStore);
    EXPECT_EQ(browser->FeaturePages.imagePicStore->Picture().toImage().pixel(5, 5), qRgb(40, 120, 200));
}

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
