/*
 * Works out what a typed text, a shortcut key or a mouse click in the address bar asks for, and
 * hands the answer back as plain values that the caller carries out. A typed text passes first
 * through the shortcut table, then through the single-word expansion, and last through the test
 * that tells a search from an address. Autocomplete compares upper-cased texts, kept as a child
 * object of the history list they copy and brought up to date from that list's model signals. The
 * shortcut table and the click state belong to the caller and are passed in.
 */
#include "addressbar.h"

#include <QAbstractItemModel>
#include <QListWidget>

#include "foundation/memini.h"

#include <QUrl>

#include <algorithm>

namespace AddressBar {

namespace {

const QString kSection = QStringLiteral("ABSCts");
const QString kEntryEnd = QStringLiteral("     (");

bool startsAsScript(const QString &text)
{
    return text.trimmed().toUpper().startsWith(QLatin1String("JAVASCRIPT:"));
}

} // namespace

QChar RowKey(int row)
{
    // Rows outside 0 to 35 give a null character, which the key-name functions would append as it
    // is; LoadFrom and SaveTo stay within the range.
    if (row < 0 || row >= kShortcutRows)
        return {};
    if (row < 26)
        return QChar(u'A' + row);
    // Row 26 gives '1' and row 34 gives '9'. Row 35 needs its own case, as counting on from '9'
    // would give ':'.
    return row == kShortcutRows - 1 ? QChar(u'0') : QChar(u'1' + (row - 26));
}

// The inverse of RowKey: 'c' gives 2, '7' gives 26 + 6 = 32 and '0' gives 35.
int RowOfKey(QChar key)
{
    const QChar up = key.toUpper();
    if (up >= u'A' && up <= u'Z')
        return up.unicode() - u'A';
    if (up >= u'1' && up <= u'9')
        return 26 + (up.unicode() - u'1');
    if (up == u'0')
        return kShortcutRows - 1;
    return -1;
}

QString TargetKeyName(int row)
{
    // The H row's target has always been stored under a lower-case h.
    return row == 7 ? QStringLiteral("th") : QStringLiteral("t") + RowKey(row);
}

QString PrefixKeyName(int row)
{
    return QStringLiteral("tpre") + RowKey(row);
}

QString SuffixKeyName(int row)
{
    return QStringLiteral("tsuf") + RowKey(row);
}

QString QuickGroupKeyName(int row)
{
    return QStringLiteral("k") + RowKey(row);
}

bool QuickGroupFlagFromText(const QString &text)
{
    // A text that is not a whole number, or is too large for one, fails the conversion and counts
    // as unchecked: " 2 " is checked, "yes" and "" are not.
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok && value != 0;
}

void TShortcutTable::LoadFrom(const TMemIniFile &ini)
{
    for (int r = 0; r < kShortcutRows; ++r) {
        TShortcutRow &row = rows[r];
        row.target = ini.ReadString(kSection, TargetKeyName(r), QString()).trimmed();
        row.prefix = ini.ReadString(kSection, PrefixKeyName(r), QString()).trimmed();
        row.suffix = ini.ReadString(kSection, SuffixKeyName(r), QString()).trimmed();
        row.quickGroup = QuickGroupFlagFromText(ini.ReadString(kSection, QuickGroupKeyName(r), QString()));
    }
}

void TShortcutTable::SaveTo(TMemIniFile &ini) const
{
    // One loop for each kind of value keeps the writing order; a single loop would write the four
    // values of a row next to each other.
    for (int r = 0; r < kShortcutRows; ++r)
        ini.WriteString(kSection, TargetKeyName(r), rows[r].target.trimmed());
    for (int r = 0; r < kShortcutRows; ++r)
        ini.WriteString(kSection, PrefixKeyName(r), rows[r].prefix.trimmed());
    for (int r = 0; r < kShortcutRows; ++r)
        ini.WriteString(kSection, SuffixKeyName(r), rows[r].suffix.trimmed());
    for (int r = 0; r < kShortcutRows; ++r)
        ini.WriteString(kSection, QuickGroupKeyName(r), rows[r].quickGroup ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TShortcutTable::TestedCharIsValidShortcut(QChar key, QString &target, QString &prefix, QString &suffix,
                                               bool &quickGroup) const
{
    quickGroup = false;
    const int r = RowOfKey(key);
    if (r < 0)
        return false;
    const TShortcutRow &row = rows[r];
    // A target shorter than 2 characters makes the whole row count as unassigned, whatever its
    // prefix, suffix and box hold.
    if (row.target.trimmed().size() < 2)
        return false;
    quickGroup = row.quickGroup;
    target = row.target.trimmed();
    prefix = row.prefix.trimmed();
    suffix = row.suffix.trimmed();
    return true;
}

QString EncodeSearchWords(const QString &words)
{
    // The encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing: "a&b c" becomes
    // "a%26b%20c".
    return QString::fromLatin1(QUrl::toPercentEncoding(words));
}

TShortcutUse ApplyShortcut(const QString &typed, const TShortcutTable &table)
{
    TShortcutUse use;
    const QString t = typed.trimmed();
    // Trimming comes first, so "g " is the single key "g". Two characters such as "gx" are no
    // shortcut, nor is a longer text whose second character is a tab.
    if (!(t.size() == 1 || (t.size() >= 3 && t.at(1) == u' ')))
        return use;
    const QChar key = t.at(0).toUpper();
    const QString words = t.size() > 1 ? t.mid(2).trimmed() : QString();
    if (RowOfKey(key) < 0 || !QLatin1String(kShortcutKeys).contains(key))
        return use;
    QString target, prefix, suffix;
    bool quickGroup = false;
    if (!table.TestedCharIsValidShortcut(key, target, prefix, suffix, quickGroup))
        return use;
    use.key = key;
    // The group is tested before the words, so "g news" on a QuickGroup row launches the group and
    // drops "news". The text stays empty and the caller goes by the key.
    if (quickGroup) {
        use.kind = TShortcutUse::QuickGroup;
        return use;
    }
    if (!words.isEmpty()) {
        use.kind = TShortcutUse::Address;
        // Prefix "?q=", words "red fox" and suffix "&n=5" add "?q=red%20fox&n=5" to the target.
        // Only the words are encoded; the stored parts go in as they are.
        use.text = target + prefix + EncodeSearchWords(words) + suffix;
        return use;
    }
    use.kind = startsAsScript(target) ? TShortcutUse::Script : TShortcutUse::Address;
    use.text = target;
    return use;
}

TShortcutLaunch ShortcutLaunchFor(QChar key, const TShortcutTable &table)
{
    TShortcutLaunch launch;
    if (!QLatin1String(kShortcutKeys).contains(key.toUpper()))
        return launch;
    QString target, prefix, suffix;
    bool quickGroup = false;
    if (!table.TestedCharIsValidShortcut(key, target, prefix, suffix, quickGroup))
        return launch;
    launch.text = target;
    // The box decides before the text does, so a group whose name begins like a script is still
    // launched as a group.
    if (quickGroup)
        launch.kind = TShortcutLaunch::QuickGroup;
    else
        launch.kind = startsAsScript(target) ? TShortcutLaunch::Script : TShortcutLaunch::NewTab;
    return launch;
}

QString ExpandSingleWordToDotComURL(const QString &text)
{
    const QString word = text.trimmed();
    if (word.size() < 2 || word.size() > 63)
        return text;
    // Only the first hyphen is looked at: it may be neither the first nor the last character.
    const qsizetype hyphen = word.indexOf(u'-');
    // Without a hyphen the index is -1, which equals neither bound because the word has at least 2
    // characters. "a-b-" passes, as its first hyphen is at 1.
    if (hyphen == 0 || hyphen == word.size() - 1)
        return text;
    // The ranges are plain ASCII, where isLetter would let accented letters through. A dot is
    // refused, so a host name that already has its ending comes back unchanged.
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        const bool allowed =
            (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
        if (!allowed)
            return text;
    }
    return QStringLiteral("http://") + word + QStringLiteral(".com");
}

QString ExpandTypedText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("about:blank"))
        return text;
    return ExpandSingleWordToDotComURL(text);
}

bool IsSearchText(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.contains(u' ') && !t.contains(u'\t'))
        return false;
    if (t.startsWith(u'/') || t.startsWith(u'~') || t.startsWith(u'.'))
        return false;
    // Tells a drive path with blanks in it, such as "C:\My Files", from a search.
    if (t.size() >= 3 && t.at(0).isLetter() && t.at(1) == u':' && (t.at(2) == u'\\' || t.at(2) == u'/'))
        return false;
    static const char *const schemes[] = { "http:",       "https:", "ftp:",         "file:",  "about:",
                                           "javascript:", "data:",  "view-source:", "mailto:" };
    for (const char *scheme : schemes)
        if (t.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return false;
    return true;
}

TTypedPlan PlanTypedAddress(const QString &text, const TShortcutTable &table, bool altEnter)
{
    TTypedPlan plan;
    plan.shownText = text;
    const TShortcutUse use = ApplyShortcut(text, table);
    switch (use.kind) {
    case TShortcutUse::QuickGroup:
        plan.kind = TTypedPlan::QuickGroup;
        plan.key = use.key;
        return plan;
    case TShortcutUse::Script:
        plan.kind = TTypedPlan::Script;
        plan.address = use.text;
        return plan;
    case TShortcutUse::Address:
        // A shortcut's address is not final: it goes on through the same expansion and search test
        // as a text typed by hand.
        plan.shownText = use.text;
        break;
    case TShortcutUse::None:
        break;
    }
    plan.shownText = ExpandTypedText(plan.shownText);
    if (plan.shownText.trimmed().isEmpty())
        return plan;
    plan.address = plan.shownText.trimmed();
    plan.kind = altEnter ? TTypedPlan::NextFreeTab : TTypedPlan::ActiveTab;
    plan.search = IsSearchText(plan.address);
    return plan;
}

QString EntryAddress(const QString &entry, bool chronological)
{
    qsizetype start = 0;
    if (chronological) {
        const qsizetype bracket = entry.indexOf(u']');
        // With "]" at index 24 the address starts at 28, the column AutocompleteMatchUpper tests.
        // Without a bracket the start is the entry's end, so the address comes out empty.
        start = bracket < 0 ? entry.size() : std::min(entry.size(), bracket + 4);
    }
    const qsizetype end = entry.indexOf(kEntryEnd, start);
    return end < 0 ? entry.mid(start) : entry.mid(start, end - start);
}

bool LooksFinished(const QString &text)
{
    static const QStringList endings = {
        QStringLiteral(".TV"),  QStringLiteral(".COM"),  QStringLiteral(".ORG"),
        QStringLiteral(".NET"), QStringLiteral(".EDU"),  QStringLiteral(".GOV"),
        QStringLiteral(".BIZ"), QStringLiteral(".INFO"), QStringLiteral("/"),
    };
    const QString s = text.toUpper().trimmed();
    return std::any_of(endings.begin(), endings.end(), [&](const QString &e) { return s.endsWith(e); });
}

int AutocompleteMatch(const QStringList &entries, const QString &typed, bool chronological)
{
    // AutocompleteMatchUpper makes the same test; making it here first saves upper-casing the
    // whole list for a text that selects nothing.
    if (LooksFinished(typed) || typed.trimmed().size() < 2)
        return -1;
    QStringList upper;
    upper.reserve(entries.size());
    for (const QString &entry : entries)
        upper << entry.toUpper();
    return AutocompleteMatchUpper(upper, typed, chronological);
}

namespace {

// The upper-cased texts of one list box, rebuilt after the list changed.
class TUpperTexts : public QObject
{
public:
    static constexpr const char *kName = "cvnAutocompleteTexts";

