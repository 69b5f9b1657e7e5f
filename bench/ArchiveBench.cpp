// The protocol archive and the start-up with a full database.
// - List load and search over 10,000 stored water tests, the grid model filled and sized as the
//   archive window does it. Goal: under 200 ms each.
// - The archive window painted while it lists an air test whose object type has 100,000
//   characters (each step of a re-issue's progress paints it). Goal: under 50 ms.
// - Start-up to the painted main window with 10,000 stored tests of each kind against an empty
//   database, measured alternately in one run. Goal: a ratio of no more than 1 (within noise).
// - Start-up with a 5 MB line in the settings file against a usual file. Goal: under 500 ms more.
// - "Protokoll erstellen" on a stored water test with a series of 3,600 rows and four 12-megapixel
//   photos, from the click to the written PDF. Goal: under 2 s.
// - "Protokoll erstellen" on a stored water test whose series has 86,400 rows (a day at a row a
//   second). Goal: under 1 s.
// - "Protokoll erstellen" and "Bericht anzeigen" on a stored water test whose series has 1,000,000
//   rows. Goal: under 5 s, resident memory under 150 MB.
// - "Protokoll erstellen" on a stored joint series whose joint has a series of 1,000,000 rows, and
//   on a stored separator test whose series has 1,000,000 rows. Goal: under 5 s, resident memory
//   under 150 MB.
// - "Protokoll erstellen" on a stored joint series of 10, 100 and 1,000 joints of 600 rows each; of
//   1,000 joints whose flow directions are stored as 100,000 characters each; of 100 joints whose
//   length has 32,767 digits. Goal: no stop over 250 ms, resident memory not growing with the
//   length of a text that prints as a fixed word, time and PDF size not growing with a length that
//   its cell cannot show.
// - A click on the joint in "Muffen auswählen" of a reopened joint series whose joint has a series
//   of 1,000,000 rows, until its curve is in the air window's chart. Goal: under 5 s, resident
//   memory under 150 MB.
//   In each of these the event loop never stops for more than 250 ms.
#include "CameraPhoto.h"
#include "ProcessMemory.h"

#include "airtest/MuffenAuswahlenForm.h"
#include "app/AppWindows.h"
#include "app/DataServices.h"
#include "app/HauptSeite.h"
#include "archive/ArchiveKinds.h"
#include "archive/ArchiveList.h"
#include "archive/ProtokolleAnsehenForm.h"
#include "common/AppSettings.h"
#include "common/SharedState.h"
#include "common/TextForms.h"
#include "data/DatabaseSchema.h"
#include "data/Databases.h"
#include "data/MeasurementSeries.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/dialogs/ModalOpener.h"
#include "testrun/ChartModel.h"
#include "testwindows/RunAdapters.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

