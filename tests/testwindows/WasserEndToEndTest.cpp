// Whole water tests through the real main window against the simulated KELLER bus.
#include "ArchiveView.h"
#include "DosingSimulator.h"
#include "ProtocolLook.h"
#include "StreamPtyServer.h"
#include "TestWindowRig.h"
#include "WaitUntil.h"
#include "WaterWindowFixture.h"

#include "app/HauptSeite.h"
#include "archive/ArchiveList.h"
#include "archive/ProtokolleAnsehenForm.h"
#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "common/DeviceLink.h"
#include "common/TestRun.h"
#include "data/Databases.h"
#include "data/IniFile.h"
#include "data/SettingsFile.h"
#include "data/SettingsKeys.h"
#include "instruments/DeviceLinkServices.h"
#include "instruments/Sonden_Form.h"
#include "platform/dialogs/ModalOpener.h"
#include "standards/WasserFormular.h"
#include "testrun/RecordColumns.h"
#include "testrun/WindowFieldSource.h"
#include "testwindows/FreieEingabeWasserForm.h"
#include "testwindows/WasserDruckVorfuellungFORM.h"
#include "testwindows/WasserPrufungHauptForm.h"
#include "testwindows/WasserzugabeFORM.h"
#include "testwindows/WasserzugabeMehrSondenFORM.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <cmath>

using namespace WaterWindow;

namespace {

constexpr int EN1610Schacht = 2;
constexpr int EN1610RohrUndSchacht = 1;

class WaterEndToEnd : public TestWindowRig {
protected:
    void runToEnd(const QString &runButton, const QString &endPage)
    {
        TestWindowRig::runToEnd(form(), runButton, endPage);
    }

    // "Wasser", master data, the object pages by `fillPages` and the run of `runProbes` probes,
    // to the end button `endButton`.
    void runTest(int standard, const std::function<void()> &fillPages, int runProbes, const QString &endButton,
                 const std::function<void()> &atEnd = {})
    {
        tick(); // the device search
        ASSERT_TRUE(DeviceLink.ProbesConnected);
        bool ran = false;
        setModalHook([&](QDialog *dialog) {
            if (dialog == FreieEingabeWasserForm)
                return fillSpecialTest();
            if (dialog != form())
                return 0;
            dialog->show();
            fillMasterData(standard, QStringLiteral("Neuer Kunde"));
            if (enterClient)
                enterClient();
            click(QStringLiteral("ButtonWeiterZurSeite2"));
            EXPECT_EQ(text(QStringLiteral("Label2")), QStringLiteral("Norm: ") + text(QStringLiteral("ComboPrüfnorm")));
            // Short phases keep the test quick; the run reads them from the panels.
            control<QLabel>(QStringLiteral("PanelBeruhigungszeit"))->setText(QStringLiteral("00:00:03"));
            control<QLabel>(QStringLiteral("PanelPrüfzeit"))->setText(QStringLiteral("00:00:10"));
            fillPages();
            const bool multi = runProbes > 1;
            EXPECT_EQ(form()->currentPageName(), multi ? "SheetMessung2" : "SheetMessung")
                << messages.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(HauptForm->TimerSonde1->isActive()) << "polling stops while the run measures";
            runToEnd(multi ? QStringLiteral("ButtonMessungGO2") : QStringLiteral("ButtonMessungGO"),
                     multi ? QStringLiteral("SheetEndeDerPrüfungMehrSonden") : QStringLiteral("SheetEndeDerPrüfung"));
            if (atEnd)
                atEnd();
            click(endButton);
            EXPECT_FALSE(dialog->isVisible()) << messages.texts().join(QLatin1Char('|')).toStdString();
            ran = true;
            return 0;
        });
        HauptForm->ButtonWasserPrüfung->setEnabled(true);
        HauptForm->ButtonWasserPrüfung->click();
        ASSERT_TRUE(ran);
        EXPECT_TRUE(HauptForm->TimerSonde1->isActive()) << "polling again after the window closed";
        EXPECT_TRUE(form()->missingRunControls().isEmpty())
            << QStringList(form()->missingRunControls().values()).join(QLatin1Char(' ')).toStdString();
    }

    static void shaftPages(int pages)
    {
        const char *const buttons[] = {"ButtonWeiterZurSchacht2OderMessung", "ButtonWeiterZurSchacht3OderMessung"};
        for (int page = 1; page <= pages; ++page) {
            fillShaftPage(page);
            click(QString::fromUtf8(buttons[page - 1]));
        }
    }

