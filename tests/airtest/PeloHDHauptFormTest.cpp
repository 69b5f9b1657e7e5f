// The air test window through the main window's "Luft" button.
#include "../reports/ProtocolLook.h"
#include "../reports/RecordingShell.h"
#include "AccessibleWalker.h"
#include "ArchiveView.h"
#include "DataTestFixture.h"
#include "FakeClock.h"
#include "GmhSimulator.h"
#include "ScriptedAirDevices.h"
#include "ShownMessages.h"
#include "StreamPtyServer.h"

#include "airtest/FreieEingabeLuftform.h"
#include "airtest/LuftRecordWriter.h"
#include "airtest/MuffeZusammenfassungForm.h"
#include "airtest/MuffenAuswahlenForm.h"
#include "airtest/MuffenErfassenForm.h"
#include "airtest/MuffenpackerForm.h"
#include "airtest/PeloHDHauptForm.h"
#include "app/AppWindows.h"
#include "app/DeviceLinkWiring.h"
#include "app/EinstellungenForm.h"
#include "app/HauptSeite.h"
#include "archive/ProtokolleAnsehenForm.h"
#include "common/SharedState.h"
#include "data/Databases.h"
#include "data/IniFile.h"
#include "data/MeasurementSeries.h"
#include "data/SettingsFile.h"
#include "data/SettingsKeys.h"
#include "instruments/DeviceLinkServices.h"
#include "instruments/DevicePoller.h"
#include "instruments/GmhLink.h"
#include "instruments/GmhProtocol.h"
#include "instruments/Sonden_Form.h"
#include "platform/dialogs/FormBinder.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/ProgressDialog.h"
#include "platform/dialogs/TouchKeyboard.h"
#include "reports/StoredRecordCheck.h"
#include "testrun/ChartModel.h"
#include "testrun/LiveChartView.h"
#include "testrun/MuffenSerie.h"
#include "testwindows/PhotoSlots.h"
#include "testwindows/RunViewApplier.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QtCharts/QValueAxis>

namespace {

TPeloHDHauptForm *form()
{
    return PeloHDHauptForm;
}

// The shown text of a control, read as the window's handlers read it.
QString text(const char *name)
{
    const QString control = QString::fromUtf8(name);
    FormState state;
    FormBinder::read(form(), state, {control});
    return state.has(control) ? state.text(control) : QStringLiteral("<missing %1>").arg(control);
}

QLineEdit *edit(const char *name)
{
    return form()->findChild<QLineEdit *>(QString::fromUtf8(name));
}

// A choice of the user: the list's index and its activation.
void waehle(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void tippe(const char *name, const QString &keys)
{
    QLineEdit *field = edit(name);
    field->clear();
    QTest::keyClicks(field, keys);
}

// The value panels of the measurement page as "name=text", then the verdict panel's colour:
// "own" while it has the colours the window was built with.
QString valuePanels()
{
    QStringList shown;
    for (const char *name : {"PanelStartdruck", "PanelEnddruck", "PanelDruckabfall", "PanelPrüfergebnis"})
        shown << QString::fromUtf8(name) + QLatin1Char('=') + text(name);
    const auto *verdict = form()->findChild<QLabel *>(QStringLiteral("PanelPrüfergebnis"));
    const auto *plain = form()->findChild<QLabel *>(QStringLiteral("PanelEnddruck"));
    const QColor colour = verdict->palette().color(QPalette::Window);
    const bool own = !verdict->autoFillBackground() && colour == plain->palette().color(QPalette::Window);
    shown << QStringLiteral("colour=") + (own ? QStringLiteral("own") : colour.name());
    return shown.join(QLatin1Char('|'));
}

// The caption and the text of a dialog each time it is shown, as "caption / text".
struct ShownTexts : QObject {
    explicit ShownTexts(TJvProgressDialog *dialog) { dialog->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *dialog = static_cast<TJvProgressDialog *>(watched);
            texts << dialog->caption() + QStringLiteral(" / ") + dialog->text();
        }
        return false;
    }
    QStringList texts;
};

// The GMH instrument simulated on a pseudo-terminal, read through its serial link as the device
// link reads it.
struct SimulatedGmh final : ScriptedAirDevices {
    GmhSimulator sim;
    StreamPtyServer server{sim};
    GmhLink link;

    bool plugIn()
    {
        if (!server.plugIn())
            return false;
        qputenv("PELODP_COM_PORTS", QStringLiteral("8=%1").arg(server.slavePath()).toLocal8Bit());
        // The simulator thread may answer late on a loaded machine; the instrument always answers here.
        link.setReplyDeadlineMs(10000);
        return link.GMH_OpenCom(8) == GmhLink::Ok;
    }
    std::optional<GmhReading> readGmh() override
    {
        qint16 priority = 0;
        double value = 0;
        qint32 integer = 0;
        if (link.GMH_Transmit(1, GmhProtocol::ReadValue, priority, value, integer) < 0)
            return std::nullopt;
        return value;
    }
};

class LuftFensterTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        createAppWindows();
        connectMainFromTemplate();
        AppSettings.SettingsFolder = home.file(QStringLiteral(".config/Velkamo/PeloDP/"));
        QDir().mkpath(AppSettings.SettingsFolder);
        IniFile ini = SettingsFile::open();
        ASSERT_TRUE(SettingsKeys::writeFirstStartValues(ini));
        ASSERT_TRUE(SettingsFile::writeReportNumber(QStringLiteral("17")));
        AppSettings.ReportNumber = QStringLiteral("17");
        AppSettings.ReportNumberPrefix = QStringLiteral("DP-");
        Sonden_Form->EditKaliBisLuft->setText(QStringLiteral("31.12.2030"));
        exec(QStringLiteral("INSERT INTO Prufer (Name, Typ) VALUES ('Max Prüfer', '1')"));
        exec(QStringLiteral("INSERT INTO Kunde (Name, Strasse, PLZ, Ort, Ansprechpartner, Telefon, email) "
                            "VALUES ('Stadtwerke', 'Hauptstr. 1', '12345', 'Musterstadt', 'Frau Muster', '0123', "
                            "'s@w.de')"));
    }
    void TearDown() override
    {
        setModalHook({});
        setShellBackend(nullptr);
        TPhotoSlots::pickFile = {};
        DeviceLink = TDeviceLinkState();
        destroyAppWindows();
        DataTest::TearDown();
    }

    static void exec(const QString &statement)
    {
        QSqlQuery query(Databases.SQLConnection1.database());
        ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
    }

    // Reopens the stored air test of archive row `row` in the air window, shows it and lets
    // `inWindow` use it before the window closes; false when the window did not open.
    bool reopen(int row, const std::function<void()> &inWindow)
    {
        bool opened = false;
        inArchive(
            0,
            [row] {
                chooseArchiveRow(row);
                ProtokolleAnsehenForm->ButtonBerichtAnzeigen->click();
            },
            [&](QDialog *dialog) {
                if (dialog != form())
                    return 0;
                opened = true;
                dialog->show();
                inWindow();
                form()->closeWindow();
                return 0;
            });
        return opened;
    }

    // Launches a new air test from the main window and lets `drive` use the open window; the
    // free-entry dialog, when it opens, is handed to `freieEingabe`.
    void launch(const std::function<void()> &drive)
    {
        setModalHook([&](QDialog *dialog) {
            if (dialog == FreieEingabeLuftform) {
                ++dialogOpened;
                dialog->show();
                if (freieEingabe)
                    freieEingabe(FreieEingabeLuftform);
                dialog->hide();
                return 0;
            }
            EXPECT_EQ(dialog, form());
            dialog->show();
            drive();
            if (form()->isVisible())
                form()->closeWindow();
            return 0;
        });
        HauptForm->ButtonLuftPrüfung->setEnabled(true);
        HauptForm->ButtonLuftPrüfung->click();
        setModalHook({});
    }

    // Master data with a tester and the standard at `norm`, then WEITER.
    void zurSeite2(int norm)
    {
        form()->ComboPrüfer->setEditText(QStringLiteral("Max Prüfer"));
        form()->EditBetreiberBezeichnung->setEditText(QStringLiteral("Stadtwerke"));
        waehle(form()->ComboPrüfnorm, norm);
        form()->ButtonWeiterZurSeite2->click();
    }

    void objektFuellen(const char *dn)
    {
        tippe("EditNennweite", QString::fromUtf8(dn));
        tippe("EditLänge", QStringLiteral("25,5"));
        form()->ComboMaterial->setEditText(QStringLiteral("PP"));
        waehle(form()->ComboKanalart, 1);
    }

    // The protocols go into the home's protocol folder and to `shell`; the company and its logo
    // stand in the settings window.
    void protocolsToShell()
    {
        setShellBackend(&shell);
        AppSettings.ProtocolFolder = home.file(QStringLiteral("Protokolle/"));
        QDir().mkpath(AppSettings.ProtocolFolder);
        ProtocolLook::setCompanyInSettingsWindow();
    }

    // In the open window: a joint series (LC, 100 mbar, packer for DN 200) read from `devices`; each
    // capture takes its joint with its metres, each summary is answered by `atSummary`.
    void jointSeriesOn(AirDevices *devices, const std::function<void()> &atSummary)
    {
        exec(QStringLiteral("INSERT INTO Muffenpacker (Dimension, \"Außendimension\") VALUES ('200', '150')"));
        zurSeite2(6);
        ASSERT_TRUE(MuffenpruefungActive);
        objektFuellen("200");
        DeviceLink.AirSerialDeviceConnected = true;
        form()->airDevicesOverride = [devices] { return devices; };
        captures = summaries = 0;
        setModalHook([this, atSummary](QDialog *dialog) {
            if (dialog == MuffenErfassenForm) {
                ++captures;
                dialog->show();
                readingColourAtCapture.append(form()->LabelMesswertAnzeige->palette().color(QPalette::WindowText));
                panelsAtCapture.append(valuePanels());
                MuffenErfassenForm->EditMeter->setText(QStringLiteral("%1,0").arg(captures));
                MuffenErfassenForm->ButtonMuffeerfassen->click();
            } else if (dialog == MuffeZusammenfassungForm) {
                ++summaries;
                atSummary();
            }
            return 0;
        });
    }

    // In the open window with the master data given: page 2 filled for DN 200, `devices` reading
    // 250 mbar, and WEITER to the measuring page.
    void toMeasurement(ScriptedAirDevices &devices)
    {
        objektFuellen("200");
        devices.gmh = 250.0;
        DeviceLink.AirSerialDeviceConnected = true;
        form()->airDevicesOverride = [&devices] { return &devices; };
        form()->ButtonWeiterZurMessung->click();
    }

    // In the open window with the master data given: page 2 under DIN EN 1610 LD at 250 mbar, a run
    // aborted after its test start, answered "Ja", to the result page.
    void abortedRunToResultPage(ScriptedAirDevices &devices, FakeClock &clock)
    {
        toMeasurement(devices);
        auto tick = [&] {
            clock.advanceSeconds(1);
            if (eachSecond)
                eachSecond();
            form()->TimerMessenTimer();
        };
        tick();
        form()->ButtonMessungGO->click();
        tick();
        form()->ButtonMessungGO->click();
        tick();
        ASSERT_EQ(form()->ButtonMessungGO->text(), QStringLiteral("Prüfung läuft"));
        tick();
        messages.answer(mrYes);
        form()->ButtonMessungAbbrechen->click();
        EXPECT_EQ(messages.texts().last(),
                  QStringLiteral("Prüfung abbrechen? Soll trotzdem ein Protokoll erzeugt werden?"));
        tick();
        EXPECT_EQ(messages.texts().last(), QStringLiteral("Prüfung abgebrochen!"));
        ASSERT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite4);
    }

    // In the open window on the measurement page: pumped to `pumped`, settled at `start`, the
    // settling cut short by "Prüfung starten", and tested at `end` until the run button reads "Weiter".
    void runToEnd(ScriptedAirDevices &devices, FakeClock &clock, double pumped, double start, double end)
    {
        auto tick = [&] {
            clock.advanceSeconds(1);
            if (eachSecond)
                eachSecond();
            form()->TimerMessenTimer();
        };
        devices.gmh = pumped;
        tick();
        form()->ButtonMessungGO->click(); // "Beruhigung starten"
        devices.gmh = start;
        tick();
        form()->ButtonMessungGO->click(); // "Prüfung starten", taken at the next reading
        tick();
        devices.gmh = end;
        for (int t = 0; t < 1000 && form()->ButtonMessungGO->text() != QStringLiteral("Weiter"); ++t)
            tick();
    }

    int dialogOpened = 0;
    int captures = 0;
    int summaries = 0;
    QList<QColor> readingColourAtCapture;
    QStringList panelsAtCapture;
    std::function<void(TFreieEingabeLuftform *)> freieEingabe;
    std::function<void()> eachSecond; // before each second of a run
    RecordingShell shell;
};

} // namespace