    // The list is the parent, so this copy is deleted together with the list it reads.
    explicit TUpperTexts(QListWidget *list)
        : QObject(list)
        , m_list(list)
    {
        setObjectName(QLatin1String(kName));
        const QAbstractItemModel *model = list->model();
        const auto stale = [this] { m_stale = true; };
        // A visit adds or moves one line: the copy follows such changes row by row, so typing
        // after a page load does not wait for the whole list to be copied again.
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            // Row-by-row changes make sense only on a complete copy. A stale copy, or a row beyond
            // its end, waits for the full rebuild in texts().
            if (m_stale || first > m_texts.size())
                return void(m_stale = true);
            // Going upwards puts each new text at its final index: for rows 2 and 3, the insert at
            // 2 moves the old texts down before 3 is filled.
            for (int row = first; row <= last; ++row)
                m_texts.insert(row, upperText(row));
        });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
            if (m_stale || last >= m_texts.size())
                return void(m_stale = true);
            m_texts.remove(first, last - first + 1);
        });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    if (m_stale || bottomRight.row() >= m_texts.size())
                        return void(m_stale = true);
                    for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                        m_texts[row] = upperText(row);
                });
        // Moves, sorting and resets only mark the copy, so several of them in a row cost one
        // rebuild at the next lookup.
        connect(model, &QAbstractItemModel::rowsMoved, this, stale);
        connect(model, &QAbstractItemModel::layoutChanged, this, stale);
        connect(model, &QAbstractItemModel::modelReset, this, stale);
    }
    QString upperText(int row) const
    {
        const QListWidgetItem *item = m_list->item(row);
        // A missing item still gives an entry, an empty one, so that an index in the copy stays
        // the row number in the list.
        return item ? item->text().toUpper() : QString();
    }
    const QStringList &texts()
    {
        if (m_stale) {
            m_texts.clear();
            m_texts.reserve(m_list->count());
            for (int i = 0; i < m_list->count(); ++i)
                m_texts << upperText(i);
            m_stale = false;
        }
        return m_texts;
    }

