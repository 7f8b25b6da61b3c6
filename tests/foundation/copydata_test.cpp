// The message conventions between the programs: caption rules, command texts, the main
// window's and the hidden form's receivers, and the window searches (on windows of this
// process, which the searches see like any other process's).
#include "copydatafixture.h"
#include "foundation/copydatamessages.h"
#include "foundation/corvalonmain.h"
#include "foundation/handoverreceivers.h"
#include "foundation/memini.h"
#include "foundation/startupglobals.h"
#include "foundation/windowsearch.h"
#include "platform/windirectory.h"

#include <QDir>

#include <stdexcept>
#include <unistd.h>

namespace {

// Takes the bytes exactly as given and adds no zero byte, so a test can build a message that is
// unterminated or has a zero in the middle. The fields not set here keep their defaults.
CopyDataMessage textMessage(const QByteArray &bytes, quint32 code = 0)
{
    CopyDataMessage m;
    m.dataCode = code;
    m.data = bytes;
    return m;
}

// Adds the closing zero byte that a sent frame carries, so "[sfl]" becomes six bytes of data. The
// text is read up to its first zero, so a message with an embedded zero has to go through the
// QByteArray overload with an explicit length.
CopyDataMessage textMessage(const char *text, quint32 code = 0)
{
    return textMessage(QByteArray(text).append('\0'), code);
}

} // namespace

// The name must stand in parentheses after a blank and end the trimmed caption. The first
// occurrence decides: in "Corvalon - Page (bob)     (bob)" the first " (bob)" ends at character 21
// of 31, so the caption fails although it also ends with the suffix.
TEST(CaptionRulesTest, UserSuffixMatchesOnlyAtTheEndAndOnlyOnce)
{
    const struct
    {
        const char *caption;
        const char *user;
        bool match;
    } rows[] = {
        { "Corvalon     (bob)", "bob", true },
        { "  Corvalon Main [sfl]     (bob) \r\n", "bob", true }, // trimmed first
        { "frmCorvalAssist     (bob)", "bob", true },
        { "Corvalon Main     (bobx)", "bob", false }, // a longer user name
        { "Corvalon Main     (bo)", "bob", false },
        { "xbobx", "bob", false }, // two characters longer than the name, no suffix
        { "(bob)", "bob", false }, // no blank before the parenthesis
        { "Corvalon - Page (bob)     (bob)", "bob", false }, // first occurrence not at the end
        { "Corvalon (bob) x", "bob", false },
        { "Corvalon     (Bob)", "bob", false }, // names are compared exactly
        { "Corvalon     ()", "", true },
        { "", "bob", false },
    };
    // The rows use EXPECT and print their caption and user, so one run reports every failing row
    // instead of stopping at the first.
    for (const auto &r : rows)
        EXPECT_EQ(CaptionHasUserSuffix(QString::fromUtf8(r.caption), QString::fromUtf8(r.user)), r.match)
            << r.caption << " / " << r.user;
}

// Both marks are compared exactly, including case and the number of dots. The launcher caption has
// to equal the whole trimmed text, so a caption with a user suffix is not the launcher's.
TEST(CaptionRulesTest, MarksAndLauncherCaption)
{
    EXPECT_TRUE(CaptionHasPrestartedMark(QStringLiteral("Corvalon Main [sfl]     (bob)")));
    EXPECT_FALSE(CaptionHasPrestartedMark(QStringLiteral("Corvalon Main [SFL]     (bob)")));
    EXPECT_TRUE(CaptionHasWaitingMark(QStringLiteral("Corvalon CVN Waiting...     (bob)")));
    EXPECT_FALSE(CaptionHasWaitingMark(QStringLiteral("Corvalon CVN Waiting..     (bob)")));
    EXPECT_TRUE(CaptionIsLauncherCaption(QStringLiteral("Corvalon Main")));
    EXPECT_TRUE(CaptionIsLauncherCaption(QStringLiteral(" \tCorvalon Main  ")));
    EXPECT_FALSE(CaptionIsLauncherCaption(QStringLiteral("Corvalon Main     (bob)")));
    EXPECT_FALSE(CaptionIsLauncherCaption(QStringLiteral("corvalon main")));
}

