// The mini browser window's page commands and hand-overs: the file and print menus, filing the
// page into a QuickGroup, and the page in a new browser process.
#include "browsepop.h"

#include "browsepoprules.h"
#include "minibrowsermodule.h"

#include "favourites/favouritesmodule.h"
#include "foundation/controlhost.h"
#include "foundation/filehelpers.h"
#include "foundation/guardedstep.h"
#include "foundation/helpercontrol.h"
#include "foundation/inputhelpers.h"
#include "foundation/mastertimerport.h"
#include "foundation/messagedlg.h"
#include "foundation/prefstore.h"
#include "foundation/standin.h"
#include "foundation/startupglobals.h"
#include "foundation/texthelpers.h"
#include "foundation/urlhelpers.h"
#include "groups/groupsmodule.h"
#include "groups/qgroupfile.h"
#include "groups/qgroupstore.h"
#include "mainwindow/windowhost.h"
#include "navigation/filecommandrules.h"
#include "navigation/navnewwindowdecision.h"
#include "platform/filedialogs.h"
#include "platform/processes.h"
#include "platform/webbrowser.h"
#include "protection/popupsettings.h"
#include "protection/protectionmodule.h"
#include "wordprocessor/dictionarymodule.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QToolButton>

namespace {

// Where a borrowed menu pops up: just right of its button's left edge, below the panel's top.
QPoint menuPlace(const QWidget *button)
{
    // The point is in the button's own coordinates and is turned into screen coordinates for the
    // popup: a button whose top left corner is at (400, 700) on the screen gives (425, 700).
    return button->mapToGlobal(QPoint(25, 0));
}

} // namespace

// ---- the file menu -------------------------------------------------------------------------------

void TfrmBrowsePop::btnSaveFileClick()
{
    // The menu and its actions live on the stack and die when this method returns, so a choice has
    // to be delivered while PopupMenuThroughSeam below is running. Ticks and enabled states are
    // read here once, and are therefore those of the moment of the click.
    QMenu menu(this);
    QAction *save = menu.addAction(QStringLiteral("Save Current Page as..."));
    QAction *open = menu.addAction(QStringLiteral("Open a Local File or URL..."));
    QMenu *sizes = menu.addMenu(QStringLiteral("Text Size"));
    const char *const names[] = { "Smallest", "Smaller", "Medium", "Larger", "Largest" };
    // The text size is the index into `names` (0 "Smallest", 4 "Largest"). Counting down puts
    // "Largest" at the top of the submenu while the number handed to Medium1Click stays the
    // browser's own.
    for (int level = 4; level >= 0; --level) {
        QAction *item = sizes->addAction(QLatin1String(names[level]));
        item->setCheckable(true);
        item->setChecked(WB->TextSize() == level);
        // `level` is captured by value: the loop variable is gone by the time an item is chosen.
        connect(item, &QAction::triggered, this, [this, level] { Medium1Click(level); });
    }
    QAction *newWindow = menu.addAction(QStringLiteral("New Window"));
    QAction *source = menu.addAction(QStringLiteral("View Page Source"));
    menu.addSeparator();
    QAction *cut = menu.addAction(QStringLiteral("Cut"));
    QAction *copy = menu.addAction(QStringLiteral("Copy"));
    QAction *paste = menu.addAction(QStringLiteral("Paste"));
    QAction *selectAll = menu.addAction(QStringLiteral("Select All"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Close this menu"));
    // Paste needs something on the clipboard; cut and copy a selection.
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    // The clipboard may give no data object at all, hence the null test before its formats are
    // asked for.
    paste->setEnabled(clip && !clip->formats().isEmpty());
    // A selection of nothing but blanks counts as none, so Cut and Copy stay grey for it.
    const bool selection = !WB->SelectedText().trimmed().isEmpty();
    cut->setEnabled(selection);
    copy->setEnabled(selection);
    connect(save, &QAction::triggered, this, [this] { Savecurrenttabsdocument1Click(); });
    connect(open, &QAction::triggered, this, [this] { Opendocumentincurrenttab1Click(); });
    connect(newWindow, &QAction::triggered, this, [this] { Openaduplicateofthiswebpageinanewbrowser1Click(); });
    connect(source, &QAction::triggered, this, [this] { WB->ViewSource(); });
    connect(cut, &QAction::triggered, this, [this] { WB->Cut(); });
    connect(copy, &QAction::triggered, this, [this] { WB->Copy(); });
    connect(paste, &QAction::triggered, this, [this] { WB->Paste(); });
    connect(selectAll, &QAction::triggered, this, [this] { WB->SelectAll(); });
    // The flag is off while the menu is up and goes on again once it has closed. Save and Open
    // write the same pair around their own dialogs, so choosing one of them here writes "off"
    // twice and then "on" twice; with a plain flag the repeats do no harm.
    GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(false); });
    PopupMenuThroughSeam(&menu, menuPlace(btnSaveFile));
    GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(true); });
}

