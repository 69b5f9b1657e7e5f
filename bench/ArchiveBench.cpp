// The protocol archive and the start-up with a full database.
// - List load and search over 10,000 stored water tests, the grid model filled and sized as the
//   archive window does it. Goal: under 200 ms each.
// - Start-up to the painted main window with 10,000 stored tests of each kind against an empty
//   database, measured alternately in one run. Goal: a ratio of no more than 1 (within noise).
// - "Protokoll erstellen" on a stored water test with a series of 3,600 rows and four 12-megapixel
//   photos, from the click to the written PDF. Goal: under 2 s.
#include "CameraPhoto.h"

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

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <benchmark/benchmark.h>

namespace {

QApplication &application()
{
    static int argc = 1;
    static char name[] = "archive_bench";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return app;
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

// A finished water test of an hour with four camera photos; returns its key.
QString storeLongWaterTest()
{
    const QString series = QStringLiteral("14-03-2021_10:00:00");
    QSqlDatabase measurements = Databases.SQLConnectionMessungen.database();
    MeasurementSeries::createTable(measurements, series, true);
    measurements.transaction();
    MeasurementSeries::RowWriter writer(measurements, series, true);
    const QDateTime start(QDate(2021, 3, 14), QTime(10, 0));
    for (int second = 0; second < 3600; ++second)
        writer.append(MeasurementSeries::rowAt(
            start.addSecs(second), TextForms::formatFixed(150.2 - 0.4 * second / 3600.0, 2), QStringLiteral("12,5")));
    measurements.commit();

    const QList<std::pair<const char *, QVariant>> columns = {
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
        {"Ende_Prüfzeit", "10:59:59"},
        {"Ende_Mbar_Prufung", "149,80"},
        {"Beruhigungszeit_Gesamt", "10:00"},
        {"Prufzeit_Gesamt", "49:59"},
        {"PrufungAbgebrochen", "0"},
        {"PrufungBestanden", "-1"},
        {"Wasserverlust_Gemessen", "0,123"},
        {"ToleranzMbar", "0,5"},
        {"Messdaten_TableName", series},
        {"Bild1", cameraPhoto(1)},
        {"Bild2", cameraPhoto(2)},
        {"Bild3", cameraPhoto(3)},
        {"Bild4", cameraPhoto(4)},
    };
    QStringList names, marks;
    for (const auto &[name, value] : columns) {
        names << DatabaseSchema::quoteIdentifier(QString::fromUtf8(name));
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(Databases.SQLConnection1.database());
    insert.prepare(QStringLiteral("INSERT INTO WasserPrufung (%1) VALUES (%2)")
                       .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (const auto &[name, value] : columns)
        insert.addBindValue(value);
    insert.exec();
    return insert.lastInsertId().toString();
}

void BM_ReissueOfAWaterProtocolWithLongSeriesAndCameraPhotos(benchmark::State &state)
{
    application();
    SilentMessages messages;
    setMessagePresenter(&messages);
    NoShell shell;
    setShellBackend(&shell);
    QTemporaryDir dir;
    AppSettings.DataFolder = dataFolder(dir, 0);
    AppSettings.ProtocolFolder = dir.path() + QStringLiteral("/Protokolle/");
    QDir().mkpath(AppSettings.ProtocolFolder);
    createAppWindows();
    Databases.SQLConnection1.connect();
    Databases.SQLConnectionMessungen.connect();
    const QString key = storeLongWaterTest();
    ProtokolleAnsehenForm->show();
    ProtokolleAnsehenForm->ComboPrüfungAnzeigen->setCurrentIndex(ArchiveKinds::Water);
    const QString pdf =
        AppSettings.ProtocolFolder + QStringLiteral("DP-17_14.03.2021_DIN EN 1610 Schacht v. 2015-12_.pdf");
    for (auto _ : state) {
        QFile::remove(pdf);
        SelectedProtocolId = key;
        ProtokolleAnsehenForm->ButtonProtokollErstellen->click();
        if (!QFile::exists(pdf))
            state.SkipWithError("no protocol was written");
    }
    state.SetLabel("goal: under 2 s");
    Databases.disconnectAll();
    destroyAppWindows();
    setShellBackend(nullptr);
    setMessagePresenter(nullptr);
}
BENCHMARK(BM_ReissueOfAWaterProtocolWithLongSeriesAndCameraPhotos)->Unit(benchmark::kMillisecond)->Iterations(3);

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

} // namespace
