// Ctrl+Alt+B on an article served over loopback: the entry form opens filled from the page in
// the active tab, and what the user typed into a field stays when the page is read again.
#include "support/browserpagefixture.h"

#include "wordprocessor/biblioforms.h"
#include "wordprocessor/wordprocessormodule.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

class BiblioFillWebTest : public BrowserPageTest
{
protected:
    QString field(Biblio::TField f) const
    {
        TfrmAddBiblioItem *form = browser->WordProcessor->frmAddBiblioItem;
        return form ? form->Edits[f]->text() : QString();
    }
};

TEST_F(BiblioFillWebTest, CtrlAltBFillsTheEntryFromTheArticleInTheActiveTab)
{
    server.page("/travel/article.html",
                "<html><head><title>Walking the Ridgeway in Early Spring | Travel Weekly</title></head><body>"
                "<p>Home | World | Travel</p><h1>Walking the Ridgeway in Early Spring</h1>"
                "<p>By John R Smith</p><p>Published: January 15, 2005</p>"
                "<p>The path climbs gently from the valley.</p>"
                "<p>\xC2\xA9 2005 Example Media Inc. All rights reserved.</p></body></html>");
    openWindow();
    ASSERT_TRUE(load(QStringLiteral("/travel/article.html"),
                     QStringLiteral("  Walking the Ridgeway in Early Spring | Travel Weekly ")));
    browser->activateWindow();
    QApplication::setActiveWindow(browser);

    QTest::keyClick(browser->ControlPanel.comboUSearch, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
    TfrmAddBiblioItem *form = browser->WordProcessor->frmAddBiblioItem;
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    ASSERT_TRUE(waitFor([&] { return !field(Biblio::Author).isEmpty(); }));
    EXPECT_EQ(field(Biblio::Author), QStringLiteral("Smith, John R."));
    EXPECT_EQ(field(Biblio::PubDate), QStringLiteral("January 15, 2005"));
    EXPECT_EQ(field(Biblio::Title), QStringLiteral("Walking the Ridgeway in Early Spring"));
    EXPECT_EQ(field(Biblio::Publisher), QStringLiteral("Example Media Inc"));
    EXPECT_EQ(field(Biblio::URL), url(QStringLiteral("/travel/article.html")));

    // The form's own button reads the page again and fills only the empty fields.
    form->Edits[Biblio::Author]->setText(QStringLiteral("Smith, J."));
    form->Edits[Biblio::PubDate]->clear();
    QTest::mouseClick(form->btnFillinUsingCurrentWebPage, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !field(Biblio::PubDate).isEmpty(); }));
    EXPECT_EQ(field(Biblio::Author), QStringLiteral("Smith, J."));
    EXPECT_EQ(field(Biblio::PubDate), QStringLiteral("January 15, 2005"));
}
