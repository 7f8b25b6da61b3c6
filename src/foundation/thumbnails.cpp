/*
 * Turns page addresses into thumbnail file names, writes and reads the request text that carries a
 * slot and an address, and tests which addresses may get a picture. The stem depends on nothing
 * but the address, so separate programs arrive at the same file. A request is parsed only if its
 * address passes IsPreviewableAddress. The two file-type tests share one lookup of the text's tail
 * in a dotted list.
 */
#include "thumbnails.h"

#include "texthelpers.h"

#include <QUrl>

namespace {

QString trimmedLow(const QString &text)
{
    return TrimLowChars(text);
}

bool isDropped(QChar c)
{
    switch (c.unicode()) {
    case '\\':
    case '/':
    case ':':
    case ';':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return false;
    }
}

// The types of linked files that get no page picture. "." + type + "." is searched in the text,
// so neighbouring entries can spell a dotted type (".Z.GZ.") and the empty entries match an
// empty type.
const QLatin1String kFileTypes(
    ".PDF.CHM.SWF.MP3.RAM.DAT.TGZ.TAR.ARJ.LZH.ACE.AU.MSP.BZ.BZ2.CGM.CDR.IMG.JAS.PCX..SND.DCR.DIR.DXR.MHT.MIME.TIFF."
    "TIF.WMF.EMF.DTD.RDF.PPT.PPZ.POT.PPS.PPA.PWZ.XLS.XLB..XLC.XLD.XLK.XLL.XLM.XLT.XLV.XLW.XL.XLA.ISO.PS.EPS.WAV.AI."
    "RAM.RA.RM.RMM.RMP.RPM.HTX..HTT.AVI.MOV.QT.FLV.F4V.MOOV.MPG.MPEG.M1V.M2V.M3V.M4V.MP2.MP3.MPA.MPE.M2A.MPGA.MSI."
    "ZIP.GZIP.GTAR.Z.GZ..TGZ.ACE.RAR.DIB.WMV.ASF.ASX.WMA.WAX.WVX.WM.WMX.WMZ.WMD.ARC.ARJ.DUMP.LHA.LHX..LZH.UU.ZOO.LZX."
    "DOC.DOT.W6W.WIZ.WORD.WPD.WP.WP5.WP6.W61.W60.MID..MIDI.KAR.RTF.RTX.RT.LOG.CONF.CXX.DEF.F90.FOR.HH.IDC.LIST.LST."
    "MAR.SDML..C.C++.CC.AIFF.AIF.AIFC.MM.MME.WRI.MPP.ART.PM.ASM.PSD.VCS.OGG..MP3.WMA.RAM.CDR.TIFF.TIF.WMF.PPT.PPS.XLS."
    "WAV.RA.RM.RMM.RMP.RPM..AVI.MOV.QT.FLV.F4V.MPG.MPEG.M1V.M2V.M3V.M4V.MP2.MP3.MP4.MPA.MPE.M2A.MPGA..DIB.WMV.ASF.ASX."
    "DOC.WPD.MID.MIDI.RTF.AIFF.AIF.WRI.PSD..VCS.ZIP.PDF.RAR.OGG..EXE.DLL.");

// The type starts after the first dot in the last five characters, so it has at most four and may
// hold a dot itself: "A.Z.GZ" searches for ".Z.GZ.". The search is case-sensitive and the list is
// in capitals, so callers pass upper-case text.
bool tailHasListedType(const QString &text, bool withPrograms)
{
    const QString tail = text.right(5);
    const int dot = tail.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString type = tail.mid(dot + 1).trimmed();
    // The last 8 characters are "EXE.DLL.", so these two must stay at the end of the list.
    const QString list = withPrograms ? QString(kFileTypes) : QString(kFileTypes).chopped(8);
    return list.contains(QLatin1Char('.') + type + QLatin1Char('.'));
}

} // namespace

