// The visual history strip: when a tab's page has completed, the thumbnail helper is asked for
// its pictures; once both have come, the page goes into the strip of small pictures below
// btnShowVisHist, newest first. A picture shows its page large under the pointer and brings the
// page back when clicked.
#include "picturesmodule.h"

#include "foundation/guardedstep.h"
#include "foundation/helpercontrol.h"
#include "foundation/runstate.h"
#include "foundation/startupglobals.h"
#include "foundation/thumbnails.h"
#include "foundation/urlhelpers.h"
#include "navigation/navigationport.h"
#include "pictures/previewhost.h"
#include "platform/atomicfile.h"
#include "platform/outsidetext.h"

#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>

namespace {

constexpr qint64 kThumbMaxAgeMs = 60000;

// Milliseconds since the file was last written; a large number when it does not exist.
qint64 fileAgeMs(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::numeric_limits<qint64>::max();
    return qAbs(info.lastModified().msecsTo(QDateTime::currentDateTime()));
}

QString urlOfHint(const QString &hint)
{
    return hint.section(QLatin1Char('\r'), 0, 0).trimmed();
}

// The strip's pointer: moves over a picture show its page large beside the strip; moves over the
// strip's background take a shown picture away and make hover pictures wait for a rest.
class TStripHover : public QObject
{
public:
    TStripHover(TPicturesModule &module, QObject *parent)
        : QObject(parent)
        , Module(module)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!Module.PreviewHost)
            return false;
        // A click on the background closes the strip.
        if (event->type() == QEvent::MouseButtonRelease && !qobject_cast<QToolButton *>(watched)) {
            if (!Module.Run.bStartingUp) {
                Module.PreviewHost->HideUtilityPanels(nullptr);
                if (auto *panel = qobject_cast<QWidget *>(watched))
                    panel->hide();
            }
            return false;
        }
        if (event->type() != QEvent::MouseMove)
            return false;
        if (auto *button = qobject_cast<QToolButton *>(watched)) {
            Module.ThumbButtonsMouseMove(button);
            return false;
        }
        // A move over a picture comes on to the strip as well: only its own background counts.
        auto *panel = qobject_cast<QWidget *>(watched);
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (panel && !qobject_cast<QToolButton *>(panel->childAt(at)))
            Module.pnlVisualHistoryMouseMove();
        return false;
    }

private:
    TPicturesModule &Module;
};

} // namespace

void TPicturesModule::VisualHistoryThumbs(bool nextThumbDue)
{
    if (!PreviewHost)
        return;
    GuardedStep([&] {
        // One completed page per pass, a tenth of a second after the last request.
        if (nextThumbDue) {
            for (int n = 1; n <= 32; ++n) {
                auto &record = Navigation->Slot[n];
                if (!record.bThumbDue)
                    continue;
                if (--record.iThumbDueTicks < 1) {
                    record.bThumbDue = false;
                    record.iThumbDueTicks = -9999999;
                    QString url;
                    QString title;
                    if (PreviewHost->SlotShowsItsPage(n, &url, &title))
                        SaveNextVisHistButton(url, title, n);
                }
                break;
            }
        }
        for (int n = 1; n <= 32; ++n) {
            TVisHistSlotPoll &poll = VisHistPolls[n];
            if (!poll.Tick())
                continue;
            QString url;
            QString title;
            if (!PreviewHost->SlotShowsItsPage(n, &url, &title)) {
                poll.GiveUp(); // the tab has gone elsewhere
                continue;
            }
            if (!Check2PostNewThumbnail(n))
                poll.Missed();
        }
    });
}

