#include "LocalHttpServer.h"
#include "MainWindowStart.h"
#include "ScriptedMessages.h"
#include "TempHome.h"

#include "airtest/PeloHDHauptForm.h"
#include "app/AppWindows.h"
#include "app/DataServices.h"
#include "app/HauptSeite.h"
#include "app/InstallerDownload.h"
#include "app/ManualDownload.h"
#include "app/OmlineUpdateForm.h"
#include "app/UpdateCheck.h"
#include "app/UpdateServices.h"
#include "app/UpdateTransfer.h"
#include "common/AppSettings.h"
#include "common/DebugLog.h"
#include "data/Databases.h"
#include "data/SettingsFile.h"
#include "platform/Shell.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/ProgressDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <sodium.h>

namespace {

const UpdateVersion Installed{2, 3, 221, QString()};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QString CatalogueTable = QStringLiteral("CREATE TABLE Sonden (SondeSN TEXT, Hersteller TEXT, Typ TEXT, "
                                              "KalibriertAm TEXT, KalibrierungBis TEXT)");

// An SQLite file made by `createTable`; the catalogue table gets one probe `serial`.
QByteArray sqliteFile(const QString &folder, const QString &serial, const QString &createTable = CatalogueTable)
{
    const QString path = QDir(folder).filePath(QStringLiteral("made-") + serial + QStringLiteral(".db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        query.exec(createTable);
        if (createTable == CatalogueTable) {
            query.prepare(QStringLiteral("INSERT INTO Sonden (SondeSN) VALUES (?)"));
            query.addBindValue(serial);
            query.exec();
        }
        // Enough rows for several pages, so a cut-off file misses pages.
        query.exec(QStringLiteral("CREATE TABLE Fuellung (x TEXT)"));
        query.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                  "INSERT INTO Fuellung SELECT hex(randomblob(40)) FROM n"));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    const QByteArray bytes = readFile(path);
    QFile::remove(path);
    return bytes;
}

QString probeInCatalogue()
{
    QSqlQuery query(Databases.SQLConnectionSonden.database());
    return query.exec(QStringLiteral("SELECT SondeSN FROM Sonden")) && query.next() ? query.value(0).toString()
                                                                                    : QString();
}

struct KeyPair {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    KeyPair() { crypto_sign_keypair(publicKey, secretKey); }
    QByteArray publicBytes() const { return QByteArray(reinterpret_cast<const char *>(publicKey), sizeof publicKey); }
    QByteArray sign(const QByteArray &message) const
    {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char *>(message.constData()),
                             static_cast<unsigned long long>(message.size()), secretKey);
        return QByteArray(reinterpret_cast<const char *>(signature), sizeof signature);
    }
};

struct RecordingShell final : ShellBackend {
    QStringList opened;
    QStringList started;
    QList<QStringList> arguments;
    QStringList folders;
    bool openDocument(const QString &path) override
    {
        opened.append(path);
        return true;
    }
    bool startProgram(const QString &program, const QStringList &args) override
    {
        return startProgramIn(program, args, QString());
    }
    bool startProgramIn(const QString &program, const QStringList &args, const QString &folder) override
    {
        started.append(program);
        arguments.append(args);
        folders.append(folder);
        return true;
    }
};

// The time without a byte that ends a stalled transfer, for one test.
class TransferTimeout {
public:
    explicit TransferTimeout(int milliseconds)
        : m_previous(UpdateTransfer::timeoutMs())
    {
        UpdateTransfer::setTimeoutMs(milliseconds);
    }
    ~TransferTimeout() { UpdateTransfer::setTimeoutMs(m_previous); }

private:
    int m_previous;
};

} // namespace

