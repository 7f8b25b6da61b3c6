// The preference pages in a real window: every preference control, driven as a person drives
// it, writes its key to uprf.ini at once and shows the stored value again at the next start;
// the spin, combo and folder rules at their edges; the file-action list; the tabs and the
// dialogs and switches the pages open.
#include "support/browserfixture.h"

#include "downloads/downloadsmodule.h"
#include "foundation/basiccontrols.h"
#include "foundation/pagecontrol.h"
#include "foundation/startupglobals.h"
#include "foundation/imgbtn.h"
#include "foundation/warnonce.h"
#include "mainwindow/mastertimer.h"
#include "platform/registry.h"
#include "protection/protectionmodule.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// How drive() changes a control. Click hits the left end, where the mark or dot is drawn. SpinUp
// and SpinDown hit the top and bottom edge, NextItem presses the Down key, and Browse answers the
// folder dialog. shown() branches on it too, because a spin or a folder button does not display
// its value itself.
enum class Drive { Click, SpinUp, SpinDown, NextItem, Browse };

// One preference control: the sub-page it lies on, how a person changes it, the key that
// holds it and the value stored afterwards. The controls start from a file that holds the
// opposite of each value (see PreferencePagesTest::startValues).
struct PrefRow
{
    // Name of the sheet, as selectPage() looks for it. drive(), shown() and expected() do not read
    // it, so a test that has already opened the sheet can leave it empty.
    const char *page;
    const char *control;
    Drive drive;
    const char *section;
    const char *key;
    // For Browse this is a folder below folderRoot() with its trailing slash: "media/" stands for
    // the whole path ending in "chosen/media/". For the other kinds it is the exact text read back
    // from the file. Rows whose key the test compares itself leave it empty.
    const char *stored;
};

