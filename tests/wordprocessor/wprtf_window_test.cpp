// RTF documents from other programs opened in the word processor of the main window with its
// Open button: each code page's text is the text its writer meant, hidden text is not shown,
// capitals are drawn as capitals, and list items are drawn with their bullets and numbers.
#include "wpwindowfixture.h"

#include "wordprocessor/wordprocessormodule.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextList>
#include <QToolButton>

#include <gtest/gtest.h>

class WPRtfWindowTest : public WPWindowTest
{
protected:
    void SetUp() override
    {
        WPWindowTest::SetUp();
        sWPDocsDir = tree->path(QStringLiteral("Documents/CorvalWP/"));
        QDir().mkpath(sWPDocsDir);
        ModalSeam::setResponder([this](const ModalRequest &r) {
            shown << r;
            ModalAnswer a;
            if (r.kind == QLatin1String("openFile"))
                a.text = fileAnswer;
            else
                a.result = kResultNo; // no question is to be asked
            return a;
        });
    }

    // The fixture copied to the documents folder and opened as the user opens it.
    void open(const char *name)
    {
        QFile f(QStringLiteral(CORVALON_RTF_FIXTURES "/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        fileAnswer = sWPDocsDir + QLatin1String(name);
        WriteTestFile(fileAnswer, f.readAll());
        QTest::mouseClick(wp->btnOpenWPDoc, Qt::LeftButton);
        ASSERT_TRUE(waitFor([this] { return wp->sCurrentWPDocFile == fileAnswer; }, 20000));
    }

    QString fileAnswer;
};

TEST_F(WPRtfWindowTest, DocumentsOfOtherProgramsOpenWithTheirTextFormatsAndListItems)
{
    altW();
    const struct
    {
        const char *file;
        const char *start;
    } documents[] = {
        { "polish-1250.rtf", "Zażółć gęślą jaźń." },
        { "russian-1251.rtf", "Съешь же ещё" },
        { "chinese-936.rtf", "中文测试：你好，世界。" },
        { "japanese-932.rtf", "日本語のテキスト、アイ表" },
    };
    for (const auto &d : documents) {
        SCOPED_TRACE(d.file);
        open(d.file);
        EXPECT_TRUE(editor()->toPlainText().startsWith(QString::fromUtf8(d.start)))
            << editor()->toPlainText().toStdString();
        EXPECT_FALSE(editor()->document()->isModified());
    }
    EXPECT_TRUE(requests("message").isEmpty());

    open("formats.rtf");
    const QTextDocument *doc = editor()->document();
    EXPECT_TRUE(editor()->toPlainText().startsWith(QStringLiteral("Shown text visible.\nJoined here.\n")));
    bool capitals = false;
    int listItems = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text() == QLatin1String("capital letters"))
                capitals = it.fragment().charFormat().fontCapitalization() == QFont::AllUppercase;
        if (b.textList())
            ++listItems;
    }
    EXPECT_TRUE(capitals);
    EXPECT_EQ(listItems, 9);
}
