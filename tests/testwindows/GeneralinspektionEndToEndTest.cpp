// Separator tests and a float taring through the real main window against the simulated KELLER bus.
#include "ArchiveView.h"
#include "DeviceLinkTestRig.h"
#include "PdfTools.h"
#include "ProtocolLook.h"

#include "app/DebugFORM.h"
#include "app/HauptSeite.h"
#include "archive/ArchiveKinds.h"
#include "archive/ArchiveList.h"
#include "archive/ProtokolleAnsehenForm.h"
#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "common/DebugLog.h"
#include "common/DeviceLink.h"
#include "common/Lookups.h"
#include "common/TestRun.h"
#include "data/Databases.h"
#include "data/IniFile.h"
#include "data/SettingsFile.h"
#include "data/SettingsKeys.h"
#include "instruments/Sonden_Form.h"
#include "platform/dialogs/ModalOpener.h"
#include "reports/GIProtocol.h"
#include "standards/GeneralinspektionStandards.h"
#include "testrun/ChartModel.h"
#include "testrun/RecordColumns.h"
#include "testrun/WindowFieldSource.h"
#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/GlaettungForm.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

TGeneralinspektionForm *form()
{
    return GeneralinspektionForm;
}

template <class W> W *control(const QString &name)
{
    W *w = form()->findChild<W *>(name);
    EXPECT_TRUE(w) << name.toStdString();
    return w;
}

QString text(const QString &name)
{
    QWidget *w = form()->findChild<QWidget *>(name);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QPushButton *>(w))
        return button->text();
    return QStringLiteral("<missing %1>").arg(name);
}

void click(const QString &name)
{
    control<QPushButton>(name)->click();
}

void choose(const QString &name, int index)
{
    control<QComboBox>(name)->setCurrentIndex(index);
}

class GIEndToEnd : public DeviceLinkTestRig {
protected:
    void SetUp() override
    {
        DeviceLinkTestRig::SetUp();
        const QString db = AppSettings.DataFolder + QStringLiteral("PeloDP.db");
        ASSERT_TRUE(QFile::copy(QStringLiteral(PELODP_TEMPLATE_DIR "/PeloDP.db"), db));
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        AppSettings.SettingsFolder = home.file(QStringLiteral(".config/Velkamo/PeloDP/"));
        QDir().mkpath(AppSettings.SettingsFolder);
        AppSettings.ProtocolFolder = home.file(QStringLiteral("Protokolle/"));
        QDir().mkpath(AppSettings.ProtocolFolder);
        IniFile ini = SettingsFile::open();
        ASSERT_TRUE(SettingsKeys::writeFirstStartValues(ini));
        ASSERT_TRUE(SettingsFile::writeReportNumber(QStringLiteral("17")));
        AppSettings.ReportNumber = QStringLiteral("17");
        ASSERT_TRUE(Databases.SQLConnection1.connect());
        QSqlQuery(Databases.SQLConnection1.database())
            .exec(QStringLiteral("INSERT INTO Prufer (Name, Typ) VALUES ('Max Prüfer', 'Sachkundiger')"));
        Databases.SQLConnection1.disconnect();
        setShellBackend(&shell);
        ProtocolLook::setCompanyInSettingsWindow();
        // What the start-up adds to the separator's standards.
        GeneralinspektionForm->ComboPrüfnorm->addItem(QStringLiteral("Schutzrohrprüfung nach §46-1 AwSV"));
        sim.removeProbe(3);
    }
    void TearDown() override
    {
        setModalHook({});
        setShellBackend(nullptr);
        DeviceLinkTestRig::TearDown();
    }

    void fillMasterData(int standard)
    {
        form()->ComboPrüfer->setEditText(QStringLiteral("Max Prüfer"));
        form()->EditBetreiberBezeichnung->setEditText(QStringLiteral("Autohaus Nord"));
        choose(QStringLiteral("ComboPrüfnorm"), standard);
    }

    // Opens the window from the main window's button and runs `inside` while it is open.
    void launch(const std::function<void()> &inside)
    {
        tick(); // the device search
        ASSERT_TRUE(DeviceLink.ProbesConnected);
        bool ran = false;
        setModalHook([&](QDialog *dialog) {
            if (dialog != form())
                return 0;
            dialog->show();
            inside();
            ran = true;
            return 0;
        });
        HauptForm->ButtonGIPrüfung->setEnabled(true);
        HauptForm->ButtonGIPrüfung->click();
        ASSERT_TRUE(ran);
    }

    // Runs the measuring page second by second, pressing `runButton` whenever it is offered, until
    // the end page `endPage` shows. From the test start on, probe 1 reads `testBar`.
    void measure(const QString &runButton, const QString &endPage, std::optional<float> testBar = std::nullopt)
    {
        measuredSeconds = 0;
        for (; measuredSeconds < 2400 && form()->currentPageName() != endPage; ++measuredSeconds) {
            if (testBar && !TestRun.TestStartTime.isEmpty())
                sim.setPressure(1, *testBar);
            clock.advanceSeconds(1);
            form()->TimerMessenTimer();
            if (auto *go = control<QPushButton>(runButton); go->isEnabled())
                go->click();
        }
        ASSERT_EQ(form()->currentPageName(), endPage)
            << messages.texts().join(QLatin1Char('|')).toStdString() << " status "
            << text(QStringLiteral("LabelMessungStatus")).toStdString();
    }