// The order of the rows matters. The delay button must come before the spin: the key starts at 0,
// the button stores 40, and one step up then stores 41. The folder rows come last because the test
// expects the last dialog shown to be a folder dialog. DntShwAFrz4Evr has the opposite sense of
// its box, so the click that clears the box stores 1.
const PrefRow kRows[] = {
    // Check boxes and radio buttons of the shared handler.
    { "tsTricks", "cbNonStandardAltKeyShortsDisabled", Drive::Click, "prf", "NnStAltKSx1", "0" },
    { "tsTricks", "cbNonStandardCtrlKeyShortsDisabled", Drive::Click, "prf", "NnStCtrKSx2", "0" },
    { "tsTricks", "cbNonStandardFuncKeyShortsDisabled", Drive::Click, "prf", "NnStFunKSx3", "0" },
    { "tsPopups", "cbKillAllFlashWithAdBlocker", Drive::Click, "prf", "klflshwads", "0" },
    { "tsPopups", "cbEvilInstallIntercept", Drive::Click, "prf", "EEvIsCptr", "1" },
    { "tsGeneralPrefs", "cbxEnableQuickLoad", Drive::Click, "prf", "DpQkLdIon", "1" },
    { "tsGeneralPrefs", "cbCheckForCorvalUpdates", Drive::Click, "prf", "CkdUdtsAu", "1" },
    { "tsTricks", "cbxDisableInternetMouseKeybOnSecure", Drive::Click, "prf", "ImwsDsOSec", "1" },
    { "tsTricks", "cbxBackOnBackspace", Drive::Click, "prf", "NvBkOBkpc", "1" },
    { "tsTricks", "cbGenerateThumbs", Drive::Click, "prf", "GnPgThbs", "1" },
    { "tsFlaggerGestures", "cbxAlertWhenFlaggedWordsFound", Drive::Click, "prf", "AlrWhFlgWFd", "1" },
    { "tsFoldersAntifreeze", "cbxEnableCorvalAntifreeze", Drive::Click, "wonce", "DntShwAFrz4Evr", "1" },
    { "tsTricks", "rbShowLargerFloatingPreviews", Drive::Click, "prf", "LgrFltgPrvs", "1" },
    { "tsTricks", "rbShowPreviewsDelaySpecified", Drive::Click, "prf", "TbThbPrvDelai", "40" },
    { "tsTricks", "spinThumbDelay", Drive::SpinUp, "prf", "TbThbPrvDelai", "41" },
    { "tsGeneralPrefs", "cbxOnlyAnimateWhilePageIsLoading", Drive::Click, "prf", "OnyAnWvOnPPrg", "1" },
    { "tsTricks", "cbxStopLoadingOnAddrBarInteraction", Drive::Click, "prf", "StpLodOnAdBInt", "1" },
    { "tsGeneralPrefs", "cbxReverseGradient", Drive::Click, "prf", "TBRvrsCrs", "1" },
    { "tsGeneralPrefs", "cbxReverseAnimDirection", Drive::Click, "prf", "TBRvrsADrc", "1" },
    { "tsFoldersAntifreeze", "chkbxLaunchNewsfeedInNewTab1", Drive::Click, "prf", "LaNfdNTb", "1" },
    { "tsFoldersAntifreeze", "chkbxNewsfeedInCautious", Drive::Click, "prf", "LaNfCautMd", "1" },
    { "tsPopups", "cbBringPopsToFrontWhenDoneLoading1", Drive::Click, "prf", "BrgPpsFrntDn", "1" },
    { "tsTricks", "cbClosedCapdTabsOnBackBtn1", Drive::Click, "prf", "ClsCpdTbOnBk", "1" },
    { "tsTricks", "cbGoBackAfterClosingCapdPopOrImage1", Drive::Click, "prf", "BkAftClsCpdPp", "1" },
    { "tsTricks", "cbGoBackAfterClosingCapdContextMenuSrch1", Drive::Click, "prf", "BkAftClsCtxSch", "1" },
    { "tsTricks", "cbBringCapdTabsToFrontWhenDone1", Drive::Click, "prf", "BrgCpdPpFrt", "1" },
    { "tsMediaFileActions", "cbShowFileActionPrefDlg1", Drive::Click, "prf", "ShwActFlDlg", "1" },
    { "tsTricks", "cbBringUpDoubleClickImageMenu", Drive::Click, "prf", "UDbCPcMu", "1" },
    { "tsTricks", "cbBringUpDoubleClickTextMenu", Drive::Click, "prf", "UDbCTxMu", "1" },
    { "tsGeneralPrefs", "cbShowPageTitleOnTitleBar", Drive::Click, "prf", "ShTonTBr", "1" },
    { "tsGeneralPrefs", "cbShowHints", Drive::Click, "prf", "ApHntsOn", "1" },
    { "tsGeneralPrefs", "cbPointAutoPosition", Drive::Click, "prf", "PtrAutoPos", "1" },
    { "tsMediaFileActions", "cbUseCorvalDLMgr", Drive::Click, "prf", "DoDMgAct", "1" },
    { "tsGeneralPrefs", "cbShowUsernameOrNickOnTitlebar", Drive::Click, "prf", "Unamnicktitl", "1" },
    // Combo boxes: the next item, stored in milliseconds.
    { "tsFoldersAntifreeze", "comboInitialAntifreezeMinutes", Drive::NextItem, "prf", "InitCAgRspCk", "90000" },
    { "tsFoldersAntifreeze", "comboIgnoreAWhileMinutes", Drive::NextItem, "prf", "AWhlCAgRspCk", "240000" },
    // Folder choosers: the folder dialog answers without a trailing separator.
    { "tsFoldersAntifreeze", "btnBrowseFolderDlgMgr", Drive::Browse, "prf", "defsvfdr", "downloads/" },
    { "tsFoldersAntifreeze", "btnBrowseFolderSavePicsAs", Drive::Browse, "prf", "usrchspsaf", "savepics/" },
    { "tsFoldersAntifreeze", "btnBrowserFolderCorvalSlideshow", Drive::Browse, "prf", "dsspfldr1", "slides/" },
    { "tsFoldersAntifreeze", "btnBrowseFolderSaveMediaAs", Drive::Browse, "prf", "UFd4sMas", "savemedia/" },
    { "tsFoldersAntifreeze", "btnBrowseFolderDMedia", Drive::Browse, "prf", "UFdDlfMda", "media/" },
    { "tsFoldersAntifreeze", "btnBrowseFolderPicStore", Drive::Browse, "prf", "UF4DPcStr1", "picstore/" },
    { "tsFoldersAntifreeze", "btnBrowseFolderWPDocs", Drive::Browse, "prf", "UF4CwpDcs1", "wpdocs/" },
};

// The edit box a folder button fills.
const char *editOf(const char *button)
{
    // Each Browse row of the table needs its pair here, since shown() reads the text of the edit
    // box found under this name without checking that there is one.
    static const std::pair<const char *, const char *> pairs[] = {
        { "btnBrowseFolderDlgMgr", "edFolderDLMgr" },
        { "btnBrowseFolderSavePicsAs", "edFolderSavePicsAs" },
        { "btnBrowserFolderCorvalSlideshow", "edFolderCorvalSlideshow" },
        { "btnBrowseFolderSaveMediaAs", "edFolderSaveMediaAs" },
        { "btnBrowseFolderDMedia", "edFolderDMedia" },
        { "btnBrowseFolderPicStore", "edFolderPicStore" },
        { "btnBrowseFolderWPDocs", "edFolderWPDocs" },
    };
    // qstrcmp compares the characters. Comparing the pointers would depend on whether equal
    // literals share one address.
    for (const auto &[b, e] : pairs)
        if (qstrcmp(b, button) == 0)
            return e;
    return nullptr;
}

