#pragma once

#include "common/AppSettings.h"

#include <QString>
#include <QStringList>
#include <span>

class IniFile;

// Every key of "PeloDP.ini" in one table: where it lives, its first-start value, how it is read
// and what it feeds. The start-up, the settings window and the single-key writers all go through
// this table, so each default and each key name stands here once.
namespace SettingsKeys {

enum class Id {
    Berichtsnummer,
    BerichtsnummerPraefix,
    BehaelterDM,
    GPS,
    Sprache,
    Logo,
    KTV,
    Design,
    DesignInt,
    Cal1,
    Cal2,
    DAC10,
    DAC50,
    DAC100,
    DAC200,
    QVLTKali,
    Hysterese,
    ProtokollSort,
    ObjekttypImDateinamen,
    ObjektVorDateinamen,
    BTPaired,
    Debug,
    UpdateOnStart,
    ComZNR,
    ComKTV01,
    ComKTV02,
    ComPbox,
    ComLuft,
    KundeBezeichnung,
    KundeStrasse,
    KundePLZ,
    KundeOrt,
    KundeTel,
    KundeEmail,
    KundeAnsprechpartner,
};

// How a value is stored. A combo index is an integer: the item index of the list it feeds.
enum class Form { String, Integer, Bool, ComboIndex };

// When the start-up reads the key.
enum class Read {
    AtStart,       // the settings step of every start that finds the file
    OnTablet,      // the same, on tablets only
    WithBluetooth, // the same, only when the Bluetooth manager reported the state connected
    AtCreation,    // when the main window is created (the visual style), not by the settings step
};

// What a start that finds the file does with a missing or empty value.
enum class Repair {
    None,        // the read default applies
    WhenEmpty,   // an empty (or missing) value is replaced by the first-start value
    WhenMissing, // a missing key is added with its first-start value; a present one is kept
};

enum class FirstStart {
    None,          // the first start writes nothing; the controls keep their design values
    Written,       // written; the controls it feeds keep their design values for that run
    WrittenAndUsed // written, and the run uses it like a read value
};

struct Key {
    Id id;
    QString section;
    QString name;
    Form form;
    QString firstStart = {};
    FirstStart firstStartUse = FirstStart::None;
    QString readDefault = {}; // for a missing value (and for a number that does not parse)
    Read read = Read::AtStart;
    Repair repair = Repair::None;
    // The shared variable it is read into (at most one of these).
    QString TAppSettings::*text = nullptr;
    int TAppSettings::*number = nullptr;
    bool TAppSettings::*flag = nullptr;
    // The controls it is read into, as "Window.Control" (both objectNames). Text goes into an
    // edit as it stands; into a list, a combo index selects its item and a text is added as the
    // list's last item and selected.
    QStringList controls = {};
    // "SPEICHERN" of the settings window writes it from its control in that window.
    bool savedBySettingsWindow = false;
};

// In the order the first start writes them; keys that come later in a section are appended
// after them.
std::span<const Key> all();
const Key &key(Id id);

// Reads `key` from `ini` in its form, as text ("1"/"0" for a Bool), the read default when missing
// or not a number.
QString read(const IniFile &ini, const Key &key);
// Reads `key`, repairing it first as its Repair says. Returns the value; `repairWritten`, when
// given, turns false when the file refused the repair.
QString readRepaired(IniFile &ini, const Key &key, bool *repairWritten = nullptr);
// Writes `value` in the key's form (a number or Bool from its text). False when the file refused.
bool write(IniFile &ini, const Key &key, const QString &value);
// Writes every key that has a first-start value, in table order; stops at the first refusal.
bool writeFirstStartValues(IniFile &ini);
// Puts `value` into the key's shared variable, if it has one.
void assignToAppSettings(const Key &key, const QString &value);

} // namespace SettingsKeys