// TakeUserFromCaption changes its second argument in place and has three outcomes: a new name, the
// earlier name kept, or an empty string. The before column is "x" where kept and cleared must be
// told apart.
TEST(CaptionRulesTest, UserFromCaptionTakesTheTextInTheLastParentheses)
{
    const struct
    {
        const char *caption;
        const char *before;
        const char *after;
    } rows[] = {
        { "Corvalon     (bob)", "x", "bob" },
        { "Corvalon - Foo (bar) page     (alice)", "", "alice" }, // a "(" in the page title
        { "Corvalon - Foo (bar page     (alice)", "", "alice" },
        { "a(b)", "", "b" },
        { "  Corvalon   (bob)  ", "", "bob" },
        { "x ( bob )", "", " bob " }, // the text is taken as it stands
        { "Corvalon     ()", "x", "x" }, // blank: no user, the earlier one stays
        { "Corvalon     (   )", "x", "x" },
        { "(bob)", "x", "x" }, // the only "(" is the first character: not scanned
        { "Corvalon", "x", "" }, // no "(": cleared
        { "Corvalon (bob", "x", "" }, // does not end with ")": cleared
        { "Corvalon bob)", "x", "" },
    };
    for (const auto &r : rows) {
        // Seeded again for each row, because the function reads and writes this variable and a
        // name left by the previous row would hide a "kept" result.
        QString user = QString::fromUtf8(r.before);
        TakeUserFromCaption(QString::fromUtf8(r.caption), user);
        EXPECT_EQ(user, QString::fromUtf8(r.after)) << r.caption;
    }
}

// Codes 1 to 3 put the process id after three blanks, while 11 to 15, 31 and 32 give fixed
// five-character texts, the last two padded with two blanks. The other codes listed give an empty
// text.
TEST(CopyDataTextsTest, CleanupHelperCommandsByteForByte)
{
    const struct
    {
        int code;
        const char *text;
    } rows[] = { { 1, "d1   123" }, { 2, "d+   123" }, { 3, "d-   123" }, { 11, "die11" }, { 12, "die12" },
                 { 13, "die13" },   { 14, "die14" },   { 15, "die15" },   { 31, "dru  " }, { 32, "drd  " },
                 { 0, "" },         { 4, "" },         { 8, "" },         { 10, "" },      { 16, "" },
                 { 998, "" },       { 7471, "" },      { 7488, "" } };
    for (const auto &r : rows)
        EXPECT_EQ(SweepwardenCommandText(r.code, 123), QString::fromLatin1(r.text)) << r.code;

    // A three-digit process id: eight characters, the zero byte, byte count 9.
    const CopyDataFrame frame = BuildCopyDataFrame(SweepwardenCommandText(1, 123));
    EXPECT_EQ(frame.dataCode, 0u);
    EXPECT_EQ(frame.byteCount, 9u);
    // The length is spelled out because a QByteArray made from a plain literal stops before the
    // zero byte and would hold eight bytes instead of nine.
    EXPECT_EQ(frame.data, QByteArray("d1   123\0", 9));
    EXPECT_EQ(SweepwardenCommandText(2, ::getpid()), QStringLiteral("d+   %1").arg(::getpid()));
}

TEST(CopyDataTextsTest, FrameAndReceivedTextKeepToTheByteCount)
{
    // Even a null string makes a one-byte frame: the closing zero is part of the data and of the
    // count.
    EXPECT_EQ(BuildCopyDataFrame(QString()).data, QByteArray("\0", 1));
    EXPECT_EQ(BuildCopyDataFrame(QString()).byteCount, 1u);
    const CopyDataFrame umlaut = BuildCopyDataFrame(QStringLiteral("CVNPStr: D:[/home/j\u00fcrgen/x.cwp]<]"));
    // The count is compared with the encoded bytes and not with the characters, since a letter
    // outside ASCII may need more than one byte. Counting characters could cut off the end of the
    // text.
    EXPECT_EQ(umlaut.byteCount, static_cast<quint32>(umlaut.data.size()));
    EXPECT_EQ(umlaut.data.back(), '\0');

    EXPECT_EQ(CopyDataFrameText(textMessage(umlaut.data)), QStringLiteral("CVNPStr: D:[/home/j\u00fcrgen/x.cwp]<]"));
    // The receiver must not rely on a closing zero: without one the text runs to the end of the
    // data, and with one it stops there, so the eight bytes of "cut\0here" give "cut".
    EXPECT_EQ(CopyDataFrameText(textMessage(QByteArray("no zero at all"))), QStringLiteral("no zero at all"));
    EXPECT_EQ(CopyDataFrameText(textMessage(QByteArray("cut\0here", 8))), QStringLiteral("cut"));
    // The codes accepted as text in these tests (0, 0x100, 0x7700) have a zero low byte; the
    // refused ones (1, 2, 0x101) do not.
    EXPECT_TRUE(CopyDataCodeIsText(0));
    EXPECT_TRUE(CopyDataCodeIsText(0x7700));
    EXPECT_FALSE(CopyDataCodeIsText(1));

    // Only the window's own "taken" counts; a refusal, a non-target and a vanished window do not.
    EXPECT_TRUE(LaunchWasTaken(111));
    // 9999 is the main window's refusal and 0 its answer to command words, as the receiver tests
    // below show. Neither may make the sender believe that its target was accepted.
    for (int reply : { 9999, 0, 1, 112 })
        EXPECT_FALSE(LaunchWasTaken(reply)) << reply;
}

