#pragma once

#include <QString>

class QObject;

// What the other modules call of the news feeds (news/newsmodule.h, which implements it): they hold a peer of this
// interface and need no more of the module.
class TNewsPort
{
public:
    // The newsfeed-details dialog, prefilled with a feed's name and address (`blank`: empty);
    // OK stores the feed in the feed list.
    virtual void ShowAddRSSFeedForm(bool blank, const QString &name, const QString &url) = 0;
    virtual void LoadFeedsFromINI() = 0;
    // The newsfeed reader's page, shown (or hidden again) in the tools area.
    virtual void btnNewsfeedsClick(QObject *Sender) = 0;

protected:
    TNewsPort() = default;
    ~TNewsPort() = default;
};