namespace {

QApplication &application()
{
    static int argc = 1;
    static char name[] = "archive_bench";
    static char *argv[] = {name, nullptr};
    // Never destroyed: a static one would run Qt's database clean-up at exit after the database
    // registry itself is gone.
    static QApplication *app = new QApplication(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return *app;
}

// Boxes are answered at once and never wait for a user.
class SilentMessages final : public MessagePresenter {
public:
    int present(const MessageRequest &) override { return mrOk; }
};

// A data folder with the template main database; `perKind` records in each record table, every
// column filled with text of a typical length (photos left out).
QString dataFolder(QTemporaryDir &dir, int perKind)
{
    const QString folder = dir.path() + QLatin1Char('/');
    for (const char *file : {"PeloDP.db", "Sonden.db"}) {
        const QString db = folder + QString::fromUtf8(file);
        QFile::remove(db);
        QFile::copy(QStringLiteral(PELODP_TEMPLATE_DIR "/") + QString::fromUtf8(file), db);
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    }
    if (perKind == 0)
        return folder;
    AppSettings.DataFolder = folder;
    Databases.SQLConnection1.connect();
    QSqlDatabase main = Databases.SQLConnection1.database();
    main.transaction();
    for (int kind = 0; kind < ArchiveKinds::Count; ++kind) {
        const ArchiveKinds::KindInfo &k = ArchiveKinds::info(kind);
        const DatabaseSchema::Table *table = DatabaseSchema::mainTable(k.table);
        QStringList names, marks;
        for (const DatabaseSchema::Column &column : table->columns) {
            if (column.name == k.keyColumn || column.name.startsWith(QStringLiteral("Bild")))
                continue;
            names << DatabaseSchema::quoteIdentifier(column.name);
            marks << QStringLiteral("?");
        }
        QSqlQuery insert(main);
        insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(k.table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (int n = 0; n < perKind; ++n) {
            for (const QString &name : names) {
                if (name == QStringLiteral("\"AuftragsortBezeichnung\""))
                    insert.addBindValue(n % 2 ? QStringLiteral("Hafen Nord %1").arg(n)
                                              : QStringLiteral("Altstadt %1").arg(n));
                else if (name == QStringLiteral("\"Prufnummer\""))
                    insert.addBindValue(QStringLiteral("DP-%1").arg(n));
                else
                    insert.addBindValue(QStringLiteral("Wert %1").arg(n));
            }
            insert.exec();
        }
    }
    main.commit();
    Databases.SQLConnection1.disconnect();
    return folder;
}

struct ArchiveFixture {
    QTemporaryDir dir;
    SilentMessages messages;
    std::unique_ptr<TProtokolleAnsehenForm> form;

    ArchiveFixture()
    {
        application();
        setMessagePresenter(&messages);
        AppSettings.DataFolder = dataFolder(dir, 10000);
        Databases.SQLConnection1.connect();
        Databases.SQLConnectionMessungen.connect();
        form = std::make_unique<TProtokolleAnsehenForm>();
        form->resize(1366, 768);
        form->show();
    }
    ~ArchiveFixture()
    {
        form.reset();
        Databases.disconnectAll();
        setMessagePresenter(nullptr);
    }
};

void BM_ArchiveListOf10000WaterTests(benchmark::State &state)
{
    ArchiveFixture f;
    for (auto _ : state) {
        // The kind chosen anew: the list read, the grid filled and its columns sized.
        {
            const QSignalBlocker blocker(f.form->ComboPrüfungAnzeigen);
            f.form->ComboPrüfungAnzeigen->setCurrentIndex(ArchiveKinds::Air);
        }
        f.form->ComboPrüfungAnzeigen->setCurrentIndex(ArchiveKinds::Water);
        if (f.form->GridModel->rowCount() != 10000)
            state.SkipWithError("the list is not complete");
    }
    state.SetLabel("goal: under 200 ms");
}
BENCHMARK(BM_ArchiveListOf10000WaterTests)->Unit(benchmark::kMillisecond);

void BM_ArchiveSearchIn10000WaterTests(benchmark::State &state)
{
    ArchiveFixture f;
    f.form->ComboPrüfungAnzeigen->setCurrentIndex(ArchiveKinds::Water);
    bool odd = false;
    for (auto _ : state) {
        // Half of the records match.
        f.form->EditSuchfeld->setText(odd ? QStringLiteral("hafen") : QStringLiteral("Hafen"));
        odd = !odd;
        if (f.form->GridModel->rowCount() != 5000)
            state.SkipWithError("the search found the wrong rows");
    }
    state.SetLabel("goal: under 200 ms");
}
BENCHMARK(BM_ArchiveSearchIn10000WaterTests)->Unit(benchmark::kMillisecond);

void BM_ArchiveWindowPaintedWithAnObjectTypeOf100000Characters(benchmark::State &state)
{
    ArchiveFixture f;
    QSqlQuery insert(Databases.SQLConnection1.database());
    insert.prepare(QStringLiteral("INSERT INTO RohrPrufung (Prufnummer, PrufDatum, Objektart) VALUES (?, ?, ?)"));
    insert.addBindValue(QStringLiteral("DP-1"));
    insert.addBindValue(QStringLiteral("14.03.2021"));
    insert.addBindValue(QString(100000, QLatin1Char('x')));
    if (!insert.exec())
        state.SkipWithError("the record was not stored");
    {
        const QSignalBlocker blocker(f.form->ComboPrüfungAnzeigen);
        f.form->ComboPrüfungAnzeigen->setCurrentIndex(ArchiveKinds::Water);
    }
    f.form->ComboPrüfungAnzeigen->setCurrentIndex(ArchiveKinds::Air);
    for (auto _ : state) {
        // What each step of a re-issue's progress costs while the window stands behind it.
        const QPixmap painted = f.form->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
    state.SetLabel("goal: under 50 ms");
}
BENCHMARK(BM_ArchiveWindowPaintedWithAnObjectTypeOf100000Characters)->Unit(benchmark::kMillisecond);

// A desktop that opens nothing.
struct NoShell final : ShellBackend {
    bool openDocument(const QString &) override { return true; }
    bool startProgram(const QString &, const QStringList &) override { return false; }
};

// A camera photo's JPEG.
QByteArray cameraPhoto(int n)
{
    QRandomGenerator random(n);
    const QImage photo = cameraLikePhoto(random, n);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 92);
    return bytes;
}

// Writes the series `series` of `rows` readings a second apart from 10:00:00, one of them far above
// the rest, into the transaction its caller holds.
void writeSeries(const QString &series, int rows)
{
    QSqlDatabase measurements = Databases.SQLConnectionMessungen.database();
    MeasurementSeries::createTable(measurements, series, true);
    MeasurementSeries::RowWriter writer(measurements, series, true);
    const QDateTime start(QDate(2021, 3, 14), QTime(10, 0));
    for (int second = 0; second < rows; ++second) {
        const double mbar = second == rows / 3 ? 180.0 : 150.2 - 0.4 * second / rows;
        writer.append(
            MeasurementSeries::rowAt(start.addSecs(second), TextForms::formatFixed(mbar, 2), QStringLiteral("12,5")));
    }
}

// The series "14-03-2021_10:00:00" of `rows` readings (writeSeries).
QString storeSeries(int rows)
{
    const QString series = QStringLiteral("14-03-2021_10:00:00");
    QSqlDatabase measurements = Databases.SQLConnectionMessungen.database();
    measurements.transaction();
    writeSeries(series, rows);
    measurements.commit();
    return series;
}

// Stores a row of `table` with `columns` and returns its key.
QString insertRow(const QString &table, const QList<std::pair<const char *, QVariant>> &columns)
{
    QStringList names, marks;
    for (const auto &[name, value] : columns) {
        names << DatabaseSchema::quoteIdentifier(QString::fromUtf8(name));
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(Databases.SQLConnection1.database());
    insert.prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(DatabaseSchema::quoteIdentifier(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (const auto &[name, value] : columns)
        insert.addBindValue(value);
    insert.exec();
    return insert.lastInsertId().toString();
}

// A finished water test whose series holds `rows` readings (storeSeries); with `photos` four camera
// photos. Returns its key.
QString storeWaterTest(int rows, bool photos)
{
    const QString series = storeSeries(rows);
    const QDateTime start(QDate(2021, 3, 14), QTime(10, 0));

    QList<std::pair<const char *, QVariant>> columns = {
        {"Prufnummer", "DP-17"},
        {"PrufDatum", "14.03.2021"},
        {"Auftragsdatum", "13.03.2021"},
        {"Prufer", "Max Prüfer"},
        {"PrufNorm", "2"},
        {"AuftragsortBezeichnung", "Hafen Nord"},
        {"Objektart", "Schacht"},
        {"Kanalart", "0"},
        {"Grundwasser", "1"},
        {"MaterialSchacht", "Beton"},
        {"Vorfullzeit", "1"},
        {"FreispiegelbehalterJA", "-1"},
        {"SchachtForm", "0"},
        {"SchachtDurchmesser", "1000"},
        {"SchachtHohe", "1500"},
        {"SchachtEinstauhohe", "1500"},
        {"KonusJA", "1"},
        {"AusgleichringeJA", "1"},
        {"Start_Aufzeichnung", "10:00:00"},
        {"Start_Mbar_Aufzeichnung", "150,20"},
        {"Start_Beruhigungszeit", "10:00:05"},
        {"Start_Mbar_Beruhigung", "150,10"},
        {"Start_Prüfzeit", "10:10:00"},
        {"Start_Mbar_Prufung", "149,50"},
        {"Ende_Prüfzeit", TextForms::formatTime(start.addSecs(rows - 1).time())},
        {"Ende_Mbar_Prufung", "149,80"},
        {"Beruhigungszeit_Gesamt", "10:00"},
        {"Prufzeit_Gesamt", "49:59"},
        {"PrufungAbgebrochen", "0"},
        {"PrufungBestanden", "-1"},
        {"Wasserverlust_Gemessen", "0,123"},
        {"ToleranzMbar", "0,5"},
        {"Messdaten_TableName", series},
    };
    if (photos) {
        static const char *const photoColumns[] = {"Bild1", "Bild2", "Bild3", "Bild4"};
        for (int n = 1; n <= 4; ++n)
            columns.append({photoColumns[n - 1], cameraPhoto(n)});
    }
    return insertRow(QStringLiteral("WasserPrufung"), columns);
}

// A finished separator test whose series holds `rows` readings (storeSeries). Returns its key.
QString storeSeparatorTest(int rows)
{
    const QString series = storeSeries(rows);
    return insertRow(QStringLiteral("GIPrufung"), {
                                                      {"Prufnummer", "DP-17"},
                                                      {"PrufDatum", "14.03.2021"},
                                                      {"Auftragsdatum", "13.03.2021"},
                                                      {"Prufer", "Max Prüfer"},
                                                      {"PrufNorm", "0"},
                                                      {"Objektart", "Abscheider"},
                                                      {"Vorfüllzeit", "1"},
                                                      {"MitNachfüllen", "1"},
                                                      {"FormEinstieg1", "0"},
                                                      {"DurchmesserEinstieg1", "800"},
                                                      {"FormEinstieg2", "-1"},
                                                      {"FormEinstieg3", "-1"},
                                                      {"Start_Aufzeichnung", "10:00:00"},
                                                      {"Mbar_Aufzeichnung", "150,20"},
                                                      {"Start_Beruhigungszeit", "10:00:05"},
                                                      {"Start_Mbar_Beruhigung", "150,10"},
                                                      {"Start_Prüfzeit", "10:10:00"},
                                                      {"Start_Mbar_Prufung", "149,50"},
                                                      {"Ende_Prüfzeit", "10:40:00"},
                                                      {"Ende_Mbar_Prufung", "149,00"},
                                                      {"Beruhigungszeit_Gesamt", "10:00"},
                                                      {"Prufzeit_Gesamt", "30:00"},
                                                      {"PrufungAbgebrochen", "0"},
                                                      {"PrufungBestanden", "-1"},
                                                      {"Wasserverlust_Soll", "0,025"},
                                                      {"Wasserverlust_Ist", "0,256"},
                                                      {"ToleranzMbar", "0,8"},
                                                      {"Messdaten_TableName", series},
                                                  });
}

// A joint series of `joints` joints, each of whose series holds `rows` readings (writeSeries), each
// joint's flow direction stored as `direction`, and the series' air record with the length
// `length`, all written in one transaction. Returns the air record's key.
QString storeJointSeries(int joints, int rows, const QString &direction = QStringLiteral("1"),
                         const QString &length = QStringLiteral("25,5"))
{
    QSqlDatabase main = Databases.SQLConnection1.database();
    QSqlDatabase measurements = Databases.SQLConnectionMessungen.database();
    main.transaction();
    measurements.transaction();
    for (int joint = 1; joint <= joints; ++joint) {
        const QString series =
            MeasurementSeries::tableName(QDateTime(QDate(2021, 3, 14), QTime(10, 0)).addSecs(joint - 1));
        writeSeries(series, rows);
        insertRow(QStringLiteral("MuffenPrüfung"), {
                                                       {"RohrprüfungsNummer", "DP-1714.03.2021"},
                                                       {"MuffeNr", QString::number(joint)},
                                                       {"Meterzahl", "1,5"},
                                                       {"Vorbereitungszeit", "10:00:00"},
                                                       {"MbarVorbereitung", "0"},
                                                       {"StartBeruhigungszeit", "10:02:00"},
                                                       {"StartMbarBeruhigung", "112"},
                                                       {"StartPrüfzeit", "10:05:00"},
                                                       {"StartMbar", "110"},
                                                       {"EndPrüfzeit", "10:10:00"},
                                                       {"EndMbar", "109"},
                                                       {"PrüfungBestanden", "-1"},
                                                       {"PrüfungAbgebrochen", "0"},
                                                       {"Druckverlust", "1"},
                                                       {"Beruhigungszeit_IST", "03:00"},
                                                       {"Prüfzeit_IST", "00:05:00"},
                                                       {"Fließrichtung", direction},
                                                       {"MessTableName", series},
                                                   });
    }
    const QString key = insertRow(QStringLiteral("RohrPrufung"), {
                                                                     {"Prufnummer", "DP-17"},
                                                                     {"PrufDatum", "14.03.2021"},
                                                                     {"Auftragsdatum", "13.03.2021"},
                                                                     {"Prufer", "Max Prüfer"},
                                                                     {"Prufnorm", "6"},
                                                                     {"Kanalart", "1"},
                                                                     {"Grundwasser", "1"},
                                                                     {"Nennweite", "200"},
                                                                     {"Lange", length},
                                                                     {"PrufdruckSOLL", "100"},
                                                                     {"DruckabfallSOLL", "15"},
                                                                     {"BeruhigungszeitSOLL", "05:00"},
                                                                     {"PrufzeitSOLL", "01:30"},
                                                                     {"PackerMitKern", "0"},
                                                                 });
    measurements.commit();
    main.commit();
    return key;
}

// A data folder holding one stored water test, made once for the whole program: a million rows
// take long to write.
struct StoredWaterTest {
    QTemporaryDir dir;
    QString folder;
    QString key;
    int kind = ArchiveKinds::Water;
};

// The data folder that `store` fills, made once for the whole program under `name`.
const StoredWaterTest &storedTest(const QString &name, int kind, const std::function<QString()> &store)
{
    static std::map<QString, std::unique_ptr<StoredWaterTest>> made;
    std::unique_ptr<StoredWaterTest> &test = made[name];
    if (!test) {
        test = std::make_unique<StoredWaterTest>();
        test->folder = dataFolder(test->dir, 0);
        test->kind = kind;
        AppSettings.DataFolder = test->folder;
        Databases.SQLConnection1.connect();
        Databases.SQLConnectionMessungen.connect();
        test->key = store();
        Databases.disconnectAll();
    }
    return *test;
}

const StoredWaterTest &storedWaterTest(int rows, bool photos, int kind = ArchiveKinds::Water)
{
    return storedTest(QStringLiteral("%1 rows, photos %2, kind %3").arg(rows).arg(photos).arg(kind), kind, [=] {
        return kind == ArchiveKinds::Separator ? storeSeparatorTest(rows)
               : kind == ArchiveKinds::Air     ? storeJointSeries(1, rows)
                                               : storeWaterTest(rows, photos);
    });
}

// A joint series of `joints` joints of ten minutes at a reading a second (storeJointSeries), each
// flow direction a text of `directionLength` characters, the length one of `lengthLength` digits.
const StoredWaterTest &storedJointSeries(int joints, int directionLength, int lengthLength)
{
    return storedTest(
        QStringLiteral("%1 joints, direction %2, length %3").arg(joints).arg(directionLength).arg(lengthLength),
        ArchiveKinds::Air, [=] {
            return storeJointSeries(joints, 600, QString(directionLength, QLatin1Char('x')),
                                    QString(lengthLength, QLatin1Char('9')));
        });
}

// The longest time the event loop did not run between start() and stop(): a timer that should
// fire every few milliseconds measures the gaps between its firings.
class EventLoopWatch {
public:
    EventLoopWatch()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { lap(); });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop()
    {
        lap();
        m_timer.stop();
    }
    double longestStopMs() const { return m_longest / 1e6; }

private:
    void lap()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// The archive window over the data folder of `test`, its water tests listed, as the user opens it.
struct ArchiveWindows {
    SilentMessages messages;
    NoShell shell;
    QTemporaryDir protocols;
    QString key;

    explicit ArchiveWindows(const StoredWaterTest &test)
        : key(test.key)
    {
        application();
        setMessagePresenter(&messages);
        setShellBackend(&shell);
        AppSettings.DataFolder = test.folder;
        AppSettings.ProtocolFolder = protocols.path() + QLatin1Char('/');
        createAppWindows();
        Databases.SQLConnection1.connect();
        Databases.SQLConnectionMessungen.connect();
        ProtokolleAnsehenForm->show();
        ProtokolleAnsehenForm->ComboPrüfungAnzeigen->setCurrentIndex(test.kind);
    }
    ~ArchiveWindows()
    {
        setModalHook({});
        Databases.disconnectAll();
        destroyAppWindows();
        setShellBackend(nullptr);
        setMessagePresenter(nullptr);
    }
    // The PDFs written into the protocol folder.
    QStringList pdfs() const { return QDir(protocols.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files); }
    void removePdfs() const
    {
        for (const QString &name : pdfs())
            QFile::remove(protocols.filePath(name));
    }
};

// "Protokoll erstellen" on the stored test, each time from the click to the written PDF.
void reissueBenchmark(benchmark::State &state, const StoredWaterTest &test, const char *goal)
{
    application();
    ArchiveWindows archive(test);
    EventLoopWatch watch;
    double peakMb = 0.0;
    qint64 pdfBytes = 0;
    for (auto _ : state) {
        archive.removePdfs();
        SelectedProtocolId = archive.key;
        resetPeakResident();
        watch.start();
        ProtokolleAnsehenForm->ButtonProtokollErstellen->click();
        watch.stop();
        peakMb = std::max(peakMb, processMegabytes("VmHWM"));
        if (archive.pdfs().size() != 1)
            state.SkipWithError("no protocol was written");
        else
            pdfBytes = QFileInfo(archive.protocols.filePath(archive.pdfs().first())).size();
    }
    state.counters["longest_stop_ms"] = watch.longestStopMs();
    state.counters["peak_resident_MB"] = peakMb;
    state.counters["pdf_MB"] = double(pdfBytes) / 1e6;
    state.SetLabel(goal);
}

void reissueBenchmark(benchmark::State &state, int rows, bool photos, const char *goal, int kind = ArchiveKinds::Water)
{
    application();
    reissueBenchmark(state, storedWaterTest(rows, photos, kind), goal);
}

void BM_ReissueOfAWaterProtocolWithLongSeriesAndCameraPhotos(benchmark::State &state)
{
    reissueBenchmark(state, 3600, true, "goal: under 2 s");
}
BENCHMARK(BM_ReissueOfAWaterProtocolWithLongSeriesAndCameraPhotos)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReissueOfAWaterProtocolWithA24HourSeries(benchmark::State &state)
{
    reissueBenchmark(state, 86400, false, "goal: under 1 s, longest stop under 250 ms");
}
BENCHMARK(BM_ReissueOfAWaterProtocolWithA24HourSeries)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReissueOfAWaterProtocolWithAMillionRowSeries(benchmark::State &state)
{
    reissueBenchmark(state, 1000000, false, "goal: under 5 s, peak resident under 150 MB, longest stop under 250 ms");
}
BENCHMARK(BM_ReissueOfAWaterProtocolWithAMillionRowSeries)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReissueOfAJointSeriesWithAMillionRowJoint(benchmark::State &state)
{
    reissueBenchmark(state, 1000000, false, "goal: under 5 s, peak resident under 150 MB, longest stop under 250 ms",
                     ArchiveKinds::Air);
}
BENCHMARK(BM_ReissueOfAJointSeriesWithAMillionRowJoint)->Unit(benchmark::kMillisecond)->Iterations(2);

// A joint series of short joints (600 readings each) builds its pages while the window keeps being
// drawn, and holds no more than its pages need.
void BM_ReissueOfAJointSeries(benchmark::State &state)
{
    application();
    reissueBenchmark(state, storedJointSeries(int(state.range(0)), 1, 4), "goal: longest stop under 250 ms");
}
BENCHMARK(BM_ReissueOfAJointSeries)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each joint's flow direction stored as 100,000 characters, which print as "Gegen".
void BM_ReissueOfAJointSeriesWithLongFlowDirections(benchmark::State &state)
{
    application();
    reissueBenchmark(state, storedJointSeries(int(state.range(0)), 100000, 4),
                     "goal: peak resident as with a short direction, longest stop under 250 ms");
}
BENCHMARK(BM_ReissueOfAJointSeriesWithLongFlowDirections)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The series' length of 32,767 digits, printed on every joint page.
void BM_ReissueOfAJointSeriesWithALongLength(benchmark::State &state)
{
    application();
    reissueBenchmark(state, storedJointSeries(int(state.range(0)), 1, 32767),
                     "goal: time and PDF size as with a usual length");
}
BENCHMARK(BM_ReissueOfAJointSeriesWithALongLength)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadOfAMillionRowJointIntoTheAirWindow(benchmark::State &state)
{
    application();
    ArchiveWindows archive(storedWaterTest(1000000, false, ArchiveKinds::Air));
    ChartModel chart;
    ChartModelRunSink sink({&chart});
    TMuffenAuswahlenForm selection;
    selection.hooks.key = [] { return QStringLiteral("DP-1714.03.2021"); };
    selection.hooks.chart = [&sink]() -> RunChartSink * { return &sink; };
    selection.StringGridFüllen();
    EventLoopWatch watch;
    double peakMb = 0.0;
    for (auto _ : state) {
        resetPeakResident();
        watch.start();
        selection.StringGrid1Click(0);
        watch.stop();
        peakMb = std::max(peakMb, processMegabytes("VmHWM"));
        if (chart.data().curve.isEmpty())
            state.SkipWithError("no curve was drawn");
    }
    state.counters["longest_stop_ms"] = watch.longestStopMs();
    state.counters["peak_resident_MB"] = peakMb;
    state.counters["curve_points"] = double(chart.data().curve.size());
    state.SetLabel("goal: under 5 s, peak resident under 150 MB, longest stop under 250 ms");
}
BENCHMARK(BM_LoadOfAMillionRowJointIntoTheAirWindow)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReissueOfASeparatorProtocolWithAMillionRowSeries(benchmark::State &state)
{
    reissueBenchmark(state, 1000000, false, "goal: under 5 s, peak resident under 150 MB, longest stop under 250 ms",
                     ArchiveKinds::Separator);
}
BENCHMARK(BM_ReissueOfASeparatorProtocolWithAMillionRowSeries)->Unit(benchmark::kMillisecond)->Iterations(2);

// "Bericht anzeigen" on the stored test, from the click until the user closes the shown window.
void BM_ReopenOfAWaterTestWithAMillionRowSeries(benchmark::State &state)
{
    application();
    ArchiveWindows archive(storedWaterTest(1000000, false));
    EventLoopWatch watch;
    double peakMb = 0.0;
    bool opened = false;
    setModalHook([&opened](QDialog *dialog) {
        if (dialog == WasserPrufungHauptForm) {
            opened = true;
            dialog->show();
            QCoreApplication::processEvents(); // the window and its chart painted
            WasserPrufungHauptForm->closeWindow();
        }
        return 0;
    });
    for (auto _ : state) {
        opened = false;
        SelectedProtocolId = archive.key;
        resetPeakResident();
        watch.start();
        ProtokolleAnsehenForm->ButtonBerichtAnzeigen->click();
        watch.stop();
        peakMb = std::max(peakMb, processMegabytes("VmHWM"));
        if (!opened)
            state.SkipWithError("the window did not open");
    }
    state.counters["longest_stop_ms"] = watch.longestStopMs();
    state.counters["peak_resident_MB"] = peakMb;
    state.SetLabel("goal: under 5 s, peak resident under 150 MB, longest stop under 250 ms");
}
BENCHMARK(BM_ReopenOfAWaterTestWithAMillionRowSeries)->Unit(benchmark::kMillisecond)->Iterations(2);

// From creating the windows to the start-up run after the main window's first paint; negative when
// the start-up did not finish within 30 s.
double startupMs(const QString &folder, const QString &settingsFolder)
{
    qputenv("HOME", settingsFolder.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (settingsFolder + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DOCUMENTS_DIR", folder.toLocal8Bit());
    QElapsedTimer timer;
    timer.start();
    createAppWindows();
    connectDataServices(HauptForm);
    HauptForm->UnpaintedStartupDelayMs = 0;
    // The start-up copies its templates from the program folder and opens the data folder.
    HauptForm->StartupServices.copyTemplateFiles = [] {};
    HauptForm->StartupServices.openDatabases = [folder] {
        AppSettings.DataFolder = folder;
        Databases.openAtStart();
    };
    HauptForm->show();
    const bool done = QTest::qWaitFor([] { return HauptForm->startupDone(); }, 30000);
    const double ms = done ? timer.nsecsElapsed() / 1e6 : -1.0;
    HauptForm->hide();
    Databases.disconnectAll();
    destroyAppWindows();
    return ms;
}

void BM_StartupWith10000TestsOfEachKindAgainstEmpty(benchmark::State &state)
{
    application();
    SilentMessages messages;
    setMessagePresenter(&messages);
    QTemporaryDir emptyDir, fullDir, home;
    const QString empty = dataFolder(emptyDir, 0);
    const QString full = dataFolder(fullDir, 10000);
    double emptyTotal = 0.0, fullTotal = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const double emptyMs = startupMs(empty, home.path());
        const double fullMs = startupMs(full, home.path());
        if (emptyMs < 0 || fullMs < 0) {
            state.SkipWithError("the start-up did not finish within 30 s");
            break;
        }
        emptyTotal += emptyMs;
        fullTotal += fullMs;
        ++runs;
    }
    state.counters["empty_ms"] = emptyTotal / runs;
    state.counters["full_ms"] = fullTotal / runs;
    state.counters["ratio"] = fullTotal / emptyTotal;
    state.SetLabel("goal: ratio not above 1 (within noise)");
    setMessagePresenter(nullptr);
}
BENCHMARK(BM_StartupWith10000TestsOfEachKindAgainstEmpty)->Unit(benchmark::kMillisecond)->Iterations(5);

// The start-up with a settings file that holds every key, and with the same file plus a foreign
// key whose value is 5 MB long (as a broken editor or disk may leave it), measured alternately.
// The start-up reads the file once, so the line costs one reading.
void BM_StartupWithAHugeLineInTheSettingsFile(benchmark::State &state)
{
    application();
    SilentMessages messages;
    setMessagePresenter(&messages);
    QTemporaryDir dataDir, home;
    const QString data = dataFolder(dataDir, 0);
    const QByteArray usual = "[System]\nBerichtsnummer=12\nKTV=1\nQVLTKali=13.0\nHysterese=3\nCal1=01.02.2020\n"
                             "Cal2=01.02.2021\nDAC10=12\nDAC50=55\nDAC100=110\nDAC200=220\nDebug=false\n"
                             "[Update]\nOnStart=0\n[COM]\nZNR=2\n[LetzterKunde]\nBezeichnung=Stadtwerke\n";
    const QByteArray huge = usual + "Notiz=" + QByteArray(5 * 1024 * 1024, 'x') + "\n";
    const QString ini = home.filePath(QStringLiteral(".config/Velkamo/PeloDP/PeloDP.ini"));
    QDir().mkpath(QFileInfo(ini).path());
    const auto startWith = [&](const QByteArray &content) {
        QFile file(ini);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        file.close();
        resetSharedState();
        return startupMs(data, home.path());
    };
    double usualTotal = 0.0, hugeTotal = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const double usualMs = startWith(usual);
        const double hugeMs = startWith(huge);
        if (usualMs < 0 || hugeMs < 0) {
            state.SkipWithError("the start-up did not finish within 30 s");
            break;
        }
        usualTotal += usualMs;
        hugeTotal += hugeMs;
        ++runs;
    }
    state.counters["usual_ms"] = usualTotal / runs;
    state.counters["huge_line_ms"] = hugeTotal / runs;
    state.SetLabel("goal: the huge line adds under 500 ms");
    setMessagePresenter(nullptr);
}
BENCHMARK(BM_StartupWithAHugeLineInTheSettingsFile)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
