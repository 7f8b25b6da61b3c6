// Security zones on the main window: the zone of the active tab's page as the icon in the status
// bar with a hint naming the zone and the page's SSL status, the trust level a zone implies, and
// the VidoZidire assistant, the strip that names the real domain behind the element under the
// pointer. The rules themselves are plain values (zonerules.h); the zones come from the
// program's own zone service (platform/zonemap.h), which needs no platform object and is always
// there.
#include "protectionmodule.h"
#include "zonerules.h"

#include "foundation/basiccontrols.h"
#include "foundation/clickrelay.h"
#include "foundation/controlimages.h"
#include "foundation/ellipsislabel.h"
#include "foundation/guardedstep.h"
#include "foundation/runstate.h"
#include "foundation/slottable.h"
#include "foundation/tabpanel.h"
#include "foundation/windowhelpers.h"
#include "mainwindow/windowhost.h"
#include "platform/webbrowser.h"
#include "platform/webdocument.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

void showZonePicture(TImage *icon, int picture)
{
    if (!icon)
        return;
    icon->clearPicture();
    const QString name = QStringLiteral("ilistCorvalAndSessionICONS_%1").arg(picture);
    icon->setPicture(ControlPicture(name));
    icon->setPictureName(name);
}

} // namespace

void TProtectionModule::RememberZoneIconShown(const QString &file, const QString &resource)
{
    sLastZoneIconFile = file;
    sLastZoneIconResource = resource;
}

bool TProtectionModule::GetZoneAttributes(const QString &url, ZoneMap::TZoneAttributes &attributes) const
{
    int zone = ZoneMap::Internet;
    if (!ZoneMap::MapUrlToZone(url, zone))
        return false;
    // The program's own start page belongs to this computer.
    if (url == sAboutClicks)
        zone = ZoneMap::LocalMachine;
    return ZoneMap::GetZoneAttributes(zone, attributes);
}

int TProtectionModule::ShowZoneIconIfTRUEFoPassedURLReturnEquivCorvalTrustLevel(bool showIcon, const QString &url)
{
    QString sslPart;
    if (showIcon) {
        if (url == sAboutBlank) {
            RememberZoneIconShown(ZoneRules::kZoneIconBlankMarkers.file, ZoneRules::kZoneIconBlankMarkers.resource);
            showZonePicture(Controls.imageNetSecurityZoneIcon, ZoneRules::ZonePictureNone);
            SetControlHint(Controls.imageNetSecurityZoneIcon, ZoneRules::kZoneHintBlank + sZoneHintSuffix);
            return 3;
        }
        if (url.isEmpty() || url == QLatin1String("nil")) {
            RememberZoneIconShown(ZoneRules::kZoneIconUnknownMarkers.file, ZoneRules::kZoneIconUnknownMarkers.resource);
            showZonePicture(Controls.imageNetSecurityZoneIcon, ZoneRules::ZonePictureNone);
            SetControlHint(Controls.imageNetSecurityZoneIcon, ZoneRules::kZoneHintUnknown + sZoneHintSuffix);
            return 3;
        }
        // The SSL status always describes the active tab's page, whichever address is passed.
        const auto *wb = qobject_cast<const TEmbeddedWB *>(Slots.pGlobalActiveTabsWB.data());
        sslPart = ZoneRules::SslStatusPart(
            ZoneRules::SslStatusDescription(wb != nullptr, wb ? wb->SecureLockIcon() : secureLockIconUnsecure));
    }
    ZoneMap::TZoneAttributes attributes;
    bool found = false;
    GuardedStep([&] { found = GetZoneAttributes(url, attributes); });
    if (!found) {
        if (showIcon) {
            RememberZoneIconShown(ZoneRules::kZoneIconErrorMarkers.file, ZoneRules::kZoneIconErrorMarkers.resource);
            showZonePicture(Controls.imageNetSecurityZoneIcon, ZoneRules::ZonePictureNone);
            SetControlHint(Controls.imageNetSecurityZoneIcon, ZoneRules::kZoneHintPageError + sZoneHintSuffix);
        }
        return 3;
    }
    if (showIcon) {
        GetZoneIcon(attributes.iconPath);
        SetControlHint(Controls.imageNetSecurityZoneIcon,
                       ZoneRules::ZoneHint(attributes.displayName, sslPart, sZoneHintSuffix));
    }
    // The level follows the zone's number: a display name in another language changes nothing.
    return ZoneRules::TrustLevelOfZone(attributes.zone);
}

void TProtectionModule::GetZoneIcon(const QString &iconPath)
{
    const ZoneRules::TZoneIconParts parts = ZoneRules::SplitZoneIconPath(iconPath);
    if (parts.file == sLastZoneIconFile && parts.resource == sLastZoneIconResource)
        return;
    GuardedStep([&] {
        showZonePicture(Controls.imageNetSecurityZoneIcon, ZoneRules::ZonePictureOfIconPath(iconPath));
        ++iZoneIconLoads;
    });
    sLastZoneIconFile = parts.file;
    sLastZoneIconResource = parts.resource;
}

