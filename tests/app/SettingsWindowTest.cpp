#include "MainWindowStart.h"
#include "ScriptedMessages.h"
#include "TempHome.h"

#include "app/AppWindows.h"
#include "app/DataServices.h"
#include "app/EinstellungenForm.h"
#include "app/HauptSeite.h"
#include "app/NeuerPruferForm.h"
#include "app/SettingsControls.h"
#include "common/SharedState.h"
#include "data/Databases.h"
#include "data/IniFile.h"
#include "data/SettingsKeys.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/TouchKeyboard.h"
#include "reports/GIKKAProtocolParts.h"
#include "reports/LuftReport.h"
#include "reports/ProtocolFileName.h"
#include "reports/WasserReportOutput.h"
#include "testrun/RecordFieldSource.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Reads the main database through a connection of its own, leaving the program's untouched.
QList<QStringList> rows(const QString &statement)
{
    QList<QStringList> result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(Databases.SQLConnection1.filePath());
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i).toString();
            result << row;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

void choose(QComboBox *list, const QString &text)
{
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
    emit list->activated(index);
}

} // namespace

// The settings window on the real start-up, with the template main database.
class SettingsWindowTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        qputenv("PELODP_TABLET", "0");
        dataFolder = home.file(QStringLiteral("Documents/Velkamo/PeloDP/"));
        QDir().mkpath(dataFolder);
        for (const QString &name : {QStringLiteral("PeloDP.db"), QStringLiteral("Sonden.db")})
            ASSERT_TRUE(QFile::copy(QStringLiteral(PELODP_TEMPLATE_DIR "/") + name, dataFolder + name));
        setModalHook([this](QDialog *dialog) {
            const auto script = scripts.find(dialog);
            if (script == scripts.end())
                return int(QDialog::Rejected);
            return script.value()(dialog);
        });
    }
    void TearDown() override
    {
        setModalHook({});
        destroyAppWindows();
        Databases.disconnectAll();
    }
    void start()
    {
        createAppWindows();
        connectDataServices(HauptForm);
        ASSERT_TRUE(showMainWindowAndWaitForStartup());
        messages.clear();
    }
    void restart()
    {
        destroyAppWindows();
        Databases.disconnectAll();
        resetSharedState();
        start();
    }
    // Opens the settings window from the main window; `body` works in it while it is shown.
    void inSettings(const std::function<void()> &body)
    {
        scripts[EinstellungenForm] = [body](QDialog *dialog) {
            dialog->show();
            body();
            const int result = dialog->result();
            dialog->hide();
            return result;
        };
        HauptForm->Button5->click();
    }
    // The next opening of `dialog` runs `body` in it.
    void whenOpened(QDialog *dialog, const std::function<int(QDialog *)> &body) { scripts[dialog] = body; }
    void chooseLogo(const QString &fileName)
    {
        whenOpened(EinstellungenForm->OpenPictureDialog1, [fileName](QDialog *dialog) {
            static_cast<QFileDialog *>(dialog)->selectFile(fileName);
            return int(QDialog::Accepted);
        });
        EinstellungenForm->Button9->click();
    }
    QString iniValue(const QString &section, const QString &key) const
    {
        return IniFile(home.file(QStringLiteral(".config/Velkamo/PeloDP/PeloDP.ini"))).readString(section, key);
    }

    QString dataFolder;
    ScriptedMessages messages;
    QHash<QDialog *, std::function<int(QDialog *)>> scripts;
};

