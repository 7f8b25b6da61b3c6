#pragma once

#include "platform/outsidetext.h"

// A rich-text memo that marks the addresses in its text as links and reports a left-button
// press on one (the story view of the newsfeed page). Its text reads no picture it names.
class TRichEditHyperlink : public TOutsideTextEdit
{
    Q_OBJECT
public:
    explicit TRichEditHyperlink(QWidget *parent = nullptr);

    // The addresses found in a text, as (start, length) pairs, the way the memo marks them.
    static QList<QPair<int, int>> FindURLs(const QString &text);

Q_SIGNALS:
    void OnURLClick(const QString &URL);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool m_detecting = false;
    void DetectURLs();
};
