#include "BoxTestRig.h"

#include "common/BoxLogger.h"
#include "data/DatabaseSchema.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

BoxRig::BoxRig(const QString &databasePath)
    : m_connection(QUuid::createUuid().toString())
    , m_recordConnection(QUuid::createUuid().toString())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(databasePath);
    EXPECT_TRUE(db.open());
    // A main database without records beside it, as the program starts with.
    const QFileInfo series(databasePath);
    const QString recordPath =
        series.absolutePath() + QStringLiteral("/PeloDP-") + series.completeBaseName() + QStringLiteral(".db");
    EXPECT_TRUE(DatabaseSchema::writeMainTemplate(recordPath));
    QSqlDatabase main = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_recordConnection);
    main.setDatabaseName(recordPath);
    EXPECT_TRUE(main.open());
    EXPECT_TRUE(sim.listen());
    qputenv("PELODP_BOX_ADDRESS", sim.address().toLatin1());
    view.checkedProbes = {1};
    receiver = std::make_unique<BoxReceiver>(
        link, view, forwarder, BoxReceiver::Timers{[this] { return pollingEnabled; }, [this] { return runEnabled; }},
        [this] { return database(); }, [this] { return records(); });
    link.setMessageHandler([this](const QStringList &messages) { receiver->handleMessages(messages); });
    link.setConnectionLostHandler([this] { receiver->connectionLost(); });
}

BoxRig::~BoxRig()
{
    receiver.reset();
    QSqlDatabase::database(m_connection).close();
    QSqlDatabase::database(m_recordConnection).close();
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

QSqlDatabase BoxRig::records() const
{
    return QSqlDatabase::database(m_recordConnection, false);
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
