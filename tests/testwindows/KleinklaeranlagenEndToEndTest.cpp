// A whole small-plant test through the real main window against the simulated KELLER bus.
#include "ArchiveView.h"
#include "KKAWindowFixture.h"
#include "ProtocolLook.h"
#include "TestWindowRig.h"

#include "app/HauptSeite.h"
#include "archive/ArchiveKinds.h"
#include "archive/ArchiveList.h"
#include "archive/ProtokolleAnsehenForm.h"
#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "common/DeviceLink.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "data/IniFile.h"
#include "data/SettingsFile.h"
#include "data/SettingsKeys.h"
#include "instruments/Sonden_Form.h"
#include "platform/Messages.h"
#include "platform/dialogs/ModalOpener.h"
#include "standards/KleinklaeranlageStandards.h"
#include "testrun/ChartModel.h"
#include "testrun/RecordColumns.h"
#include "testrun/WindowFieldSource.h"
#include "testwindows/KKAWasserzulaufForm.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/WasserzugabeFORM.h"
#include "testwindows/WasserzugabeMehrSondenFORM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

using namespace KKAWindow;

namespace {

class KKAEndToEnd : public TestWindowRig {
protected:
    void runToEnd(const QString &runButton, const QString &endPage)
    {
        TestWindowRig::runToEnd(form(), runButton, endPage);
    }

    // The main window's button, master data, `probes` chambers and the run, to FERTIG, or with
    // `photos` chosen per chamber to the protocol button.
    void runTest(int probes, std::optional<int> photos = std::nullopt)
    {
        tick(); // the device search
        ASSERT_TRUE(DeviceLink.ProbesConnected);
        ASSERT_EQ(DeviceLink.ProbeCount, probes);
        bool ran = false;
        setModalHook([&](QDialog *dialog) {
            if (dialog == KKAWasserzulaufForm) {
                inflowQuestion = KKAWasserzulaufForm->LabelMessungStatus->text();
                KKAWasserzulaufForm->Button1->click(); // "Prüfung nicht bestanden"
                return 0;
            }
            if (dialog != form())
                return 0;
            dialog->show();
            fillMasterData(QStringLiteral("Neuer Kunde"));
            click(QStringLiteral("ButtonWeiterZurSeite2"));
            // Short phases keep the test quick; the run reads them from the panels.
            control<QLabel>(QStringLiteral("PanelBeruhigungszeit"))->setText(QStringLiteral("00:00:03"));
            control<QLabel>(QStringLiteral("PanelPrüfzeit"))->setText(QStringLiteral("00:00:10"));
            const char *const buttons[] = {"ButtonWeiterZurSchacht2OderMessung", "ButtonWeiterZurSchacht3OderMessung"};
            for (int chamber = 1; chamber <= probes; ++chamber) {
                fillConcreteChamber(chamber);
                click(QString::fromUtf8(buttons[chamber - 1]));
            }
            const bool multi = probes > 1;
            EXPECT_EQ(form()->currentPageName(), multi ? "SheetMessung2" : "SheetMessung");
            EXPECT_FALSE(HauptForm->TimerSonde1->isActive()) << "polling stops while the run measures";
            runToEnd(multi ? QStringLiteral("ButtonMessungGO2") : QStringLiteral("ButtonMessungGO"),
                     multi ? QStringLiteral("SheetEndeDerPrüfungMehrSonden") : QStringLiteral("SheetEndeDerPrüfung"));
            if (photos) {
                for (int probe = multi ? 1 : 0; probe <= (multi ? probes : 0); ++probe)
                    ProtocolLook::choosePhotos(form()->photos(probe), *photos + probe, home.path());
                click(multi ? QStringLiteral("ButtonProtokollErzeugenMehrSonden")
                            : QStringLiteral("ButtonProtokollErzeugen"));
            } else {
                click(multi ? QStringLiteral("ButtonFertigMehrSonden") : QStringLiteral("ButtonPrüfungFertig"));
            }
            EXPECT_FALSE(dialog->isVisible());
            ran = true;
            return 0;
        });
        HauptForm->ButtonKKAPrüfung->setEnabled(true);
        HauptForm->ButtonKKAPrüfung->click();
        ASSERT_TRUE(ran);
        EXPECT_TRUE(HauptForm->TimerSonde1->isActive()) << "polling again after the window closed";
        EXPECT_TRUE(form()->missingRunControls().isEmpty())
            << QStringList(form()->missingRunControls().values()).join(QLatin1Char(' ')).toStdString();
    }

