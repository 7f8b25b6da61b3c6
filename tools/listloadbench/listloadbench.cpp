// Prints how long the browser takes to load big list files as its start-up loads them: the
// permanent popup lists, the ad-blocker whitelist, the download exclusion list and the
// harmful-domain list of 100,000 lines each (or the count given first), and the three history
// lists of 200,000 lines each (or the count given second), into the same kind of controls.
#include "favourites/favouritesmodule.h"
#include "favourites/historylists.h"
#include "protection/harmfuldomains.h"
#include "protection/popuplists.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

double ms(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void row(const char *what, double value)
{
    std::printf("%-48s %10.1f ms\n", what, value);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int blockLines = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    const int historyLines = argc > 2 ? std::max(10, QString::fromLocal8Bit(argv[2]).toInt()) : 200000;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "listloadbench: no temporary folder\n");
        return 1;
    }
    const QString d = dir.path() + QLatin1Char('/');

    // The list files, in shuffled order as a user's lists grow.
    std::mt19937 random(41);
    QStringList urls, domains, plain, history, chrono;
    for (int i = 0; i < blockLines; ++i) {
        urls << PopupLists::MakeLine(i % 2 == 0, QStringLiteral("http://www.site%1.example.com/page%2").arg(i).arg(i % 7));
        domains << PopupLists::MakeLine(i % 2 == 0, QStringLiteral("site%1.example.org").arg(i));
        plain << QStringLiteral("ads%1.example.biz").arg(i);
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm")) + QStringLiteral(" am");
    for (int i = 0; i < historyLines; ++i) {
        history << QStringLiteral("www.site%1.example.com/page     (Page %1)     [%2]").arg(i).arg(stamp);
        chrono << QStringLiteral("[Wed %1]   www.site%2.example.com/page     (Page %2)").arg(stamp).arg(i);
    }
    std::shuffle(urls.begin(), urls.end(), random);
    std::shuffle(domains.begin(), domains.end(), random);
    std::shuffle(history.begin(), history.end(), random);
    writeFile(d + QStringLiteral("urls.dt"), PopupLists::ListFileBytes(urls));
    writeFile(d + QStringLiteral("domains.dt"), PopupLists::ListFileBytes(domains));
    writeFile(d + QStringLiteral("plain.dt"), PopupLists::ListFileBytes(plain));
    writeFile(d + QStringLiteral("thedoe.dat"), "HARMFUL DOMAIN LIST\r\n" + PopupLists::ListFileBytes(plain));
    QByteArray historyBytes, chronoBytes;
    for (const QString &line : history)
        historyBytes += line.toUtf8() + "\r\n";
    for (const QString &line : chrono)
        chronoBytes += line.toUtf8() + "\r\n";
    writeFile(d + QStringLiteral("listhistvis.dt"), historyBytes);
    writeFile(d + QStringLiteral("listhisttyp.dt"), historyBytes);
    writeFile(d + QStringLiteral("listhistchr.dt"), chronoBytes);

    std::printf("block lists of %d lines, history lists of %d lines\n", blockLines, historyLines);
    QComboBox combo;
    combo.resize(260, 22);
    const auto fillCombo = [&combo](const QStringList &lines) {
        combo.clear();
        combo.addItems(lines);
        combo.setCurrentIndex(lines.isEmpty() ? -1 : 0);
    };
    QStringList read;
    // The popup lists are read and their look-ups built off the window's thread; their combo
    // boxes are filled on it.
    row("popup URL list: read, look-up built (thread)", ms([&] {
            PopupLists::ReadListFile(d + QStringLiteral("urls.dt"), read);
            PopupLists::TUrlRules rules(read);
        }));
    row("popup URL list: its combo box filled", ms([&] { fillCombo(read); }));
    row("popup domain list: read, look-up built (thread)", ms([&] {
            PopupLists::ReadListFile(d + QStringLiteral("domains.dt"), read);
            PopupLists::TDomainRules rules(read);
        }));
    row("popup domain list: its combo box filled", ms([&] { fillCombo(read); }));
    row("whitelist or exclusion list: read (thread)", ms([&] { PopupLists::ReadListFile(d + QStringLiteral("plain.dt"), read); }));
    row("whitelist or exclusion list: combo box filled", ms([&] { fillCombo(read); }));
    row("harmful-domain list: first look-up", ms([&] {
            HarmfulDomains::IsListed(d + QStringLiteral("thedoe.dat"), QStringLiteral("ads1.example.biz"));
        }));

    // The history lists: read and sorted off the window's thread, then handed to the list
    // boxes; the start-up's later step (pictures cleared, visited and typed sorted) follows.
    QListWidget visited, typed, chronological;
    for (QListWidget *list : { &visited, &typed, &chronological })
        list->setStyleSheet(QStringLiteral("QListView::item { height: 18px; }"));
    HistoryLists::LoadedLists loaded;
    row("history: three lists read and sorted (thread)", ms([&] { loaded = HistoryLists::ReadListFiles(d); }));
    row("history: handed to their list boxes", ms([&] {
            TFavouritesModule::TakeLoadedHistoryList(&visited, *loaded.visited, HistoryLists::Visited);
            TFavouritesModule::TakeLoadedHistoryList(&typed, *loaded.typed, HistoryLists::Typed);
            TFavouritesModule::TakeLoadedHistoryList(&chronological, *loaded.chrono, HistoryLists::Chrono);
        }));
    row("history: pictures cleared, visited and typed sorted", ms([&] {
            for (QListWidget *list : { &visited, &typed, &chronological })
                for (int i = 0; i < list->count(); ++i)
                    if (QListWidgetItem *item = list->item(i); item->data(Qt::DecorationRole).isValid())
                        item->setIcon(QIcon());
            TFavouritesModule::SortHistoryList(&visited);
            TFavouritesModule::SortHistoryList(&typed);
        }));
    // The close trims the lists by age; here every second line of the chronological list has
    // expired.
    for (int i = 0; i < chronological.count(); i += 2)
        chronological.item(i)->setText(QStringLiteral("[Wed %1]   www.old%2.example.com/page     (Old %2)")
                                           .arg(QDateTime::currentDateTime().addDays(-10).toString(
                                                    QStringLiteral("MM/dd/yyyy hh:mm")) + QStringLiteral(" am"))
                                           .arg(i));
    row("history: half the lines expired, trimmed at close", ms([&] {
            TFavouritesModule::TrimExpiredHistoryLines(&chronological, 5, true, QDateTime::currentDateTime());
        }));
    return 0;
}