void TfrmBrowsePop::Medium1Click(int level)
{
    // Only a page that is past the "loaded" state, that is interactive or complete, takes a new
    // text size. The range test keeps the level within the five sizes the menu offers, 0 to 4.
    if (WB->ReadyState() <= READYSTATE_LOADED || level < 0 || level > 4)
        return;
    WB->SetTextSize(level);
    // The text style is set back to normal first, so that an earlier red warning style does not
    // carry over to this plain message.
    BlackNormalTheStatusBarText();
    StatusBar1Panel1->setText(QStringLiteral(" Text size changed to ") + BrowsePopRules::TextSizeName(level));
    // The size also goes to the preferences, which makes it the user's stored choice and not just
    // a setting of this page.
    GuardedStep([&] { Module.PrefStore.Write(prf::txzmlvl, level); });
}

void TfrmBrowsePop::Savecurrenttabsdocument1Click()
{
    GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(false); });
    // Without an engine page there is nothing to save. The test encloses only the save and does
    // not return, so the flag is switched on again in either case.
    if (WB->HasEnginePage())
        WB->SaveAs();
    GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(true); });
}

// ---- the print menu ------------------------------------------------------------------------------

void TfrmBrowsePop::btnPrintClick()
{
    // As with the file menu, the actions live only as long as this call. The multimedia print key
    // ends up here too (command 33 in WMAppCommand), so that key opens this menu and does not
    // print by itself.
    QMenu menu(this);
    QAction *quick = menu.addAction(QStringLiteral("Quick Print"));
    QAction *print = menu.addAction(QStringLiteral("Print..."));
    QAction *preview = menu.addAction(QStringLiteral("Print with Preview..."));
    QAction *setup = menu.addAction(QStringLiteral("Page Setup..."));
    connect(quick, &QAction::triggered, this, [this] { Quickprintofcurrentpage1Click(false); });
    // This item and Page Setup put the flag pair around their own call, in addition to the pair
    // around the menu.
    connect(print, &QAction::triggered, this, [this] {
        GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(false); });
        WB->Print(true);
        GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(true); });
    });
    connect(preview, &QAction::triggered, this, [this] { WB->PrintPreview(); });
    connect(setup, &QAction::triggered, this, [this] {
        GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(false); });
        WB->PageSetup();
        GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(true); });
    });
    GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(false); });
    PopupMenuThroughSeam(&menu, menuPlace(btnPrint));
    GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(true); });
}

void TfrmBrowsePop::Quickprintofcurrentpage1Click(bool byKey)
{
    // A key press might be a slip: it asks first; the menu prints at once.
    if (byKey &&
        MessageDlgCorval(QStringLiteral("Confirm"), QStringLiteral("\r\r'Quick Print' this web page?"), kGlyphQuestion,
                         kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) != kResultYes)
        return;
    // Reached from the menu without a question, or from a key after a "yes"; any other answer has
    // returned above. `false` is what sets this apart from the "Print..." item, which passes
    // `true`.
    WB->Print(false);
}

