#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// What the logic of a window sees of its controls, keyed by the controls' names: texts,
// combo items and choices, enabled, visible and checked states. Handlers read and change it
// as the window's code would change the controls; the window copies its controls in before
// a handler runs and applies the changed ones afterwards (FormBinder). Keeping it plain data
// lets the dimensioning and standards logic run and be tested without widgets.
class FormState {
public:
    struct Control {
        QString text;
        QStringList items; // combo items
        int index = -1;    // chosen combo item, -1 for none
        bool enabled = true;
        bool visible = true;
        bool checked = false;
    };

    bool has(const QString &name) const { return m_controls.contains(name); }

    QString text(const QString &name) const { return lookup(name).text; }
    void setText(const QString &name, const QString &text);

    QStringList items(const QString &name) const { return lookup(name).items; }
    void setItems(const QString &name, const QStringList &items);
    int itemIndex(const QString &name) const { return lookup(name).index; }
    void setItemIndex(const QString &name, int index);
    // The text of the chosen item, empty when nothing is chosen.
    QString itemText(const QString &name) const;

    bool enabled(const QString &name) const { return lookup(name).enabled; }
    void setEnabled(const QString &name, bool enabled);
    bool visible(const QString &name) const { return lookup(name).visible; }
    void setVisible(const QString &name, bool visible);
    bool checked(const QString &name) const { return lookup(name).checked; }
    void setChecked(const QString &name, bool checked);

    const Control control(const QString &name) const { return lookup(name); }
    // Copies a control in without marking it changed (the window's side of the binding).
    void load(const QString &name, const Control &control) { m_controls.insert(name, control); }

    // Names of the controls changed since the last call, for the window to apply.
    QSet<QString> takeChanged();
    QStringList names() const { return m_controls.keys(); }
    // Names that were read but are no control of the state (has() does not count), since the
    // last call: a window that lacks a control its logic reads.
    QSet<QString> takeUnknown();

private:
    Control &at(const QString &name);
    Control lookup(const QString &name) const;

    QMap<QString, Control> m_controls;
    QSet<QString> m_changed;
    mutable QSet<QString> m_unknown;
};