// Adds nothing to the shared fixture and just groups the receiver tests under their own name. The
// captions expected below show that the fixture's user is bob.
class ReceiverTest : public CopyDataTest
{
};

// The receiver does not open anything itself. It leaves an action and a target in the pending
// globals and answers the sender at once, so each row checks the reply together with what was left
// behind.
TEST_F(ReceiverTest, MainWindowRepliesToLaunchTargetsAndCommandWords)
{
    bool wpInitialized = false;
    bool wpHasContent = false;
    int freeSlot = 4;
    // The hooks capture the locals by reference, so a row changes the window's answers by plain
    // assignment without installing new hooks.
    window.onWPInitialized = [&] { return wpInitialized; };
    window.onTheWPDocumentContainsActualStuff = [&] { return wpHasContent; };
    window.onGetNextAvailablePanel = [&] { return freeSlot; };

    // Action 1201 is for a .cwp document, 1202 for other targets and 0 for a refusal. A document
    // is refused when the word processor is both initialized and has content, whatever the slot;
    // another target is refused when the free slot is 0. The target is stored even on a refusal.
    const struct
    {
        const char *text;
        bool wpInit;
        bool wpContent;
        int slot;
        qint64 reply;
        int action;
        const char *target;
    } rows[] = {
        { "CVNPStr: D:[/docs/a.cwp]<]", false, false, 0, 111, 1201, "/docs/a.cwp" },
        { "CVNPStr: D:[/docs/a.cwp]<]", true, false, 0, 111, 1201, "/docs/a.cwp" },
        { "CVNPStr: D:[/docs/a.cwp]<]", false, true, 0, 111, 1201, "/docs/a.cwp" },
        { "CVNPStr: D:[/docs/a.cwp]<]", true, true, 5, 9999, 0, "/docs/a.cwp" },
        { "CVNPStr: D:[/docs/B.CwP]<]", false, false, 0, 111, 1201, "/docs/B.CwP" }, // any case
        { "CVNPStr: D:[abc]<]", true, true, 7, 111, 1202, "abc" }, // three characters: no document
        { "CVNPStr: D:[cwp]<]", false, false, 7, 111, 1202, "cwp" },
        { "CVNPStr: D:[/pages/p.htm]<]", false, false, 0, 9999, 0, "/pages/p.htm" }, // every slot in use
        { "CVNPStr: D:[  http://x.org/a b  ]<] trailing", false, false, 1, 111, 1202, "http://x.org/a b" },
        { "CVNPStr: D:[http://x.org/no-end", false, false, 1, 111, 1202, "" }, // no end mark: empty target
        { "CVNPStr: D:[first]<]CVNPStr: D:[second]<]", false, false, 1, 111, 1202, "first" },
    };
    for (const auto &r : rows) {
        wpInitialized = r.wpInit;
        wpHasContent = r.wpContent;
        freeSlot = r.slot;
        // -1 is none of the expected actions, so the check below proves that each message writes
        // the action, including the 0 of a refusal.
        iPendingLaunchAction = -1;
        EXPECT_EQ(TfrmBrowserCopyData::WMCopyData(textMessage(r.text)), r.reply) << r.text;
        EXPECT_EQ(iPendingLaunchAction, r.action) << r.text;
        EXPECT_EQ(sPendingLaunchTarget, QString::fromLatin1(r.target)) << r.text;
        // A launch target must not raise the flag for command words; the two kinds of message use
        // separate globals.
        EXPECT_FALSE(bPendingCopyDataWord) << r.text;
    }

    // A later target replaces the earlier one.
    freeSlot = 2;
    // The globals hold one target and not a queue: two messages that arrive before the first is
    // picked up leave the second one alone.
    TfrmBrowserCopyData::WMCopyData(textMessage("CVNPStr: D:[/docs/one.cwp]<]"));
    TfrmBrowserCopyData::WMCopyData(textMessage("CVNPStr: D:[two.htm]<]"));
    EXPECT_EQ(sPendingLaunchTarget, QStringLiteral("two.htm"));
    EXPECT_EQ(iPendingLaunchAction, 1202);

    // The text ends at its zero byte: what follows is not part of it.
    EXPECT_EQ(TfrmBrowserCopyData::WMCopyData(textMessage(QByteArray("CVNPStr: D:[a.htm]<]\0CVNPStr: D:[b]<]", 38))),
              111);
    // The 38 bytes are 20 for the first text, its zero, 16 for the second text and the literal's
    // own zero. The target "a.htm" shows that reading stopped at byte 20.
    EXPECT_EQ(sPendingLaunchTarget, QStringLiteral("a.htm"));

    // Command words, texts without the prefix and frames that carry no text.
    iPendingLaunchAction = 77;
    // A command word is trimmed and left in its own pair of globals, and the pending action keeps
    // its 77. The reply 0 does not count as a launch taken.
    EXPECT_EQ(TfrmBrowserCopyData::WMCopyData(textMessage("CVNPStr: updQGA ")), 0);
    EXPECT_TRUE(bPendingCopyDataWord);
    EXPECT_EQ(sPendingCopyDataWord, QStringLiteral("updQGA"));
    EXPECT_EQ(iPendingLaunchAction, 77);
    // Lowered by hand so that the check at the end of this test covers the three messages that
    // follow: one without the prefix, one with a non-text code and one launch target.
    bPendingCopyDataWord = false;
    EXPECT_EQ(TfrmBrowserCopyData::WMCopyData(textMessage("d1   123")), 0);
    // The same text is refused under code 0x101 and taken under 0x100, so the code is judged
    // before the text is looked at.
    EXPECT_EQ(TfrmBrowserCopyData::WMCopyData(textMessage("CVNPStr: D:[x.htm]<]", 0x101)), 9999);
    EXPECT_EQ(TfrmBrowserCopyData::WMCopyData(textMessage("CVNPStr: D:[x.htm]<]", 0x100)), 111);
    EXPECT_FALSE(bPendingCopyDataWord);
}

