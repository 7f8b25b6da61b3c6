// The favourite buttons in a shown main window, their pages from the loopback server: a tab
// dragged onto the factory makes a button that opens its page; a button moved next to another
// snaps to it; the options panel edits it; the trash can deletes it and the undo button brings it
// back; the buttons come back after a restart; the momentary show over the bar's switch.
#include "support/browserpagefixture.h"
#include "support/textfit.h"

#include "favourites/favbuttonrules.h"
#include "favourites/favouritesmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/countdown.h"
#include "foundation/favib.h"
#include "foundation/imgbtn.h"
#include "foundation/memini.h"
#include "foundation/tabpanel.h"
#include "groups/groupsmodule.h"
#include "mainwindow/mastertimer.h"
#include "mainwindow/windowlayout.h"
#include "platform/modalseam.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCursor>
#include <QImage>
#include <QImageWriter>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QWindow>

namespace {

class FavButtonsWindowTest : public BrowserPageTest
{
protected:
    void SetUp() override
    {
        BrowserPageTest::SetUp();
        serveNamedPages({ "one", "two" });
        const QString grf = tree->path(QStringLiteral("appdata/tester/kvgrf/"));
        sUserSiteIcoDir = grf + QStringLiteral("siteico/");
        sUserIconDir = grf + QStringLiteral("userico/");
        sUserUsedDir = grf + QStringLiteral("userico/cached/");
        for (const QString &dir : { sUserSiteIcoDir, sUserIconDir, sUserUsedDir })
            QDir().mkpath(dir);
        QImage star(16, 16, QImage::Format_ARGB32);
        star.fill(Qt::red);
        QImageWriter writer(sUserIconDir + QStringLiteral("Red Star.ico"), "ico");
        ASSERT_TRUE(writer.write(star)) << qPrintable(writer.errorString());
    }

    void open()
    {
        openWindow();
        fav = browser->Favourites.get();
        window = browser->window()->windowHandle();
        ASSERT_TRUE(window);
        ASSERT_TRUE(loadPage("/one", "Page One"));
    }

    // The start-up's last stage comes in by hand when it is still to come; from then on only the
    // ticks a test gives move the window's countdowns.
    void finishStartup()
    {
        browser->MasterTimer->timerMASTER.stop();
        for (int i = 0; i < 200 && browser->Marks.iPostStartupTicksLeft != kCountdownIdle; ++i)
            tick();
        ASSERT_EQ(browser->Marks.iPostStartupTicksLeft, kCountdownIdle);
    }

    // The pointer comes over the bar's switch and rests on its glyph.
    void restOnTheSwitch()
    {
        TImgBtn *onOff = fav->Controls.btnFavoriteButtonsONOFF;
        QWindow *native = browser->window()->windowHandle();
        const QPoint glyph(15, 14);
        QTest::mouseMove(native, inWindow(onOff, QPoint(2, 2)));
        QCursor::setPos(onOff->mapToGlobal(glyph));
        QTest::mouseMove(native, inWindow(onOff, glyph));
    }

    bool loadPage(const QString &path, const char *title)
    {
        return browser->Navigation->Go(wb, url(path)) && waitFor([&] {
                   return wb->LocationURL() == url(path) && wb->ReadyState() == READYSTATE_COMPLETE &&
                       tp->TitleLabel->Caption().trimmed() == QLatin1String(title);
               });
    }

    QPoint inWindow(QWidget *w, QPoint local) const { return w->mapTo(browser->window(), local); }

    // Presses the button's drag handle, moves and releases so that its top-left lands at `to`
    // (window coordinates).
    void moveButton(TFavIB *b, QPoint to)
    {
        // The pointer move of a new button's warp to its drag handle is delivered first.
        QCoreApplication::processEvents();
        const QPoint grip(b->imageDrag->x() + 3, b->imageDrag->y() + 5);
        const QPoint start = inWindow(b, grip);
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        ASSERT_TRUE(fav->FavButtonMoveActive());
        QTest::mouseMove(window, start + QPoint(20, 20));
        QTest::mouseMove(window, to + grip);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to + grip);
        ASSERT_TRUE(waitFor([&] { return !fav->FavButtonMoveActive() && browser->Marks.bLeftButtonUp; }, 5000));
        QCoreApplication::processEvents();
    }

