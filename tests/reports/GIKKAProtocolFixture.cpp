#include "GIKKAProtocolFixture.h"

#include "common/SharedState.h"
#include "data/Databases.h"
#include "data/MeasurementSeries.h"
#include "reports/ReportRenderer.h"

#include <QDir>
#include <QSqlQuery>

void GIKKAProtocolTest::SetUp()
{
    DataTest::SetUp();
    connectMainFromTemplate();
    QSqlQuery query(Databases.SQLConnection1.database());
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO Prufer (Name, Typ) VALUES ('Schmidt', 'Sachkundiger')")));
    QString error;
    ASSERT_TRUE(Databases.SQLConnectionMessungen.connect(&error)) << error.toStdString();

    protocolFolder = home.file(QStringLiteral("Protokolle/"));
    QDir().mkpath(protocolFolder);
    AppSettings.ProtocolFolder = protocolFolder;
    AppSettings.ProgramVersionText = QStringLiteral("2.3.4");

    fields.texts.insert(QStringLiteral("ComboPrüfer"), QStringLiteral("Schmidt"));
    fields.dates.insert(QStringLiteral("EditPrüfdatum"), QDate(2026, 12, 17));
    fields.dates.insert(QStringLiteral("EditAuftragsDatum"), QDate(2026, 12, 1));
    fields.indexes.insert(QStringLiteral("ComboPrüfnorm"), 0);

    TestRun.TestStartTime = QStringLiteral("10:00:05");
    for (int probe = 1; probe <= 4; ++probe) {
        TProbeRun &run = TestRun.Probes[probe];
        run.TestStartMbar = QStringLiteral("10%1,5").arg(probe);
        run.TestEndMbar = QStringLiteral("9%1,25").arg(probe);
        run.TestStartTemperature = QStringLiteral("1%1,0").arg(probe);
        run.TestEndTemperature = QStringLiteral("1%1,5").arg(probe);
        run.TestPassed = probe != 2;
    }
    ProbeInfo.ProbeMaker[1] = QStringLiteral("Keller");
    ProbeInfo.ProbeType[1] = QStringLiteral("PR-36");
    ProbeInfo.ProbeCalibratedUntil[1] = QStringLiteral("01.01.2028");
}

ReportTemplate GIKKAProtocolTest::fresh(const QString &name)
{
    QString error;
    std::optional<ReportTemplate> report = ReportTemplates::fresh(name, &error);
    EXPECT_TRUE(report) << error.toStdString();
    return report ? *report : ReportTemplate();
}

int GIKKAProtocolTest::sheetCount(const ReportTemplate &report)
{
    return int(ReportRenderer(report).layout().size());
}

void GIKKAProtocolTest::createSeries(const QString &table, int rows)
{
    QSqlDatabase db = Databases.SQLConnectionMessungen.database();
    QString error;
    ASSERT_TRUE(MeasurementSeries::createTable(db, table, true, &error)) << error.toStdString();
    const QDateTime start(QDate(2026, 12, 17), QTime(10, 0));
    ASSERT_TRUE(db.transaction());
    for (int i = 0; i < rows; ++i)
        MeasurementSeries::appendRow(
            db, table, MeasurementSeries::rowAt(start.addSecs(i), QString::number(1000 - i), "12,0"), true);
    ASSERT_TRUE(db.commit());
}

void expectMemos(ReportTemplate &report, std::initializer_list<MemoCase> cases)
{
    for (const MemoCase &c : cases) {
        SCOPED_TRACE(c.memo);
        EXPECT_EQ(report.text(QString::fromUtf8(c.memo)).toStdString(), c.text);
    }
    EXPECT_TRUE(report.missingNames().isEmpty()) << report.missingNames().join(", ").toStdString();
}