// ---- hand-overs ----------------------------------------------------------------------------------

void TfrmBrowsePop::Openaduplicateofthiswebpageinanewbrowser1Click()
{
    // Level 5 alone needs a go-ahead, because the new process gets this window's level along with
    // the address. A refusal ends the hand-over before an address is built or a process started.
    if (iTrustLevel == 5 &&
        !Module.Protection.ShowTrustedLevelWONCEWarningIfNotOptedOut(QStringLiteral("in the new browser window")))
        return;
    // The address is one argument of its own; a trust marker in it is not the page's to give.
    const QString argument = NewWindowDecision::NewProcessArgument(WB->LocationURL(), iTrustLevel);
    // An empty argument means the page has no address that can be handed over. Stopping here keeps
    // the browser from being started with an empty argument.
    if (argument.isEmpty()) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rNo valid URL found for current page."),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    // The answer serves two purposes: Processes::started tells from it whether the start worked,
    // and if not, the same number is shown to the user as the error.
    const int answer = Processes::startProgram(sExeDir + QLatin1String(kBrowserProgram), { argument });
    if (!Processes::started(answer))
        MessageDlgCorval(QStringLiteral("Corvalon"),
                         QStringLiteral("\r\rThe browser program could not be started (error %1).").arg(answer),
                         kGlyphWarning, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
}

bool TfrmBrowsePop::AddTheWBPageToQuickGroupNamed(const QString &group, const QString &title)
{
    // Without the groups module nothing can be filed, and the caller gets FALSE as for a failed
    // write.
    TGroupsModule *groups = Module.Groups.get();
    if (!groups)
        return false;
    QGroupFile::TPageFields fields;
    fields.trust = QGroupFile::TrustCode(iTrustLevel);
    // btnAddToExistingQGClick cleans the address in the same way before it tests it. Keep the two
    // alike, or the address tested there is no longer the one stored here.
    fields.url = ReplaceLonghandHexCharsWithCommonOnes(WB->LocationURL()).trimmed();
    fields.title = title;
    bool written = false;
    // `written` starts as FALSE and changes only when the store has answered, so a step that
    // breaks off counts as not filed.
    GuardedStep([&] { written = groups->Store().AddPageLineAsFirstPage(group, fields); });
    return written;
}

void TfrmBrowsePop::btnAddToExistingQGClick()
{
    TGroupsModule *groups = Module.Groups.get();
    if (!groups)
        return;
    const QString address = ReplaceLonghandHexCharsWithCommonOnes(WB->LocationURL()).trimmed();
    // A blank page is turned away before the list of groups opens, so the user is not asked to
    // pick a group for nothing.
    if (QGroupFile::IsBlankPageUrl(address)) {
        SimpleCorvalInfoMessage(QStringLiteral("\r\rNo valid URL found for current page."),
                                TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    // A page without a title is filed under its address, which keeps the entry recognisable in the
    // group.
    QString title = WB->LocationName();
    if (title.isEmpty())
        title = address;
    title = GoCleanUpNaughtyCharactersInTheCaptionString(title, QApplication::font().family()).trimmed();
    QString group;
    // FALSE ends the whole action with nothing written and the status bar left as it was.
    if (!groups->GetQGNameFromQGList(true, QStringLiteral("Add Popup URL to Existing QuickGroup"), group, title))
        return;
    if (!AddTheWBPageToQuickGroupNamed(group, title.trimmed()))
        return;
    BlackNormalTheStatusBarText();
    StatusBar1Panel0->setText(QStringLiteral(" Added URL to selected QuickGroup."));
    // This comes last and in a step of its own: the page is already filed and reported, whatever
    // becomes of the scrolling.
    GuardedStep([&] { groups->ScrollIntoViewAndSelectSpecifiedQGroup(group); });
}

// ---- the popup zapper ----------------------------------------------------------------------------

void TfrmBrowsePop::btnPopZapperClick()
{
    TProtectionModule &protection = Module.Protection;
    QMenu menu(this);
    // The first entry names what choosing it will do.
    const bool atMinimum = protection.IsThePopZaprAtMinimumRecommendedLevelFunc();
    // At or above the recommended level the entry offers to allow all popups, below it to block
    // them all. The same test picks the button's picture in ShowPopZapperState.
    QAction *onOff = menu.addAction(atMinimum ? PopupSettings::kAllowAllCaption : PopupSettings::kBlockAllCaption);
    onOff->setObjectName(QStringLiteral("popitemPopZaprOnOff"));
    QAction *allowOne = menu.addAction(QStringLiteral("Allow 1 set of popups on next click"));
    menu.addSeparator();
    QMenu *internal = menu.addMenu(QStringLiteral("Control Internal Popups"));
    QMenu *external = menu.addMenu(QStringLiteral("Control External IE Popups"));
    // The levels are the program's own: the main window's entries change them, so that its
    // button, menu and preferences follow at once.
    const auto levelItems = [&](QMenu *into, const QList<QAction *> &shared, int first, int current) {
        for (int i = 0; i < shared.size(); ++i) {
            QAction *mine = into->addAction(shared.at(i)->text());
            mine->setCheckable(true);
            mine->setChecked(current == first + i);
            // The handler passes on the main window's own action, not this menu's copy, since
            // rbSecurityLevelClick is given the entry that was chosen. Both lists must therefore
            // keep the order of their levels.
            QAction *theirs = shared.at(i);
            connect(mine, &QAction::triggered, this,
                    [&protection, theirs] { protection.rbSecurityLevelClick(theirs); });
        }
    };
    levelItems(internal, protection.InternalLevelMenuItems(), 1, protection.IntPopZapLevel());
    levelItems(external, protection.ExternalLevelMenuItems(), 11, protection.ExtIEPopLevel());
    menu.addSeparator();
    AddPagePopupRulesMenu(menu);
    connect(onOff, &QAction::triggered, this, [&protection] {
        // The main window's entry carries the same caption and does the switch.
        protection.popitemPopZaprOnOffClick(nullptr);
    });
    // The button is passed as the sender, the same as if it had been clicked itself.
    connect(allowOne, &QAction::triggered, this, [this] { btnNext1Click(btnNext1); });
    GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(false); });
    PopupMenuThroughSeam(&menu, menuPlace(btnPopZapper));
    GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(true); });
    // The choice may have changed the popup level, so hint and picture are worked out anew after
    // the menu has closed. Done earlier, they would show the old level.
    btnPopZapper->setToolTip(protection.ConstructThePopupZapperHintFunc());
    ShowPopZapperState();
}

