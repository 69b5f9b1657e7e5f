#include "BoxTestRig.h"

#include "common/BoxLogger.h"

#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

BoxRig::BoxRig(const QString &databasePath)
    : m_connection(QUuid::createUuid().toString())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(databasePath);
    EXPECT_TRUE(db.open());
    EXPECT_TRUE(sim.listen());
    qputenv("PELODP_BOX_ADDRESS", sim.address().toLatin1());
    view.checkedProbes = {1};
    receiver = std::make_unique<BoxReceiver>(
        link, view, forwarder, BoxReceiver::Timers{[this] { return pollingEnabled; }, [this] { return runEnabled; }},
        [this] { return database(); });
    link.setMessageHandler([this](const QStringList &messages) { receiver->handleMessages(messages); });
    link.setConnectionLostHandler([this] { receiver->connectionLost(); });
}

BoxRig::~BoxRig()
{
    receiver.reset();
    QSqlDatabase::database(m_connection).close();
}

bool BoxRig::connect()
{
    link.connectToBox();
    return QTest::qWaitFor([this] { return link.isConnected() && sim.hasClient(); }, 5000);
}

QSqlDatabase BoxRig::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

int BoxRig::rowCount(const QString &table) const
{
    if (!seriesTables().contains(table))
        return -1;
    QSqlQuery query(database());
    query.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
    return query.next() ? query.value(0).toInt() : -1;
}

QStringList BoxRig::seriesTables() const
{
    return database().tables();
}