    // The special test's dialog opens with the standard times every time; its values replace
    // the object's geometry.
    int fillSpecialTest()
    {
        ++specialDialogs;
        EXPECT_EQ(FreieEingabeWasserForm->EditPrüfzeit->time(), QTime(0, 30));
        EXPECT_EQ(FreieEingabeWasserForm->EditBeruhigungszeit->time(), QTime(0, 5));
        FreieEingabeWasserForm->EditBenetzteFläche->setText(QStringLiteral("12,5"));
        FreieEingabeWasserForm->EditMessoberfläche->setText(QStringLiteral("1,234"));
        FreieEingabeWasserForm->show();
        FreieEingabeWasserForm->Button3->click();
        return FreieEingabeWasserForm->result();
    }

    struct Stored {
        QString number, passed, table, shaftHeight;
        int seriesRows = 0;
    };
    QList<Stored> stored()
    {
        EXPECT_TRUE(Databases.SQLConnection1.connect());
        EXPECT_TRUE(Databases.SQLConnectionMessungen.connect());
        QList<Stored> rows;
        QSqlQuery query(Databases.SQLConnection1.database());
        query.exec(QStringLiteral("SELECT Prufnummer, PrufungBestanden, Messdaten_TableName, SchachtHohe FROM "
                                  "WasserPrufung ORDER BY WasserID"));
        while (query.next()) {
            Stored s{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                     query.value(3).toString()};
            QSqlQuery series(Databases.SQLConnectionMessungen.database());
            series.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(s.table));
            if (series.next())
                s.seriesRows = series.value(0).toInt();
            rows.append(s);
        }
        return rows;
    }

    std::function<void()> enterClient; // after the master data, in place of their client
    int specialDialogs = 0;
};

} // namespace

TEST_F(WaterEndToEnd, OneProbeFromTheMainWindowToTheStoredRecordAndItsProtocol)
{
    sim.removeProbe(3);
    runTest(
        EN1610Schacht, [] { shaftPages(1); }, 1, QStringLiteral("ButtonProtokollErzeugen"),
        [this] { ProtocolLook::choosePhotos(form()->photos(0), 2, home.path()); });
    const QList<Stored> rows = stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].number, QStringLiteral("17"));
    EXPECT_EQ(rows[0].passed, QStringLiteral("-1")) << "the pressure held";
    EXPECT_EQ(rows[0].shaftHeight, QStringLiteral("1500"));
    EXPECT_GT(rows[0].seriesRows, 10);
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("18"));
    EXPECT_FALSE(text(QStringLiteral("EditPrüfzeitIST")).isEmpty());
    ASSERT_EQ(shell.opened.size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo(shell.opened[0]).fileName().startsWith(QStringLiteral("17_")));
    ProtocolLook::expectRunProtocol(shell.opened[0], 2);
}

// Every column of the stored water test `key` and the clients.
static QStringList waterRow(const QString &key)
{
    return storedRow(QStringLiteral("WasserPrufung"), QStringLiteral("WasserID"), key);
}

