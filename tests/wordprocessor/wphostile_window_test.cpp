// Documents from outside in the word processor of the main window: a document whose text names
// a device without end, a named pipe or a private picture of the user opens without reading any
// of them, and a save after an edit carries none of them; markup pasted into the editor reads no
// file it names; a large RTF file is read while the window goes on, and Cancel keeps the
// document the editor had; a file past the reader's limit is refused before it is read.
#include "wpwindowfixture.h"

#include "foundation/messagedlg.h"
#include "platform/outsidetext.h"
#include "support/openwatch.h"
#include "wordprocessor/biblioforms.h"
#include "wordprocessor/bibliorules.h"
#include "wordprocessor/cwpfiles.h"
#include "wordprocessor/wpdocfile.h"
#include "wordprocessor/wpdocread.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QByteArray pngOf(Qt::GlobalColor colour, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QStringList picturesIn(const QString &cwp)
{
    QStringList names;
    for (const auto &[name, bytes] : readZip(cwp))
        if (name.startsWith("Pictures/"))
            names << QString::fromUtf8(name);
    return names;
}

} // namespace

class WPHostileWindowTest : public WPWindowTest
{
protected:
    void SetUp() override
    {
        WPWindowTest::SetUp();
        sWPDocsDir = tree->path(QStringLiteral("Documents/CorvalWP/"));
        QDir().mkpath(sWPDocsDir);
        privateDir = tree->path(QStringLiteral("private/"));
        QDir().mkpath(privateDir);
        ModalSeam::setResponder([this](const ModalRequest &r) {
            shown << r;
            ModalAnswer a;
            if (r.kind == QLatin1String("saveFile"))
                a.text = savePath;
            else
                a.result = kResultYes;
            return a;
        });
        altW();
    }
    // The messages the word processor showed, their texts.
    QStringList messages() const
    {
        QStringList texts;
        for (const ModalRequest &r : requests("message"))
            texts << r.text;
        return texts;
    }

    QString privateDir;
    QString savePath;
};

TEST_F(WPHostileWindowTest, ADocumentFromOutsideReadsNothingItNamesAndASaveCarriesOnlyItsOwnPictures)
{
    const QString privatePicture = privateDir + QStringLiteral("holiday.png");
    {
        QFile f(privatePicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pngOf(Qt::green, 40, 30));
    }
    const TPipeWatch pipe(privateDir + QStringLiteral("pipe"));
    ASSERT_TRUE(pipe.made());
    TOpenWatch watch(privateDir);
    ASSERT_TRUE(watch.valid());
    const struct
    {
        const char *what;
        QString named;
    } cases[] = {
        { "a device without end", QStringLiteral("/dev/zero") },
        { "a named pipe", privateDir + QStringLiteral("pipe") },
        { "a private picture of the user", privatePicture },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = sWPDocsDir + QStringLiteral("letter.cwp");
        ASSERT_TRUE(writeCwp(path,
                             "<html><body><p>Dear Ann, <img src=\"" + c.named.toUtf8() +
                                 "\"> and our own <img src=\"Pictures/1.png\"></p></body></html>",
                             { { "Pictures/1.png", pngOf(Qt::blue, 8, 6) } }));
        shown.clear();
        ASSERT_TRUE(wp->OpenDocumentFile(path, int(WPDocFile::TFormat::Native)));
        EXPECT_EQ(messages(), QStringList());
        // Shown, as the user sees it; a word typed; saved.
        (void)editor()->viewport()->grab();
        EXPECT_TRUE(editor()->toPlainText().startsWith(QStringLiteral("Dear Ann, ")));
        EXPECT_TRUE(
            OutsideText::IsRefusedPicture(editor()->document()->resource(QTextDocument::ImageResource, QUrl(c.named))));
        type(QStringLiteral("Hello "));
        ASSERT_TRUE(editor()->document()->isModified());
        ASSERT_TRUE(wp->SaveDocument());
        EXPECT_EQ(picturesIn(path), QStringList { QStringLiteral("Pictures/1.png") });
        EXPECT_EQ(watch.opened(), QStringList());
    }
    EXPECT_FALSE(pipe.opened());
}

TEST_F(WPHostileWindowTest, MarkupPastedIntoTheEditorReadsNoFileItNamesAndASaveCarriesNoCopy)
{
    const QString privatePicture = privateDir + QStringLiteral("holiday.png");
    {
        QFile f(privatePicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pngOf(Qt::green, 40, 30));
    }
    TOpenWatch watch(privateDir);
    ASSERT_TRUE(watch.valid());
    type(QStringLiteral("Before "));
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<p>copied <img src=\"%1\"> words</p>").arg(privatePicture));
    QApplication::clipboard()->setMimeData(data);
    wp->PasteClipboardIntoEditor();
    (void)editor()->viewport()->grab();
    EXPECT_TRUE(editor()->toPlainText().contains(QStringLiteral("copied")));
    savePath = sWPDocsDir + QStringLiteral("pasted.cwp");
    ASSERT_TRUE(wp->SaveDocument());
    ASSERT_TRUE(QFile::exists(savePath));
    EXPECT_EQ(picturesIn(savePath), QStringList());
    EXPECT_EQ(watch.opened(), QStringList());

    // The bibliography's page takes a paste by the same rule.
    Biblio::TBibliography bibliography;
    int unsaved = 0;
    TfrmDBiblio form(bibliography, unsaved, browser);
    form.show();
    auto *again = new QMimeData;
    again->setHtml(QStringLiteral("<p>cited <img src=\"%1\"></p>").arg(privatePicture));
    QApplication::clipboard()->setMimeData(again);
    form.rveBiblio->paste();
    (void)form.rveBiblio->viewport()->grab();
    EXPECT_TRUE(form.rveBiblio->toPlainText().contains(QStringLiteral("cited")));
    EXPECT_EQ(watch.opened(), QStringList());
}