TEST(UpdateVersionTest, ServerTextsAreReadAsMajorMinorBuildAndComparedFieldByField)
{
    struct Case {
        QString text;
        bool valid;
        QString shown;
        UpdateVersion installed;
        bool newer;
    };
    const Case cases[] = {
        {QStringLiteral("23221"), true, QStringLiteral("2.3.221"), Installed, false},
        {QStringLiteral("23222"), true, QStringLiteral("2.3.222"), Installed, true},
        {QStringLiteral("23220"), true, QStringLiteral("2.3.220"), Installed, false},
        {QStringLiteral("23222\r\n"), true, QStringLiteral("2.3.222"), Installed, true},
        // Joined digits would say 241 < 23999.
        {QStringLiteral("241"), true, QStringLiteral("2.4.1"), UpdateVersion{2, 3, 999, QString()}, true},
        {QStringLiteral("2399"), true, QStringLiteral("2.3.99"), Installed, false},
        {QStringLiteral("230222"), true, QStringLiteral("2.3.0222"), Installed, true},
        {QStringLiteral(""), false, {}, Installed, false},
        {QStringLiteral("23"), false, {}, Installed, false},
        {QStringLiteral("2.3.222"), false, {}, Installed, false},
        {QStringLiteral("<html>23222</html>"), false, {}, Installed, false},
        {QStringLiteral("-23222"), false, {}, Installed, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<UpdateVersion> version = UpdateVersion::fromServerText(c.text);
        ASSERT_EQ(version.has_value(), c.valid);
        if (!version)
            continue;
        EXPECT_EQ(version->displayText(), c.shown);
        EXPECT_EQ(*version > c.installed, c.newer);
    }
    EXPECT_EQ(Installed.number(), QStringLiteral("23221"));
    EXPECT_EQ(Installed.displayText(), QStringLiteral("2.3.221"));
}

// The start-up check against a local server, with the old catalogue open as after the start-up.
class UpdateCheckTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        dataFolder = home.file(QStringLiteral("Documents/Velkamo/PeloDP/"));
        QDir().mkpath(dataFolder);
        AppSettings.DataFolder = dataFolder;
        oldCatalogue = sqliteFile(dataFolder, QStringLiteral("ALT"));
        writeFile(catalogue(), oldCatalogue);
        ASSERT_TRUE(Databases.SQLConnectionSonden.connect());
        check.showOffer = [this](const UpdateOffer &offer) { offers.append(offer); };
    }
    void TearDown() override { Databases.disconnectAll(); }

    QString catalogue() const { return dataFolder + QStringLiteral("Sonden.db"); }
    void serveAll(const QByteArray &version, const QByteArray &newCatalogue)
    {
        server.answer(QStringLiteral("/PLO_Version.txt"), version);
        server.answer(QStringLiteral("/Sonden.db"), newCatalogue);
        server.answer(QStringLiteral("/PLO_Update_Info.txt"), QByteArrayLiteral("Neue Prüfnormen"));
    }
    void run(const QString &root, const UpdateVersion &installed = Installed)
    {
        check.start(root, installed);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !check.isRunning(); }, 60000));
    }
    QStringList filesInDataFolder() const { return QDir(dataFolder).entryList(QDir::Files, QDir::Name); }

    QString dataFolder;
    QByteArray oldCatalogue;
    LocalHttpServer server;
    ScriptedMessages messages;
    UpdateCheck check;
    QList<UpdateOffer> offers;
};

TEST_F(UpdateCheckTest, SameVersionReplacesTheCatalogueWhileItStaysConnectedAndOffersNothing)
{
    serveAll("23221", sqliteFile(home.path(), QStringLiteral("NEU")));
    const QFileDevice::Permissions access = QFile::permissions(catalogue());
    check.start(server.root(), Installed);
    // The start-up goes on writing its own lines while the check runs.
    DebugLog::add(QStringLiteral("Datenbanken.........Erfolg"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !check.isRunning(); }, 60000));

    EXPECT_EQ(DebugLog::lines(),
              (QStringList{"Programmversion für Update.........23221",
                           "Überprüfe Versionsnummer mit Server..........Erfolg", "Datenbanken.........Erfolg",
                           "Lade Sonden.db..........Erfolg", "Neue ProgrammVersion.............23221"}));
    EXPECT_EQ(server.requests(),
              (QStringList{"/PLO_Version.txt", "/Sonden.db", "/PLO_Version.txt", "/PLO_Update_Info.txt"}));
    EXPECT_TRUE(offers.isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
    ASSERT_TRUE(Databases.SQLConnectionSonden.connected());
    EXPECT_EQ(probeInCatalogue(), QStringLiteral("NEU"));
    EXPECT_EQ(filesInDataFolder(), QStringList{"Sonden.db"}); // no temporary file left
    EXPECT_EQ(QFile::permissions(catalogue()), access);
}

