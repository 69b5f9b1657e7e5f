/*
 * Holds one table that describes every setting of the ini file: where it lies, its form, its
 * defaults, the controls that show it and the AppSettings member it feeds. The table is built on
 * first use and not changed afterwards; lookup, reading, repair and writing are all driven by it.
 * Values travel between the functions as text: read() and readRepaired() produce it, write()
 * converts it back to the key's form, and assignToAppSettings() puts it into the running program.
 * A new setting therefore mostly means a new entry in buildTable(), not new code.
 */
#include "data/SettingsKeys.h"

#include "data/IniFile.h"

#include <QHash>
#include <vector>

namespace SettingsKeys {

namespace {

const QString System = QStringLiteral("System");
const QString Update = QStringLiteral("Update");
const QString Com = QStringLiteral("COM");
const QString Kunde = QStringLiteral("LetzterKunde");

// The operator field of the four test windows that shows one value of the last client.
QStringList operatorFields(const QString &field, const QString &waterField = QString())
{
    // The water window can name its field differently. For KundeAnsprechpartner it gets
    // "WasserPrufungHauptForm.EditBetreiberAnsprechpartner", while the other three windows get
    // "EditBetreiberAnscprechpartner". These texts have to match the controls' names exactly, odd
    // spelling included.
    return {QStringLiteral("PeloHDHauptForm.") + field,
            QStringLiteral("WasserPrufungHauptForm.") + (waterField.isEmpty() ? field : waterField),
            QStringLiteral("KleinklaeranlagenForm.") + field, QStringLiteral("GeneralinspektionForm.") + field};
}

// The name is decoded as UTF-8 because some controls carry umlauts, such as
// "EditPrüfnummerPräfix"; another decoding would give a name that matches no control.
QStringList settingsWindow(const char *control)
{
    return {QStringLiteral("EinstellungenForm.") + QString::fromUtf8(control)};
}

// The default is an item position kept as text, since every value in the table is text; read()
// turns it back into a number when the file has none.
Key comboOfSettingsWindow(Id id, const char *name, int readDefault, const char *control)
{
    return {.id = id,
            .section = System,
            .name = QString::fromUtf8(name),
            .form = Form::ComboIndex,
            .readDefault = QString::number(readDefault),
            .controls = settingsWindow(control),
            .savedBySettingsWindow = true};
}

// An air-test-case value: added with its first-start value when missing.
Key airCase(Id id, const char *name, const char *firstStart, Form form)
{
    // The same text serves as first-start value and as read default. If the file refuses the
    // repair, read() still gives that value: a missing DAC10 reads as "12" either way.
    return {.id = id,
            .section = System,
            .name = QString::fromUtf8(name),
            .form = form,
            .firstStart = QString::fromUtf8(firstStart),
            .firstStartUse = FirstStart::WrittenAndUsed,
            .readDefault = QString::fromUtf8(firstStart),
            .repair = Repair::WhenMissing};
}

// An air-case value that also lands in an int member of AppSettings, through the member pointer
// that assignToAppSettings() follows.
Key dac(Id id, const char *name, const char *firstStart, int TAppSettings::*member)
{
    Key k = airCase(id, name, firstStart, Form::Integer);
    k.number = member;
    return k;
}

Key fixedPort(Id id, const char *name, const char *control)
{
    return {.id = id,
            .section = Com,
            .name = QString::fromUtf8(name),
            .form = Form::ComboIndex,
            .readDefault = QStringLiteral("0"),
            .controls = {QStringLiteral("COMWaehlenFORM.") + QString::fromUtf8(control)}};
}

// An empty `waterField` means that the water window uses the same field name as the other three.
Key lastClient(Id id, const char *name, const char *field, const char *waterField = "")
{
    return {.id = id,
            .section = Kunde,
            .name = QString::fromUtf8(name),
            .form = Form::String,
            .firstStartUse = FirstStart::Written,
            .controls = operatorFields(QString::fromUtf8(field), QString::fromUtf8(waterField))};
}

// Entries that need one field more than their helper sets are made as locals first and then placed
// into the list. Designated initialisers must follow the order in which Key declares its members,
// so moving a member there means reordering the entries here.
std::vector<Key> buildTable()
{
    Key cal1 = airCase(Id::Cal1, "Cal1", "01.02.2020", Form::String);
    cal1.controls = {QStringLiteral("Sonden_Form.EditGueltig1")};
    Key cal2 = airCase(Id::Cal2, "Cal2", "01.02.2021", Form::String);
    cal2.controls = {QStringLiteral("Sonden_Form.EditKalibriert1")};
    Key gps = comboOfSettingsWindow(Id::GPS, "GPS", 1, "ComboBox5");
    gps.read = Read::OnTablet;
    Key btPaired{.id = Id::BTPaired,
                 .section = System,
                 .name = QStringLiteral("BTPaired"),
                 .form = Form::ComboIndex,
                 .readDefault = QStringLiteral("0"),
                 .read = Read::WithBluetooth,
                 .controls = {QStringLiteral("BTSettingsForm.ComboBox1")}};

    // The order here is the order in which all() lists the keys and writeFirstStartValues() writes
    // them. Each Id needs exactly one entry: key() relies on finding it, and of two entries with
    // the same Id it would return the later one.
    return {
        {.id = Id::Berichtsnummer,
         .section = System,
         .name = QStringLiteral("Berichtsnummer"),
         .form = Form::String,
         .firstStart = QStringLiteral("1"),
         .firstStartUse = FirstStart::WrittenAndUsed,
         .text = &TAppSettings::ReportNumber},
        {.id = Id::BerichtsnummerPraefix,
         .section = System,
         .name = QStringLiteral("BerichtsnummerPräfix"),
         .form = Form::String,
         .firstStart = QStringLiteral("DP-"),
         .firstStartUse = FirstStart::WrittenAndUsed,
         .text = &TAppSettings::ReportNumberPrefix,
         .controls = settingsWindow("EditPrüfnummerPräfix"),
         .savedBySettingsWindow = true},
        {.id = Id::BehaelterDM,
         .section = System,
         .name = QStringLiteral("BehälterDM"),
         .form = Form::String,
         .firstStart = QStringLiteral("94"),
         .firstStartUse = FirstStart::Written,
         .controls = settingsWindow("EditDurchmesserFreispiegelbehälter"),
         .savedBySettingsWindow = true},
        gps,
        comboOfSettingsWindow(Id::Sprache, "Sprache", 0, "ComboBox6"),
        comboOfSettingsWindow(Id::Logo, "Logo", 1, "ComboBox4"),
        comboOfSettingsWindow(Id::KTV, "KTV", 0, "ComboLuftpruefgeraet"),
        {.id = Id::Design,
         .section = System,
         .name = QStringLiteral("Design"),
         .form = Form::String,
         .read = Read::AtCreation,
         .controls = settingsWindow("ComboDesign"),
         .savedBySettingsWindow = true},
        comboOfSettingsWindow(Id::DesignInt, "DesignInt", 15, "ComboDesign"),
        cal1,
        cal2,
        dac(Id::DAC10, "DAC10", "12", &TAppSettings::AirCaseDac10),
        dac(Id::DAC50, "DAC50", "55", &TAppSettings::AirCaseDac50),
        dac(Id::DAC100, "DAC100", "110", &TAppSettings::AirCaseDac100),
        dac(Id::DAC200, "DAC200", "220", &TAppSettings::AirCaseDac200),
        {.id = Id::QVLTKali,
         .section = System,
         .name = QStringLiteral("QVLTKali"),
         .form = Form::String,
         .firstStart = QStringLiteral("13.0"),
         .firstStartUse = FirstStart::WrittenAndUsed,
         .repair = Repair::WhenEmpty,
         .text = &TAppSettings::QVLTCalibrationFactor},
        {.id = Id::Hysterese,
         .section = System,
         .name = QStringLiteral("Hysterese"),
         .form = Form::String,
         .firstStart = QStringLiteral("3"),
         .firstStartUse = FirstStart::WrittenAndUsed,
         .repair = Repair::WhenEmpty,
         .text = &TAppSettings::QVLTHysteresis,
         .controls = settingsWindow("EditWasserHysterese"),
         .savedBySettingsWindow = true},
        comboOfSettingsWindow(Id::ProtokollSort, "ProtokollSort", 1, "ComboProtokolleSortieren"),
        // Not written by the first start: a file without them reads as "Nein".
        comboOfSettingsWindow(Id::ObjekttypImDateinamen, "ObjekttypImDateinamen", 1, "ComboObjekttypImDateinamen"),
        comboOfSettingsWindow(Id::ObjektVorDateinamen, "ObjektVorDateinamen", 1, "ComboObjektVorDateinamen"),
        btPaired,
        // Read into the main window's debug switch by the start-up itself.
        {.id = Id::Debug,
         .section = System,
         .name = QStringLiteral("Debug"),
         .form = Form::String,
         .firstStart = QStringLiteral("false"),
         .firstStartUse = FirstStart::Written},
        {.id = Id::UpdateOnStart,
         .section = Update,
         .name = QStringLiteral("OnStart"),
         .form = Form::Bool,
         .readDefault = QStringLiteral("1"),
         .flag = &TAppSettings::UpdateCheckOnStart},
        fixedPort(Id::ComZNR, "ZNR", "ComboZNR"),
        fixedPort(Id::ComKTV01, "KTV01", "ComboKTV01"),
        fixedPort(Id::ComKTV02, "KTV02", "ComboKTV02"),
        fixedPort(Id::ComPbox, "Pbox", "ComboPbox"),
        {.id = Id::ComLuft,
         .section = Com,
         .name = QStringLiteral("Luft"),
         .form = Form::String,
         .text = &TAppSettings::AirCaseComPort,
         .controls = {QStringLiteral("SchnittstelleVentrikFORM.ComboBox1")}},
        lastClient(Id::KundeBezeichnung, "Bezeichnung", "EditBetreiberBezeichnung"),
        lastClient(Id::KundeStrasse, "Strasse", "EditBetreiberStrasse"),
        lastClient(Id::KundePLZ, "PLZ", "EditBetreiberPLZ"),
        lastClient(Id::KundeOrt, "Ort", "EditBetreiberOrt"),
        lastClient(Id::KundeTel, "Tel", "EditBetreiberTelefon"),
        lastClient(Id::KundeEmail, "Email", "EditBetreiberEmail"),
        lastClient(Id::KundeAnsprechpartner, "Ansprechpartner", "EditBetreiberAnscprechpartner",
                   "EditBetreiberAnsprechpartner"),
    };
}

const std::vector<Key> &table()
{
    // Built on the first call and constant from then on, so its elements never move. key() stores
    // pointers to them and all() hands out a view of them, which both depend on that.
    static const std::vector<Key> keys = buildTable();
    return keys;
}

} // namespace

std::span<const Key> all()
{
    return table();
}

const Key &key(Id id)
{
    // The index is filled once, on the first lookup. It holds pointers into table() rather than
    // copies, so key() and all() give the same objects.
    static const QHash<int, const Key *> byId = [] {
        QHash<int, const Key *> index;
        for (const Key &k : table())
            index.insert(static_cast<int>(k.id), &k);
        return index;
    }();
    // The result is dereferenced without a check, so `id` must have an entry in buildTable().
    return *byId.value(static_cast<int>(id));
}

// Gives the value in one normal text form per key: numbers as decimal digits, switches as "1" or
// "0". UpdateOnStart has the default "1", so a file without it reads as "1". No file is changed
// here; repairs belong to readRepaired().
QString read(const IniFile &ini, const Key &key)
{
    switch (key.form) {
    case Form::String:
        return ini.readString(key.section, key.name, key.readDefault);
    case Form::Integer:
    case Form::ComboIndex:
        return QString::number(ini.readInteger(key.section, key.name, key.readDefault.toInt()));
    case Form::Bool:
        return ini.readBool(key.section, key.name, key.readDefault.toInt() != 0) ? QStringLiteral("1")
                                                                                 : QStringLiteral("0");
    }
    return key.readDefault;
}

// Mends the file first where the key's rule asks for it, then reads. `repairWritten` is set only
// when a repair was due, so the caller must give it a starting value to tell "nothing to repair"
// from a refused write.
QString readRepaired(IniFile &ini, const Key &key, bool *repairWritten)
{
    bool repair = false;
    switch (key.repair) {
    case Repair::None:
        break;
    case Repair::WhenEmpty:
        repair = ini.readString(key.section, key.name).isEmpty();
        break;
    case Repair::WhenMissing:
        // Goes by the presence of the key, not its content: one that exists with an empty value is
        // left as it is.
        repair = !ini.valueExists(key.section, key.name);
        break;
    }
    if (repair) {
        const bool written = ini.writeString(key.section, key.name, key.firstStart);
        if (repairWritten)
            *repairWritten = written;
    }
    // Read again after the repair, so a successful one shows up here. The WhenEmpty entries, such
    // as QVLTKali, set no read default; if the write was refused, the value stays empty and the
    // line below supplies "13.0".
    const QString value = read(ini, key);
    // A file that refused the repair still gives this run the first-start value.
    return key.repair == Repair::WhenEmpty && value.isEmpty() ? key.firstStart : value;
}

// The reverse of read(), expecting text in the form read() gives. Text that is not a whole number
// converts to 0, so "abc" would be written as 0 to an integer key, and a switch takes "1" for on
// while the word "true" counts as off.
bool write(IniFile &ini, const Key &key, const QString &value)
{
    switch (key.form) {
    case Form::String:
        return ini.writeString(key.section, key.name, value);
    case Form::Integer:
    case Form::ComboIndex:
        return ini.writeInteger(key.section, key.name, value.toInt());
    case Form::Bool:
        return ini.writeBool(key.section, key.name, value.toInt() != 0);
    }
    return false;
}

// Does not look at what the file holds, so on a file already in use it would put the first-start
// values over the user's own. It stops at the first refused write, leaving the later keys
// unwritten.
bool writeFirstStartValues(IniFile &ini)
{
    for (const Key &k : table()) {
        // The first-start text is written as it stands, whatever the key's form.
        if (k.firstStartUse != FirstStart::None && !ini.writeString(k.section, k.name, k.firstStart))
            return false;
    }
    return true;
}

// Follows whichever member pointers the key has. Text goes over unchanged, "12" for DAC10 becomes
// the number 12, and "0" for UpdateOnStart becomes false. A key without a member, such as Logo,
// changes nothing.
void assignToAppSettings(const Key &key, const QString &value)
{
    if (key.text)
        AppSettings.*key.text = value;
    if (key.number)
        AppSettings.*key.number = value.toInt();
    if (key.flag)
        AppSettings.*key.flag = value.toInt() != 0;
}

} // namespace SettingsKeys