TEST_F(WPHostileWindowTest, ALargeRtfIsReadWhileTheWindowGoesOnAndCancelKeepsTheDocument)
{
    type(QStringLiteral("Kept text"));
    QTextDocument *before = editor()->document();
    const QString nameBefore = wp->sCurrentWPDocFile;
    // Tens of megabytes of RTF: a read of many seconds.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
    const QByteArray paragraph = "Some {\\b bold} words and {\\i italic} text in a paragraph.\\par\n";
    rtf.reserve(48 * 1024 * 1024);
    while (rtf.size() < 48 * 1024 * 1024)
        rtf += paragraph;
    rtf += "}";
    const QString path = sWPDocsDir + QStringLiteral("large.rtf");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(rtf), rtf.size());
    }
    rtf.clear();

    // The window's timers tick while the file is read; once the progress window shows, a key
    // typed into the editor waits (is dropped), and Cancel is clicked.
    int ticks = 0;
    int ticksWhenShown = -1;
    int progressWhenShown = -1;
    bool closedWhileReading = true;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *dialog = browser->findChild<QDialog *>(QLatin1String(kDocReadProgressName));
        if (!dialog || !dialog->isVisible() || ticksWhenShown >= 0)
            return;
        ticksWhenShown = ticks;
        // The user types into the editor and closes the window: both wait for the read.
        QTest::keyClicks(editor(), QStringLiteral("zz"));
        QCloseEvent close; // as the window system sends it
        QSpontaneKeyEvent::setSpontaneous(&close);
        QApplication::sendEvent(browser->windowHandle(), &close);
        closedWhileReading = close.isAccepted() || !browser->isVisible();
        // A moment more, for the bar to show how far the read has come.
        QTimer::singleShot(300, dialog, [&, dialog] {
            progressWhenShown = dialog->findChild<QProgressBar *>()->value();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnWPReadCancel")), Qt::LeftButton);
        });
    });
    watcher.start(10);
    shown.clear();
    EXPECT_FALSE(wp->OpenDocumentFile(path, int(WPDocFile::TFormat::Rtf)));
    ticker.stop();
    watcher.stop();

    EXPECT_GT(ticksWhenShown, 0);
    EXPECT_GT(ticks, ticksWhenShown);
    EXPECT_FALSE(closedWhileReading);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_GT(progressWhenShown, 0);
    EXPECT_LT(progressWhenShown, 1000);
    // Cancelled: no message, and the editor's document as it was.
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(editor()->document(), before);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Kept text"));
    EXPECT_TRUE(editor()->document()->isModified());
    EXPECT_EQ(wp->sCurrentWPDocFile, nameBefore);
    auto *dialog = browser->findChild<QDialog *>(QLatin1String(kDocReadProgressName));
    EXPECT_TRUE(!dialog || !dialog->isVisible());

    // A file of the same kind read to its end comes in whole.
    const QString small = sWPDocsDir + QStringLiteral("small.rtf");
    {
        QFile f(small);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi Short {\\b letter}.\\par}");
    }
    ASSERT_TRUE(wp->OpenDocumentFile(small, int(WPDocFile::TFormat::Rtf)));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Short letter."));
    EXPECT_EQ(wp->sCurrentWPDocFile, small);
}

TEST_F(WPHostileWindowTest, AFilePastTheReadersLimitOrNoRegularFileIsRefusedWithItsReason)
{
    type(QStringLiteral("Kept text"));
    const QString large = sWPDocsDir + QStringLiteral("large.rtf");
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(64ll * 1024 * 1024 + 1)); // takes no room on the disk
    }
    const TPipeWatch pipe(sWPDocsDir + QStringLiteral("pipe.cwp"));
    ASSERT_TRUE(pipe.made());
    const struct
    {
        QString path;
        WPDocFile::TFormat format;
        QString because;
    } cases[] = {
        { large, WPDocFile::TFormat::Rtf, QStringLiteral("The file is larger than 64 MB.") },
        { sWPDocsDir + QStringLiteral("pipe.cwp"), WPDocFile::TFormat::Native,
          QStringLiteral("This is not a regular file (a folder, device or pipe cannot be opened).") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        shown.clear();
        EXPECT_FALSE(wp->OpenDocumentFile(c.path, int(c.format)));
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].contains(c.because)) << messages()[0].toStdString();
        EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Kept text"));
    }
}
