/*
 * Holds the page context menu as data and works out which entries a click shows, without touching
 * a window or widget. One table lists the entries in menu order, and the named sets pick from it
 * by the same name strings. Plan starts from a single visible item, adds the sets that fit the
 * click, then removes or swaps single items, so later steps override earlier ones. The CtxLinks
 * functions find the link of a click and complete its address; Plan reads the link's text only to
 * decide on the media item.
 */
#include "ctxmenuitems.h"

#include "foundation/urlhelpers.h"

#include <QUrl>

namespace CtxMenuItems {

namespace {

// The order of the calls is the order of the menu, and a submenu has to be added before its items.
// Names act as keys: the sets below and Plan refer to entries by these strings, and nothing here
// checks that they match. A renamed entry must therefore be renamed in those lists as well.
QList<TItemDef> buildItems()
{
    // Separators all share this one name, so it can't serve as a key for one of them.
    // ResetHiddenItems compares with the same string to leave them out.
    const QString sep = QStringLiteral("-");
    QList<TItemDef> l;
    // Shortcut and parent default to empty, so a call with two arguments makes a plain top-level
    // entry. A submenu item without a shortcut passes {} as third argument to reach the fourth.
    // Names go through fromLatin1 and have to stay within Latin-1.
    auto add = [&l](const char *name, const QString &caption, const QString &shortcut = QString(),
                    const QString &parent = QString()) {
        l.append(TItemDef { QString::fromLatin1(name), caption, shortcut, parent });
    };
    // Accepts a parent so that a separator can sit inside a submenu; the calls below leave it
    // empty and put theirs at the top level.
    auto addSep = [&l, &sep](const QString &parent = QString()) {
        l.append(TItemDef { sep, QString(), QString(), parent });
    };
    // Selected text.
    add("DefineSelectedTextCorvalWordTool1",
        QStringLiteral(" Define Word(s)                                             (Word Tool)"),
        QStringLiteral("Ctrl+D"));
    add("ShowThesaurusforSelected1", QStringLiteral(" Thesaurus"));
    add("PasteSelectedintoCorvalWP1", QStringLiteral(" Paste into CorvalWP"));
    add("HighlightSelected1", QStringLiteral(" Highlight"));
    // Repeats the name given to the submenu entry just above. The two strings must stay equal, or
    // the colours would name a parent that is not in the table.
    const QString hl = QStringLiteral("HighlightSelected1");
    add("Yellow1", QStringLiteral(" Yellow"), {}, hl);
    add("Pink1", QStringLiteral(" Pink"), {}, hl);
    add("Blue1", QStringLiteral(" Blue"), {}, hl);
    add("Green1", QStringLiteral(" Green"), {}, hl);
    add("White1", QStringLiteral(" White"), {}, hl);
    add("Black1", QStringLiteral(" Black"), {}, hl);
    // The numbering turns round for red: the highlight is Red2 and the font colour Red1, while
    // black, white, blue, green and yellow use 1 for the highlight and 2 for the font.
    add("Red2", QStringLiteral(" Red"), {}, hl);
    add("FontSelected1", QStringLiteral(" Font"));
    const QString font = QStringLiteral("FontSelected1");
    // Color, Size, Style and Face are items of Font and submenus themselves, so the tree is three
    // levels deep here: Black2 has the parent FontColor1, whose parent is FontSelected1. Only
    // FontSelected1 is named in a set that Plan shows.
    add("FontColor1", QStringLiteral(" Color"), {}, font);
    add("FontSize1", QStringLiteral(" Size"), {}, font);
    add("FontStyle1", QStringLiteral(" Style   (on-off)  "), {}, font);
    add("FontFace1", QStringLiteral(" Face"), {}, font);
    const QString color = QStringLiteral("FontColor1");
    add("Black2", QStringLiteral(" Black"), {}, color);
    add("White2", QStringLiteral(" White"), {}, color);
    add("Red1", QStringLiteral(" Red"), {}, color);
    add("Blue2", QStringLiteral(" Blue"), {}, color);
    add("Green2", QStringLiteral(" Green"), {}, color);
    add("Yellow2", QStringLiteral(" Yellow"), {}, color);
    const QString size = QStringLiteral("FontSize1");
    // The name is an N, the point size shown in the caption and a closing 1, so N181 is size 18
    // and N81 is size 8.
    add("N81", QStringLiteral(" 8"), {}, size);
    add("N101", QStringLiteral(" 10"), {}, size);
    add("N121", QStringLiteral(" 12"), {}, size);
    add("N141", QStringLiteral(" 14"), {}, size);
    add("N181", QStringLiteral(" 18"), {}, size);
    add("N241", QStringLiteral(" 24"), {}, size);
    const QString style = QStringLiteral("FontStyle1");
    add("Bold1", QStringLiteral(" Bold"), {}, style);
    add("Italic1", QStringLiteral(" Italic"), {}, style);
    add("Underline1", QStringLiteral(" Underline"), {}, style);
    const QString face = QStringLiteral("FontFace1");
    add("Arial1", QStringLiteral(" Arial"), {}, face);
    add("TimesNewRoman1", QStringLiteral(" Times"), {}, face);
    add("Cursive1", QStringLiteral(" Cursive"), {}, face);
    add("CourierNew1", QStringLiteral(" Courier"), {}, face);
    add("TextActions1", QStringLiteral(" Text Mark-up"));
    const QString markup = QStringLiteral("TextActions1");
    add("Insertacomment1", QStringLiteral(" Insert comment before selection..."), {}, markup);
    add("Deleteselectedblock1", QStringLiteral(" Delete selection"), {}, markup);
    add("Replaceselectionwithtext1", QStringLiteral(" Replace selection with text or HTML..."), {}, markup);
    add("InsertalineofHTMLbefore1", QStringLiteral(" Insert text or HTML before selection..."), {}, markup);
    add("InsertalineofHTMLafter1", QStringLiteral(" Insert text or HTML after selection..."), {}, markup);
    add("InsertabreakBRbeforetheselection1", QStringLiteral(" Insert break <BR> before selection"), {}, markup);
    add("JustifyCenter1", QStringLiteral(" Justify - Center"), {}, markup);
    add("JustifyLeft1", QStringLiteral(" Justify - Left"), {}, markup);
    add("JustifyRight1", QStringLiteral(" Justify - Right"), {}, markup);
    add("Indent1", QStringLiteral(" Indent"), {}, markup);
    add("Outdent1", QStringLiteral(" Outdent"), {}, markup);
    add("RemoveFormatting1", QStringLiteral(" Remove formatting"), {}, markup);
    add("TreatSelectedasaURL1", QStringLiteral(" Treat selected text as a URL"));
    const QString asUrl = QStringLiteral("TreatSelectedasaURL1");
    add("LaunchSelectedinaNewTab1", QStringLiteral(" Launch selected URL in a New Tab"), {}, asUrl);
    add("LaunchSelectedinaNewTabJunglesafe1", QStringLiteral(" Launch selected URL in a New Tab     (Jungle-safe)"), {},
        asUrl);
    add("DownloadasaURLwithCorvalDownloadManager1", QStringLiteral(" Download as a URL with the Download Manager"), {},
        asUrl);
    add("WebActionDoaWebSearchforSelected1",
        QStringLiteral(" Web Action - Web Search                             (for selected)"));
    add("WebActionDoaWebPictureSearchforSelected1",
        QStringLiteral(" Web Action - Web Picture Search                 (for selected)"));
    add("WebActionDoaWebEncyclopediaSearchforSelected1",
        QStringLiteral(" Web Action - Web Encyclopedia Search       (for selected)"));
    add("WebActionDoaMapSearchforSelected1",
        QStringLiteral(" Web Action - Web Map Search                     (for selected)"));
    addSep();
    add("OpenHereIgnoresredizevuon1",
        QStringLiteral(" Open Here                                                    (ignores Redizevu)"));
    addSep();
    add("OpeninNewTabJunglesafe1",
        QStringLiteral(" Open in New Tab                                          (Jungle-safe)"));
    add("OpeninNewTabandgothereJunglesafe1",
        QStringLiteral(" Open in New Tab and go there                    (Jungle-safe)"));
    add("OpeninNewTabDefaultsafety1", QStringLiteral(" Open in New Tab"));
    add("OpeninNewTabandgotheredefaultsafety1", QStringLiteral(" Open in New Tab and go there"));
    add("OpeninNewWindow1", QStringLiteral(" Open in New Window"));
    addSep();
    // Pictures.
    add("SavethisImagetoPictureTool1", QStringLiteral(" Save Picture to the Picture Tool"));
    add("InsertthisImageintoCorvalWP1", QStringLiteral(" Insert Picture into CorvalWP"));
    add("ViewthisImageinaNewTab2", QStringLiteral(" View Picture in a New Tab"));
    add("SaveImageAs1", QStringLiteral(" Save Picture As..."));
    add("PrintPicture1", QStringLiteral(" Print Picture..."));
    add("MakethisPictureMyDesktopWallpaper1", QStringLiteral(" Make Picture My Desktop Wallpaper                    "));
    // One of two Zoomer entries with the same caption and shortcut; ShowtheZoomer1 stands among
    // the tools. Plan makes exactly one of the two visible.
    add("ShowtheZoomer2", QStringLiteral(" Zoomer"), QStringLiteral("Ctrl+Alt+Z"));
    add("PictureFXBrightenItUp1", QStringLiteral(" Picture FX - Enhance Dim Photo"));
    add("PictureFXEnlarge1001", QStringLiteral(" Picture FX - Enlarge 100%"));
    add("PictureFXSharpen1", QStringLiteral(" Picture FX - Sharpen"));
    add("RotatePictureRight90Degrees1", QStringLiteral(" Picture FX - Rotate Right 90°"));
    add("RotatePictureLeft90Degrees1", QStringLiteral(" Picture FX - Rotate Left 90°"));
    add("PictureFXMore1", QStringLiteral(" Picture FX - More"));
    const QString more = QStringLiteral("PictureFXMore1");
    // The four items under this submenu are also named one by one in ImageItems, unlike those of
    // Highlight and Font, where the set names the submenu alone.
    add("PictureFXEnlarge501", QStringLiteral(" Picture FX - Enlarge 50%"), {}, more);
    add("PictureFXReduceto501", QStringLiteral(" Picture FX - Reduce to 50%"), {}, more);
    add("PictureFXReduceto751", QStringLiteral(" Picture FX - Reduce to 75%"), {}, more);
    add("PictureFXMirror1", QStringLiteral(" Picture FX - Mirror"), {}, more);
    add("PictureFXEditinSpecialFX1", QStringLiteral(" Edit Picture in Special FX..."));
    add("LockMyModifiedImageonthisPage1", QStringLiteral(" Lock My Edited Picture into this Page"));
    add("CheckSpellinginCurrentTextBox1", QStringLiteral(" Check Spelling"));
    // Editing.
    add("RedoPerContext", QStringLiteral(" Redo"));
    add("UndoPerContext", QStringLiteral(" Undo"));
    add("CutPerContext", QStringLiteral(" Cut"));
    add("CopyPerContext", QStringLiteral(" Copy"));
    add("PastePerContext", QStringLiteral(" Paste"));
    add("DeletePerContext", QStringLiteral(" Delete"));
    add("SelectAllPerContext", QStringLiteral(" Select All"));
    add("ClearSelectionPerContext", QStringLiteral(" Clear Selection"));
    addSep();
    // The link's target.
    add("Savetargetas1", QStringLiteral(" Save Target As..."));
    add("Download1", QStringLiteral(" Download Target                                          (download manager)"));
    add("DownloadAs1", QStringLiteral(" Download Target As...                                 (download manager)"));
    add("OpenthisMediaURLinCorvalsMediaWindow1", QStringLiteral(" Open this Media URL in Corval's Media Window"));
    add("PrintTarget1", QStringLiteral(" Print Target"));
    add("CopyShortcut1", QStringLiteral(" Copy Shortcut"));
    add("AddShortcuttoanExistingQuickGroup1", QStringLiteral(" Add Shortcut to a QuickGroup..."));
    add("AddLinktoHoldingTankQuickGroup1", QStringLiteral(" Add Shortcut to Holding Tank QuickGroup"));
    addSep();
    add("Back1", QStringLiteral(" Back"), QStringLiteral("Ctrl+Backspace"));
    add("Forward1", QStringLiteral(" Forward"));
    add("Refresh1", QStringLiteral(" Refresh"), QStringLiteral("F5"));
    add("ClosethisTab2", QStringLiteral(" Close this Tab"), QStringLiteral("Ctrl+W"));
    addSep();
    add("Allow1setofpopupsonnextclick1", QStringLiteral(" Allow 1 set of popups     (on next click)"),
        QStringLiteral("Ctrl+Alt+1"));
    add("Showthispagesads1", QStringLiteral(" Show this page's ads      (one time)"), QStringLiteral("Ctrl+Alt+F5"));
    addSep();
    // Tools.
    add("Showthe3DNavigator1", QStringLiteral(" 3D Navigator"), QStringLiteral("F2"));
    add("Openaboutclickshere1", QStringLiteral(" about:clicks"), QStringLiteral("Alt+F1"));
    add("MediaLinkDownloader1", QStringLiteral(" Media Link Downloader        (beta)"), QStringLiteral("Ctrl+Alt+M"));
    add("CacheMediaTool1", QStringLiteral(" Stashprobe Media Tool    (beta)"), QStringLiteral("Ctrl+Alt+T"));
    add("ShowtheZoomer1", QStringLiteral(" Zoomer"), QStringLiteral("Ctrl+Alt+Z"));
    add("ShowtheWordFlagger1", QStringLiteral(" Veda Vuzo"), QStringLiteral("Ctrl+Alt+W"));
    add("Captureanareaofthescreen1", QStringLiteral(" Screen Capture...                                "),
        QStringLiteral("Ctrl+Alt+C"));
    add("BibliographyAddNewEntry2", QStringLiteral(" Create a bibliography entry from this page...   "),
        QStringLiteral("Ctrl+Alt+B"));
    add("ViewSource2", QStringLiteral(" View source of frame at cursor"));
    add("SaveBackgroundAs1", QStringLiteral(" Save Background As..."));
    add("CopyBackground1", QStringLiteral(" Copy Background"));
    addSep();
    // Filing the page.
    add("AddtoaQuickGroup1", QStringLiteral(" Add Page to an Existing QuickGroup..."), QStringLiteral("Ctrl+Q"));
    add("StartanewQuickGroupwiththistab3", QStringLiteral(" Start a New QuickGroup with this Page...     "),
        QStringLiteral("Ctrl+Alt+Q"));
    add("AddtotheHoldingTankQuickGroup1", QStringLiteral(" Add Page to Holding Tank QuickGroup"),
        QStringLiteral("Alt+A"));
    add("CreateShortcut1", QStringLiteral(" Create Shortcut"));
    // This is the wording for a page. The same entry also stands for a link, so Plan returns a
    // caption and a shortcut for it with each result.
    add("AddtoFavorties1", QStringLiteral(" Add Page to IE Favorties..."), QStringLiteral("Ctrl+Alt+F"));
    addSep();
    // Frames.
    add("Breakthispageoutofitsparentframe1", QStringLiteral(" Load this frame into its own tab (same security level)"));
    add("CopyFrameURL1", QStringLiteral(" Copy this frame's URL"));
    add("LanguageEncodingMenu1", QStringLiteral(" Encoding"));
    add("Properties1", QStringLiteral(" Properties"));
    return l;
}

// Lets the sets below be written as plain literals. The order is kept, and fromLatin1 makes a
// string of its own from each literal, so nothing refers to the initializer list after the return.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList l;
    for (const char *n : list)
        l << QString::fromLatin1(n);
    return l;
}

} // namespace

