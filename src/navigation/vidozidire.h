#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The texts of the real-domain label (the VidoZidire assistant): which domain a link, a Flash
// object or a frame really leads to, and the label's colour. Pure functions; the domain search
// and the script-link tests of the protection code come in as `TServices`.
namespace VidoZidire {

// Label colours, as the platform's colour values (0x00BBGGRR).
constexpr int kDarkBlue = 0x9D0000; // a link with a domain
constexpr int kBlue = 0xFF0000; // scripts, Flash objects, frames and other elements
constexpr int kRed = 0x0000FF; // an OBJECT that is not Flash

const QString &UnknownDomainPrefix(); // "Unknown Domain   "
const QString &OneDomainFoundText(); // "  (1 domain found)"
const QString &DomainsFoundText(); // " domains found:  "

struct TServices
{
    // The host names of the http and https addresses in a text, in the order found.
    std::function<QStringList(const QString &text)> hostsIn;
    // The protection code's script-link tests.
    std::function<bool(const QString &url, const QString &currentUrl)> almostCertainlyScript;
    std::function<bool(const QString &url)> mightBeScript;
};

struct TText
{
    int color = kBlue;
    QString text;
};

// At most 10 hosts of a text, sorted, without duplicates.
QStringList DomainList(const TServices &s, const QString &text);
// "" for no host, OneDomainFoundText() for one, " - n" + DomainsFoundText() + "a, b " for more.
QString CountSuffix(const QStringList &hosts);

// The text for a link found under the pointer: `link` (or a marker), the element's upper-case
// tag, its outer HTML, the outer HTML of the A element that gave the link (empty when the element
// itself is the link) and the active tab's address.
TText LinkText(const TServices &s, const QString &link, const QString &tag, const QString &elementHtml,
               const QString &anchorHtml, const QString &activeTabUrl);
// An IFRAME whose document could not be reached: from what is known of its document (the
// active element's outer HTML, the document's address; empty when unknown) and the IFRAME's
// own outer HTML.
TText UnreachableIFrameText(const TServices &s, const QString &activeElementHtml, const QString &documentUrl,
                            const QString &iframeHtml);
// A FRAME or IFRAME found inside a frame, from its outer HTML.
TText InnerFrameText(const TServices &s, const QString &frameHtml);

} // namespace VidoZidire