// The fakes log each step into one list, so the order is tested as well: caption, upgrade check,
// startup choices, show. The upgrade check comes before the choices because it can end the
// process.
TEST_F(ReceiverTest, WakeUpTurnsThePrestartedInstanceIntoAStartedBrowser)
{
    QStringList calls;
    bool browserVisible = false;
    bool upgrading = false;
    FakeWakeUpTarget form;
    window.onTfrmBrowserVisible = [&] { return browserVisible; };
    form.onSetCaption = [&](const QString &c) { calls << QStringLiteral("caption ") + c; };
    form.onCheckForNewerVersion = [&] {
        calls << QStringLiteral("upgrade");
        return upgrading;
    };
    form.onDoWhatUsedToBeAllTheMainFormShowStartUpStuff = [&](const QString &t) {
        calls << QStringLiteral("choices ") + t;
    };
    // Showing the window also makes the visibility hook answer true, and that is what makes later
    // wake-ups do nothing. The test has to set browserVisible back before each new wake-up.
    window.onShowTfrmBrowser = [&] {
        calls << QStringLiteral("show");
        browserVisible = true;
    };
    const QString prefs = sUserKvdatDir + QStringLiteral("uprf.ini");
    // The flags start with values the wake-up must change or read, and "other" is there to prove
    // that rewriting the file keeps unrelated keys. ASSERT is used because the later checks mean
    // nothing without this file.
    ASSERT_TRUE(ChangeIniFileLocked(prefs, [](TMemIniFile &ini) {
        ini.WriteBool(QStringLiteral("absesstrm"), QStringLiteral("prim"), true);
        ini.WriteBool(QStringLiteral("wonce"), QStringLiteral("DntShwAFrzSess"), true);
        ini.WriteBool(QStringLiteral("prf"), QStringLiteral("URRlncOCl"), true);
        ini.WriteString(QStringLiteral("prf"), QStringLiteral("other"), QStringLiteral("kept"));
        return true;
    }));
    bIsPrimaryInstance = false;

    // Sent through the message entry point, which answers 0; most later steps call
    // HandleCopyDataText directly and skip the frame.
    EXPECT_EQ(TfrmCorvalonMainCopyData::WMCopyData(textMessage("[sfl]"), form), 0);
    EXPECT_EQ(calls, (QStringList { "caption Corvalon Main     (bob)", "upgrade", "choices [sfl]", "show" }));
    EXPECT_TRUE(bIsPrimaryInstance);
    EXPECT_TRUE(bLastSessionAbnormal); // the previous session's mark, read before it is set again
    EXPECT_FALSE(bPendingSflFirstPage);
    const TMemIniFile ini(prefs);
    // The defaults are the opposite of the expected values, so a missing key fails the check. The
    // two one-time flags therefore have to be written as false and not just removed.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("absesstrm"), QStringLiteral("prim"), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("wonce"), QStringLiteral("DntShwAFrzSess"), true));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("prf"), QStringLiteral("URRlncOCl"), true));
    EXPECT_EQ(ini.ReadString(QStringLiteral("prf"), QStringLiteral("other"), QString()), QStringLiteral("kept"));

    // Once the main window shows, further wake-ups do nothing.
    calls.clear();
    HandleCopyDataText(QStringLiteral("[sfl]"), form);
    EXPECT_TRUE(calls.isEmpty());

    // With a first page: kept as it stands (not trimmed).
    browserVisible = false;
    // The page stands between the second "[" and "]<]" and goes into the same global as a command
    // word; bPendingSflFirstPage tells that it is a first page.
    HandleCopyDataText(QStringLiteral("[sfl][ /pages/p.htm ]<]"), form);
    EXPECT_EQ(calls.last(), QStringLiteral("show"));
    EXPECT_TRUE(bPendingSflFirstPage);
    EXPECT_EQ(sPendingCopyDataWord, QStringLiteral(" /pages/p.htm "));
    browserVisible = false;
    // Without the end mark the page is empty, and the page left by the previous wake-up must not
    // survive.
    HandleCopyDataText(QStringLiteral("[sfl][no-end"), form);
    EXPECT_EQ(sPendingCopyDataWord, QString());

    // Not a wake-up, or a frame without text: nothing at all.
    browserVisible = false;
    calls.clear();
    HandleCopyDataText(QStringLiteral("CVNPStr: updQGA"), form);
    // Code 0x02 carries no text, so even a proper wake-up text is ignored. The reply is 0 either
    // way, and the empty call list is what tells the two cases apart.
    EXPECT_EQ(TfrmCorvalonMainCopyData::WMCopyData(textMessage("[sfl]", 0x02), form), 0);
    EXPECT_TRUE(calls.isEmpty());

    // The upgrade takes over: the process is ending, nothing else happens.
    upgrading = true;
    // Cleared first so that the check below shows the process becomes the primary instance after
    // the upgrade check and not before it.
    bIsPrimaryInstance = false;
    HandleCopyDataText(QStringLiteral("[sfl]"), form);
    EXPECT_EQ(calls, (QStringList { "caption Corvalon Main     (bob)", "upgrade" }));
    EXPECT_FALSE(bIsPrimaryInstance);

    // A failing step ends the wake-up; the main window stays hidden.
    upgrading = false;
    calls.clear();
    // The exception has to be caught inside HandleCopyDataText, otherwise it would end this test.
    // The show step comes after the failing one and is therefore skipped.
    form.onDoWhatUsedToBeAllTheMainFormShowStartUpStuff = [](const QString &) { throw std::runtime_error("dialog"); };
    HandleCopyDataText(QStringLiteral("[sfl]"), form);
    EXPECT_FALSE(calls.contains(QStringLiteral("show")));
    EXPECT_FALSE(browserVisible);
}

