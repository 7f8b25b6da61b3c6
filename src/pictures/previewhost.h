#pragma once

#include "pictures/previewrules.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <array>

class QToolButton;
class QWidget;

// What the link previews need of the main window: what the pointer rests on, the notification
// strip, the enlarged-thumbnail form and the poll countdown. The main window implements it
// (mainwindow/browserpreviews.cpp) and hands it to the pictures module.
class TPreviewHost
{
public:
    // Previews may run on this tick: not in the maximum workspace, no modal dialog, the pointer
    // over the active page (not a PDF, not the start page), Ctrl held on a secure page, and
    // no favourite button, mini browser or download manager under the pointer.
    virtual bool PreviewStepMayRun() = 0;
    // The pointer's link, the status text and the clock as the hover rules read them.
    virtual TLinkHoverView HoverView() = 0;
    // A preview must not show now (application inactive, a button held, a modal dialog, tabs
    // being created or closed, the window minimised or hidden).
    virtual bool PreviewBlocked() = 0;
    // A key, click or wheel turn came after the pointer's last move over the page.
    virtual bool ControlsActiveSincePageActivity() = 0;
    // The active tab navigated to `url` moments ago (its navigation noted within the ticks given
    // to NoteActiveTabNavigation).
    virtual bool JustNavigatedTo(const QString &url) = 0;
    virtual void NoteActiveTabNavigation(int ticks) = 0;

    virtual void ShowNotice(int code, int ticks, const QString &text = QString()) = 0;
    virtual void HideNotice() = 0;
    virtual QString NoticeText() = 0; // empty when the strip is hidden

    // The enlarged-thumbnail form: picture placed by the pointer, shown and raised.
    virtual void ShowPreviewPicture(const QPixmap &picture) = 0;
    virtual bool PreviewFormVisible() = 0;
    virtual void HidePreviewForm() = 0;
    // bLinkPreviewActive: the form shows a link preview.
    virtual void SetLinkPreviewActive(bool active) = 0;
    virtual bool LinkPreviewActive() = 0;
    virtual void FocusCurrentPage() = 0;

    // The poll countdown (master-timer ticks, -9 idle).
    virtual int PollTicks() = 0;
    virtual void SetPollTicks(int ticks) = 0;

    // --- The visual history strip.
    // The slot's tab still shows the page it last completed: its address and title then.
    virtual bool SlotShowsItsPage(int slot, QString *url, QString *title) = 0;
    // The window may take a new picture into the strip now (visible, not closing, no button held).
    virtual bool StripMayTakePictures() = 0;
    // A request for a slot's pictures went out: the next slot waits 100 ms.
    virtual void NoteVisHistRequest() = 0;
    // The strip panel (pnlVisualHistory) and the button that opens it (btnShowVisHist).
    virtual QWidget *VisualHistoryPanel() = 0;
    virtual QWidget *ShowVisHistButton() = 0;
    // A strip picture clicked: the tab showing the page comes to the front (on its layer), or
    // the page opens in the next free tab at the window's trust level.
    virtual void OpenPageFromStrip(const QString &url) = 0;
    // The tab button the pointer entered last and still rests on: its thumbnail name (made on
    // entry) and whether it is the active tab of its layer. FALSE when the pointer is on none.
    // The tab's address goes to the enlarged-thumbnail form, so that the pointer entering the
    // same tab again leaves a picture of it standing.
    virtual bool HoveredTab(QString *thumbName, bool *active) = 0;
    // The thumbnail name last handled on hover (shared with the history lists' hover).
    virtual QString &LastHoverThumbName() = 0;

    // --- Tab and history-list thumbnails.
    // A tab's picture goes into the enlarged-thumbnail form: larger floating previews are
    // chosen, or the control panel is at its smallest; otherwise it is docked in the panel.
    virtual bool FloatingTabPreviews() = 0;
    // A tab's page is still loading (not yet interactive).
    virtual bool AnyPageLoading() = 0;
    // The docked picture: into the control panel's imageBigThumb, unstretched at its top left,
    // pnlHDTVThumb shown in place of the busy animation, and the threaded timer's grow-and-slide
    // display started.
    virtual void ShowDockedThumbnail(const QPixmap &picture) = 0;
    // The enlarged-thumbnail form with a tab's picture (a null picture keeps the one it has):
    // placed below the tab row when it is not showing yet, then shown and raised.
    virtual void ShowTabThumbnailForm(const QPixmap &picture) = 0;

    // --- The favourite-button bar, which a large picture takes the place of.
    // Its hover countdown stops and the bar hides unless it is on for good.
    virtual void EndFavouriteBarHover() = 0;
    // The bar shows again as its settings have it.
    virtual void LetFavouriteBarShow() = 0;
    // The drop-down utility panels hide, all but `keep` (none kept when null).
    virtual void HideUtilityPanels(QWidget *keep) = 0;

    // --- Hovering the strip's pictures.
    // The pointer moved over the strip: that counts as the latest activity over the page.
    virtual void NotePageActivity() = 0;
    // A strip picture is not shown large now: the pointer crossed the strip's background or the
    // page moments ago (it must rest on the pictures for 20 ticks first; the rest starts
    // counting with this call) or a picture was clicked less than 500 ticks ago.
    virtual bool StripHoverHeldBack() = 0;
    // A picture was clicked: hover pictures pause for 500 ticks.
    virtual void StartStripClickPause() = 0;
    // The pointer crossed the strip's background: the click pause ends and a rest of 20 ticks
    // on the pictures is needed again.
    virtual void StripBackgroundCrossed() = 0;
    // The enlarged-thumbnail form with a strip picture (a null picture keeps the one it has):
    // placed just left of the strip at the window's top when it is not showing yet, then shown
    // and raised unless a key, click or wheel turn came after the last move over the page.
    virtual void ShowStripThumbnailForm(const QPixmap &picture) = 0;

protected:
    ~TPreviewHost() = default;
};