TEST_F(UpdateCheckTest, NewerVersionIsOfferedWithBothVersionTextsAndTheInformation)
{
    serveAll("23222\n", sqliteFile(home.path(), QStringLiteral("NEU")));
    run(server.root());

    ASSERT_EQ(offers.size(), 1);
    EXPECT_EQ(offers[0].installed.displayText(), QStringLiteral("2.3.221"));
    EXPECT_EQ(offers[0].offered.displayText(), QStringLiteral("2.3.222"));
    EXPECT_EQ(offers[0].info, QStringLiteral("Neue Prüfnormen"));
}

TEST_F(UpdateCheckTest, UnreachableServerGivesTwoLogLinesAndSkipsTheRest)
{
    struct Case {
        const char *name;
        QString root;
    };
    LocalHttpServer notFound; // answers every path with 404
    QString closedPort;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    }
    const Case cases[] = {
        {"no server set", QString()},
        {"not an http address", QStringLiteral("ftp://127.0.0.1/")},
        {"nothing listens", closedPort},
        {"error answer", notFound.root()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DebugLog::clear();
        run(c.root);
        EXPECT_EQ(DebugLog::lines(),
                  (QStringList{"Programmversion für Update.........23221",
                               "Überprüfe Versionsnummer mit Server..........Verbindung fehlgeschlagen"}));
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_TRUE(offers.isEmpty());
    }
    EXPECT_EQ(notFound.requests(), QStringList{"/PLO_Version.txt"});
    EXPECT_EQ(readFile(catalogue()), oldCatalogue);
}

TEST_F(UpdateCheckTest, CatalogueThatIsNotCompleteOrNoCatalogueLeavesTheOldOneByteForByte)
{
    const QByteArray good = sqliteFile(home.path(), QStringLiteral("NEU"));
    struct Case {
        const char *name;
        LocalHttpServer::Answer answer;
    };
    const Case cases[] = {
        {"connection closed early", {200, good, -1, good.size() / 2}},
        {"cut off, no size announced", {200, good.left(good.size() / 2), -2}},
        {"garbage", {200, QByteArray(8192, 'x')}},
        {"html page", {200, "<html><body>Wartung</body></html>"}},
        {"empty", {200, QByteArray()}},
        {"database without the table Sonden",
         {200, sqliteFile(home.path(), QStringLiteral("X"), QStringLiteral("CREATE TABLE Andere (x TEXT)"))}},
        {"table Sonden without the columns read",
         {200, sqliteFile(home.path(), QStringLiteral("X"), QStringLiteral("CREATE TABLE Sonden(x)"))}},
        {"table Sonden lacking one column read",
         {200, sqliteFile(home.path(), QStringLiteral("X"),
                          QStringLiteral("CREATE TABLE Sonden (SondeSN, Hersteller, Typ, KalibriertAm)"))}},
        {"redirect to another host",
         {302, {}, -1, -1, false, QStringLiteral("http://localhost:%1/anderer.db").arg(server.port()).toLatin1()}},
        {"error answer", {500, "kaputt"}},
    };
    // Served, but on a host name of its own.
    server.answer(QStringLiteral("/anderer.db"), good);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DebugLog::clear();
        serveAll("23222", {});
        server.answer(QStringLiteral("/Sonden.db"), c.answer);
        run(server.root());

        EXPECT_EQ(readFile(catalogue()), oldCatalogue);
        ASSERT_TRUE(Databases.SQLConnectionSonden.connected());
        EXPECT_EQ(probeInCatalogue(), QStringLiteral("ALT"));
        EXPECT_EQ(filesInDataFolder(), QStringList{"Sonden.db"});
        ASSERT_EQ(DebugLog::lines().size(), 3);
        EXPECT_TRUE(DebugLog::lines()[2].startsWith("Lade Sonden.db.........."));
        EXPECT_FALSE(DebugLog::lines()[2].endsWith("Erfolg"));
        // The check ends there: no version step and no offer.
        EXPECT_EQ(server.requests().last(), QStringLiteral("/Sonden.db"));
        EXPECT_TRUE(offers.isEmpty());
    }
}

