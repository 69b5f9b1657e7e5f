#include "RunHarness.h"

#include "common/AppSettings.h"
#include "data/Databases.h"

#include <QProcess>
#include <QSqlQuery>

// A run killed with SIGKILL in its test phase keeps every row it had acknowledged, and the file
// stays sound.
TEST_F(RunTest, AKilledRunKeepsEveryAcknowledgedRow)
{
    Databases.SQLConnectionMessungen.disconnect();
    for (const char *kind : {"water", "smallplant", "separator"}) {
        SCOPED_TRACE(kind);
        QProcess child;
        child.setProgram(QStringLiteral(RUN_WRITER_CHILD));
        child.setArguments({AppSettings.DataFolder, QString::fromLatin1(kind)});
        child.start();
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray output;
        while (output.count('\n') < 31 && child.state() == QProcess::Running)
            if (child.waitForReadyRead(10000))
                output += child.readAllStandardOutput();
        ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        output += child.readAllStandardOutput();

        QStringList lines = QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
        if (!output.endsWith('\n'))
            lines.removeLast(); // cut short by the kill: not acknowledged
        ASSERT_GE(lines.size(), 31);
        const QString table = lines.takeFirst().section(' ', 1);
        const qint64 acknowledged = lines.last().section(' ', 1).toLongLong();
        ASSERT_GT(acknowledged, 5);

        QString error;
        ASSERT_TRUE(Databases.SQLConnectionMessungen.connect(&error)) << error.toStdString();
        QSqlDatabase series = Databases.SQLConnectionMessungen.database();
        QSqlQuery query(series);
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next());
        EXPECT_EQ(query.value(0).toString(), QStringLiteral("ok"));
        const auto rows = MeasurementSeries::readRows(series, table, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_GE(rows.size(), acknowledged);
        query = QSqlQuery();
        series = QSqlDatabase();
        Databases.SQLConnectionMessungen.disconnect();
    }
}