void TfrmBrowsePop::ShowPopZapperState()
{
    // The picture of the main window's zapper button: "on" while popups are held at least at the
    // recommended level.
    bool on = true;
    // If the level cannot be read, `on` keeps its starting value and the "on" picture shows.
    GuardedStep([&] { on = Module.Protection.IsThePopZaprAtMinimumRecommendedLevelFunc(); });
    const QString picture = on ? QStringLiteral("zapperon") : QStringLiteral("zapperoff");
    btnPopZapper->setIcon(QIcon(Module.Window.ButtonPicture(picture, btnPopZapper->iconSize())));
}

void TfrmBrowsePop::AddPagePopupRulesMenu(QMenu &menu)
{
    TProtectionModule &protection = Module.Protection;
    QString address;
    bool readable = true;
    // Reading the address may throw. That is treated like a window without a page, so the rest of
    // the zapper menu still opens.
    try {
        address = ReplaceLonghandHexCharsWithCommonOnes(WB->LocationURL()).trimmed();
    } catch (...) {
        readable = false;
    }
    // No page, no rules for it: the submenu is left out.
    if (!readable || address.isEmpty() || address == QLatin1String("about:blank"))
        return;
    QMenu *rules = menu.addMenu(QStringLiteral("Allow or block popups for this URL or domain"));
    rules->setObjectName(QStringLiteral("PermanentPagePopupSettings"));
    // The four rules start without a caption, because theirs contain the address or domain; they
    // are filled in below once the page is known to have one.
    QAction *urlAllow = rules->addAction(QString());
    QAction *urlBlock = rules->addAction(QString());
    rules->addSeparator();
    QAction *domainAllow = rules->addAction(QString());
    QAction *domainBlock = rules->addAction(QString());
    rules->addSeparator();
    QAction *edit = rules->addAction(QStringLiteral("Edit my 'Allowed/Blocked' lists..."));
    QAction *invalid = rules->addAction(QStringLiteral("(No valid URL found for current page)"));
    // The object names stay the same while the captions change from page to page, which gives a
    // fixed way to find an entry.
    urlAllow->setObjectName(QStringLiteral("ThisURLPermAllow"));
    urlBlock->setObjectName(QStringLiteral("ThisURLPermBlock"));
    domainAllow->setObjectName(QStringLiteral("ThisDomainPermAllow"));
    domainBlock->setObjectName(QStringLiteral("ThisDomainPermBlock"));
    edit->setObjectName(QStringLiteral("EditPopupSettingsAndLists"));
    invalid->setObjectName(QStringLiteral("invalidURL1"));
    invalid->setEnabled(false);
    // A local file has no popup rules; a page whose host has no name gives no domain rule.
    const QString domain = ReturnDomainFromURL(address).trimmed();
    // For a local file the four rules are hidden and the greyed note takes their place; for other
    // addresses it is the other way round. The two are never shown together.
    const bool valid = !IsInDDEModeFunc(address);
    for (QAction *a : { urlAllow, urlBlock, domainAllow, domainBlock })
        a->setVisible(valid);
    invalid->setVisible(!valid);
    // The domain rules stay visible but grey when no domain could be taken from the address; the
    // two URL rules still work then.
    domainAllow->setEnabled(!domain.isEmpty());
    domainBlock->setEnabled(!domain.isEmpty());
    if (valid) {
        const QString shownUrl = PopupSettings::ShownUrl(address);
        const QString shownDomain = PopupSettings::ShownDomain(domain);
        urlAllow->setText(QStringLiteral("Allow all popups for this URL   [") + shownUrl + QLatin1Char(']'));
        urlBlock->setText(QStringLiteral("Block all popups for this URL   [") + shownUrl + QLatin1Char(']'));
        domainAllow->setText(QStringLiteral("Allow all popups this domain   (except blocked URLs)   [") + shownDomain +
                             QLatin1Char(']'));
        domainBlock->setText(QStringLiteral("Block all popups this domain   (except allowed URLs)   [") + shownDomain +
                             QLatin1Char(']'));
        for (QAction *a : { urlAllow, urlBlock, domainAllow, domainBlock })
            a->setCheckable(true);
        // In both lookups 1 means allowed and 2 blocked. A rule for the URL comes before one for
        // its domain: with the URL blocked (2) and the domain allowed (1), only "Block all popups
        // for this URL" is ticked and the domain is not looked up. The `return` leaves this step
        // only, not the method.
        GuardedStep([&] {
            const int byUrl = protection.GetURLPopupsPERMAListStatusFunc(address);
            urlAllow->setChecked(byUrl == 1);
            urlBlock->setChecked(byUrl == 2);
            if (byUrl == 1 || byUrl == 2)
                return;
            const int byDomain = protection.GetDomainPopupsPERMAListStatusFunc(address);
            domainAllow->setChecked(byDomain == 1);
            domainBlock->setChecked(byDomain == 2);
        });
    }
    // Address and domain are captured by value, and each handler below holds its own copy of
    // `write`. This matters because the menu is shown by the caller, after this method and its
    // local variables are gone.
    const auto write = [this, &protection, address, domain](bool urlList, bool allow) {
        const QString key = urlList ? address : domain;
        // The domain can be empty even for a valid address. Its entries are disabled in that case,
        // and this test also keeps an empty key out of the lists.
        if (key.isEmpty()) {
            SimpleCorvalInfoMessage(PopupSettings::kNoValidUrlNotice, TfrmMessageDlg::Variant::MainWindow);
            return;
        }
        GuardedStep([&] { protection.AddPopupListEntry(urlList, allow, key); });
    };
    connect(urlAllow, &QAction::triggered, this, [write] { write(true, true); });
    connect(urlBlock, &QAction::triggered, this, [write] { write(true, false); });
    connect(domainAllow, &QAction::triggered, this, [write] { write(false, true); });
    connect(domainBlock, &QAction::triggered, this, [write] { write(false, false); });
    // The lists are edited on the main window's popup settings page.
    connect(edit, &QAction::triggered, this, [this, &protection] {
        // The page with the lists belongs to the main window, so with that window hidden there is
        // nowhere to show it and the user is told so.
        if (!Module.Window.Window().isVisible()) {
            SimpleCorvalInfoMessage(
                QStringLiteral("\r\rThis feature is not available since Corval's main browser form has been closed."),
                TfrmMessageDlg::Variant::MainWindow);
            return;
        }
        GuardedStep([&] { protection.EditQuickSettingsClick(protection.EditPopupSettingsAndListsItem()); });
    });
}