// A handle taken while the form was prestarted must stay valid after the wake-up changes its
// caption, so renaming updates the one entry instead of adding a second.
TEST_F(ReceiverTest, HiddenFormsCaptionChangeRenamesItsDirectoryEntry)
{
    TfrmCorvalonMain form;
    form.SetCaption(QStringLiteral("Corvalon Main [sfl]     (bob)"));
    form.SetCaption(QStringLiteral("Corvalon Main     (bob)"));
    ASSERT_EQ(WindowDirectory::ownWindows().size(), 1);
    EXPECT_EQ(WindowDirectory::ownWindows().value(0).handle, form.handle());
    EXPECT_EQ(WindowDirectory::ownWindows().value(0).caption, QStringLiteral("Corvalon Main     (bob)"));
}

TEST_F(ReceiverTest, WithoutAMainWindowNothingIsTakenOrWoken)
{
    // Null services stand for a process without its main window. The receivers then have to give a
    // normal answer instead of calling into the services.
    SetHandOverServices(nullptr);
    iPendingLaunchAction = 77;
    EXPECT_EQ(TfrmBrowserCopyData::WMCopyData(textMessage("CVNPStr: D:[/pages/p.htm]<]")), 9999);
    // The 77 set before is overwritten with 0: a refusal clears the action, so an older one is not
    // left waiting.
    EXPECT_EQ(iPendingLaunchAction, 0);
    EXPECT_EQ(TfrmBrowserCopyData::WMCopyData(textMessage("CVNPStr: D:[/docs/a.cwp]<]")), 9999);
    // A command word waits for the window's timer all the same.
    EXPECT_EQ(TfrmBrowserCopyData::WMCopyData(textMessage("CVNPStr: updQGA")), 0);
    EXPECT_TRUE(bPendingCopyDataWord);

    QStringList calls;
    FakeWakeUpTarget form;
    form.onSetCaption = [&](const QString &c) { calls << c; };
    form.onDoWhatUsedToBeAllTheMainFormShowStartUpStuff = [&](const QString &t) { calls << t; };
    bIsPrimaryInstance = false;
    HandleCopyDataText(QStringLiteral("[sfl][http://a.example/]<]"), form);
    // The wake-up stops before its first step: no caption is set, the process does not become
    // primary and the first page is not kept.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(bIsPrimaryInstance);
    EXPECT_FALSE(bPendingSflFirstPage);
}

