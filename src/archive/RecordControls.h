#pragma once

#include "reports/StoredRecord.h"
#include "testrun/RecordColumns.h"
#include "testrun/WindowFieldSource.h"

#include <QStringList>

// Puts the columns of a stored record back into the window controls the record table of its
// kind names for them, decoded as the record writer encoded them: a text as the control's text,
// a choice as the list's item index, a date as the picker's date. No list's change handler runs
// (the loaders call the handlers themselves); an edit's text change is signalled as a typed one
// would be.
class RecordControls {
public:
    RecordControls(RecordKind kind, WindowFieldSource fields);
    // For a record the record tables do not describe (the air records): its own columns.
    RecordControls(QList<RecordColumn> columns, WindowFieldSource fields);

    // Throws StoredValueError for a stored date that is none.
    void put(const StoredRecord &record, const QStringList &columns) const;

private:
    const RecordColumn *column(const QString &name) const;

    const RecordTable *m_table = nullptr;
    QList<RecordColumn> m_columns;
    WindowFieldSource m_fields;
};
