/*
 * Prepares a main database, settings with report number 17 and a finished test run, then lets
 * tests save or update a record and read back what was stored. Field contents are computed from
 * the field names, and expectedText repeats the same computation, so a value read from the wrong
 * control shows up as a mismatch. The run, device and settings values are shared globals that the
 * writer receives by no argument, so SetUp has to run before save or update.
 */
#include "RecordTestFixture.h"

#include "common/SharedState.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "data/SettingsFile.h"
#include "data/SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

void RecordTest::SetUp()
{
    DataTest::SetUp();
    connectMainFromTemplate();
    db = Databases.SQLConnection1.database();

    AppSettings.SettingsFolder = home.file(QStringLiteral(".config/Velkamo/PeloDP/"));
    // The folder has to exist before the settings file is written into it.
    QDir().mkpath(AppSettings.SettingsFolder);
    IniFile ini = SettingsFile::open();
    ASSERT_TRUE(SettingsKeys::writeFirstStartValues(ini));
    ASSERT_TRUE(SettingsFile::writeReportNumber(QStringLiteral("17")));
    // Held in memory as well as in the file, so a test can see whether either of them moved on.
    AppSettings.ReportNumber = QStringLiteral("17");

    TestRun.RecordingStartTime = QStringLiteral("08:00:00");
    TestRun.SettlingStartTime = QStringLiteral("08:05:00");
    TestRun.TestStartTime = QStringLiteral("08:10:00");
    TestRun.TestEndTime = QStringLiteral("08:40:00");
    TestRun.SettlingTimeActual = QStringLiteral("05:00");
    TestRun.Steps.TestAborted = true;
    // Gives all four probes values of their own number, such as 103,00 for probe 3, with common
    // losses and a failed verdict. Probe 1 is overwritten below, so this order must be kept.
    for (int n = 1; n <= 4; ++n) {
        TProbeRun &p = TestRun.Probes[n];
        p.RecordingStartMbar = QStringLiteral("10%1,00").arg(n);
        p.SettlingStartMbar = QStringLiteral("15%1,00").arg(n);
        p.TestStartTemperature = QStringLiteral("1%1,1").arg(n);
        p.TestEndTemperature = QStringLiteral("1%1,4").arg(n);
        p.CurrentMeasurementTable = QStringLiteral("17-12-2026_08:00:00_Sonde%1").arg(n);
        p.TestStartMbar = QStringLiteral("160,25");
        p.TestEndMbar = QStringLiteral("160");
        p.WaterLoss = 0.2468;
        p.AllowedLoss = 1.5;
        p.AllowedDropMbar = 2.25;
        p.TestPassed = false;
    }
    TProbeRun &p1 = TestRun.Probes[1];
    p1.CurrentMeasurementTable = QStringLiteral("17-12-2026_08:00:00");
    p1.TestStartMbar = QStringLiteral("152");
    p1.TestEndMbar = QStringLiteral("150,5");
    p1.WaterLoss = 12.3456;
    p1.AllowedLoss = 0.456;
    p1.AllowedDropMbar = 0.5;
    p1.TestPassed = true;
    LiveValues.GpsHorizontal = QStringLiteral("52,5200");
    LiveValues.GpsVertical = QStringLiteral("13,4050");
    DeviceLink.ProbeCount = 1;
    DeviceLink.ProbePresent[1] = true;
}

void RecordTest::fillFields(RecordKind kind)
{
    for (const QString &name : recordFieldNames(kind)) {
        // Text, position and date are all set under the same name, so whichever one the writer
        // reads is defined.
        fields.setText(name, name);
        fields.setItemIndex(name, indexFor(name));
        fields.setDate(name, dateFor(name));
    }
    // Must follow the loop, which may have put the field's own name here.
    fields.setText(QStringLiteral("EditPrüfnummer"), QStringLiteral("DP-17"));
}

// Adds up the character codes and maps the sum to 2 to 90, so 0, 1 and -1 never occur. ComboForm
// sums to 900; 900 % 89 + 2 = 12.
int indexFor(const QString &name)
{
    int sum = 0;
    for (const QChar c : name)
        sum += c.unicode();
    return sum % 89 + 2;
}

// Lies 6 to 270 days after 1 January 2026. EditAuftragsDatum has index 37, so 111 days later: 22
// April 2026.
QDate dateFor(const QString &name)
{
    return QDate(2026, 1, 1).addDays(indexFor(name) * 3);
}

SaveResult RecordTest::save(RecordKind kind)
{
    return TestRecordWriter::saveNewTest(kind, fields, progress, db);
}

SaveResult RecordTest::update(RecordKind kind)
{
    return TestRecordWriter::updateStoredTest(kind, fields, progress, db);
}

void RecordTest::exec(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    ASSERT_TRUE(query.prepare(statement)) << query.lastError().text().toStdString();
    for (const QVariant &value : values)
        query.addBindValue(value);
    ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
}

QVariant RecordTest::scalarOf(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    // A failed statement and an empty result both give an invalid QVariant, which countOf turns
    // into 0.
    if (!query.exec() || !query.next())
        return {};
    return query.value(0);
}

QList<QVariantMap> RecordTest::rowsOf(const QString &table)
{
    QList<QVariantMap> rows;
    QSqlQuery query(db);
    // Sorted by the first column, so callers can address rows by position. EXPECT is used because
    // ASSERT cannot return from a function with a result.
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(table)));
    while (query.next()) {
        QVariantMap row;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), query.value(i));
        rows.append(row);
    }
    return rows;
}

int RecordTest::countOf(const QString &table)
{
    return scalarOf(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
}

QString RecordTest::iniValue(const QString &section, const QString &key)
{
    return SettingsFile::open().readString(section, key);
}

QByteArray RecordTest::writePhoto(const QString &name, const QColor &color)
{
    const QString path = home.file(name);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    EXPECT_TRUE(image.save(path, "JPEG"));
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QString expectedText(const Expect &expect)
{
    switch (expect.kind) {
    case Expect::TextOf:
        return expect.value;
    case Expect::IndexOf:
        return QString::number(indexFor(expect.value));
    case Expect::DateOf:
        return TextForms::formatDate(dateFor(expect.value));
    case Expect::Literal:
        return expect.value;
    // Neither kind carries a value; callers must skip the first and replace the second by the
    // single-probe expectation.
    case Expect::NotInRow:
    case Expect::SameAsSingle:
        break;
    }
    return QString();
}
