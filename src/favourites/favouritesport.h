#pragma once

#include <QString>

class QObject;
class QWidget;
class TTabPanel;

// What the other modules call of the favourites, address bar and search (favourites/favouritesmodule.h, which
// implements it): they hold a peer of this interface and need no more of the module.
class TFavouritesPort
{
public:
    // The favourite buttons' check boxes follow the on and off flags.
    virtual void ShowHideFavButtonsChecksForOnOffFlags(bool show) = 0;
    // The address bar's width for the width of the middle of its frame and the feed button.
    virtual void ChangeEditAddressWidthProcPerbtnRSSVisibility(int width, bool rssVisible) = 0;
    virtual void ShowUSearchComboAndWebSearchButtons() = 0;
    // Enters the search box's text into the search history (the "clear history" entry asks first).
    virtual void LoadOrReinitTheSearchComboAsNeeded() = 0;
    // The undo of a deleted button wrote its section [Fav<number>] of bopt.ini: the button is
    // made from it and shown (its RediZevu switch is not in the section).
    virtual void ShowRestoredFavButton(int number, bool rediZevu) = 0;
    // The opener asks whether a blank active tab may take the request: during search-all only
    // the request of slot 1 may.
    virtual bool SearchMayReuseBlankTab() const = 0;
    // The history step of a completed page of `tab`: the page goes into the visited list once,
    // into the typed list once when the tab's navigation was typed, and always at the top of the
    // chronological list. A line already there only takes the new picture index. `title` is
    // the page's cleaned title; `pdf` and `picture` name what the address points at; `iconIndex`
    // is the tab's site icon. Clears the tab's typed-navigation mark.
    virtual void RecordPageInHistoryLists(TTabPanel *tab, const QString &url, const QString &title, bool pdf,
                                          bool picture, int iconIndex) = 0;
    virtual void ClearAddressBarAndShowDefaultIcon() = 0;
    // The tab menu's " Add Tab Page to IE Favorites...": the active tab's page as a favourite.
    virtual void AddthistabtoyourIEFavorites1Click(QObject *Sender) = 0;
    // The favourite-button factory picture, where a dragged tab may be dropped (null before the
    // window made it).
    virtual QWidget *ButtonFactory() const = 0;
    // A drop on the factory: a tab button (or a part of one) or the address bar's page icon
    // makes a favourite button of its page.
    virtual void ButtonFactoryDragDrop(QObject *Sender, QObject *Source, int X, int Y) = 0;
    // The favourite button the options panel shows (the one "Convert..." files into a
    // QuickGroup): its page's facts; FALSE when there is none.
    virtual bool FavButtonBeingEdited(QString &url, QString &title, int &trustLevel, bool &rediZevu,
                                      QString &icon) const = 0;
    // Deletes that button with its undo record (the user agreed after filing it).
    virtual void DeleteFavButtonBeingEdited() = 0;
    // Hides the favourite-button options panel.
    virtual void HideFavButtonOptionsPanel() = 0;

    // A single word of 2 to 63 letters, digits, "-" and "_" whose first "-" is neither its
    // first nor its last character becomes "http://" + word + ".com"; anything else is
    // returned unchanged.
    static QString ExpandSingleWordToDotComURL(const QString &text);

protected:
    TFavouritesPort() = default;
    ~TFavouritesPort() = default;
};
