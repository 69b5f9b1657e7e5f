#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

bool install(QCoreApplication &app, const QString &catalogue)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), catalogue, QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace

bool installQtTranslations(QCoreApplication &app)
{
    // "qt_de" gathers only the base modules; the serial ports (whose errors reach the device
    // messages) and Bluetooth have catalogues of their own.
    const bool base = install(app, QStringLiteral("qt"));
    install(app, QStringLiteral("qtserialport"));
    install(app, QStringLiteral("qtconnectivity"));
    return base;
}