private:
    QListWidget *m_list;
    QStringList m_texts;
    bool m_stale = true;
};

} // namespace

// The copy is made at the first call for a list and found again afterwards. The returned reference
// is to the live copy, so it changes with the list and ends with it.
const QStringList &AutocompleteTexts(QListWidget *list)
{
    // Found by its name: the class has no meta-object of its own to be told apart by.
    auto *texts = static_cast<TUpperTexts *>(
        list->findChild<QObject *>(QLatin1String(TUpperTexts::kName), Qt::FindDirectChildrenOnly));
    if (!texts)
        texts = new TUpperTexts(list);
    return texts->texts();
}

namespace {

// Whether the first occurrence of `needle` in `text` starts at `pos`: it stands there, and no
// occurrence starts before (one that did would lie within the first pos - 1 + size characters).
// Tested where the text is, instead of searching each entry from its start.
bool FirstOccurrenceAt(QStringView text, QStringView needle, qsizetype pos)
{
    // The length is tested first because sliced() must not be given a position beyond the end.
    if (pos + needle.size() > text.size() || !text.sliced(pos).startsWith(needle))
        return false;
    // With pos 3 and a needle of 3 characters the first 5 are searched: enough for an occurrence
    // starting at 0, 1 or 2, too few for the one at 3.
    return pos == 0 || text.first(pos - 1 + needle.size()).indexOf(needle) < 0;
}

} // namespace

