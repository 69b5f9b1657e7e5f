#include "app/SettingsControls.h"

#include "common/DebugLog.h"
#include "platform/dialogs/NamedWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace SettingsControls {

namespace {

// "Window.Control" split at its first dot (control names may hold none, window names never).
std::pair<QString, QString> split(const QString &path)
{
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    return {path.left(dot), path.mid(dot + 1)};
}

void reportMissing(const QString &path)
{
    // A renamed control would otherwise silently stop showing its stored value.
    qWarning("Settings control %s not found", qPrintable(path));
    DebugLog::add(QStringLiteral("Einstellung ohne Feld.........: ") + path);
}

void showIn(QWidget *control, SettingsKeys::Form form, const QString &value)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(value);
    } else if (auto *list = qobject_cast<QComboBox *>(control)) {
        if (form == SettingsKeys::Form::String) {
            // A stored value is shown, not chosen: the first item added to an empty list becomes
            // current at once, which would run the window's own handler (the client lookup of a
            // test window, whose database is not open during the start-up).
            const QSignalBlocker blocker(list);
            list->addItem(value);
            setItemIndex(list, list->count() - 1);
        } else {
            setItemIndex(list, value.toInt());
        }
    }
}

} // namespace

QWidget *find(const QString &path)
{
    const auto [windowName, controlName] = split(path);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() != windowName)
            continue;
        if (auto *control = window->findChild<QWidget *>(controlName))
            return control;
    }
    reportMissing(path);
    return nullptr;
}

void show(const SettingsKeys::Key &key, const QString &value)
{
    SettingsKeys::assignToAppSettings(key, value);
    for (const QString &path : key.controls) {
        if (QWidget *control = find(path))
            showIn(control, key.form, value);
    }
}

QString valueIn(const SettingsKeys::Key &key, const QWidget *window)
{
    for (const QString &path : key.controls) {
        const auto [windowName, controlName] = split(path);
        if (windowName != window->objectName())
            continue;
        const QWidget *control = window->findChild<QWidget *>(controlName);
        if (const auto *edit = qobject_cast<const QLineEdit *>(control))
            return edit->text();
        if (const auto *list = qobject_cast<const QComboBox *>(control))
            return key.form == SettingsKeys::Form::String ? list->currentText() : QString::number(list->currentIndex());
        break;
    }
    reportMissing(window->objectName() + QLatin1Char('.') + key.name);
    return {};
}

} // namespace SettingsControls