// The table is built on the first call and then kept until the program ends, so the returned
// reference can be held. The language runs the initialization of a local static once, even when
// two threads arrive together.
const QList<TItemDef> &Items()
{
    static const QList<TItemDef> items = buildItems();
    return items;
}

// Both lists are built on the first call, whichever flag it brings; later calls only choose
// between them. The about:clicks item is the one name missing for the mini browser. The frame item
// at the end of the common list is provisional, since Plan takes it out again when the click is
// not over a frame.
const QStringList &DefaultItems(bool fromMiniBrowser)
{
    static const QStringList common = names({ "ClosethisTab2",
                                              "Refresh1",
                                              "ShowtheZoomer1",
                                              "Captureanareaofthescreen1",
                                              "MediaLinkDownloader1",
                                              "CacheMediaTool1",
                                              "ShowtheWordFlagger1",
                                              "BibliographyAddNewEntry2",
                                              "Showthe3DNavigator1",
                                              "SelectAllPerContext",
                                              "Properties1",
                                              "ViewSource2",
                                              "LanguageEncodingMenu1",
                                              "Back1",
                                              "Forward1",
                                              "AddtoFavorties1",
                                              "CreateShortcut1",
                                              "AddtoaQuickGroup1",
                                              "StartanewQuickGroupwiththistab3",
                                              "AddtotheHoldingTankQuickGroup1",
                                              "SaveBackgroundAs1",
                                              "CopyBackground1",
                                              "Breakthispageoutofitsparentframe1" });
    static const QStringList withClicks = common + names({ "Openaboutclickshere1" });
    return fromMiniBrowser ? common : withClicks;
}

