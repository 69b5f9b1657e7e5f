#include "testwindows/RunSounds.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace {

QHash<QString, QSoundEffect *> effects;

} // namespace

void playRunSound(const QString &fileName)
{
    const QString resource = QStringLiteral(":/sounds/") + fileName;
    if (!QFile::exists(resource)) {
        QApplication::beep();
        return;
    }
    QSoundEffect *&effect = effects[fileName];
    if (!effect) {
        effect = new QSoundEffect(qApp);
        effect->setSource(QUrl(QStringLiteral("qrc") + resource));
    }
    effect->play();
}

void stopRunSounds()
{
    for (QSoundEffect *effect : std::as_const(effects))
        effect->stop();
}