// ---- a local file or an address in this window ---------------------------------------------------

void TfrmBrowsePop::Opendocumentincurrenttab1Click()
{
    // The remembered folder is checked each time, as it may have been removed since the last use;
    // the documents folder then takes its place.
    if (m_openDialogFolder.trimmed().isEmpty() || !QFileInfo(m_openDialogFolder).isDir())
        m_openDialogFolder = sMyDocumentsDir;
    // This level is for the document about to be opened. It starts from the window's two trust
    // levels and may drop to 1 below, without either of them changing.
    int level = BrowsePopRules::ScriptLevel(iTrustLevel, iZoneTrustLevel);
    GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(false); });
    const QString name = FileDialogs::openAnyName(
        this, QStringLiteral("Corvalon - Open a File or URL"), m_openDialogFolder,
        FileDialogFilterFromPipes(QStringLiteral("HTML files (*.htm, *.html)|*.htm;*.html|Any file (*.*)|*.*")));
    // The name is sorted into file, address or neither before it is known whether there is one.
    // That is harmless for an empty name, since `go` is FALSE then and the result is not used.
    const FileCommands::TOpenName open =
        FileCommands::ClassifyOpenName(name, [](const QString &path) { return QFileInfo(path).isFile(); });
    bool go = !name.isEmpty();
    if (go && open.isFile) {
        // Only a file that was really found moves the starting folder; typing an address leaves it
        // where it was.
        m_openDialogFolder = QFileInfo(name).absolutePath();
        // A saved page often opens faster without its active content: offered unless the window
        // is Jungle-safe already. The window's own level stays.
        if (iSecurityModeTag != 1 &&
            MessageDlgCorval(QStringLiteral("Jungle-safe Mode Recommended"), FileCommands::JungleSafeRecommendedText(),
                             kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) == kResultYes)
            level = 1;
    } else if (go && !open.looksLikeAddress) {
        // The name is neither an existing file nor like an address. A "yes" tries it all the same,
        // as open.address; any other answer leaves the window on its present page.
        go = MessageDlgCorval(QStringLiteral("File not found"), FileCommands::FileNotFoundText(open.address),
                              kGlyphQuestion, kButtonsYesNo, 0, TfrmMessageDlg::Variant::MainWindow) == kResultYes;
    }
    if (go) {
        editURL->setText(open.address);
        editURL->setToolTip(open.address);
        setWindowTitle(QStringLiteral("Corval MiniBrowser - ") + open.address + CaptionTail());
        // The switches for `level` are applied before the navigation starts, so that they are in
        // place when the new document loads. Swapping the two calls would let the page begin under
        // the old ones.
        GuardedStep(
            [&] { Module.Protection.NeutralizeSelectedWindowAndDocumentEventHandlers(WB, false, true, level); });
        WB->Navigate(open.address);
    }
    // A cancelled dialog and a declined question come through here as well. An early return above
    // would leave the flag off.
    GuardedStep([&] { Module.Window.WriteSupplementalModelessFlag(true); });
}