// AddtoFavorties1 is in DefaultItems too. Plan collects names in a set, so a click that shows both
// lists still has the entry once, and the order written here is lost there.
const QStringList &LinkItems()
{
    static const QStringList l =
        names({ "OpeninNewTabJunglesafe1", "OpeninNewTabandgothereJunglesafe1", "OpeninNewTabDefaultsafety1",
                "OpeninNewTabandgotheredefaultsafety1", "OpeninNewWindow1", "DownloadAs1", "Download1",
                "AddShortcuttoanExistingQuickGroup1", "AddLinktoHoldingTankQuickGroup1", "Savetargetas1",
                "PrintTarget1", "CopyShortcut1", "AddtoFavorties1" });
    return l;
}

// LockMyModifiedImageonthisPage1 is listed, but Plan removes it after showing this set, so its
// place here does not make it visible through Plan.
const QStringList &ImageItems()
{
    static const QStringList l =
        names({ "SavethisImagetoPictureTool1", "InsertthisImageintoCorvalWP1", "ViewthisImageinaNewTab2",
                "SaveImageAs1", "PrintPicture1", "MakethisPictureMyDesktopWallpaper1", "RotatePictureRight90Degrees1",
                "RotatePictureLeft90Degrees1", "PictureFXMirror1", "PictureFXEnlarge501", "PictureFXEnlarge1001",
                "PictureFXReduceto751", "PictureFXReduceto501", "PictureFXSharpen1", "PictureFXEditinSpecialFX1",
                "PictureFXBrightenItUp1", "PictureFXMore1", "LockMyModifiedImageonthisPage1" });
    return l;
}