TEST_F(LuftFensterTest, TheLauncherStartsAnEmptyTestWhateverTheWindowHeldBefore)
{
    // The window last showed a stored test of a joint series with a photo.
    ArchiveEdit.ArchiveEditAir = true;
    MuffenpruefungActive = MuffenpackerWithCore = AirRunFinished = true;
    AirRun.TestStartTime = QStringLiteral("10:00:00");
    AirRun.PhotoFiles[2] = QStringLiteral("/tmp/alt.jpg");
    CustomerLookup.KundeLookupId = QStringLiteral("9");
    form()->EditAuftragsnummer->setText(QStringLiteral("A-1"));
    edit("EditSonstiges")->setText(QStringLiteral("alt"));
    edit("EditPrüfzeitSOLL")->setText(QStringLiteral("07:00"));
    edit("EditBemerkungFoto3")->setText(QStringLiteral("Foto"));
    form()->ComboMaterial->setEditText(QStringLiteral("PP"));
    form()->ComboKanalart->setCurrentIndex(2);
    form()->Combo_ArtderPruefung->setCurrentIndex(1);
    form()->findChild<QLabel *>(QStringLiteral("PanelPrüfergebnis"))->setText(QStringLiteral("BESTANDEN"));
    form()->EditBetreiberBezeichnung->setEditText(QStringLiteral("Letzter Kunde"));
    Sonden_Form->EditHerstellerLuft->setText(QStringLiteral("Greisinger"));

    bool opened = false;
    launch([&] {
        opened = true;
        EXPECT_FALSE(ArchiveEdit.ArchiveEditAir);
        EXPECT_FALSE(MuffenpruefungActive || MuffenpackerWithCore || AirRunFinished);
        EXPECT_TRUE(AirRun.TestStartTime.isEmpty());
        EXPECT_TRUE(AirRun.PhotoFiles[2].isEmpty());
        EXPECT_TRUE(CustomerLookup.KundeLookupId.isEmpty());
        EXPECT_EQ(form()->PageControl1->currentWidget(), form()->TabSheet1);
        EXPECT_EQ(text("EditPrüfnummer"), QStringLiteral("DP-17"));
        EXPECT_EQ(form()->EditPrüfdatum->date(), QDate::currentDate());
        EXPECT_EQ(form()->EditAuftragsDatum->date(), QDate::currentDate());
        for (const char *name : {"EditAuftragsnummer", "EditSonstiges", "EditPrüfzeitSOLL", "EditBemerkungFoto3",
                                 "ComboMaterial", "PanelPrüfergebnis"})
            EXPECT_TRUE(text(name).isEmpty()) << name;
        EXPECT_EQ(form()->ComboPrüfnorm->currentIndex(), -1);
        EXPECT_EQ(form()->ComboKanalart->currentIndex(), -1);
        EXPECT_EQ(text("Combo_ArtderPruefung"), QStringLiteral("Leitungsprüfung"));
        // The client of the previous test stays; the lists are filled on show.
        EXPECT_EQ(text("EditBetreiberBezeichnung"), QStringLiteral("Letzter Kunde"));
        EXPECT_EQ(text("ComboPrüfer"), QStringLiteral("Max Prüfer"));
        EXPECT_EQ(form()->fieldSource().text(QStringLiteral("HauptForm.SondeLuftHersteller")),
                  QStringLiteral("Greisinger"));
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(messages.texts().isEmpty());

    // Without the probe's calibration date the user is told once, and the test opens anyway;
    // with the air test case the date is not needed.
    Sonden_Form->EditKaliBisLuft->clear();
    opened = false;
    launch([&] { opened = true; });
    EXPECT_TRUE(opened);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Die Sonden-Kalibrierungsdaten fehlen.\r\nBei Verwendung des Meßgerätes "
                                         "\"KTV03\", starten Sie bitte PeloDP und Meßgerät neu!")});
    DeviceLink.AirCaseConnected = true;
    launch([] {});
    EXPECT_EQ(messages.texts().size(), 1);
}

TEST_F(LuftFensterTest, MasterPageWeiterChecksThenAsksWhatTheStandardNeeds)
{
    launch([&] {
        form()->ComboPrüfer->setEditText(QString());
        form()->ButtonWeiterZurSeite2->click();
        waehle(form()->ComboPrüfnorm, -1);
        form()->ComboPrüfer->setEditText(QStringLiteral("Max Prüfer"));
        form()->ButtonWeiterZurSeite2->click();
        EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Bitte geben Sie einen Prüfer an!"),
                                                 QStringLiteral("Bitte zu prüfende Norm auswählen!")}));
        EXPECT_EQ(form()->PageControl1->currentWidget(), form()->TabSheet1);

        // A joint series asks about the packer's core; the client is looked up on the way.
        messages.clear();
        messages.answer(mrYes);
        edit("EditNennweite")->setText(QStringLiteral("300"));
        zurSeite2(TLuftPruefnorm::NormMuffeLD);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().at(0).text, QStringLiteral("Muffenpacker mit Kern?"));
        EXPECT_EQ(messages.shown().at(0).caption, QStringLiteral("Velkamo - Muffenpacker"));
        EXPECT_TRUE(MuffenpackerWithCore);
        EXPECT_EQ(text("Label12"), QStringLiteral("Norm: Muffenprüfung DIN EN 1610 LD v. 2015-12"));
        EXPECT_EQ(text("EditBetreiberStrasse"), QStringLiteral("Hauptstr. 1"));
        EXPECT_TRUE(text("EditNennweite").isEmpty()) << "the width is entered anew for the new standard";
        EXPECT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite2);
        EXPECT_EQ(form()->focusWidget(), form()->EditObjektart);
        EXPECT_EQ(dialogOpened, 0);

        // A stored test neither asks nor opens the dialog, and keeps its width.
        form()->Button2->click();
        ArchiveEdit.ArchiveEditAir = true;
        messages.clear();
        edit("EditNennweite")->setText(QStringLiteral("300"));
        form()->ButtonWeiterZurSeite2->click();
        waehle(form()->ComboPrüfnorm, TLuftPruefnorm::NormSonderpruefung);
        form()->Button2->click();
        form()->ButtonWeiterZurSeite2->click();
        EXPECT_TRUE(messages.texts().isEmpty());
        EXPECT_EQ(dialogOpened, 0);
        EXPECT_EQ(text("EditNennweite"), QStringLiteral("300"));
    });
}

TEST_F(LuftFensterTest, ASpecialTestWithoutUsableValuesNeverReachesTheMeasurement)
{
    // The dialog cancelled: no pressure, no tolerance, no times.
    freieEingabe = [](TFreieEingabeLuftform *dialog) { dialog->Button1Click(); };
    launch([&] {
        zurSeite2(TLuftPruefnorm::NormSonderpruefung);
        EXPECT_EQ(dialogOpened, 1);
        objektFuellen("300");
        form()->ButtonWeiterZurMessung->click();
        EXPECT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite2);
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts().at(0).startsWith(QStringLiteral("Der Prüfdruck fehlt oder ist keine Zahl.")))
            << messages.texts().at(0).toStdString();
    });

    // Accepted once, then cancelled on the way through the master page again: the pressures
    // stay, the times are those of the emptied dialog.
    messages.clear();
    freieEingabe = [](TFreieEingabeLuftform *dialog) {
        dialog->EditPrüfdruck->setText(QStringLiteral("150"));
        dialog->EditZulDruckabfall->setText(QStringLiteral("12"));
        dialog->EditBeruhigungszeit->setTime(QTime(0, 3, 0));
        dialog->EditPrüfzeit->setTime(QTime(0, 10, 0));
        dialog->Button3Click();
    };
    launch([&] {
        zurSeite2(TLuftPruefnorm::NormSonderpruefung);
        EXPECT_EQ(text("EditPrüfdruckSOLL"), QStringLiteral("150"));
        EXPECT_EQ(text("EditPrüfzeitSOLL"), QStringLiteral("10:00"));
        EXPECT_EQ(text("EditBeruhigungszeitSOLL"), QStringLiteral("03:00"));
        freieEingabe = [](TFreieEingabeLuftform *dialog) { dialog->Button1Click(); };
        form()->Button2->click();
        form()->ButtonWeiterZurSeite2->click();
        EXPECT_EQ(text("EditPrüfzeitSOLL"), QStringLiteral("00:00"));
        objektFuellen("300");
        form()->ButtonWeiterZurMessung->click();
        EXPECT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite2);
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts().last().startsWith(QStringLiteral("Die Prüfzeit beträgt 00:00.")));
    });
}

TEST_F(LuftFensterTest, TheShaftVariantOfAVacuumStandardTakesItsTimesFromTheDialog)
{
    freieEingabe = [](TFreieEingabeLuftform *dialog) {
        EXPECT_FALSE(dialog->EditPrüfdruck->isEnabled()) << "the standard's pressures stay";
        dialog->EditBeruhigungszeit->setTime(QTime(0, 4, 0));
        dialog->EditPrüfzeit->setTime(QTime(0, 12, 30));
        dialog->Button3Click();
    };
    launch([&] {
        zurSeite2(TLuftPruefnorm::NormDwaLEu);
        EXPECT_EQ(dialogOpened, 0);
        waehle(form()->Combo_ArtderPruefung, TLuftPruefnorm::ArtSchacht);
        EXPECT_EQ(dialogOpened, 1);
        EXPECT_EQ(text("Label15"), QStringLiteral("SCHACHT"));
        EXPECT_EQ(text("LabelLänge"), QStringLiteral("Höhe (m):"));
        EXPECT_EQ(text("EditNennweite"), QStringLiteral("1000"));
        EXPECT_EQ(text("EditPrüfdruckSOLL"), QStringLiteral("-100"));
        EXPECT_EQ(text("EditPrüfzeitSOLL"), QStringLiteral("12:30"));
        EXPECT_EQ(text("EditBeruhigungszeitSOLL"), QStringLiteral("04:00"));

        // Back to the master data and on again: the block keeps the name of the variant chosen.
        form()->Button2->click();
        form()->ButtonWeiterZurSeite2->click();
        EXPECT_EQ(text("Label15"), QStringLiteral("SCHACHT"));
        EXPECT_EQ(text("LabelLänge"), QStringLiteral("Höhe (m):"));

        waehle(form()->Combo_ArtderPruefung, TLuftPruefnorm::ArtLeitung);
        EXPECT_EQ(dialogOpened, 1);
        EXPECT_EQ(text("Label15"), QStringLiteral("LEITUNGEN / ROHRE"));
        EXPECT_TRUE(text("EditNennweite").isEmpty());

        // A standard without the shaft variant takes it back, and the block is pipes again.
        waehle(form()->Combo_ArtderPruefung, TLuftPruefnorm::ArtSchacht);
        form()->Button2->click();
        zurSeite2(1); // DIN EN 1610 LA
        EXPECT_EQ(text("Label15"), QStringLiteral("LEITUNGEN / ROHRE"));
        EXPECT_EQ(text("LabelLänge"), QStringLiteral("Länge (m):"));
    });
}