TEST_F(SettingsWindowTest, SavedOptionsTakeEffectAndAreShownAgainAfterARestart)
{
    start(); // the first start writes the file
    restart();
    HauptForm->TimerSonde1->start();
    bool openWithDatabases = false;
    bool pollingPaused = false;
    inSettings([&] {
        openWithDatabases = Databases.SQLConnection1.connected() && Databases.SQLConnectionMessungen.connected();
        pollingPaused = !HauptForm->TimerSonde1->isActive();
        TEinstellungenForm *w = EinstellungenForm;
        EXPECT_EQ(w->EditPrüfnummerPräfix->text(), QStringLiteral("DP-"));
        w->EditFirma->setText(QStringLiteral("Kanal Huber GmbH"));
        w->EditStraße->setText(QStringLiteral("Am Bach 3"));
        w->EditPLZ->setText(QStringLiteral("50667"));
        w->EditOrt->setText(QStringLiteral("Köln"));
        w->EditTelefon->setText(QStringLiteral("0221 12345"));
        w->EditPrüfnummerPräfix->setText(QStringLiteral("KH-"));
        w->EditDurchmesserFreispiegelbehälter->setText(QStringLiteral("120"));
        w->EditWasserHysterese->setText(QStringLiteral("5"));
        choose(w->DatenUebertragungsart, QStringLiteral("QVLT01"));
        choose(w->ComboLuftpruefgeraet, QStringLiteral("KTV03 mit Dongle"));
        choose(w->ComboBox6, QStringLiteral("Polen"));
        choose(w->ComboBox4, QStringLiteral("Ja"));
        choose(w->ComboProtokolleSortieren, QStringLiteral("Ja"));
        choose(w->ComboDesign, QStringLiteral("Fusion"));
        w->Button4->click();
    });

    EXPECT_TRUE(openWithDatabases);
    EXPECT_TRUE(pollingPaused);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Einige Änderungen werden erst nach dem Neustart von PeloDP "
                                                           "wirksam. Starten Sie PeloDP ggfls. neu.")});
    EXPECT_TRUE(EinstellungenForm->isHidden());
    EXPECT_FALSE(Databases.SQLConnection1.connected() || Databases.SQLConnectionMessungen.connected());
    // No device the polling reads: it stays off until a test window restarts it.
    EXPECT_FALSE(HauptForm->TimerSonde1->isActive());
    // At once: the prefix, the flags of the air device and the transfer mode; the protocol
    // sorting only after the restart.
    EXPECT_FALSE(SettingsOptions.ProtocolPerOrderFolder);
    EXPECT_EQ(AppSettings.ReportNumberPrefix + AppSettings.ReportNumber, QStringLiteral("KH-1"));
    EXPECT_TRUE(DeviceLink.AirDeviceKTV03);
    EXPECT_FALSE(DeviceLink.AirDeviceKTV02);
    EXPECT_TRUE(DeviceLink.TransferModeQVLT);
    EXPECT_FALSE(DeviceLink.TransferModeBox || DeviceLink.TransferModeUsb);
    // Every option under its key, in its form.
    const QString fusionIndex = QString::number(EinstellungenForm->ComboDesign->findText(QStringLiteral("Fusion")));
    const std::pair<const char *, QString> stored[] = {
        {"BerichtsnummerPräfix", "KH-"},
        {"BehälterDM", "120"},
        {"GPS", "1"},
        {"Sprache", "4"},
        {"Logo", "0"},
        {"KTV", "2"},
        {"Design", "Fusion"},
        {"DesignInt", fusionIndex},
        {"Hysterese", "5"},
        {"ProtokollSort", "0"},
    };
    for (const auto &[key, value] : stored) {
        SCOPED_TRACE(key);
        EXPECT_EQ(iniValue(QStringLiteral("System"), QString::fromUtf8(key)), value);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Firma, Strasse, PLZ, Ort, Telefon FROM Firmendaten WHERE FirmenID = 1")),
              (QList<QStringList>{{"Kanal Huber GmbH", "Am Bach 3", "50667", "Köln", "0221 12345"}}));
    EXPECT_EQ(rows(QStringLiteral("SELECT System FROM Einstellungen WHERE EinstellungenID = 1")),
              (QList<QStringList>{{"2"}}));

    restart();
    TEinstellungenForm *w = EinstellungenForm;
    EXPECT_EQ(w->EditFirma->text(), QStringLiteral("Kanal Huber GmbH"));
    EXPECT_EQ(w->EditOrt->text(), QStringLiteral("Köln"));
    EXPECT_EQ(w->DatenUebertragungsart->currentText(), QStringLiteral("QVLT01"));
    EXPECT_EQ(w->ComboLuftpruefgeraet->currentText(), QStringLiteral("KTV03 mit Dongle"));
    EXPECT_EQ(w->EditDurchmesserFreispiegelbehälter->text(), QStringLiteral("120"));
    EXPECT_EQ(w->EditWasserHysterese->text(), QStringLiteral("5"));
    EXPECT_EQ(AppSettings.QVLTHysteresis, QStringLiteral("5"));
    EXPECT_EQ(w->ComboBox6->currentText(), QStringLiteral("Polen"));
    EXPECT_EQ(w->ComboBox4->currentText(), QStringLiteral("Ja"));
    EXPECT_EQ(w->ComboProtokolleSortieren->currentText(), QStringLiteral("Ja"));
    EXPECT_EQ(w->ComboDesign->currentText(), QStringLiteral("Fusion"));
    EXPECT_TRUE(SettingsOptions.ProtocolPerOrderFolder);
    EXPECT_EQ(AppSettings.ReportNumberPrefix, QStringLiteral("KH-"));
}

