/*
 * Answers, by tests on plain text and without keeping state between calls, which downloads are
 * handed over and under which address. Both sides of an exclusion test are first brought to one
 * form, the page by HostOfAddressOrDomain and the list line by normalisedDomain, so
 * ParseExcludedDomainsFile can return its lines as written. The two extension lists share
 * listed(), which folds letter case itself; IsExtraDownloadEnding does not and needs capitals, the
 * form QueryPartExtension returns. Text without a host or an extension becomes an empty string,
 * which the tests take as no match.
 */
#include "downloadhandover.h"

#include "navigation/navdecisions.h"

#include <QUrl>

namespace DownloadHandOverRules {

namespace {

// Neighbouring entries share a dot, so the text must begin and end with one, or its first or last
// entry would not be found. Entries must be in capitals, since listed() upper-cases only the
// extension it looks for.
const QString kMediaList = QStringLiteral(
    ".MP3.WMA.RAM.CDR.TIFF.TIF.WMF.PPT.PPS.XLS.WAV.RA.RM.RMM.RMP.RPM..AVI.MOV.QT.FLV.F4V.MPG.MPEG.M1V.M2V.M3V.M4V.MP2.MP3"
    ".MP4.MPA.MPE.M2A.MPGA..DIB.WMV.ASF.ASX.DOC.WPD.MID.MIDI.RTF.AIFF.AIF.WRI.PSD..VCS.ZIP.PDF.RAR.OGG.");

const QString kDownloadList = QStringLiteral(
    ".PDF.CHM.SWF.MP3.RAM.DAT.TGZ.TAR.ARJ.LZH.ACE.AU.MSP.BZ.BZ2.CGM.CDR.IMG.JAS.PCX..SND.DCR.DIR.DXR.MHT.MIME.TIFF.TIF"
    ".WMF.EMF.DTD.RDF.PPT.PPZ.POT.PPS.PPA.PWZ.XLS.XLB..XLC.XLD.XLK.XLL.XLM.XLT.XLV.XLW.XL.XLA.ISO.PS.EPS.WAV.AI.RAM.RA"
    ".RM.RMM.RMP.RPM.HTX..HTT.AVI.MOV.QT.FLV.F4V.MOOV.MPG.MPEG.M1V.M2V.M3V.M4V.MP2.MP3.MPA.MPE.M2A.MPGA.MSI.ZIP.GZIP.GTAR"
    ".Z.GZ..TGZ.ACE.RAR.DIB.WMV.ASF.ASX.WMA.WAX.WVX.WM.WMX.WMZ.WMD.ARC.ARJ.DUMP.LHA.LHX..LZH.UU.ZOO.LZX.DOC.DOT.W6W.WIZ"
    ".WORD.WPD.WP.WP5.WP6.W61.W60.MID..MIDI.KAR.RTF.RTX.RT.LOG.CONF.CXX.DEF.F90.FOR.HH.IDC.LIST.LST.MAR.SDML..C.C++.CC"
    ".AIFF.AIF.AIFC.MM.MME.WRI.MPP.ART.PM.ASM.PSD.VCS.OGG.");

// An extension is listed when "." + it + "." occurs in the list. The lists hold ".." between
// their lines, which an empty extension would match: an address without an extension is no file
// of a listed type.
bool listed(const QString &list, const QString &ext)
{
    const QString e = ext.trimmed().toUpper();
    if (e.isEmpty())
        return false;
    return list.contains(QLatin1Char('.') + e + QLatin1Char('.'));
}

// "www." at the start, the dots at either end and the blanks around go; small letters.
QString normalisedDomain(QString d)
{
    d = d.trimmed().toLower();
    while (d.startsWith(QLatin1Char('.')))
        d.remove(0, 1);
    while (d.endsWith(QLatin1Char('.')))
        d.chop(1);
    if (d.startsWith(QLatin1String("www.")))
        d.remove(0, 4);
    return d;
}

} // namespace

QString HostOfAddressOrDomain(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // A bare domain (or domain and path) is read as the host of an http address.
    const bool hasScheme = t.contains(QLatin1String("://"));
    const QUrl url(hasScheme ? t : QStringLiteral("http://") + t, QUrl::TolerantMode);
    if (!url.isValid())
        return {};
    return normalisedDomain(url.host());
}

QStringList ParseExcludedDomainsFile(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines.append(line);
    return lines;
}

bool IsExcludedByList(const QString &addressOrDomain, const QStringList &entries)
{
    const QString host = HostOfAddressOrDomain(addressOrDomain);
    if (host.isEmpty())
        return false;
    for (const QString &line : entries) {
        const QString entry = normalisedDomain(line);
        // An entry without a dot, such as "org", would cover every host under that ending by the
        // suffix test below, so it is passed over.
        if (entry.isEmpty() || !entry.contains(QLatin1Char('.')))
            continue;
        // The added dot keeps the match on a label boundary: "example.org" covers
        // "files.example.org" but not "myexample.org".
        if (host == entry || host.endsWith(QLatin1Char('.') + entry))
            return true;
    }
    return false;
}

TExcludedDomainCheck CheckNewExcludedDomain(const QString &entry, const QStringList &entries)
{
    const QString up = entry.trimmed().toUpper();
    // A domain, not an address: no scheme. ("httpd.example.org" is a domain.)
    const bool address = up.contains(QLatin1String("://")) || up.startsWith(QLatin1String("HTTP:")) ||
        up.startsWith(QLatin1String("HTTPS:"));
    // The length counts the dot: "a.com" has 5 characters and is refused, "ab.com" has 6 and
    // passes.
    if (!up.contains(QLatin1Char('.')) || address || up.size() < 6)
        return TExcludedDomainCheck::Invalid;
    for (const QString &line : entries)
        if (line.trimmed().toUpper() == up)
            return TExcludedDomainCheck::AlreadyListed;
    return TExcludedDomainCheck::Valid;
}

QString HandOverAddress(const QString &text)
{
    const QString t = text.trimmed();
    // An address with its own scheme at its start ("https://", "ftp://") is the download.
    const int schemeEnd = t.indexOf(QLatin1String("://"));
    if (schemeEnd > 0) {
        bool letters = true;
        for (int i = 0; i < schemeEnd && letters; ++i)
            letters = t.at(i).isLetterOrNumber() || t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-') ||
                t.at(i) == QLatin1Char('.');
        if (letters && t.at(0).isLetter())
            return t;
    }
    // Otherwise the address written inside the text, from its first "http:" (or "https:").
    int at = t.indexOf(QLatin1String("HTTP:"), 2, Qt::CaseInsensitive);
    if (at < 0)
        at = t.indexOf(QLatin1String("HTTPS:"), 2, Qt::CaseInsensitive);
    if (at >= 0)
        return t.mid(at).trimmed();
    return t;
}

QString DownloadAddress(const QString &redirectURL, const QString &ownURL)
{
    // The prefix "HTTP" covers https as well. A redirect of another form, such as "/f.zip", is
    // passed over for the download's own address.
    if (!redirectURL.isEmpty() && redirectURL.toUpper().startsWith(QLatin1String("HTTP")))
        return redirectURL;
    return ownURL;
}

bool IsMediaListExtension(const QString &ext)
{
    return listed(kMediaList, ext);
}

bool IsDownloadListExtension(const QString &ext)
{
    return listed(kDownloadList, ext);
}

bool IsExtraDownloadEnding(const QString &ext)
{
    static const QStringList endings { QStringLiteral("AVEME"), QStringLiteral("CLASS"), QStringLiteral("USTAR"),
                                       QStringLiteral("RRENT") };
    return endings.contains(ext);
}

QString QueryPartExtension(const QString &navURL)
{
    if (!navURL.contains(QLatin1Char('?')))
        return {};
    QString up = QUrl::fromPercentEncoding(navURL.toUpper().toUtf8()).trimmed();
    const int q = up.indexOf(QLatin1Char('?'));
    if (q >= 0)
        up = up.left(q);
    // The first upper-casing ran before the escapes were decoded, so "%7A" has just produced a
    // small "z"; the extension is therefore upper-cased again.
    return NavDecisions::AddressExtension(up).toUpper().trimmed();
}

bool FormPostNoteMatches(bool noted, int noteSlot, const QString &noteURL, int slot, const QString &url)
{
    if (!noted || noteSlot <= 0 || noteSlot != slot || noteURL.isEmpty())
        return false;
    // A fragment is not part of a request, so "/f#a" and "/f" count as the same address; a
    // differing query still makes them different.
    return QUrl(noteURL.trimmed()).adjusted(QUrl::RemoveFragment) == QUrl(url.trimmed()).adjusted(QUrl::RemoveFragment);
}

} // namespace DownloadHandOverRules
