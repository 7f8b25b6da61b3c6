/*
 * Checks words against a Hunspell dictionary and the user's own list, and underlines in an
 * editor's text the words that fail. The highlighter cuts a line into words with Words and puts
 * them one by one to the speller's Check, which loads the dictionary when it first needs it and
 * remembers the answers. Adding or ignoring a word overwrites its remembered answer, and Release
 * drops the answers together with the dictionary. Marks already drawn stay until the line is
 * highlighted again, so a caller follows AddWord or IgnoreAll with a rehighlight.
 */
#include "wpspell.h"

#include "spelladdresses.h"

#include "documentstable.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTextCharFormat>

TWPSpeller::TWPSpeller(QString userWordsFile)
    : m_userWordsFile(std::move(userWordsFile))
{ }

TWPSpeller::~TWPSpeller()
{
    Release();
}

// Meaningful once Load has returned false: a recorded module error comes first, and without one
// the dictionary is what is missing.
QString TWPSpeller::LoadError() const
{
    if (!m_moduleError.isEmpty())
        return QStringLiteral("Spelling is not available: ") + m_moduleError;
    return QStringLiteral("No spelling dictionary is installed (hunspell-en-us).");
}

bool TWPSpeller::Load()
{
    if (m_hunspell)
        return true;
    // A module that could not be loaded is not looked for again at every word.
    if (!m_module && m_moduleError.isEmpty())
        m_module = DocumentsModule(&m_moduleError);
    if (!m_module)
        return false;
    const QString folder = QStringLiteral("/usr/share/hunspell/");
    const bool british =
        QLocale::system().language() == QLocale::English && QLocale::system().territory() == QLocale::UnitedKingdom;
    // The second name is the fallback: a British desktop without the en_GB files gets en_US, and
    // the other way round.
    QStringList names { british ? QStringLiteral("en_GB") : QStringLiteral("en_US"),
                        british ? QStringLiteral("en_US") : QStringLiteral("en_GB") };
    for (const QString &name : names) {
        const QString aff = folder + name + QStringLiteral(".aff");
        const QString dic = folder + name + QStringLiteral(".dic");
        if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic))
            continue;
        m_hunspell = m_module->spellerCreate(QFile::encodeName(aff), QFile::encodeName(dic));
        m_dictionary = name;
        break;
    }
    if (!m_hunspell)
        return false;
    bool exists = false;
    // Trimming below also takes the '\r' off the lines of a CRLF list, and the empty piece after
    // the last newline is passed over.
    const QStringList words = QString::fromUtf8(readWholeFile(m_userWordsFile, &exists)).split(QLatin1Char('\n'));
    for (const QString &w : words)
        if (!w.trimmed().isEmpty())
            m_module->spellerAdd(m_hunspell, w.trimmed());
    return true;
}

void TWPSpeller::Release()
{
    // A speller exists only if the module was loaded, so m_module needs no test here.
    if (m_hunspell)
        m_module->spellerDestroy(m_hunspell);
    m_hunspell = nullptr;
    m_known.clear();
}

bool TWPSpeller::Check(const QString &word)
{
    // Ignored words are looked up before m_known, so they still hold after Release has emptied it.
    // When loading fails the answer is not remembered.
    if (word.isEmpty() || m_ignored.contains(word) || !Load())
        return true;
    if (const auto it = m_known.constFind(word); it != m_known.constEnd())
        return it.value();
    const bool right = m_module->spellerCheck(m_hunspell, word);
    m_known.insert(word, right);
    return right;
}

QStringList TWPSpeller::Suggest(const QString &word)
{
    if (!Load())
        return {};
    return m_module->spellerSuggest(m_hunspell, word, 16);
}

void TWPSpeller::AddWord(const QString &word)
{
    if (word.trimmed().isEmpty())
        return;
    if (Load())
        m_module->spellerAdd(m_hunspell, word);
    // Replaces the "wrong" that Check may have stored for this word.
    m_known.insert(word, true);
    bool exists = false;
    QByteArray bytes = readWholeFile(m_userWordsFile, &exists);
    // A list without a final newline would otherwise run two words together: "foo" and "bar" would
    // become "foobar".
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    bytes += word.trimmed().toUtf8() + '\n';
    writeFileAtomically(m_userWordsFile, bytes);
}

void TWPSpeller::IgnoreAll(const QString &word)
{
    m_ignored.insert(word);
    m_known.insert(word, true);
}

TWPSpellHighlighter::TWPSpellHighlighter(QTextDocument *doc, TWPSpeller &speller)
    : QSyntaxHighlighter(doc)
    , m_speller(speller)
{ }

QList<QPair<int, int>> TWPSpellHighlighter::Words(const QString &text)
{
    // An apostrophe counts only between letters: "don't" is one word, while 'dogs' in quotes gives
    // dogs.
    static const QRegularExpression word(QStringLiteral("[\\p{L}]+(?:['’][\\p{L}]+)*"));
    QList<QPair<int, int>> list;
    const QList<QPair<int, int>> addresses = SpellAddresses::Spans(text);
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Words joined to digits or underscores (codes, addresses) are not checked.
        const qsizetype end = m.capturedEnd();
        const qsizetype start = m.capturedStart();
        const auto joined = [&](qsizetype i) {
            return i >= 0 && i < text.size() &&
                (text[i].isDigit() || text[i] == QLatin1Char('_') || text[i] == QLatin1Char('@'));
        };
        if (joined(start - 1) || joined(end) || SpellAddresses::Inside(addresses, int(start), int(m.capturedLength())))
            continue;
        // A pair is start and length, not start and end.
        list.append({ int(start), int(m.capturedLength()) });
    }
    return list;
}

void TWPSpellHighlighter::highlightBlock(const QString &text)
{
    QTextCharFormat mark;
    mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    mark.setUnderlineColor(Qt::red);
    // The marks are display formats of the highlighter, so they do not become part of the
    // document's own formatting.
    for (const auto &w : Words(text))
        if (!m_speller.Check(text.mid(w.first, w.second)))
            setFormat(w.first, w.second, mark);
}
