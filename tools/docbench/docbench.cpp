// Times the word processor's document readers and its spell check beside other programs on the
// same input, in one run:
//
//   - a 300-page RTF document, once as the word processor writes it and once as pandoc writes
//     the same document, each opened by the word processor (the file read and the document
//     built, as the Open button does) and read by `pandoc -f rtf -t plain`;
//   - the same document as a .cwp file, opened by the word processor;
//   - 100,000 words of text (with addresses, e-mail addresses and paths among them), checked by
//     the word processor's spell check (the words its marks take, the dictionary loaded anew
//     each round) and by `hunspell -l` with the same dictionary.
//
// The rounds take the programs by turns, each round in another order; the run prints each time,
// then the medians, the spreads (fastest to slowest) and the ratios. A program that is not
// installed is left out with a note.
//
//     build/tools/docbench/docbench [rounds] [folder]
//
// The inputs are made in a temporary folder, or in `folder` (kept there) when one is given.
#include "platform/outsidetext.h"
#include "wordprocessor/wpdocfile.h"
#include "wordprocessor/wprtf.h"
#include "wordprocessor/wpspell.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// A fixed sequence of numbers, so that every run reads the same input.
class Numbers
{
public:
    quint32 next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    int below(int n) { return int(next() % quint32(n)); }

private:
    quint32 m_state = 12345;
};

// Ordinary prose words, a few with letters outside ASCII (written as code-page bytes or as
// Unicode by an RTF writer).
const char *const kWords[] = {
    "the",        "of",       "and",       "to",        "in",        "a",         "is",         "that",      "for",
    "it",         "as",       "was",       "with",      "be",        "by",        "on",         "not",       "he",
    "this",       "are",      "or",        "his",       "from",      "at",        "which",      "but",       "have",
    "an",         "had",      "they",      "you",       "were",      "their",     "one",        "all",       "we",
    "can",        "her",      "has",       "there",     "been",      "if",        "more",       "when",      "will",
    "would",      "who",      "so",        "no",        "river",     "garden",    "morning",    "letter",    "window",
    "station",    "village",  "harbour",   "teacher",   "evening",   "journey",   "question",   "answer",    "history",
    "country",    "market",   "library",   "mountain",  "weather",   "silver",    "quietly",    "carefully", "remember",
    "understand", "describe", "following", "important", "different", "possible",  "beautiful",  "together",  "between",
    "another",    "through",  "without",   "against",   "nothing",   "something", "everything", "whether",   "although",
    "because",    "café",     "naïve",     "résumé",    "façade",    "coöperate", "Zürich",     "Kraków",    "Łódź",
    "€",          "–",        "“quoted”"
};
constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));

QString Sentence(Numbers &n, int words)
{
    QString s;
    for (int i = 0; i < words; ++i) {
        QString w = QString::fromUtf8(kWords[n.below(kWordCount)]);
        if (i == 0)
            w[0] = w[0].toUpper();
        s += (i ? QStringLiteral(" ") : QString()) + w;
        if (i + 1 < words && n.below(9) == 0)
            s += QLatin1Char(',');
    }
    return s + QLatin1Char('.');
}

