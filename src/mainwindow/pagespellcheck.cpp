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

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QUuid>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace {

// The text a spell check works on, read by a script of the program's own isolated world (the
// page's scripts neither see nor change what it keeps): the user's selection (the first document,
// the top one and then its frames of the same origin, whose selection holds more than blanks),
// else the focused text box (never a password box) or editable element. The place is kept under
// the token until the corrected text is written back to it.
const char kSpellScript[] = R"JS(
(function (op, token, selectionOnly, text) {
    const INPUT_TYPES = ['', 'text', 'search', 'email', 'url'];
    const store = window.__cvnSpellPlace || (window.__cvnSpellPlace = {});
    function docs() {
        const list = [];
        (function visit(doc) {
            list.push(doc);
            for (const fr of doc.querySelectorAll('iframe, frame')) {
                let cd = null;
                try { cd = fr.contentDocument; } catch (e) { cd = null; }
                if (cd)
                    visit(cd);
            }
        })(document);
        return list;
    }
    function selected(doc) {
        const sel = doc.defaultView && doc.defaultView.getSelection ? doc.defaultView.getSelection() : null;
        if (!sel || !sel.rangeCount || sel.isCollapsed || !sel.toString().trim())
            return null;
        return sel.getRangeAt(0).cloneRange();
    }
    function editable(doc) {
        const el = doc.activeElement;
        if (!el)
            return null;
        const tag = el.tagName ? el.tagName.toUpperCase() : '';
        if (tag === 'TEXTAREA')
            return el;
        if (tag === 'INPUT')
            return INPUT_TYPES.indexOf(String(el.type || '').toLowerCase()) >= 0 ? el : null;
        return el.isContentEditable ? el : null;
    }
    if (op === 'write') {
        const place = store[token];
        delete store[token];
        if (!place)
            return { found: false };
        if (place.kind === 'selection') {
            place.range.deleteContents();
            place.range.insertNode(place.doc.createTextNode(text));
            const sel = place.doc.defaultView.getSelection();
            if (sel)
                sel.removeAllRanges();
        } else if (place.kind === 'value') {
            place.el.value = text;
            place.el.dispatchEvent(new Event('input', { bubbles: true }));
        } else {
            place.el.innerHTML = text;
        }
        return { found: true, done: true };
    }
    for (const key of Object.keys(store))
        delete store[key];
    const all = docs();
    for (const doc of all) {
        const range = selected(doc);
        if (range) {
            store[token] = { doc: doc, kind: 'selection', range: range };
            return { found: true, kind: 'selection', text: range.toString() };
        }
    }
    if (selectionOnly)
        return { found: false };
    for (const doc of all) {
        const el = editable(doc);
        if (!el)
            continue;
        const tag = el.tagName.toUpperCase();
        const value = tag === 'INPUT' || tag === 'TEXTAREA';
        store[token] = { doc: doc, kind: value ? 'value' : 'html', el: el };
        return { found: true, kind: value ? 'value' : 'html', text: String(value ? el.value : el.innerHTML) };
    }
    return { found: false };
})
)JS";

struct TSpellText
{
    bool found = false;
    QString kind; // "selection", "value" or "html"
    QString text;
};

QString SpellCall(const QString &op, const QString &token, bool selectionOnly, const QString &text)
{
    const QJsonArray args { op, token, selectionOnly, text };
    return QString::fromUtf8(kSpellScript) + u'(' +
        QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact)).mid(1).chopped(1) + u')';
}

void ReadSpellCheckText(TEmbeddedWB *wb, const QString &token, bool selectionOnly,
                        std::function<void(const TSpellText &)> done)
{
    wb->page()->runJavaScript(SpellCall(QStringLiteral("read"), token, selectionOnly, QString()),
                              QWebEngineScript::ApplicationWorld, [done](const QVariant &v) {
                                  const QVariantMap m = v.toMap();
                                  TSpellText t;
                                  t.found = m.value(QStringLiteral("found")).toBool();
                                  t.kind = m.value(QStringLiteral("kind")).toString();
                                  t.text = m.value(QStringLiteral("text")).toString();
                                  done(t);
                              });
}

void WriteSpellCheckText(TEmbeddedWB *wb, const QString &token, const QString &text)
{
    wb->page()->runJavaScript(SpellCall(QStringLiteral("write"), token, false, text),
                              QWebEngineScript::ApplicationWorld);
}

constexpr int kNoticeCode = 29;
constexpr int kNoticePriority = 5;
constexpr int kNoticeTicks = 350;

TWPSpeller &PageSpeller(TfrmBrowser &w)
{
    // The word processor's checker, with the user's own words.
    std::unique_ptr<TWPSpeller> &speller = w.WordProcessor->Speller;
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
            return std::nullopt;
        });
    bOwnDialogShowing = false;
    w.MasterTimer->Arm(&TCountdowns::iNotifyPanelTicksLeft, kNoticeTicks);
    w.MasterTimer->ShowNotifyPanel(true, kNoticeCode, kNoticePriority,
                                   result.cancelled ? QStringLiteral("User canceled spell check.")
                                                    : QStringLiteral("Spell check complete."));
    if (const std::optional<QString> text = PageSpellWalk::WriteBack(result); text && *text != found.text)
        WriteSpellCheckText(wb, token, *text);
}

} // namespace

void InputSpellCheck(TfrmBrowser &w, bool fromMenuItem)
{
    TEmbeddedWB *wb = w.Navigation->Ctx.browser.data();
    if (!wb)
        wb = qobject_cast<TEmbeddedWB *>(w.Slots.pGlobalActiveTabsWB.data());
    if (!wb || !wb->HasEnginePage())
        return;
    if (!PageSpeller(w).Load()) {
        SimpleCorvalWarningMessage(QStringLiteral("\r\rNo spelling dictionary is installed (hunspell-en-us)."),
                                   TfrmMessageDlg::Variant::MainWindow);
        return;
    }
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QPointer<TfrmBrowser> window(&w);
    QPointer<TEmbeddedWB> browser(wb);
    ReadSpellCheckText(wb, token, !fromMenuItem, [window, browser, token, fromMenuItem](const TSpellText &found) {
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