void TPicturesModule::SaveNextVisHistButton(const QString &url, const QString &, int slot)
{
    // The next slot is served a tenth of a second after this one, however this one ends.
    struct TNoteRequest
    {
        TPreviewHost *host;
        ~TNoteRequest() { host->NoteVisHistRequest(); }
    } noted { PreviewHost };
    if (!IsPreviewableAddress(url))
        return;
    GuardedStep([] { LaunchCorvalKindlemasterForThisUserIfNotInMemory(); });
    // A jump to one of the program's own text highlights is no new page to picture. The page's
    // address tells it: by the strip's turn the pointer's link has long gone with the new page.
    const QLatin1String textTag("#CorvalTextTag");
    if (url.contains(textTag) || PreviewHost->HoverView().href.contains(textTag))
        return;
    // A page picture of the last minute is reused: only the tab-button picture is asked for.
    bool current = false;
    GuardedStep([&] {
        const QString picture = ThumbPicturePath(sUserThbDir, url);
        if (fileAgeMs(picture) < kThumbMaxAgeMs) {
            if (QFileInfo(picture).size() >= kMinUsableThumbBytes)
                current = true;
            else
                QFile::remove(picture);
        }
    });
    bool windowFound = false;
    SendThumbHelperRequest(BuildThumbRequestText(slot, current, url), &windowFound);
    if (!windowFound)
        sThumbHelperRequestPending = BuildThumbRequestText(slot, current, url);
    VisHistPolls[slot].Arm();
    // A PDF page's tab-button picture carries the PDF icon as its site icon.
    GuardedStep([&] {
        if (ReturnTheURLExtFunc(url).compare(QLatin1String("PDF"), Qt::CaseInsensitive) != 0)
            return;
        const QString icon = sUserThbDir + QStringLiteral("recentfav%1.ico").arg(slot);
        QFile::remove(icon);
        QFile::copy(sUserKvgrfDir + QStringLiteral("pdf.ico"), icon);
    });
}

bool TPicturesModule::Check2PostNewThumbnail(int slot)
{
    if (!PreviewHost->StripMayTakePictures())
        return false;
    // A helper that was still starting gets the request now.
    if (!sThumbHelperRequestPending.isEmpty()) {
        bool windowFound = false;
        SendThumbHelperRequest(sThumbHelperRequestPending, &windowFound);
        if (windowFound)
            sThumbHelperRequestPending.clear();
    }
    QString url;
    QString title;
    if (!PreviewHost->SlotShowsItsPage(slot, &url, &title))
        return false;
    const QString small = sUserThbDir + TempThumbFileName(slot);
    const QString big = ThumbPicturePath(sUserThbDir, url);
    // Pictures of an earlier visit are not this one's.
    if (fileAgeMs(big) >= kThumbMaxAgeMs || fileAgeMs(small) >= kThumbMaxAgeMs - 1000)
        return false;
    VisHist.Post({ url, title, small });
    ShowVisHistButtons();
    return true;
}

void TPicturesModule::ShowVisHistButtons()
{
    QWidget *panel = PreviewHost->VisualHistoryPanel();
    if (!panel)
        return;
    if (VisHistButtons.isEmpty()) {
        auto *hover = new TStripHover(*this, panel);
        panel->setMouseTracking(true);
        panel->installEventFilter(hover);
        for (int n = 1; n <= TVisHistStrip::kRows * TVisHistStrip::kPerRow; ++n) {
            auto *button = new QToolButton(panel);
            button->setObjectName(QStringLiteral("SpeedButton%1").arg(n));
            button->setGeometry(67 * ((n - 1) % 4), 44 * ((n - 1) / 4), 67, 44);
            button->setIconSize(QSize(kButtonThumbWidth, kButtonThumbHeight));
            button->setAutoRaise(true);
            button->hide();
            button->setMouseTracking(true);
            button->installEventFilter(hover);
            QObject::connect(button, &QToolButton::clicked, button, [this, button] {
                if (Run.bStartingUp || !PreviewHost)
                    return;
                // Hover pictures pause while the page comes back.
                PreviewHost->StartStripClickPause();
                PreviewHost->HideUtilityPanels(nullptr);
                PreviewHost->VisualHistoryPanel()->hide();
                PreviewHost->HidePreviewForm();
                PreviewHost->OpenPageFromStrip(urlOfHint(button->toolTip()));
            });
            VisHistButtons << button;
        }
    }
    for (int n = 1; n <= VisHistButtons.size(); ++n) {
        QToolButton *button = VisHistButtons[n - 1];
        const TVisHistEntry &entry = VisHist.Button(n);
        if (entry.url.isEmpty()) {
            button->hide();
            continue;
        }
        // The glyph is the picture as it was when the page went in: the file is the slot's and
        // is replaced by its next page.
        if (!button->property("pictureOf").isValid() || button->property("pictureOf").toString() != entry.url ||
            button->icon().isNull()) {
            const QPixmap glyph(entry.smallPicture);
            if (!glyph.isNull())
                button->setIcon(QIcon(glyph));
        }
        button->setProperty("pictureOf", entry.url);
        // The page's title as written, whatever markup it holds.
        button->setToolTip(OutsideText::PlainTip(entry.url + QStringLiteral(" \r  ") + entry.title));
        button->show();
    }
    if (panel->isVisible() && VisHist.RowsUsed() >= 2)
        panel->resize(267, TVisHistStrip::kRowHeight * VisHist.RowsUsed());
}