TEST_F(LuftFensterTest, ObjectPageWeiterNeedsTheEntriesAndAnAirDevice)
{
    launch([&] {
        zurSeite2(1); // DIN EN 1610 LA
        form()->ButtonWeiterZurMessung->click();
        EXPECT_EQ(
            messages.texts().last(),
            QStringLiteral("Die Prüfzeit hat keinen zugewiesenen Wert.\r\nZum Messen wird hier ein Wert benötigt."));
        tippe("EditNennweite", QStringLiteral("300"));
        form()->ButtonWeiterZurMessung->click();
        EXPECT_EQ(messages.texts().last(), QStringLiteral("Bitte geben Sie die Länge der Leitung an!"));
        objektFuellen("300");

        form()->ButtonWeiterZurMessung->click();
        EXPECT_EQ(messages.texts().last(),
                  QStringLiteral("Kein Messgerät angeschlossen! Messung kann nicht gestartet werden."));
        EXPECT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite2);

        DeviceLink.AirSerialDeviceConnected = true;
        ScriptedAirDevices devices;
        devices.gmh = 12.0;
        form()->airDevicesOverride = [&devices] { return &devices; };
        HauptForm->TimerSonde1->start();
        form()->ButtonWeiterZurMessung->click();
        EXPECT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite3);
        EXPECT_FALSE(HauptForm->TimerSonde1->isActive()) << "the run reads the device itself";
        EXPECT_EQ(text("LabelMessungStatus"), QStringLiteral("Messung läuft... bitte aufpumpen!"));
        EXPECT_FALSE(form()->ButtonMessungGO->isEnabled());
        EXPECT_TRUE(form()->TimerMessen->isActive()) << "the page starts the run";
        form()->TimerMessenTimer(); // the first reading enables the abort
        // Before any test phase the abort simply closes the window.
        form()->ButtonMessungAbbrechen->click();
        EXPECT_FALSE(form()->isVisible());
    });
    EXPECT_TRUE(HauptForm->TimerSonde1->isActive()) << "closing brings the polling back";
}

// A vacuum standard asks for a vacuum when the measurement page opens, and an air probe whose
// factory calibration is due is told before it.
TEST_F(LuftFensterTest, AVacuumRunAsksForAVacuumAndADueCalibrationIsTold)
{
    connectDeviceLink(HauptForm);
    DeviceLinkServices->Poller->AirCatalogue.KalibrierungAbgelaufenLuft = true;
    DeviceLinkServices->Poller->AirCatalogue.LuftSondeSN = QStringLiteral("4711");
    ScriptedAirDevices devices;
    devices.gmh = -10.0;
    launch([&] {
        zurSeite2(8); // DWA-A-139 LEu
        objektFuellen("300");
        DeviceLink.AirSerialDeviceConnected = true;
        form()->airDevicesOverride = [&devices] { return &devices; };
        messages.clear();
        form()->ButtonWeiterZurMessung->click();
        ASSERT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite3);
        EXPECT_EQ(text("LabelMessungStatus"), QStringLiteral("Messung läuft... bitte Vakuum erzeugen"));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(
                                        "Die Werkskalibrierung der Sonde mit der Seriennummer\r\n4711\r\nist fällig")});
    });
    disconnectDeviceLink();
}

// The settings window opens the packer list with its button.
TEST_F(LuftFensterTest, TheSettingsWindowOpensThePackerList)
{
    QList<QDialog *> opened;
    setModalHook([&](QDialog *dialog) {
        opened << dialog;
        return 0;
    });
    EXPECT_EQ(EinstellungenForm->ButtonMuffenpackerVerwalten->text(), QStringLiteral("Muffenpacker verwalten"));
    EinstellungenForm->ButtonMuffenpackerVerwalten->click();
    EXPECT_EQ(opened, QList<QDialog *>{MuffenpackerForm});
}

TEST_F(LuftFensterTest, TypedCharactersAndNumberOnlyFields)
{
    launch([&] {
        zurSeite2(1);
        const struct {
            const char *field;
            const char *typed;
            const char *stored;
        } faelle[] = {
            {"EditObjektart", "A\"B/C\\D", "A'B-C-D"}, {"EditBemerkung", "x/y", "x-y"},
            {"EditBemerkungFoto1", "\"", "'"},         {"EditNennweite", "3a0,0", "300"},
            {"EditLänge", "12a,5.x", "12,5."},
        };
        for (const auto &fall : faelle) {
            SCOPED_TRACE(fall.field);
            tippe(fall.field, QString::fromUtf8(fall.typed));
            EXPECT_EQ(text(fall.field), QString::fromUtf8(fall.stored));
        }
        QTest::keyClicks(form()->ComboMaterial->lineEdit(), QStringLiteral("PE/HD"));
        EXPECT_EQ(form()->ComboMaterial->currentText(), QStringLiteral("PE-HD"));
    });
}

// The test number names the record, the joints and the protocol file: the launcher sets it, and
// nothing typed into it reaches them.
TEST_F(LuftFensterTest, TheTestNumberIsTheLaunchersAndCannotBeTypedOver)
{
    launch([&] {
        QLineEdit *number = edit("EditPrüfnummer");
        EXPECT_TRUE(number->isReadOnly());
        number->setFocus();
        QTest::keyClicks(number, QStringLiteral("/\"x"));
        QTest::keyClick(number, Qt::Key_Backspace);
        EXPECT_EQ(text("EditPrüfnummer"), QStringLiteral("DP-17"));
        EXPECT_EQ(form()->jointKey(), MuffenSerie::key(QStringLiteral("DP-17"), QDate::currentDate()));
    });
}

// The stored clients drop down while the name is typed; the one picked from the list fills the
// client block.
TEST_F(LuftFensterTest, TheClientListDropsDownWhileTheNameIsTyped)
{
    launch([&] {
        QApplication::setActiveWindow(form());
        form()->scGPGlyphButton1->click();
        QLineEdit *name = form()->EditBetreiberBezeichnung->lineEdit();
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Stadt"));
        QAbstractItemView *list = form()->EditBetreiberBezeichnung->completer()->popup();
        ASSERT_TRUE(list && list->isVisible()) << "the list dropped down";
        EXPECT_EQ(list->model()->rowCount(), 1);
        EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Stadtwerke"));
        EXPECT_EQ(name->text(), QStringLiteral("Stadt")) << "nothing is added to what was typed";
        EXPECT_TRUE(text("EditBetreiberStrasse").isEmpty());
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(name->text(), QStringLiteral("Stadtwerke"));
        EXPECT_EQ(text("EditBetreiberStrasse"), QStringLiteral("Hauptstr. 1"));
        EXPECT_EQ(text("EditBetreiberOrt"), QStringLiteral("Musterstadt"));
    });
}

// The joint and packer windows as the technician reads them: window captions, titles, the captions
// beside the fields, the buttons, and the lists' headers and widths once the lists are filled.
TEST_F(LuftFensterTest, TheJointAndPackerWindowsReadAsTheyShould)
{
    exec(QStringLiteral("INSERT INTO Muffenpacker (Dimension, \"Außendimension\") VALUES ('200', '150')"));
    const QString key = form()->jointKey();
    ASSERT_TRUE(
        MuffenSerie::storeJoint(Databases.SQLConnection1.database(), key, {QStringLiteral("1,5"), 0, {}}, nullptr));
    for (auto *hooks : {&MuffenErfassenForm->hooks.key, &MuffenAuswahlenForm->hooks.key})
        *hooks = [key] { return key; };
    MuffenErfassenForm->StringGridFüllen();
    MuffenAuswahlenForm->StringGridFüllen();
    MuffenpackerForm->StringGridFüllen();

    const auto captionOf = [](QWidget *window, const char *field) {
        auto *widget = window->findChild<QWidget *>(QString::fromUtf8(field));
        for (QFormLayout *layout : window->findChildren<QFormLayout *>())
            if (auto *label = qobject_cast<QLabel *>(widget ? layout->labelForField(widget) : nullptr))
                return label->text();
        return QStringLiteral("<no caption of %1>").arg(QString::fromUtf8(field));
    };
    const auto shows = [](QWidget *window, const char *title) {
        for (const QLabel *label : window->findChildren<QLabel *>())
            if (label->text() == QString::fromUtf8(title))
                return true;
        return false;
    };
    const auto buttonText = [](QWidget *window, const char *name) {
        auto *button = window->findChild<QPushButton *>(QString::fromUtf8(name));
        return button ? button->text() : QStringLiteral("<missing>");
    };
    const auto headers = [](QWidget *window) {
        QStringList shown;
        auto *grid = window->findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
        for (int column = 0; column < grid->columnCount(); ++column)
            shown << grid->horizontalHeaderItem(column)->text() + QLatin1Char('/') +
                         QString::number(grid->columnWidth(column));
        return shown;
    };
    // The headers of the window's list that are not shown whole: narrower than their text, or
    // running past the list's visible part.
    const auto cutHeaders = [](QWidget *window) {
        QStringList cut;
        const QHeaderView *header =
            window->findChild<QTableWidget *>(QStringLiteral("StringGrid1"))->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            const int left = header->sectionViewportPosition(column);
            if (header->sectionSize(column) < header->sectionSizeHint(column) || left < 0 ||
                left + header->sectionSize(column) > header->viewport()->width())
                cut << header->model()->headerData(column, Qt::Horizontal).toString();
        }
        return cut;
    };
    const auto defaultWidth = [] {
        QTableWidget grid(1, 1);
        return QString::number(grid.columnWidth(0));
    }();

    const struct {
        QDialog *window;
        const char *caption;
        const char *title; // nullptr: none
        std::vector<std::pair<const char *, const char *>> fields;
        std::vector<std::pair<const char *, const char *>> buttons;
        QStringList listHeaders;
    } windows[] = {
        {MuffenErfassenForm,
         "Muffen Prüfen",
         nullptr,
         {{"EditMuffeNummer", "Muffe Nr:"},
          {"ComboFließrichtung", "Fließrichtung:"},
          {"EditMeter", "Muffe bei (m):"},
          {"EditMuffeBezeichnung", "Muffe Bezeichnung:"}},
         {{"ButtonMuffeerfassen", "Muffe erfassen"}, {"ButtonAbbrechen", "Abbrechen"}},
         {"Muffe Nr/80", "Meterzahl/" + defaultWidth, "Druckverlust (mbar)/180"}},
        {MuffeZusammenfassungForm,
         "Zusammenfassung geprüfte Muffe",
         "Prüfdaten Muffe nach Messung",
         {{"EditStartdruck", "Startdruck (mbar):"},
          {"EditEnddruck", "Enddruck (mbar):"},
          {"EditBeruhigungszeitIST", "Beruhigungszeit (min):"},
          {"EditPrüfzeitIST", "Prüfzeit (min):"},
          {"EditDruckabfallIST", "Druckabfall (mbar):"},
          {"LabelPrüfergebnis", "Prüfergebnis:"}},
         {{"ButtonMuffeerfassen", "Nächste Muffe"}, {"Button1", "Beenden"}},
         {}},
        {MuffenAuswahlenForm,
         "Muffen auswählen",
         "Muffen auswählen",
         {{"EditBeruhigungszeitIST", "Beruhig.zeit (min):"}, {"EditFließrichtung", "Fließrichtung:"}},
         {{"Button1", "Beenden"}},
         {"Muffe Nr/80", "Meterzahl/" + defaultWidth, "Druckverlust (mbar)/180"}},
        {MuffenpackerForm,
         "Muffenpacker Verwalten",
         nullptr,
         {{"EditDimension", "Zum Prüfen welcher Dimension (mm): "},
          {"EditAußendimension", "Außendimension Prüfpacker (mm): "}},
         {{"ButtonAnlegen", "Anlegen"}, {"ButtonLöschen", "Löschen"}, {"Button1", "Schließen"}},
         {"Nr/40", "Dimension/" + defaultWidth, "Außendimension Packer/180"}},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.caption);
        EXPECT_EQ(w.window->windowTitle(), QString::fromUtf8(w.caption));
        if (w.title) {
            EXPECT_TRUE(shows(w.window, w.title)) << w.title;
        }
        for (const auto &[field, caption] : w.fields)
            EXPECT_EQ(captionOf(w.window, field), QString::fromUtf8(caption)) << field;
        for (const auto &[name, text] : w.buttons)
            EXPECT_EQ(buttonText(w.window, name), QString::fromUtf8(text)) << name;
        if (!w.listHeaders.isEmpty()) {
            EXPECT_EQ(headers(w.window), w.listHeaders);
            w.window->show();
            QCoreApplication::processEvents();
            EXPECT_EQ(cutHeaders(w.window), QStringList{});
            w.window->hide();
        }
    }
    EXPECT_EQ(MuffenErfassenForm->StringGrid1->item(0, 1)->text(), QStringLiteral("1,5"));
    EXPECT_EQ(MuffenpackerForm->StringGrid1->item(0, 1)->text(), QStringLiteral("200"));
    EXPECT_EQ(MuffenAuswahlenForm->LabelPrüfergebnis->text(), QStringLiteral("-"));
    EXPECT_EQ(MuffenErfassenForm->EditMeter->text(), QStringLiteral("0,00"));
    EXPECT_EQ(MuffenErfassenForm->ComboFließrichtung->currentText(), QStringLiteral("In"));
}