// Gives the raw bytes, so that a comparison before and after an action also notices a rewrite that
// changes just the order or the spacing. A file that cannot be opened gives an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Drives the preference pages through mouse and key events and checks the result in the file on
// disk. A test writes the file first, then creates the window, calls openPreferences() and
// selectPage(), and after that uses drive(). The window must come after the file, because the
// controls take their first values from what is stored at the start.
class PreferencePagesTest : public BrowserWindowTest
{
protected:
    // A file whose values are the opposite of what the table stores.
    QStringList startValues() const
    {
        // A box has to start in the opposite state, because a click toggles it: a key that should
        // end as 1 starts as 0, and the four that should end as 0 start as 1. The antifreeze,
        // combo and folder keys are not set here, so their rows start from the program's own
        // defaults.
        return { "NnStAltKSx1=1",  "NnStCtrKSx2=1",  "NnStFunKSx3=1",   "klflshwads=1",     "EEvIsCptr=0",
                 "DpQkLdIon=0",    "CkdUdtsAu=0",    "ImwsDsOSec=0",    "NvBkOBkpc=0",      "GnPgThbs=0",
                 "AlrWhFlgWFd=0",  "LgrFltgPrvs=0",  "TbThbPrvDelai=0", "OnyAnWvOnPPrg=0",  "StpLodOnAdBInt=0",
                 "TBRvrsCrs=0",    "TBRvrsADrc=0",   "TBAnNoYSpe=2",    "LaNfdNTb=0",       "LaNfCautMd=0",
                 "BrgPpsFrntDn=0", "ClsCpdTbOnBk=0", "BkAftClsCpdPp=0", "BkAftClsCtxSch=0", "BrgCpdPpFrt=0",
                 "ShwActFlDlg=0",  "UDbCPcMu=0",     "UDbCTxMu=0",      "ShTonTBr=0",       "ApHntsOn=0",
                 "PtrAutoPos=0",   "DoDMgAct=0",     "Unamnicktitl=0" };
    }

    // The window shown, its start-up over, and the preference pages open.
    void openPreferences()
    {
        // Start-up has to be over before the click, and before a test takes a copy of the file,
        // since starting writes some keys itself. A failing ASSERT in this helper leaves the
        // helper alone; the calling test carries on.
        showAndFinishStartup();
        QTest::mouseClick(browser->ControlPanel.btnUserPrefs, Qt::LeftButton, {}, browser->ControlPanel.btnUserPrefs->rect().center());
        ASSERT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->Panels.tsQuickSettings);
        ASSERT_TRUE(browser->Layout->PowerToolsOpen());
    }
    // A click on a sub-page's tab.
    void selectPage(const QString &name)
    {
        // Looks for the sheet by object name, not by caption, and clicks the middle of its tab, so
        // the page changes the way it does for a person. With an unknown name nothing is clicked
        // and the check below fails.
        TPageControl *pages = browser->Panels.pcUserPrefs;
        for (int i = 0; i < pages->PageCount(); ++i)
            if (pages->widget(i)->objectName() == name)
                QTest::mouseClick(pages, Qt::LeftButton, {}, pages->TabRect(i).center());
        ASSERT_EQ(pages->ActivePage()->objectName(), name);
    }
    QString value(const char *section, const char *key) const
    {
        // Opens the file anew at each call, so the answer is what has reached the disk and not
        // what the window holds in memory. The fallback text tells a key that is absent from one
        // that is stored empty.
        return TMemIniFile(prefsPath())
            .ReadString(QLatin1String(section), QLatin1String(key), QStringLiteral("(missing)"));
    }
    // What the control shows (the spin's number is its label's).
    QString shown(const PrefRow &row) const
    {
        // The kind of drive is looked at first, because for spins and folder buttons the value is
        // displayed by another widget. Of the rest, a name that belongs to a combo box gives its
        // current text, and what remains must be a check box or radio button.
        const QString name = QLatin1String(row.control);
        if (row.drive == Drive::SpinUp || row.drive == Drive::SpinDown)
            return browser->PrefPages.lblThumbDelay->text();
        if (row.drive == Drive::Browse)
            return browser->findChild<QLineEdit *>(QLatin1String(editOf(row.control)))->text();
        if (auto *combo = browser->findChild<QComboBox *>(name))
            return combo->currentText();
        return browser->findChild<QAbstractButton *>(name)->isChecked() ? QStringLiteral("ticked")
                                                                        : QStringLiteral("clear");
    }
    void drive(const PrefRow &row)
    {
        // The control is found by name anywhere below the browser window. Its sheet should have
        // been selected before, as the input is meant for a control that is showing.
        QWidget *w = browser->findChild<QWidget *>(QLatin1String(row.control));
        ASSERT_NE(w, nullptr);
        switch (row.drive) {
        case Drive::Click:
            // On the check mark or radio dot.
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
            break;
        case Drive::SpinUp:
            // Two pixels below the top edge lies in the upper half, which counts up; the SpinDown
            // case mirrors this from the bottom edge.
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, 2));
            break;
        case Drive::SpinDown:
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() - 2));
            break;
        case Drive::NextItem:
            w->setFocus();
            // On a closed combo box the Down key moves the selection by one item without opening
            // the list, so the value stored depends on the item selected at the start.
            QTest::keyClick(w, Qt::Key_Down);
            break;
        case Drive::Browse: {
            // The answer must be queued before the click: the dialog is modal, so the click does
            // not return until the dialog has been answered.
            ModalAnswer answer;
            answer.result = 1;
            // chopped(1) takes off the trailing slash, so "media/" is answered as
            // ".../chosen/media". expected() keeps the slash, and so the row passes only if the
            // page adds the separator before it stores the folder.
            answer.text = folderRoot() + QString::fromLatin1(row.stored).chopped(1);
            ModalSeam::pushAnswer(answer);
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
            break;
        }
        }
    }
    QString expected(const PrefRow &row) const
    {
        // The file holds the full path of a chosen folder, while the table can hold just its last
        // part, because the root differs with the test's directory tree.
        return row.drive == Drive::Browse ? folderRoot() + QLatin1String(row.stored) : QLatin1String(row.stored);
    }
    QString folderRoot() const { return tree->path(QStringLiteral("chosen/")); }
};