// The server stays silent for good after part of the body: only the timeout can end the check.
TEST_F(UpdateCheckTest, ServerThatStallsMidBodyEndsWithTheTimeout)
{
    const TransferTimeout timeout(300);
    const QByteArray good = sqliteFile(home.path(), QStringLiteral("NEU"));
    serveAll("23222", {});
    server.answer(QStringLiteral("/Sonden.db"), {200, good, -1, 1000, true});
    run(server.root());

    EXPECT_EQ(readFile(catalogue()), oldCatalogue);
    EXPECT_EQ(DebugLog::lines().last(), QStringLiteral("Lade Sonden.db..........Verbindung fehlgeschlagen"));
}

TEST_F(UpdateCheckTest, RedirectOnTheSameHostIsFollowed)
{
    serveAll("23221", {});
    server.answer(QStringLiteral("/Sonden.db"), {302, {}, -1, -1, false, "/neu/Sonden.db"});
    server.answer(QStringLiteral("/neu/Sonden.db"), sqliteFile(home.path(), QStringLiteral("NEU")));
    run(server.root());

    EXPECT_EQ(DebugLog::lines().filter("Lade Sonden.db").value(0), QStringLiteral("Lade Sonden.db..........Erfolg"));
    EXPECT_EQ(probeInCatalogue(), QStringLiteral("NEU"));
}

TEST_F(UpdateCheckTest, AnswerLargerThanItsFileCanBeEndsTheCheckAtOnce)
{
    const QByteArray good = sqliteFile(home.path(), QStringLiteral("NEU"));
    struct Case {
        const char *name;
        QString path;
        LocalHttpServer::Answer answer;
        QString lastLogLine;
        QStringList messages;
    };
    const QString versionFailed =
        QStringLiteral("Überprüfe Versionsnummer mit Server..........Verbindung fehlgeschlagen");
    const QStringList noCheck{"Auf Updates kann nicht geprüft werden. Keine Verbindung zum Internet!"};
    // Out of reach of every case: what ends a transfer here is its size, never the timeout.
    const TransferTimeout timeout(60 * 60 * 1000);
    const Case cases[] = {
        {"version text without end", "/PLO_Version.txt", LocalHttpServer::Answer::withoutEnd("2"), versionFailed, {}},
        // Announced, then silent: only the announced size can end it before the timeout.
        {"version text announced too large", "/PLO_Version.txt", {200, "23222", 1 << 20, 5, true}, versionFailed, {}},
        {"catalogue announced too large",
         "/Sonden.db",
         {200, good, qint64(1) << 32, 1000, true},
         "Lade Sonden.db..........Verbindung fehlgeschlagen",
         {}},
        {"information without end", "/PLO_Update_Info.txt", LocalHttpServer::Answer::withoutEnd("Neu! "),
         "Update-Infos.........Verbindung fehlgeschlagen", noCheck},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DebugLog::clear();
        messages.clear();
        serveAll("23222", good);
        server.answer(c.path, c.answer);
        const qint64 sentBefore = server.endlessBytesSent();
        run(server.root());

        // The client stopped reading soon after the limit; the server could send only a little more.
        EXPECT_LT(server.endlessBytesSent() - sentBefore, 32 * 1024 * 1024);
        EXPECT_EQ(DebugLog::lines().last(), c.lastLogLine);
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_TRUE(offers.isEmpty());
        // Only the information step comes after the catalogue step.
        EXPECT_EQ(readFile(catalogue()), c.path == "/PLO_Update_Info.txt" ? good : oldCatalogue);
        EXPECT_EQ(filesInDataFolder(), QStringList{"Sonden.db"});
    }
}

