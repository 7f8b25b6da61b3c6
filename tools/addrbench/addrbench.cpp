// Prints how long the address bar's autocomplete takes per keystroke over a history list of
// 50,000 lines (or the count given as the first argument): the list box's texts are read and
// matched as the key-up handler does, for a visited and a chronological list, with typed
// texts that match early, late and never, and right after a page visit added a line.
#include "favourites/addressbar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figures
{
    double meanMs = 0;
    double worstMs = 0;
    int keystrokes = 0;
};

// Types `text` one character at a time and times each keystroke's autocomplete.
Figures typeAndTime(QListWidget &list, const QString &text, bool chronological)
{
    Figures f;
    double total = 0;
    for (int n = 1; n <= text.size(); ++n) {
        const QString typed = text.left(n);
        QElapsedTimer timer;
        timer.start();
        const int match =
            AddressBar::AutocompleteMatchUpper(AddressBar::AutocompleteTexts(&list), typed, chronological);
        if (match >= 0)
            list.setCurrentRow(match);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        total += ms;
        f.worstMs = std::max(f.worstMs, ms);
        ++f.keystrokes;
    }
    f.meanMs = f.keystrokes ? total / f.keystrokes : 0;
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 50000;
    const QString stamp = QStringLiteral("[Tue 12/15/2026 06:30 am]   ");
    QListWidget visited;
    QListWidget chrono;
    QStringList v, c;
    for (int i = 0; i < lines; ++i) {
        const QString address = QStringLiteral("www.site%1.example.com/page%2").arg(i).arg(i % 97);
        v << address + QStringLiteral("     (Page %1)").arg(i);
        c << stamp + address + QStringLiteral("     (web page)");
    }
    visited.addItems(v);
    chrono.addItems(c);

    const struct
    {
        const char *label;
        QString text;
        bool visitFirst; // a page visit adds a line at the top just before the typing
    } typings[] = {
        { "first entry", QStringLiteral("site0.exam"), false },
        { "last entry", QStringLiteral("site%1.exam").arg(lines - 1), false },
        { "no entry", QStringLiteral("nowhere-to-be-found"), false },
        { "after visit", QStringLiteral("site1.exam"), true },
    };
    std::printf("Autocomplete per keystroke over %d history lines\n", lines);
    // The browser makes each list's upper-cased copy once, three seconds after start-up while it
    // is idle (and row by row as pages are visited): it is timed here on its own, not as part
    // of the first keystroke.
    for (QListWidget *list : { &visited, &chrono }) {
        QElapsedTimer copy;
        copy.start();
        AddressBar::AutocompleteTexts(list);
        std::printf("%-14s copy made once after start-up: %.3f ms\n", list == &chrono ? "chronological" : "visited",
                    double(copy.nsecsElapsed()) / 1e6);
    }
    std::printf("%-14s %-10s %10s %10s %6s\n", "list", "typing", "mean ms", "worst ms", "keys");
    for (const auto &t : typings) {
        for (const bool chronological : { false, true }) {
            QListWidget &list = chronological ? chrono : visited;
            if (t.visitFirst)
                list.insertItem(0,
                                chronological ? stamp + QStringLiteral("www.visited.example.com/     (web page)")
                                              : QStringLiteral("www.visited.example.com/     (Visited)"));
            const Figures f = typeAndTime(list, t.text, chronological);
            std::printf("%-14s %-10s %10.3f %10.3f %6d\n", chronological ? "chronological" : "visited", t.label,
                        f.meanMs, f.worstMs, f.keystrokes);
        }
    }
    return 0;
}
