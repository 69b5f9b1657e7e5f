#include "testrun/WindowFieldSource.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

WindowFieldSource::WindowFieldSource(QWidget *window)
    : m_window(window)
{
}

void WindowFieldSource::addDialog(const QString &instanceName, QWidget *dialog)
{
    m_dialogs.insert(instanceName, dialog);
}

QWidget *WindowFieldSource::find(const QString &name) const
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return m_window->findChild<QWidget *>(name);
    QWidget *dialog = m_dialogs.value(name.left(dot));
    return dialog ? dialog->findChild<QWidget *>(name.mid(dot + 1)) : nullptr;
}

void WindowFieldSource::addText(const QString &name, const QString &text)
{
    m_texts.insert(name, text);
}

bool WindowFieldSource::has(const QString &name) const
{
    return m_texts.contains(name) || find(name) != nullptr;
}

QString WindowFieldSource::text(const QString &name) const
{
    if (const auto fixed = m_texts.constFind(name); fixed != m_texts.cend())
        return *fixed;
    QWidget *widget = find(name);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        return memo->toPlainText();
    if (auto *picker = qobject_cast<QDateTimeEdit *>(widget))
        return picker->text();
    return QString();
}

int WindowFieldSource::itemIndex(const QString &name) const
{
    auto *combo = qobject_cast<QComboBox *>(find(name));
    return combo ? combo->currentIndex() : -1;
}

QDate WindowFieldSource::date(const QString &name) const
{
    auto *picker = qobject_cast<QDateTimeEdit *>(find(name));
    return picker ? picker->date() : QDate();
}
