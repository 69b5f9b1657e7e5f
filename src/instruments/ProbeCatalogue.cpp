#include "instruments/ProbeCatalogue.h"

#include "common/TextForms.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace CaesarCipher {

int shiftOf(const QString &key)
{
    int sum = 0;
    for (const QChar c : key)
        sum += c.unicode();
    return sum % 255 + 1; // 1..255: a shift of 0 would leave the text in clear
}

namespace {
QString shifted(const QString &text, int shift)
{
    QString result = text;
    for (QChar &c : result) {
        if (c.unicode() < 0x100)
            c = QChar(static_cast<char16_t>((c.unicode() + shift + 256) % 256));
    }
    return result;
}
} // namespace

QString encipher(const QString &plain, const QString &key)
{
    return shifted(plain, shiftOf(key));
}

QString decipher(const QString &enciphered, const QString &key)
{
    return shifted(enciphered, -shiftOf(key));
}

} // namespace CaesarCipher

const QString ProbeCatalogue::DefaultKey = QStringLiteral("Velkamo");
const QString ProbeCatalogue::KeySection = QStringLiteral("System");
const QString ProbeCatalogue::KeyName = QStringLiteral("SondenSchluessel");

ProbeCatalogue::ProbeCatalogue(const QString &connectionName, const QString &key)
    : m_connectionName(connectionName)
    , m_key(key)
{
}

std::optional<CatalogueEntry> ProbeCatalogue::findBySerialNumber(const QString &serialNumber) const
{
    return find(QStringLiteral("SondeSN"), serialNumber);
}

std::optional<CatalogueEntry> ProbeCatalogue::findByType(const QString &type) const
{
    return find(QStringLiteral("Typ"), type);
}

std::optional<CatalogueEntry> ProbeCatalogue::find(const QString &column, const QString &value) const
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        throw CatalogueError("Die Sonden-Datenbank ist nicht verbunden.");
    QSqlQuery query(db);
    // The column is one of the two fixed names above, never outside text.
    query.prepare(QStringLiteral("SELECT Hersteller, Typ, KalibrierungBis, KalibriertAm, SondeSN FROM Sonden "
                                 "WHERE %1 = :value")
                      .arg(column));
    query.bindValue(QStringLiteral(":value"), CaesarCipher::encipher(value, m_key));
    if (!query.exec())
        throw CatalogueError(query.lastError().text().toStdString());
    if (!query.next())
        return std::nullopt;
    const auto field = [&](int i) { return CaesarCipher::decipher(query.value(i).toString(), m_key); };
    return CatalogueEntry{field(0), field(1), field(2), field(3), field(4)};
}

bool ProbeCatalogue::calibrationExpired(const QString &validUntil, const QDateTime &now)
{
    const QDate date = TextForms::parseDate(validUntil.trimmed());
    if (!date.isValid())
        return true;
    return QDateTime(date, QTime(0, 0)) < now;
}