// The free-entry, joint capture and packer windows bring up a number pad on a double click into
// their number fields, on tablets only; it types into the field and goes away on a click on the
// window's background or on the window's own button.
TEST_F(LuftFensterTest, TheAirDialogsHaveNumberPadsOnTablets)
{
    const struct {
        QDialog *window;
        QLineEdit *field;
        QPushButton *hides;
    } cases[] = {
        {FreieEingabeLuftform, FreieEingabeLuftform->EditZulDruckabfall, FreieEingabeLuftform->Button3},
        {MuffenErfassenForm, MuffenErfassenForm->EditMeter, MuffenErfassenForm->ButtonMuffeerfassen},
        {MuffenpackerForm, MuffenpackerForm->EditAußendimension, MuffenpackerForm->ButtonAnlegen},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        auto *pad = c.window->findChild<TTouchKeyboard *>(QStringLiteral("TouchKeyboard1"));
        ASSERT_NE(pad, nullptr);
        c.window->show();
        QApplication::setActiveWindow(c.window);
        AppSettings.IsTablet = false;
        QTest::mouseDClick(c.field, Qt::LeftButton);
        EXPECT_TRUE(pad->isHidden()) << "not on a desktop";

        AppSettings.IsTablet = true;
        QTest::mouseDClick(c.field, Qt::LeftButton);
        ASSERT_FALSE(pad->isHidden());
        c.field->clear();
        for (const QString caption : {QStringLiteral("1"), QStringLiteral("5")}) {
            for (QPushButton *key : pad->findChildren<QPushButton *>())
                if (key->text() == caption)
                    key->click();
        }
        EXPECT_EQ(c.field->text(), QStringLiteral("15"));
        QTest::mouseClick(c.window, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_TRUE(pad->isHidden()) << "a click on the background";

        QTest::mouseDClick(c.field, Qt::LeftButton);
        ASSERT_FALSE(pad->isHidden());
        c.hides->click();
        EXPECT_TRUE(pad->isHidden());
        c.window->hide();
    }
}

// The measurement page sends the window's keyboard away.
TEST_F(LuftFensterTest, TheMeasurementPageHidesTheKeyboard)
{
    AppSettings.IsTablet = true;
    ScriptedAirDevices devices;
    devices.gmh = 12.0;
    launch([&] {
        zurSeite2(1);
        objektFuellen("300");
        QApplication::setActiveWindow(form());
        QTest::mouseDClick(edit("EditLage"), Qt::LeftButton);
        ASSERT_FALSE(form()->TouchKeyboard1->isHidden());
        DeviceLink.AirSerialDeviceConnected = true;
        form()->airDevicesOverride = [&devices] { return &devices; };
        form()->ButtonWeiterZurMessung->click();
        ASSERT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite3);
        EXPECT_TRUE(form()->TouchKeyboard1->isHidden());
    });
}

TEST_F(LuftFensterTest, ClosingOnlyByItsButtonsAndAChosenPhotoOutlivesItsFile)
{
    const QString file = home.file(QStringLiteral("foto.jpg"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(file, "JPG"));
    QFile jpeg(file);
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    const QByteArray bytes = jpeg.readAll();
    jpeg.close();

    launch([&] {
        TPhotoSlots *fotos = form()->fotos();
        fotos->forward(); // slot 2
        TPhotoSlots::pickFile = [&](QWidget *) { return file; };
        fotos->choose();
        ASSERT_EQ(AirRun.PhotoFiles[2], file);
        // A file that is no picture keeps the slot as it was.
        const QString kaputt = home.file(QStringLiteral("kaputt.jpg"));
        QFile broken(kaputt);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("kein Bild");
        broken.close();
        TPhotoSlots::pickFile = [&](QWidget *) { return kaputt; };
        fotos->choose();
        EXPECT_EQ(messages.texts().size(), 1);
        EXPECT_EQ(AirRun.PhotoFiles[2], file);
        ASSERT_TRUE(QFile::remove(file));
        EXPECT_EQ(form()->fotoBytes(2), bytes) << "the photo was read when it was chosen";

        form()->close();
        EXPECT_TRUE(form()->isVisible()) << "the title bar cannot close the window";
        form()->findChild<QPushButton *>(QStringLiteral("Button6"))->click();
        EXPECT_FALSE(form()->isVisible());
        EXPECT_TRUE(AirRun.PhotoFiles[2].isEmpty());
        EXPECT_TRUE(form()->fotoBytes(2).isEmpty());
        EXPECT_TRUE(fotos->Image[2]->pixmap().isNull());
        EXPECT_FALSE(Databases.SQLConnection1.connected());
    });
}

TEST_F(LuftFensterTest, AStoredTestLosesItsPhotoAtOnceWhenDeleted)
{
    exec(QStringLiteral("INSERT INTO RohrPrufung (RohrID, Bild1) VALUES (5, x'FFD8')"));
    SelectedProtocolId = QStringLiteral("5");
    ArchiveEdit.ArchiveEditAir = true;
    messages.answer(mrYes);
    form()->fotos()->remove();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Wirklich endgültig löschen?")});
    QSqlQuery query(Databases.SQLConnection1.database());
    query.exec(QStringLiteral("SELECT COALESCE(length(Bild1), 0) FROM RohrPrufung WHERE RohrID = 5"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 0);
}

TEST_F(LuftFensterTest, FieldsFollowTheWindowWidth)
{
    // W = 1257: a third is 419, half is 628.5, which goes to the even 628.
    form()->resize(1300, 900);
    form()->applyAirLayout(1257, 1200, false);
    const struct {
        const char *name;
        int left;
        int width;
    } faelle[] = {
        {"EditNennweite", 25, 379},
        {"EditLänge", 444, 379},
        {"ComboMaterial", 863, 369},
        {"EditPrüfdruckSOLL", 25, 588},
        {"EditPrüfzeitSOLL", 653, 578},
        {"Combo_ArtderPruefung", 25, 360},
        {"EditBetreiberAnscprechpartner", 25, 184},
        {"EditBaujahr", 25, 350},
        {"EditDruckabfallIST", 25, 578},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        QWidget *w = form()->findChild<QWidget *>(QString::fromUtf8(fall.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->x(), fall.left);
        EXPECT_EQ(w->width(), fall.width);
    }
    EXPECT_EQ(form()->findChild<QLabel *>(QStringLiteral("LabelLänge"))->x(), 444) << "captions move with their field";
}

TEST_F(LuftFensterTest, EndToEndStandardAndWidthGiveThePlannedValuesAndPackersChangeTheJointTime)
{
    launch([&] {
        zurSeite2(1); // DIN EN 1610 LA
        tippe("EditNennweite", QStringLiteral("300"));
        EXPECT_EQ(text("EditPrüfzeitSOLL"), QStringLiteral("07:00"));
        EXPECT_EQ(text("EditBeruhigungszeitSOLL"), QStringLiteral("05:00"));
        EXPECT_EQ(text("EditPrüfdruckSOLL"), QStringLiteral("10"));
        EXPECT_EQ(text("EditToleranzZulässig"), QStringLiteral("2,5"));
        tippe("EditNennweite", QStringLiteral("3000"));
        EXPECT_EQ(text("EditPrüfzeitSOLL"), QStringLiteral("72:00")) << "an hour and more keeps counting minutes";
        const ChartAxisRule ueberdruck = form()->chart()->data().pressureAxis;
        EXPECT_TRUE(!ueberdruck.autoMinimum && ueberdruck.minimum == 0.0 && ueberdruck.autoMaximum);

        // The vacuum standard names the allowed change a rise.
        form()->Button2->click();
        zurSeite2(TLuftPruefnorm::NormDwaLEu);
        EXPECT_EQ(text("LabelToleranzZulässig"), QStringLiteral("zulässige Druckzunahme (mbar):"));
        EXPECT_FALSE(form()->Combo_ArtderPruefung->isHidden());
        const ChartAxisRule vakuum = form()->chart()->data().pressureAxis;
        EXPECT_TRUE(vakuum.autoMinimum && !vakuum.autoMaximum && vakuum.maximum == 0.0) << "drawn downwards from 0";

        // A joint series with a cored packer: the time follows the packers stored for the width.
        form()->Button2->click();
        messages.answer(mrYes);
        zurSeite2(TLuftPruefnorm::NormMuffeLD);
        objektFuellen("200");
        EXPECT_EQ(text("EditPrüfzeitSOLL"), QStringLiteral("kein Packer hinterlegt"));
        form()->ButtonWeiterZurMessung->click();
        EXPECT_TRUE(messages.texts().last().startsWith(
            QStringLiteral("Für die angegebene Dimension ist kein Muffenpacker mit Kern hinterlegt.")));

        MuffenpackerForm->show();
        MuffenpackerForm->EditDimension->setText(QStringLiteral("200"));
        MuffenpackerForm->EditAußendimension->setText(QStringLiteral("150"));
        MuffenpackerForm->ButtonAnlegenClick();
        tippe("EditNennweite", QStringLiteral("200"));
        EXPECT_EQ(text("EditPrüfzeitSOLL"), QStringLiteral("00:39"));

        MuffenpackerForm->StringGrid1Click(0);
        messages.answer(mrYes);
        MuffenpackerForm->ButtonLöschenClick();
        MuffenpackerForm->hide();
        tippe("EditNennweite", QStringLiteral("200"));
        EXPECT_EQ(text("EditPrüfzeitSOLL"), QStringLiteral("kein Packer hinterlegt"));
    });
}

// "Luft", a pipe run against the GMH instrument simulated on a pseudo-terminal with a fake clock,
// the result page with two photos, PROTOKOLL ERZEUGEN, the stored record with its measurement
// series and the protocol with the run's chart, the photos and the company.
TEST_F(LuftFensterTest, EndToEndARunAgainstTheSimulatedGmhIsStoredWithItsProtocol)
{
    SimulatedGmh air;
    ASSERT_TRUE(air.plugIn());
    GmhSimulator &sim = air.sim;
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 0)));
    sim.setPressure(250.0);
    protocolsToShell();

    launch([&] {
        zurSeite2(4); // DIN EN 1610 LD: 200 mbar
        objektFuellen("200");
        DeviceLink.AirSerialDeviceConnected = true;
        form()->airDevicesOverride = [&air] { return &air; };
        form()->ButtonWeiterZurMessung->click();
        ASSERT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite3);
        auto tick = [&](int count = 1) {
            for (int n = 0; n < count; ++n) {
                clock.advanceSeconds(1);
                form()->TimerMessenTimer();
            }
        };
        tick();
        EXPECT_EQ(text("LabelMesswertAnzeige"), QStringLiteral("250 mbar"));
        // The pressure axis labels whole mbar, on the screen and in the protocol's chart.
        EXPECT_EQ(form()->findChild<LiveChartView *>(QStringLiteral("Chart1"))->pressureAxis()->labelFormat(),
                  QStringLiteral("%.0f"));
        EXPECT_EQ(form()->chart()->data().pressureDecimals, 0);
        ASSERT_TRUE(form()->ButtonMessungGO->isEnabled());
        form()->ButtonMessungGO->click(); // "Beruhigung starten"
        tick();
        form()->ButtonMessungGO->click(); // "Prüfung starten" cuts the settling short
        tick();
        EXPECT_EQ(form()->ButtonMessungGO->text(), QStringLiteral("Prüfung läuft"));
        sim.setPressure(245.5);
        const QString shots = qEnvironmentVariable("PELODP_SCREENSHOTS");
        auto shot = [&](const char *name) {
            if (!shots.isEmpty())
                form()->grab().save(shots + QStringLiteral("/luft-lauf-%1.png").arg(QString::fromUtf8(name)));
        };
        tick(20);
        shot("pruefung");
        for (int t = 0; t < 200 && form()->ButtonMessungGO->text() != QStringLiteral("Weiter"); ++t)
            tick();
        EXPECT_EQ(text("PanelPrüfergebnis"), QStringLiteral("bestanden!"));
        // Every control the run drives and the record reads is on the window.
        RunView own;
        const RunView &view = form()->runEngine()->view();
        for (auto it = view.cbegin(); it != view.cend(); ++it)
            if (!it.key().contains(QLatin1Char('.')))
                own.insert(it.key(), it.value());
        QSet<QString> missing;
        applyRunView(form(), own, &missing);
        EXPECT_TRUE(missing.isEmpty()) << QStringList(missing.values()).join(QStringLiteral(", ")).toStdString();
        const WindowFieldSource fields = form()->fieldSource();
        for (const QString &name : LuftRecordWriter::fieldNames())
            EXPECT_TRUE(fields.has(name)) << name.toStdString();
        form()->ButtonMessungGO->click(); // "Weiter"
        ASSERT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite4);
        EXPECT_EQ(text("EditStartdruck"), QStringLiteral("250"));
        EXPECT_EQ(text("EditPrüfzeitIST"), QStringLiteral("01:30"));
        shot("ergebnis");
        ProtocolLook::choosePhotos(form()->fotos(), 2, home.path());
        form()->ButtonProtokollErzeugen->click();
        EXPECT_FALSE(form()->isVisible());
    });
    ASSERT_EQ(shell.opened.size(), 1) << messages.texts().join(QStringLiteral(" / ")).toStdString();
    ProtocolLook::expectRunProtocol(shell.opened.first(), 2);
    EXPECT_TRUE(pdfText(shell.opened.first()).contains(QStringLiteral("Prüfung bestanden!")));

    // The window let go of the databases when it closed: look at the files.
    QSqlQuery query(inspect(dataFolder + QStringLiteral("PeloDP.db")));
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*), Prufnorm, PrufungBestanden, MbarSonde1Start, "
                                          "MbarSonde1End, Druckverlust, Messdateiname, PrufzeitIST FROM RohrPrufung")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 1);
    EXPECT_EQ(query.value(1).toString(), QStringLiteral("4"));
    EXPECT_EQ(query.value(2).toString(), QStringLiteral("-1"));
    EXPECT_EQ(query.value(3).toString(), QStringLiteral("250"));
    EXPECT_EQ(query.value(4).toString(), QStringLiteral("245,5"));
    EXPECT_EQ(query.value(5).toString(), QStringLiteral("4,5"));
    EXPECT_EQ(query.value(7).toString(), QStringLiteral("00:01:30"));
    const auto rows = MeasurementSeries::readRows(inspect(dataFolder + QStringLiteral("PeloDPMesswerte.db")),
                                                  query.value(6).toString());
    EXPECT_EQ(rows.size(), 3 + 90 + 1) << "one row a tick (recording, settling, start, 90 s test), two at the end";
    EXPECT_FALSE(MuffenpruefungActive);
    const QList<QStringList> archived = archiveRows(0);
    ASSERT_EQ(archived.size(), 1);
    EXPECT_EQ(archived[0].mid(1, 2), QStringList({"DP-17", "17.12.2026"}));
}