// One table of controls and keys: each control written at once, and shown again at the next start.
TEST_F(PreferencePagesTest, EachControlWritesItsKeyAndTheNextStartShowsIt)
{
    // The values must be in the file before create(), as the window reads them while it starts.
    writePrefs(startValues());
    create();
    openPreferences();
    // The double-click menus start as stored (off here) and follow their boxes at once.
    const TMasterTimerState &timerState = browser->MasterTimer->state;
    // timerState refers into the window made by create(). It is read up to recreate() and not
    // after it, when a new window has taken the place of this one.
    EXPECT_FALSE(timerState.bImageDblClickMenuOn);
    EXPECT_FALSE(timerState.bWordDblClickMenuOn);
    // Choosing the pages that fill themselves writes nothing.
    const QByteArray before = fileBytes(prefsPath());
    // These pages are filled when they are chosen, and filling a combo or ticking a box can set
    // off the same signals as a person's change. The bytes must stay equal, or merely looking at a
    // page would alter the preferences. The copy is taken after start-up, whose own writes do not
    // count.
    for (const char *page : { "tsMediaFileActions", "tsFoldersAntifreeze", "tsPopups", "tsFlaggerGestures" })
        selectPage(QLatin1String(page));
    EXPECT_EQ(fileBytes(prefsPath()), before);

    QHash<QString, QString> shownAfterChange;
    for (const PrefRow &row : kRows) {
        SCOPED_TRACE(row.control);
        selectPage(QLatin1String(row.page));
        drive(row);
        // Read straight after the input, with no wait and no closing of the window, which is what
        // proves that the key is written at once.
        EXPECT_EQ(value(row.section, row.key), expected(row)) << row.key;
        // Kept per control right after its own change. A later row that disturbed an earlier
        // control would make the comparison after the restart fail.
        shownAfterChange.insert(QLatin1String(row.control), shown(row));
    }
    // The folders' derived folders follow.
    EXPECT_EQ(sHarvestedDir, folderRoot() + QStringLiteral("picstore/Corval Harvested/"));
    EXPECT_EQ(sWPAutosaveDir, folderRoot() + QStringLiteral("wpdocs/Autosaved/"));
    EXPECT_EQ(browser->Downloads->DownloadFolder(), folderRoot() + QStringLiteral("downloads/"));
    // Holds because the folder rows end the table, so the last dialog recorded is theirs.
    EXPECT_EQ(ModalSeam::shown().last().title, QStringLiteral("Select Folder"));
    EXPECT_TRUE(timerState.bImageDblClickMenuOn);
    EXPECT_TRUE(timerState.bWordDblClickMenuOn);

    // The next start: the controls show what was stored.
    recreate();
    openPreferences();
    // Nothing is driven in this round. The controls must reach the same display from the file
    // alone: the spin's label shows 41 again, and the delay button is ticked because the stored
    // delay is not 0.
    for (const PrefRow &row : kRows) {
        SCOPED_TRACE(row.control);
        selectPage(QLatin1String(row.page));
        EXPECT_EQ(shown(row), shownAfterChange.value(QLatin1String(row.control)));
    }
}

