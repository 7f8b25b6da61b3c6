/*
 * Tells from sizes and an address alone whether a pointer position counts as page content. The
 * address test comes first, because a document it recognises uses the whole view; for other pages,
 * bands for the scroll bars are taken off the right and bottom edges.
 */
#include "pictures/pagecontentrule.h"

namespace {

// The extensions of documents that are no web page, between dots; the empty entries make an
// address ending in "." count as one.
const char kNonHtmlTypes[] =
    ".MP3.WMA.RAM.CDR.TIFF.TIF.WMF.PPT.PPS.XLS.WAV.RA.RM.RMM.RMP.RPM..AVI.MOV.QT.FLV.F4V.MPG.MPEG.M1V.M2V.M3V.M4V."
    "MP2.MP3.MP4.MPA.MPE.M2A.MPGA..DIB.WMV.ASF.ASX.DOC.WPD.MID.MIDI.RTF.AIFF.AIF.WRI.PSD..VCS.ZIP.PDF.RAR.OGG.";

} // namespace

bool IsNonHtmlDocumentAddress(const QString &address)
{
    QString upper = address.section(QLatin1Char('#'), 0, 0).toUpper();
    if (upper.startsWith(QLatin1String("FILE:///")))
        return true;
    upper = upper.trimmed();
    // Five characters hold the longest listed extension with its dot. "song.mp3" leaves "G.MP3",
    // so ".MP3." is looked up; the dots on both sides prevent a match on part of an entry.
    const QString lastFive = upper.right(5);
    const int dot = lastFive.indexOf(QLatin1Char('.'));
    const QString ext = (dot < 0 ? lastFive : lastFive.mid(dot + 1)).trimmed();
    return QString::fromLatin1(kNonHtmlTypes).contains(QLatin1Char('.') + ext + QLatin1Char('.'));
}

bool PointerOverPageContent(const TPageContentProbe &probe, bool *overScrollBar)
{
    if (overScrollBar)
        *overScrollBar = false;
    const QRect container = probe.container.isNull() ? QRect(QPoint(0, 0), probe.area) : probe.container;
    if (!container.contains(probe.pointer) || probe.area.isEmpty())
        return false;
    const int px = probe.pointer.x();
    const int py = probe.pointer.y();
    const int w = probe.area.width();
    const int h = probe.area.height();
    if (IsNonHtmlDocumentAddress(probe.address))
        return px >= 0 && px < w && py >= 0 && py < h;
    // The bands the scroll bars take at the right (r) and at the bottom (b).
    const int bar = probe.scrollBarWidth;
    const int extra = probe.wideMargin ? 3 : 0;
    int r = probe.wideMargin ? bar + 1 : 0;
    int b = 0;
    if (probe.documentSize.isEmpty()) {
        r = probe.wideMargin ? bar + 1 : bar;
        b = bar;
    } else {
        // Too tall a document takes its band from the width, too wide a one from the height. With
        // a bar of 17 and wideMargin, r is 20, so in a view 800 wide the content ends at x = 779.
        if (probe.documentSize.height() > h)
            r = bar + extra;
        if (probe.documentSize.width() > w)
            b = bar + extra;
    }
    if (px >= 0 && px < w - r && py >= 0 && py < h - b)
        return true;
    if (overScrollBar)
        *overScrollBar = (r > 0 && px >= w - r) || (b > 0 && py >= h - b);
    return false;
}
