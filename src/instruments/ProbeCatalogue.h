#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

// The Caesar cipher of the probe catalogue: every character below U+0100 is moved by a shift that
// the key gives, wrapping within 0..255; other characters stay as they are.
namespace CaesarCipher {
int shiftOf(const QString &key);
QString encipher(const QString &plain, const QString &key);
QString decipher(const QString &enciphered, const QString &key);
} // namespace CaesarCipher

// What the catalogue knows about one device, deciphered.
struct CatalogueEntry {
    QString maker;
    QString type;
    QString validUntil;   // short date
    QString calibratedOn; // short date
    QString serialNumber;
};

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The probe catalogue, table Sonden of "Sonden.db" on an open connection. The maker delivers it
// with every text enciphered; a lookup enciphers the value it looks for with the same key.
class ProbeCatalogue {
public:
    // The key that "Sonden.db" is read with unless the settings file names another:
    // [System] SondenSchluessel.
    static const QString DefaultKey;
    static const QString KeySection;
    static const QString KeyName;

    ProbeCatalogue(const QString &connectionName, const QString &key);

    void setKey(const QString &key) { m_key = key; }

    // The first row whose serial number (decimal text) or type equals the value; nothing when the
    // catalogue does not list it. Throws CatalogueError when the query fails.
    std::optional<CatalogueEntry> findBySerialNumber(const QString &serialNumber) const;
    std::optional<CatalogueEntry> findByType(const QString &type) const;

    // A calibration valid until a date counts as expired from 00:00 of that date on. A date that
    // is no date counts as expired, so the calibration notice rather shows once too often.
    static bool calibrationExpired(const QString &validUntil, const QDateTime &now);

private:
    std::optional<CatalogueEntry> find(const QString &column, const QString &value) const;

    QString m_connectionName;
    QString m_key;
};
