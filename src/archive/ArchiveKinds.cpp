#include "archive/ArchiveKinds.h"

#include <QList>

namespace ArchiveKinds {

namespace {

const QList<KindInfo> &kinds()
{
    static const QList<KindInfo> all = {
        {QStringLiteral("Luftprüfung"), QStringLiteral("RohrPrufung"), QStringLiteral("RohrID"),
         QStringLiteral("Objektart"), true},
        {QStringLiteral("Wasserprüfung"), QStringLiteral("WasserPrufung"), QStringLiteral("WasserID"),
         QStringLiteral("Objektart"), true},
        {QStringLiteral("Kleinkläranlagen"), QStringLiteral("KKAPrufung"), QStringLiteral("KKAID"),
         QStringLiteral("Objektart"), true},
        {QStringLiteral("Generalinspektion"), QStringLiteral("GIPrufung"), QStringLiteral("GIID"),
         QStringLiteral("Objektart"), true},
        {QStringLiteral("Tarierung"), QStringLiteral("Tarierung"), QStringLiteral("TarierungID"),
         QStringLiteral("Bezeichnung"), false},
    };
    return all;
}

// Table and column names are the program's own, from the table above.
QString columns(const KindInfo &k)
{
    return QStringLiteral("SELECT %1,Prufnummer,PrufDatum,AuftragsortBezeichnung,%2 FROM %3")
        .arg(k.keyColumn, k.fifthColumn, k.table);
}

} // namespace

bool isKind(int kind)
{
    return kind >= 0 && kind < Count;
}

const KindInfo &info(int kind)
{
    Q_ASSERT(isKind(kind));
    return kinds().at(isKind(kind) ? kind : Water);
}

QString listStatement(int kind)
{
    const KindInfo &k = info(kind);
    return columns(k) + QStringLiteral(" ORDER BY %1 DESC;").arg(k.keyColumn);
}

QString searchStatement(int kind)
{
    return columns(info(kind)) + QStringLiteral(" WHERE AuftragsortBezeichnung LIKE ?;");
}

QString searchPattern(const QString &text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

QString deleteStatement(int kind)
{
    const KindInfo &k = info(kind);
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?;").arg(k.table, k.keyColumn);
}

} // namespace ArchiveKinds
