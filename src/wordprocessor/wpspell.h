#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QSyntaxHighlighter>

struct DocumentsTable;

// The word processor's spell checker: Hunspell with the system's English dictionary (British
// when the desktop's language is British English, else American) and the user's own word list,
// a file of one word a line that "Add to dictionary" grows.
class TWPSpeller
{
public:
    explicit TWPSpeller(QString userWordsFile);
    ~TWPSpeller();
    TWPSpeller(const TWPSpeller &) = delete;
    TWPSpeller &operator=(const TWPSpeller &) = delete;

    // Loads the dictionary once; FALSE when none is installed or the spelling library cannot be
    // loaded (then every word is accepted, and LoadError says why).
    bool Load();
    bool IsLoaded() const { return m_hunspell != nullptr; }
    QString LoadError() const;
    void Release(); // the dictionary's memory goes; the next check loads it again
    bool Check(const QString &word);
    QStringList Suggest(const QString &word);
    void AddWord(const QString &word); // kept in the user's word list
    void IgnoreAll(const QString &word); // for this run
    QString DictionaryName() const { return m_dictionary; }

private:
    QString m_userWordsFile;
    QString m_dictionary;
    QString m_moduleError; // why the spelling library could not be loaded
    const DocumentsTable *m_module = nullptr;
    void *m_hunspell = nullptr; // the documents module's speller
    QSet<QString> m_ignored;
    // The answers given so far: a document repeats its words, and the marks ask again at every
    // change of a line.
    QHash<QString, bool> m_known;
};

// The spelling marks: words the speller does not know get a red wavy underline.
class TWPSpellHighlighter : public QSyntaxHighlighter
{
public:
    TWPSpellHighlighter(QTextDocument *doc, TWPSpeller &speller);
    // The words of a text as the marks see them (letters and inner apostrophes).
    static QList<QPair<int, int>> Words(const QString &text);

protected:
    void highlightBlock(const QString &text) override;

private:
    TWPSpeller &m_speller;
};