TEST_F(PreferencePagesTest, SpinButtonsWrapAndTheDelayButtonAlwaysStores40)
{
    writePrefs({ QStringLiteral("TbThbPrvDelai=77"), QStringLiteral("sDisPgTx=abc") });
    create();
    openPreferences();
    selectPage(QStringLiteral("tsTricks"));
    EXPECT_EQ(browser->PrefPages.lblThumbDelay->text(), QStringLiteral("77"));
    // These rows serve drive() alone, so the page is empty; the spin rows also leave out the
    // stored value, since each step gives another one.
    const PrefRow instantly { "", "rbShowPreviewsInstantly", Drive::Click, "prf", "TbThbPrvDelai", "0" };
    const PrefRow delayed { "", "rbShowPreviewsDelaySpecified", Drive::Click, "prf", "TbThbPrvDelai", "40" };
    const PrefRow up { "", "spinThumbDelay", Drive::SpinUp, "prf", "TbThbPrvDelai", "" };
    const PrefRow down { "", "spinThumbDelay", Drive::SpinDown, "prf", "TbThbPrvDelai", "" };
    drive(instantly);
    EXPECT_EQ(value("prf", "TbThbPrvDelai"), QStringLiteral("0"));
    EXPECT_TRUE(browser->PrefPages.spinThumbDelay->isHidden());
    // The stored 77 was replaced by 0 when previews were made instant, and the delay button does
    // not bring it back: it stores 40. The step down that follows therefore gives 39, in the file
    // as well as in the tab strip's own copy.
    drive(delayed);
    EXPECT_EQ(value("prf", "TbThbPrvDelai"), QStringLiteral("40"));
    EXPECT_EQ(browser->PrefPages.lblThumbDelay->text(), QStringLiteral("40"));
    drive(down);
    EXPECT_EQ(value("prf", "TbThbPrvDelai"), QStringLiteral("39"));
    EXPECT_EQ(browser->TabStrip.iTabThumbDelay, 39);

    // 99 up gives 1 and stores 1; 1 down gives 99.
    destroyWindows();
    // The label takes its first number from the file, so the upper edge is reached with a new
    // window and not with dozens of clicks. The spin runs from 1 to 99 and steps over 0, which is
    // the value the instant button stores.
    writePrefs({ QStringLiteral("TbThbPrvDelai=99") });
    create();
    openPreferences();
    selectPage(QStringLiteral("tsTricks"));
    drive(up);
    EXPECT_EQ(browser->PrefPages.lblThumbDelay->text(), QStringLiteral("1"));
    EXPECT_EQ(value("prf", "TbThbPrvDelai"), QStringLiteral("1"));
    drive(down);
    EXPECT_EQ(value("prf", "TbThbPrvDelai"), QStringLiteral("99"));

    // The discard count steps its label (a text that is no number counts as 10) and writes
    // nothing at once.
    destroyWindows();
    writePrefs({ QStringLiteral("sDisPgTx=abc") });
    create();
    openPreferences();
    selectPage(QStringLiteral("tsFoldersAntifreeze"));
    const QByteArray before = fileBytes(prefsPath());
    // The stored "abc" counts as 10, so one click up shows 11, and the two clicks down that follow
    // go through 10 to 9. Ending below the start shows that both halves of the spin work.
    QTest::mouseClick(browser->FeaturePages.spinHarvestDiscard, Qt::LeftButton, {}, QPoint(4, 2));
    EXPECT_EQ(browser->FeaturePages.lblEditDiscard->text(), QStringLiteral("11"));
    QTest::mouseClick(browser->FeaturePages.spinHarvestDiscard, Qt::LeftButton, {},
                      QPoint(4, browser->FeaturePages.spinHarvestDiscard->height() - 2));
    QTest::mouseClick(browser->FeaturePages.spinHarvestDiscard, Qt::LeftButton, {},
                      QPoint(4, browser->FeaturePages.spinHarvestDiscard->height() - 2));
    EXPECT_EQ(browser->FeaturePages.lblEditDiscard->text(), QStringLiteral("9"));
    // Unlike the thumbnail delay, this number lives in its label until later, so three clicks must
    // leave the file as it was.
    EXPECT_EQ(fileBytes(prefsPath()), before);
}

