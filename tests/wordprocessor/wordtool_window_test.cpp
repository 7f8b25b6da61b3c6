// The Word Tool window over a dictionary generated from the WordNet fixture: look-ups, the
// list's views, the history, not-found words and the three searches it hands back.
#include "wwgenerator.h"

#include "wordprocessor/wordtoolwindow.h"
#include "wordprocessor/wwengine/wwdata.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Each test gets a dictionary generated in its own temporary folder and a new form over it.
// Members are destroyed in reverse order, so the form goes before the database it refers to, and
// the database before the folder that holds its file. Keep this order when adding members.
class WordToolWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps gtest from running the test body, which would otherwise
        // use a null form.
        ASSERT_TRUE(dir.isValid());
        const std::string file = dir.filePath("Glsm.gm3").toStdString();
        BuildDictionaryFromWordNet(CORVALON_WORDNET_FIXTURE, file);
        db.SetFileName(file);
        form = std::make_unique<TWWForm>(db);
    }
    // Gives the captions from left to right, so a comparison checks the order of the tabs as well
    // as which are there.
    QStringList tabs() const
    {
        QStringList names;
        for (int i = 0; i < form->ViewTabs->count(); ++i)
            names << form->ViewTabs->tabText(i);
        return names;
    }
    QString currentTab() const { return form->ViewTabs->tabText(form->ViewTabs->currentIndex()); }
    QString defs() const { return form->Defs->toPlainText(); }

    QTemporaryDir dir;
    TWWDatabase db;
    std::unique_ptr<TWWForm> form;
};

} // namespace

TEST_F(WordToolWindow, ALookUpShowsSensesSynonymsAndRelationTabs)
{
    // An inflected form is looked up under its base form: "children" opens the page headed
    // "child".
    EXPECT_TRUE(form->LookUp(QStringLiteral("children")));
    EXPECT_TRUE(defs().contains(QStringLiteral("Noun: child")));
    EXPECT_TRUE(defs().contains(QStringLiteral("A young person of either sex")));
    EXPECT_TRUE(defs().contains(QStringLiteral("1.")));
    EXPECT_TRUE(defs().contains(QStringLiteral("\"she writes books for children\"; \"a child of six\"")));
    EXPECT_EQ(form->ListedWords(), QStringList { QStringLiteral("kids") });
    // The relations the word has follow "Nearest" and "Synonyms", and the window opens on the
    // second tab. The indexes used below count in this list: 2 is "Type of", 0 is "Nearest".
    EXPECT_EQ(tabs(), (QStringList { "Nearest", "Synonyms", "Type of", "Types" }));
    EXPECT_EQ(currentTab(), QStringLiteral("Synonyms"));
    EXPECT_TRUE(form->WordTypeButtons[0]->isEnabled());
    EXPECT_FALSE(form->WordTypeButtons[1]->isEnabled());

    form->ViewTabs->setCurrentIndex(2);
    EXPECT_EQ(form->ListedWords(), QStringList { QStringLiteral("juveniles") });
    form->ViewTabs->setCurrentIndex(0);
    EXPECT_TRUE(form->ListedWords().contains(QStringLiteral("child")));
    EXPECT_EQ(form->ListedWords().first(), QStringLiteral(".."));

    // A word with no synonyms opens on the first relation it has.
    EXPECT_TRUE(form->LookUp(QStringLiteral("glad")));
    EXPECT_EQ(currentTab(), QStringLiteral("Similar"));
    EXPECT_EQ(form->ListedWords(), QStringList { QStringLiteral("happy") });

    // Senses of two parts of speech: the word-type buttons narrow the view.
    EXPECT_TRUE(form->LookUp(QStringLiteral("stop")));
    EXPECT_TRUE(form->WordTypeButtons[0]->isEnabled() && form->WordTypeButtons[1]->isEnabled());
    QTest::mouseClick(form->WordTypeButtons[1], Qt::LeftButton);
    // SectionsShown adds up one bit for each word type: 3 is 1 + 2, both shown. The first click on
    // the second button leaves 2, that type alone, and a second click brings back 3.
    EXPECT_EQ(db.Lookup.SectionsShown, 2);
    QTest::mouseClick(form->WordTypeButtons[1], Qt::LeftButton);
    EXPECT_EQ(db.Lookup.SectionsShown, 3);
}