TEST_F(UpdateCheckTest, ErrorAnswerInTheVersionStepIsReportedAndOffersNothing)
{
    serveAll("23222", sqliteFile(home.path(), QStringLiteral("NEU")));
    server.answer(QStringLiteral("/PLO_Update_Info.txt"), {404, "weg"});
    run(server.root());

    EXPECT_EQ(messages.texts(), QStringList{"Auf Updates kann nicht geprüft werden. Keine Verbindung zum Internet!"});
    EXPECT_TRUE(offers.isEmpty());
}

// The update window and the manual link, with every window of the program created.
class UpdateWindowTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        createAppWindows();
        connectUpdateServices(HauptForm);
        AppSettings.SettingsFolder = home.file(QStringLiteral(".config/Velkamo/PeloDP/"));
        QDir().mkpath(AppSettings.SettingsFolder);
        AppSettings.DataFolder = home.file(QStringLiteral("Documents/Velkamo/PeloDP/"));
        QDir().mkpath(AppSettings.DataFolder);
        SettingsFile::open().writeString(QStringLiteral("Update"), QStringLiteral("Server"), server.root());
        makerFolder = OmlineUpdateForm->MakerFolder;
        InstallerSignature::setPublicKey(keys.publicBytes());
        setShellBackend(&shell);
        setModalHook([](QDialog *) { return int(QDialog::Accepted); });
    }
    void TearDown() override
    {
        setModalHook({});
        setShellBackend(nullptr);
        destroyAppWindows();
    }

    void offer()
    {
        OmlineUpdateForm->setOffer(UpdateOffer{Installed, *UpdateVersion::fromServerText("23222"), "Infos"});
        OmlineUpdateForm->FormShow();
    }
    void download()
    {
        OmlineUpdateForm->sButton1->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return !OmlineUpdateForm->download()->isRunning(); }, 10000));
    }
    QString installer(const QString &version) const
    {
        return makerFolder + QStringLiteral("PeloDP_Update_") + version + QStringLiteral(".exe");
    }
    QStringList filesInMakerFolder() const { return QDir(makerFolder).entryList(QDir::Files, QDir::Name); }

    LocalHttpServer server;
    ScriptedMessages messages;
    RecordingShell shell;
    KeyPair keys;
    QString makerFolder;
};

TEST_F(UpdateWindowTest, InstallerAlreadyPresentOffersOnlyFertig)
{
    QDir().mkpath(makerFolder);
    writeFile(installer("2.3.222"), "MZ");
    offer();

    EXPECT_EQ(OmlineUpdateForm->sEdit1->text(), QStringLiteral("2.3.221"));
    EXPECT_EQ(OmlineUpdateForm->sEdit2->text(), QStringLiteral("2.3.222"));
    EXPECT_FALSE(OmlineUpdateForm->sButton1->isEnabled());
    EXPECT_TRUE(OmlineUpdateForm->sButton2->isEnabled());
    EXPECT_EQ(OmlineUpdateForm->sButton2->text(), QStringLiteral("Fertig"));
    EXPECT_EQ(OmlineUpdateForm->Progressbar2->value(), 100);
}

