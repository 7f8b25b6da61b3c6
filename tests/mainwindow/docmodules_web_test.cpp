// The libraries of the word processor's files, spelling and thesaurus, of scanning and of
// printing are not loaded when the window starts: the first document, spell check, look for a
// capture source or print loads them. When their module is missing each feature says so where it
// reports its other failures, and the window goes on.
#include "support/browserpagefixture.h"

#include "foundation/messagedlg.h"
#include "pictures/camerasource.h"
#include "pictures/sanecapture.h"
#include "platform/atomicfile.h"
#include "platform/loadablemodule.h"
#include "wordprocessor/thesaurus.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest/QTest>

#include <optional>

#include <gtest/gtest.h>

class DocModulesWebTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        server.page("/plain", "<html><head><title>Plain</title></head><body>plain words</body></html>");
        openWindow();
        browser->activateWindow();
        QApplication::setActiveWindow(browser);
        waitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 5000);
        sWPDocsDir = tree->path(QStringLiteral("Documents/CorvalWP/"));
        sWPAutosaveDir = sWPDocsDir + QStringLiteral("Autosaved/");
        QDir().mkpath(sWPDocsDir);
        // SANE sees no device (no backend is configured): nothing on the machine is probed.
        const QString sane = tree->path(QStringLiteral("sane/"));
        WriteTestFile(sane + QStringLiteral("dll.conf"), "\n");
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(sane));
        ModalSeam::setResponder([this](const ModalRequest &r) {
            shown << r;
            ModalAnswer a;
            if (r.kind == QLatin1String("saveFile") || r.kind == QLatin1String("openFile"))
                a.text = fileAnswer;
            else if (r.kind == QLatin1String("menu"))
                a.index = -1;
            else
                a.result = r.kind == QLatin1String("message") ? messageAnswer : 0;
            return a;
        });
    }

    void TearDown() override
    {
        qunsetenv("CORVALON_MODULE_DIR");
        qunsetenv("SANE_CONFIG_DIR");
        BrowserPageTest::TearDown();
    }

    TWordProcessorModule &wp() { return *browser->WordProcessor; }

    // Alt+W opens the word processor; the text is typed into its editor.
    void openWordProcessorAndType(const QString &text)
    {
        QTest::keyClick(browser->ControlPanel.comboUSearch, Qt::Key_W, Qt::AltModifier);
        ASSERT_TRUE(wp().RichViewEdit1 && wp().RichViewEdit1->isVisible());
        wp().RichViewEdit1->setFocus();
        QTest::keyClicks(wp().RichViewEdit1, text);
    }

    // The messages shown since the last call whose text holds every one of `parts`.
    int messagesWith(std::initializer_list<QString> parts)
    {
        int n = 0;
        for (const ModalRequest &r : shown) {
            if (r.kind != QLatin1String("message"))
                continue;
            bool all = true;
            for (const QString &p : parts)
                all = all && r.text.contains(p);
            n += all ? 1 : 0;
        }
        shown.clear();
        return n;
    }

    QList<ModalRequest> shown;
    QString fileAnswer;
    int messageAnswer = kResultNo;
};