// Stored milliseconds not in a combo's list select "1.0" and "5"; the filling writes nothing
// and empty folder keys show the folders in use.
TEST_F(PreferencePagesTest, UnlistedMillisecondsAndEmptyFoldersShowTheDefaults)
{
    // 45000 ms would be three quarters of a minute and 5000 ms five seconds, and neither is in its
    // list. The "5" expected below is thus the default item and not a reading of the stored 5000.
    writePrefs({ QStringLiteral("InitCAgRspCk=45000"), QStringLiteral("AWhlCAgRspCk=5000") });
    // Loading and creating are separate steps here, so that the file can be edited between them:
    // the folder key is emptied after the load and before the windows read it.
    loadPrefs();
    // The start fills five folder keys itself; these two stay empty.
    ChangeIniFileLocked(prefsPath(), [](TMemIniFile &ini) {
        ini.WriteString(QStringLiteral("prf"), QStringLiteral("UF4DPcStr1"), QString());
        // The key says that the antifreeze is not to be shown, so true must appear as a cleared
        // box.
        ini.WriteBool(QStringLiteral("wonce"), QLatin1String(kNeverShowAntifreezeKey), true);
        return true;
    });
    createWindows();
    openPreferences();
    const QByteArray before = fileBytes(prefsPath());
    selectPage(QStringLiteral("tsFoldersAntifreeze"));
    EXPECT_EQ(browser->PrefPages.comboInitialAntifreezeMinutes->currentText(), QStringLiteral("1.0"));
    EXPECT_EQ(browser->PrefPages.comboIgnoreAWhileMinutes->currentText(), QStringLiteral("5"));
    EXPECT_FALSE(browser->PrefPages.cbxEnableCorvalAntifreeze->isChecked());
    EXPECT_EQ(browser->PrefPages.edFolderPicStore->text(), sMyPicturesDir);
    EXPECT_EQ(browser->PrefPages.edFolderWPDocs->text(), sWPDocsDir);
    EXPECT_EQ(fileBytes(prefsPath()), before);
    // A cancelled folder dialog changes nothing.
    QTest::mouseClick(browser->PrefPages.btnBrowseFolderWPDocs, Qt::LeftButton, {}, QPoint(4, 4));
    // No answer was queued, so the dialog counts as cancelled. Checking its kind proves that the
    // click did open it; without that, an unchanged file would say nothing.
    EXPECT_EQ(ModalSeam::shown().last().kind, QStringLiteral("folder"));
    EXPECT_EQ(fileBytes(prefsPath()), before);
}

TEST_F(PreferencePagesTest, FileActionListShowsTheStoredActions)
{
    const QString key = QStringLiteral("Software\\Corvalon\\tester\\FileAssociations\\");
    using Registry::Hive;
    // The value without a name under an extension's key holds the number of the action, and "p"
    // holds the program. They are written before the window exists, so the list finds them when
    // its page is filled.
    ASSERT_TRUE(Registry::writeInteger(Hive::CurrentUser, key + QStringLiteral(".mp3"), QString(), 100));
    ASSERT_TRUE(Registry::writeString(Hive::CurrentUser, key + QStringLiteral(".mp3"), QStringLiteral("p"),
                                      QStringLiteral("/usr/bin/mpv")));
    ASSERT_TRUE(Registry::writeInteger(Hive::CurrentUser, key + QStringLiteral(".pdf"), QString(), 150));
    ASSERT_TRUE(Registry::writeString(Hive::CurrentUser, key + QStringLiteral(".pdf"), QStringLiteral("p"),
                                      QStringLiteral("/usr/bin/evince")));
    // 7 is no number the list knows, so the row must read like one with nothing stored.
    ASSERT_TRUE(Registry::writeInteger(Hive::CurrentUser, key + QStringLiteral(".zip"), QString(), 7));
    writePrefs({});
    create();
    openPreferences();
    selectPage(QStringLiteral("tsMediaFileActions"));
    QTreeWidget *list = browser->PrefPages.ListViewMediaFiles;
    // The list has a fixed set of file types, and the checks below address rows by position.
    // Adding or removing a type shifts the row numbers 18, 25, 44 and 45.
    ASSERT_EQ(list->topLevelItemCount(), 46);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("aif"));
    EXPECT_EQ(list->topLevelItem(45)->text(1), QStringLiteral("Ogg Vorbis Multimedia"));
    const struct
    {
        // The name is the last part of the path: "/usr/bin/mpv" gives "mpv". Name and path stay
        // empty where the action starts no program, as for pdf, although a path is stored for it.
        int row;
        const char *action, *name, *path;
    } rows[] = {
        { 18, "Play/Open URL in selected program", "mpv", "/usr/bin/mpv" }, // mp3
        { 25, "Try to open it in a new tab", "", "" }, // pdf: no program for this action
        { 44, "(not specified)", "", "" }, // zip: an unknown action
        { 0, "(not specified)", "", "" }, // aif: nothing stored
    };
    for (const auto &r : rows) {
        QTreeWidgetItem *item = list->topLevelItem(r.row);
        SCOPED_TRACE(item->text(0).toStdString());
        EXPECT_EQ(item->text(2), QLatin1String(r.action));
        EXPECT_EQ(item->text(3), QLatin1String(r.name));
        EXPECT_EQ(item->text(4), QLatin1String(r.path));
    }
}

