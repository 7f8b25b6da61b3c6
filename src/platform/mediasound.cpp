#include "mediasound.h"

#include <QSoundEffect>
#include <QUrl>

#include <memory>

void TSoundPlayer::play(const QString &file)
{
    if (file.isEmpty())
        return;
    // One effect per sound, so that a sound asked for again while the last one plays is heard
    // from its start; each effect goes when its sound is over.
    auto *effect = new QSoundEffect(this);
    auto began = std::make_shared<bool>(false);
    auto over = std::make_shared<bool>(false);
    const auto done = [this, effect, file, began, over] {
        if (*over)
            return;
        *over = true;
        Q_EMIT finished(file, *began);
        effect->deleteLater();
    };
    connect(effect, &QSoundEffect::statusChanged, this, [effect, done] {
        if (effect->status() == QSoundEffect::Error)
            done();
    });
    connect(effect, &QSoundEffect::playingChanged, this, [this, effect, file, began, done] {
        if (effect->isPlaying()) {
            *began = true;
            Q_EMIT started(file);
        } else if (*began) {
            done();
        }
    });
    effect->setSource(QUrl::fromLocalFile(file));
    effect->play();
}
