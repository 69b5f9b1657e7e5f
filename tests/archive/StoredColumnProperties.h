#pragma once

#include "reports/StoredRecordCheck.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// Every stored column of a kind of record, walked through the archive: what the windows can store
// comes back with no box, and whatever else a copied or hand-edited record may hold is either
// refused once by the caption of its field or read and printed within its field.
struct StoredKind {
    QString table;
    // The check of the kind's loader, and the lists its choices index.
    QList<StoredField> fields;
    StoredListItems items;
    // The columns the check leaves alone: texts the windows show and print as typed, numbers read
    // with a fallback of their own (an unreadable one counts as none), and the program's own keys,
    // names and pictures. Every column of the table is either a field or one of these.
    QStringList asTyped;
    QStringList withFallback;
    QStringList own;
    // Stores a record with `changes` (a null QVariant stores NULL) and gives its key.
    std::function<QString(const QMap<QString, QVariant> &changes)> store;
    // "Protokoll erstellen": the PDF's text, empty when none was made.
    std::function<QString(const QString &key)> reissue;
    // "Bericht anzeigen": whether the window opened. None for a kind that is only issued.
    std::function<bool(const QString &key)> reopen;
    // The stored record the check reads for `key`; none: the row of `table` with that key.
    std::function<StoredRecord(const QString &key)> read;
    // What stands before a refusal's caption in the box for a record ("Muffe 2: "); none: nothing.
    std::function<QString(const StoredRecord &record)> refusalPrefix;
    // Whether many records may be stored at once (in one transaction) before any is read.
    bool batched = true;
    // The boxes shown since the last clear.
    std::function<QStringList()> boxes;
    std::function<void()> clearBoxes;
};

// The names of the columns of `table` in the main database.
QStringList storedColumns(const QString &table);

// The order and site head every record shares, shown and printed as typed.
QStringList orderHeadColumns();

// The closing texts, photo captions and probe of a water, small-plant or separator record, shown
// and printed as typed.
QStringList closingColumns();

// Fails for every column of the kind's table that has no row: no field, no text, no key.
void expectEveryColumnHasARow(const StoredKind &kind);

// Texts of every kind a column may hold after a copy, a repair by hand or damage: letters, signs,
// exponents, blanks, control characters, long runs of digits, empty and NULL.
struct HostileValue {
    const char *name;
    QVariant value;
};
const QList<HostileValue> &hostileValues();

// Every hostile value in every field of the kind: refused with one box, whose one line names the
// field's caption and quotes at most 40 characters, with no PDF; or, where the check takes it, the
// protocol is issued and the window opened with no box, and the PDF holds no "inf", "nan",
// exponent or number of more than 16 digits. The values the check takes are tried together, one
// record per value; so are the columns read with a fallback (no box, printed within their
// fields) and the texts taken as typed (no box).
void expectHostileValuesRefusedByCaptionOrPrintedWithinTheirFields(const StoredKind &kind);

// The texts taken as typed, every hostile value in all of them at once: issued and reopened with
// no box.
void expectTypedTextsTakenWithoutABox(const StoredKind &kind);

// Records as the windows store them (`records`, each the changes of one record) are issued and
// reopened with no box.
void expectIssuedAndReopenedWithoutABox(const StoredKind &kind, const QList<QMap<QString, QVariant>> &records);

// Values the windows write into each field of a form, for generated records: the keys of a typed
// field as far as its length, the shortest and longest times, the ends of a number's range.
QStringList writtenValues(const StoredField &field);

// The records of `generated`, one for each index of the longest list of values: each column holds
// its value at that index, or its last. `fixed` goes into every record.
QList<QMap<QString, QVariant>> recordsOf(const QMap<QString, QStringList> &generated,
                                         const QMap<QString, QVariant> &fixed = {});
