#include "filecommandrules.h"

#include <QStringList>

namespace FileCommands {

TOpenName ClassifyOpenName(const QString &name, const std::function<bool(const QString &)> &isExistingFile)
{
    TOpenName r;
    // An empty function object is not called, since that would throw; without a test every name
    // goes on to the address rules.
    if (isExistingFile && isExistingFile(name)) {
        r.isFile = true;
        r.address = name;
        return r;
    }
    QString test;
    const qsizetype http = name.indexOf(QLatin1String("http"), 0, Qt::CaseInsensitive);
    if (http >= 0) {
        r.address = name.mid(http).trimmed();
        test = r.address.toUpper();
    } else {
        // The later of the two separators counts; with neither present both searches give -1 and
        // mid(0) keeps the whole name.
        const qsizetype slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
        r.address = name.mid(slash + 1);
        // The blanks are trimmed for the test alone; in this branch the address keeps them.
        test = r.address.trimmed().toUpper();
    }
    static const QStringList endings = { QStringLiteral(".COM"), QStringLiteral(".ORG"), QStringLiteral(".EDU"),
                                         QStringLiteral(".NET"), QStringLiteral(".GOV"), QStringLiteral(".BIZ"),
                                         QStringLiteral(".TV") };
    r.looksLikeAddress = test.startsWith(QLatin1String("HTTP")) || test.startsWith(QLatin1String("WWW."));
    for (const QString &ending : endings)
        r.looksLikeAddress = r.looksLikeAddress || test.endsWith(ending);
    return r;
}

QString FileNotFoundText(const QString &address)
{
    return QStringLiteral("\rThe filename you entered was not found\r(or Corval cannot autosense it as a URL).\r\r"
                          "Would you like to launch '") +
        address + QStringLiteral("' as a URL?\r");
}

QString JungleSafeRecommendedText()
{
    return QStringLiteral(
        "\rIf this is an html file originally saved from a web page it may open much faster in Jungle-safe mode!"
        "\r\r(Jungle-safe mode circumvents active web page content, time-consuming online redirects, etc.)"
        "\r\rImportant Note 1: If required web page functionality is not present after loading a page in "
        "Jungle-safe mode you can reload the page in 'Cautious Mode' by clicking on the tab's Jungle leaf icon."
        "\r\rImportant Note 2: If you choose Yes be aware that any pages subsequently browsed on the new tab may "
        "not enjoy full functionality until the tab is reloaded in 'Cautious Mode'."
        "\r\rWould you like to open this file in Jungle-safe mode?");
}

QString QuickPrintConfirmText()
{
    return QStringLiteral(
        "\r\r'Quick Print' the current tab's web page?\r\r(use the Print menu above for more printing options)\r");
}

} // namespace FileCommands
