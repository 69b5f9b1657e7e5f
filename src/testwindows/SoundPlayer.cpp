#include "testwindows/SoundPlayer.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace {

QPointer<QSoundEffect> effect;
QString current;

} // namespace

void playSound(const QString &name)
{
    const QString path = QStringLiteral(":/sounds/") + name;
    current = name;
    if (!QFile::exists(path)) {
        QApplication::beep();
        return;
    }
    if (!effect)
        effect = new QSoundEffect(qApp);
    effect->stop();
    effect->setSource(QUrl(QStringLiteral("qrc") + path));
    effect->play();
}

void stopSound()
{
    current.clear();
    if (effect)
        effect->stop();
}

QString playingSound()
{
    if (effect && !effect->isPlaying() && effect->status() == QSoundEffect::Ready)
        return QString();
    return current;
}