// A joint series against the simulated GMH: joint 1 stored by "Nächste Muffe", joint 2 by the end
// of the series, and PROTOKOLL ERZEUGEN: one page per joint, each with the chart of its joint.
TEST_F(LuftFensterTest, EndToEndAJointSeriesAgainstTheSimulatedGmhToItsProtocol)
{
    SimulatedGmh air;
    ASSERT_TRUE(air.plugIn());
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 0)));
    protocolsToShell();
    launch([&] {
        jointSeriesOn(&air, [this] {
            (summaries == 1 ? MuffeZusammenfassungForm->ButtonMuffeerfassen : MuffeZusammenfassungForm->Button1)
                ->click();
        });
        auto tick = [&] {
            clock.advanceSeconds(1);
            form()->TimerMessenTimer();
        };
        form()->ButtonWeiterZurMessung->click();
        for (const double end : {129.0, 125.0}) {
            air.sim.setPressure(130.0);
            tick();
            form()->ButtonMessungGO->click(); // "Beruhigung starten"
            tick();
            form()->ButtonMessungGO->click(); // "Prüfung starten"
            air.sim.setPressure(end);
            for (int t = 0; t < 400 && form()->ButtonMessungGO->text() != QStringLiteral("Weiter"); ++t)
                tick();
            form()->ButtonMessungGO->click(); // "Weiter": the joint's summary
        }
        EXPECT_EQ(summaries, 2);
        ASSERT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite4);
        EXPECT_EQ(MuffenErfassenForm->StringGrid1->rowCount(), 2) << "the capture list holds the last joint too";
        form()->ButtonProtokollErzeugen->click();
        EXPECT_FALSE(form()->isVisible());
    });
    ASSERT_EQ(shell.opened.size(), 1) << messages.texts().join(QStringLiteral(" / ")).toStdString();
    ProtocolLook::expectRunProtocol(shell.opened.first(), 0, 2);
    EXPECT_EQ(pdfText(shell.opened.first()).count(QLatin1Char('\f')), 2) << "one page per joint";
}

// Losses of real readings, through the window to the record and the protocol: a pipe run per
// case, and a joint series with one joint per case. The panel, the result page, the summary, the
// joint list, the stored rows and the printed loss all read as the difference on paper.
TEST_F(LuftFensterTest, EndToEndLossesOfRealReadingsAreShownStoredAndPrintedAsOnPaper)
{
    const struct {
        double start, end;
        const char *loss;
    } cases[] = {{221.12, 219.95, "1,17"}, {245.5, 240.2, "5,3"}, {250, 247, "3"}, {221.1, 221.3, "-0,2"}};
    protocolsToShell();
    ScriptedAirDevices devices;
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 0)));
    const QRegularExpression printedLoss(QStringLiteral("gemessener Druck(?:abfall|verlust) \\(mbar\\):\\s+(\\S+)\\s"));
    // The first column of the rows a statement selects in the stored main database.
    auto stored = [this](const QString &statement) {
        QSqlQuery query(inspect(dataFolder + QStringLiteral("PeloDP.db")));
        EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        QStringList values;
        while (query.next())
            values << query.value(0).toString();
        return values;
    };
    for (const auto &c : cases) {
        const QString loss = QString::fromUtf8(c.loss);
        SCOPED_TRACE(c.loss);
        launch([&] {
            zurSeite2(4); // DIN EN 1610 LD: 200 mbar
            objektFuellen("200");
            DeviceLink.AirSerialDeviceConnected = true;
            form()->airDevicesOverride = [&devices] { return &devices; };
            form()->ButtonWeiterZurMessung->click();
            runToEnd(devices, clock, 250, c.start, c.end); // beyond the minimum pressure of 222
            EXPECT_EQ(text("PanelDruckabfall"), loss);
            form()->ButtonMessungGO->click(); // "Weiter"
            EXPECT_EQ(text("EditDruckabfallIST"), loss);
            form()->ButtonProtokollErzeugen->click();
        });
        ASSERT_FALSE(shell.opened.isEmpty());
        EXPECT_EQ(printedLoss.match(pdfText(shell.opened.last())).captured(1), loss);
        EXPECT_EQ(stored(QStringLiteral("SELECT Druckverlust FROM RohrPrufung ORDER BY RohrID DESC")).value(0), loss);
    }

    // The same readings as the joints of one series.
    QStringList expected, summaryLosses, listed, printed;
    for (const auto &c : cases)
        expected << QString::fromUtf8(c.loss);
    launch([&] {
        jointSeriesOn(&devices, [&] {
            summaryLosses << MuffeZusammenfassungForm->EditDruckabfallIST->text();
            (summaries < int(std::size(cases)) ? MuffeZusammenfassungForm->ButtonMuffeerfassen
                                               : MuffeZusammenfassungForm->Button1)
                ->click();
        });
        form()->ButtonWeiterZurMessung->click();
        for (const auto &c : cases) {
            runToEnd(devices, clock, 250, c.start, c.end);
            form()->ButtonMessungGO->click(); // "Weiter": the joint's summary
        }
        ASSERT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite4);
        MuffenErfassenForm->StringGridFüllen();
        for (int row = 0; row < MuffenErfassenForm->StringGrid1->rowCount(); ++row)
            listed << MuffenErfassenForm->StringGrid1->item(row, 2)->text();
        form()->ButtonProtokollErzeugen->click();
    });
    EXPECT_EQ(summaryLosses, expected);
    EXPECT_EQ(listed, expected) << "the capture list of the stored joints";
    EXPECT_EQ(stored(QStringLiteral("SELECT Druckverlust FROM \"MuffenPrüfung\" ORDER BY CAST(MuffeNr AS INTEGER)")),
              expected);
    ASSERT_FALSE(shell.opened.isEmpty());
    for (const QString &page : pdfText(shell.opened.last()).split(QLatin1Char('\f'), Qt::SkipEmptyParts))
        printed << printedLoss.match(page).captured(1);
    EXPECT_EQ(printed, expected);
}

// A joint series hides the single run's result block on its result page; the next test shows it
// again, whether the series was left by PROTOKOLL ERZEUGEN or by FERTIG, and whether the next test
// is a new one or a stored one reopened from the archive.
TEST_F(LuftFensterTest, AfterAJointSeriesTheNextTestShowsItsResultBlock)
{
    protocolsToShell();
    ScriptedAirDevices devices;
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 0)));
    const auto resultBlockShown = [] {
        return !form()->findChild<QWidget *>(QStringLiteral("PanelPrüfdatenNachMessung"))->isHidden();
    };
    launch([&] {
        zurSeite2(4);
        abortedRunToResultPage(devices, clock);
        EXPECT_TRUE(resultBlockShown());
        form()->ButtonProtokollErzeugen->click();
    });
    for (QPushButton *leave : {form()->ButtonProtokollErzeugen, form()->ButtonFertig}) {
        SCOPED_TRACE(leave->text().toStdString());
        launch([&] {
            jointSeriesOn(&devices, [] { MuffeZusammenfassungForm->Button1->click(); }); // "Beenden"
            form()->ButtonWeiterZurMessung->click();
            devices.gmh = 130.0;
            for (int t = 0; t < 400 && form()->PageControl1->currentWidget() != form()->SheetSeite4; ++t) {
                clock.advanceSeconds(1);
                form()->TimerMessenTimer();
                if (form()->ButtonMessungGO->isEnabled())
                    form()->ButtonMessungGO->click();
            }
            ASSERT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite4);
            EXPECT_FALSE(resultBlockShown()) << "the series has no single result";
            leave->click();
            EXPECT_FALSE(form()->isVisible());
        });

        const int pipeTest = int(archiveRows(0).size()) - 1; // stored first, listed last
        const bool reopened = reopen(pipeTest, [&] {
            form()->ButtonWeiterZurSeite2->click();
            form()->ButtonWeiterZurMessung->click();
            form()->ButtonMessungGO->click(); // "Weiter" to the result page
            EXPECT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite4);
            EXPECT_TRUE(resultBlockShown()) << "the reopened test";
        });
        EXPECT_TRUE(reopened);
    }
    launch([&] {
        zurSeite2(4);
        abortedRunToResultPage(devices, clock);
        EXPECT_TRUE(resultBlockShown()) << "the new test";
    });
}