// The title bar's menu entry keeps the pages open and shows the first one; the button closes them.
TEST_F(PreferencePagesTest, TitleBarEntryKeepsThePagesOpenOnTheirFirstPage)
{
    writePrefs({});
    create();
    openPreferences();
    // Leaves the first page on purpose, so that the entry visibly has to bring it back.
    selectPage(QStringLiteral("tsTricks"));
    browser->Changetitlebarcolorandanimationsettings1->trigger();
    EXPECT_TRUE(browser->Layout->PowerToolsOpen());
    EXPECT_EQ(browser->Panels.pcPowerTools->ActivePage(), browser->Panels.tsQuickSettings);
    EXPECT_EQ(browser->Panels.pcUserPrefs->ActivePage(), browser->Panels.tsGeneralPrefs);
    // With the pages open this entry closes them, whereas the title bar's entry above left them
    // open. The last trigger then starts from the closed state and must open them on the same
    // first page.
    browser->PrefPages.CorvalUserOptions1->trigger();
    EXPECT_FALSE(browser->Layout->PowerToolsOpen());
    browser->Changetitlebarcolorandanimationsettings1->trigger();
    EXPECT_TRUE(browser->Layout->PowerToolsOpen());
    EXPECT_EQ(browser->Panels.pcUserPrefs->ActivePage(), browser->Panels.tsGeneralPrefs);
}