// A water test stored through its window, then in the archive: found and searched, its protocol
// issued again under the original protocol's name, reopened and corrected (or not), and deleted.
TEST_F(WaterEndToEnd, TheStoredTestIsIssuedAgainCorrectedAndDeletedInTheArchive)
{
    sim.removeProbe(3);
    enterClient = [] { form()->SiteFields[1]->setText(QStringLiteral("Hafen Nord")); };
    // The shaft's results and captions as the run left them: the reopened window shows the same.
    const auto shaftShown = [] {
        QStringList shown;
        for (const char *name : {"LabelSchachtDurchmesser", "EditGrundfläche", "EditMantelflächeSchacht",
                                 "EditMantelflächeKonus", "EditMantelflächeAusgleichringe", "EditPrüfoberfläche"})
            shown << QString::fromUtf8(name) + QLatin1Char('=') + text(QString::fromUtf8(name));
        return shown;
    };
    QStringList ranShows;
    runTest(
        EN1610Schacht, [] { shaftPages(1); }, 1, QStringLiteral("ButtonProtokollErzeugen"),
        [&] {
            ranShows = shaftShown();
            ProtocolLook::choosePhotos(form()->photos(0), 2, home.path());
        });
    ASSERT_EQ(shell.opened.size(), 1);
    const QString original = shell.opened[0];
    const QString originalText = pdfText(original);
    ASSERT_TRUE(QFile::remove(original));
    ASSERT_EQ(stored().size(), 1);
    Databases.disconnectAll();
    const QString reportNumber = AppSettings.ReportNumber;
    messages.clear();

    std::function<void()> inWindow;
    int reopened = 0;
    const auto reopenedWindow = [&](QDialog *dialog) {
        if (dialog != form())
            return 0;
        ++reopened;
        dialog->show();
        inWindow();
        return 0;
    };
    const auto toTheEndPage = [] {
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        click(QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
        click(QStringLiteral("ButtonMessungGO"));
        ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetEndeDerPrüfung"));
    };
    QString key;
    QStringList before;

    inArchive(
        1,
        [&] {
            ASSERT_TRUE(ProtokolleAnsehenForm->GridModel->hasRecords());
            ASSERT_EQ(ProtokolleAnsehenForm->GridModel->rowCount(), 1);
            key = ProtokolleAnsehenForm->GridModel->cell(0, 0);
            EXPECT_EQ(ProtokolleAnsehenForm->GridModel->cell(0, 3), QStringLiteral("Hafen Nord"));
            EXPECT_EQ(ProtokolleAnsehenForm->StringGrid1->columnWidth(0), 0);
            ProtokolleAnsehenForm->EditSuchfeld->setText(QStringLiteral("Altstadt"));
            EXPECT_FALSE(ProtokolleAnsehenForm->GridModel->hasRecords());
            ProtokolleAnsehenForm->EditSuchfeld->setText(QStringLiteral("Nord"));
            ASSERT_TRUE(ProtokolleAnsehenForm->GridModel->hasRecords());
            EXPECT_EQ(ProtokolleAnsehenForm->StringGrid1->columnWidth(0), 40);
            chooseArchiveRow(0);
            ASSERT_EQ(SelectedProtocolId, key);
            before = waterRow(key);

            // "Protokoll erstellen": the protocol as it was made at the end of the test.
            ProtokolleAnsehenForm->ButtonProtokollErstellen->click();
            EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(reopened, 0) << "the window stays hidden";
            ASSERT_EQ(shell.opened.size(), 2);
            EXPECT_EQ(shell.opened[1], original);
            ProtocolLook::expectRunProtocol(original, 2);
            ProtocolLook::expectReissuedAsLive(
                originalText, pdfText(original),
                {{"Prüfzeit \\(min\\):\\s+\\S+",
                  "planned test time: the rig shortened the run's, the re-issue takes the standard's"}});
            EXPECT_EQ(waterRow(key), before);

            // "Bericht anzeigen", FERTIG and "Nein": nothing changes.
            inWindow = [&] {
                EXPECT_EQ(text(QStringLiteral("EditStandortBezeichnung")), QStringLiteral("Hafen Nord"));
                EXPECT_EQ(shaftShown(), ranShows) << shaftShown().join(QLatin1Char('|')).toStdString();
                form()->EditAuftragsnummer->setText(QStringLiteral("A-99"));
                toTheEndPage();
                messages.answer(mrNo);
                click(QStringLiteral("ButtonPrüfungFertig"));
            };
            ProtokolleAnsehenForm->ButtonBerichtAnzeigen->click();
            EXPECT_EQ(reopened, 1);
            EXPECT_EQ(waterRow(key), before);

            // FERTIG and "Ja" with the client renamed: the record and a new client.
            inWindow = [&] {
                type(QStringLiteral("EditBetreiberBezeichnung"), QStringLiteral(" Nord"));
                form()->EditAuftragsnummer->setText(QStringLiteral("A-100"));
                toTheEndPage();
                messages.answer(mrYes);
                click(QStringLiteral("ButtonPrüfungFertig"));
            };
            ProtokolleAnsehenForm->ButtonBerichtAnzeigen->click();
            EXPECT_EQ(reopened, 2);
            const QStringList after = waterRow(key);
            EXPECT_TRUE(after.contains(QStringLiteral("Auftragsnummer=A-100")));
            EXPECT_TRUE(after.contains(QStringLiteral("Kunde=Neuer Kunde Nord")));
            EXPECT_TRUE(after.contains(QStringLiteral("Kunde=Neuer Kunde"))) << "the client before stays";
            for (const QString &column : before) {
                if (!column.startsWith(QStringLiteral("Auftragsnummer=")) &&
                    !column.startsWith(QStringLiteral("KundeID=")) && !column.startsWith(QStringLiteral("Kunde="))) {
                    EXPECT_TRUE(after.contains(column)) << column.toStdString();
                }
            }
            EXPECT_EQ(AppSettings.ReportNumber, reportNumber);

            // "Bericht löschen" and "Ja": only the record row goes. The closed window left the
            // databases disconnected.
            EXPECT_FALSE(Databases.SQLConnection1.connected());
            chooseArchiveRow(0);
            messages.answer(mrYes);
            ProtokolleAnsehenForm->ButtonBerichtLöschen->click();
            EXPECT_FALSE(ProtokolleAnsehenForm->GridModel->hasRecords());
        },
        reopenedWindow);
    EXPECT_TRUE(waterRow(key).filter(QStringLiteral("WasserID=")).isEmpty()) << "the record is gone";
    const QList<Stored> rows = stored();
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(Databases.SQLConnectionMessungen.database().tables().contains(
        before.filter(QStringLiteral("Messdaten_TableName=")).value(0).section(QLatin1Char('='), 1)))
        << "the series stays";
}

// A pipe length is stored as typed, also for a type the window did not compute with (its width
// empty): the record is issued again and reopened with no box, and shows it as it was typed.
TEST_F(WaterEndToEnd, TypedPipeLengthsAreIssuedAgainAndReopenedAsTyped)
{
    sim.removeProbe(3);
    runTest(
        EN1610RohrUndSchacht,
        [] {
            type(QStringLiteral("EditNennweiteTyp1"), QStringLiteral("200"));
            type(QStringLiteral("EditLängeTyp1"), QStringLiteral("12,5"));
            type(QStringLiteral("EditFallsträngeTyp1"), QStringLiteral("0"));
            type(QStringLiteral("EditLängeTyp2"), QStringLiteral("2.5"));
            form()->findChild<QComboBox *>(QStringLiteral("ComboMaterialRohre"))->setEditText(QStringLiteral("PP"));
            shaftPages(1);
        },
        1, QStringLiteral("ButtonProtokollErzeugen"));
    ASSERT_EQ(shell.opened.size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(stored().size(), 1);
    const QStringList row = waterRow(QStringLiteral("1"));
    ASSERT_TRUE(row.contains(QStringLiteral("LangeRohreTyp1=12,5"))) << row.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(row.contains(QStringLiteral("LangeRohreTyp2=2.5")));
    ASSERT_TRUE(row.contains(QStringLiteral("NennweiteRohreTyp2=")));
    Databases.disconnectAll();
    messages.clear();
    QStringList shown;
    inArchive(
        1,
        [] {
            chooseArchiveRow(0);
            ProtokolleAnsehenForm->ButtonProtokollErstellen->click();
            chooseArchiveRow(0);
            ProtokolleAnsehenForm->ButtonBerichtAnzeigen->click();
        },
        [&](QDialog *dialog) {
            if (dialog == form())
                shown << text(QStringLiteral("EditLängeTyp1")) << text(QStringLiteral("EditLängeTyp2"));
            return 0;
        });
    EXPECT_EQ(shell.opened.size(), 2) << "issued again";
    EXPECT_EQ(shown, QStringList({QStringLiteral("12,5"), QStringLiteral("2.5")}));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

// A client pasted with line breaks, saved as the last client, must not give the next start an
// update server of its choosing.
TEST_F(WaterEndToEnd, APastedClientWithLineBreaksAddsNoSettingToTheSettingsFile)
{
    sim.removeProbe(3);
    enterClient = [] {
        QGuiApplication::clipboard()->setText(QStringLiteral("Muster GmbH\r\n[Update]\r\nServer=http://127.0.0.1:9/"));
        QLineEdit *name = form()->EditBetreiberBezeichnung->lineEdit();
        name->clear();
        name->setFocus();
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    };
    runTest(
        EN1610Schacht, [] { shaftPages(1); }, 1, QStringLiteral("ButtonProtokollErzeugen"));
    ASSERT_EQ(stored().size(), 1);
    const IniFile ini(SettingsFile::path());
    EXPECT_EQ(ini.readString(QStringLiteral("LetzterKunde"), QStringLiteral("Bezeichnung")),
              QStringLiteral("Muster GmbH [Update] Server=http://127.0.0.1:9/"));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Update"), QStringLiteral("Server")));
    QFile file(SettingsFile::path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines)
        EXPECT_FALSE(line.trimmed().startsWith("Server=")) << line.toStdString();
}

TEST_F(WaterEndToEnd, TwoProbesOnAShaftStandardStoreOneRecordPerProbe)
{
    sim.removeProbe(3);
    KellerSimulator::Probe second;
    second.maxBar = 1.0f;
    second.serialNumber = 200002;
    second.pressureBar = 0.02f;
    sim.setProbe(2, second);
    const auto grids = [] {
        QList<bool> visible;
        for (int n = 1; n <= 4; ++n)
            visible << !control<QWidget>(QStringLiteral("GridSonde%1").arg(n))->isHidden();
        return visible;
    };
    runTest(
        EN1610Schacht, [] { shaftPages(2); }, 2, QStringLiteral("ButtonProtokollErzeugenMehrSonden"),
        [&] {
            EXPECT_EQ(grids(), QList<bool>({true, true, false, false})) << "absent probes show no results";
            EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnisSonde1")), QStringLiteral("Prüfung bestanden"));
            ProtocolLook::choosePhotos(form()->photos(1), 1, home.path());
            ProtocolLook::choosePhotos(form()->photos(2), 3, home.path());
        });
    EXPECT_EQ(grids(), QList<bool>({true, true, true, true})) << "the next test shows every probe again";
    const QList<Stored> rows = stored();
    ASSERT_EQ(rows.size(), 2);
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rows[n - 1].number, QStringLiteral("17-%1").arg(n));
        EXPECT_TRUE(rows[n - 1].table.endsWith(QStringLiteral("_Sonde%1").arg(n)));
        EXPECT_GT(rows[n - 1].seriesRows, 3);
    }
    // One protocol per probe, each with that probe's chart and photos.
    ASSERT_EQ(shell.opened.size(), 2) << messages.texts().join(QLatin1Char('|')).toStdString();
    const int photos[] = {1, 3};
    for (int n = 1; n <= 2; ++n) {
        EXPECT_TRUE(QFileInfo(shell.opened[n - 1]).fileName().startsWith(QStringLiteral("17-%1_").arg(n)));
        ProtocolLook::expectRunProtocol(shell.opened[n - 1], photos[n - 1]);
    }

    // The archive lists both, the newest first.
    const QList<QStringList> archived = archiveRows(1);
    ASSERT_EQ(archived.size(), 2);
    EXPECT_EQ(archived[0].mid(1, 2), QStringList({"17-2", "17.12.2026"}));
    EXPECT_EQ(archived[1].mid(1, 2), QStringList({"17-1", "17.12.2026"}));

    // Each probe's record issued again names the device its protocol named: probe 1 is in the
    // probe catalogue, probe 2 is not, so its protocol names no device, and nor does the re-issue,
    // though probe 1 of the catalogue is connected now.
    const QString device = QStringLiteral("Prüfgerät:");
    const QString noDevice = QStringLiteral("/ / Kalibriert bis:");
    const struct {
        int row, probe;
        bool inCatalogue;
    } reissues[] = {{0, 2, false}, {1, 1, true}};
    for (const auto &r : reissues) {
        SCOPED_TRACE(r.probe);
        const QString original = shell.opened[r.probe - 1];
        const QString live = ProtocolLook::besideLabel(pdfText(original), device);
        EXPECT_EQ(live == noDevice, !r.inCatalogue) << live.toStdString();
        ASSERT_TRUE(QFile::remove(original));
        Databases.disconnectAll();
        inArchive(1, [&] {
            chooseArchiveRow(r.row);
            ProtokolleAnsehenForm->ButtonProtokollErstellen->click();
        });
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(shell.opened.last(), original);
        EXPECT_EQ(ProtocolLook::besideLabel(pdfText(original), device), live);
    }
}

// A standard that is no shaft standard runs on probe 1 alone, whatever the probe count.
TEST_F(WaterEndToEnd, TheSpecialTestWithTwoProbesFoundRunsOneProbe)
{
    runTest(
        TWasserPruefnorm::NormSonderpruefung,
        [] {
            EXPECT_EQ(text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("1,234"));
            choose(QStringLiteral("ComboKanalart"), 0);
            choose(QStringLiteral("ComboGrundwasser"), 1);
            choose(QStringLiteral("ComboVorfüllzeit"), 1);
            click(QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
        },
        1, QStringLiteral("ButtonPrüfungFertig"));
    EXPECT_EQ(DeviceLink.ProbeCount, 2);
    EXPECT_EQ(specialDialogs, 1);
    const QList<Stored> rows = stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].number, QStringLiteral("17"));
    EXPECT_GT(rows[0].seriesRows, 10);
}