// Every new test of the window starts with empty value panels and the verdict's panel in its own
// colour, whatever the test before left there: its verdict, an abort, a run that a pulled converter
// ended in the same window, a stored test reopened, the joint before in the series.
TEST_F(LuftFensterTest, EveryNewTestStartsWithEmptyValuePanelsInTheirOwnColour)
{
    ScriptedAirDevices devices;
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 0)));
    const auto tick = [&] {
        clock.advanceSeconds(1);
        form()->TimerMessenTimer();
    };
    // Page 2 of DIN EN 1610 LD filled, WEITER: the measurement page before its first tick.
    const auto toMeasurement = [&] {
        LuftFensterTest::toMeasurement(devices);
        EXPECT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite3);
    };
    const auto endedTest = [&](double end) {
        launch([&] {
            zurSeite2(4);
            toMeasurement();
            runToEnd(devices, clock, 250, 250, end);
            form()->ButtonMessungGO->click(); // "Weiter"
            form()->ButtonFertig->click();
        });
    };
    QString shown;
    const auto newTest = [&] {
        launch([&] {
            zurSeite2(4);
            toMeasurement();
            shown = valuePanels();
        });
    };
    const struct {
        const char *before;
        std::function<void()> previous, next;
    } cases[] = {
        {"a passed test", [&] { endedTest(249); }, newTest},
        {"a failed test", [&] { endedTest(200); }, newTest},
        {"the user's abort",
         [&] {
             endedTest(249);
             launch([&] {
                 zurSeite2(4);
                 abortedRunToResultPage(devices, clock);
                 form()->ButtonFertig->click();
             });
         },
         newTest},
        {"a pulled converter, in the same window", [&] { endedTest(249); },
         [&] {
             launch([&] {
                 zurSeite2(4);
                 toMeasurement();
                 tick();
                 form()->ButtonMessungGO->click(); // "Beruhigung starten"
                 tick();
                 form()->ButtonMessungGO->click(); // "Prüfung starten"
                 tick();
                 ASSERT_EQ(text("PanelStartdruck"), QStringLiteral("250"));
                 devices.gmh.reset();
                 tick();
                 ASSERT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite2);
                 toMeasurement(); // WEITER once the converter is back
                 shown = valuePanels();
             });
         }},
        {"a reopened test",
         [&] {
             endedTest(200);
             reopen(0, [] { EXPECT_EQ(text("PanelPrüfergebnis"), QStringLiteral("nicht bestanden")); });
         },
         newTest},
        {"the joint before", [] {},
         [&] {
             launch([&] {
                 jointSeriesOn(&devices, [this] {
                     (summaries == 1 ? MuffeZusammenfassungForm->ButtonMuffeerfassen
                                     : MuffeZusammenfassungForm->Button1)
                         ->click();
                 });
                 form()->ButtonWeiterZurMessung->click();
                 devices.gmh = 130.0;
                 for (int t = 0; t < 400 && form()->PageControl1->currentWidget() != form()->SheetSeite4; ++t) {
                     tick();
                     if (form()->ButtonMessungGO->isEnabled())
                         form()->ButtonMessungGO->click();
                 }
                 ASSERT_EQ(panelsAtCapture.size(), 2);
                 shown = panelsAtCapture[1];
             });
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        c.previous();
        shown.clear();
        c.next();
        EXPECT_EQ(shown,
                  QStringLiteral("PanelStartdruck=|PanelEnddruck=|PanelDruckabfall=|PanelPrüfergebnis=|colour=own"));
    }
}

// The abort question stands open while the run goes on. A run that stops meanwhile (a pulled
// converter), or a test that reaches its end meanwhile, takes the question with it: the answer the
// user would have given acts on nothing, and the ended test keeps its verdict. A run that goes on
// takes "Ja" as the abort; so does a test asked after its end, which keeps the end it had.
TEST_F(LuftFensterTest, TheAbortQuestionGoesWithARunThatStopsWhileItIsOpen)
{
    const QString question = QStringLiteral("Prüfung abbrechen? Soll trotzdem ein Protokoll erzeugt werden?");
    enum class Meanwhile { ConverterPulled, TestEnded, RunGoesOn, AskedAfterTheEnd };
    const struct {
        const char *meanwhile;
        Meanwhile what;
        bool withdrawn;
        const char *page;
        const char *result; // the verdict, end pressure, test time and verdict panel, if the result page shows
    } cases[] = {
        {"a pulled converter", Meanwhile::ConverterPulled, true, "SheetSeite2", ""},
        {"the test's end", Meanwhile::TestEnded, true, "SheetSeite3", ""},
        {"a second of the test", Meanwhile::RunGoesOn, false, "SheetSeite4",
         "durch Anwender abgebrochen|250|00:02|PanelPrüfergebnis=abgebrochen|colour=#ff0000"},
        {"a second after the test's end, asked then", Meanwhile::AskedAfterTheEnd, false, "SheetSeite4",
         "durch Anwender abgebrochen|250|01:30|PanelPrüfergebnis=abgebrochen|colour=#ff0000"},
    };
    int hour = 8;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.meanwhile);
        ScriptedAirDevices devices;
        FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(++hour, 0, 0))); // a series table each
        const auto tick = [&] {
            clock.advanceSeconds(1);
            form()->TimerMessenTimer();
        };
        const auto toTheEnd = [&] {
            for (int t = 0; t < 200 && form()->ButtonMessungGO->text() != QStringLiteral("Weiter"); ++t)
                tick();
            devices.gmh = 240.0; // readings after the end are not the test's
        };
        messages.clear();
        messages.setDefaultAnswer(mrYes); // the user's "Ja", given after what happened meanwhile
        QString page, result;
        launch([&] {
            zurSeite2(4);
            toMeasurement(devices);
            tick();
            form()->ButtonMessungGO->click(); // "Beruhigung starten"
            tick();
            form()->ButtonMessungGO->click(); // "Prüfung starten"
            tick();
            ASSERT_EQ(form()->ButtonMessungGO->text(), QStringLiteral("Prüfung läuft"));
            if (c.what == Meanwhile::AskedAfterTheEnd)
                toTheEnd();
            messages.whileOpen = [&](const MessageRequest &request) {
                if (request.text != question)
                    return;
                switch (c.what) {
                case Meanwhile::ConverterPulled:
                    devices.gmh.reset();
                    tick();
                    break;
                case Meanwhile::TestEnded:
                    toTheEnd();
                    tick();
                    break;
                case Meanwhile::RunGoesOn:
                case Meanwhile::AskedAfterTheEnd:
                    tick();
                    break;
                }
            };
            form()->ButtonMessungAbbrechen->click();
            messages.whileOpen = {};
            if (form()->TimerMessen->isActive())
                tick(); // an abort is taken on the run's next tick
            page = form()->PageControl1->currentWidget()->objectName();
            if (form()->PageControl1->currentWidget() == form()->SheetSeite4)
                result = text("LabelPrüfergebnis") + QLatin1Char('|') + text("EditEnddruck") + QLatin1Char('|') +
                         text("EditPrüfzeitIST") + QLatin1Char('|') + valuePanels().section(QLatin1Char('|'), 3);
        });
        messages.setDefaultAnswer(mrNo);
        EXPECT_EQ(messages.withdrawn(), c.withdrawn ? QStringList{question} : QStringList{});
        EXPECT_EQ(page, QString::fromUtf8(c.page));
        EXPECT_EQ(result, QString::fromUtf8(c.result));
        EXPECT_EQ(messages.texts().contains(QStringLiteral("Prüfung abgebrochen!")), !c.withdrawn)
            << messages.texts().join(QLatin1Char('|')).toStdString();
    }
}

// A joint series through the air window: joint 1 tested and stored by "Nächste Muffe", joint 2
// aborted before its test: the result page of the stored joint, and FERTIG stores the series.
TEST_F(LuftFensterTest, AJointSeriesAbortedAtItsSecondJointKeepsTheStoredJoint)
{
    ScriptedAirDevices devices;
    devices.gmh = 130.0;
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 0)));
    launch([&] {
        jointSeriesOn(&devices, [] {
            EXPECT_EQ(MuffeZusammenfassungForm->LabelPrüfergebnis->text(), QStringLiteral("bestanden!"));
            EXPECT_EQ(form()->LabelMesswertAnzeige->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
            MuffeZusammenfassungForm->ButtonMuffeerfassen->click(); // "Nächste Muffe"
        });
        auto tick = [&] {
            clock.advanceSeconds(1);
            form()->TimerMessenTimer();
        };
        form()->ButtonWeiterZurMessung->click();
        ASSERT_EQ(captures, 1) << messages.texts().join(" / ").toStdString();
        tick();
        form()->ButtonMessungGO->click();
        tick();
        form()->ButtonMessungGO->click();
        for (int t = 0; t < 200 && form()->ButtonMessungGO->text() != QStringLiteral("Weiter"); ++t)
            tick();
        form()->ButtonMessungGO->click(); // "Weiter": the summary, then the next capture
        EXPECT_EQ(summaries, 1);
        EXPECT_EQ(captures, 2);
        EXPECT_EQ(AirRun.JointNumber, 2);
        EXPECT_EQ(readingColourAtCapture, QList<QColor>({Qt::black, Qt::black}))
            << "the next joint's reading starts black, not in the last joint's colour";

        tick();
        form()->ButtonMessungAbbrechen->click();
        EXPECT_TRUE(form()->isVisible()) << "the stored joint is not lost with the window";
        EXPECT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite4);
        EXPECT_FALSE(form()->TimerMessen->isActive());
        form()->ButtonFertig->click();
        EXPECT_FALSE(form()->isVisible());
    });
    QSqlQuery query(inspect(dataFolder + QStringLiteral("PeloDP.db")));
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*), MuffeNr, Meterzahl FROM \"MuffenPrüfung\"")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 1);
    EXPECT_EQ(query.value(2).toString(), QStringLiteral("1,0"));
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*), PackerMitKern, Messdateiname FROM RohrPrufung")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 1);
    EXPECT_EQ(query.value(1).toString(), QStringLiteral("0"));
    EXPECT_TRUE(query.value(2).isNull());
    EXPECT_EQ(AppSettings.ReportNumber, QStringLiteral("18")) << "the series took one number";
}

// A test aborted after its start and answered "Ja" ends on the result page; PROTOKOLL ERZEUGEN
// stores it as aborted and not passed, under the save's own progress caption, and opens its
// protocol.
TEST_F(LuftFensterTest, AnAbortedTestIsStoredAsNotPassedAndItsProtocolOpens)
{
    protocolsToShell();
    ScriptedAirDevices devices;
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 0)));
    // The progress dialog is shared with the start-up, which leaves its text in it.
    TJvProgressDialog *progress = form()->JvProgressDialog1;
    progress->setText(QStringLiteral("Es wird online nach Updates gesucht ..."));
    ShownTexts shown(progress);
    launch([&] {
        zurSeite2(4);
        abortedRunToResultPage(devices, clock);
        EXPECT_EQ(text("LabelPrüfergebnis"), QStringLiteral("durch Anwender abgebrochen"));
        form()->ButtonProtokollErzeugen->click();
        EXPECT_FALSE(form()->isVisible());
    });
    EXPECT_EQ(shown.texts, QStringList({QStringLiteral("Daten speichern ... / ")}));
    QSqlQuery query(inspect(dataFolder + QStringLiteral("PeloDP.db")));
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT PrufungBestanden, PrufungAbgebrochen FROM RohrPrufung")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("0"));
    EXPECT_EQ(query.value(1).toString(), QStringLiteral("-1"));
    ASSERT_EQ(shell.opened.size(), 1) << messages.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(shell.opened.first().endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(QFile::exists(shell.opened.first()));
}