// Plan uses this set for a click on a control. Editable content elsewhere gets a shorter list
// written out in Plan, without Undo, Redo and Delete, so an entry added here does not appear
// there.
const QStringList &EditItems()
{
    static const QStringList l =
        names({ "UndoPerContext", "RedoPerContext", "CutPerContext", "CopyPerContext", "PastePerContext",
                "DeletePerContext", "CheckSpellinginCurrentTextBox1", "SelectAllPerContext" });
    return l;
}

// Returns a new list because the content depends on the flag. With noMarkup the result has the 10
// base names; without it Highlight, Font and Text Mark-up follow, which makes 13. Plan sets the
// flag for a selection in a control.
QStringList SelectedItems(bool noMarkup)
{
    QStringList l =
        names({ "DefineSelectedTextCorvalWordTool1", "ShowThesaurusforSelected1", "WebActionDoaWebSearchforSelected1",
                "WebActionDoaWebPictureSearchforSelected1", "WebActionDoaWebEncyclopediaSearchforSelected1",
                "WebActionDoaMapSearchforSelected1", "PasteSelectedintoCorvalWP1", "TreatSelectedasaURL1",
                "CopyPerContext", "ClearSelectionPerContext" });
    if (!noMarkup)
        l << names({ "HighlightSelected1", "FontSelected1", "TextActions1" });
    return l;
}