    QString inflowQuestion;

    // A second probe on the bus, of 1 bar.
    void connectSecondProbe()
    {
        KellerSimulator::Probe second;
        second.maxBar = 1.0f;
        second.serialNumber = 200002;
        second.pressureBar = 0.02f;
        sim.setProbe(2, second);
    }

    struct Stored {
        QString number, passed, table;
        int seriesRows = 0;
    };
    QList<Stored> stored()
    {
        EXPECT_TRUE(Databases.SQLConnection1.connect());
        EXPECT_TRUE(Databases.SQLConnectionMessungen.connect());
        QList<Stored> rows;
        QSqlQuery query(Databases.SQLConnection1.database());
        query.exec(
            QStringLiteral("SELECT Prufnummer, PrufungBestanden, Messdaten_TableName FROM KKAPrufung ORDER BY KKAID"));
        while (query.next()) {
            Stored s{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
            QSqlQuery series(Databases.SQLConnectionMessungen.database());
            series.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(s.table));
            if (series.next())
                s.seriesRows = series.value(0).toInt();
            rows.append(s);
        }
        return rows;
    }
};

} // namespace

TEST_F(KKAEndToEnd, OneProbeFromTheMainWindowToTheStoredRecordAndItsProtocol)
{
    sim.removeProbe(3);
    runTest(1, 2);
    const QList<Stored> rows = stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].number, QStringLiteral("17"));
    EXPECT_EQ(rows[0].passed, QStringLiteral("-1")) << "the pressure held";
    EXPECT_GT(rows[0].seriesRows, 10);
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("18"));
    EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnis")), QStringLiteral("bestanden!"));
    ASSERT_EQ(shell.opened.size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    ProtocolLook::expectRunProtocol(shell.opened[0], 2);
    const QList<QStringList> archived = archiveRows(2);
    ASSERT_EQ(archived.size(), 1);
    EXPECT_EQ(archived[0].mid(1, 2), QStringList({"17", "17.12.2026"}));
}

// The probe falls by 0,0025 mbar a second, less than the smoothing's rounding would let through
// a tick: the reading follows it all the same, and the loss the run measured is what the end page
// shows, the record stores and the protocol prints, with the verdict the run gave.
TEST_F(KKAEndToEnd, ASlowLossReachesTheRecordAndTheProtocol)
{
    sim.removeProbe(3);
    float bar = 0.0125f;
    duringRun = [&] {
        bar -= 0.0000025f;
        sim.setPressure(1, bar);
    };
    runTest(1, 2);
    const TProbeRun &probe = TestRun.Probes[1];
    const double drop = TextForms::numberOr(probe.TestStartMbar, 0) - TextForms::numberOr(probe.TestEndMbar, 0);
    EXPECT_GT(drop, 0.015) << probe.TestStartMbar.toStdString() << " " << probe.TestEndMbar.toStdString();
    EXPECT_GT(probe.WaterLoss, 0.5) << "over " << probe.StartVolume << " units of 10 litres";
    const QString loss = TextForms::formatFixed(probe.WaterLoss, 2);
    EXPECT_EQ(text(QStringLiteral("EditWasserverlustIST")), loss);
    const bool passed = probe.WaterLoss <= probe.AllowedLoss * 10.0;
    EXPECT_EQ(probe.TestPassed, passed);
    const QList<Stored> rows = stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].passed, passed ? QStringLiteral("-1") : QStringLiteral("0"));
    ASSERT_EQ(shell.opened.size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    const QString printed = pdfText(shell.opened[0]).simplified();
    EXPECT_TRUE(printed.contains(QStringLiteral("gemessener Wasserverlust (l): ") + loss)) << printed.toStdString();
    EXPECT_TRUE(
        printed.contains(passed ? QStringLiteral("Prüfung bestanden!") : QStringLiteral("Prüfung nicht bestanden!")));
}