TEST_F(SettingsWindowTest, TheObjectOptionsOfThePdfNameAreSavedAndShapeTheNextProtocolsAfterARestart)
{
    MapFieldSource fields;
    fields.setText(QStringLiteral("EditObjektart"), QStringLiteral("Abscheider"));
    fields.setText(QStringLiteral("EditHaltungsbezeichnung"), QStringLiteral("H1"));
    fields.setText(QStringLiteral("EditPrüfnummer"), QStringLiteral("DP-12"));
    fields.setText(QStringLiteral("ComboPrüfnorm"), QStringLiteral("DIN 1999-100"));
    fields.setText(QStringLiteral("EditBetreiberBezeichnung"), QStringLiteral("Muster"));
    fields.setDate(QStringLiteral("EditPrüfdatum"), QDate(2026, 12, 17));
    const auto pdfName = [](const ProtocolPdfRequest &request) {
        const ProtocolPdfPath path = ProtocolPdfFile(request);
        EXPECT_TRUE(path.ok()) << path.error.toStdString();
        return QFileInfo(path.filePath).fileName();
    };
    // The separator and small-plant protocols, the water protocol and the air protocol.
    const auto pdfNames = [&] {
        return QStringList{
            pdfName(GIKKAProtocol::singlePdfRequest(fields)),
            pdfName(WasserReport::pdfRequest(fields, CurrentWasserReportContext(fields, {}, {}))),
            pdfName(LuftReportPdfRequest(fields, SettingsOptions, AppSettings.ProtocolFolder)),
        }
            .join(QStringLiteral(" | "))
            .toStdString();
    };
    const QString plain = QStringLiteral("DP-12_17.12.2026_DIN 1999-100_Muster.pdf");

    start();
    EXPECT_EQ(EinstellungenForm->ComboObjekttypImDateinamen->currentText(), QStringLiteral("Nein"));
    EXPECT_EQ(EinstellungenForm->ComboObjektVorDateinamen->currentText(), QStringLiteral("Nein"));
    EXPECT_EQ(pdfNames(), QStringList({plain, plain, plain}).join(QStringLiteral(" | ")).toStdString());

    struct Case {
        const char *what;
        const char *objectType;
        const char *objectInFront;
        QStringList names;
    } cases[] = {
        {"object type", "Ja", "Nein", {QStringLiteral("Abscheider_") + plain, plain, plain}},
        {"object designation",
         "Nein",
         "Ja",
         {plain, QStringLiteral("H1_Abscheider_") + plain, QStringLiteral("H1_") + plain}},
        {"both off again", "Nein", "Nein", {plain, plain, plain}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        inSettings([&] {
            choose(EinstellungenForm->ComboObjekttypImDateinamen, QString::fromUtf8(c.objectType));
            choose(EinstellungenForm->ComboObjektVorDateinamen, QString::fromUtf8(c.objectInFront));
            EinstellungenForm->Button4->click();
        });
        EXPECT_EQ(iniValue(QStringLiteral("System"), QStringLiteral("ObjekttypImDateinamen")),
                  QString::fromUtf8(c.objectType) == QStringLiteral("Ja") ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(iniValue(QStringLiteral("System"), QStringLiteral("ObjektVorDateinamen")),
                  QString::fromUtf8(c.objectInFront) == QStringLiteral("Ja") ? QStringLiteral("0")
                                                                             : QStringLiteral("1"));

        restart();
        EXPECT_EQ(EinstellungenForm->ComboObjekttypImDateinamen->currentText(), QString::fromUtf8(c.objectType));
        EXPECT_EQ(EinstellungenForm->ComboObjektVorDateinamen->currentText(), QString::fromUtf8(c.objectInFront));
        EXPECT_EQ(pdfNames(), c.names.join(QStringLiteral(" | ")).toStdString());
    }
}

// What the window shows counts for the rest of the program at once, saved or not, but for the
// protocol sorting, which only the next start takes: the file and the database keep what was stored.
TEST_F(SettingsWindowTest, CancelWritesNothingButItsShownOptionsCountAndTheStoredTransferModeReturns)
{
    start();
    const QByteArray iniBefore = [&] {
        QFile file(home.file(QStringLiteral(".config/Velkamo/PeloDP/PeloDP.ini")));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    ASSERT_TRUE(Databases.SQLConnection1.connect());
    QSqlQuery(Databases.SQLConnection1.database()).exec(QStringLiteral("UPDATE Einstellungen SET System = 2"));
    Databases.SQLConnection1.disconnect();
    DeviceLink.TransferModeUsb = true;
    DeviceLink.TransferModeQVLT = false;
    DeviceLink.ProbesConnected = true;

    inSettings([] {
        EinstellungenForm->EditFirma->setText(QStringLiteral("Nicht gespeichert"));
        choose(EinstellungenForm->DatenUebertragungsart, QStringLiteral("USB-Konverter"));
        choose(EinstellungenForm->ComboBox4, QStringLiteral("Ja"));
        choose(EinstellungenForm->ComboBox5, QStringLiteral("Ja"));
        choose(EinstellungenForm->ComboObjektVorDateinamen, QStringLiteral("Ja"));
        choose(EinstellungenForm->ComboProtokolleSortieren, QStringLiteral("Ja"));
        EinstellungenForm->EditDurchmesserFreispiegelbehälter->setText(QStringLiteral("80"));
        EXPECT_EQ(SettingsOptions.Company.Firma, QStringLiteral("Nicht gespeichert"));
        EinstellungenForm->Button1->click();
    });
    EXPECT_EQ(SettingsOptions.Company.Firma, QStringLiteral("Nicht gespeichert"));
    EXPECT_TRUE(SettingsOptions.LogoChosen);
    EXPECT_TRUE(SettingsOptions.GpsChosen);
    EXPECT_TRUE(SettingsOptions.PdfNamePrefixedWithObject);
    EXPECT_FALSE(SettingsOptions.ProtocolPerOrderFolder) << "the settings file still says \"Nein\"";
    EXPECT_EQ(SettingsOptions.FreeLevelDiameter, QStringLiteral("80"));

    EXPECT_TRUE(DeviceLink.TransferModeQVLT);
    EXPECT_FALSE(DeviceLink.TransferModeBox || DeviceLink.TransferModeUsb);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Firma FROM Firmendaten")), (QList<QStringList>{{QString()}}));
    QFile file(home.file(QStringLiteral(".config/Velkamo/PeloDP/PeloDP.ini")));
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(file.readAll(), iniBefore);
    EXPECT_FALSE(Databases.SQLConnection1.connected() || Databases.SQLConnectionMessungen.connected());
    // A connected probe bus is read by the polling, so it runs again.
    EXPECT_TRUE(HauptForm->TimerSonde1->isActive());
}

TEST_F(SettingsWindowTest, TestersAreAddedRenamedKeepingTheirQualificationAndDeletedByName)
{
    start();
    const auto testerDialog = [this](const QString &name, const QString &type, bool confirm) {
        whenOpened(NeuerPruferForm, [=](QDialog *dialog) {
            NeuerPruferForm->LabeledEdit5->setText(name);
            if (!type.isEmpty())
                NeuerPruferForm->ComboBox1->setCurrentText(type);
            (confirm ? NeuerPruferForm->Button10 : NeuerPruferForm->Button1)->click();
            return dialog->result();
        });
    };
    const auto testers = [] { return rows(QStringLiteral("SELECT Name, Typ FROM Prufer ORDER BY PruferID")); };
    QList<QList<QStringList>> seen;
    QStringList captions;

    inSettings([&] {
        TEinstellungenForm *w = EinstellungenForm;
        testerDialog(QStringLiteral("Meier"), QStringLiteral("Sachverständiger"), true);
        w->Button10->click();
        captions << NeuerPruferForm->Button10->text();
        testerDialog(QStringLiteral("Schulz"), QStringLiteral("Fachkundiger"), true);
        w->Button10->click();
        testerDialog(QStringLiteral("Abgebrochen"), QString(), false);
        w->Button10->click();
        EXPECT_EQ(w->ComboBox1->count(), 2);
        EXPECT_EQ(w->ComboBox1->currentText(), QStringLiteral("Meier")) << "the first tester is selected";

        // Renaming Schulz to Meier without touching the type keeps each tester's own type.
        w->ComboBox1->setCurrentText(QStringLiteral("Schulz"));
        QString typeShown;
        whenOpened(NeuerPruferForm, [&](QDialog *dialog) {
            typeShown = NeuerPruferForm->ComboBox1->currentText();
            EXPECT_EQ(NeuerPruferForm->LabeledEdit5->text(), QStringLiteral("Schulz"));
            NeuerPruferForm->LabeledEdit5->setText(QStringLiteral("Meier"));
            NeuerPruferForm->Button10->click();
            return dialog->result();
        });
        w->Button11->click();
        captions << NeuerPruferForm->Button10->text();
        EXPECT_EQ(typeShown, QStringLiteral("Fachkundiger"));
        seen << testers();

        // A type the user picks replaces the stored one of every tester of that name.
        w->ComboBox1->setCurrentIndex(0);
        testerDialog(QStringLiteral("Meier"), QStringLiteral("Sachkundiger"), true);
        w->Button11->click();
        seen << testers();

        EXPECT_EQ(w->ComboBox1->count(), 2);
        w->Button12->click();
        seen << testers();
        EXPECT_EQ(w->ComboBox1->count(), 0);
        w->Button1->click();
    });

    EXPECT_EQ(captions, (QStringList{"Anlegen", "Ändern"}));
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], (QList<QStringList>{{"Meier", "Sachverständiger"}, {"Meier", "Fachkundiger"}}));
    EXPECT_EQ(seen[1], (QList<QStringList>{{"Meier", "Sachkundiger"}, {"Meier", "Sachkundiger"}}));
    EXPECT_TRUE(seen[2].isEmpty()) << "deleting a name removes every tester of that name";
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SettingsWindowTest, JpegAndPngLogosAreStoredAndShownAgainAfterARestart)
{
    struct Case {
        const char *file;
        const char *format;
        QColor colour;
    };
    for (const Case &c :
         {Case{"logo.jpg", "JPEG", QColor(200, 30, 30)}, Case{"logo.png", "PNG", QColor(30, 30, 200)}}) {
        SCOPED_TRACE(c.file);
        const QString fileName = home.file(QString::fromUtf8(c.file));
        QImage picture(120, 60, QImage::Format_RGB32);
        picture.fill(c.colour);
        ASSERT_TRUE(picture.save(fileName, c.format));
        if (HauptForm)
            restart();
        else
            start();
        inSettings([&] {
            choose(EinstellungenForm->ComboBox4, QStringLiteral("Ja"));
            chooseLogo(fileName);
            EXPECT_EQ(EinstellungenForm->LogoFileName, fileName);
            // The protocols already print the new logo, before it is saved.
            EXPECT_EQ(EinstellungenForm->Image2->pixmap().size(), QSize(120, 60));
            EinstellungenForm->Button4->click();
        });
        restart();
        const QImage shown = EinstellungenForm->Image2->pixmap().toImage();
        ASSERT_EQ(shown.size(), QSize(120, 60));
        const QColor centre = shown.pixelColor(60, 30);
        EXPECT_NEAR(centre.red(), c.colour.red(), 8);
        EXPECT_NEAR(centre.blue(), c.colour.blue(), 8);
        EXPECT_FALSE(EinstellungenForm->Image2->isHidden());
    }
}

TEST_F(SettingsWindowTest, AFileThatIsNoPictureIsRefusedAndAVanishedLogoStopsTheSave)
{
    const QString logo = home.file(QStringLiteral("logo.jpg"));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(logo, "JPEG"));
    const QString text = home.file(QStringLiteral("notes.jpg"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kein Bild");
    file.close();
    start();

    bool stillOpen = false;
    inSettings([&] {
        chooseLogo(logo);
        EinstellungenForm->Button4->click();
    });
    messages.clear();
    inSettings([&] {
        chooseLogo(text);
        EXPECT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts().value(0).startsWith(
            QStringLiteral("Die Datei \"%1\" kann nicht als Logo verwendet werden:").arg(text)));
        EXPECT_EQ(EinstellungenForm->LogoFileName, logo) << "the earlier choice stays";
        EXPECT_EQ(EinstellungenForm->Image2->pixmap().size(), QSize(40, 20));

        // The chosen file is gone when the next "SPEICHERN" stores it again.
        messages.clear();
        ASSERT_TRUE(QFile::remove(logo));
        EinstellungenForm->Button4->click();
        stillOpen = EinstellungenForm->isVisible();
        EXPECT_EQ(messages.texts().size(), 1);
        EXPECT_FALSE(messages.texts().join(' ').contains(QStringLiteral("Neustart")));
        EinstellungenForm->Button1->click();
    });
    EXPECT_TRUE(stillOpen);
    // The logo stored by the first save is still there.
    EXPECT_EQ(rows(QStringLiteral("SELECT length(Logo) > 0 FROM Firmendaten WHERE FirmenID = 1")),
              (QList<QStringList>{{"1"}}));
}

TEST_F(SettingsWindowTest, BackupReplacesOlderCopiesAndACancelledFolderChoiceDoesNothing)
{
    start();
    const QString target = home.file(QStringLiteral("Sicherung"));
    QDir().mkpath(target);
    for (const QString &name : {QStringLiteral("PeloDP.db"), QStringLiteral("PeloDPMesswerte.db")}) {
        QFile old(target + QLatin1Char('/') + name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alte Sicherung");
    }
    inSettings([&] {
        EinstellungenForm->Button7->click(); // no script: the folder dialog is cancelled
        EXPECT_TRUE(messages.texts().isEmpty());
        QString startFolder;
        whenOpened(EinstellungenForm->JvSelectDirectory1, [&](QDialog *dialog) {
            auto *folders = static_cast<QFileDialog *>(dialog);
            startFolder = folders->directory().absolutePath() + QLatin1Char('/');
            folders->selectFile(target);
            return int(QDialog::Accepted);
        });
        EinstellungenForm->Button7->click();
        EXPECT_EQ(startFolder, AppSettings.ProtocolFolder);
        EinstellungenForm->Button1->click();
    });
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Die Datenbank wurde erfolgreich gesichert")});
    EXPECT_EQ(QDir(target).entryList(QDir::Files), (QStringList{"PeloDP.db", "PeloDPMesswerte.db"}));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("/Sonden.db")));
    QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
    copy.setDatabaseName(target + QStringLiteral("/PeloDP.db"));
    ASSERT_TRUE(copy.open());
    QSqlQuery query(copy);
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT count(*) FROM Einstellungen")) && query.next());
    EXPECT_EQ(query.value(0).toInt(), 1);
}