class SearchTest : public CopyDataTest
{
protected:
    // Puts a window of this process in the directory that the searches walk and returns its
    // handle, for comparing or unregistering later. The handler is needed just where a test wants
    // to see the messages a window receives.
    WindowHandle add(const char *cls, const char *caption, bool visible, CopyDataHandler handler = {})
    {
        return WindowDirectory::registerWindow(QLatin1String(cls), QString::fromUtf8(caption), visible,
                                               std::move(handler));
    }
};

TEST_F(SearchTest, InstanceSearchesFollowTheirRulesAndTheLastMatchWins)
{
    // Registered oldest first; the walk sees them newest first, so the last match is the oldest.
    hCorvalonMainWnd = add(kClassCorvalonMain, "Corvalon Main [sfl]     (bob)", false); // this process's own
    // The oldest window that may match. This process's own form is older still and has the same
    // caption, so it would win as the last match if the search did not leave out hCorvalonMainWnd.
    const WindowHandle oldPre = add(kClassCorvalonMain, "Corvalon Main [sfl]     (bob)", false);
    add(kClassCorvalonMain, "Corvalon Main [sfl]     (bobby)", false);
    add(kClassCorvalonMain, "Corvalon Main     (bob)", false);
    const WindowHandle newPre = add(kClassCorvalonMain, "Corvalon Main [sfl]     (bob)", false);
    const WindowHandle oldBrowser = add(kClassBrowser, "Corvalon     (bob)", true);
    add(kClassBrowser, "Corvalon     (bob)", false); // hidden
    add(kClassBrowsePop, "Corvalon     (bob)", true); // not a main window
    const WindowHandle waiting = add(kClassBrowser, "Corvalon CVN Waiting...     (bob)", true);
    add(kClassBrowser, "Corvalon     (eve)", true);
    Q_UNUSED(newPre);

    // Set to true before the search so that a match is seen to clear it: finding another instance
    // means that this process is not the primary one.
    bIsPrimaryInstance = true;
    EXPECT_TRUE(FindInstanceWindow(3));
    EXPECT_EQ(hPrestartedInstanceWnd, oldPre);
    EXPECT_FALSE(bIsPrimaryInstance);
    // Reset so that search 1 has to find the window itself and cannot pass on the handle left by
    // search 3.
    hPrestartedInstanceWnd = 0;
    EXPECT_TRUE(FindInstanceWindow(1));
    EXPECT_EQ(hPrestartedInstanceWnd, oldPre);

    bIsPrimaryInstance = true;
    EXPECT_TRUE(FindInstanceWindow(4)); // the waiting window counts here
    // The walk meets the waiting window first and the older browser later, which replaces it. The
    // hidden window, the kClassBrowsePop window and eve's window do not qualify.
    EXPECT_EQ(hUserBrowserWnd, oldBrowser);
    EXPECT_FALSE(bIsPrimaryInstance);

    bIsPrimaryInstance = true;
    EXPECT_TRUE(FindInstanceWindow(5));
    EXPECT_FALSE(bIsPrimaryInstance);
    // In launcher mode search 5 reports nothing and leaves the primary flag alone, although bob's
    // browser is still registered.
    bLauncherMode = true;
    bIsPrimaryInstance = true;
    EXPECT_FALSE(FindInstanceWindow(5));
    EXPECT_TRUE(bIsPrimaryInstance);
    bLauncherMode = false;

    // Only the waiting window left for the user: it does not make this process a second one.
    WindowDirectory::unregisterWindow(oldBrowser);
    // Search 5 skips a caption with the waiting mark while search 4 accepts it, so the same window
    // gives opposite answers in the two calls.
    EXPECT_FALSE(FindInstanceWindow(5));
    EXPECT_TRUE(bIsPrimaryInstance);
    EXPECT_TRUE(FindInstanceWindow(4));
    EXPECT_EQ(hUserBrowserWnd, waiting);

    // The user of the visible browsers: the last one in the walk (the oldest) decides.
    sRunningBrowserUser = QStringLiteral("before");
    // With oldBrowser gone, the walk takes eve's name first and then bob's from the older waiting
    // window. Carol's window, added next, is visited before both, so the result stays bob.
    EXPECT_TRUE(FindInstanceWindow(2));
    EXPECT_EQ(sRunningBrowserUser, QStringLiteral("bob"));
    add(kClassBrowser, "Corvalon - Foo (bar)     (carol)", true);
    EXPECT_TRUE(FindInstanceWindow(2));
    EXPECT_EQ(sRunningBrowserUser, QStringLiteral("bob"));
}

