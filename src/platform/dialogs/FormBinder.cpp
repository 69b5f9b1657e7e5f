#include "platform/dialogs/FormBinder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace FormBinder {
namespace {

FormState::Control controlOf(QWidget *widget)
{
    FormState::Control control;
    control.enabled = widget->isEnabled();
    control.visible = !widget->isHidden();
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        control.text = edit->text();
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            control.items.append(combo->itemText(i));
        control.index = combo->currentIndex();
        control.text = combo->currentText();
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        control.text = label->text();
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        control.text = button->text();
        control.checked = button->isChecked();
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        control.text = group->title();
        control.checked = group->isChecked();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) {
        control.text = memo->toPlainText();
    }
    return control;
}

void applyTo(QWidget *widget, const FormState::Control &control)
{
    const QSignalBlocker blocker(widget);
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        if (edit->text() != control.text)
            edit->setText(control.text);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        QStringList current;
        for (int i = 0; i < combo->count(); ++i)
            current.append(combo->itemText(i));
        if (current != control.items) {
            combo->clear();
            combo->addItems(control.items);
        }
        combo->setCurrentIndex(control.index);
        if (combo->isEditable() && control.index < 0)
            combo->setEditText(control.text);
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setText(control.text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        button->setText(control.text);
        if (button->isCheckable())
            button->setChecked(control.checked);
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        group->setTitle(control.text);
        if (group->isCheckable())
            group->setChecked(control.checked);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) {
        if (memo->toPlainText() != control.text)
            memo->setPlainText(control.text);
    }
    widget->setEnabled(control.enabled);
    widget->setVisible(control.visible);
}

MissingControlHandler missingControlHandler;

void reportMissing(const QWidget *root, const QString &name)
{
    if (missingControlHandler)
        missingControlHandler(root, name);
    else
        qWarning("Window %s has no control %s", qPrintable(root->objectName()), qPrintable(name));
}

QWidget *control(QWidget *root, const QString &name)
{
    auto *child = root->findChild<QWidget *>(name);
    if (!child)
        reportMissing(root, name);
    return child;
}

} // namespace

void setMissingControlHandler(MissingControlHandler handler)
{
    missingControlHandler = std::move(handler);
}

void read(QWidget *root, FormState &state, const QStringList &names)
{
    if (names.isEmpty()) {
        const auto children = root->findChildren<QWidget *>();
        for (QWidget *child : children) {
            if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
                state.load(child->objectName(), controlOf(child));
        }
        return;
    }
    for (const QString &name : names) {
        if (auto *child = control(root, name))
            state.load(name, controlOf(child));
    }
}

void apply(QWidget *root, FormState &state)
{
    for (const QString &name : state.takeUnknown())
        reportMissing(root, name);
    const QSet<QString> changed = state.takeChanged();
    for (const QString &name : changed) {
        if (auto *child = control(root, name))
            applyTo(child, state.control(name));
    }
}

void applyAll(QWidget *root, const FormState &state)
{
    for (const QString &name : state.names()) {
        if (auto *child = control(root, name))
            applyTo(child, state.control(name));
    }
}

} // namespace FormBinder
