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

// The user's selection in a page (the first document whose selection holds more than blanks) as
// the probe hands it to the word processor: plain markup of text, structure, emphasis, tables and
// links to web pages, and the text. The markup is empty when the selection was too long for it.
// It comes from a page: whoever uses it takes it as markup from outside.
struct TSelectionMarkup
{
    static constexpr qsizetype kLimit = 1000000; // characters of markup or text (probe.js too)
    bool found = false;
    QString html;
    QString text;

    static TSelectionMarkup fromJson(const QJsonValue &v);
};