// Each visible browser visited overwrites the name, so what remains comes from the last one. A
// caption without a user clears the name for good only if no older visible browser follows.
TEST_F(SearchTest, UserNameOfTheOldestVisibleBrowserAndACaptionWithoutUserClearsIt)
{
    add(kClassBrowser, "Corvalon - Foo (bar)     (carol)", true);
    add(kClassBrowser, "Corvalon     (dave)", false);
    sRunningBrowserUser = QStringLiteral("before");
    EXPECT_TRUE(FindInstanceWindow(2));
    EXPECT_EQ(sRunningBrowserUser, QStringLiteral("carol"));
    add(kClassBrowser, "Untitled", true);
    FindInstanceWindow(2); // newest first: "Untitled" clears it, then carol's window sets it
    EXPECT_EQ(sRunningBrowserUser, QStringLiteral("carol"));
}

TEST_F(SearchTest, LauncherAndOtherHiddenFormsAreFoundButNeverThisProcesssOwn)
{
    // This process's own form has exactly the launcher's caption, so the handle is the one thing
    // that keeps both searches from finding it.
    hCorvalonMainWnd = add(kClassCorvalonMain, "Corvalon Main", false);
    EXPECT_FALSE(FindLauncherWindow());
    EXPECT_FALSE(FindOtherCorvalonMainWindow());
    add(kClassCorvalonMain, "Corvalon Main     (bob)", false);
    // The two searches differ here: a hidden form with a user suffix counts as another instance
    // but not as the launcher, whose trimmed caption must be "Corvalon Main" alone.
    EXPECT_FALSE(FindLauncherWindow());
    EXPECT_TRUE(FindOtherCorvalonMainWindow());
    add(kClassBrowser, "Corvalon Main", true); // the class decides
    EXPECT_FALSE(FindLauncherWindow());
    add(kClassCorvalonMain, "  Corvalon Main ", false);
    EXPECT_TRUE(FindLauncherWindow());
}

TEST_F(SearchTest, PrimaryWindowAndOtherBrowserSearches)
{
    QStringList told;
    // Logs the text together with the sender's handle, so one comparison shows what was sent, from
    // which window and how many times.
    auto recorder = [&told](const CopyDataMessage &m) {
        told << CopyDataFrameText(m) + QStringLiteral(" from ") + QString::number(m.sender);
        return qint64(0);
    };
    hBrowserMainWnd = add(kClassBrowser, "Corvalon     (bob)", true);
    add(kClassDownloadForm, "Downloads     (bob)", false);
    add(kClassBrowser, "Corvalon     (eve)", true);
    // Bob's hidden download form, eve's visible browser and this process's own main window do not
    // make a primary window. A visible download form does, and so does a mini browser even when
    // hidden, as the next steps show.
    EXPECT_FALSE(FoundAPrimaryWindowInMemoryForThisUser());
    FindAnyOtherVisibleBrowserWindow();
    EXPECT_TRUE(bOtherVisibleBrowserAnyUser); // eve's counts for any user
    const WindowHandle download = add(kClassDownloadForm, "Downloads     (bob)", true);
    EXPECT_TRUE(FoundAPrimaryWindowInMemoryForThisUser());
    WindowDirectory::unregisterWindow(download);
    add(kClassBrowsePop, "Mini     (bob)", false);
    EXPECT_TRUE(FoundAPrimaryWindowInMemoryForThisUser());

    add(kClassBrowser, "Corvalon     (bob)", false, recorder); // hidden
    add(kClassBrowser, "Corvalon CVN Waiting...     (bob)", true, recorder);
    // The argument selects the search and the flag it sets. Bob's hidden and waiting windows do
    // not count as visible browsers (3 and 248) but are enough for search 2, which looks for any
    // other browser of the user.
    EnumerateTfrmBrowserWindowsForThisUserOtherThanThisWindow(3);
    EXPECT_FALSE(bOtherVisibleBrowserOfUser);
    EnumerateTfrmBrowserWindowsForThisUserOtherThanThisWindow(2);
    EXPECT_TRUE(bOtherBrowserOfUser);
    EnumerateTfrmBrowserWindowsForThisUserOtherThanThisWindow(248);
    EXPECT_FALSE(bOtherVisibleBrowserOfUser);
    EXPECT_TRUE(told.isEmpty());

    const WindowHandle other = add(kClassBrowser, "Corvalon     (bob)", true, recorder);
    EnumerateTfrmBrowserWindowsForThisUserOtherThanThisWindow(248);
    EXPECT_TRUE(bOtherVisibleBrowserOfUser);
    // One entry in the list proves that the visible window alone was told: the hidden and the
    // waiting window share this recorder and added nothing. The sender is this process's main
    // window.
    EXPECT_EQ(told, QStringList { QStringLiteral("CVNPStr: updQGA from %1").arg(hBrowserMainWnd) });
    Q_UNUSED(other);

    // Without other visible browsers or mini browsers of any user, only this main window is left.
    for (const auto &w : WindowDirectory::ownWindows())
        if (w.handle != hBrowserMainWnd)
            WindowDirectory::unregisterWindow(w.handle);
    // Lowered by hand because the search above raised it, so the result below cannot be a
    // leftover.
    bOtherVisibleBrowserAnyUser = false;
    FindAnyOtherVisibleBrowserWindow();
    EXPECT_FALSE(bOtherVisibleBrowserAnyUser);
    add(kClassBrowsePop, "Mini     (zed)", true);
    FindAnyOtherVisibleBrowserWindow();
    EXPECT_TRUE(bOtherVisibleBrowserAnyUser);
}