TEST_F(UpdateWindowTest, SignedInstallerIsKeptAndStartedWithoutShellWhenTheUserSaysYes)
{
    QDir().mkpath(makerFolder);
    writeFile(installer("2.3.221"), "installed one");
    const QByteArray body(300000, 'i');
    server.answer(QStringLiteral("/PeloDP_Update_2.3.222.exe"), body);
    server.answer(QStringLiteral("/PeloDP_Update_2.3.222.exe.sig"), keys.sign(body));
    offer();
    EXPECT_EQ(OmlineUpdateForm->sButton2->text(), QStringLiteral("Abbrechen"));
    messages.answer(mrYes);
    download();

    EXPECT_EQ(server.requests(), (QStringList{"/PeloDP_Update_2.3.222.exe", "/PeloDP_Update_2.3.222.exe.sig"}));
    EXPECT_EQ(filesInMakerFolder(), QStringList{"PeloDP_Update_2.3.222.exe"});
    EXPECT_EQ(readFile(installer("2.3.222")), body);
    EXPECT_TRUE(QFileInfo(installer("2.3.222")).isExecutable());
    EXPECT_EQ(messages.texts(), QStringList{"Möchten Sie das Update ausführen? PeloDP wird geschlossen und das "
                                            "Update gestartet.(Taskleiste beachten!)"});
    EXPECT_EQ(shell.started, QStringList{installer("2.3.222")});
    EXPECT_EQ(shell.arguments, QList<QStringList>{QStringList{}});
    EXPECT_EQ(shell.folders, QStringList{makerFolder});
    // The program ends so that the installer can replace it.
    EXPECT_TRUE(QTest::qWaitFor([] { return HauptForm->LabelMbarAnzeige->text() == "Wird beendet..."; }, 5000));
    EXPECT_EQ(OmlineUpdateForm->sButton2->text(), QStringLiteral("Fertig"));
    EXPECT_EQ(OmlineUpdateForm->Progressbar2->value(), 100);
}

TEST_F(UpdateWindowTest, InstallerThatFailsTheCheckIsDeletedAndNotStarted)
{
    const QByteArray body(50000, 'i');
    const KeyPair stranger;
    struct Case {
        const char *name;
        LocalHttpServer::Answer installer;
        LocalHttpServer::Answer signature;
    };
    const Case cases[] = {
        {"signed with another key", {200, body}, {200, stranger.sign(body)}},
        {"signature of other bytes", {200, body}, {200, keys.sign(body + "x")}},
        {"no signature", {200, body}, {404, "weg"}},
        {"signature cut off", {200, body}, {200, keys.sign(body).left(40)}},
        {"installer cut off", {200, body, -1, 20000}, {200, keys.sign(body)}},
        {"redirect", {302, {}, -1, -1, false, "/anderswo.exe"}, {200, keys.sign(body)}},
        // Announced, then silent: only the announced size can end it before the timeout.
        {"larger than any installer", {200, body, qint64(1) << 32, 1000, true}, {200, keys.sign(body)}},
        {"signature without end", {200, body}, LocalHttpServer::Answer::withoutEnd(keys.sign(body))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        server.answer(QStringLiteral("/PeloDP_Update_2.3.222.exe"), c.installer);
        server.answer(QStringLiteral("/PeloDP_Update_2.3.222.exe.sig"), c.signature);
        offer();
        download();

        EXPECT_TRUE(filesInMakerFolder().isEmpty()) << filesInMakerFolder().join(' ').toStdString();
        EXPECT_TRUE(shell.started.isEmpty());
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].type, MsgDlgType::Error);
        // The user can close the window or try again.
        EXPECT_TRUE(OmlineUpdateForm->sButton1->isEnabled());
        EXPECT_TRUE(OmlineUpdateForm->sButton2->isEnabled());
    }
    EXPECT_FALSE(server.requests().contains("/anderswo.exe"));
}

TEST_F(UpdateWindowTest, UncheckingTheBoxWritesZeroAndTheNextStartRunsNoCheck)
{
    for (const bool uncheck : {false, true}) {
        SCOPED_TRACE(uncheck ? "unchecked" : "left checked");
        // Every start after the first one reads the switch from the settings file.
        ASSERT_TRUE(SettingsFile::writeUpdateCheckOnStart(true));
        AppSettings.UpdateCheckOnStart = true;
        offer();
        ASSERT_TRUE(OmlineUpdateForm->sCheckBox1->isChecked());
        if (uncheck)
            QTest::mouseClick(OmlineUpdateForm->sCheckBox1, Qt::LeftButton);
        EXPECT_EQ(SettingsFile::open().readString("Update", "OnStart"), uncheck ? "0" : "1");

        destroyAppWindows();
        DebugLog::clear();
        const qsizetype before = server.requests().size();
        createAppWindows();
        connectDataServices(HauptForm);
        ASSERT_TRUE(showMainWindowAndWaitForStartup());
        // The check writes its first line before it returns to the start-up.
        EXPECT_EQ(DebugLog::lines().filter("Programmversion für Update").size(), uncheck ? 0 : 1);
        if (!uncheck)
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests().size() > before; }, 5000));
        else
            EXPECT_EQ(server.requests().size(), before);
        HauptForm->hide();
    }
}