void TPicturesModule::btnShowVisHistClick(QObject *)
{
    if (Run.bStartingUp || !PreviewHost)
        return;
    QWidget *panel = PreviewHost->VisualHistoryPanel();
    QWidget *button = PreviewHost->ShowVisHistButton();
    if (!panel || !button)
        return;
    PreviewHost->HideUtilityPanels(panel);
    PreviewHost->NotePageActivity();
    if (panel->isVisible()) {
        panel->hide();
        PreviewHost->LetFavouriteBarShow();
        return;
    }
    // The strip takes the place of the favourite-button bar while it is open.
    PreviewHost->EndFavouriteBarHover();
    ShowVisHistButtons();
    const int height = VisHist.RowsUsed() >= 2 ? TVisHistStrip::kRowHeight * VisHist.RowsUsed() : panel->height();
    QWidget *parent = panel->parentWidget();
    const QPoint below = parent ? parent->mapFromGlobal(button->mapToGlobal(QPoint(0, button->height()))) : QPoint();
    const int right = parent ? parent->width() : below.x() + 267;
    panel->setGeometry(right - 267, qMax(0, below.y()), 267, height);
    panel->raise();
    panel->show();
}

void TPicturesModule::ShowHoveredTabThumbnail()
{
    if (Run.bStartingUp || !PreviewHost || !PreviewHost->StripMayTakePictures())
        return;
    GuardedStep([&] {
        QString name;
        bool active = false;
        if (!PreviewHost->HoveredTab(&name, &active) || active || name.isEmpty())
            return;
        QString &last = PreviewHost->LastHoverThumbName();
        if (name == last)
            return;
        last = name;
        if (PreviewHost->FloatingTabPreviews()) {
            ShowFloatingTabThumbnail(name);
            return;
        }
        // The docked picture in the control panel, once no tab is loading any more; a tab
        // without a picture yet shows nothing there.
        if (PreviewHost->AnyPageLoading())
            return;
        const QPixmap picture = ReadThumbPicture(name);
        if (!picture.isNull())
            PreviewHost->ShowDockedThumbnail(picture);
    });
}

void TPicturesModule::ShowFloatingTabThumbnail(const QString &name)
{
    if (Run.bStartingUp || !PreviewHost)
        return;
    GuardedStep([&] {
        // The form covers where the favourite-button bar would come up: the bar's hover stops.
        PreviewHost->EndFavouriteBarHover();
        if (name != sLastFloatingThumbName || !PreviewHost->PreviewFormVisible()) {
            sLastFloatingThumbName = name;
            const QPixmap picture = ReadThumbPicture(name);
            if (picture.isNull()) {
                sLastFloatingThumbName.clear(); // looked for again on the next rest
                PreviewHost->HidePreviewForm();
                PreviewHost->ShowNotice(21, 85, QStringLiteral("(Thumbnail not available)"));
                return;
            }
            PreviewHost->HideNotice();
            PreviewHost->SetLinkPreviewActive(false);
            PreviewHost->ShowTabThumbnailForm(picture);
            return;
        }
        // The same tab again: the form comes back to the front.
        PreviewHost->SetLinkPreviewActive(false);
        PreviewHost->ShowTabThumbnailForm(QPixmap());
    });
}