// Defined first: run in one process with the next test, this one finds no module loaded yet.
TEST_F(DocModulesWebTest, WithoutTheirModulesTheFeaturesSaySoWhereTheyAreUsed)
{
    ASSERT_FALSE(PlatformModules::isLoaded("documents") || PlatformModules::isLoaded("scanner") ||
                 PlatformModules::isLoaded("pdf"))
        << "this test needs a process of its own";
    QTemporaryDir empty;
    qputenv("CORVALON_MODULE_DIR", QFile::encodeName(empty.path()));
    const QString documents = QStringLiteral("corvalon-documents.so");

    // Spelling: no marks, and the spell button says why.
    openWordProcessorAndType(QStringLiteral("Ths word"));
    QTest::mouseClick(wp().btnSpellWPDoc, Qt::LeftButton);
    EXPECT_EQ(messagesWith({ QStringLiteral("Spelling is not available"), documents }), 1);
    EXPECT_EQ(wp().RichViewEdit1->toPlainText(), QStringLiteral("Ths word"));

    // A document of the program's own kind is neither written nor read; a text file still is.
    const QString cwp = sWPDocsDir + QStringLiteral("letter.cwp");
    fileAnswer = cwp;
    QTest::mouseClick(wp().btnSaveAsWPDoc, Qt::LeftButton);
    EXPECT_EQ(messagesWith({ QStringLiteral("The document was not saved"), documents }), 1);
    EXPECT_FALSE(QFileInfo::exists(cwp));
    const QString txt = sWPDocsDir + QStringLiteral("letter.txt");
    fileAnswer = txt;
    messageAnswer = kResultYes; // save as text
    QTest::mouseClick(wp().btnSaveAsWPDoc, Qt::LeftButton);
    EXPECT_EQ(readWholeFile(txt), QByteArray("Ths word"));
    messageAnswer = kResultNo;
    WriteTestFile(cwp, "PK\x03\x04 not read");
    fileAnswer = cwp;
    QTest::mouseClick(wp().btnOpenWPDoc, Qt::LeftButton);
    EXPECT_EQ(messagesWith({ QStringLiteral("could not be opened"), documents }), 1);
    EXPECT_EQ(wp().RichViewEdit1->toPlainText(), QStringLiteral("Ths word"));

    // The thesaurus says it in its list of meanings.
    TThesaurus thesaurus(cwp, cwp);
    EXPECT_TRUE(thesaurus.Lookup(QStringLiteral("word")).isEmpty());
    EXPECT_TRUE(thesaurus.Error.contains(documents)) << thesaurus.Error.toStdString();

    // The capture window lists no scanner and no camera, and says why of both.
    {
        TfrmTwainCapture capture(browser);
        capture.btnSelectTwainSource->click();
        EXPECT_EQ(messagesWith({ QStringLiteral("Can't find any capture sources"),
                                 QStringLiteral("Scanning is not available"), QStringLiteral("corvalon-scanner.so"),
                                 QStringLiteral("Cameras are not available"), QStringLiteral("corvalon-multimedia.so") }),
                  1);
        EXPECT_FALSE(capture.bAcquired);
    }

    // Print says it before its dialog; no print starts.
    ASSERT_TRUE(load(QStringLiteral("/plain"), QStringLiteral("  Plain ")));
    wb->Print(true);
    EXPECT_EQ(messagesWith({ QStringLiteral("Printing is not available"), QStringLiteral("corvalon-pdf.so") }), 1);
    EXPECT_FALSE(wb->PrintJob());
    EXPECT_FALSE(PlatformModules::isLoaded("documents") || PlatformModules::isLoaded("scanner") ||
                 PlatformModules::isLoaded("pdf"));
}

TEST_F(DocModulesWebTest, EachLibraryIsLoadedTheFirstTimeItsFeatureIsUsed)
{
    // The window and its first page load none of them.
    ASSERT_TRUE(load(QStringLiteral("/plain"), QStringLiteral("  Plain ")));
    EXPECT_FALSE(PlatformModules::isLoaded("documents"));
    EXPECT_FALSE(PlatformModules::isLoaded("scanner"));
    EXPECT_FALSE(PlatformModules::isLoaded("pdf"));

    // The word processor's spelling marks load the spelling library.
    openWordProcessorAndType(QStringLiteral("Ths word"));
    QTest::mouseClick(wp().btnSpellWPDoc, Qt::LeftButton);
    EXPECT_TRUE(PlatformModules::isLoaded("documents"));
    EXPECT_EQ(messagesWith({ QStringLiteral("not available") }), 0);

    if (CameraSource::Cameras().isEmpty()) {
        TfrmTwainCapture capture(browser);
        capture.btnSelectTwainSource->click();
        EXPECT_TRUE(PlatformModules::isLoaded("scanner"));
        EXPECT_EQ(messagesWith({ QStringLiteral("not available") }), 0);
    }

    const QString pdf = tree->path(QStringLiteral("page.pdf"));
    QPrinter *printer = wb->PrinterSettings();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    std::optional<bool> printed;
    QObject::connect(wb, &QWebEngineView::printFinished, wb, [&](bool ok) { printed = ok; });
    wb->Print(false);
    EXPECT_TRUE(PlatformModules::isLoaded("pdf"));
    ASSERT_TRUE(waitFor([&] { return printed.has_value(); }, 60000));
    EXPECT_TRUE(*printed);
    EXPECT_TRUE(readWholeFile(pdf).startsWith("%PDF"));
}
