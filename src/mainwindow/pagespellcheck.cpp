/*
 * Runs the spelling dialog over text taken from a web page and puts the corrected text back.
 * InputSpellCheck picks the browser, loads the word processor's speller and asks the page for its
 * text under a fresh token. The answer arrives in a callback, which hands found text to
 * CheckAndWriteBack. There PageSpellWalk goes through the words, the dialog settles each one the
 * speller rejects, and the result returns to the page under the same token.
 */
#include "pagespellcheck.h"

#include "browserwindow.h"

#include "foundation/guardedstep.h"
#include "foundation/messagedlg.h"
#include "foundation/slottable.h"
#include "foundation/startupglobals.h"
#include "mainwindow/mastertimer.h"
#include "navigation/navigationmodule.h"
#include "platform/webbrowser.h"
#include "platform/webdocument.h"
#include "wordprocessor/pagespelldialog.h"
#include "wordprocessor/pagespellwalk.h"
#include "wordprocessor/wordprocessormodule.h"
#include "wordprocessor/wpspell.h"

#include <QPointer>
#include <QUuid>

namespace {

using TSpellText = TEmbeddedWB::TSpellCheckText;

constexpr int kNoticeCode = 29;
constexpr int kNoticePriority = 5;
constexpr int kNoticeTicks = 350;

TWPSpeller &PageSpeller(TfrmBrowser &w)
{
    // The word processor's checker, with the user's own words.
    std::unique_ptr<TWPSpeller> &speller = w.WordProcessor->Speller;
    // Created on first need and kept in the word processor module, so words added or ignored here
    // act on the same speller object that the module holds.
    if (!speller)
        speller = std::make_unique<TWPSpeller>(sUserDataDir + sUserName + QStringLiteral("_words.dic"));
    return *speller;
}

void CheckAndWriteBack(TfrmBrowser &w, TEmbeddedWB *wb, const QString &token, const TSpellText &found)
{
    TWPSpeller &speller = PageSpeller(w);
    // In markup, a word the user types goes in as text.
    const bool markup = found.kind == QLatin1String("html");
    TfrmPageSpell dialog(&w);
    bOwnDialogShowing = true;
    const PageSpellWalk::TResult result =
        PageSpellWalk::Walk(found.text, [&](const QString &word) -> std::optional<QString> {
            // The return value steers the walk: the word itself keeps it, another string replaces
            // it, and no value stops the walk.
            if (speller.Check(word))
                return word;
            QString replacement;
            switch (dialog.Ask(word, speller.Suggest(word), replacement)) {
            case TfrmPageSpell::Change:
                return markup ? WebDocument::escapeHtml(replacement) : replacement;
            case TfrmPageSpell::IgnoreAll:
                speller.IgnoreAll(word);
                return word;
            case TfrmPageSpell::Add:
                speller.AddWord(word);
                return word;
            case TfrmPageSpell::Ignore:
                return word;
            case TfrmPageSpell::Cancel:
                break;
            }
            // Reached through Cancel; the other listed answers have returned a string by now.
            return std::nullopt;
        });
    bOwnDialogShowing = false;
    w.MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, kNoticeTicks);
    w.MasterTimer->ShowNotifyPanel(true, kNoticeCode, kNoticePriority,
                                   result.cancelled ? QStringLiteral("User canceled spell check.")
                                                    : QStringLiteral("Spell check complete."));
    // The page is written to only when WriteBack yields a text that differs from the one read, so
    // a check without changes leaves the page alone.
    if (const std::optional<QString> text = PageSpellWalk::WriteBack(result); text && *text != found.text)
        wb->WriteSpellCheckText(token, *text);
}

} // namespace

void InputSpellCheck(TfrmBrowser &w, bool fromMenuItem)
{
    TEmbeddedWB *wb = w.Navigation->CtxMenuBrowserWhileServed();
    if (!wb)
        wb = qobject_cast<TEmbeddedWB *>(w.Slots.pGlobalActiveTabsWB.data());
    if (!wb || !wb->HasEnginePage())
        return;
    // Loading comes before the page is read, so a dictionary that fails to load ends in one
    // message and no dialog.
    if (TWPSpeller &speller = PageSpeller(w); !speller.Load()) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\r") + speller.LoadError(),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QPointer<TfrmBrowser> window(&w);
    // Guarded pointers turn null when their object is destroyed; a page answer that comes after
    // the window or browser has gone is then dropped.
    QPointer<TEmbeddedWB> browser(wb);
    wb->ReadSpellCheckText(token, !fromMenuItem, [window, browser, token, fromMenuItem](const TSpellText &found) {
        if (!window || !browser)
            return;
        if (!found.found) {
            if (fromMenuItem)
                MessageDlgCorval(
                    QStringLiteral("Message (Corval Spell Checker)"),
                    QStringLiteral("\r\rPlease click in a text/input box and try again.\r\r(This feature may "
                                   "not work on some web pages)\r"),
                    kGlyphInformation, kButtonsOK, 0, TfrmMessageDlg::Variant::MainWindow);
            return;
        }
        GuardedStep([&] { CheckAndWriteBack(*window, browser, token, found); });
    });
}