TEST_F(PreferencePagesTest, DialogButtonsBottomBarAndInternetOptions)
{
    writePrefs({});
    create();
    openPreferences();
    selectPage(QStringLiteral("tsTricks"));
    // The warn-once settings, modal inside the bracket; Save writes its keys.
    ModalAnswer save;
    // Result 1 stands for Save, and paths carries the keys of the warnings to be switched off. The
    // key is looked up by its code, so the test does not depend on its spelling.
    save.result = 1;
    save.paths = { QLatin1String(WarnOnceForCode(501)->key) };
    ModalSeam::pushAnswer(save);
    QTest::mouseClick(browser->PrefPages.btnOptOutSettings, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(ModalSeam::shown().last().title, QStringLiteral("Corvalon Second Chance Warning Settings       "));
    EXPECT_EQ(value("wonce", WarnOnceForCode(501)->key), QStringLiteral("1"));
    // The marks are raised while the dialog is up and must be down again afterwards, or the
    // program would go on behaving as if a dialog of its own were open.
    EXPECT_FALSE(bOwnDialogShowing);
    EXPECT_FALSE(bOwnWindowOpening);
    EXPECT_FALSE(browser->Marks.bModalUIUp);
    QTest::mouseClick(browser->PrefPages.btnSessionLauncherSettings, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(bOwnDialogShowing);

    // The bottom bar goes off and on, and its key follows.
    const int bottom = browser->Panels.pnlBigBottom->height();
    // The first click must find the bar switched on. The big panel is compared with its height
    // before the click, so just the 32 pixels of the bar count: it loses them with the bar and
    // gets them back with the second click.
    QTest::mouseClick(browser->StatusBar.btnControlBottomOnOFF, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(browser->StatusBar.btnControlBottomOnOFF->Tag(), 0);
    EXPECT_EQ(browser->Panels.pnlBottomControls->height(), 0);
    EXPECT_EQ(browser->Panels.pnlBigBottom->height(), bottom - 32);
    EXPECT_EQ(value("prf", "bctls"), QStringLiteral("0"));
    QTest::mouseClick(browser->StatusBar.btnControlBottomOnOFF, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(browser->StatusBar.btnControlBottomOnOFF->Tag(), 1);
    EXPECT_EQ(browser->Panels.pnlBottomControls->height(), 32);
    EXPECT_EQ(browser->Panels.pnlBigBottom->height(), bottom);
    EXPECT_EQ(value("prf", "bctls"), QStringLiteral("1"));

    // The internet options: the default level for new tabs is chosen there.
    ModalAnswer jungle;
    jungle.result = 1;
    // The index is the level chosen in the dialog, and accepting it shows up as the tag of the
    // security button.
    jungle.index = 1;
    ModalSeam::pushAnswer(jungle);
    browser->PrefPages.InternetOptions1->trigger();
    EXPECT_EQ(ModalSeam::shown().last().title, QStringLiteral("Corvalon Internet Options"));
    EXPECT_EQ(browser->ControlPanel.btnSetSecurityMode->Tag(), 1);
    ModalAnswer cancel;
    // Result 2 cancels. The index is 5 so that a level taken over in spite of that would show: the
    // tag must still be 1 from the accepted dialog.
    cancel.result = 2;
    cancel.index = 5;
    ModalSeam::pushAnswer(cancel);
    browser->PrefPages.InternetOptions1->trigger();
    EXPECT_EQ(browser->ControlPanel.btnSetSecurityMode->Tag(), 1);
}

// No button of a preference page lies over another one of the same page (each stays reachable).
TEST_F(PreferencePagesTest, NoButtonOfAPageCoversAnother)
{
    writePrefs({});
    create();
    TPageControl *pages = browser->Panels.pcUserPrefs;
    for (int p = 0; p < pages->PageCount(); ++p) {
        QWidget *page = pages->widget(p);
        // Direct children are enough and also necessary: geometry() is relative to the parent, so
        // rectangles can be compared between siblings only.
        const QList<TImgBtn *> buttons = page->findChildren<TImgBtn *>(Qt::FindDirectChildrenOnly);
        // Starting j after i takes each pair once and does not compare a button with itself.
        // Buttons that merely touch pass, as adjoining rectangles share no pixel.
        for (int i = 0; i < buttons.size(); ++i)
            for (int j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(buttons[i]->geometry().intersects(buttons[j]->geometry()))
                    << page->objectName().toStdString() << ": " << buttons[i]->objectName().toStdString() << " and "
                    << buttons[j]->objectName().toStdString();
    }
}

// Opened by its button, every row of each preference page shows above the bottom bar; the
// numbers of "Folders, Antifreeze" carry their captions; the nickname's sample shows on the
// title bar's second colour, not as a bare copy beside the field.
TEST_F(PreferencePagesTest, PagesShowEveryRowAndTheirCaptions)
{
    writePrefs({});
    create();
    openPreferences();
    TPageControl *pages = browser->Panels.pcUserPrefs;
    for (int p = 0; p < pages->PageCount(); ++p) {
        auto *page = qobject_cast<TTabSheet *>(pages->widget(p));
        pages->setActivePage(page);
        // Lets pending layout and resize events run first; otherwise the positions measured below
        // could be those from before the page was shown.
        QCoreApplication::processEvents();
        // The part of the page the tools area shows.
        const QRect shown = browser->Panels.tsQuickSettings->rect().intersected(
            QRect(page->mapTo(browser->Panels.tsQuickSettings, QPoint(0, 0)), page->size()));
        for (QWidget *w : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // isVisibleTo() asks whether the widget would show once its page does, so widgets the
            // program hid itself are left out. Those without a name are skipped because a failure
            // could not say which one it was.
            if (!w->isVisibleTo(page) || w->objectName().isEmpty())
                continue;
            // Both rectangles are in the coordinates of the tools area. QRect's bottom() is the
            // last row inside, top plus height minus 1, so a widget that ends exactly on the last
            // visible row passes.
            const QRect r(w->mapTo(browser->Panels.tsQuickSettings, QPoint(0, 0)), w->size());
            EXPECT_LE(r.bottom(), shown.bottom())
                << page->objectName().toStdString() << ": " << w->objectName().toStdString() << " is cut off";
        }
    }
    const struct
    {
        const char *label;
        const char *caption;
    } captions[] = {
        { "lblDiscardHarvested", "Discard harvested images if under" },
        { "lblDiscardKB2", "K" },
        { "lblNewsArchWks1", "Show/archive unsaved for" },
        { "lblNewsArchWks2", "wks" },
        { "lblSnooze", "Snooze Mins" },
    };
    for (const auto &c : captions) {
        // Searched from the sheet itself, so a caption that had moved to another page would not be
        // found.
        auto *label = browser->Panels.tsFoldersAntifreeze->findChild<QLabel *>(QLatin1String(c.label));
        ASSERT_NE(label, nullptr) << c.label;
        EXPECT_EQ(label->text(), QLatin1String(c.caption));
    }
    EXPECT_TRUE(browser->FeaturePages.cbMixers->isHidden());
    EXPECT_EQ(browser->PrefPages.shapeUsername2->geometry(), browser->PrefPages.lblNickName2->geometry());
    const QWidgetList order = browser->Panels.tsGeneralPrefs->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Qt draws siblings in the order of the child list, the later ones on top. The shape must come
    // first, or with the same geometry it would cover the name.
    EXPECT_LT(order.indexOf(browser->PrefPages.shapeUsername2), order.indexOf(browser->PrefPages.lblNickName2)); // under it
}