TEST_F(SearchTest, HelperWalksSendTheirTextsToTheUsersHelperOnly)
{
    QList<QByteArray> bob;
    QList<QByteArray> eve;
    add(kClassSweepwarden, "frmCorvalAssist     (bob)", false, [&bob](const CopyDataMessage &m) {
        // Joins code, byte count and data in one entry, so a wrong count shows up even when the
        // text is right.
        bob << QByteArray::number(m.dataCode) + '|' + QByteArray::number(m.byteCount()) + '|' + m.data;
        return qint64(0);
    });
    add(kClassSweepwarden, "frmCorvalAssist     (eve)", false, [&eve](const CopyDataMessage &m) {
        eve << m.data;
        return qint64(0);
    });
    // The number of digits in the process id varies, so the expected counts are computed: five
    // characters, the digits and the zero byte, which makes 9 for an id such as 123.
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid()));
    SendTheSweepwardenACopyDataMessage(1);
    SendTheSweepwardenACopyDataMessage(3);
    SendTheSweepwardenACopyDataMessage(13);
    SendTheSweepwardenACopyDataMessage(32);
    SendTheSweepwardenACopyDataMessage(40); // nothing
    EXPECT_EQ(bob,
              (QList<QByteArray> { "0|" + QByteArray::number(pid.size() + 6) + "|d1   " + pid + '\0',
                                   "0|" + QByteArray::number(pid.size() + 6) + "|d-   " + pid + '\0',
                                   QByteArray("0|6|die13\0", 10), QByteArray("0|6|drd  \0", 10) }));
    EXPECT_TRUE(eve.isEmpty());

    bob.clear();
    bSweepwardenWindowFound = false;
    // 998 has no text of its own: it just looks for the helper and sets the flag, and nothing is
    // delivered.
    SendTheSweepwardenACopyDataMessage(998);
    EXPECT_TRUE(bSweepwardenWindowFound);
    EXPECT_TRUE(bob.isEmpty());
    SendTheSweepwardenACopyDataMessage(7471);
    EXPECT_EQ(iSweepwardenWalkPid, static_cast<qint64>(::getpid()));

    // The thumbnail request goes to the user's thumbnail helper once, unchanged.
    QList<QByteArray> kindler;
    // Eve's helper marks what it receives, so a request delivered to the wrong user would show in
    // the shared list.
    add(kClassKindlemaster, "Corval Kindle Master     (eve)", false, [&kindler](const CopyDataMessage &m) {
        kindler << "eve:" + m.data;
        return qint64(0);
    });
    EnumKindlemastWindows(2);
    EXPECT_FALSE(bKindlemastWindowFound);
    add(kClassKindlemaster, "Corval Kindle Master     (bob)", false, [&kindler](const CopyDataMessage &m) {
        kindler << m.data;
        return qint64(0);
    });
    const QString request = QStringLiteral("CVNTbrec: 007N               http://x.org/");
    sThumbHelperRequest = request;
    EnumKindlemastWindows(2);
    EXPECT_TRUE(bKindlemastWindowFound);
    // The request is emptied once it is delivered. The second call below finds the same helper but
    // has nothing left to send, so the list stays at one entry.
    EXPECT_TRUE(sThumbHelperRequest.isEmpty());
    EXPECT_EQ(kindler, QList<QByteArray> { request.toUtf8().append('\0') });
    EnumKindlemastWindows(2);
    EXPECT_EQ(kindler.size(), 1);
}