// Works from the table, so a new top-level entry joins the reset without a change here. Submenu
// items are passed over: FontSelected1 is in the result, FontColor1 is not.
QStringList ResetHiddenItems()
{
    QStringList l;
    for (const TItemDef &d : Items())
        if (d.parent.isEmpty() && d.name != QLatin1String("-") && d.name != QLatin1String("SelectAllPerContext"))
            l << d.name;
    return l;
}

QString LinkExtension(const QString &link)
{
    const QString file = GetFilenameFromUrl(link);
    // The last dot counts, so "a.tar.gz" gives ".GZ". A name without a dot has no extension and
    // gives an empty string.
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    QString ext = file.mid(dot).toUpper();
    // The search starts at index 3. In ".MP3&X=1" the "&" is at index 4, which leaves ".MP3"; in
    // ".A&B" it is at index 2 and nothing is cut.
    const qsizetype amp = ext.indexOf(QLatin1Char('&'), 3);
    if (amp >= 0)
        ext.truncate(amp);
    return ext;
}

bool IsMediaLink(const QString &link)
{
    static const QString kMedia = QStringLiteral(
        ".MP3.WMA.AVI.MPG.MPEG.WMV.ASF.ASX.WM.WMD.VOB.IFO.MPE.MPA.MP2.M1V.WAV.MP4.MID.MIDI.MOV.QT.FLV.F4V.SWF.");
    // The added dot closes the extension on both sides, so only a whole entry of the list matches:
    // ".MP3." is found, while ".MP." is not, although several entries begin that way. A link
    // without an extension leaves just ".", which the list does contain, so the length test has to
    // reject it. The shortest entries, such as ".QT.", have 4 characters and pass.
    const QString probe = LinkExtension(link) + QLatin1Char('.');
    return probe.size() > 3 && kMedia.contains(probe);
}