void TPicturesModule::ThumbButtonsMouseMove(QToolButton *button)
{
    if (Run.bStartingUp || Run.bShuttingDown || Run.bDestroying || Run.bCloseOrRelaunchBtnDown || !PreviewHost)
        return;
    PreviewHost->NotePageActivity();
    if (PreviewHost->StripHoverHeldBack())
        return;
    GuardedStep([&] {
        PreviewHost->EndFavouriteBarHover();
        const QString name = ChewUpURLandSpitOutThumbNameFunc(urlOfHint(button->toolTip()));
        // The same picture again: the form comes back to the front.
        if (name == sLastFloatingThumbName && PreviewHost->PreviewFormVisible()) {
            PreviewHost->ShowStripThumbnailForm(QPixmap());
            return;
        }
        sLastFloatingThumbName = name;
        const QPixmap picture = name.isEmpty() ? QPixmap() : ReadThumbPicture(name);
        if (picture.isNull()) {
            sLastFloatingThumbName.clear(); // looked for again on the next move
            PreviewHost->HidePreviewForm();
            PreviewHost->ShowNotice(21, 85, QStringLiteral("(Thumbnail not available)"));
            return;
        }
        PreviewHost->HideNotice();
        PreviewHost->ShowStripThumbnailForm(picture);
    });
}

void TPicturesModule::pnlVisualHistoryMouseMove()
{
    if (Run.bStartingUp || !PreviewHost)
        return;
    GuardedStep([&] {
        // A strip picture shown large goes when the pointer crosses the background.
        if (PreviewHost->PreviewFormVisible() && !PreviewHost->LinkPreviewActive()) {
            PreviewHost->HidePreviewForm();
            PreviewHost->FocusCurrentPage();
        }
        PreviewHost->StripBackgroundCrossed();
    });
}

void TPicturesModule::ShowBigThumbOfAddress(const QString &address)
{
    if (Run.bStartingUp || !PreviewHost)
        return;
    GuardedStep([&] {
        const QString name = ChewUpURLandSpitOutThumbNameFunc(address);
        if (name.isEmpty())
            return;
        QString &last = PreviewHost->LastHoverThumbName();
        if (name == last)
            return;
        last = name;
        // A page without a stored picture leaves the control panel as it is.
        const QPixmap picture = ReadThumbPicture(name);
        if (!picture.isNull())
            PreviewHost->ShowDockedThumbnail(picture);
    });
}

void TPicturesModule::ResetVisHistButtonsAndVars()
{
    GuardedStep([&] {
        for (QToolButton *button : std::as_const(VisHistButtons)) {
            button->setIcon(QIcon());
            button->setProperty("pictureOf", QVariant());
            button->setToolTip(QString());
            button->hide();
        }
        VisHist.Reset();
        bVisHistStripFlag1 = true;
        bVisHistStripFlag2 = true;
        iVisHistStripStep = 12;
        iVisHistStripHeight = TVisHistStrip::kRowHeight;
        if (QWidget *panel = PreviewHost ? PreviewHost->VisualHistoryPanel() : nullptr) {
            panel->resize(panel->width(), TVisHistStrip::kRowHeight);
            panel->hide();
        }
    });
}

QPixmap TPicturesModule::ReadThumbPicture(const QString &name) const
{
    // Read whole and closed at once: the helper replaces the file by renaming a new one over it.
    // Only a regular file is read (the program's own, but anything may stand in its place).
    const QByteArray bytes = readWholeFile(sUserThbDir + name + QStringLiteral(".jpg"));
    QPixmap picture;
    picture.loadFromData(bytes, "JPG");
    return picture;
}
