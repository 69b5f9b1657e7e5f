#pragma once

#include "common/TextForms.h"
#include "reports/StoredRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A stored record comes from a file anyone can copy or repair by hand. Before any of it reaches
// a window or a protocol, its reader holds the columns it computes with against what their fields
// can hold, so that every unusable value is named once, by the caption of its field, instead of
// being refused by each handler that reads it.
struct StoredField {
    enum Form {
        Date,     // "dd.MM.yyyy"
        Time,     // "hh:mm:ss"
        Number,   // a reading, a loss or a temperature: -MaxMagnitude to MaxMagnitude, written as the
                  // record writers write it (TextForms::parseWrittenNumber: no exponent, no plus sign)
        Measure,  // a length, diameter or surface: 0 to MaxMagnitude, written so too
        Standard, // the item index of a standard the window lists
        Choice,   // the item index of a list of the window, "-1" when nothing was chosen
        Duration, // a settling, test or planned time: "mm:ss" or "hh:mm:ss" (TextForms::parseStoredDuration)
        Flag,     // "-1" for true, "0" for false
        Count,    // a whole number from 1 to MaxMagnitude, as the record writer writes it
        Typed,    // a text typed into a field that takes only `keys`, up to `maxLength`; the number it is
                  // when the window computes with it (Measure's bound)
    };
    // The keys a typed field takes.
    enum Keys {
        Digits,        // "0" to "9"
        DecimalDigits, // digits, ',' and '.' (either decimal point, or none, or several)
    };
    QString column;
    QString caption; // how the window or the protocol names the field
    Form form = Number;
    bool required = false; // an empty text is refused too
    // A choice: the list whose items it indexes; none when the list's items follow another
    // choice (only the form of the index is held then).
    QString list;
    // A choice the window always has made: "-1" is refused too.
    bool alwaysChosen = false;
    // A measure the record's other values need (a shaft's measures for its shape): refused empty
    // when this holds for the record.
    bool (*requiredFor)(const StoredRecord &record) = nullptr;
    // A column the record's kind uses only sometimes (the free entries of a special test): taken as
    // any text unless this holds for the record.
    bool (*usedFor)(const StoredRecord &record) = nullptr;
    // A typed text the window computes with: when this is set, only where it holds for the record
    // (a pipe type counts once it is complete). A text only printed as typed is held by its keys
    // and length alone.
    bool computed = true;
    bool (*computedFor)(const StoredRecord &record) = nullptr;
    // A number the record writer stores with its unit ("12,3 °C"): the unit after it.
    QString unit;
    // A typed text: the keys and the length its field takes.
    Keys keys = Digits;
    int maxLength = LineLength;
    // An actual test or settling time: the columns of the times of day its span began and ended,
    // and the span's name in a refusal ("Prüfung"). The span may have run past midnight or longer
    // than a day, but a time more than a day longer than those times allow is a damaged one (the
    // chart would be stretched over it); without either time, it is held against a day.
    QString spanStart, spanEnd, span;
    // A planned time a dialog's time field took, shown as a time of day: under a day.
    bool underADay = false;
    // A planned time a standard computed: at most the longest one a standard computes.
    qint64 longestSeconds = 0;

    static constexpr double MaxMagnitude = TextForms::LargestMagnitude;
    // A line field takes this many characters unless it is told fewer.
    static constexpr int LineLength = 32767;
    // A field of a typed measure takes this many keys: six digits stay within MaxMagnitude. One
    // with decimals takes a decimal point and three keys more (thousandths).
    static constexpr int MeasureLength = 6;
    static constexpr int MeasureDecimals = 3;
    static constexpr int DecimalMeasureLength = MeasureLength + 1 + MeasureDecimals;
};

// The longest joint position the capture field "Muffe bei (m):" takes. The version before took
// any length, so a stored position may be longer: its cell shrinks and clips it.
constexpr int JointPositionLength = 20;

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

// An optional choice, which is left out when it cannot be used: the item `stored` indexes, as the
// record writer writes it, of a list of `items`; nothing for any other text.
std::optional<int> storedItem(const QString &stored, int items);

// The fields the loader of each kind computes with.
QList<StoredField> waterStoredFields();
QList<StoredField> smallPlantStoredFields();
QList<StoredField> separatorStoredFields();
QList<StoredField> airStoredFields();
QList<StoredField> taringStoredFields();
// The fields of a row of MuffenPrüfung, one joint of a joint series.
QList<StoredField> jointStoredFields();