TEST_F(UpdateWindowTest, ManualLinkAsksFirstAndOpensTheManualEvenWhenTheDownloadFails)
{
    const QString manual = AppSettings.DataFolder + QStringLiteral("PeloDP20.pdf");
    const QByteArray newPdf = "%PDF-1.7 neues Handbuch";
    struct Case {
        const char *name;
        int answer;
        LocalHttpServer::Answer served;
        bool requested;
        bool opened;
        QByteArray manualAfter;
        QString lastLogLine;
        int errorBoxes;
    };
    const Case cases[] = {
        {"cancel", mrCancel, {200, newPdf}, false, false, "%PDF-alt", "", 0},
        {"no", mrNo, {200, newPdf}, false, true, "%PDF-alt", "", 0},
        {"yes", mrYes, {200, newPdf}, true, true, newPdf, "Lade herunter..........Erfolg", 0},
        {"yes, cut off",
         mrYes,
         {200, newPdf, -1, 5},
         true,
         true,
         "%PDF-alt",
         "Lade herunter..........Verbindung fehlgeschlagen",
         1},
        {"yes, no PDF",
         mrYes,
         {200, "<html>Anmeldung</html>"},
         true,
         true,
         "%PDF-alt",
         "Lade herunter..........Verbindung fehlgeschlagen",
         1},
        {"yes, not found",
         mrYes,
         {404, "weg"},
         true,
         true,
         "%PDF-alt",
         "Lade herunter..........Verbindung fehlgeschlagen",
         1},
        // Announced, then silent: only the announced size can end it before the timeout.
        {"yes, larger than any manual",
         mrYes,
         {200, newPdf, qint64(1) << 32, 5, true},
         true,
         true,
         "%PDF-alt",
         "Lade herunter..........Verbindung fehlgeschlagen",
         1},
        {"yes, redirect to another host",
         mrYes,
         {302, {}, -1, -1, false, QStringLiteral("http://localhost:%1/anderes.pdf").arg(server.port()).toLatin1()},
         true,
         true,
         "%PDF-alt",
         "Lade herunter..........Verbindung fehlgeschlagen",
         1},
    };
    server.answer(QStringLiteral("/anderes.pdf"), newPdf);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(manual, "%PDF-alt");
        DebugLog::clear();
        messages.clear();
        shell.opened.clear();
        server.answer(QStringLiteral("/PeloDP20.pdf"), c.served);
        const qsizetype before = server.requests().size();
        HauptForm->LabelHandbuch->setEnabled(true);
        messages.answer(c.answer);
        emit HauptForm->LabelHandbuch->linkActivated(QStringLiteral("#"));
        ASSERT_TRUE(QTest::qWaitFor([] { return HauptForm->LabelHandbuch->isEnabled(); }, 10000));

        EXPECT_EQ(server.requests().size() > before, c.requested);
        EXPECT_EQ(shell.opened, c.opened ? QStringList{manual} : QStringList{});
        EXPECT_EQ(readFile(manual), c.manualAfter);
        EXPECT_EQ(DebugLog::lines().isEmpty() ? QString() : DebugLog::lines().last(), c.lastLogLine);
        EXPECT_EQ(messages.shown().size(), 1 + c.errorBoxes);
        EXPECT_FALSE(PeloHDHauptForm->JvProgressDialog1->isVisible());
        EXPECT_EQ(QDir(AppSettings.DataFolder).entryList(QDir::Files), QStringList{"PeloDP20.pdf"});
    }
}
