// The protocol archive and the start-up with a full database.
// - List load and search over 10,000 stored water tests, the grid model filled and sized as the
//   archive window does it. Goal: under 200 ms each.
// - Start-up to the painted main window with 10,000 stored tests of each kind against an empty
//   database, measured alternately in one run. Goal: a ratio of no more than 1 (within noise).
#include "app/AppWindows.h"
#include "app/DataServices.h"
#include "app/HauptSeite.h"
#include "archive/ArchiveKinds.h"
#include "archive/ArchiveList.h"
#include "archive/ProtokolleAnsehenForm.h"
#include "common/AppSettings.h"
#include "common/SharedState.h"
#include "data/DatabaseSchema.h"
#include "data/Databases.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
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

// From creating the windows to the start-up run after the main window's first paint.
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
    QTest::qWaitFor([] { return HauptForm->startupDone(); }, 30000);
    const double ms = timer.nsecsElapsed() / 1e6;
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
        emptyTotal += startupMs(empty, home.path());
        fullTotal += startupMs(full, home.path());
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
