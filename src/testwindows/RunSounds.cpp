#include "testwindows/RunSounds.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

void playRunSound(const QString &fileName)
{
    static QHash<QString, QSoundEffect *> effects;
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
