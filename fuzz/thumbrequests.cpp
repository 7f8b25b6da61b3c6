// The thumbnail requests the browser sends its helper CorvalKindlemaster, as the helper takes
// them: the copy-data message its window receives, the request text read from it into the
// helper's request table, the address filter the helper's page view loads through, and the
// picture file named after the address.
//
// Input: a flag byte (bit 0: the frame's data code is not a text's), then the frame's bytes.
// Invariants: a request that reads names a web address (http or https, as the page view
// loads it) and writes back as the same request; the helper takes only such requests, into
// the slot named, and the link preview slot never asks for the tab-button picture alone; the
// picture of any address lies in the thumbnail folder itself, under a name of at most 70
// characters and the ending ".jpg".

#include "fuzzsupport.h"

#include "foundation/copydatamessages.h"
#include "foundation/thumbnails.h"
#include "kindlemaster/kindlemast.h"

#include <QApplication>
#include <QUrl>

namespace {

class StillClock : public THelperClock
{
public:
    quint32 GetTickCount() override { return 1000; }
    QDateTime Now() override { return QDateTime(QDate(2026, 12, 1), QTime(9, 15)); }
};

class NoChannel : public TfrmCorvalKindlemast::TCopyDataChannel
{
public:
    qint64 SendTextByCopyData(const QString &, WindowHandle) override { return 0; }
};

// The helper's window is a widget: one application for the run.
void needApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_thumbrequests";
    static char *argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

bool isWebUrl(const QString &text)
{
    const QUrl url(text);
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

void checkPicturePath(const QString &url)
{
    const QString dir = QStringLiteral("/home/u/.local/share/Corvalon Web Browser/u/kvgrf/thb/");
    const QString stem = ChewUpURLandSpitOutThumbNameFunc(url);
    FUZZ_CHECK(stem.size() <= 70);
    for (const QChar c : QStringLiteral("\\/:;*?\"<>|"))
        FUZZ_CHECK(!stem.contains(c));
    const QString path = ThumbPicturePath(dir, url);
    FUZZ_CHECK(path == dir + stem + QStringLiteral(".jpg"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    needApplication();
    const Fuzz::Flagged f = Fuzz::flagged(Fuzz::bytes(data, size));
    CopyDataMessage message;
    message.dataCode = f.flag(0) ? 0x0101u : 0u;
    message.data = f.rest;

    // The request in the frame's text.
    const QString text = CopyDataFrameText(message);
    const std::optional<TThumbRequest> request = ParseThumbRequestText(text);
    if (request) {
        FUZZ_CHECK(IsPreviewableAddress(request->url));
        FUZZ_CHECK(isWebUrl(request->url));
        if (request->slot >= 0 && request->slot <= 999) {
            const std::optional<TThumbRequest> again =
                ParseThumbRequestText(BuildThumbRequestText(request->slot, request->previewCurrent, request->url));
            FUZZ_CHECK(again && again->slot == request->slot && again->previewCurrent == request->previewCurrent &&
                       again->url == request->url);
        }
        IsFileTypeNavigation(QUrl::fromPercentEncoding(request->url.toUtf8()));
        IsFileTypeLink(request->url);
    }
    checkPicturePath(text);
    if (request)
        checkPicturePath(request->url);

    // The helper's window takes it into its table.
    StillClock clock;
    NoChannel channel;
    TKindlemastFolders folders = KindlemastFoldersFor(QStringLiteral("/opt/corvalon/u/"), QStringLiteral("/tmp/u/"));
    TfrmCorvalKindlemast form(folders, clock, channel);
    form.Requests[0].bRequestPending = true;
    form.Requests[0].sRequestURL = QStringLiteral("https://www.example.com/");
    FUZZ_CHECK(form.WMCopyData(message) == 0);
    const bool taken = request && CopyDataCodeIsText(message.dataCode);
    FUZZ_CHECK(form.bRequestSeen == taken);
    for (int n = 0; n < TfrmCorvalKindlemast::kSlots; ++n) {
        const TfrmCorvalKindlemast::TRequestSlot &slot = form.Requests[n];
        const bool named = taken && request->slot == n;
        if (n == 0 && !named)
            FUZZ_CHECK(slot.bRequestPending == !taken);
        else
            FUZZ_CHECK(slot.bRequestPending == named);
        if (named) {
            FUZZ_CHECK(slot.sRequestURL == request->url);
            FUZZ_CHECK(isWebUrl(slot.sRequestURL));
            FUZZ_CHECK(slot.bRequestFlag == (n != 0 && request->previewCurrent));
        }
    }
    return 0;
}