TEST_F(WordToolWindow, AnUnknownWordShowsTheNearestWordsAndAPluralFallsBackToItsSingular)
{
    // A failed look-up returns false but still fills the list with neighbouring words, between a
    // ".." entry at either end.
    EXPECT_FALSE(form->LookUp(QStringLiteral("gooze")));
    EXPECT_TRUE(defs().contains(QStringLiteral("Word not found: gooze")));
    EXPECT_EQ(currentTab(), QStringLiteral("Nearest"));
    const QStringList near = form->ListedWords();
    EXPECT_EQ(near.first(), QStringLiteral(".."));
    EXPECT_EQ(near.last(), QStringLiteral(".."));
    EXPECT_TRUE(near.contains(QStringLiteral("goose")));

    // "quicklys" is no form the rules know; without its final s it is a word.
    EXPECT_TRUE(form->LookUp(QStringLiteral("quicklys")));
    EXPECT_TRUE(defs().contains(QStringLiteral("Adverb: quickly")));
}

TEST_F(WordToolWindow, TheListAndThePreviousButtonLookWordsUpAndTheHistoryKeepsEachOnce)
{
    form->show();
    ASSERT_TRUE(form->LookUp(QStringLiteral("kid")));
    ASSERT_EQ(form->ListedWords(), QStringList { QStringLiteral("child") });
    QListWidgetItem *item = form->Synonyms->item(0);
    form->Synonyms->setCurrentItem(item);
    // The signal is emitted directly instead of simulating a double click. The item belongs to the
    // list, which the look-up fills anew, so it is not used after this line.
    emit form->Synonyms->itemDoubleClicked(item);
    // The wait runs the event loop, so the test holds whether the look-up runs inside the signal
    // or is put off until later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->CurrentWord == QLatin1String("child"); }));
    ASSERT_TRUE(form->LookUp(QStringLiteral("dog")));
    ASSERT_TRUE(form->LookUp(QStringLiteral("kid")));
    // The look-ups were kid, child, dog, kid. The second "kid" removes the first, which leaves
    // child, dog, kid.
    EXPECT_EQ(form->History.Items, (QStringList { "child", "dog", "kid" }));
    EXPECT_TRUE(form->PreviousBut->isEnabled());
    QTest::mouseClick(form->PreviousBut, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->CurrentWord == QLatin1String("dog"); }));
    // Going back from "kid" to "dog" is itself a look-up, yet it must not move "dog" to the end;
    // otherwise a further step back would lead to "kid" again.
    EXPECT_EQ(form->History.Items, (QStringList { "child", "dog", "kid" }));
    EXPECT_EQ(form->KeyWord->count(), 3);
}

TEST_F(WordToolWindow, TheSearchButtonsCloseWithTheirResultAndTheWordAsShown)
{
    const struct
    {
        // A pointer to member names the button without needing a form, so the table can pair it
        // with the dialog result it must give.
        QPushButton *TWWForm::*button;
        int result;
    } cases[] = {
        { &TWWForm::btnOnlineDictionary, 33 },
        { &TWWForm::btnSearchWeb, 34 },
        { &TWWForm::btnSearchWebImages, 35 },
    };
    for (const auto &c : cases) {
        form->LookUp(QStringLiteral("goose"));
        // The text is changed after the look-up, so the box and the last word found differ. The
        // search must take the box's text, leading blank included.
        form->KeyWord->setEditText(QStringLiteral(" goose egg"));
        form->show();
        // std::unique_ptr has no ->* operator, hence get().
        QTest::mouseClick(form.get()->*c.button, Qt::LeftButton);
        EXPECT_EQ(form->result(), c.result);
        EXPECT_EQ(form->SearchTerm, QStringLiteral(" goose egg"));
        EXPECT_FALSE(form->isVisible());
    }
    form->show();
    QTest::mouseClick(form->EscBut, Qt::LeftButton);
    // Closing without a search gives Rejected, which is 0 and so distinct from the three search
    // results.
    EXPECT_EQ(form->result(), QDialog::Rejected);
}
