#pragma once

#include "news/newscontrols.h"
#include "news/newsport.h"

#include "foundation/layoutport.h"
#include "foundation/peer.h"

#include <QDateTime>
#include <QStringList>

#include <array>

class QObject;
class TWindowHost;

// Newsfeeds and reminders: the feed list and its batch update, the story lists and the
// headline list, and the InfoCenter clock, calendar, alarm and reminders. The newsfeed schedule
// and the reminder alarm's time and remaining time are kept with the master timer's state.
class TNewsModule : public TNewsPort
{
public:
    // `iControlPanelMode` is the window's control-panel size mode (1 to 3).
    TNewsModule(TWindowHost &window, const int &iControlPanelMode, TPeer<TLayoutPort> layout);

    // --- What the module works through.
    TWindowHost &Window;
    const int &iControlPanelMode;
    TPeer<TLayoutPort> Layout;
    // The window's controls, filled by the window once it has built them.
    TNewsControls Controls;

    // The Newsfeeds button's hints: no new stories, new stories arrived.
    QString sNewsfeedsHint;
    QString sNewsArrivedHint;

    int iNewsMode = -1;
    std::array<bool, 3> bHeadlineSortAscending { true, true, true };
    std::array<int, 4> iHeadlineSortColumn { -1, -1, -1, -1 };
    QDateTime dReminderLastShown; // when the reminder notice last showed
    QStringList slistNewsStories;
    bool bNewsfeedInCautious = false; // [prf] LaNfCautMd
    bool bLaunchNewsfeedInNewTab = true; // [prf] LaNfdNTb
    // The new-story signal on the Newsfeeds button: state 1 the normal picture, any other the
    // arrived picture (not while the Newsfeeds page shows open).
    void ChangebtnNewsPics(int state);
    // Sorts the headline list by a column as a click on its header does.
    void ListViewColumnClick(int column);

    // Shows the clock-time controls of the reminder and hides the countdown ones.
    void ShowClockModeControls();
    // The reverse.
    void ShowCountdownModeControls();

    // --- Handlers of the main window's controls for work not built yet: each announces itself
    // as a stand-in (foundation/standin.h) and does nothing more.
    void btnCalendarClockClick(QObject *Sender); // the InfoCenter clock, calendar and reminders
    void btnNewsfeedsClick(QObject *Sender) override; // the newsfeed reader
    void btnRSSAvailableClick(QObject *Sender); // the page offers a feed: add it
    void cbAlarmAudibleClick(QObject *Sender); // the reminder alarm sounds
    void cbHideInfoCenterOnArmClick(QObject *Sender); // the InfoCenter hides when the alarm is armed
    void cbShowClockCalendarClick(QObject *Sender); // the clock and calendar panel of the status bar
    void cbShowReminderStatusPanelClick(QObject *Sender); // the reminder panel of the status bar
    void spinMinsFromNowClick(QObject *Sender); // the reminder minutes stepped up or down
    // The newsfeed-details dialog, prefilled with a feed's name and address (`blank`: empty);
    // OK stores the feed in the feed list.
    void ShowAddRSSFeedForm(bool blank, const QString &name, const QString &url) override;
    // --- Work the master timer's tick hands to this module.
    // Sets the reminder alarm and its buttons back after it rang (mode 1) or was cancelled.
    void ResetReminderAlarmToStart(int mode);
    // Removes from the read and deleted story archives every story older than `days` days.
    void PruneNewsArchives(int days);
    void LoadFeedsFromINI() override;
    void InitializeNewsFilterCombo();
    bool FeedManagerHasItems();
    void Check4AndPerformNewsUpdatesDue();

    // --- The commands the keyboard shortcuts run (not built yet: each announces itself as a
    // stand-in and does nothing more).
    void btnInfoCenterClick(QObject *Sender); // the tools area on the InfoCenter page
    void btnClear1Click(QObject *Sender); // clear the headline list
};