// Settles the visible names first, then the enabled states. The conditions are not exclusive: a
// kPage click with onLink set gets both DefaultItems and LinkItems, and a control inside a link
// gets LinkItems and EditItems. The one name put in at the start is the top-level entry that
// ResetHiddenItems leaves alone, so the plan fits a menu on which that reset has been applied.
TPlan Plan(const TFacts &f)
{
    TPlan p;
    auto show = [&p](const QStringList &l) {
        for (const QString &n : l)
            p.visible.insert(n);
    };
    // The reset keeps only " Select All".
    p.visible.insert(QStringLiteral("SelectAllPerContext"));
    if (f.offerAllowPopups)
        p.visible.insert(QStringLiteral("Allow1setofpopupsonnextclick1"));
    if (f.adsRemovedCount > 0)
        p.visible.insert(QStringLiteral("Showthispagesads1"));
    if (f.kind == kPage || f.kind == kTable)
        show(DefaultItems(f.fromMiniBrowser));
    if (f.kind == kAnchor || f.onLink) {
        show(LinkItems());
        if (f.rediZevu)
            p.visible.insert(QStringLiteral("OpenHereIgnoresredizevuon1"));
        // The shortcut keeps its empty default for a link; only the page wording carries
        // Ctrl+Alt+F.
        p.addToFavouritesCaption = QStringLiteral(" Add Link to IE Favorites....");
    } else {
        p.addToFavouritesCaption = QStringLiteral(" Add Page to IE Favorties...");
        p.addToFavouritesShortcut = QStringLiteral("Ctrl+Alt+F");
    }
    if (f.kind == kControl) {
        show(EditItems());
    } else if (f.editableWithContent) {
        show(names({ "CutPerContext", "CopyPerContext", "PastePerContext", "CheckSpellinginCurrentTextBox1",
                     "SelectAllPerContext" }));
    }
    // A picture goes before a selection: when this test holds, the selection items and
    // defineCaption are left out even if text is selected. The prefix test ignores case and also
    // accepts "https", while a "data:" or "file:" address does not pass it and needs kImage.
    if (f.kind == kImage || f.imageSrc.startsWith(QLatin1String("HTTP"), Qt::CaseInsensitive)) {
        show(ImageItems());
    } else if (f.kind == kSelection || f.textSelected) {
        show(SelectedItems(f.kind == kControl));
        // Trimming comes first so that a blank selected along with a single word does not count: "
        // word " gives the singular caption, "two words" the plural. Only the space character is
        // looked for, so words parted by a line break alone count as one.
        p.defineCaption = f.selectedText.trimmed().contains(QLatin1Char(' '))
            ? QStringLiteral(" Define Words                                                (Word Tool)")
            : QStringLiteral(" Define Word                                                  (Word Tool)");
    }
    // The frame items only over a frame.
    for (const char *n : { "CopyFrameURL1", "Breakthispageoutofitsparentframe1" }) {
        // Adding alone would not do, because DefaultItems may already have put the second name in.
        // The loop therefore has to stay after the sets are shown.
        if (f.overFrame)
            p.visible.insert(QString::fromLatin1(n));
        else
            p.visible.remove(QString::fromLatin1(n));
    }
    // Tests the address alone, whatever the kind and onLink say. An empty link has no extension
    // and fails the test.
    if (IsMediaLink(f.link))
        p.visible.insert(QStringLiteral("OpenthisMediaURLinCorvalsMediaWindow1"));
    p.visible.insert(QStringLiteral("Properties1"));
    // A picture's own " Copy" copies the picture unless text is selected; its Zoomer item
    // replaces the page's.
    if (f.kind == kImage) {
        // This branch is narrower than the one for ImageItems. A click of another kind with a
        // picture address gets the picture items, but keeps copyTag at 1 and the page's Zoomer.
        p.visible.insert(QStringLiteral("CopyPerContext"));
        if (!f.textSelected)
            p.copyTag = 2;
        p.visible.insert(QStringLiteral("ShowtheZoomer2"));
        p.visible.remove(QStringLiteral("ShowtheZoomer1"));
    } else {
        p.visible.remove(QStringLiteral("ShowtheZoomer2"));
        p.visible.insert(QStringLiteral("ShowtheZoomer1"));
    }
    // The edited-picture lock item waits for a locked or edited picture of the program's own.
    p.visible.remove(QStringLiteral("LockMyModifiedImageonthisPage1"));
    // Enabled states.
    if (!f.textSelected) {
        // Names go in without a look at the visible set, so the same rule covers a control, a page
        // and a selection.
        for (const char *n : { "ClearSelectionPerContext", "CutPerContext", "DeletePerContext" })
            p.disabled.insert(QString::fromLatin1(n));
        // On a picture " Copy" stays enabled without a selection, since copyTag is 2 in just that
        // case.
        if (f.kind != kImage)
            p.disabled.insert(QStringLiteral("CopyPerContext"));
    }
    if (!f.canPaste)
        p.disabled.insert(QStringLiteral("PastePerContext"));
    // Back and Forward are disabled, not hidden, when there is nowhere to go.
    if (!f.canGoBack)
        p.disabled.insert(QStringLiteral("Back1"));
    if (!f.canGoForward)
        p.disabled.insert(QStringLiteral("Forward1"));
    return p;
}

} // namespace CtxMenuItems