// A stored test reopened from the archive measures nothing: its measuring page offers no abort,
// whatever run the window had before, and shows the stored test's values alone. Its protocol,
// made again after a click on "Abbrechen" answered "Ja", is the stored test's.
TEST_F(LuftFensterTest, AReopenedTestOffersNoAbortWhateverRunTheWindowHadBefore)
{
    protocolsToShell();
    ScriptedAirDevices devices;
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 0)));
    const auto tick = [&] {
        clock.advanceSeconds(1);
        form()->TimerMessenTimer();
    };
    // A test of DIN EN 1610 LD in a launched window, on its measuring page.
    const auto toMeasurementOfLD = [&] {
        zurSeite2(4);
        toMeasurement(devices);
    };
    // On to its test start at 250 mbar.
    const auto toTestStart = [&] {
        toMeasurementOfLD();
        tick();
        form()->ButtonMessungGO->click(); // "Beruhigung starten"
        tick();
        form()->ButtonMessungGO->click(); // "Prüfung starten"
        tick();
        ASSERT_EQ(form()->ButtonMessungGO->text(), QStringLiteral("Prüfung läuft"));
    };
    // The test reopened after each: passed at 250 / 249, stored with its protocol.
    launch([&] {
        toMeasurementOfLD();
        runToEnd(devices, clock, 250, 250, 249);
        form()->ButtonMessungGO->click(); // "Weiter"
        form()->ButtonProtokollErzeugen->click();
    });
    ASSERT_EQ(shell.opened.size(), 1) << messages.texts().join(QStringLiteral(" / ")).toStdString();
    const QString protocol = shell.opened.first();

    const struct {
        const char *before;
        std::function<void()> run; // what the window did after the stored test, before the reopen
    } cases[] = {
        {"the stored test's own run", [] {}},
        {"a test in its test time left with \"Nein\"",
         [&] {
             launch([&] {
                 toTestStart();
                 devices.gmh = 240.0;
                 tick();
                 messages.answer(mrNo);
                 form()->ButtonMessungAbbrechen->click();
             });
         }},
        {"a test that lost its converter",
         [&] {
             launch([&] {
                 toTestStart();
                 devices.gmh.reset();
                 tick();
                 ASSERT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite2);
             });
         }},
        {"a test ended and left unstored",
         [&] {
             launch([&] {
                 toMeasurementOfLD();
                 runToEnd(devices, clock, 250, 250, 200);
             });
         }},
        {"the reopened test", [&] { reopen(0, [] {}); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        c.run();
        messages.clear();
        messages.setDefaultAnswer(mrYes); // "Ja" to the abort and to saving the reopened test
        QString measuring, result;
        const bool opened = reopen(0, [&] {
            form()->ButtonWeiterZurSeite2->click();
            form()->ButtonWeiterZurMessung->click();
            EXPECT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite3);
            measuring = QStringLiteral("Abbrechen ") +
                        (form()->ButtonMessungAbbrechen->isEnabled() ? QStringLiteral("enabled|")
                                                                     : QStringLiteral("disabled|")) +
                        valuePanels();
            form()->ButtonMessungAbbrechen->click();
            form()->ButtonMessungGO->click(); // "Weiter"
            result = text("LabelPrüfergebnis") + QLatin1Char('|') + text("EditEnddruck");
            form()->ButtonProtokollErzeugen->click();
        });
        messages.setDefaultAnswer(mrNo);
        ASSERT_TRUE(opened);
        EXPECT_EQ(measuring.toStdString(), "Abbrechen disabled|PanelStartdruck=250|PanelEnddruck=249|"
                                           "PanelDruckabfall=1|PanelPrüfergebnis=bestanden|colour=#008000");
        EXPECT_EQ(result.toStdString(), "Prüfung bestanden|249");
        EXPECT_FALSE(messages.texts().contains(QStringLiteral("Prüfung abbrechen? Soll trotzdem ein Protokoll "
                                                              "erzeugt werden?")))
            << messages.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(shell.opened.last(), protocol);
        const QString printed = pdfText(protocol);
        EXPECT_TRUE(printed.contains(QStringLiteral("Prüfung bestanden!"))) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("abgebrochen"))) << printed.toStdString();
    }
}

// A new client typed into the emptied client block, while the list proposes a stored client for
// its first letter, is stored and printed with nothing but what was typed.
TEST_F(LuftFensterTest, ANewClientBeginningLikeAStoredOneIsStoredAndPrintedAsTyped)
{
    exec(QStringLiteral("INSERT INTO Kunde (Name, Strasse, PLZ, Ort, Ansprechpartner, Telefon, email) "
                        "VALUES ('Autohaus Nord GmbH', 'Nordring 5', '22111', 'Hamburg', 'Herr Nord', "
                        "'040 123', 'n@a.de')"));
    protocolsToShell();
    ScriptedAirDevices devices;
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 0)));
    launch([&] {
        QApplication::setActiveWindow(form());
        form()->scGPGlyphButton1->click();
        QLineEdit *name = form()->EditBetreiberBezeichnung->lineEdit();
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("A"));
        const QAbstractItemView *list = form()->EditBetreiberBezeichnung->completer()->popup();
        ASSERT_TRUE(list && list->isVisible()) << "the list proposes the stored client";
        QTest::keyClicks(name, QStringLiteral("bbruch Test KG"));
        QTest::keyClick(name, Qt::Key_Tab);
        form()->ComboPrüfer->setEditText(QStringLiteral("Max Prüfer"));
        waehle(form()->ComboPrüfnorm, 4);
        form()->ButtonWeiterZurSeite2->click();
        abortedRunToResultPage(devices, clock);
        form()->ButtonProtokollErzeugen->click();
    });
    QSqlQuery query(inspect(dataFolder + QStringLiteral("PeloDP.db")));
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT Strasse, PLZ, Ort, Ansprechpartner, Telefon, email FROM Kunde "
                                          "WHERE Name = 'Abbruch Test KG'")));
    ASSERT_TRUE(query.next());
    for (int column = 0; column < 6; ++column)
        EXPECT_TRUE(query.value(column).toString().isEmpty()) << column;
    ASSERT_EQ(shell.opened.size(), 1) << messages.texts().join(QStringLiteral(" / ")).toStdString();
    const QString printed = pdfText(shell.opened.first());
    EXPECT_TRUE(printed.contains(QStringLiteral("Abbruch Test KG")));
    for (const char *stored : {"Nordring", "22111", "Hamburg", "Herr Nord", "040 123"})
        EXPECT_FALSE(printed.contains(QString::fromUtf8(stored))) << stored;
}

TEST_F(LuftFensterTest, AJointSeriesLeftWithStoredJointsUsesUpItsTestNumber)
{
    const struct {
        int joints;
        bool seriesActive;
        const char *number;
    } faelle[] = {
        {1, true, "17"},  // a single joint stored by the run itself
        {3, false, "17"}, // the series was stored as a pipe test, which advanced the number
        {3, true, "18"},  // left by the abort or a protocol: the joints keep test number 17
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.joints);
        AppSettings.ReportNumber = QStringLiteral("17");
        ASSERT_TRUE(SettingsFile::writeReportNumber(QStringLiteral("17")));
        launch([&] {
            AirRun.JointNumber = fall.joints;
            MuffenpruefungActive = fall.seriesActive;
            form()->closeWindow();
        });
        EXPECT_EQ(AppSettings.ReportNumber, QString::fromUtf8(fall.number));
        EXPECT_EQ(SettingsFile::open().readString(QStringLiteral("System"), QStringLiteral("Berichtsnummer")),
                  QString::fromUtf8(fall.number));
    }
}

// Four tests stored through the air window, each found in the archive, issued again with the
// protocol of its own values (a joint series with a page per joint), reopened (a joint series
// lists its joints) and saved there after a change: the same record, its test number and the
// report number unchanged.
TEST_F(LuftFensterTest, EndToEndStoredTestsAreReissuedReopenedAndSavedFromTheArchive)
{
    protocolsToShell();
    ScriptedAirDevices devices;
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 0)));
    // Pumped to `start`, settled, tested to `end`, then "Weiter".
    auto run = [&](double start, double end) {
        runToEnd(devices, clock, start, start, end);
        form()->ButtonMessungGO->click();
    };
    auto freeEntry = [this](const char *pressure, const char *drop, QTime settling, QTime test) {
        freieEingabe = [=](TFreieEingabeLuftform *dialog) {
            if (dialog->EditPrüfdruck->isEnabled()) {
                dialog->EditPrüfdruck->setText(QString::fromUtf8(pressure));
                dialog->EditZulDruckabfall->setText(QString::fromUtf8(drop));
            }
            dialog->EditBeruhigungszeit->setTime(settling);
            dialog->EditPrüfzeit->setTime(test);
            dialog->Button3Click();
        };
    };
    const struct {
        const char *name;
        std::function<void()> toTheMeasurement; // in the launched window
        double start, end;
        QStringList shown; // by the re-issued protocol and the reopened window's set values
        int joints;
        bool protocolOnSave; // saved with PROTOKOLL ERZEUGEN, else with FERTIG
    } cases[] = {
        {"pressure",
         [&] {
             zurSeite2(4); // DIN EN 1610 LD
             objektFuellen("200");
         },
         250,
         245.5,
         {"DIN EN 1610 LD v. 2015-12", "200", "15", "250", "245,5", "01:30"},
         0,
         false},
        {"vacuum shaft",
         [&] {
             freeEntry("", "", QTime(0, 4, 0), QTime(0, 3, 0));
             zurSeite2(TLuftPruefnorm::NormDwaLEu);
             waehle(form()->Combo_ArtderPruefung, TLuftPruefnorm::ArtSchacht);
             objektFuellen("1000");
         },
         -105,
         -96,
         {"DWA-A-139 LEu", "-100", "-105", "-96", "04:00", "03:00"},
         0,
         true},
        {"special",
         [&] {
             freeEntry("150", "12", QTime(0, 3, 0), QTime(0, 2, 0));
             zurSeite2(TLuftPruefnorm::NormSonderpruefung);
             objektFuellen("300");
         },
         170,
         165,
         {"Sonderprüfung", "150", "12", "170", "165", "03:00", "02:00"},
         0,
         false},
        {"joint series", {}, 130, 129, {"Muffenprüfung DIN EN 1610 LC v. 2015-12", "100"}, 3, true},
    };
    int stored = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        launch([&] {
            if (c.joints > 0) {
                jointSeriesOn(&devices, [&] {
                    (summaries < c.joints ? MuffeZusammenfassungForm->ButtonMuffeerfassen
                                          : MuffeZusammenfassungForm->Button1)
                        ->click();
                });
            } else {
                c.toTheMeasurement();
                DeviceLink.AirSerialDeviceConnected = true;
                form()->airDevicesOverride = [&devices] { return &devices; };
            }
            form()->ButtonWeiterZurMessung->click();
            ASSERT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite3)
                << messages.texts().join(QStringLiteral(" / ")).toStdString();
            for (int joint = 0; joint < std::max(c.joints, 1); ++joint)
                run(c.start, c.end);
            ASSERT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite4);
            form()->ButtonProtokollErzeugen->click();
        });
        ++stored;
        ASSERT_EQ(shell.opened.size(), stored) << messages.texts().join(QStringLiteral(" / ")).toStdString();
        const QString live = pdfText(shell.opened.last());
        const QString number = QStringLiteral("DP-%1").arg(16 + stored);
        const QString reportNumber = AppSettings.ReportNumber;

        // Found in the archive, newest first, and issued again: the protocol the test ended with.
        const QList<QStringList> rows = archiveRows(0);
        ASSERT_EQ(rows.size(), stored);
        EXPECT_EQ(rows[0][1], number);
        const QString key = rows[0][0];
        inArchive(0, [] {
            chooseArchiveRow(0);
            ProtokolleAnsehenForm->ButtonProtokollErstellen->click();
        });
        ASSERT_EQ(shell.opened.size(), stored + 1) << messages.texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(shell.opened.last(), shell.opened[stored - 1]) << "under the name the test's protocol has";
        const QString reissued = pdfText(shell.opened.last());
        for (const QString &value : c.shown)
            EXPECT_TRUE(reissued.contains(value)) << value.toStdString();
        EXPECT_TRUE(reissued.contains(number));
        if (c.joints > 0) {
            EXPECT_EQ(reissued.count(QLatin1Char('\f')), c.joints) << "one page per joint";
        }
        // The chart shown again takes its range and a vacuum's axis from the record (its labels
        // stand elsewhere, so the text's columns are compared as words).
        ProtocolLook::expectReissuedAsLive(
            live.simplified(), reissued.simplified(),
            {{"Prüfdiagramm[\\s\\S]*?(?=Prüfergebnis)", "chart: range and vacuum axis of the stored test"}});

        // Reopened, changed and saved.
        int selections = 0;
        bool reopened = false;
        messages.answer(mrYes);
        inArchive(
            0,
            [] {
                chooseArchiveRow(0);
                ProtokolleAnsehenForm->ButtonBerichtAnzeigen->click();
            },
            [&](QDialog *dialog) {
                if (dialog == MuffenAuswahlenForm) {
                    ++selections;
                    EXPECT_EQ(MuffenAuswahlenForm->StringGrid1->rowCount(), c.joints);
                    MuffenAuswahlenForm->StringGrid1Click(1);
                    EXPECT_EQ(MuffenAuswahlenForm->EditEnddruck->text(), QStringLiteral("129"));
                    return 0;
                }
                if (dialog != form())
                    return 0;
                reopened = true;
                dialog->show();
                EXPECT_EQ(text("EditPrüfnummer"), number);
                EXPECT_TRUE(c.shown.contains(text("EditPrüfdruckSOLL"))) << text("EditPrüfdruckSOLL").toStdString();
                tippe("EditStandortOrt", QStringLiteral("Altona"));
                form()->ButtonWeiterZurSeite2->click();
                form()->ButtonWeiterZurMessung->click();
                form()->ButtonMessungGO->click(); // "Weiter" to the result page
                EXPECT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite4);
                (c.protocolOnSave ? form()->ButtonProtokollErzeugen : form()->ButtonFertig)->click();
                EXPECT_FALSE(form()->isVisible());
                return 0;
            });
        EXPECT_TRUE(reopened);
        EXPECT_EQ(selections, c.joints > 0 ? 1 : 0);
        EXPECT_EQ(shell.opened.size(), stored + (c.protocolOnSave ? 2 : 1));
        QSqlQuery query(inspect(dataFolder + QStringLiteral("PeloDP.db")));
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*), MAX(Prufnummer), MAX(AuftragsortOrt) FROM RohrPrufung "
                                              "WHERE RohrID = %1")
                                   .arg(key.toInt())));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(1).toString(), number);
        EXPECT_EQ(query.value(2).toString(), QStringLiteral("Altona"));
        EXPECT_EQ(scalar(inspect(dataFolder + QStringLiteral("PeloDP.db")),
                         QStringLiteral("SELECT COUNT(*) FROM RohrPrufung"))
                      .toInt(),
                  stored);
        EXPECT_EQ(AppSettings.ReportNumber, reportNumber);
        EXPECT_EQ(SettingsFile::open().readString(QStringLiteral("System"), QStringLiteral("Berichtsnummer")),
                  reportNumber);
        if (c.protocolOnSave)
            shell.opened.removeLast();
        shell.opened.removeLast();
    }
}