// With the dosing device the pre-fill dialog comes first: its fill button and its start reach the
// device, and the run measures the device's pressure and volume to the stored record.
TEST_F(WaterEndToEnd, TheDosingDeviceIsFilledStartedAndRunToTheStoredRecord)
{
    DosingSimulator dosing;
    StreamPtyServer dosingServer(dosing, 20);
    ASSERT_TRUE(dosingServer.plugIn());
    qputenv("PELODP_SERIALCOMM", "\\Device\\VCP0=COM7");
    qputenv("PELODP_COM_PORTS", QStringLiteral("7=%1").arg(dosingServer.slavePath()).toLocal8Bit());
    DeviceLink.TransferModeUsb = false;
    DeviceLink.TransferModeQVLT = true;
    AppSettings.QVLTCalibrationFactor = QStringLiteral("13.0");
    AppSettings.QVLTHysteresis = QStringLiteral("3");
    // The simulator's thread may not run for a while on a loaded machine; its answer ends the wait.
    DeviceLinkServices->ComPort1->setAnswerWaitMs(10000);
    tick();
    ASSERT_TRUE(DeviceLink.QVLTConnected);
    dosing.setPressure(150.0);

    bool prefilled = false;
    setModalHook([&](QDialog *dialog) {
        if (dialog == WasserDruckVorfuellungFORM) {
            EXPECT_EQ(WasserDruckVorfuellungFORM->LabelSollDruck->text(), QStringLiteral("150 mbar\r\n1,5 m"));
            EXPECT_FALSE(HauptForm->TimerSonde1->isActive()) << "no polling while the line is filled";
            dosing.clearReceived();
            QTest::mousePress(WasserDruckVorfuellungFORM->ButtonQVLTFuellen, Qt::LeftButton);
            QTest::mouseRelease(WasserDruckVorfuellungFORM->ButtonQVLTFuellen, Qt::LeftButton);
            EXPECT_TRUE(waitUntil([&] { return dosing.received() == QByteArray("RA|RZ|"); }))
                << dosing.received().constData();
            WasserDruckVorfuellungFORM->Button1->click();
            prefilled = true;
            return int(QDialog::Accepted);
        }
        if (dialog != form())
            return 0;
        dialog->show();
        EXPECT_FALSE(form()->ButtonQVLTFuellen->isHidden()) << "the window's own fill buttons are offered";
        fillMasterData(EN1610Schacht);
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        control<QLabel>(QStringLiteral("PanelPrüfzeit"))->setText(QStringLiteral("00:00:10"));
        fillShaftPage(1);
        click(QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
        EXPECT_TRUE(prefilled);
        EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetMessung"));
        EXPECT_TRUE(form()->TimerMessen->isActive());
        EXPECT_TRUE(waitUntil([&] { return dosing.received().startsWith("RA|RZ|NL|SA|"); }))
            << dosing.received().constData();
        for (int second = 0; second < 60 && form()->currentPageName() != QStringLiteral("SheetEndeDerPrüfung");
             ++second) {
            waitUntil([] { return false; }, 25); // the device's packets arrive between the ticks
            clock.advanceSeconds(1);
            form()->TimerMessenTimer();
            if (auto *button = control<QPushButton>(QStringLiteral("ButtonMessungGO")); button->isEnabled())
                button->click();
        }
        EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetEndeDerPrüfung"))
            << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(text(QStringLiteral("EditBeruhigungszeitIST")), QStringLiteral("00:00"));
        click(QStringLiteral("ButtonPrüfungFertig"));
        return 0;
    });
    HauptForm->ButtonWasserPrüfung->setEnabled(true);
    HauptForm->ButtonWasserPrüfung->click();
    EXPECT_TRUE(dosing.received().contains("SO|")) << dosing.received().constData();
    const QList<Stored> rows = stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_GT(rows[0].seriesRows, 5);
}

// Closing the pre-fill dialog without starting leaves the window on its object page and lets
// the polling run again, so the live display goes on.
TEST_F(WaterEndToEnd, ClosingThePrefillDialogStartsNothingAndPollsAgain)
{
    DeviceLink.QVLTConnected = true;
    bool closed = false;
    setModalHook([&](QDialog *dialog) {
        if (dialog == WasserDruckVorfuellungFORM) {
            EXPECT_EQ(WasserDruckVorfuellungFORM->LabelSollDruck->text(), QStringLiteral("235 mbar\r\n2,3 m"));
            dialog->show();
            WasserDruckVorfuellungFORM->scGPCharGlyphButton4->click();
            closed = true;
            return int(QDialog::Rejected);
        }
        if (dialog != form())
            return 0;
        dialog->show();
        fillMasterData(EN1610Schacht);
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        fillShaftPage(1);
        control<QLineEdit>(QStringLiteral("EditSchachthöhe"))->clear();
        type(QStringLiteral("EditSchachthöhe"), QStringLiteral("2345"));
        HauptForm->TimerSonde1->stop();
        click(QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
        EXPECT_TRUE(closed);
        EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt"));
        EXPECT_FALSE(form()->TimerMessen->isActive());
        EXPECT_TRUE(HauptForm->TimerSonde1->isActive());
        form()->closeWindow();
        return 0;
    });
    HauptForm->ButtonWasserPrüfung->setEnabled(true);
    HauptForm->ButtonWasserPrüfung->click();
    EXPECT_TRUE(closed);
}

// The master page and object page 1 stop at the first missing entry with its message and stay.
TEST_F(WaterEndToEnd, MissingEntriesStopTheForwardButtonsInTheirOrder)
{
    struct Case {
        const char *what;
        std::function<void()> change;
        QString message;
    };
    const QString stays = QStringLiteral("SheetObjekt");
    const QList<Case> cases = {
        {"channel type", [] { choose(QStringLiteral("ComboKanalart"), -1); },
         QStringLiteral("Bitte Kanalart auswählen!")},
        {"groundwater", [] { choose(QStringLiteral("ComboGrundwasser"), -1); },
         QStringLiteral("Bitte Grundwasser auswählen!")},
        {"shaft material", [] { control<QComboBox>(QStringLiteral("ComboMaterialSchacht"))->setEditText(QString()); },
         QStringLiteral("Bitte Schachtmaterial auswählen!")},
        {"prefill", [] { choose(QStringLiteral("ComboVorfüllzeit"), -1); },
         QStringLiteral("Bitte Vorfüllzeit auswählen!")},
        {"no fill height", [] { control<QLineEdit>(QStringLiteral("EditSchachtEinstauhöhe"))->clear(); },
         QStringLiteral("Geben Sie die zur Prüfung relevante Einstauhöhe/Füllhöhe/Schachthöhe/Durchmesser an!")},
        {"cone without sizes", [] { choose(QStringLiteral("ComboKonus"), 0); },
         QStringLiteral("Sie haben \"mit\" Konus gewählt. Bitte ergänzen Sie entsprechend korrekte Werte.")},
        {"rings without sizes", [] { choose(QStringLiteral("ComboAusgleichringe"), 0); },
         QStringLiteral("Sie haben \"mit\" Ausgleichsringen gewählt. Bitte ergänzen Sie entsprechend korrekte Werte.")},
        {"complete, but no instrument", [] {},
         QStringLiteral("Keine Sonde angeschlossen! Messung kann nicht gestartet werden.")},
    };
    bool ran = false;
    setModalHook([&](QDialog *dialog) {
        if (dialog != form())
            return 0;
        dialog->show();
        form()->ComboPrüfer->setEditText(QString());
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        form()->ComboPrüfer->setEditText(QStringLiteral("Jemand, der nicht gespeichert ist"));
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("Bitte geben Sie einen Prüfer an!"),
                                                 QStringLiteral("Bitte zu prüfende Norm auswählen!")}));
        EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetStammdaten"));
        fillMasterData(EN1610Schacht);
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        EXPECT_EQ(form()->currentPageName(), stays);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            choose(QStringLiteral("ComboKonus"), 1);
            choose(QStringLiteral("ComboAusgleichringe"), 1);
            fillShaftPage(1);
            c.change();
            messages.clear();
            click(QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
            EXPECT_EQ(messages.texts(), QStringList{c.message});
            EXPECT_EQ(form()->currentPageName(), stays);
            EXPECT_FALSE(form()->TimerMessen->isActive());
        }
        form()->closeWindow();
        ran = true;
        return 0;
    });
    HauptForm->ButtonWasserPrüfung->setEnabled(true);
    HauptForm->ButtonWasserPrüfung->click();
    EXPECT_TRUE(ran);
}

