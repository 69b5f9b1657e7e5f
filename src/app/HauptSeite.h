#pragma once

#include "app/StartupServices.h"
#include "common/OneBased.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class IniFile;
class LocationSensor;
class QAction;
class QCheckBox;
class QFileDialog;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QTimer;
class TTestWindowBase;

// The main window: launchers of the test modules and owner of the program-wide components.
// Its first show runs the start-up, its close the shut-down.
class THauptForm : public QMainWindow {
    Q_OBJECT
public:
    explicit THauptForm(QWidget *parent = nullptr);
    ~THauptForm() override;

    // Filled by the units that provide the services before the window is first shown.
    TStartupServices StartupServices;
    TShutdownServices ShutdownServices;
    // How long the start-up waits for the first paint of a window that is shown but not exposed.
    int UnpaintedStartupDelayMs = 1000;
    // The waits of the shut-down; tests record them instead of waiting.
    std::function<void(int milliseconds)> Wait;

    // The debug log window is in use.
    bool debug = false;
    // The Bluetooth manager reported the state connected at start.
    bool FBluetoothManagerConnected = false;
    // Baud rate of the probe bus.
    int f_com_speed = 0;

    // Replaces the location sensor (tests); the window takes ownership.
    void setLocationSensor(LocationSensor *sensor);

    void FormCreate();
    // The start-up; it runs once, after the window was first painted.
    void FormShow();
    bool startupDone() const { return m_startupDone; }
    void FormClose();
    // Captions of the main, box settings, water, air, settings, small-plant and separator
    // windows, and AppSettings.ProgramVersionText, from the program's file version.
    void SetVersionCaptions();
    void SetVersionCaptions(const QString &versionText);
    // The start message's handler.
    void WMStartup();
    void Action1Execute();
    // F2: drops the Bluetooth connection, so the next value connects anew.
    void Action2Execute();
    void Button1Click();
    // "Protokolle anzeigen / bearbeiten": the protocol archive, with both databases connected.
    void Button4Click();
    // "Einstellungen": the settings window, with the databases connected and the polling paused.
    void Button5Click();
    // "Kleinkläranlagen": a new small-plant test in its window.
    void ButtonKKAPrüfungClick();
    // "Generalinspektion": a new separator inspection in its window.
    void ButtonGIPrüfungClick();
    // "Wasser": a new water test in its window.
    void ButtonWasserPrüfungClick();
    // "Luft": a new air test in its window.
    void ButtonLuftPrüfungClick();
    void LocationSensor1LocationChanged(double latitude, double longitude);
    void LocationSensor1SensorRemoved();
    // Another copy of the program was started.
    void JvAppInstances1CmdLineReceived();
    // Before any window exists: another copy holds the settings folder but did not take this
    // copy's command line, so this one cannot run.
    static void OtherCopyDoesNotAnswer();
    // The polling timer's tick (the device link's poller).
    void TimerSonde1Timer();
    // Click handler of the probe selection boxes: the box clicked becomes the only one checked.
    void SondenAuswählen(QCheckBox *sender);

    QTimer *TimerSonde1 = nullptr;
    QAction *Action1 = nullptr;
    QAction *Action2 = nullptr;
    LocationSensor *LocationSensor1 = nullptr;
    QFileDialog *SaveDialog1 = nullptr;

    QLabel *Label8 = nullptr;
    QLabel *LabelMbarAnzeige = nullptr;
    QLabel *LabelStatusWasser = nullptr;
    QLabel *LabelStatusLuftSonde = nullptr;
    QLabel *LabelStatusPeloBox_Funk = nullptr;
    // Probe selection inside the live display ("Sonde 1" .. "Sonde 4"); CheckSonde[n] is the box of probe n.
    QCheckBox *CheckSonde1 = nullptr;
    QCheckBox *CheckSonde2 = nullptr;
    QCheckBox *CheckSonde3 = nullptr;
    QCheckBox *CheckSonde4 = nullptr;
    OneBased<QCheckBox *, 4> CheckSonde;
    // The dosing device's fill button (held down to fill) and its counter reset; shown once the
    // device is connected.
    QPushButton *ButtonQVLTFuellen = nullptr;
    QPushButton *ButtonQVLTReset = nullptr;

    QWidget *GridPanel1 = nullptr;
    QFrame *PanelLuftPrüfung = nullptr;
    QFrame *PanelWasserPrüfung = nullptr;
    QFrame *PanelKKAPrüfung = nullptr;
    QFrame *PanelGIPrüfung = nullptr;
    QPushButton *ButtonLuftPrüfung = nullptr;
    QPushButton *ButtonWasserPrüfung = nullptr;
    QPushButton *ButtonKKAPrüfung = nullptr;
    QPushButton *ButtonGIPrüfung = nullptr;

    QPushButton *Button4 = nullptr;  // "Protokolle anzeigen / bearbeiten"
    QPushButton *Button5 = nullptr;  // "Einstellungen"
    QLabel *LabelHandbuch = nullptr; // "Handbuch öffnen"
    QPushButton *Button2 = nullptr;  // "Luftprüfkoffer verbinden"
    QPushButton *Button1 = nullptr;  // "PeloDP beenden"

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The steps of the start-up, in their order.
    void ShowStartupProgress();
    void ConnectBluetoothManager();
    void FillStyleList();
    void ClearLinkFlagsAndSetCaptions();
    void DetectTablet();
    void CreateFolders();
    void SetAirDevice();
    void StartGps();
    void CheckForUpdatesAtStart();
    void LayOutLaunchers();
    void CopyTemplateFiles();
    void OpenDatabases();
    void ReadDatabaseSettings();
    void EnableLaunchers();
    void HideStartupProgress();
    void DisconnectMainDatabases();
    void PostStartMessage();
    void ReadSettingsFile();
    // The steps of the shut-down, in their order.
    void StopPolling();
    void ReleaseRadioDevice();
    void SendBoxToSleep();
    void DisconnectDatabases();
    void CloseProbeBus();
    void CloseGmhDevice();
    void CloseSerialAirDevice();
    void CloseComPort();
    void SwitchOffLocationSensor();

    void WriteFirstStartSettings(IniFile &ini);
    void ApplyFirstStartValues();
    // Keeps the first failed write of the start-up, to be reported once.
    void NoteSettingsWrite(const IniFile &ini, bool written);
    void ReadExistingSettings(IniFile &ini);
    void ApplyDebugSetting(const QString &value);
    void SetLauncherFrames(const QColor &colour);
    void CreateProbeBoxes(QWidget *display);
    void wait(int milliseconds);

    std::unique_ptr<IniFile> m_sharedIni;
    QString m_settingsWriteError;
    bool m_startupScheduled = false;
    bool m_startupBegun = false;
    bool m_startupDone = false;
    bool m_closed = false;
};

extern THauptForm *HauptForm;

// Connects the main and the measurement database for a test window; the window disconnects them
// when it closes. False, after the error box, when one cannot be connected.
bool connectTestDatabases();
// The first steps of a new test in a water test window: the databases connected, a run left
// over stopped, `archiveEdit` cleared, the next report number and today's dates entered. False
// when a database cannot be connected; the window stays closed then.
bool prepareNewTest(TTestWindowBase *form, bool &archiveEdit);
// Empties the added water of both water-addition dialogs: a record reopened earlier left its
// stored value there, and a new test stores and prints what they hold.
void clearWaterAdditions();