// ---- sound, favourites, Word Tool ------------------------------------------------------------------

void TfrmBrowsePop::btnMuteWavClick()
{
    // The present state is asked of the browser control and not kept in the window, so button and
    // sound cannot drift apart between clicks.
    const bool mute = !WB->AudioMuted();
    WB->SetAudioMuted(mute);
    ShowMutedSpeakerIfTrue(mute);
}

void TfrmBrowsePop::ShowMutedSpeakerIfTrue(bool muted)
{
    // Caption and hint name what the next click will do, while the picture shows how things are
    // now: a muted page has "Unmute" beside the "soundoff" picture.
    btnMuteWav->setText(muted ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
    const QString picture = muted ? QStringLiteral("soundoff") : QStringLiteral("soundon");
    btnMuteWav->setIcon(QIcon(Module.Window.ButtonPicture(picture, btnMuteWav->iconSize())));
    // "Unmute" is longer than "Mute", so whether the whole row of captions fits has to be worked
    // out again.
    FitButtonCaptionsToWidth();
    btnMuteWav->setToolTip(muted ? QStringLiteral("Unmute system 'Wave out' volume")
                                 : QStringLiteral("Mute system 'Wave out' volume"));
}

void TfrmBrowsePop::btnFavsClick()
{
    TFavouritesModule *favourites = Module.Favourites.get();
    if (!favourites)
        return;
    QString page;
    QString title;
    // If reading the page fails, address and title stay empty as far as they were not reached, and
    // the menu still opens.
    GuardedStep([&] {
        page = WB->LocationURL();
        title = WB->LocationName();
    });
    // The window frees itself when closed, and the favourites module holds the callback. The
    // guarded pointer turns null once the window is gone, so a late choice is dropped and does not
    // call into a deleted object.
    QPointer<TfrmBrowsePop> self(this);
    favourites->PopupFavoritesMenuForPage(page, title, menuPlace(btnFavs), [self](const QString &url) {
        if (self)
            self->FavoritesMenu1URLSelected(url);
    });
}

void TfrmBrowsePop::FavoritesMenu1URLSelected(const QString &url)
{
    const QString trimmed = url.trimmed();
    if (!trimmed.isEmpty())
        WB->Navigate(trimmed);
}

void TfrmBrowsePop::btnWordExplorer1Click()
{
    // Nothing is done while the program is still starting, and below that both the dictionary and
    // the timer module must exist before any shared state is touched.
    if (bStartingUp)
        return;
    TDictionaryModule *dictionary = Module.Dictionary.get();
    TMasterTimerPort *timer = Module.MasterTimer.get();
    if (!dictionary || !timer)
        return;
    // The Word Tool reads the selection of this window's page; no click is replayed afterwards.
    timer->state.iMenuFromBrowsePop = true;
    // Browser, trust level and the menu mark are shared by all mini browser windows, so each click
    // overwrites what another window left there. They must be set before GetSelectedWordDefinition
    // runs, which takes only a flag and is not told the window.
    Module.pGlobalPopWB = WB;
    Module.iActivePopTrustLevel = iTrustLevel;
    timer->state.ptDblClickPT = QPoint(0, 0);
    GuardedStep([&] { dictionary->GetSelectedWordDefinition(true); });
}

// ---- the application commands --------------------------------------------------------------

namespace {

// Watches the whole application for the multimedia keys and the mouse's back and forward buttons
// that come in one mini browser window, its page included (the page's own handling of the buttons
// would otherwise take them first).
class TPopAppCommandFilter : public QObject
{
public:
    // The window is the filter's parent, so the filter is deleted along with it, and Qt drops a
    // deleted filter from the application by itself. No one has to remove it.
    explicit TPopAppCommandFilter(TfrmBrowsePop &pop)
        : QObject(&pop)
        , m_pop(pop)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Zero means the event is no application command; it passes on untouched, as nearly all
        // events of the program do.
        const int command = AppCommandOfEvent(event);
        if (command == 0)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        // Each open mini browser has a filter of its own that sees the events of the whole
        // application, so it must pick out those of its window. Dialogs and menus are windows of
        // their own and are left alone. Objects that are not widgets are passed over too, so the
        // event is judged when it reaches the widget.
        if (!widget || widget->window() != &m_pop)
            return false;
        // The command runs on the press; the release of a button the window took goes with it.
        if (event->type() == QEvent::MouseButtonRelease)
            return m_tookPress;
        // The answer is kept for the release that follows. If the back button's press was taken,
        // its release is swallowed too and the page never sees half a click; if the press was
        // passed on, so is the release.
        m_tookPress = m_pop.WMAppCommand(command);
        return m_tookPress;
    }

private:
    TfrmBrowsePop &m_pop;
    bool m_tookPress = false;
};

} // namespace