    // A whole test after the first standard of `probes` objects, each with one round opening of
    // 800 mm, without refilling unless `refilling`, to its protocols with `photos` photos per probe.
    // A single probe loses 0.03 mbar in the test: about 154 ml over the opening.
    void runToProtocols(int probes, int photos, bool refilling = false)
    {
        if (probes == 2) {
            KellerSimulator::Probe second;
            second.maxBar = 1.0f;
            second.serialNumber = 200002;
            second.pressureBar = 0.05f;
            sim.setProbe(2, second);
        }
        sim.setPressure(1, 0.05f);
        launch([&] {
            ASSERT_EQ(DeviceLink.ProbeCount, probes);
            fillMasterData(0);
            click(QStringLiteral("ButtonWeiterZurSeite2"));
            for (int object = 1; object <= probes; ++object) {
                const QString n = object == 1 ? QString() : QStringLiteral("_%1").arg(object);
                choose(QStringLiteral("ComboEinstieg1") + n, 0); // "rund"
                QTest::keyClicks(control<QLineEdit>(QStringLiteral("EditDurchmesserEinstieg1") + n),
                                 QStringLiteral("800"));
                if (object == 1) {
                    choose(QStringLiteral("ComboVorfüllzeit"), 1);
                    choose(QStringLiteral("ComboMitNachfüllen"), refilling ? 0 : 1);
                }
                click(object == 1 ? QStringLiteral("ButtonWeiterZurSchacht2OderMessung")
                                  : QStringLiteral("ButtonWeiterZurSchacht3OderMessung"));
            }
            const bool multi = probes > 1;
            measure(multi ? QStringLiteral("ButtonMessungGO2") : QStringLiteral("ButtonMessungGO"),
                    multi ? QStringLiteral("SheetEndeDerPrüfungMehrSonden") : QStringLiteral("SheetEndeDerPrüfung"),
                    multi ? std::nullopt : std::optional<float>(0.04997f));
            for (int probe = multi ? 1 : 0; probe <= (multi ? probes : 0); ++probe)
                ProtocolLook::choosePhotos(form()->photos(probe), photos, home.path());
            click(multi ? QStringLiteral("ButtonProtokollErzeugenMehrSonden")
                        : QStringLiteral("ButtonProtokollErzeugen"));
            EXPECT_FALSE(form()->isVisible());
        });
        ASSERT_EQ(shell.opened.size(), probes) << messages.texts().join(QLatin1Char('|')).toStdString();
    }

    int count(const QString &table)
    {
        EXPECT_TRUE(Databases.SQLConnection1.connect());
        QSqlQuery query(Databases.SQLConnection1.database());
        query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        return query.next() ? query.value(0).toInt() : -1;
    }

    // Master data for the taring, then h0, h1 and h2 at 10, 12 and 12.5 mbar.
    void tare()
    {
        fillMasterData(4); // "Schwimmer-Tarierung"
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetSchwimmerTarierung"));
        for (float bar : {0.010f, 0.012f, 0.0125f})
            reading(bar);
    }
    // The probe window's data of probe 1, which the taring's save takes.
    static void setProbe1(const QString &maker)
    {
        Sonden_Form->EditHesrteller1->setText(maker);
        Sonden_Form->EditTyp1->setText(QStringLiteral("PAA-36XW"));
        Sonden_Form->EditGueltig1->setText(QStringLiteral("18.12.2026"));
    }
    void reading(float bar)
    {
        sim.setPressure(1, bar);
        click(QStringLiteral("ButtonTarierungMessen"));
        for (int i = 0; i < 4; ++i)
            form()->TimerTarierungTimer();
    }

    RecordingShell shell;
    int measuredSeconds = 0; // how long the last measure() ran
};

} // namespace

