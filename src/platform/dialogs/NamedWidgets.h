#pragma once

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

// Creates a child widget that carries its name as objectName, so tests, report builders and the
// start-up find it by that name.
template <class W> W *named(QWidget *parent, const QString &name)
{
    W *widget = new W(parent);
    widget->setObjectName(name);
    return widget;
}

// A drop-down list with fixed items and the item shown at start (-1: none).
inline QComboBox *namedCombo(QWidget *parent, const QString &name, const QStringList &items, int index = -1)
{
    auto *combo = named<QComboBox>(parent, name);
    combo->addItems(items);
    combo->setCurrentIndex(index);
    return combo;
}

// Sets a list's item index from code, as a stored choice: an index outside the items shows no
// selection, and the list's change handlers do not run.
inline void setItemIndex(QComboBox *combo, int index)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// Adds a captioned row to a form layout and returns the field.
template <class W> W *addRow(QFormLayout *form, const QString &caption, W *field)
{
    form->addRow(caption, field);
    return field;
}