QString ChewUpURLandSpitOutThumbNameFunc(const QString &url)
{
    QString text = trimmedLow(url);
    const QString upper = UpperAscii(text);
    if (upper.startsWith(QLatin1String("HTTP://")))
        text = trimmedLow(text.mid(7));
    else if (upper.startsWith(QLatin1String("HTTPS://")))
        text = trimmedLow(text.mid(8));

    QString stem;
    stem.reserve(text.size());
    for (const QChar c : std::as_const(text))
        if (!isDropped(c))
            stem.append(c);

    // A round drops position 5 and the odd positions after it from a head of at least 41
    // characters, so each round shortens the stem and the loop ends. A stem of 200 goes to 117, 75
    // and then 54.
    while (stem.size() > 70) {
        const QString tail = stem.right(30);
        const QString head = stem.left(stem.size() - 30);
        QString kept;
        for (int pos = 1; pos <= head.size(); ++pos)
            if (pos <= 4 || (pos >= 6 && pos % 2 == 0))
                kept.append(head.at(pos - 1));
        stem = kept + tail;
    }
    return stem;
}

QString ThumbPicturePath(const QString &thumbDir, const QString &url)
{
    return thumbDir + ChewUpURLandSpitOutThumbNameFunc(url) + QLatin1String(".jpg");
}

QString TempThumbFileName(int slot)
{
    return QLatin1String("tempthumb") + QString::number(slot) + QLatin1String(".bmp");
}

QString BuildThumbRequestText(int slot, bool previewCurrent, const QString &url)
{
    // Slot 7 becomes "007". arg() pads but does not cut, so a slot above 999 would shift the flag
    // and address from the places ParseThumbRequestText reads.
    return QLatin1String("CVNTbrec: ") + QStringLiteral("%1").arg(slot, 3, 10, QLatin1Char('0')) +
        (previewCurrent ? QLatin1Char('1') : QLatin1Char('0')) + QString(15, QLatin1Char(' ')) + url;
}

std::optional<TThumbRequest> ParseThumbRequestText(const QString &received)
{
    const QString text = received.left(received.indexOf(QChar(0)) < 0 ? received.size() : received.indexOf(QChar(0)));
    if (!text.contains(QLatin1String("CVNTbrec: ")))
        return std::nullopt;
    // The request word has 10 characters. After it come the slot at 0 to 2, the flag at 3, the
    // blanks at 4 to 18 and the address from 19.
    const QString rest = trimmedLow(text.mid(10));
    bool ok = false;
    const int slot = rest.left(3).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    if (rest.size() < 4 || !rest.at(3).isDigit())
        return std::nullopt;
    TThumbRequest request;
    request.slot = slot;
    request.previewCurrent = rest.at(3) != QLatin1Char('0');
    // mid() past the end gives an empty text, which IsPreviewableAddress refuses.
    request.url = trimmedLow(rest.mid(19));
    if (!IsPreviewableAddress(request.url))
        return std::nullopt;
    return request;
}

bool IsPreviewableAddress(const QString &url)
{
    const QString text = trimmedLow(url);
    const QString upper = UpperAscii(text);
    if (!(upper.startsWith(QLatin1String("HTTP://")) || upper.startsWith(QLatin1String("HTTPS://"))) ||
        upper.size() <= 8)
        return false;
    // An address the engine cannot parse ("http://[::1") never leaves its blank page: the helper
    // would wait for it for ever.
    const QUrl parsed(text);
    return parsed.isValid() && !parsed.host().isEmpty();
}

bool IsFileTypeLink(const QString &decodedUrl)
{
    const QString text = UpperAscii(trimmedLow(decodedUrl));
    if (tailHasListedType(text, true))
        return true;
    // "A.PDF?P=1" has no dot in its last five characters, but the part before "?" matches.
    // "A.EXE?P=1" does not, as programs are left out there.
    const int query = text.indexOf(QLatin1Char('?'));
    return query >= 0 && tailHasListedType(text.left(query), false);
}

bool IsFileTypeNavigation(const QString &decodedUrl)
{
    const QString text = UpperAscii(trimmedLow(decodedUrl));
    if (tailHasListedType(text, true))
        return true;
    // Each cut is at the first such character of the whole text. "A.PDF;V=2#P3" fails at "#",
    // where the tail is "F;V=2", and matches at ";".
    for (const QChar separator :
         { QLatin1Char('?'), QLatin1Char('#'), QLatin1Char('&'), QLatin1Char(';'), QLatin1Char('+') }) {
        const int at = text.indexOf(separator);
        if (at >= 0 && tailHasListedType(text.left(at), false))
            return true;
    }
    return false;
}