void TfrmBrowsePop::WatchAppCommands()
{
    // No pointer is kept, because the filter hooks itself into the application and belongs to the
    // window.
    new TPopAppCommandFilter(*this);
}

bool TfrmBrowsePop::WMAppCommand(int command)
{
    if (bClosing)
        return false;
    TMasterTimerPort *timer = Module.MasterTimer.get();
    // TRUE without any action swallows the command: the program is not in front, or the last
    // command was too recent. A swallowed command does not arm the countdown again, so a key held
    // down gets through once each time the count has run out.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive ||
        (timer && timer->Ticks(&TCountdowns::iAppCommandQuietTicks) > 0))
        return true;
    if (timer)
        timer->Arm(&TCountdowns::iAppCommandQuietTicks, 5);
    // This test comes before the switch, so on a secure page it holds back each command, those the
    // switch does not know included.
    if (PageSecure() && Module.Window.AppCommandsOffOnSecurePages()) {
        SimpleCorvalInfoMessage(
            QStringLiteral("\r\rInternet Mouse Navigation Buttons and Internet Keyboard Shortcuts are disabled on "
                           "secure pages for your protection.\r\r(You can turn off this protective feature on the "
                           "'Other Tricks' tab in Corval User Preferences)"),
            TfrmMessageDlg::Variant::MainWindow);
        // The message waits for the user, and the 5 ticks armed above may be over by then. The
        // longer count starts only after it closes, so that a repeated key press does not bring it
        // straight back.
        if (timer)
            timer->Arm(&TCountdowns::iAppCommandQuietTicks, 35);
        return true;
    }
    // Commands 1 to 4 and 7 come in two forms, the plain number and the same with 0x8000 added: 2
    // and 0x8002 both go forward. Help (27) and print (33) are known in the plain form only.
    switch (command) {
    case 1:
    case 0x8001:
        // The command counts as taken even when the button is disabled, so that the page does not
        // act on it instead.
        if (btnBack->isEnabled())
            btnBackClick();
        return true;
    case 2:
    case 0x8002:
        if (btnFwd->isEnabled())
            btnFwdClick();
        return true;
    case 3:
    case 0x8003:
        btnRefreshClick();
        return true;
    case 4:
    case 0x8004:
        btnStopClick();
        return true;
    case 7:
    case 0x8007:
        // Home: a new tab at the home page in the main window, or, while it is hidden, the home
        // page here.
        if (!Module.Window.PopupHomeInNewTab())
            WB->Navigate(Module.Window.HomePageURL());
        return true;
    case 27:
        Module.Window.PopupShowHelpPage();
        return true;
    case 33:
        btnPrintClick();
        return true;
    default:
        // An unknown command is left to the page or control it was meant for.
        return false;
    }
}
