#include "mediasound.h"

#include "platform/loadablemodule.h"
#include "platform/multimedia/multimediatable.h"

#include <QPointer>
#include <QtGlobal>

void TSoundPlayer::play(const QString &file)
{
    if (file.isEmpty())
        return;
    // Qt Multimedia is loaded with the first sound. Without it the sound is passed over like any
    // other that cannot be played; the reason goes to the log once.
    QString error;
    const auto *table = PlatformModules::table<MultimediaModule::Table>(MultimediaModule::kName, &error);
    if (!table) {
        static bool told = false;
        if (!told) {
            told = true;
            qWarning("Sounds cannot be played: %s", qPrintable(error));
        }
        Q_EMIT finished(file, false);
        return;
    }
    QPointer<TSoundPlayer> self(this);
    table->playSound(
        this, file,
        [self, file] {
            if (self)
                Q_EMIT self->started(file);
        },
        [self, file](bool played) {
            if (self)
                Q_EMIT self->finished(file, played);
        });
}