int AutocompleteMatchUpper(const QStringList &entries, const QString &typed, bool chronological)
{
    if (LooksFinished(typed) || typed.trimmed().size() < 2)
        return -1;
    const QString t = typed.toUpper();
    const QString dotted = QLatin1Char('.') + t;
    // 0-based: the address starts at 0 (visited, typed) or 28 (chronological).
    const qsizetype at = chronological ? 28 : 0;
    for (int i = 0; i < entries.size(); ++i) {
        const QStringView e = entries.at(i);
        if (FirstOccurrenceAt(e, t, at) || FirstOccurrenceAt(e, dotted, at + 3) || FirstOccurrenceAt(e, dotted, at + 4))
            return i;
    }
    return -1;
}

int DropDownHeight(int count, int itemHeight)
{
    // 3 rows of 18 pixels give 56, and 25 rows give 20 * 18 + 2 = 362.
    return count <= 0 ? 0 : std::min(count, 20) * itemHeight + 2;
}

int EditWidthFor(int middleWidth, bool feedButtonShown, int controlPanelMode)
{
    const int room = feedButtonShown ? 126 : 108;
    // A middle of 600 pixels with the feed button shown leaves 474 in control-panel mode 1 and 473
    // in the other modes.
    return middleWidth - room - (controlPanelMode == 1 ? 0 : 1);
}

bool KeyStartsTyping(int key, Qt::KeyboardModifiers modifiers)
{
    // Keypad digits carry the same key codes as the digit row, so the modifier is what tells them
    // apart.
    if (modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier | Qt::KeypadModifier))
        return false;
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return true;
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Space:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Insert:
    case Qt::Key_Print:
        return true;
    default:
        return false;
    }
}

// For a text of 20 characters with selectAllOnClick set, the first click selects all and stores
// 20, the second finds 20 again and arms, and the third only disarms. Later clicks do nothing
// until the caller sets selectAllOnClick again.
TClickAction AddressClick(TClickState &state, int textLength, int selectionLength)
{
    // A partly selected text, as after dragging, is left alone, and the state stays as it was.
    if (selectionLength != 0 && selectionLength != textLength)
        return TClickAction::Nothing;
    // Tested before selectAllOnClick, so an armed click is used up even when that flag has been
    // set again; the flag survives for the next click.
    if (state.clickArmed) {
        state.clickArmed = false;
        return TClickAction::Nothing;
    }
    if (textLength == state.lastSelectAllLength && !state.selectAllOnClick) {
        state.clickArmed = true;
        state.lastSelectAllLength = 0;
        return TClickAction::Nothing;
    }
    if (state.selectAllOnClick) {
        state.selectAllOnClick = false;
        state.lastSelectAllLength = textLength;
        return TClickAction::SelectAll;
    }
    return TClickAction::Nothing;
}

} // namespace AddressBar