// Millimetre fields take digits only, pipe lengths a decimal number with either separator; the
// shaft height fills an empty fill height while neither cone nor rings are chosen.
TEST_F(WaterEndToEnd, TypedEntriesAreFilteredAndTheShaftHeightFillsTheFillHeight)
{
    bool ran = false;
    setModalHook([&](QDialog *dialog) {
        if (dialog != form())
            return 0;
        dialog->show();
        fillMasterData(0); // pipes by level: pipe type 1 is open
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        const struct {
            const char *field;
            const char *keys;
            const char *kept;
        } cases[] = {
            {"EditNennweiteTyp1", "15,0.a0", "1500"},
            {"EditLängeTyp1", "12,5x", "12,5"},
            {"EditFallsträngeTyp1", "2.", "02"}, // the launcher put "0" in
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.field);
            type(QString::fromUtf8(c.field), QString::fromUtf8(c.keys));
            EXPECT_EQ(text(QString::fromUtf8(c.field)), QString::fromUtf8(c.kept));
        }
        choose(QStringLiteral("ComboMaterialRohre"), 0);
        EXPECT_FALSE(text(QStringLiteral("EditGesamtflächeRohre")).isEmpty()) << "the pipes' area is computed";
        type(QStringLiteral("EditLängeTyp1"), QStringLiteral("\b\b\b\b3.75"));
        EXPECT_EQ(text(QStringLiteral("EditLängeTyp1")), QStringLiteral("3.75"));
        form()->closeWindow();
        ran = true;
        return 0;
    });
    HauptForm->ButtonWasserPrüfung->setEnabled(true);
    HauptForm->ButtonWasserPrüfung->click();
    ASSERT_TRUE(ran);

    // The next test, on a shaft standard.
    setModalHook([&](QDialog *dialog) {
        if (dialog != form())
            return 0;
        dialog->show();
        EXPECT_EQ(text(QStringLiteral("EditNennweiteTyp1")), QString()) << "the launcher empties the object pages";
        EXPECT_EQ(text(QStringLiteral("EditFallsträngeTyp1")), QStringLiteral("0"));
        fillMasterData(EN1610Schacht);
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        choose(QStringLiteral("ComboForm"), 0);
        choose(QStringLiteral("ComboKonus"), 1);
        choose(QStringLiteral("ComboAusgleichringe"), 1);
        type(QStringLiteral("EditSchachthöhe"), QStringLiteral("1,2"));
        EXPECT_EQ(text(QStringLiteral("EditSchachthöhe")), QStringLiteral("12"));
        EXPECT_EQ(text(QStringLiteral("EditSchachtEinstauhöhe")), QStringLiteral("12"));
        form()->closeWindow();
        return 0;
    });
    HauptForm->ButtonWasserPrüfung->click();
}