    TMemIniFile bopt() const { return TMemIniFile(sUserKvdatDir + QStringLiteral("bopt.ini")); }

    TFavouritesModule *fav = nullptr;
    QWindow *window = nullptr;
};

TEST_F(FavButtonsWindowTest, ATabDraggedOntoTheFactoryBecomesAButtonThatOpensItsPage)
{
    open();
    QWidget *factory = fav->Controls.imageButtonFactory;
    ASSERT_TRUE(factory && factory->isVisible());
    const QPoint start = inWindow(tp, QPoint(tp->width() / 2, tp->height() / 2));
    const QPoint drop = inWindow(factory, QPoint(factory->width() / 2, factory->height() / 2));
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start + QPoint(-30, 0));
    QTest::mouseMove(window, drop);
    QTest::mouseRelease(window, Qt::LeftButton, {}, drop);

    ASSERT_TRUE(waitFor([&] { return !fav->FavIB[1].isNull(); }, 5000));
    TFavIB *b = fav->FavIB[1];
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->objectName(), QStringLiteral("Fav1"));
    EXPECT_EQ(b->sURL, url("/one"));
    EXPECT_EQ(b->sTitle, QStringLiteral("Page One"));
    EXPECT_EQ(b->iTrustLevel, tp->Tab().iTrustLevel);
    // Centred under the factory, 9 pixels below its top, and stored at once.
    const QPoint f = inWindow(factory, QPoint(0, 0));
    EXPECT_EQ(b->pos(), QPoint(f.x() + (factory->width() - b->width()) / 2 + 1, f.y() + 9));
    const TMemIniFile ini = bopt();
    EXPECT_EQ(ini.ReadString(QStringLiteral("Fav1"), QStringLiteral("URL"), QString()), url("/one"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Fav1"), QStringLiteral("Name"), QString()), QStringLiteral("Page One"));
    EXPECT_TRUE(b->imageFav->property("corvalonHint")
                    .toString()
                    .startsWith(QStringLiteral(" Launch 'Page One' in the current tab")));

    // Another page in the tab; a click on the button's icon brings the first back.
    ASSERT_TRUE(loadPage("/two", "Page Two"));
    QTest::mouseClick(b->imageFav, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(waitFor([&] { return wb->LocationURL() == url("/one"); }));
    // The "+" opens it in a new tab.
    const int before = browser->Slots.iLayerTabCount[1];
    QTest::mouseClick(b->pnlPlus, Qt::LeftButton, {}, QPoint(4, 6));
    EXPECT_TRUE(waitFor([&] { return browser->Slots.iLayerTabCount[1] == before + 1; }));

    // The address bar's page icon dragged onto the factory makes the next button of the active
    // tab's page.
    QWidget *pageIcon = fav->Controls.imageCGActive;
    ASSERT_TRUE(pageIcon && pageIcon->isVisible());
    const QPoint iconAt = inWindow(pageIcon, QPoint(4, 4));
    ASSERT_TRUE(waitFor([&] { return fav->AddressBarText() == url("/one"); }));
    QTest::mousePress(window, Qt::LeftButton, {}, iconAt);
    QTest::mouseMove(window, iconAt + QPoint(20, 20));
    QTest::mouseMove(window, drop);
    QTest::mouseRelease(window, Qt::LeftButton, {}, drop);
    ASSERT_TRUE(waitFor([&] { return !fav->FavIB[2].isNull(); }, 5000));
    EXPECT_EQ(fav->FavIB[2]->sURL, browser->Slots.pGlobalActiveTP->Tab().sURL);
}

TEST_F(FavButtonsWindowTest, MovedButtonsSnapAreEditedDeletedIntoTheTrashUndoneAndKeptOverARestart)
{
    open();
    // Button 1 to the page's upper left, button 2 released 3 pixels right of it, 4 lower.
    fav->imageButtonFactoryClick(fav->Controls.imageButtonFactory);
    ASSERT_TRUE(fav->FavIB[1]);
    TFavIB *one = fav->FavIB[1];
    moveButton(one, QPoint(300, 200));
    EXPECT_EQ(one->pos(), QPoint(300, 200));
    EXPECT_EQ(one->iQuad, 1);
    fav->imageButtonFactoryClick(fav->Controls.imageButtonFactory);
    ASSERT_TRUE(fav->FavIB[2]);
    TFavIB *two = fav->FavIB[2];
    moveButton(two, QPoint(300 + one->width() + 3, 204));
    EXPECT_EQ(two->pos(), QPoint(300 + one->width(), 200));
    EXPECT_EQ(two->iQuad, 1); // the corner of the button it snapped to
    TMemIniFile ini = bopt();
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Fav2"), QStringLiteral("Left"), 0), 300 + one->width());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Fav2"), QStringLiteral("Top"), 0), 200);

    // The arrow opens the options panel: a new name, Cautious, the red star from the chooser.
    QTest::mousePress(two->imageArrow, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(fav->pnlFavBtnOpts->isVisible());
    EXPECT_EQ(fav->editPageURL->text(), url("/one"));
    fav->editPageTitle->setText(QStringLiteral("  Mine|Yours "));
    // The trust group's caption and items show whole.
    {
        TTrRadioGroup *group = fav->rgButtonTrustLevel;
        for (TTrGroupButton *item : group->Buttons()) {
            QString text;
            int needs = 0, has = 0;
            ASSERT_TRUE(TextFit::Measure(item, text, needs, has));
            EXPECT_LE(needs, has) << qPrintable(text);
        }
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        EXPECT_TRUE(group->rect().contains(title)) << title.right() << " of " << group->width();
        EXPECT_LE(group->geometry().right(), fav->pnlFavBtnOpts->width());
    }
    // Trusted-site asks first; refused, the choice falls back to Cautious.
    const qsizetype asked = ModalSeam::shown().size();
    QTest::mouseClick(fav->rgButtonTrustLevel->Buttons().at(0), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(ModalSeam::shown().size(), asked + 1);
    EXPECT_EQ(fav->rgButtonTrustLevel->ItemIndex(), 1);
    EXPECT_TRUE(fav->rgButtonTrustLevel->Buttons().at(1)->isChecked());
    EXPECT_FALSE(fav->rgButtonTrustLevel->Buttons().at(0)->isChecked());
    fav->rgButtonTrustLevel->Buttons().at(1)->click();
    fav->pnlFavBtnOpts->findChild<QPushButton *>(QStringLiteral("btnChangePageIcon"))->click();
    ASSERT_TRUE(fav->pnlIconSelect->isVisible());
    auto *list = fav->pnlIconSelect->findChild<QListWidget *>(QStringLiteral("GFXIconSelect"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Red Star"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_FALSE(fav->pnlIconSelect->isVisible());
    EXPECT_EQ(two->sUserIconFile, QStringLiteral("def_ico")); // pending until Save
    fav->pnlFavBtnOpts->findChild<QPushButton *>(QStringLiteral("btnSaveButtonChanges"))->click();
    EXPECT_FALSE(fav->pnlFavBtnOpts->isVisible());
    EXPECT_EQ(two->sTitle, QStringLiteral("Mine-Yours"));
    EXPECT_EQ(two->iTrustLevel, 3);
    EXPECT_EQ(two->sUserIconFile, QStringLiteral("Red Star.ico"));
    EXPECT_EQ(two->imageFav->Picture().toImage().pixelColor(8, 8), QColor(Qt::red));
    ini = bopt();
    EXPECT_EQ(ini.ReadString(QStringLiteral("Fav2"), QStringLiteral("Name"), QString()), QStringLiteral("Mine-Yours"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Fav2"), QStringLiteral("TrustLevel"), 0), 3);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Fav2"), QStringLiteral("UserIconFile"), QString()),
              QStringLiteral("Red Star.ico"));

    // Into the trash can: gone from the window and from bopt.ini.
    QWidget *trash = fav->Controls.btnUndoBanger;
    ASSERT_TRUE(trash && trash->isVisible());
    moveButton(two, inWindow(trash, QPoint(5, 5)));
    ASSERT_TRUE(waitFor([&] { return fav->FavIB[2].isNull(); }, 5000));
    EXPECT_FALSE(bopt().SectionExists(QStringLiteral("Fav2")));

    // The undo button's quick spot brings it back under the factory, with its name, trust and icon.
    QTest::mouseClick(trash, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(waitFor([&] { return !fav->FavIB[2].isNull(); }, 5000));
    TFavIB *back = fav->FavIB[2];
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(back->sTitle, QStringLiteral("Mine-Yours"));
    EXPECT_EQ(back->sURL, url("/one"));
    EXPECT_EQ(back->iTrustLevel, 3);
    EXPECT_EQ(back->sUserIconFile, QStringLiteral("Red Star.ico"));
    EXPECT_EQ(back->imageFav->Picture().toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_TRUE(bopt().SectionExists(QStringLiteral("Fav2")));

    // A restart brings both buttons back at their distances from their corners (the restored
    // one lies in the upper right half; the window may come back at another width).
    ASSERT_EQ(back->iQuad, 2);
    const QPoint onePos = one->pos();
    const int backFromRight = browser->width() - back->x();
    const int backTop = back->y();
    recreate();
    showAndFinishStartup();
    fav = browser->Favourites.get();
    ASSERT_TRUE(waitFor([&] { return fav->FavIB[1] && fav->FavIB[2]; }, 5000));
    EXPECT_EQ(fav->FavIB[1]->pos(), onePos);
    EXPECT_EQ(browser->width() - fav->FavIB[2]->x(), backFromRight);
    EXPECT_EQ(fav->FavIB[2]->y(), backTop);
    EXPECT_EQ(fav->FavIB[2]->sTitle, QStringLiteral("Mine-Yours"));
    EXPECT_TRUE(fav->FavIB[1]->isVisible());
}

TEST_F(FavButtonsWindowTest, InAutoHideTheSwitchsGlyphShowsTheButtonsForAMoment)
{
    open();
    // The ticks below are counted: the window's own timer stops once the start-up is over.
    finishStartup();
    fav->imageButtonFactoryClick(fav->Controls.imageButtonFactory);
    ASSERT_TRUE(fav->FavIB[1]);
    TFavIB *b = fav->FavIB[1];
    moveButton(b, QPoint(300, 200));
    TImgBtn *onOff = fav->Controls.btnFavoriteButtonsONOFF;
    ASSERT_TRUE(onOff && onOff->isVisible());
    // Switched to auto-hide: hidden, and the preference stored.
    fav->btnFavoriteButtonsONOFFClick(onOff);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(prf(QStringLiteral("fvbtshhi")), QStringLiteral("0"));
    tick(30); // past the click's quiet time

    // The pointer rests on the glyph: three ticks later the buttons are up.
    restOnTheSwitch();
    EXPECT_FALSE(b->isVisible());
    tick(2);
    EXPECT_FALSE(b->isVisible());
    tick(1);
    EXPECT_TRUE(b->isVisible());
    // The pointer leaves: 110 ticks later they hide again.
    QCursor::setPos(browser->window()->mapToGlobal(QPoint(600, 500)));
    tick(109);
    EXPECT_TRUE(b->isVisible());
    tick(2);
    EXPECT_FALSE(b->isVisible());
    // Back to always visible.
    fav->btnFavoriteButtonsONOFFClick(onOff);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(prf(QStringLiteral("fvbtshhi")), QStringLiteral("1"));
}

// The bar switched to auto-hide while the start-up's last stage is still to come (with a button
// made before, or with one only stored) stays so after that stage: hidden, and a rest on the
// switch shows the button.
TEST_F(FavButtonsWindowTest, TheBarSwitchedBeforeTheStartUpsLastStageStaysSwitched)
{
    for (const bool makeAButton : { true, false }) {
        SCOPED_TRACE(makeAButton ? "a button made, then the bar switched" : "a stored button, the bar switched");
        destroyWindows();
        openWindow();
        ASSERT_GT(browser->Marks.iPostStartupTicksLeft, 0) << "the last stage has run already";
        browser->MasterTimer->timerMASTER.stop();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
        fav = browser->Favourites.get();
        if (makeAButton) {
            ASSERT_TRUE(loadPage("/one", "Page One"));
            fav->imageButtonFactoryClick(fav->Controls.imageButtonFactory);
            ASSERT_TRUE(fav->FavIB[1]);
            EXPECT_TRUE(fav->FavIB[1]->isVisible());
        }
        fav->btnFavoriteButtonsONOFFClick(fav->Controls.btnFavoriteButtonsONOFF);
        finishStartup();
        EXPECT_FALSE(fav->FavIB[1] && fav->FavIB[1]->isVisible());
        tick(30); // past the click's quiet time
        restOnTheSwitch();
        // A few ticks later (the busy picture may take one) the button is up.
        for (int i = 0; i < 10 && !(fav->FavIB[1] && fav->FavIB[1]->isVisible()); ++i)
            tick();
        ASSERT_TRUE(fav->FavIB[1]);
        EXPECT_TRUE(fav->FavIB[1]->isVisible());
        EXPECT_EQ(prf(QStringLiteral("fvbtshhi")), QStringLiteral("0"));
    }
}

TEST_F(FavButtonsWindowTest, TheFavouritesMenuOpensAChoiceInANewTabAtTheToolbarsTrustAndAddsThePage)
{
    open();
    const QString folder = sUserDataDir.isEmpty() ? sUserKvdatDir + QStringLiteral("Favorites/")
                                                  : QDir(sUserDataDir).filePath(QStringLiteral("Favorites/"));
    QDir().mkpath(folder + QStringLiteral("News"));
    const auto writeLink = [&](const QString &file, const QString &address) {
        QFile f(folder + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[InternetShortcut]\r\nURL=" + address.toUtf8() + "\r\n");
    };
    writeLink(QStringLiteral("News/Inside.url"), url("/one"));
    writeLink(QStringLiteral("Alpha.url"), url("/two"));
    writeLink(QStringLiteral("Beta.url"), url("/one"));
    fav->Controls.btnSetSecurityMode->setTag(5);

    // Entries: the add entry, organise, the folder, then the links by name.
    ModalAnswer alpha;
    alpha.index = 3;
    ModalSeam::pushAnswer(alpha);
    const int before = browser->Slots.iLayerTabCount[1];
    QTest::mouseClick(fav->Controls.btnFavs, Qt::LeftButton);
    ASSERT_FALSE(ModalSeam::shown().isEmpty());
    EXPECT_EQ(ModalSeam::shown().last().options,
              (QStringList { "Add to IE Favorites", "Organize IE Favorites", "News", "Alpha", "Beta" }));
    ASSERT_TRUE(waitFor([&] { return browser->Slots.iLayerTabCount[1] == before + 1; }));
    TTabPanel *opened = browser->Slots.pGlobalActiveTP;
    ASSERT_TRUE(opened && opened != tp);
    EXPECT_TRUE(waitFor([&] { return opened->Tab().sURL == url("/two"); }));
    EXPECT_EQ(opened->Tab().iTrustLevel, 5);

    // "Add to IE Favorites" for the page: a link file named as typed. Names with nothing left
    // for a file name are refused with a message and asked again; nothing is written for them.
    ensureSlotOne();
    browser->TabSlots->MakeTabActiveTabAndSetiActivePageNDX(1, 1, false);
    const auto typed = [](const QString &text) {
        ModalAnswer a;
        a.result = 1;
        a.text = text;
        return a;
    };
    const QStringList refused { QStringLiteral("   "), QStringLiteral(" ?*: "), QStringLiteral("..."),
                                QStringLiteral("..") };
    for (const QString &bad : refused) {
        ModalSeam::pushAnswer(typed(bad));
        ModalSeam::pushAnswer(ModalAnswer {}); // the message
    }
    ModalSeam::pushAnswer(typed(QStringLiteral("My: Page")));
    const int shownBefore = ModalSeam::shown().size();
    fav->AddthistabtoyourIEFavorites1Click(nullptr);
    const QList<ModalRequest> asked = ModalSeam::shown().mid(shownBefore);
    ASSERT_EQ(asked.size(), 2 * refused.size() + 1);
    for (int i = 0; i < refused.size(); ++i)
        EXPECT_TRUE(asked[2 * i + 1].text.contains(QLatin1String("Please type a name for the favorite.")))
            << asked[2 * i + 1].text.toStdString();
    const TMemIniFile link(folder + QStringLiteral("My Page.url"));
    EXPECT_EQ(link.ReadString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString()), url("/one"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({ QStringLiteral("Alpha.url"), QStringLiteral("Beta.url"), QStringLiteral("My Page.url") }));

    // On a blank page the add entry is left out.
    ASSERT_TRUE(browser->Navigation->Go(wb, QStringLiteral("about:blank")));
    ASSERT_TRUE(waitFor([&] { return tp->Tab().sURL == QLatin1String("about:blank"); }));
    fav->btnFavsClick(fav->Controls.btnFavs);
    EXPECT_EQ(ModalSeam::shown().last().options.value(0), QStringLiteral("Organize IE Favorites"));
    EXPECT_TRUE(ModalSeam::shown().last().options.contains(QStringLiteral("My Page")));
}

TEST_F(FavButtonsWindowTest, APageIconGoesIntoTheCustomIconListOnlyWhenItsCopyIsThere)
{
    open();
    const QString icon = QStringLiteral("site.example.ico");
    // Never fetched: nothing to copy.
    EXPECT_FALSE(fav->SaveThisIconToTheCustomIconList(icon));
    QFile::copy(sUserIconDir + QStringLiteral("Red Star.ico"), sUserSiteIcoDir + icon);
    EXPECT_TRUE(fav->SaveThisIconToTheCustomIconList(icon));
    EXPECT_TRUE(QFileInfo(sUserIconDir + QStringLiteral("a-") + icon).isFile());
    // Replaced when it is there already.
    EXPECT_TRUE(fav->SaveThisIconToTheCustomIconList(icon));
    // An icon folder that cannot take the copy (a file stands in its place) reports failure.
    const QString blocked = tree->path(QStringLiteral("blocked"));
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    sUserIconDir = blocked + QStringLiteral("/");
    EXPECT_FALSE(fav->SaveThisIconToTheCustomIconList(icon));
    // Unsafe names never reach the folders.
    EXPECT_FALSE(fav->SaveThisIconToTheCustomIconList(QStringLiteral("../uprf.ini")));
}

} // namespace

TEST_F(FavButtonsWindowTest, TheFactoryShowsItsPictureInTheTwoLargerPanelsAndItsClickMakesAButton)
{
    open();
    browser->resize(1280, 900);
    QCoreApplication::processEvents();
    TImage *factory = fav->Controls.imageButtonFactory;
    ASSERT_TRUE(factory);
    QWidget *panel = browser->Panels.pnlControls;
    // The panel's toggle goes through its three sizes: the factory shows on the two larger ones
    // (the window is wide enough for it there) and lies outside the single row of the smallest.
    TImgBtn *toggle = browser->StatusBar.btnCleanScreenToggleDown;
    ASSERT_TRUE(toggle && toggle->isVisible());
    QSet<int> modesSeen;
    for (int step = 0; step < 3; ++step) {
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(toggle->width() / 2, toggle->height() / 2));
        QCoreApplication::processEvents();
        const int mode = browser->Layout->iControlPanelMode;
        modesSeen << mode;
        const QRect inPanel(factory->mapTo(panel, QPoint(0, 0)), factory->size());
        const bool seen = factory->isVisible() && panel->rect().contains(inPanel);
        if (mode == 1) {
            EXPECT_FALSE(seen) << "mode 1";
            continue;
        }
        ASSERT_TRUE(seen) << "mode " << mode;
        // A picture of its own, drawn within the factory's bounds, and not a blank one.
        const QImage picture = factory->Picture().toImage();
        ASSERT_FALSE(picture.isNull()) << "mode " << mode;
        EXPECT_LE(factory->Picture().deviceIndependentSize().toSize().height(), factory->height()) << "mode " << mode;
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                inked += qAlpha(picture.pixel(x, y)) > 128;
        EXPECT_GT(inked, picture.width() * picture.height() / 4) << "mode " << mode;
        EXPECT_NE(ControlHint(factory), QString());
    }
    EXPECT_EQ(modesSeen, QSet<int>({ 1, 2, 3 }));

    // On the full panel a click on the factory makes a button of the page shown.
    while (browser->Layout->iControlPanelMode != 3)
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(toggle->width() / 2, toggle->height() / 2));
    ASSERT_TRUE(factory->isVisible());
    ASSERT_FALSE(fav->FavIB[1]);
    QTest::mouseClick(factory, Qt::LeftButton, {}, QPoint(factory->width() / 2, factory->height() / 2));
    ASSERT_TRUE(waitFor([&] { return !fav->FavIB[1].isNull(); }, 5000));
    EXPECT_EQ(fav->FavIB[1]->sURL, url(QStringLiteral("/one")));
    EXPECT_TRUE(fav->FavIB[1]->isVisible());
}
