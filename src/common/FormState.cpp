#include "common/FormState.h"

FormState::Control &FormState::at(const QString &name)
{
    m_changed.insert(name);
    return m_controls[name];
}

void FormState::setText(const QString &name, const QString &text)
{
    at(name).text = text;
}

void FormState::setItems(const QString &name, const QStringList &items)
{
    Control &control = at(name);
    control.items = items;
    if (control.index >= items.size())
        control.index = -1;
}

void FormState::setItemIndex(const QString &name, int index)
{
    Control &control = at(name);
    control.index = index >= 0 && index < control.items.size() ? index : -1;
    control.text = control.index >= 0 ? control.items.at(control.index) : QString();
}

FormState::Control FormState::lookup(const QString &name) const
{
    const auto found = m_controls.constFind(name);
    if (found == m_controls.cend()) {
        m_unknown.insert(name);
        return Control();
    }
    return *found;
}

QString FormState::itemText(const QString &name) const
{
    const Control control = lookup(name);
    return control.index >= 0 && control.index < control.items.size() ? control.items.at(control.index) : QString();
}

void FormState::setEnabled(const QString &name, bool enabled)
{
    at(name).enabled = enabled;
}

void FormState::setVisible(const QString &name, bool visible)
{
    at(name).visible = visible;
}

void FormState::setChecked(const QString &name, bool checked)
{
    at(name).checked = checked;
}

QSet<QString> FormState::takeChanged()
{
    QSet<QString> changed;
    changed.swap(m_changed);
    return changed;
}

QSet<QString> FormState::takeUnknown()
{
    QSet<QString> unknown;
    unknown.swap(m_unknown);
    return unknown;
}