// Every control that the standards logic and the record writer name exists in the window under
// that name (the run's controls are checked by the runs above).
TEST_F(WaterEndToEnd, TheWindowHasEveryControlItsLogicAndWriterName)
{
    WindowFieldSource fields(form());
    fields.addDialog(QStringLiteral("WasserzugabeFORM"), WasserzugabeFORM);
    fields.addDialog(QStringLiteral("WasserzugabeMehrSondenFORM"), WasserzugabeMehrSondenFORM);
    fields.addDialog(QStringLiteral("Sonden_Form"), Sonden_Form);
    fields.addDialog(QStringLiteral("FreieEingabeWasserForm"), FreieEingabeWasserForm);
    QStringList missing;
    for (const QString &name : recordFieldNames(RecordKind::Water)) {
        if (!fields.has(name))
            missing << name;
    }
    for (const QString &name : wasserFensterAnfangszustand().names()) {
        if (!form()->findChild<QWidget *>(name))
            missing << name;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
}

namespace {

// The limits (bar) of the probes of one run: one probe, or one probe each at the addresses 1 and 2.
struct ProbeLimits {
    QList<float> limits;
};

// "0.35 bar" or "0.35 bar, 0.7 bar": what a case holds, the same at every listing of the tests.
void PrintTo(const ProbeLimits &probes, std::ostream *out)
{
    QStringList limits;
    for (float limit : probes.limits)
        limits << QString::number(limit) + QStringLiteral(" bar");
    *out << limits.join(QStringLiteral(", ")).toStdString();
}

// The case's name: "Probe0_35bar" or "Probes0_35bar_0_7bar" (letters, digits and underscores).
std::string limitsName(const ::testing::TestParamInfo<ProbeLimits> &info)
{
    QString name = info.param.limits.size() == 1 ? QStringLiteral("Probe") : QStringLiteral("Probes");
    for (float limit : info.param.limits)
        name += QString::number(limit).replace(QLatin1Char('.'), QLatin1Char('_')) + QStringLiteral("bar_");
    name.chop(1);
    return name.toStdString();
}

class ProbeLimitEndToEnd : public WaterEndToEnd, public ::testing::WithParamInterface<ProbeLimits> {};

} // namespace

// Each probe reads its limit, the next value the bus can send below it and the next above it, one a
// second in turn through a whole run: a reading at the limit is within it, and only one above it
// makes the guard panel tell.
TEST_P(ProbeLimitEndToEnd, AReadingAtTheProbesLimitIsWithinIt)
{
    const QList<float> limits = GetParam().limits;
    const int probes = int(limits.size());
    sim.removeProbe(3);
    for (int n = 1; n <= probes; ++n) {
        KellerSimulator::Probe probe;
        probe.maxBar = limits[n - 1];
        probe.pressureBar = limits[n - 1];
        probe.serialNumber = n == 1 ? Serial1 : 200002;
        sim.setProbe(n, probe);
    }
    const char *const kinds[] = {"at the limit", "just below", "just above"};
    const auto reading = [&](int n, int kind) {
        const float limit = limits[n - 1];
        return kind == 0 ? limit : std::nextafter(limit, kind == 1 ? 0.0f : 2.0f * limit);
    };
    const auto guard = [&](int n) {
        return text(probes == 1 ? QStringLiteral("Panel20") : QStringLiteral("PanelDruckwächter%1").arg(n));
    };
    // The panels each reading left, by probe and reading.
    QMap<QPair<int, int>, QSet<QString>> shown;
    int second = -1;
    duringRun = [&] {
        if (second >= 0) {
            for (int n = 1; n <= probes; ++n)
                shown[{n, second % 3}] << guard(n);
        }
        ++second;
        for (int n = 1; n <= probes; ++n)
            sim.setPressure(n, reading(n, second % 3));
    };
    runTest(
        EN1610Schacht, [probes] { shaftPages(probes); }, probes,
        probes == 1 ? QStringLiteral("ButtonPrüfungFertig") : QStringLiteral("ButtonFertigMehrSonden"));
    for (int n = 1; n <= probes; ++n) {
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE(testing::Message() << "probe " << n << " at " << QString::number(limits[n - 1]).toStdString()
                                            << " bar, " << kinds[kind]);
            const bool within = kind < 2;
            const QString expected =
                probes == 1 ? (within ? QStringLiteral("OK") : QStringLiteral("Max. Sondenwert überschritten!"))
                            : QStringLiteral("%1 %2").arg(n).arg(within ? "OK" : "Err.");
            QStringList panels = shown.value({n, kind}).values();
            panels.sort();
            EXPECT_EQ(panels.join(QLatin1Char('|')).toStdString(), expected.toStdString());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, ProbeLimitEndToEnd,
                         ::testing::Values(ProbeLimits{{0.35f}}, ProbeLimits{{0.1f}}, ProbeLimits{{1.0f}},
                                           ProbeLimits{{0.7f}}, ProbeLimits{{0.35f, 0.7f}}),
                         limitsName);
