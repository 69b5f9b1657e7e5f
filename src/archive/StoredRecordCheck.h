#pragma once

#include "archive/StoredRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// A stored record comes from a file anyone can copy or repair by hand. Before any of it reaches
// a window, its loader holds the columns it computes with against what their fields can hold,
// so that every unusable value is named once, by the caption of its field, instead of being
// refused by each handler that reads it.
struct StoredField {
    enum Form {
        Date,     // "dd.MM.yyyy"
        Time,     // "hh:mm:ss"
        Duration, // an actual test time: "mm:ss" or "hh:mm:ss" (TextForms::parseStoredDuration)
        Number,   // a reading, a loss or a temperature: -MaxMagnitude to MaxMagnitude
        Measure,  // a length, diameter or surface: 0 to MaxMagnitude
        Standard, // the item index of a standard the window lists
    };
    QString column;
    QString caption; // how the window or the protocol names the field
    Form form = Number;
    bool required = false; // an empty text is refused too

    // No field of a protocol is made for more digits than this; a value past it can only be a
    // damaged one, and its products would overflow.
    static constexpr double MaxMagnitude = 1e6;
};

// Every value of `record` that `fields` refuse, each as "caption: why", in the order of
// `fields`; a column the record lacks is not refused (older records). A standard is refused
// unless it is one of the `standards` items of the window's list.
QStringList storedValueRefusals(const StoredRecord &record, const QList<StoredField> &fields, int standards);

// The text of one box that names every refusal.
QString storedValueRefusalMessage(const QStringList &refusals);

// The fields the loader of each kind computes with.
QList<StoredField> waterStoredFields();
QList<StoredField> smallPlantStoredFields();
QList<StoredField> separatorStoredFields();
QList<StoredField> airStoredFields();
