// A small program that multi-process tests start. Its first argument names what to do:
//   args <file> [arguments...]         write the arguments (one JSON array) to file, then wait
//   prefs <file> <prefix> <rounds>     write <prefix>N = N into uprf-style <file>, N = 1..rounds
//   regwrite <key> <name> <value>      write a string value into HKEY_CURRENT_USER
//   regread <key> <name>               print a string value of HKEY_CURRENT_USER
#include "foundation/prefsfile.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    if (a.size() < 2)
        return 2;
    const QString cmd = a.at(1);
    if (cmd == QLatin1String("args") && a.size() >= 3) {
        QFile out(a.at(2) + QLatin1String(".tmp"));
        if (!out.open(QIODevice::WriteOnly))
            return 3;
        out.write(QJsonDocument(QJsonArray::fromStringList(a.mid(3))).toJson(QJsonDocument::Compact));
        out.close();
        QFile::rename(a.at(2) + QLatin1String(".tmp"), a.at(2));
        for (;;)
            QThread::sleep(1);
    }
    if (cmd == QLatin1String("prefs") && a.size() == 5) {
        const TPrefsFile prefs(a.at(2));
        const int rounds = a.at(4).toInt();
        for (int i = 1; i <= rounds; ++i)
            if (!prefs.Write1ToPrefs(QStringLiteral("prf"), a.at(3) + QString::number(i), TPrefsFile::KindInt, false, i,
                                     {}))
                return 4;
        return 0;
    }
    if (cmd == QLatin1String("regwrite") && a.size() == 5)
        return Registry::writeString(Registry::Hive::CurrentUser, a.at(2), a.at(3), a.at(4)) ? 0 : 5;
    if (cmd == QLatin1String("regread") && a.size() == 4) {
        const auto v = Registry::readString(Registry::Hive::CurrentUser, a.at(2), a.at(3));
        if (!v)
            return 6;
        std::fputs(v->toUtf8().constData(), stdout);
        return 0;
    }
    return 2;
}
