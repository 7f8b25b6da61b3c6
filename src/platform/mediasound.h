#pragma once

#include <QObject>
#include <QString>

// Short sounds of the program (the reminder's notify.wav): a WAV file played once through the
// desktop's sound server without waiting. A file that is missing or cannot be played is passed
// over; nothing is reported to the user.
class TSoundPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void play(const QString &file);

Q_SIGNALS:
    // The sound of `file` has started playing.
    void started(const QString &file);
    // The sound of `file` is over, or could not be played (`played` FALSE).
    void finished(const QString &file, bool played);
};
