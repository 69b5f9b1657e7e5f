/*
 * Writes chosen columns of a stored record into the controls of a window. For each column name,
 * put() looks up the column's description, asks the field source for the control the description
 * names, and lets the stored form decide how the value is decoded. Descriptions come either from
 * the table of a record kind or from a list handed over at construction.
 */
#include "archive/RecordControls.h"

#include "common/TextForms.h"
#include "platform/dialogs/NamedWidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

namespace {

void setText(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // Covers the edit text below as well, since it lasts to the end of this branch.
        const QSignalBlocker blocker(combo);
        // A text that is no item gives -1 and clears the selection; an editable list still shows
        // the text itself.
        combo->setCurrentIndex(combo->findText(text));
        if (combo->isEditable())
            combo->setEditText(text);
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(text);
    } else if (auto *time = qobject_cast<QTimeEdit *>(control)) {
        // A planned time, read as every stored duration is; the record check keeps it under a day.
        const std::optional<qint64> seconds = TextForms::parseStoredDuration(text);
        // QTime wraps at midnight, so a full day would show as 00:00; an unreadable text leaves
        // the field unchanged.
        if (seconds && *seconds < TextForms::SecondsPerDay)
            time->setTime(QTime(0, 0).addSecs(int(*seconds)));
    }
}

} // namespace

RecordControls::RecordControls(RecordKind kind, WindowFieldSource fields)
    : m_table(&recordTable(kind))
    , m_fields(std::move(fields))
{
}

// m_table stays null here, which sends column() to the object's own list.
RecordControls::RecordControls(QList<RecordColumn> columns, WindowFieldSource fields)
    : m_columns(std::move(columns))
    , m_fields(std::move(fields))
{
}

const RecordColumn *RecordControls::column(const QString &name) const
{
    if (m_table)
        return m_table->column(name);
    for (const RecordColumn &c : m_columns)
        if (c.column == name)
            return &c;
    return nullptr;
}

// Columns are written in the order given, so an exception leaves the earlier ones already set.
void RecordControls::put(const StoredRecord &record, const QStringList &columns) const
{
    for (const QString &name : columns) {
        const RecordColumn *column = this->column(name);
        Q_ASSERT(column && !column->field.isEmpty());
        // Without assertions an unknown name ends up here as a null control and is skipped with
        // the warning.
        QWidget *control = column ? m_fields.control(column->field) : nullptr;
        if (!control) {
            // A window without the control its record names is a fault of the window.
            qWarning("No control for the stored column %s", qUtf8Printable(name));
            continue;
        }
        switch (column->form) {
        case StoredForm::Index:
            if (auto *combo = qobject_cast<QComboBox *>(control))
                setItemIndex(combo, record.choice(name));
            break;
        case StoredForm::Date:
            if (auto *picker = qobject_cast<QDateEdit *>(control))
                picker->setDate(record.date(name));
            break;
        default:
            setText(control, record.text(name));
            break;
        }
    }
}