// A separator test after another starts from the launcher's values: its stabilisation time again,
// the chart's axis from 0 up to what the new run reaches (the last run's end fixed its top), the
// photos on slot 1, and the object's set-up as the last test left it.
TEST_F(GIEndToEnd, ASecondTestStartsFromTheLauncherValues)
{
    runToProtocols(1, 0);
    const int firstRun = measuredSeconds;
    ASSERT_GT(firstRun, 300) << "the first run stabilised for five minutes";
    form()->photos(0)->forward();
    launch([&] {
        EXPECT_EQ(text(QStringLiteral("PanelBeruhigungszeit")), QStringLiteral("00:05:00"));
        const ChartAxisRule axis = form()->chart(0)->data().pressureAxis;
        EXPECT_FALSE(axis.autoMinimum);
        EXPECT_EQ(axis.minimum, 0.0);
        EXPECT_TRUE(axis.autoMaximum);
        EXPECT_EQ(text(QStringLiteral("EditDurchmesserEinstieg1")), QStringLiteral("800")) << "geometry stays";
        EXPECT_EQ(control<QComboBox>(QStringLiteral("ComboEinstieg1"))->currentIndex(), 0);
        EXPECT_TRUE(text(QStringLiteral("EditPrüfoberfläche")).isEmpty());
        EXPECT_EQ(control<QComboBox>(QStringLiteral("ComboVorfüllzeit"))->currentIndex(), -1);
        EXPECT_EQ(form()->photos(0)->LabelNummer->text(), QStringLiteral("Bild 1 von 4"));
        fillMasterData(0);
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        choose(QStringLiteral("ComboEinstieg1"), 0); // the standard emptied the openings
        QTest::keyClicks(control<QLineEdit>(QStringLiteral("EditDurchmesserEinstieg1")), QStringLiteral("800"));
        choose(QStringLiteral("ComboVorfüllzeit"), 1);
        choose(QStringLiteral("ComboMitNachfüllen"), 1);
        click(QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
        ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetMessung"));
        measure(QStringLiteral("ButtonMessungGO"), QStringLiteral("SheetEndeDerPrüfung"));
        EXPECT_EQ(measuredSeconds, firstRun) << "the second run stabilises as long as the first";
        click(QStringLiteral("ButtonProtokollErzeugen"));
    });
}

// The regular standard and the protective pipe, whose protocol has a template of its own.
TEST_F(GIEndToEnd, OneProbeFromTheMainWindowToTheStoredRecordAndItsProtocol)
{
    const struct {
        int standard;
        const char *title;
    } cases[] = {{0, "Protokoll der Abscheiderprüfung"}, {GIProtectivePipeStandard, "Schutzrohrprüfung"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.standard);
        shell.opened.clear();
        AppSettings.ReportNumber = QStringLiteral("17");
        sim.setPressure(1, 0.05f);
        launch([&] {
            EXPECT_EQ(form()->windowTitle(), QStringLiteral("PeloDP - Modul: Generalinspektion"));
            fillMasterData(c.standard);
            click(QStringLiteral("ButtonWeiterZurSeite2"));
            ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt"));
            choose(QStringLiteral("ComboEinstieg1"), 0); // "rund"
            control<QLineEdit>(QStringLiteral("EditDurchmesserEinstieg1"))->clear();
            QTest::keyClicks(control<QLineEdit>(QStringLiteral("EditDurchmesserEinstieg1")), QStringLiteral("8a00"));
            EXPECT_EQ(text(QStringLiteral("EditDurchmesserEinstieg1")), QStringLiteral("800")) << "digits only";
            EXPECT_FALSE(text(QStringLiteral("EditPrüfoberfläche")).isEmpty()) << "dimensioned on each keystroke";

            // A missing pre-fill choice stops the start.
            choose(QStringLiteral("ComboVorfüllzeit"), -1);
            click(QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
            EXPECT_EQ(messages.texts().last(), QStringLiteral("Bitte Vorfüllzeit auswählen!"));
            EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt"));
            choose(QStringLiteral("ComboVorfüllzeit"), 1);
            choose(QStringLiteral("ComboMitNachfüllen"), 1);
            click(QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
            ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetMessung"));
            EXPECT_FALSE(HauptForm->TimerSonde1->isActive()) << "polling stops while the run measures";

            DebugLog::clear();
            measure(QStringLiteral("ButtonMessungGO"), QStringLiteral("SheetEndeDerPrüfung"));
            EXPECT_FALSE(text(QStringLiteral("LabelPrüfergebnis")).isEmpty());
            // The water column stands in the debug window's first label, not in a line a second.
            EXPECT_TRUE(DebugLog::label().startsWith(QStringLiteral("Wassersäule GI: ")))
                << DebugLog::label().toStdString();
            EXPECT_EQ(DebugFORM->Label1->text(), DebugLog::label());
            EXPECT_TRUE(DebugLog::lines().filter(QStringLiteral("Wassersäule")).isEmpty());
            ProtocolLook::choosePhotos(form()->photos(0), 3, home.path());
            click(QStringLiteral("ButtonProtokollErzeugen"));
            EXPECT_FALSE(form()->isVisible());
        });
        EXPECT_TRUE(HauptForm->TimerSonde1->isActive()) << "polling again after the window closed";
        EXPECT_TRUE(form()->missingRunControls().isEmpty())
            << QStringList(form()->missingRunControls().values()).join(QLatin1Char(' ')).toStdString();
        ASSERT_EQ(shell.opened.size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(pdfText(shell.opened[0]).contains(QString::fromUtf8(c.title)));
        ProtocolLook::expectRunProtocol(shell.opened[0], 3);
    }
    EXPECT_EQ(count(QStringLiteral("GIPrufung")), 2);
    QSqlQuery query(Databases.SQLConnection1.database());
    query.exec(QStringLiteral("SELECT Prufnummer FROM GIPrufung"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("17"));
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("18"));
    const QList<QStringList> archived = archiveRows(3);
    ASSERT_EQ(archived.size(), 2) << "one record per standard";
    for (const QStringList &row : archived)
        EXPECT_EQ(row.mid(1, 2), QStringList({"17", "17.12.2026"}));
}

TEST_F(GIEndToEnd, FloatTaringToItsProtocolAndRecord)
{
    QString pdf;
    launch([&] {
        fillMasterData(4); // "Schwimmer-Tarierung"
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetSchwimmerTarierung"));
        EXPECT_TRUE(form()->TimerTarierung->isActive());
        EXPECT_FALSE(HauptForm->TimerSonde1->isActive());
        EXPECT_FALSE(control<QPushButton>(QStringLiteral("ButtonTarierungSpeichernundProtokoll"))->isEnabled());
        QTest::keyClicks(control<QLineEdit>(QStringLiteral("EditTarierungBezeichnung")),
                         QStringLiteral("Koaleszenz/3"));

        // Without a diameter no reading starts.
        control<QLineEdit>(QStringLiteral("EditTarierungDurchmesserZylinder"))->clear();
        click(QStringLiteral("ButtonTarierungMessen"));
        EXPECT_EQ(messages.texts().last(),
                  QStringLiteral("Sie haben keinen Durchmesse/Prüfzylinder angegeben! Keine Messung möglich!"));
        EXPECT_EQ(text(QStringLiteral("ButtonTarierungMessen")), QStringLiteral("h0 Messung starten"));
        control<QLineEdit>(QStringLiteral("EditTarierungDurchmesserZylinder"))->setText(QStringLiteral("600"));

        reading(0.010f);
        EXPECT_EQ(text(QStringLiteral("Panelh0")), QStringLiteral("10,00 mbar"));
        EXPECT_EQ(text(QStringLiteral("LabelStatusDerMessung")), QStringLiteral("Bereit zur Messung\r\nh1"));
        reading(0.012f);
        EXPECT_EQ(text(QStringLiteral("PanelGewichtdesSchwimmers")), QStringLiteral("5654,867 g"));
        reading(0.0125f);
        EXPECT_EQ(text(QStringLiteral("PanelDichtedesSchwimmers")), QStringLiteral("0,800 g/ml"));
        EXPECT_EQ(text(QStringLiteral("PanelErgebnis")), QStringLiteral("Schwimmerdichte zu niedrig"));
        choose(QStringLiteral("ComboDichte"), 2);
        EXPECT_EQ(text(QStringLiteral("PanelErgebnis")), QStringLiteral("Schwimmerdichte OK"));
        EXPECT_EQ(text(QStringLiteral("ButtonTarierungMessen")), QStringLiteral("Messungen beendet"));
        setProbe1(QString());
        click(QStringLiteral("ButtonTarierungSpeichernundProtokoll"));
        EXPECT_FALSE(form()->isVisible());
    });
    EXPECT_FALSE(form()->TimerTarierung->isActive());
    ASSERT_EQ(shell.opened.size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    pdf = shell.opened.first();
    EXPECT_EQ(QFileInfo(pdf).absolutePath() + QLatin1Char('/'), QDir(AppSettings.ProtocolFolder).absolutePath() + "/");
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(QStringLiteral("17_"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.endsWith(QStringLiteral("_Schwimmer-Tarierung_Autohaus Nord.pdf"))) << pdf.toStdString();
    const QString content = pdfText(pdf);
    EXPECT_TRUE(content.contains(QStringLiteral("0,80 g/ml"))) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("Schwimmerdichte OK")));
    EXPECT_TRUE(content.contains(QStringLiteral("7069 ml")));
    EXPECT_TRUE(content.contains(QStringLiteral("Max Prüfer / Sachkundiger")));
    // The test device keeps its form without a maker.
    EXPECT_TRUE(content.contains(QRegularExpression(QStringLiteral("\\s/ PAA-36XW / Kalibriert bis: 18\\.12\\.2026"))))
        << content.toStdString();
    EXPECT_TRUE(content.contains(ProtocolLook::Company));
    EXPECT_TRUE(content.contains(ProtocolLook::CompanyTown));
    const QStringList images =
        runPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n')).mid(2);
    EXPECT_EQ(images.filter(QRegularExpression(QStringLiteral("\\S"))).size(), 1) << "the logo";

    ASSERT_EQ(count(QStringLiteral("Tarierung")), 1);
    QSqlQuery query(Databases.SQLConnection1.database());
    query.exec(QStringLiteral("SELECT Prufnummer, Bezeichnung, Dichte_Schwimmer, Gewicht_Schwimmer, "
                              "Dichte_Leichtflussigkeit, Ergebnis, Volumen_Schwimmer, KundeID FROM Tarierung"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("17"));
    EXPECT_EQ(query.value(1).toString(), QStringLiteral("Koaleszenz-3")) << "a typed slash becomes a hyphen";
    EXPECT_EQ(query.value(2).toString(), QStringLiteral("0,800 g/ml"));
    EXPECT_EQ(query.value(3).toString(), QStringLiteral("5654,867 g"));
    EXPECT_EQ(query.value(4).toString(), QStringLiteral("<0,85"));
    EXPECT_EQ(query.value(5).toString(), QStringLiteral("Schwimmerdichte OK"));
    EXPECT_EQ(query.value(6).toString(), QStringLiteral("7069 ml"));
    EXPECT_FALSE(query.value(7).toString().isEmpty()) << "the new client was stored";
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("18"));
    // The taring is listed by its designation under "Objektart".
    const QList<QStringList> archived = archiveRows(4);
    ASSERT_EQ(archived.size(), 1);
    EXPECT_EQ(archived[0][1], QStringLiteral("17"));
    EXPECT_EQ(archived[0][4], QStringLiteral("Koaleszenz-3"));
}

TEST_F(GIEndToEnd, TaringWithoutProbeOrBoxIsRefused)
{
    launch([&] {
        DeviceLink.ProbesConnected = false;
        DeviceLink.BoxConnected = false;
        fillMasterData(4);
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        EXPECT_EQ(messages.texts().last(), QStringLiteral("Keine Sonde angeschlossen! Keine Tarierung möglich..."));
        EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetStammdaten"));
        EXPECT_FALSE(form()->TimerTarierung->isActive());
        click(QStringLiteral("ButtonZurückZumHauptMenü"));
    });
}

// The probe stops answering while h1 is read: the taring stops, the probe counts as gone, the
// polling looks for it again, and the technician is told and back on the master data; h0 stays
// as it was taken.
TEST_F(GIEndToEnd, AProbeThatFailsDuringTheTaringStopsItAndPollingResumes)
{
    launch([&] {
        fillMasterData(4); // "Schwimmer-Tarierung"
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetSchwimmerTarierung"));
        reading(0.010f);
        ASSERT_EQ(text(QStringLiteral("Panelh0")), QStringLiteral("10,00 mbar"));
        sim.setPressure(1, 0.012f);
        click(QStringLiteral("ButtonTarierungMessen"));
        form()->TimerTarierungTimer();
        const int told = int(messages.texts().size());
        sim.removeProbe(1);
        form()->TimerTarierungTimer();
        ASSERT_EQ(messages.texts().size(), told + 1);
        EXPECT_EQ(messages.texts().last(), QStringLiteral("Messgerätefehler... Prüfung wurde abgebrochen ..."));
        EXPECT_FALSE(form()->TimerTarierung->isActive());
        EXPECT_FALSE(DeviceLink.ProbesConnected);
        EXPECT_FALSE(DeviceLink.DeviceConnected);
        EXPECT_TRUE(HauptForm->TimerSonde1->isActive()) << "polling looks for the probe again";
        EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetStammdaten"));
        EXPECT_EQ(text(QStringLiteral("Panelh0")), QStringLiteral("10,00 mbar"));
        EXPECT_NE(text(QStringLiteral("Panelh1")), QStringLiteral("12,00 mbar"));
        click(QStringLiteral("ButtonZurückZumHauptMenü"));
    });
    EXPECT_FALSE(form()->TimerTarierung->isActive());
}

// A stored test shown in the window (as the archive shows it): the lists are not reloaded, no
// client is looked up, no probe, run or smoothing is asked for, and FERTIG saves the corrections
// only after "Ja"; the multi-probe end buttons write nothing.
TEST_F(GIEndToEnd, AStoredTestIsPagedThroughWithoutMeasuringAndSavedOnlyAfterYes)
{
    ASSERT_TRUE(Databases.SQLConnection1.connect());
    QSqlQuery insert(Databases.SQLConnection1.database());
    ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO GIPrufung (Prufnummer, Auftragsnummer) VALUES ('17', 'A-1')")));
    const QString key = insert.lastInsertId().toString();
    const auto orderNumber = [&key] {
        EXPECT_TRUE(Databases.SQLConnection1.connected() || Databases.SQLConnection1.connect());
        QSqlQuery query(Databases.SQLConnection1.database());
        query.exec(QStringLiteral("SELECT Auftragsnummer FROM GIPrufung WHERE GIID = ") + key);
        return query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
    };
    QList<QDialog *> opened;
    setModalHook([&](QDialog *dialog) {
        opened.append(dialog);
        return 0;
    });
    SelectedProtocolId = key;
    ArchiveEdit.ArchiveEditGI = true;
    form()->ComboPrüfer->clear();
    form()->ComboPrüfer->setEditText(QStringLiteral("Max Prüfer"));
    form()->EditBetreiberBezeichnung->setEditText(QStringLiteral("Autohaus Nord"));
    CustomerLookup.KundeLookupName = QStringLiteral("Autohaus Nord");
    form()->show();
    EXPECT_EQ(form()->ComboPrüfer->count(), 0) << "showing reloads no list";
    choose(QStringLiteral("ComboPrüfnorm"), 0);
    form()->EditAuftragsnummer->setText(QStringLiteral("A-2"));
    click(QStringLiteral("ButtonWeiterZurSeite2"));
    ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetObjekt"));
    EXPECT_EQ(CustomerLookup.KundeLookupName, QStringLiteral("Autohaus Nord")) << "no client lookup";
    choose(QStringLiteral("ComboEinstieg1"), 0);
    control<QLineEdit>(QStringLiteral("EditDurchmesserEinstieg1"))->setText(QStringLiteral("800"));
    choose(QStringLiteral("ComboVorfüllzeit"), 1);
    choose(QStringLiteral("ComboMitNachfüllen"), 1);
    click(QStringLiteral("ButtonWeiterZurSchacht2OderMessung"));
    ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetMessung"))
        << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("ButtonMessungGO")), QStringLiteral("Weiter"));
    EXPECT_TRUE(control<QPushButton>(QStringLiteral("ButtonMessungGO"))->isEnabled());
    EXPECT_FALSE(control<QPushButton>(QStringLiteral("ButtonMessungAbbrechen"))->isEnabled());
    EXPECT_TRUE(text(QStringLiteral("LabelMesswertAnzeige")).isEmpty());
    EXPECT_TRUE(opened.isEmpty()) << "no smoothing dialog";
    EXPECT_FALSE(form()->TimerMessen->isActive());
    click(QStringLiteral("ButtonMessungGO"));
    ASSERT_EQ(form()->currentPageName(), QStringLiteral("SheetEndeDerPrüfung"));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();

    click(QStringLiteral("ButtonFertigMehrSonden"));
    EXPECT_TRUE(messages.shown().isEmpty()) << "the multi-probe end buttons ask nothing";
    EXPECT_EQ(orderNumber(), QStringLiteral("A-1"));

    form()->show();
    messages.answer(mrNo);
    click(QStringLiteral("ButtonPrüfungFertig"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Geänderte Daten speichern?")});
    EXPECT_FALSE(form()->isVisible());
    EXPECT_EQ(orderNumber(), QStringLiteral("A-1"));

    form()->show();
    messages.answer(mrYes);
    click(QStringLiteral("ButtonPrüfungFertig"));
    EXPECT_EQ(orderNumber(), QStringLiteral("A-2"));
    EXPECT_EQ(count(QStringLiteral("GIPrufung")), 1) << "no new record";
}

// Every control that the standards logic and the record writer name exists in the window.
TEST_F(GIEndToEnd, TheWindowHasEveryControlItsLogicAndWriterName)
{
    WindowFieldSource fields(form());
    fields.addDialog(QStringLiteral("Sonden_Form"), Sonden_Form);
    QStringList missing;
    for (const QString &name : recordFieldNames(RecordKind::Separator)) {
        if (!fields.has(name))
            missing << name;
    }
    for (const QString &name : GeneralinspektionStandards::initialControls().names()) {
        if (!form()->findChild<QWidget *>(name))
            missing << name;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
}

TEST_F(GIEndToEnd, ATaringWhoseSaveStopsBeforeTheRecordKeepsTheWindowOpen)
{
    launch([&] {
        tare();
        ASSERT_TRUE(control<QPushButton>(QStringLiteral("ButtonTarierungSpeichernundProtokoll"))->isEnabled());
        AppSettings.ReportNumber = QStringLiteral("siebzehn");
        click(QStringLiteral("ButtonTarierungSpeichernundProtokoll"));
        EXPECT_TRUE(form()->isVisible()) << "the readings are not thrown away";
        EXPECT_TRUE(control<QPushButton>(QStringLiteral("ButtonTarierungSpeichernundProtokoll"))->isEnabled());
        EXPECT_EQ(count(QStringLiteral("Tarierung")), 0);

        AppSettings.ReportNumber = QStringLiteral("17");
        click(QStringLiteral("ButtonTarierungSpeichernundProtokoll"));
        EXPECT_FALSE(form()->isVisible());
    });
    EXPECT_EQ(count(QStringLiteral("Tarierung")), 1);
    EXPECT_EQ(shell.opened.size(), 1);
}

// A taring row the database refuses: the message in the program's words, the database's reason in
// the debug log, and the protocol all the same.
TEST_F(GIEndToEnd, ATaringRowTheDatabaseRefusesIsSaidAndItsProtocolStillMade)
{
    ASSERT_TRUE(Databases.SQLConnection1.connect());
    ASSERT_TRUE(QSqlQuery(Databases.SQLConnection1.database())
                    .exec(QStringLiteral("CREATE TRIGGER gesperrt BEFORE INSERT ON Tarierung "
                                         "BEGIN SELECT RAISE(ABORT, 'Tarierung gesperrt'); END")));
    Databases.SQLConnection1.disconnect();
    DebugLog::clear();
    launch([&] {
        tare();
        click(QStringLiteral("ButtonTarierungSpeichernundProtokoll"));
        EXPECT_FALSE(form()->isVisible());
    });
    EXPECT_TRUE(messages.texts().contains(QStringLiteral("Beim Schreiben in die Datenbank ist ein Fehler aufgetreten")))
        << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.texts().filter(QStringLiteral("gesperrt")).isEmpty());
    EXPECT_EQ(DebugLog::lines().filter(QStringLiteral("Tarierung gesperrt")).size(), 1)
        << DebugLog::lines().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("Tarierung")), 0);
    EXPECT_EQ(shell.opened.size(), 1);
}

TEST_F(GIEndToEnd, TaringErrorsLeaveTheReadingButtonReadyForTheReadingDue)
{
    launch([&] {
        fillMasterData(4);
        click(QStringLiteral("ButtonWeiterZurSeite2"));
        reading(0.010f);
        // A float that does not lift the water gives no weight; h1 can be taken again at once.
        reading(0.010f);
        EXPECT_EQ(messages.texts().last(), QStringLiteral("Ein Fehler ist aufgetreten!\r\nSchwimmt der Schwimmer?\r\n"
                                                          "Bitte starten Sie die Messnung erneut!"));
        EXPECT_TRUE(control<QPushButton>(QStringLiteral("ButtonTarierungMessen"))->isEnabled());
        EXPECT_EQ(text(QStringLiteral("ButtonTarierungMessen")), QStringLiteral("h1 Messung starten"));
        reading(0.012f);
        EXPECT_EQ(text(QStringLiteral("PanelGewichtdesSchwimmers")), QStringLiteral("5654,867 g"));
        // h2 equal to h0 is a volume of zero: the taring starts again at h0.
        reading(0.010f);
        EXPECT_EQ(messages.texts().last(), QStringLiteral("Ein Fehler ist aufgetreten!\r\nHaben Sie den Schwimmer "
                                                          "untergetaucht?\r\nBitte starten Sie die Messung erneut!"));
        EXPECT_EQ(text(QStringLiteral("ButtonTarierungMessen")), QStringLiteral("h0 Messung starten"));
        EXPECT_EQ(text(QStringLiteral("Panelh1")), QStringLiteral("-,- mbar"));
        EXPECT_FALSE(control<QPushButton>(QStringLiteral("ButtonTarierungSpeichernundProtokoll"))->isEnabled());
        EXPECT_TRUE(form()->TimerTarierung->isActive());
        click(QStringLiteral("Button6"));
        EXPECT_EQ(form()->currentPageName(), QStringLiteral("SheetStammdaten"));
        EXPECT_TRUE(form()->TimerTarierung->isActive()) << "zurück leaves the taring timer running";
        click(QStringLiteral("ButtonZurückZumHauptMenü"));
    });
    EXPECT_FALSE(form()->TimerTarierung->isActive());
}

// The newest separator record `number` in the archive: its protocol issued again under the name
// of `original` (made at the end of its test, with `photos` photos; `originalText` its text when
// given), then reopened with its values and corrected with FERTIG. `original` is a copy: the
// desktop's list of opened files grows meanwhile.
static void issueAgainAndCorrect(RecordingShell &shell, ScriptedMessages &messages, const QString &number, int photos,
                                 const QString original, const QString &originalText)
{
    ASSERT_TRUE(QFile::remove(original));
    Databases.disconnectAll();
    const QString reportNumber = AppSettings.ReportNumber;
    const auto protocol = [&](const QString &pdf) {
        ProtocolLook::expectRunProtocol(pdf, photos);
        const QString issued = pdfText(pdf);
        if (!originalText.isEmpty())
            ProtocolLook::expectReissuedAsLive(originalText, issued);
        for (const QString &stored : {number, QStringLiteral("Autohaus Nord"), QStringLiteral("800")})
            EXPECT_TRUE(issued.contains(stored)) << stored.toStdString();
    };
    const auto correct = [&] {
        EXPECT_EQ(text(QStringLiteral("EditPrüfnummer")), number);
        EXPECT_EQ(text(QStringLiteral("EditDurchmesserEinstieg1")), QStringLiteral("800"));
        EXPECT_EQ(form()->EditBetreiberBezeichnung->currentText(), QStringLiteral("Autohaus Nord"));
        EXPECT_EQ(text(QStringLiteral("PanelStartdruck")), TestRun.Probes[1].TestStartMbar);
        EXPECT_FALSE(text(QStringLiteral("PanelPrüfergebnis")).isEmpty());
        EXPECT_GT(form()->chart(0)->data().curve.size(), 3);
        form()->EditAuftragsnummer->setText(QStringLiteral("A-100"));
        control<QLineEdit>(QStringLiteral("EditHersteller"))->setText(QStringLiteral("Sepa"));
    };
    const StoredCorrection archive{ArchiveKinds::Separator,
                                   QStringLiteral("GIPrufung"),
                                   QStringLiteral("GIID"),
                                   number,
                                   form(),
                                   &shell.opened,
                                   &messages};
    EXPECT_EQ(issueAgainAndCorrect(archive, original, protocol, correct),
              QStringList({QStringLiteral("Auftragsnummer=A-100"), QStringLiteral("Hersteller=Sepa")}));
    EXPECT_EQ(AppSettings.ReportNumber, reportNumber);
}

TEST_F(GIEndToEnd, TheStoredTestIsIssuedAgainAndCorrectedInTheArchive)
{
    runToProtocols(1, 2);
    // The stored loss keeps three decimals of 10 litres: whole tens of ml.
    EXPECT_FALSE(text(QStringLiteral("EditWasserverlustIST")).endsWith(QLatin1Char('0')))
        << text(QStringLiteral("EditWasserverlustIST")).toStdString();
    issueAgainAndCorrect(shell, messages, QStringLiteral("17"), 2, shell.opened[0], pdfText(shell.opened[0]));
}

// Each probe of a multi-probe run is a record of its own.
TEST_F(GIEndToEnd, TheRecordOfOneProbeIsIssuedAgainAndCorrectedInTheArchive)
{
    runToProtocols(2, 1);
    const QString live = pdfText(shell.opened[1]);
    issueAgainAndCorrect(shell, messages, QStringLiteral("17-2"), 1, shell.opened[1], QString());
    // Probe 2 is not in the probe catalogue: its protocol names no device, and nor does the
    // re-issue, though probe 1 of the catalogue is connected when it is made.
    const QString device = QStringLiteral("Prüfgerät:");
    EXPECT_EQ(ProtocolLook::besideLabel(live, device), QStringLiteral("/ / Kalibriert bis:"));
    EXPECT_EQ(ProtocolLook::besideLabel(pdfText(shell.opened[1]), device), ProtocolLook::besideLabel(live, device));
}

// With refilling a probe's protocol prints its loss (0 ml: the allowed loss is 0, so none is
// counted), as every probe's protocol does; its record issued again prints none, as every
// separator protocol with refilling does.
TEST_F(GIEndToEnd, AProbesRecordWithRefillingIsIssuedAgainWithoutItsLoss)
{
    runToProtocols(2, 0, true);
    const QRegularExpression measuredLoss(QStringLiteral("(?<!zul\\. )Wasserverlust \\(ml\\):\\s+0\\s*\\n"));
    const QString live = pdfText(shell.opened[1]);
    EXPECT_TRUE(live.contains(QRegularExpression(QStringLiteral("Mit Nachfüllen:\\s+Ja"))));
    EXPECT_TRUE(live.contains(measuredLoss)) << live.toStdString();
    issueAgainAndCorrect(shell, messages, QStringLiteral("17-2"), 0, shell.opened[1], QString());
    const QString reissued = pdfText(shell.opened[1]);
    EXPECT_TRUE(reissued.contains(QRegularExpression(QStringLiteral("Mit Nachfüllen:\\s+Ja"))));
    EXPECT_FALSE(reissued.contains(QRegularExpression(QStringLiteral("(?<!zul\\. )Wasserverlust \\(ml\\):"))))
        << reissued.toStdString();
}

// A float taring stored through the window is issued again from the archive under its name.
TEST_F(GIEndToEnd, TheStoredTaringIsIssuedAgainFromTheArchive)
{
    launch([&] {
        tare();
        setProbe1(QStringLiteral("Keller"));
        click(QStringLiteral("ButtonTarierungSpeichernundProtokoll"));
    });
    ASSERT_EQ(shell.opened.size(), 1);
    const QString original = shell.opened[0];
    const QString live = pdfText(original);
    const QString name = QFileInfo(original).fileName();
    EXPECT_TRUE(name.startsWith(QStringLiteral("17_")) &&
                name.endsWith(QStringLiteral("_Schwimmer-Tarierung_Autohaus Nord.pdf")))
        << name.toStdString();
    ASSERT_TRUE(QFile::remove(original));
    Databases.disconnectAll();
    messages.clear();
    inArchive(ArchiveKinds::Taring, [&] {
        chooseArchiveRow(0);
        EXPECT_FALSE(ProtokolleAnsehenForm->ButtonBerichtAnzeigen->isEnabled());
        ProtokolleAnsehenForm->ButtonProtokollErstellen->click();
    });
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(shell.opened.size(), 2);
    EXPECT_EQ(shell.opened[1], original);
    const QString content = pdfText(original);
    for (const QString &expected :
         {QStringLiteral("Protokollnummer: 17"), QStringLiteral("Autohaus Nord"), QStringLiteral("5654,867 g"),
          QStringLiteral("0,80 g/ml"), QStringLiteral("Schwimmerdichte"), QStringLiteral("Max Prüfer"),
          ProtocolLook::Company})
        EXPECT_TRUE(content.contains(expected)) << expected.toStdString();
    EXPECT_FALSE(content.contains(QStringLiteral("Sachkundiger")));
    ProtocolLook::expectReissuedAsLive(
        live, content,
        {{"(Keller / )?PAA-36XW / Kalibriert bis: 18\\.12\\.2026",
          "test device: a stored taring keeps the probe's type and calibration, not its maker"},
         {"Max Prüfer( / Sachkundiger)?", "tester: a stored taring's protocol names the tester alone"}});
}
