// The popup blocker's rules for the focused element of a page with frames and for the page's
// own dialogs.
#include "protection/popuprules.h"

#include <gtest/gtest.h>

using namespace PopupRules;

namespace {

// Builds a readable document for the walk. The numbers in frames are indexes into the case's own
// docs list, where entry 0 is the top document: { 1, 2 } means that docs[1] and docs[2] are its
// frames. The cases pass tag and markup in upper case.
TFocusDocument doc(const char *tag, const char *markup = "", QList<int> frames = {})
{
    TFocusDocument d;
    d.readable = true;
    d.tag = QString::fromLatin1(tag);
    d.markup = QString::fromLatin1(markup);
    d.frames = frames;
    return d;
}

TFocusDocument unreadable()
{
    // Relies on a default-constructed document counting as unreadable; doc() has to set the flag
    // itself for the same reason.
    return TFocusDocument();
}

} // namespace

TEST(PopupFocusedElement, WalkThroughTheFrames)
{
    struct Case
    {
        const char *what;
        QList<TFocusDocument> docs;
        bool enterPending;
        bool banned;
    };
    // These elements are shared by the top-level rows and the frame rows, so the same element can
    // be compared in both places.
    const TFocusDocument button = doc("INPUT", "<INPUT TYPE=BUTTON VALUE=OPEN>");
    const TFocusDocument back = doc("INPUT", "<INPUT TYPE=BUTTON ONCLICK=\"HISTORY.GO(-1)\">");
    const TFocusDocument text = doc("INPUT", "<INPUT TYPE=TEXT>");
    // Used only inside a frame. Followed by an unreadable frame it is banned, and a pending Enter
    // is the one difference that lifts the ban.
    const TFocusDocument submitBack = doc("INPUT", "<INPUT TYPE=SUBMIT ONCLICK=\"HISTORY.GO(-1)\">");
    const TFocusDocument link = doc("A", "<A HREF=\"/NEXT\">NEXT</A>");
    const TFocusDocument scripted = doc("IMG", "<IMG ONLOAD=\"OPEN('/AD')\">");
    const TFocusDocument list = doc("LI", "<LI>ITEM</LI>");
    // Frames do not simply repeat the top-level verdict. An LI alone is banned, yet a BODY whose
    // two frames hold the LI and the scripted picture is not. When the walk ends at an unreadable
    // inner frame, the top tag decides: BODY is banned, FRAME is not. An index without a document,
    // such as 5 in a list of one, is tolerated, and a frame that lists itself must not loop
    // forever.
    const Case cases[] = {
        { "no document", {}, false, true },
        { "top document unreadable", { unreadable() }, false, true },
        { "nothing focused", { doc("") }, false, true },
        { "body without frames", { doc("BODY", "<BODY>") }, false, true },
        { "a link", { link }, false, false },
        { "an input button", { button }, false, false },
        { "an input button going back", { back }, false, true },
        { "a structural tag", { list }, false, true },
        { "a script-like picture", { scripted }, false, true },
        { "a button holding script text is neutral", { doc("BUTTON", "<BUTTON ONCLICK=\"GO();\">") }, false, false },
        { "a div going back", { doc("DIV", "<DIV ONCLICK=\"HISTORY.GO(-1)\">") }, false, true },
        // Frames: with BODY or FRAME focused in the top document the frames' elements decide.
        { "frame with a button", { doc("BODY", "", { 1 }), button }, false, false },
        { "frame with a button going back, as the engine quotes it",
          { doc("BODY", "", { 1, 2 }), doc("INPUT", "<INPUT TYPE=\"BUTTON\" ONCLICK=\"HISTORY.GO(-1)\">"),
            unreadable() },
          false, false },
        { "frame with a link after a suspicious one", { doc("BODY", "", { 1, 2 }), list, link }, false, false },
        { "frame with a text input", { doc("BODY", "", { 1 }), text }, false, false },
        { "frame going back, then an unreadable frame", { doc("BODY", "", { 1, 2 }), submitBack, unreadable() },
          false, true },
        { "the same after Enter", { doc("BODY", "", { 1, 2 }), submitBack, unreadable() }, true, false },
        { "every frame suspicious, the last one without frames", { doc("BODY", "", { 1, 2 }), list, scripted },
          false, false },
        { "frames nested: the inner frame's button", { doc("BODY", "", { 1 }), doc("FRAME", "", { 2 }), button },
          false, false },
        { "frames nested: inner frame unreadable, top BODY", { doc("BODY", "", { 1 }), doc("FRAME", "", { 2 }),
                                                               unreadable() },
          false, true },
        { "frames nested: inner frame unreadable, top FRAME", { doc("FRAME", "", { 1 }), doc("FRAME", "", { 2 }),
                                                                unreadable() },
          false, false },
        { "frame index out of range", { doc("BODY", "", { 5 }) }, false, false },
        { "a frame that holds itself ends the walk", { doc("BODY", "", { 1 }), doc("FRAME", "", { 1 }) }, false,
          true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FocusedElementIsBannedForPopups(c.docs, c.enterPending), c.banned);
    }
}

// Which pages' scripts may open windows without a click: the engine refuses the others at once.
TEST(PopupWindowsWithoutClick, ByLevelAllowOneSetSecurityAndList)
{
    using namespace PopupRules;
    // The list column holds 1 for allowed, 2 for blocked and 3 for neither. The level decides only
    // when nothing else speaks: list 1 opens even kBlockAll, and list 2 closes even kAllowAll.
    // Above both stand allow1 and secure, as the last two rows show by turning the blocked-list
    // result back to true.
    const struct
    {
        int level;
        bool allow1, secure;
        int list;
        bool allowed;
    } cases[] = {
        { kAllowAll, false, false, 3, true },
        { kBlockUnlessClicked, false, false, 3, false },
        { kBlockAll, false, false, 3, false },
        { 7, false, false, 3, false }, // a damaged level blocks as the strictest
        { kBlockUnlessClicked, true, false, 3, true }, // "allow 1 set" armed
        { kBlockAll, false, true, 3, true }, // secure pages are never blocked
        { kBlockAll, false, false, 1, true }, // on the allowed list
        { kAllowAll, false, false, 2, false }, // on the blocked list
        { kAllowAll, true, false, 2, true },
        { kAllowAll, false, true, 2, true },
    };
    // The rows have no names, so the inputs are streamed into the failure message to tell which
    // one broke.
    for (const auto &c : cases)
        EXPECT_EQ(WindowsWithoutClickAllowed(c.level, c.allow1, c.secure, c.list), c.allowed)
            << c.level << c.allow1 << c.secure << c.list;
}