// The document: chapters of a heading (on a new page) and paragraphs with bold, italic and
// underlined runs, every third chapter with a bulleted list and every tenth with a numbered list
// and a table. Laid out on US Letter pages with margins of an inch, 278 chapters fill 300 pages.
constexpr int kChapters = 278;
void MakeDocument(QTextDocument &doc, int chapters)
{
    doc.setPageSize(QSizeF(816, 1056));
    QTextFrameFormat ff = doc.rootFrame()->frameFormat();
    ff.setMargin(96);
    doc.rootFrame()->setFrameFormat(ff);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(12);
    doc.setDefaultFont(font);
    Numbers n;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    heading.setFontPointSize(16);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    underlined.setForeground(QColor(0, 0, 160));
    QTextBlockFormat normal;
    normal.setAlignment(Qt::AlignJustify);
    for (int page = 0; page < chapters; ++page) {
        QTextBlockFormat head;
        if (page > 0)
            head.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (page > 0)
            c.insertBlock(head);
        else
            c.setBlockFormat(head);
        c.insertText(QStringLiteral("Chapter %1: ").arg(page + 1) + Sentence(n, 5), heading);
        for (int para = 0; para < 4; ++para) {
            c.insertBlock(normal);
            for (int s = 0; s < 6; ++s) {
                const int kind = n.below(8);
                const QTextCharFormat &f = kind == 0 ? bold : kind == 1 ? italic : kind == 2 ? underlined : plain;
                c.insertText(Sentence(n, 8 + n.below(12)) + QLatin1Char(' '), f);
            }
        }
        if (page % 3 == 2 || page % 10 == 9) {
            QTextListFormat lf;
            lf.setStyle(page % 10 == 9 ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
            c.insertBlock(normal);
            QTextList *list = c.createList(lf);
            for (int item = 0; item < 4; ++item) {
                if (item > 0)
                    c.insertBlock();
                c.insertText(Sentence(n, 6 + n.below(6)), plain);
            }
            // The paragraph after the list is none of its items.
            c.insertBlock(normal);
            list->remove(c.block());
            c.setBlockFormat(normal);
            c.insertText(Sentence(n, 12), plain);
        }
        if (page % 10 == 9) {
            QTextTableFormat tf;
            tf.setBorder(1);
            tf.setCellPadding(3);
            tf.setCellSpacing(0);
            QTextTable *table = c.insertTable(4, 3, tf);
            for (int r = 0; r < 4; ++r)
                for (int col = 0; col < 3; ++col) {
                    QTextCursor cell = table->cellAt(r, col).firstCursorPosition();
                    cell.insertText(Sentence(n, 3 + n.below(4)), r == 0 ? bold : plain);
                }
            c.setPosition(table->lastPosition() + 1);
            c.setBlockFormat(normal);
            c.insertText(Sentence(n, 10), plain);
        }
    }
}

// 100,000 words of prose from the dictionary's own words (one in 40 misspelt), in lines of a
// paragraph each, with an address, an e-mail address and a path every 500 words, which are no
// words of the text.
QString MakeSpellText(const QString &dicFile, int words, int *misspelt)
{
    QFile dic(dicFile);
    QStringList stems;
    if (dic.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = dic.readAll().split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString stem = QString::fromUtf8(lines[i].split('/').first()).trimmed();
            // Words of letters only, as in prose: hunspell and the marks cut other words
            // (abbreviations with dots, numbers) each in their own places.
            static const QRegularExpression letters(QStringLiteral("^\\p{Ll}{2,}$"));
            if (letters.match(stem).hasMatch())
                stems << stem;
        }
    }
    Numbers n;
    QString text;
    *misspelt = 0;
    for (int i = 0; i < words; ++i) {
        // Most words from the common ones, the rest from anywhere in the dictionary.
        QString w = n.below(3) ? QString::fromUtf8(kWords[n.below(49)]) : stems.value(n.below(int(stems.size())));
        if (w.isEmpty())
            w = QStringLiteral("word");
        if (i % 40 == 7 && w.size() >= 4) {
            std::swap(w[1], w[2]);
            w += QStringLiteral("q"); // never a word after the swap
            ++*misspelt;
        }
        if (i % 12 == 0)
            w[0] = w[0].toUpper();
        text += w;
        if (i % 500 == 250)
            text += QStringLiteral(" (see https://www.example.org/docs/usr/page-%1.html, mail ann.smith@example.com "
                                   "or /usr/share/doc/env/readme)")
                        .arg(i);
        text += i % 120 == 119 ? QStringLiteral(".\n") : i % 12 == 11 ? QStringLiteral(". ") : QStringLiteral(" ");
    }
    return text;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

int CountWords(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}]+"));
    int count = 0;
    for (auto it = word.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

struct Run
{
    QString name;
    std::function<double()> once; // milliseconds, or a negative figure when the run failed
    QList<double> ms;
    double median() const
    {
        QList<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    double fastest() const { return ms.isEmpty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
    double slowest() const { return ms.isEmpty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// A program's run, from its start to its end; its output goes to `out` when one is given.
double RunProgram(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().left(400).constData());
        return -1;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    if (out)
        *out = p.readAllStandardOutput();
    return ms;
}

// Opens a document file as the word processor does, in the document its editor uses.
double OpenDocument(const QString &path, WPDocFile::TFormat format, int *words)
{
    QElapsedTimer t;
    t.start();
    auto doc = std::make_unique<TOutsideTextDocument>();
    QString error;
    if (!WPDocFile::Load(*doc, path, format, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
        return -1;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    if (words)
        *words = CountWords(doc->toPlainText());
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QTemporaryDir temp;
    const QString folder = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath() : temp.path();
    QDir().mkpath(folder);
    const auto file = [&](const char *name) { return QDir(folder).filePath(QLatin1String(name)); };

    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    const QString hunspell = QStandardPaths::findExecutable(QStringLiteral("hunspell"));
    if (pandoc.isEmpty())
        std::printf("pandoc is not installed: its runs are left out (sudo apt-get install pandoc)\n");
    if (hunspell.isEmpty())
        std::printf("hunspell is not installed: its runs are left out (sudo apt-get install pandoc)\n");

    // The inputs.
    QTextDocument source;
    MakeDocument(source, kChapters);
    const int pages = source.pageCount();
    const QString rtfOurs = file("ours.rtf");
    const QString rtfPandoc = file("pandoc.rtf");
    const QString cwp = file("document.cwp");
    QString error;
    if (!WPDocFile::Save(source, rtfOurs, WPDocFile::TFormat::Rtf, &error) ||
        !WPDocFile::Save(source, cwp, WPDocFile::TFormat::Native, &error)) {
        std::fprintf(stderr, "the documents could not be written: %s\n", qPrintable(error));
        return 1;
    }
    bool havePandocRtf = false;
    if (!pandoc.isEmpty()) {
        // The document's text as HTML (without the page's margins, which Qt writes as a table
        // around all of it).
        const QString html = file("document.html");
        WriteFile(html, QTextDocumentFragment(&source).toHtml().toUtf8());
        havePandocRtf =
            RunProgram(pandoc,
                       { QStringLiteral("-f"), QStringLiteral("html"), QStringLiteral("-t"), QStringLiteral("rtf"),
                         QStringLiteral("-s"), QStringLiteral("-o"), rtfPandoc, html }) >= 0;
    }
    TWPSpeller probe(file("user-words.txt"));
    if (!probe.Load()) {
        std::fprintf(stderr, "%s\n", qPrintable(probe.LoadError()));
        return 1;
    }
    const QString dictionary = probe.DictionaryName();
    const QString dicPath = QStringLiteral("/usr/share/hunspell/") + dictionary;
    probe.Release();
    const int spellWords = 100000;
    int misspeltMade = 0;
    const QString spellText = MakeSpellText(dicPath + QStringLiteral(".dic"), spellWords, &misspeltMade);
    const QString spellFile = file("words.txt");
    WriteFile(spellFile, spellText.toUtf8());
    const QStringList spellLines = spellText.split(QLatin1Char('\n'));

    std::printf("document: %d words, %d pages (US Letter, margins of an inch, 12 pt)\n",
                CountWords(source.toPlainText()), pages);
    std::printf("files: %s %lld KiB, %s %lld KiB, %s %lld KiB\n", "ours.rtf", QFileInfo(rtfOurs).size() / 1024,
                "pandoc.rtf", havePandocRtf ? QFileInfo(rtfPandoc).size() / 1024 : 0LL, "document.cwp",
                QFileInfo(cwp).size() / 1024);
    QSet<QString> distinct;
    for (const QString &line : spellLines)
        for (const auto &[start, length] : TWPSpellHighlighter::Words(line))
            distinct.insert(line.mid(start, length));
    std::printf("spelling: %d words (%lld different ones), %d of them misspelt, dictionary %s\n", spellWords,
                qsizetype(distinct.size()), misspeltMade, qPrintable(dictionary));

    // What each reads, once, outside the timed runs: the same words, the same misspelt words.
    QHash<QString, int> ourMisspelt;
    QHash<QString, int> hunspellMisspelt;
    int ourWordsRtf = 0, ourWordsPandocRtf = 0, ourWordsCwp = 0, ourChecked = 0;
    double spellLoadMs = 0;

    QList<Run> runs;
    runs.append({ QStringLiteral("RTF (ours.rtf), word processor"),
                  [&] { return OpenDocument(rtfOurs, WPDocFile::TFormat::Rtf, &ourWordsRtf); },
                  {} });
    if (!pandoc.isEmpty())
        runs.append({ QStringLiteral("RTF (ours.rtf), pandoc -f rtf -t plain"),
                      [&] {
                          return RunProgram(pandoc,
                                            { QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                                              QStringLiteral("plain"), QStringLiteral("-o"), file("ours.txt"),
                                              rtfOurs });
                      },
                      {} });
    if (havePandocRtf) {
        runs.append({ QStringLiteral("RTF (pandoc.rtf), word processor"),
                      [&] { return OpenDocument(rtfPandoc, WPDocFile::TFormat::Rtf, &ourWordsPandocRtf); },
                      {} });
        runs.append({ QStringLiteral("RTF (pandoc.rtf), pandoc -f rtf -t plain"),
                      [&] {
                          return RunProgram(pandoc,
                                            { QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                                              QStringLiteral("plain"), QStringLiteral("-o"), file("pandoc.txt"),
                                              rtfPandoc });
                      },
                      {} });
    }
    runs.append({ QStringLiteral(".cwp, word processor"),
                  [&] { return OpenDocument(cwp, WPDocFile::TFormat::Native, &ourWordsCwp); },
                  {} });
    runs.append({ QStringLiteral("spelling, word processor"),
                  [&] {
                      QElapsedTimer t;
                      t.start();
                      TWPSpeller speller(file("user-words.txt"));
                      if (!speller.Load())
                          return -1.0;
                      spellLoadMs = t.nsecsElapsed() / 1e6;
                      ourMisspelt.clear();
                      ourChecked = 0;
                      for (const QString &line : spellLines)
                          for (const auto &[start, length] : TWPSpellHighlighter::Words(line)) {
                              ++ourChecked;
                              const QString w = line.mid(start, length);
                              if (!speller.Check(w))
                                  ++ourMisspelt[w];
                          }
                      return t.nsecsElapsed() / 1e6;
                  },
                  {} });
    if (!hunspell.isEmpty())
        runs.append({ QStringLiteral("spelling, hunspell -l"),
                      [&] {
                          QByteArray out;
                          const double ms = RunProgram(hunspell,
                                                       { QStringLiteral("-d"), dicPath, QStringLiteral("-i"),
                                                         QStringLiteral("UTF-8"), QStringLiteral("-l"), spellFile },
                                                       &out);
                          hunspellMisspelt.clear();
                          for (const QByteArray &w : out.split('\n'))
                              if (!w.isEmpty())
                                  ++hunspellMisspelt[QString::fromUtf8(w)];
                          return ms;
                      },
                      {} });

    std::printf("%d rounds, the programs by turns (each round begins one further on)\n", rounds);
    for (int r = 0; r < rounds; ++r) {
        std::printf("round %d:", r + 1);
        for (qsizetype k = 0; k < runs.size(); ++k) {
            Run &run = runs[(k + r) % runs.size()];
            const double ms = run.once();
            if (ms < 0)
                return 1;
            run.ms << ms;
            std::printf(" [%s %.0f ms]", qPrintable(run.name), ms);
            std::fflush(stdout);
        }
        std::printf("\n");
    }

    std::printf("\n%-44s %10s %10s %10s\n", "", "median ms", "fastest", "slowest");
    for (const Run &run : runs)
        std::printf("%-44s %10.0f %10.0f %10.0f\n", qPrintable(run.name), run.median(), run.fastest(), run.slowest());
    const auto median = [&](const QString &prefix) {
        for (const Run &run : runs)
            if (run.name.startsWith(prefix))
                return run.median();
        return 0.0;
    };
    std::printf("\nratios (the word processor's median over the other program's):\n");
    if (!pandoc.isEmpty())
        std::printf("  RTF as the word processor writes it: %.2fx pandoc (the bound: 2x)\n",
                    median(QStringLiteral("RTF (ours.rtf), word")) / median(QStringLiteral("RTF (ours.rtf), pandoc")));
    if (havePandocRtf)
        std::printf("  RTF as pandoc writes it:             %.2fx pandoc (the bound: 2x)\n",
                    median(QStringLiteral("RTF (pandoc.rtf), word")) /
                        median(QStringLiteral("RTF (pandoc.rtf), pandoc")));
    std::printf("  .cwp beside the RTF of the same document: %.2fx\n",
                median(QStringLiteral(".cwp")) / median(QStringLiteral("RTF (ours.rtf), word")));
    if (!hunspell.isEmpty())
        std::printf("  spelling: %.2fx hunspell -l (the dictionary's loading %.0f ms of it, last round)\n",
                    median(QStringLiteral("spelling, word")) / median(QStringLiteral("spelling, hunspell")),
                    spellLoadMs);

    std::printf("\nwhat each read (the last round):\n");
    std::printf("  words: ours.rtf %d, pandoc.rtf %d, .cwp %d, the document %d", ourWordsRtf, ourWordsPandocRtf,
                ourWordsCwp, CountWords(source.toPlainText()));
    if (!pandoc.isEmpty()) {
        QFile a(file("ours.txt"));
        QFile b(file("pandoc.txt"));
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        std::printf("; pandoc's text of ours.rtf %d, of pandoc.rtf %d (with list and table marks)",
                    CountWords(QString::fromUtf8(a.readAll())), CountWords(QString::fromUtf8(b.readAll())));
    }
    std::printf("\n");
    int ours = 0;
    for (int v : ourMisspelt)
        ours += v;
    std::printf("  spelling: the word processor checked %d words and marked %d (%lld distinct)", ourChecked, ours,
                qsizetype(ourMisspelt.size()));
    if (!hunspell.isEmpty()) {
        int theirs = 0;
        for (int v : hunspellMisspelt)
            theirs += v;
        std::printf(", hunspell -l listed %d (%lld distinct)", theirs, qsizetype(hunspellMisspelt.size()));
        QStringList differ;
        for (auto it = ourMisspelt.cbegin(); it != ourMisspelt.cend(); ++it)
            if (hunspellMisspelt.value(it.key()) != it.value())
                differ
                    << QStringLiteral("%1 (%2/%3)").arg(it.key()).arg(it.value()).arg(hunspellMisspelt.value(it.key()));
        for (auto it = hunspellMisspelt.cbegin(); it != hunspellMisspelt.cend(); ++it)
            if (!ourMisspelt.contains(it.key()))
                differ << QStringLiteral("%1 (0/%2)").arg(it.key()).arg(it.value());
        differ.sort();
        std::printf("; %lld words counted differently%s%s", qsizetype(differ.size()), differ.isEmpty() ? "" : ": ",
                    qPrintable(differ.mid(0, 12).join(QStringLiteral(", "))));
    }
    std::printf("\n");
    return 0;
}