// Water flowed in: the technician decides, and the record keeps the decision.
TEST_F(KKAEndToEnd, InflowIsDecidedByTheTechnician)
{
    sim.removeProbe(3);
    duringRun = [this] {
        if (!TestRun.TestStartTime.isEmpty())
            sim.setPressure(1, 0.0135f); // one mbar up over 3.14 m²
    };
    runTest(1);
    EXPECT_TRUE(inflowQuestion.startsWith(QStringLiteral("Es wurde ein Wasserzulauf von\r\n")))
        << inflowQuestion.toStdString();
    EXPECT_EQ(text(QStringLiteral("LabelPrüfergebnis")), QStringLiteral("nicht bestanden!"));
    const QList<Stored> rows = stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].passed, QStringLiteral("0"));
}

TEST_F(KKAEndToEnd, TwoProbesStoreOneRecordAndOneProtocolPerChamber)
{
    sim.removeProbe(3);
    connectSecondProbe();
    runTest(2, 0);
    const QList<Stored> rows = stored();
    ASSERT_EQ(rows.size(), 2);
    ASSERT_EQ(shell.opened.size(), 2) << messages.texts().join(QLatin1Char('|')).toStdString();
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rows[n - 1].number, QStringLiteral("17-%1").arg(n));
        EXPECT_TRUE(rows[n - 1].table.endsWith(QStringLiteral("_Sonde%1").arg(n)));
        EXPECT_GT(rows[n - 1].seriesRows, 3);
        EXPECT_TRUE(QFileInfo(shell.opened[n - 1]).fileName().startsWith(QStringLiteral("17-%1_").arg(n)));
        ProtocolLook::expectRunProtocol(shell.opened[n - 1], n); // probe n chose n photos
    }
}

