// The copy-data messages between processes: the wire frames a listening process decodes and
// the texts the receiving windows read from them.
//
// Input: a frame payload (or a header), as a peer could send it.
// Invariants: a payload that decodes encodes back to the same bytes (a list reply decodes back
// to the same windows); a frame's text stops at its first zero byte and is the text a sender
// built; the main window's handler answers only 0 or a refusal without a window to take a launch.

#include "fuzzsupport.h"

#include "foundation/copydatamessages.h"
#include "foundation/handoverreceivers.h"
#include "platform/winipcwire.h"

namespace {

bool sameWindows(const QList<WinIpc::WireWindow> &a, const QList<WinIpc::WireWindow> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const WinIpc::WireWindow &x = a.at(i);
        const WinIpc::WireWindow &y = b.at(i);
        if (x.handle != y.handle || x.created != y.created || x.visible != y.visible || x.className != y.className ||
            x.caption != y.caption)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);

    // The header, as the first bytes of a connection.
    WinIpc::Header header;
    if (WinIpc::decodeHeader(input, &header)) {
        FUZZ_CHECK(header.length <= WinIpc::kMaxPayload);
        // the same header but for the two reserved bytes, which are not read
        const QByteArray again = WinIpc::encodeHeader(header.type, header.length);
        FUZZ_CHECK(again.left(6) == input.left(6) && again.mid(8, 4) == input.mid(8, 4));
    }

    // The payloads.
    WinIpc::CopyDataFrame frame;
    if (WinIpc::decodeCopyDataRequest(input, &frame)) {
        FUZZ_CHECK(WinIpc::encodeCopyDataRequest(frame) ==
                   WinIpc::encodeHeader(WinIpc::CopyDataRequest, static_cast<quint32>(input.size())) + input);
        FUZZ_CHECK(frame.data.size() + qsizetype(WinIpc::kCopyDataRequestFixedSize) == input.size());
    }
    quint8 status = 0;
    qint64 result = 0;
    if (WinIpc::decodeCopyDataReply(input, &status, &result))
        FUZZ_CHECK(WinIpc::encodeCopyDataReply(status, result).mid(WinIpc::kHeaderSize) == input);
    QList<WinIpc::WireWindow> windows;
    if (WinIpc::decodeListReply(input, &windows)) {
        QList<WinIpc::WireWindow> again;
        FUZZ_CHECK(WinIpc::decodeListReply(WinIpc::encodeListReply(windows).mid(WinIpc::kHeaderSize), &again));
        FUZZ_CHECK(sameWindows(windows, again));
    }

    // The text of a received frame, and the main window's reading of it.
    const Fuzz::Flagged f = Fuzz::flagged(input);
    CopyDataMessage message;
    message.dataCode = f.flag(0) ? 0x1200u : (f.flag(1) ? 0x12FFu : 0u);
    message.data = f.rest;
    const QString text = CopyDataFrameText(message);
    FUZZ_CHECK(!text.contains(QChar(0)));
    FUZZ_CHECK(text.size() <= message.data.size());
    const qint64 answer = TfrmBrowserCopyData::WMCopyData(message);
    FUZZ_CHECK(answer == 0 || answer == kLaunchRefused);

    // A text sent is the text received.
    const QString sent = Fuzz::text(f.rest).remove(QChar(0));
    const CopyDataFrame built = BuildCopyDataFrame(sent);
    FUZZ_CHECK(built.byteCount == static_cast<quint32>(built.data.size()));
    CopyDataMessage back;
    back.data = built.data;
    FUZZ_CHECK(CopyDataFrameText(back) == sent);
    return 0;
}