void TProtectionModule::GetLinkInfoFromNonAnchorElement(const TPointerInfo &element, const QString &tagName,
                                                        QString &info)
{
    GuardedStep([&] {
        ZoneRules::TNonLinkElement e;
        e.tag = tagName;
        e.outerHtml = element.outerHtml;
        e.parentTag = element.ancestorTags.value(0);
        e.parentOuterHtml = element.parentOuterHtml;
        const TTabPanel *tab = Slots.pGlobalActiveTP;
        const ZoneRules::TNonLinkText text =
            ZoneRules::NonLinkElementText(e, tab ? tab->Tab().sBaseRef : QString(), tab ? tab->Tab().sURL : QString());
        if (Controls.lblVidoZidire)
            Controls.lblVidoZidire->setFontColor(colorFromPlatformInt(text.colour));
        info = text.text;
    });
}

void TProtectionModule::imageNetSecurityZoneIconMouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton || !Controls.pnlSecMode)
        return;
    Controls.pnlSecMode->move(Controls.pnlSecMode->x(), Controls.pnlSecMode->y() + 1);
}

void TProtectionModule::imageNetSecurityZoneIconMouseUp(Qt::MouseButton button, const QPoint &at)
{
    if (button == Qt::RightButton || !Controls.pnlSecMode)
        return;
    Controls.pnlSecMode->move(Controls.pnlSecMode->x(), Controls.pnlSecMode->y() - 1);
    const QWidget *icon = Controls.imageNetSecurityZoneIcon;
    if (!icon || !icon->rect().adjusted(-2, -2, 2, 2).contains(at) || !Controls.pnlNxFx)
        return;
    if (Controls.pnlNxFx->isVisible()) {
        Controls.pnlNxFx->hide();
        sZoneHintSuffix = ZoneRules::kZoneHintActivateAgainSuffix;
    } else {
        Controls.pnlNxFx->show();
        Controls.pnlNxFx->raise();
        sZoneHintSuffix = ZoneRules::kZoneHintHideSuffix;
    }
}

namespace {

// The assistant's hover hint, in full; the strip's layout shortens it to the room it has.
QString vidoZidireHint()
{
    return QStringLiteral("Hover over a link to see actual domain -->");
}

} // namespace

void TProtectionModule::BuildVidoZidireCaptions()
{
    QWidget *strip = Controls.pnlNxFx;
    if (!strip)
        return;
    if (QLabel *title = Controls.lblRDAssist) {
        title->setParent(strip);
        title->setText(QStringLiteral("VidoZidire"));
        SetControlHint(title,
                       QStringLiteral("Corval VidoZidire Assistant helps you identify the actual domain of a "
                                      "link, as opposed to the domain represented by the web page"));
        title->show();
    }
    if (QLabel *hint = Controls.lxSpecialMsg) {
        hint->setParent(strip);
        hint->setText(vidoZidireHint());
        hint->show();
    }
    // The captions' widths come from their fonts, which the strip loads when it first shows.
    RunOnFirstShow(strip, [this] { LayOutVidoZidireCaptions(); });
}

void TProtectionModule::LayOutVidoZidireCaptions()
{
    QWidget *strip = Controls.pnlNxFx;
    const int height = Controls.lblVidoZidire ? Controls.lblVidoZidire->height() : strip->height();
    // The captions share the strip's left part up to the real-domain label at 294; the hint
    // ends in an ellipsis where the interface font is too wide for it.
    constexpr int kCaptionsRight = 291;
    int x = 3;
    QFont font(::sInterfaceFontName, 8);
    if (QLabel *title = Controls.lblRDAssist) {
        font.setBold(true);
        title->setFont(font);
        const int width = qMin(QFontMetrics(font).horizontalAdvance(title->text()) + 2, kCaptionsRight - x);
        title->setGeometry(x, 0, width, height);
        x += width + 6;
    }
    if (QLabel *hint = Controls.lxSpecialMsg) {
        font.setBold(false);
        hint->setFont(font);
        const int width = qMax(0, kCaptionsRight - x);
        hint->setText(QFontMetrics(font).elidedText(vidoZidireHint(),
                                                    Qt::ElideRight, width));
        hint->setGeometry(x, 0, width, height);
    }
}

void TProtectionModule::WireZoneIconAndAssistant()
{
    if (TImage *icon = Controls.imageNetSecurityZoneIcon) {
        TClickRelay::OnMouseDown(icon, [this](Qt::MouseButton b) { imageNetSecurityZoneIconMouseDown(b); });
        TClickRelay::OnMouseUpAt(
            icon, [this](Qt::MouseButton b, const QPoint &at) { imageNetSecurityZoneIconMouseUp(b, at); });
    }
    // The strip and its two captions hide the assistant when clicked (the real-domain label
    // reaches the same handler through the window's event filter).
    for (QWidget *w : { static_cast<QWidget *>(Controls.pnlNxFx), static_cast<QWidget *>(Controls.lblRDAssist),
                        static_cast<QWidget *>(Controls.lxSpecialMsg) }) {
        if (w)
            TClickRelay::OnClick(w, [this, w] { Window.pnlNxFxClick(w); });
    }
}

void TProtectionModule::RefreshActiveTabZoneIcon()
{
    const TTabPanel *tab = Slots.pGlobalActiveTP;
    const QString url = Slots.pGlobalActiveTabsWB && tab ? tab->Tab().sURL : QStringLiteral("nil");
    ShowZoneIconIfTRUEFoPassedURLReturnEquivCorvalTrustLevel(true, url);
}
