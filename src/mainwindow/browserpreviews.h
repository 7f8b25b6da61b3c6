/*
 * Implements TPreviewHost on top of the main window, so the preview code can work through the
 * interface alone. The overrides reach everything through one window reference, and no inline code
 * looks inside it, which is why a forward declaration is enough here. Some answers depend on
 * earlier calls: JustNavigatedTo on NoteActiveTabNavigation, and ControlsActiveSincePageActivity
 * on NotePageActivity.
 */
#pragma once

#include "pictures/previewhost.h"

class TfrmBrowser;

// The main window's side of the link previews: what the pointer rests on, the notification
// strip, the enlarged-thumbnail form and the poll countdown, read from and shown in the window.
class TBrowserPreviewHost final : public TPreviewHost
{
public:
    // Only binds the reference, so the host can be made before the window's parts exist; they must
    // exist by the time an override uses them.
    explicit TBrowserPreviewHost(TfrmBrowser &browser)
        : Browser(browser)
    { }

    bool PreviewStepMayRun() override;
    TLinkHoverView HoverView() override;
    bool PreviewBlocked() override;
    bool ControlsActiveSincePageActivity() override;
    bool JustNavigatedTo(const QString &url) override;
    void NoteActiveTabNavigation(int ticks) override;
    void ShowNotice(int code, int ticks, const QString &text) override;
    void HideNotice() override;
    QString NoticeText() override;
    void ShowPreviewPicture(const QPixmap &picture) override;
    bool PreviewFormVisible() override;
    void HidePreviewForm() override;
    void SetLinkPreviewActive(bool active) override;
    bool LinkPreviewActive() override;
    void FocusCurrentPage() override;
    int PollTicks() override;
    void SetPollTicks(int ticks) override;
    // url and title are filled in only when the result is true.
    bool SlotShowsItsPage(int slot, QString *url, QString *title) override;
    bool StripMayTakePictures() override;
    void NoteVisHistRequest() override;
    QWidget *VisualHistoryPanel() override;
    QWidget *ShowVisHistButton() override;
    void OpenPageFromStrip(const QString &url) override;
    bool HoveredTab(QString *thumbName, bool *active) override;
    QString &LastHoverThumbName() override;
    bool FloatingTabPreviews() override;
    bool AnyPageLoading() override;
    void ShowDockedThumbnail(const QPixmap &picture) override;
    void ShowTabThumbnailForm(const QPixmap &picture) override;
    void EndFavouriteBarHover() override;
    void LetFavouriteBarShow() override;
    void HideUtilityPanels(QWidget *keep) override;
    void NotePageActivity() override;
    bool StripHoverHeldBack() override;
    void StartStripClickPause() override;
    void StripBackgroundCrossed() override;
    void ShowStripThumbnailForm(const QPixmap &picture) override;

private:
    // Not owned; the window must outlive this object.
    TfrmBrowser &Browser;
    // Zero lies in the past, so no navigation counts as recent until one is noted.
    qint64 m_recentNavUntil = 0; // monotonic ms until which the active tab's navigation is recent
};