// What the air window lets be typed and what its standards compute is stored, issued again and
// reopened with no box: lengths with either decimal point or several, joint positions up to what
// the capture field takes, and planned times of more than a day.
TEST_F(LuftFensterTest, TypedValuesAndLongPlannedTimesAreStoredIssuedAgainAndReopened)
{
    protocolsToShell();
    ScriptedAirDevices devices;
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 0)));
    auto tick = [&] {
        clock.advanceSeconds(1);
        form()->TimerMessenTimer();
    };
    // Pumped, settled and tested at `mbar` until the end (1 mbar lower), or aborted after the test
    // start.
    auto run = [&](double mbar, bool abort) {
        devices.gmh = mbar;
        if (!abort) {
            runToEnd(devices, clock, mbar, mbar, mbar - 1);
            form()->ButtonMessungGO->click();
            return;
        }
        tick();
        form()->ButtonMessungGO->click();
        tick();
        form()->ButtonMessungGO->click();
        tick();
        tick();
        messages.answer(mrYes);
        form()->ButtonMessungAbbrechen->click();
        tick();
    };
    const QString longest(JointPositionLength, QLatin1Char('9'));
    const struct {
        const char *name;
        int standard;
        const char *width, *length;
        double mbar;
        bool abort;
        QStringList positions; // typed into "Muffe bei (m):", one joint each
        QStringList printed;   // by the live protocol and the re-issue, each a pattern
    } cases[] = {
        {"length with a point", 4, "200", "25.5", 250, false, {}, {"Länge \\(m\\):\\s+25\\.5\\s"}},
        {"length of several commas", 4, "200", "1,2,3", 250, false, {}, {"Länge \\(m\\):\\s+1,2,3\\s"}},
        {"length of a comma", 4, "200", ",", 250, false, {}, {"Länge \\(m\\):\\s+,\\s"}},
        {"DWA-A-139 LE with DN 99999",
         10,
         "99999",
         "25,5",
         130,
         true,
         {},
         {"Beruhigungszeit \\(min\\):\\s+1500:00\\s", "Prüfzeit \\(min\\):\\s+1500:00\\s"}},
        {"joint positions",
         TLuftPruefnorm::NormMuffeLC,
         "200",
         "25,5",
         130,
         false,
         {QStringLiteral("1000001"), longest + QStringLiteral("99999"), QStringLiteral("1.000.001")},
         {"Muffe bei \\(m\\):\\s+1000001\\s", "Muffe bei \\(m\\):\\s+" + longest + "\\s",
          "Muffe bei \\(m\\):\\s+1\\.000\\.001\\s"}},
    };
    exec(QStringLiteral("INSERT INTO Muffenpacker (Dimension, \"Außendimension\") VALUES ('200', '150')"));
    int stored = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        int joint = 0; // read by the dialogs of the series
        launch([&] {
            zurSeite2(c.standard);
            tippe("EditNennweite", QString::fromUtf8(c.width));
            tippe("EditLänge", QString::fromUtf8(c.length));
            form()->ComboMaterial->setEditText(QStringLiteral("PP"));
            waehle(form()->ComboKanalart, 1);
            DeviceLink.AirSerialDeviceConnected = true;
            form()->airDevicesOverride = [&devices] { return &devices; };
            if (!c.positions.isEmpty()) {
                setModalHook([&](QDialog *dialog) {
                    if (dialog == MuffenErfassenForm) {
                        dialog->show();
                        MuffenErfassenForm->EditMeter->clear();
                        QTest::keyClicks(MuffenErfassenForm->EditMeter, c.positions.value(joint));
                        MuffenErfassenForm->ButtonMuffeerfassen->click();
                    } else if (dialog == MuffeZusammenfassungForm) {
                        ++joint;
                        (joint < c.positions.size() ? MuffeZusammenfassungForm->ButtonMuffeerfassen
                                                    : MuffeZusammenfassungForm->Button1)
                            ->click();
                    }
                    return 0;
                });
            }
            form()->ButtonWeiterZurMessung->click();
            ASSERT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite3)
                << messages.texts().join(QStringLiteral(" / ")).toStdString();
            for (qsizetype n = 0; n < std::max<qsizetype>(c.positions.size(), 1); ++n)
                run(c.mbar, c.abort);
            ASSERT_EQ(form()->PageControl1->currentWidget(), form()->SheetSeite4);
            form()->ButtonProtokollErzeugen->click();
        });
        ++stored;
        ASSERT_EQ(shell.opened.size(), 1) << messages.texts().join(QStringLiteral(" / ")).toStdString();
        const QString live = pdfText(shell.opened.takeLast());
        for (const QString &printed : c.printed)
            EXPECT_TRUE(live.contains(QRegularExpression(printed))) << printed.toStdString() << live.toStdString();

        messages.clear();
        inArchive(0, [] {
            chooseArchiveRow(0);
            ProtokolleAnsehenForm->ButtonProtokollErstellen->click();
        });
        ASSERT_EQ(shell.opened.size(), 1) << messages.texts().join(QStringLiteral(" / ")).toStdString();
        const QString reissued = pdfText(shell.opened.takeLast());
        for (const QString &printed : c.printed)
            EXPECT_TRUE(reissued.contains(QRegularExpression(printed))) << printed.toStdString();
        EXPECT_TRUE(reopen(0, [&] { EXPECT_EQ(text("EditLänge"), QString::fromUtf8(c.length)); }));
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(archiveRows(0).size(), stored);
}

// Pictures of every page for looking at the layout; only when a folder is given.
TEST_F(LuftFensterTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("PELODP_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "PELODP_SCREENSHOTS not set";
    // A pressure standard and a vacuum standard, whose captions name a rise.
    for (const int norm : {1, 8}) {
        launch([&] {
            zurSeite2(norm);
            objektFuellen("300");
            form()->setWindowState(Qt::WindowNoState); // a maximised window keeps its size
            for (const QSize size : {QSize(1366, 768), QSize(1280, 800)}) {
                form()->resize(size);
                for (QWidget *seite :
                     {form()->TabSheet1, form()->SheetSeite2, form()->SheetSeite3, form()->SheetSeite4}) {
                    form()->zeigeSeite(seite);
                    QTest::qWait(20);
                    form()->grab().save(QStringLiteral("%1/luft-norm%2-%3x%4-%5.png")
                                            .arg(folder)
                                            .arg(norm)
                                            .arg(size.width())
                                            .arg(size.height())
                                            .arg(seite->objectName()));
                }
            }
        });
    }
}

// A screen reader or an on-screen keyboard reads the windows over the accessibility bus while air
// tests start, run to their end, are aborted and are reopened from the archive, and device notices
// come and go: the whole tree is read after every second of a run and while a box stands open, and
// every accessibility event is answered at once as the bridge answers it. An interface Qt still
// hands out for an object that is gone fails the test, and an object the reader reaches after it
// was freed fails it under the sanitizers.
TEST_F(LuftFensterTest, AScreenReaderReadsTheWindowsWhileAirRunsStartEndAbortAndAreReopened)
{
    AccessibleWalker walker;
    if (!walker.activeOnTheBus()) {
        ASSERT_FALSE(AccessibleWalker::busExpected()) << "Qt's accessibility did not come on over the bus";
        GTEST_SKIP() << "Qt's accessibility is off without an accessibility bus: the walk runs in "
                        "airtest_screen_reader_tests";
    }
    ShownMessages boxes(messages, [&walker] { walker.settleAndWalk(); });
    int seconds = 0;
    int noticesClosed = 0;
    eachSecond = [&] {
        ++seconds;
        if (seconds % 9 == 0)
            MessageNotice(QStringLiteral("Messgerätefehler... Keine Antwort des Messgeräts"), MsgDlgType::Error);
        else if (seconds % 9 == 4)
            noticesClosed += boxes.closeNotices();
        walker.settleAndWalk();
    };
    ScriptedAirDevices devices;
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 0, 0)));
    launch([&] {
        walker.settleAndWalk();
        zurSeite2(4); // DIN EN 1610 LD: 200 mbar
        objektFuellen("200");
        DeviceLink.AirSerialDeviceConnected = true;
        form()->airDevicesOverride = [&devices] { return &devices; };
        form()->ButtonWeiterZurMessung->click();
        runToEnd(devices, clock, 250.0, 250.0, 249.0);
        EXPECT_EQ(text("PanelPrüfergebnis"), QStringLiteral("bestanden!"));
        form()->ButtonMessungGO->click(); // "Weiter"
        walker.settleAndWalk();
        form()->ButtonFertig->click();
        EXPECT_FALSE(form()->isVisible()) << messages.texts().join(QStringLiteral(" / ")).toStdString();
    });
    launch([&] {
        zurSeite2(4);
        abortedRunToResultPage(devices, clock);
        walker.settleAndWalk();
        form()->ButtonFertig->click();
    });
    EXPECT_TRUE(reopen(0, [&] {
        walker.settleAndWalk();
        form()->ButtonWeiterZurSeite2->click();
        form()->ButtonWeiterZurMessung->click();
        walker.settleAndWalk();
        form()->ButtonMessungGO->click(); // "Weiter" to the result page
        walker.settleAndWalk();
    }));
    walker.settleAndWalk();
    EXPECT_GT(noticesClosed, 0) << "notices came and went";
    EXPECT_GT(walker.largestWalk(), 300) << "the test window's controls were read";
    EXPECT_GT(walker.events(), 100) << "the widgets told their changes";
    eachSecond = {};
}
