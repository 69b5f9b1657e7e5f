#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The stored test records of the water, small-plant and separator tests, as data: for every
// column of WasserPrufung, KKAPrufung and GIPrufung the control or run value it comes from and
// the text form it is stored in. The record writer fills rows from these tables, and readers of
// stored records (the archive) map the columns back to the same controls through them.

enum class RecordKind { Water, SmallPlant, Separator };

// The text form of a stored value. Every value is stored as text.
enum class StoredForm {
    Text,      // the control's text as it stands (a combo box: the chosen item's text)
    Index,     // a combo box's chosen item as a decimal index, "-1" when nothing is chosen
    Date,      // a date picker's date, "dd.MM.yyyy" with the locale's separator
    Flag,      // "-1" when set, "0" when not
    Fixed2,    // two decimals, the locale's decimal separator
    Fixed3,    // three decimals
    Number,    // shortest decimal form, up to 15 significant digits
    Unchanged, // a run or lookup text as the run left it
};

// How the row of probe n (multi-probe run) finds its control.
enum class ProbeNaming {
    Same,       // every probe's row reads the one control
    Suffix,     // probe 1 the control itself, probe n the name followed by n ("EditLage3")
    Underscore, // probe 1 the control itself, probe n the name followed by "_" and n ("ComboEinstieg2_3")
    Digit,      // the first "1" of the name replaced by n ("EditPrüfzeit3", "EditBildBemerkungSonde3_2")
    Numbered,   // the control's text followed by "-n": the record number of probe n
    Listed,     // probe n the nth of `probeFields`, whose names follow no rule
    Absent,     // per-probe rows have no such column
};

// Values of the program-wide records that go into a row; per-probe values are read from the
// probe of the row (probe 1 for a single-probe row).
enum class RunValue {
    None,
    KundeLookupId,        // CustomerLookup.KundeLookupId
    RecordingStartTime,   // TestRun.RecordingStartTime
    SettlingStartTime,    // TestRun.SettlingStartTime
    TestStartTime,        // TestRun.TestStartTime
    TestEndTime,          // TestRun.TestEndTime
    SettlingTimeActual,   // TestRun.SettlingTimeActual
    TestAborted,          // TestRun.Steps.TestAborted
    RecordingStartMbar,   // TestRun.Probes[n]...
    SettlingStartMbar,    //
    TestStartMbar,        //
    TestEndMbar,          //
    TestStartTemperature, //
    TestEndTemperature,   //
    TestPassed,           //
    WaterLoss,            //
    AllowedLoss,          //
    AllowedDropMbar,      //
    MeasurementTable,     // TestRun.Probes[n].CurrentMeasurementTable
    PressureDrop,         // TestStartMbar minus TestEndMbar of the probe
    GpsHorizontal,        // LiveValues
    GpsVertical,          //
};

struct RecordColumn {
    QString column;
    QString field; // the control of the single-probe row; empty for a run value
    RunValue run = RunValue::None;
    StoredForm form = StoredForm::Text;
    ProbeNaming naming = ProbeNaming::Same;
    QString probeField;                  // the control per-probe rows name from, when not `field`
    QStringList probeFields;             // ProbeNaming::Listed: the controls of probes 1 to 4
    std::optional<StoredForm> probeForm; // the form in per-probe rows, when not `form`

    bool inProbeRows() const { return naming != ProbeNaming::Absent; }
    // The control that the row of probe n (1 to 4) reads; empty for a run value.
    QString fieldForProbe(int probe) const;
    StoredForm formInProbeRows() const { return probeForm.value_or(form); }
};

// Controls the save reads besides the columns.
struct RecordClientFields {
    QString name = QStringLiteral("EditBetreiberBezeichnung");
    QString street = QStringLiteral("EditBetreiberStrasse");
    QString postcode = QStringLiteral("EditBetreiberPLZ");
    QString town = QStringLiteral("EditBetreiberOrt");
    QString contact; // differs between the windows
    QString phone = QStringLiteral("EditBetreiberTelefon");
    QString email = QStringLiteral("EditBetreiberEmail");
};

struct RecordTable {
    RecordKind kind;
    QString table;     // "WasserPrufung"
    QString keyColumn; // "WasserID"
    QList<RecordColumn> columns;
    QStringList updateColumns; // rewritten when a reopened record is saved in place, in this order
    RecordClientFields client;

    const RecordColumn *column(const QString &name) const;
    // The columns of a single-probe row, and of one probe's row in a multi-probe run.
    QList<const RecordColumn *> singleProbeColumns() const;
    QList<const RecordColumn *> perProbeColumns() const;
};

const RecordTable &recordTable(RecordKind kind);

// The test number control and the tester combo the save reads.
inline const QString TestNumberField = QStringLiteral("EditPrüfnummer");
inline const QString TesterField = QStringLiteral("ComboPrüfer");

// The controls of the probe information window that show probe n's (1 to 4) catalogue data: the
// save stores them in the probe's row, and probe 1's into ProbeInfo. Their names are spelt
// differently per probe ("Sonden_Form.EditHesrteller1", "Sonden_Form.EditTYp3").
struct ProbeWindowFields {
    QString maker;
    QString type;
    QString calibratedUntil;
};
const ProbeWindowFields &probeWindowFields(int probe);

// Every control name a save of this kind can read (single-probe row, all four probes' rows,
// client, tester, probe information), for the windows to prove they have each of them.
QStringList recordFieldNames(RecordKind kind);