namespace CtxLinks {

// Looks at indexes 0 to 7, so an A at index 8 is not seen. With SPAN, B and then an A that has an
// href, the first two are skipped and the third gives the address. The url is cleared first, so a
// value from an earlier call can't outlast a FALSE result.
bool FoundAnchorAmongAncestors(const QList<TAncestor> &ancestors, QString &url)
{
    url.clear();
    for (qsizetype i = 0; i < ancestors.size() && i < 8; ++i) {
        if (ancestors[i].tag.compare(QLatin1String("A"), Qt::CaseInsensitive) != 0)
            continue;
        const QString href = ancestors[i].href.trimmed();
        if (href.isEmpty())
            return false;
        url = href;
        return true;
    }
    return false;
}

QString ResolveLink(const QString &baseUrl, const QString &link)
{
    const QString l = link.trimmed();
    if (l.isEmpty())
        return QString();
    const QUrl base(baseUrl);
    const QUrl rel(l);
    // Without a valid absolute base there is nothing to resolve against, so the trimmed link goes
    // back as it was written. The same happens to a link that QUrl can't parse.
    if (!base.isValid() || base.isRelative() || !rel.isValid())
        return l;
    // A relative link replaces the last part of the base's path: with a base ending in
    // "/a/b.html", "c.html" becomes "/a/c.html" on the same host. A link with a scheme of its own
    // keeps its own host.
    return base.resolved(rel).toString();
}

// The order of the three is their rank, and the first that is not blank wins. A value of spaces
// only counts as absent and lets the next one through.
QString ContextLink(const QString &ownHref, const QString &anchorHref, const QString &engineLink)
{
    for (const QString *l : { &ownHref, &anchorHref, &engineLink })
        if (!l->trimmed().isEmpty())
            return l->trimmed();
    return QString();
}

} // namespace CtxLinks