TEST_F(SettingsWindowTest, CompactionSaysDoneOnlyWhenItWorked)
{
    start();
    inSettings([&] {
        EinstellungenForm->ButtonDatennbankOptimieren->click();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Optimierung beendet!")});
        messages.clear();
        // The main database is gone: the reconnection before the compaction fails.
        ASSERT_TRUE(QFile::remove(dataFolder + QStringLiteral("PeloDP.db")));
        EinstellungenForm->ButtonDatennbankOptimieren->click();
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().first().type, MsgDlgType::Error);
        EXPECT_TRUE(
            messages.texts().first().startsWith(QStringLiteral("Die Datenbank konnte nicht optimiert werden.")));
        EinstellungenForm->Button1->click();
    });
}

TEST_F(SettingsWindowTest, EveryControlTheSettingsTableNamesExists)
{
    start();
    for (const SettingsKeys::Key &key : SettingsKeys::all()) {
        for (const QString &path : key.controls) {
            SCOPED_TRACE(path.toStdString());
            EXPECT_NE(SettingsControls::find(path), nullptr);
        }
    }
}

TEST_F(SettingsWindowTest, ASettingsFileThatRefusesTheSaveIsReportedAndTheWindowStaysOpen)
{
    start();
    const QString ini = home.file(QStringLiteral(".config/Velkamo/PeloDP/PeloDP.ini"));
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_TRUE(QDir().mkpath(ini)); // a folder in its place: nothing can be saved
    bool stillOpen = false;
    inSettings([&] {
        EinstellungenForm->EditFirma->setText(QStringLiteral("Kanal Huber GmbH"));
        EinstellungenForm->Button4->click();
        stillOpen = EinstellungenForm->isVisible();
        EinstellungenForm->Button1->click();
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().type, MsgDlgType::Error);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("Die Einstellungsdatei")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Firma FROM Firmendaten")), (QList<QStringList>{{QString()}}));
}

TEST_F(SettingsWindowTest, OnATabletADoubleClickIntoAFieldShowsTheKeyboardAndClosingHidesIt)
{
    qputenv("PELODP_TABLET", "1");
    start();
    bool shown = false;
    inSettings([&] {
        QTest::mouseDClick(EinstellungenForm->EditWasserHysterese, Qt::LeftButton);
        shown = !EinstellungenForm->TouchKeyboard1->isHidden();
        EinstellungenForm->close();
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(EinstellungenForm->TouchKeyboard1->isHidden());
    EXPECT_FALSE(Databases.SQLConnection1.connected());
}