// Every control that the standards logic, the record writer and the run drive exists in the
// window under the same name (the run's controls are checked by the end-to-end runs above).
TEST_F(KKAEndToEnd, TheWindowHasEveryControlItsLogicAndWriterName)
{
    WindowFieldSource fields(form());
    fields.addDialog(QStringLiteral("WasserzugabeFORM"), WasserzugabeFORM);
    fields.addDialog(QStringLiteral("WasserzugabeMehrSondenFORM"), WasserzugabeMehrSondenFORM);
    fields.addDialog(QStringLiteral("Sonden_Form"), Sonden_Form);
    QStringList missing;
    for (const QString &name : recordFieldNames(RecordKind::SmallPlant)) {
        if (!fields.has(name))
            missing << name;
    }
    for (const QString &name : KleinklaeranlageStandards::initialControls().names()) {
        if (!form()->findChild<QWidget *>(name))
            missing << name;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
}

// The newest small-plant record `number` in the archive: its protocol issued again under the
// name of `original` with its `photos` (the protocol made at the end of its test; `originalText`
// its text when `sameText`), then reopened with its values and corrected with FERTIG. `original`
// is a copy: the desktop's list of opened files grows meanwhile.
static void issueAgainAndCorrect(RecordingShell &shell, ScriptedMessages &messages, const QString &number, int photos,
                                 const QString original, const QString &originalText, bool sameText)
{
    ASSERT_TRUE(QFile::remove(original));
    Databases.disconnectAll();
    const QString reportNumber = AppSettings.ReportNumber;
    const auto protocol = [&](const QString &pdf) {
        ProtocolLook::expectRunProtocol(pdf, photos);
        const QString issued = pdfText(pdf);
        if (sameText)
            ProtocolLook::expectReissuedAsLive(originalText, issued);
        for (const QString &stored : {number, QStringLiteral("Neuer Kunde"), QStringLiteral("2000")})
            EXPECT_TRUE(issued.contains(stored)) << stored.toStdString();
    };
    const auto correct = [&] {
        EXPECT_EQ(text(QStringLiteral("EditPrüfnummer")), number);
        EXPECT_EQ(text(QStringLiteral("EditSchachtDurchmesser")), QStringLiteral("2000"));
        EXPECT_EQ(text(QStringLiteral("EditBetreiberBezeichnung")), QStringLiteral("Neuer Kunde"));
        EXPECT_EQ(text(QStringLiteral("PanelPrüfergebnis")), QStringLiteral("bestanden"));
        EXPECT_GT(form()->chart(0)->data().curve.size(), 3);
        form()->EditAuftragsnummer->setText(QStringLiteral("A-100"));
        control<QLineEdit>(QStringLiteral("EditHersteller"))->setText(QStringLiteral("Klärtec"));
    };
    const StoredCorrection archive{ArchiveKinds::SmallPlant,
                                   QStringLiteral("KKAPrufung"),
                                   QStringLiteral("KKAID"),
                                   number,
                                   form(),
                                   &shell.opened,
                                   &messages};
    EXPECT_EQ(issueAgainAndCorrect(archive, original, protocol, correct),
              QStringList({QStringLiteral("Auftragsnummer=A-100"), QStringLiteral("Hersteller=Klärtec")}));
    EXPECT_EQ(AppSettings.ReportNumber, reportNumber);
}

TEST_F(KKAEndToEnd, TheStoredTestIsIssuedAgainAndCorrectedInTheArchive)
{
    sim.removeProbe(3);
    runTest(1, 1);
    ASSERT_EQ(shell.opened.size(), 1);
    issueAgainAndCorrect(shell, messages, QStringLiteral("17"), 1, shell.opened[0], pdfText(shell.opened[0]), true);
}

// Each probe of a multi-probe run is a record of its own.
TEST_F(KKAEndToEnd, TheRecordOfOneProbeIsIssuedAgainAndCorrectedInTheArchive)
{
    sim.removeProbe(3);
    connectSecondProbe();
    runTest(2, 0);
    ASSERT_EQ(shell.opened.size(), 2);
    const QString live = pdfText(shell.opened[1]);
    // The probe's protocol shows its planned test time, the single protocol of its record the
    // standard's.
    issueAgainAndCorrect(shell, messages, QStringLiteral("17-2"), 2, shell.opened[1], QString(), false);
    const QString reissued = pdfText(shell.opened[1]);
    // Probe 2 is not in the probe catalogue: its protocol names no device, and nor does the
    // re-issue, though probe 1 of the catalogue is connected when it is made.
    const QString device = QStringLiteral("Prüfgerät:");
    EXPECT_EQ(ProtocolLook::besideLabel(live, device), QStringLiteral("/ / Kalibriert bis:"));
    EXPECT_EQ(ProtocolLook::besideLabel(reissued, device), ProtocolLook::besideLabel(live, device));
    // The end page of several probes shows a probe's loss with three decimals, the stored record
    // shows it with two, as every small-plant record does.
    const QString loss = QStringLiteral("gemessener Wasserverlust (l):");
    EXPECT_EQ(ProtocolLook::besideLabel(live, loss), QStringLiteral("0,000"));
    EXPECT_EQ(ProtocolLook::besideLabel(reissued, loss), QStringLiteral("0,00"));
}

// A test ended early with a protocol, issued again from the archive: the protocol it ended with,
// but for the loss. The end page of an aborted run adds the loss per allowed rate to the loss, the
// stored record keeps the loss alone.
TEST_F(KKAEndToEnd, AnAbortedTestIsIssuedAgainAsItEnded)
{
    sim.removeProbe(3);
    int testSeconds = 0;
    duringRun = [&] {
        if (!TestRun.TestStartTime.isEmpty() && ++testSeconds == 3) {
            messages.answer(mrYes); // "Prüfung abbrechen? Soll trotzdem ein Protokoll erzeugt werden?"
            click(QStringLiteral("ButtonMessungAbbrechen"));
        }
    };
    runTest(1, 1);
    ASSERT_TRUE(TestRun.Steps.TestAborted);
    ASSERT_EQ(shell.opened.size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    const QString original = shell.opened[0];
    const QString live = pdfText(original);
    const QString loss = QStringLiteral("gemessener Wasserverlust (l):");
    EXPECT_EQ(ProtocolLook::besideLabel(live, loss), QStringLiteral("0,00 / 0,00"));
    ASSERT_TRUE(QFile::remove(original));
    Databases.disconnectAll();
    messages.clear();
    inArchive(ArchiveKinds::SmallPlant, [&] {
        chooseArchiveRow(0);
        ProtokolleAnsehenForm->ButtonProtokollErstellen->click();
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(shell.opened.size(), 2);
    EXPECT_EQ(shell.opened[1], original);
    const QString reissued = pdfText(original);
    EXPECT_EQ(ProtocolLook::besideLabel(reissued, loss), QStringLiteral("0,00"));
    // The loss's width moves the columns of the page's text: the words are compared.
    const auto words = [](QString text) { return text.replace(QRegularExpression(QStringLiteral(" +")), " "); };
    ProtocolLook::expectReissuedAsLive(words(live), words(reissued),
                                       {{"gemessener Wasserverlust \\(l\\):[^\\n]*",
                                         "loss: an aborted run's end page adds the loss per allowed rate"}});
}
