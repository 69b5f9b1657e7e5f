#pragma once

#include "reports/StoredRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A stored record comes from a file anyone can copy or repair by hand. Before any of it reaches
// a window, its loader holds the columns it computes with against what their fields can hold,
// so that every unusable value is named once, by the caption of its field, instead of being
// refused by each handler that reads it.
struct StoredField {
    enum Form {
        Date,     // "dd.MM.yyyy"
        Time,     // "hh:mm:ss"
        Number,   // a reading, a loss or a temperature: -MaxMagnitude to MaxMagnitude
        Measure,  // a length, diameter or surface: 0 to MaxMagnitude
        Standard, // the item index of a standard the window lists
        Choice,   // the item index of a list of the window, "-1" when nothing was chosen
        Duration, // an actual time: "mm:ss" or "hh:mm:ss" (TextForms::parseStoredDuration)
    };
    QString column;
    QString caption; // how the window or the protocol names the field
    Form form = Number;
    bool required = false; // an empty text is refused too
    // A choice: the list whose items it indexes; none when the list's items follow another
    // choice (only the form of the index is held then).
    QString list;
    // A measure the record's other values need (a shaft's measures for its shape): refused empty
    // when this holds for the record.
    bool (*requiredFor)(const StoredRecord &record) = nullptr;
    // A number the record writer stores with its unit ("12,3 °C"): the unit after it.
    QString unit;

    // No field of a protocol is made for more digits than this; a value past it can only be a
    // damaged one, and its products would overflow.
    static constexpr double MaxMagnitude = 1e6;
};

// The number of items of the window's list `list` ("ComboPrüfnorm" for a standard).
using StoredListItems = std::function<int(const QString &list)>;

// Every value of `record` that `fields` refuse, each as "caption: why", in the order of
// `fields`; a column the record lacks is not refused (older records). A standard or a choice is
// refused unless it is one of the items of its list (a choice may also be "-1", nothing chosen);
// the stored text must be the index as the record writer writes it.
QStringList storedValueRefusals(const StoredRecord &record, const QList<StoredField> &fields,
                                const StoredListItems &items);

// The text of one box that names every refusal.
QString storedValueRefusalMessage(const QStringList &refusals);

// The fields the loader of each kind computes with.
QList<StoredField> waterStoredFields();
QList<StoredField> smallPlantStoredFields();
QList<StoredField> separatorStoredFields();
QList<StoredField> airStoredFields();
QList<StoredField> taringStoredFields();
