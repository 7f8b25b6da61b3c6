#pragma once

#include <QJsonValue>
#include <QString>

// What the page probe tells of one document of a page for the page's properties: the document
// at the address asked for (the top one when none is named; a frame's, of another origin too).
struct TPageDocFacts
{
    bool found = false; // the probe answered for such a document
    QString url;
    QString title;
    QString contentType; // as the document gives it ("text/html")
    qint64 bytes = 0; // the document's size as the engine read it; 0 when unknown
    qint64 modifiedMs = 0; // the date the server gave for it (ms since the epoch); 0 when none

    static TPageDocFacts fromJson(const QJsonValue &v);
};
