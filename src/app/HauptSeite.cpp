/*
 * Builds the program's main window, runs the start-up once the window is on the screen, and lets
 * devices and databases go when it closes. The constructor creates the controls with the launchers
 * locked; showEvent and paintEvent then lead to FormShow, which works through the start-up steps
 * in a fixed order and unlocks the launchers near its end. Outside work is called through the
 * hooks in StartupServices and ShutdownServices, each tested first, so an unset hook just skips
 * its part. The steps share their results through AppSettings, DeviceLink and SettingsOptions.
 * Closing runs FormClose once, where a failing step does not stop the later ones.
 */
#include "app/HauptSeite.h"

#include "airtest/PeloHDHauptForm.h"
#include "app/AppFolders.h"
#include "app/DebugFORM.h"
#include "app/EinstellungenForm.h"
#include "common/DebugLog.h"
#include "common/ProgramVersion.h"
#include "common/SharedState.h"
#include "common/TextForms.h"
#include "data/Databases.h"
#include "data/IniFile.h"
#include "data/SettingsFile.h"
#include "data/SettingsKeys.h"
#include "instruments/BTSettingsForm.h"
#include "instruments/DeviceStatusModel.h"
#include "instruments/DruckanzeigeForm.h"
#include "instruments/PeloBOXForm.h"
#include "instruments/StatusLabels.h"
#include "platform/LocationSensor.h"
#include "platform/Messages.h"
#include "platform/SpecialFolders.h"
#include "platform/TabletDetection.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ProgressDialog.h"
#include "platform/dialogs/ScreenSaverRefusal.h"
#include "platform/dialogs/StyleManager.h"
#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

// The constructor does not set this pointer; whoever creates the window has to.
THauptForm *HauptForm = nullptr;

namespace {

// One step of the shut-down: whatever it throws, the next step still runs.
template <class F> void guarded(const char *step, F &&f)
{
    // Exceptions end here and only reach the log, so a caller cannot tell whether the step worked.
    // Calls are nested on purpose: if disconnectRadioDevice throws, the inner call logs it and
    // endRadioLibrary still runs; if that throws too, the outer call around ReleaseRadioDevice
    // catches it.
    try {
        f();
    } catch (const std::exception &e) {
        qWarning("Shut-down step %s failed: %s", step, e.what());
    } catch (...) {
        // Catches what is not derived from std::exception; there is no text to log then, just the
        // step name.
        qWarning("Shut-down step %s failed", step);
    }
}

// Handles all waiting events, including clicks and queued calls, so other methods of this window
// can run in the middle of the caller. The start-up flags and the locked buttons exist for that
// reason.
void processMessages()
{
    QCoreApplication::processEvents();
}

// Creates one framed launcher and hands the button back through the reference parameter. The panel
// belongs to the parent; the caller still has to place it in the grid.
QFrame *launcherPanel(QWidget *parent, const QString &name, QPushButton *&button, const QString &buttonName)
{
    auto *panel = named<QFrame>(parent, name);
    panel->setFrameShape(QFrame::Box);
    // A plain box frame is drawn in the palette's WindowText colour, which is what
    // SetLauncherFrames changes. Another shadow style would draw with other palette colours and
    // lose the red and green.
    panel->setFrameShadow(QFrame::Plain);
    panel->setLineWidth(4);
    auto *layout = new QVBoxLayout(panel);
    button = named<QPushButton>(panel, buttonName);
    // Locked until EnableLaunchers, because the start-up lets events through before the databases
    // are open.
    button->setEnabled(false);
    // With the width hint ignored, a long caption such as "Generalinspektion" cannot widen its
    // column, so the equal column stretches really give equal widths.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    button->setMinimumHeight(160);
    QFont font = button->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    button->setFont(font);
    layout->addWidget(button);
    return panel;
}

} // namespace

// Builds the controls and connections without touching the databases, then calls FormCreate last.
// The polling timer is created but not started; that happens on the pollingSwitched signal.
THauptForm::THauptForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("HauptForm"));
    setWindowTitle(QStringLiteral("PeloDP - Version ") + programVersionText());
    resize(1280, 800);

    TimerSonde1 = new QTimer(this);
    TimerSonde1->setObjectName(QStringLiteral("TimerSonde1"));
    // Default of one poll per second; SetAirDevice and the pollingIntervalChanged signal can
    // change it later.
    TimerSonde1->setInterval(1000);
    connect(TimerSonde1, &QTimer::timeout, this, &THauptForm::TimerSonde1Timer);
    // The device link and the test windows switch the polling through the device status.
    connect(&deviceStatus(), &DeviceStatusModel::pollingSwitched, TimerSonde1, [this](bool on) {
        // The timer is the context object of this connection, so a signal sent from another thread
        // is delivered in the timer's own thread. A QTimer may only be started and stopped there.
        if (on)
            TimerSonde1->start();
        else
            TimerSonde1->stop();
    });
    // Setting the interval of a running timer restarts its countdown with the new value; a stopped
    // timer stays stopped.
    connect(&deviceStatus(), &DeviceStatusModel::pollingIntervalChanged, TimerSonde1,
            [this](int milliseconds) { TimerSonde1->setInterval(milliseconds); });

    LocationSensor1 = new LocationSensor(this);
    LocationSensor1->setObjectName(QStringLiteral("LocationSensor1"));
    connect(LocationSensor1, &LocationSensor::locationChanged, this, &THauptForm::LocationSensor1LocationChanged);
    connect(LocationSensor1, &LocationSensor::sensorRemoved, this, &THauptForm::LocationSensor1SensorRemoved);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);

    Action1 = new QAction(this);
    Action1->setObjectName(QStringLiteral("Action1"));
    Action1->setShortcut(Qt::Key_F1);
    connect(Action1, &QAction::triggered, this, &THauptForm::Action1Execute);
    // A shortcut works only once its action belongs to a widget; without this line F1 would do
    // nothing.
    addAction(Action1);

    Action2 = new QAction(this);
    Action2->setObjectName(QStringLiteral("Action2"));
    Action2->setShortcut(Qt::Key_F2);
    connect(Action2, &QAction::triggered, this, &THauptForm::Action2Execute);
    addAction(Action2);

    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);

    // Live value with its heading.
    auto *display = new QFrame(central);
    display->setFrameShape(QFrame::StyledPanel);
    auto *displayLayout = new QVBoxLayout(display);
    Label8 = named<QLabel>(display, QStringLiteral("Label8"));
    Label8->setText(QStringLiteral("Messwert Sonde 1"));
    Label8->setAlignment(Qt::AlignCenter);
    LabelMbarAnzeige = named<QLabel>(display, QStringLiteral("LabelMbarAnzeige"));
    LabelMbarAnzeige->setAlignment(Qt::AlignCenter);
    QFont valueFont = LabelMbarAnzeige->font();
    valueFont.setPixelSize(48);
    valueFont.setBold(true);
    LabelMbarAnzeige->setFont(valueFont);
    LabelMbarAnzeige->setMinimumHeight(70);
    displayLayout->addWidget(Label8);
    displayLayout->addWidget(LabelMbarAnzeige);
    // The current text is fetched once by hand, since the signal connected below reports later
    // changes only.
    LabelMbarAnzeige->setText(deviceStatus().mainDisplay());
    connect(&deviceStatus(), &DeviceStatusModel::headingChanged, Label8, &QLabel::setText);
    connect(&deviceStatus(), &DeviceStatusModel::mainDisplayChanged, LabelMbarAnzeige, &QLabel::setText);
    CreateProbeBoxes(display);
    layout->addWidget(display);

    // Device states.
    auto *status = new QGridLayout;
    // The second member points to the window's label field, so the loop can fill three different
    // fields. The next two arrays run in parallel and must keep the same order: row 1 joins
    // "Status Luftdrucksonde: " with LabelStatusLuftSonde and StatusLabel::LuftSonde.
    const std::pair<QString, QLabel **> statusRows[] = {
        {QStringLiteral("Status Wasserdrucksonde: "), &LabelStatusWasser},
        {QStringLiteral("Status Luftdrucksonde: "), &LabelStatusLuftSonde},
        {QStringLiteral("Status PeloFUNK / PeloBOX : "), &LabelStatusPeloBox_Funk},
    };
    const QString statusNames[] = {QStringLiteral("LabelStatusWasser"), QStringLiteral("LabelStatusLuftSonde"),
                                   QStringLiteral("LabelStatusPeloBox_Funk")};
    const StatusLabel statusShown[] = {StatusLabel::Wasser, StatusLabel::LuftSonde, StatusLabel::PeloBoxFunk};
    for (int row = 0; row < 3; ++row) {
        status->addWidget(new QLabel(statusRows[row].first, central), row, 0);
        QLabel *label = named<QLabel>(central, statusNames[row]);
        showDeviceStatus(label, statusShown[row]);
        *statusRows[row].second = label;
        status->addWidget(label, row, 1);
    }
    status->setColumnStretch(1, 1);
    layout->addLayout(status);

    // The four launchers in equal columns.
    GridPanel1 = named<QWidget>(central, QStringLiteral("GridPanel1"));
    auto *grid = new QGridLayout(GridPanel1);
    PanelLuftPrüfung = launcherPanel(GridPanel1, QStringLiteral("PanelLuftPrüfung"), ButtonLuftPrüfung,
                                     QStringLiteral("ButtonLuftPrüfung"));
    PanelWasserPrüfung = launcherPanel(GridPanel1, QStringLiteral("PanelWasserPrüfung"), ButtonWasserPrüfung,
                                       QStringLiteral("ButtonWasserPrüfung"));
    PanelKKAPrüfung = launcherPanel(GridPanel1, QStringLiteral("PanelKKAPrüfung"), ButtonKKAPrüfung,
                                    QStringLiteral("ButtonKKAPrüfung"));
    PanelGIPrüfung =
        launcherPanel(GridPanel1, QStringLiteral("PanelGIPrüfung"), ButtonGIPrüfung, QStringLiteral("ButtonGIPrüfung"));
    ButtonLuftPrüfung->setText(QStringLiteral("Luft"));
    ButtonWasserPrüfung->setText(QStringLiteral("Wasser"));
    ButtonKKAPrüfung->setText(QStringLiteral("Kleinkläranlagen"));
    ButtonGIPrüfung->setText(QStringLiteral("Generalinspektion"));
    grid->addWidget(PanelLuftPrüfung, 0, 0);
    grid->addWidget(PanelWasserPrüfung, 0, 1);
    grid->addWidget(PanelKKAPrüfung, 0, 2);
    grid->addWidget(PanelGIPrüfung, 0, 3);
    // Red means not ready yet; EnableLaunchers turns the frames green when it unlocks the buttons.
    SetLauncherFrames(QColor(0xFF, 0, 0));
    layout->addWidget(GridPanel1, 1);

    // Archive, settings, manual, air test case and quit.
    auto *bottom = new QHBoxLayout;
    Button4 = named<QPushButton>(central, QStringLiteral("Button4"));
    Button4->setText(QStringLiteral("Protokolle anzeigen / bearbeiten"));
    Button5 = named<QPushButton>(central, QStringLiteral("Button5"));
    Button5->setText(QStringLiteral("Einstellungen"));
    LabelHandbuch = named<QLabel>(central, QStringLiteral("LabelHandbuch"));
    LabelHandbuch->setText(QStringLiteral("<a href=\"#\">Handbuch öffnen</a>"));
    Button2 = named<QPushButton>(central, QStringLiteral("Button2"));
    Button2->setText(QStringLiteral("Luftprüfkoffer verbinden"));
    Button2->setVisible(false);
    Button1 = named<QPushButton>(central, QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("PeloDP beenden"));
    // Nothing that opens a window of the databases before the start-up has made them ready.
    Button4->setEnabled(false);
    Button5->setEnabled(false);
    LabelHandbuch->setEnabled(false);
    bottom->addWidget(Button4);
    bottom->addWidget(Button5);
    bottom->addWidget(LabelHandbuch);
    bottom->addStretch();
    bottom->addWidget(Button2);
    bottom->addWidget(Button1);
    layout->addLayout(bottom);
    connect(Button1, &QPushButton::clicked, this, &THauptForm::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &THauptForm::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &THauptForm::Button5Click);
    connect(ButtonKKAPrüfung, &QPushButton::clicked, this, &THauptForm::ButtonKKAPrüfungClick);
    connect(ButtonGIPrüfung, &QPushButton::clicked, this, &THauptForm::ButtonGIPrüfungClick);
    connect(ButtonWasserPrüfung, &QPushButton::clicked, this, &THauptForm::ButtonWasserPrüfungClick);
    connect(ButtonLuftPrüfung, &QPushButton::clicked, this, &THauptForm::ButtonLuftPrüfungClick);

    refuseScreenSaver(this);
    // Runs while the window is still hidden, so a stored design is in force before the first
    // painting.
    FormCreate();
}

THauptForm::~THauptForm()
{
    // AppSettings.Ini is a plain pointer to the object m_sharedIni owns, which is destroyed after
    // this body. It is cleared so that it does not dangle, but only if it still points to this
    // object; a pointer set by someone else stays.
    if (AppSettings.Ini == m_sharedIni.get())
        AppSettings.Ini = nullptr;
}

void THauptForm::setLocationSensor(LocationSensor *sensor)
{
    // Takes ownership of the new sensor and deletes the old one, whose connections end with it.
    // The argument must not be null and must be a different object from the current sensor. The
    // new one is connected but not switched on.
    delete LocationSensor1;
    LocationSensor1 = sensor;
    sensor->setParent(this);
    connect(LocationSensor1, &LocationSensor::locationChanged, this, &THauptForm::LocationSensor1LocationChanged);
    connect(LocationSensor1, &LocationSensor::sensorRemoved, this, &THauptForm::LocationSensor1SensorRemoved);
}

void THauptForm::FormCreate()
{
    // The folder is created before the settings object is made. The object then stays alive as
    // long as the window, because other code reaches it through AppSettings.Ini.
    AppSettings.SettingsFolder = settingsFolderPath();
    QDir().mkpath(AppSettings.SettingsFolder);
    m_sharedIni = std::make_unique<IniFile>(SettingsFile::path());
    AppSettings.Ini = m_sharedIni.get();

    // Every reader of the start-up shares this object, so the file is read once.
    const IniFile &ini = *m_sharedIni;
    if (ini.fileExists()) {
        // Without a settings file or a stored design the style stays as it is. FillStyleList later
        // selects whichever style is active.
        const QString design = SettingsKeys::read(ini, SettingsKeys::key(SettingsKeys::Id::Design));
        if (!design.isEmpty())
            StyleManager::trySetStyle(design);
    }
}

void THauptForm::showEvent(QShowEvent *event)
{
    // The timer is the second way into FormShow, beside paintEvent. If painting comes first,
    // FormShow has normally begun when the timer fires and returns at once. If the timer comes
    // first, FormShow sets m_startupScheduled itself, so a later painting queues nothing.
    QMainWindow::showEvent(event);
    // A window the window manager does not expose (another workspace) is never painted; the
    // start-up must not wait for that.
    if (!m_startupScheduled)
        QTimer::singleShot(UnpaintedStartupDelayMs, this, &THauptForm::FormShow);
}

void THauptForm::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    // The start-up shows messages and waits for the databases; it begins once the window has
    // been painted, so what stands behind those messages is the window and not an empty frame.
    if (!m_startupScheduled) {
        // Set before the call is queued, so that further paint events do not queue it again.
        m_startupScheduled = true;
        // Queued, because FormShow opens windows and handles events, which must not happen inside
        // a paint event.
        QMetaObject::invokeMethod(this, &THauptForm::FormShow, Qt::QueuedConnection);
    }
}

void THauptForm::FormShow()
{
    if (m_startupBegun)
        return; // the start-up runs once, also when it lets messages through
    // Set before the first step, since several steps let events through and the delayed call from
    // showEvent may arrive during one of them.
    m_startupBegun = true;
    m_startupScheduled = true;
    ShowStartupProgress();
    ConnectBluetoothManager();
    FillStyleList();
    ClearLinkFlagsAndSetCaptions();
    DetectTablet();
    CreateFolders();
    ReadSettingsFile();
    // SetAirDevice and StartGps work from SettingsOptions, and StartGps also needs the result of
    // DetectTablet, so both come after those steps. Likewise CreateFolders comes before the
    // template files are copied and the databases opened.
    SetAirDevice();
    StartGps();
    CheckForUpdatesAtStart();
    LayOutLaunchers();
    CopyTemplateFiles();
    OpenDatabases();
    ReadDatabaseSettings();
    EnableLaunchers();
    HideStartupProgress();
    DisconnectMainDatabases();
    PostStartMessage();
    // Reached only when no step has thrown. PostStartMessage handles events itself, so WMStartup
    // normally runs while this flag is still false.
    m_startupDone = true;
}

// The progress dialog of the start-up.
void THauptForm::ShowStartupProgress()
{
    // The dialog belongs to PeloHDHauptForm, so that window must exist before this one is shown.
    // The same object is used again by CheckForUpdatesAtStart and HideStartupProgress.
    TJvProgressDialog *progress = PeloHDHauptForm->JvProgressDialog1;
    progress->setCaption(QStringLiteral("PeloDP wird initialisiert..."));
    progress->setText(QStringLiteral("Datenbanken werden geladen"));
    progress->setPosition(0);
    progress->show();
}

// The Bluetooth manager and its paired devices; any error here is ignored.
void THauptForm::ConnectBluetoothManager()
{
    try {
        // An unset hook counts as not connected. The paired devices are listed only after a
        // successful connection; otherwise the list keeps its content.
        FBluetoothManagerConnected =
            StartupServices.connectBluetoothManager && StartupServices.connectBluetoothManager();
        if (FBluetoothManagerConnected) {
            DebugLog::add(QStringLiteral("BT MAnager Connencted........."));
            if (StartupServices.listPairedDevices) {
                BTSettingsForm->ComboBox1->clear();
                BTSettingsForm->ComboBox1->addItems(StartupServices.listPairedDevices());
                setItemIndex(BTSettingsForm->ComboBox1, 0);
            }
        }
    } catch (...) {
        // Also reached when the connection worked but listing the devices failed; the manager then
        // counts as not connected.
        FBluetoothManagerConnected = false;
    }
}

// The style list of the settings window, with the active style chosen.
void THauptForm::FillStyleList()
{
    // Adding the first entry to an empty combo box selects it and emits a signal. Unblocked, that
    // could run ComboDesignChange, which would store and apply the first style in the list instead
    // of the active one.
    const QSignalBlocker blocker(EinstellungenForm->ComboDesign);
    EinstellungenForm->ComboDesign->clear();
    EinstellungenForm->ComboDesign->addItems(StyleManager::styleNames());
    // findText gives -1 when the active style is not in the list, which leaves nothing selected.
    EinstellungenForm->ComboDesign->setCurrentIndex(
        EinstellungenForm->ComboDesign->findText(StyleManager::activeStyleName()));
}

// No device counts as connected yet; the version captions.
void THauptForm::ClearLinkFlagsAndSetCaptions()
{
    DeviceLink.DeviceConnected = false;
    DeviceLink.ProbesConnected = false;
    DeviceLink.BoxConnected = false;
    DeviceLink.BoxLoggerActive = false;
    DeviceLink.QVLTConnected = false;
    DeviceLink.AirCaseConnected = false;
    DeviceLink.AirSerialDeviceConnected = false;
    DeviceLink.KTV03Connected = false;
    SetVersionCaptions();
}

// Tablet or desktop.
void THauptForm::DetectTablet()
{
    AppSettings.IsTablet = isTabletComputer();
    DebugLog::add(AppSettings.IsTablet ? QStringLiteral("PROFIL.........: TABLET")
                                       : QStringLiteral("PROFIL.........: Desktop"));
}

// The protocol and data folders, created when missing, and the program folder.
void THauptForm::CreateFolders()
{
    // The path is used without a trailing slash for creating the folder and for the save dialog,
    // but kept with one in AppSettings, so users of ProtocolFolder can append a file name
    // directly. DataFolder and ProgramFolder follow the same rule.
    const QString protocolFolder = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY) + QStringLiteral("/Protokolle PeloDP 2");
    QDir().mkpath(protocolFolder);
    AppSettings.ProtocolFolder = protocolFolder + QLatin1Char('/');
    SaveDialog1->setDirectory(protocolFolder);
    const QString dataFolder = GetSpecialFolder(CSIDL_COMMON_DOCUMENTS) + QStringLiteral("/Velkamo/PeloDP");
    QDir().mkpath(dataFolder);
    AppSettings.DataFolder = dataFolder + QLatin1Char('/');
    AppSettings.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

// The air device chosen in the settings window.
void THauptForm::SetAirDevice()
{
    // Any other value leaves both the device flags and the polling interval unchanged.
    switch (SettingsOptions.AirDevice) {
    case 0:
        DeviceLink.AirDeviceKTV02 = false;
        break;
    case 1:
        DeviceLink.AirDeviceKTV02 = true;
        break;
    case 2:
        DeviceLink.AirDeviceKTV03 = true;
        // Slows the polling from the constructor's 1000 ms to 4000 ms, that is from 60 to 15 polls
        // a minute.
        TimerSonde1->setInterval(4000);
        break;
    default:
        break;
    }
}

// GPS on tablets.
void THauptForm::StartGps()
{
    // Called on desktops too, with false, so the settings window adapts either way. The sensor
    // itself is switched on only on a tablet where GPS was chosen, and a failure is reported
    // without stopping the start-up.
    EinstellungenForm->OfferGps(AppSettings.IsTablet);
    if (AppSettings.IsTablet) {
        if (SettingsOptions.GpsChosen) {
            if (LocationSensor1->switchOn()) {
                DebugLog::add(QStringLiteral("GPS.........:+OK"));
            } else {
                ShowMessage(QStringLiteral("Kein GPS-Modul gefunden"));
                DebugLog::add(QStringLiteral("GPS.........: not OK"));
            }
        }
    }
}

// The update check, with the window kept responsive around it.
void THauptForm::CheckForUpdatesAtStart()
{
    TJvProgressDialog *progress = PeloHDHauptForm->JvProgressDialog1;
    progress->setText(QStringLiteral("Es wird online nach Updates gesucht ..."));
    progress->setPosition(40);
    // Lets the new text and position be painted before the check, which may hold up this thread.
    processMessages();
    if (StartupServices.checkForUpdates)
        StartupServices.checkForUpdates();
    processMessages();
}

// The launchers' captions and equal columns, and the probe bus speed.
void THauptForm::LayOutLaunchers()
{
    ButtonLuftPrüfung->setText(QStringLiteral("Luft\r\n\r\nDIN EN 1610\r\nDIN 1986-30"));
    ButtonWasserPrüfung->setText(QStringLiteral("Wasser\r\n\r\nDIN EN 1610\r\nDIN 1986-30 DR1/DR2"));
    ButtonKKAPrüfung->setText(
        QStringLiteral("Kleinkläranlagen\r\nAbflusslose Gruben\r\n\r\nDIN 1986-30\r\nDIN EN 12566-3\r\nDIN 4261"));
    ButtonGIPrüfung->setText(
        QStringLiteral("Generalinspektion\r\nAbscheideranlagen\r\n\r\nDIN 1999-100\r\nDIN 4040-100"));
    // The cast is unchecked and relies on the constructor having given GridPanel1 a QGridLayout.
    // Whoever changes that layout must change this line too.
    auto *grid = static_cast<QGridLayout *>(GridPanel1->layout());
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
    f_com_speed = 9600;
}

// The template files missing in the data folder.
void THauptForm::CopyTemplateFiles()
{
    if (StartupServices.copyTemplateFiles)
        StartupServices.copyTemplateFiles();
}

// The measurement database, the main database and the probe catalogue.
void THauptForm::OpenDatabases()
{
    if (StartupServices.openDatabases)
        StartupServices.openDatabases();
}

// Transfer mode, company data and schema upgrade, when the main database is open.
void THauptForm::ReadDatabaseSettings()
{
    if (StartupServices.mainDatabaseOpen) {
        if (StartupServices.mainDatabaseOpen()) {
            // -1 stands for no known mode when the hook is unset; both the list and
            // applyTransferMode receive it. The schema upgrade comes last, after the transfer mode
            // and company data have been read.
            const int transferMode = StartupServices.readTransferMode ? StartupServices.readTransferMode() : -1;
            setItemIndex(EinstellungenForm->DatenUebertragungsart, transferMode);
            applyTransferMode(transferMode);
            if (StartupServices.readCompanyData)
                StartupServices.readCompanyData();
            if (StartupServices.upgradeSchema)
                StartupServices.upgradeSchema();
        } else {
            // Shown only when the hook exists and reports a closed database; without the hook the
            // step passes silently. The start-up goes on after the message.
            ShowMessage(QStringLiteral("Datenbankfehler. Einstellungen können nicht geladen werden!"));
        }
    }
}

// The launchers and the windows of the databases can be used from now on.
void THauptForm::EnableLaunchers()
{
    for (QPushButton *button : {ButtonLuftPrüfung, ButtonWasserPrüfung, ButtonKKAPrüfung, ButtonGIPrüfung})
        button->setEnabled(true);
    Button4->setEnabled(true);
    Button5->setEnabled(true);
    SetLauncherFrames(QColor(0, 0x80, 0));
    LabelHandbuch->setEnabled(true);
}

// Progress done.
void THauptForm::HideStartupProgress()
{
    TJvProgressDialog *progress = PeloHDHauptForm->JvProgressDialog1;
    progress->setPosition(100);
    progress->hide();
}

// Only the probe catalogue stays connected.
void THauptForm::DisconnectMainDatabases()
{
    if (StartupServices.disconnectMainDatabases)
        StartupServices.disconnectMainDatabases();
    processMessages();
}

// The start message hands over to the device link.
void THauptForm::PostStartMessage()
{
    // Queued rather than called, so the device link starts from the event loop; the
    // processMessages below normally delivers it right away.
    QMetaObject::invokeMethod(this, &THauptForm::WMStartup, Qt::QueuedConnection);
    processMessages();
}

void THauptForm::SetLauncherFrames(const QColor &colour)
{
    for (QFrame *panel : {PanelLuftPrüfung, PanelWasserPrüfung, PanelKKAPrüfung, PanelGIPrüfung}) {
        // Works on a copy of the panel's palette, so the other colours are kept.
        QPalette palette = panel->palette();
        palette.setColor(QPalette::WindowText, colour);
        panel->setPalette(palette);
    }
}

void THauptForm::SetVersionCaptions()
{
    // Uses the program's own version text; the overload below accepts any text.
    SetVersionCaptions(programVersionText());
}

void THauptForm::SetVersionCaptions(const QString &versionText)
{
    const QString caption = QStringLiteral("PeloDP - Version ") + versionText;
    // The test windows' design captions ("PeloDP - Modul: Wasser" ...) give way to the version.
    for (QWidget *window :
         std::initializer_list<QWidget *>{this, PeloBOXForm, WasserPrufungHauptForm, PeloHDHauptForm, EinstellungenForm,
                                          KleinklaeranlagenForm, GeneralinspektionForm}) {
        // Windows that have not been created are skipped, so the captions can be set at any stage.
        if (window)
            window->setWindowTitle(caption);
    }
    AppSettings.ProgramVersionText = versionText;
}

void THauptForm::WMStartup()
{
    if (StartupServices.startDeviceLink)
        StartupServices.startDeviceLink();
}

void THauptForm::closeEvent(QCloseEvent *event)
{
    // The flag is set before FormClose, so a second close event arriving during the shut-down does
    // not start it again. The event is accepted in any case: the question whether to quit is asked
    // only in Button1Click, not when the window is closed in another way.
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    event->accept();
    // Ends the event loop explicitly, since other windows of the program may still be open and
    // would keep it running.
    QCoreApplication::quit();
}

void THauptForm::wait(int milliseconds)
{
    // The Wait hook replaces the real pause when it is set. Otherwise the thread sleeps and
    // handles no events meanwhile. The value must not be negative, as the cast would turn it into
    // a huge pause.
    if (Wait)
        Wait(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void THauptForm::FormClose()
{
    // Each step runs even when an earlier one fails, so every device and database is let go.
    using Step = void (THauptForm::*)();
    // The order counts: polling ends before the links it uses are closed, and the sensor with the
    // final wait comes last. The names serve only the log messages of guarded.
    const std::pair<const char *, Step> steps[] = {
        {"StopPolling", &THauptForm::StopPolling},
        {"ReleaseRadioDevice", &THauptForm::ReleaseRadioDevice},
        {"SendBoxToSleep", &THauptForm::SendBoxToSleep},
        {"DisconnectDatabases", &THauptForm::DisconnectDatabases},
        {"CloseProbeBus", &THauptForm::CloseProbeBus},
        {"CloseGmhDevice", &THauptForm::CloseGmhDevice},
        {"CloseSerialAirDevice", &THauptForm::CloseSerialAirDevice},
        {"CloseComPort", &THauptForm::CloseComPort},
        {"SwitchOffLocationSensor", &THauptForm::SwitchOffLocationSensor},
    };
    // The copy "step = step" is needed because a C++17 lambda cannot capture a structured binding
    // directly.
    for (const auto &[name, step] : steps)
        guarded(name, [this, step = step] { (this->*step)(); });
}

// The polling stops; the live value says the program ends.
void THauptForm::StopPolling()
{
    // Comes first so that no new poll starts while the later steps close the ports. The text goes
    // through the status model, whose signal updates the label.
    TimerSonde1->stop();
    deviceStatus().setMainDisplay(QStringLiteral("Wird beendet..."));
}

// The radio air device is let go before its library ends.
void THauptForm::ReleaseRadioDevice()
{
    TShutdownServices &s = ShutdownServices;
    // Without a connected radio device the library is not ended either; both calls belong
    // together.
    if (!DeviceLink.KTV03Connected)
        return;
    guarded("disconnectRadioDevice", [&] {
        if (s.disconnectRadioDevice)
            s.disconnectRadioDevice();
    });
    if (s.endRadioLibrary)
        s.endRadioLibrary();
}

// The measuring box is sent to sleep and its link closed.
void THauptForm::SendBoxToSleep()
{
    TShutdownServices &s = ShutdownServices;
    if (!s.boxConnected || !s.boxConnected())
        return;
    // Sending and disconnecting are guarded separately, so the link is closed even when the sleep
    // command fails.
    guarded("sendToBox", [&] {
        if (s.sendToBox)
            s.sendToBox(QByteArrayLiteral("|Sleep|"));
    });
    guarded("disconnectBox", [&] {
        if (s.disconnectBox)
            s.disconnectBox();
    });
    // The half-second pause applies only when a box was connected; otherwise the method has
    // already returned.
    wait(500);
}

// All three database connections.
void THauptForm::DisconnectDatabases()
{
    TShutdownServices &s = ShutdownServices;
    if (s.disconnectDatabases)
        s.disconnectDatabases();
}

// The probe bus port.
void THauptForm::CloseProbeBus()
{
    TShutdownServices &s = ShutdownServices;
    // All three conditions are needed: USB transfer mode, connected probes and a hook to close the
    // port.
    if (DeviceLink.TransferModeUsb && DeviceLink.ProbesConnected && s.closeProbeBus)
        s.closeProbeBus();
}

// The GMH air device's port.
void THauptForm::CloseGmhDevice()
{
    TShutdownServices &s = ShutdownServices;
    if (DeviceLink.AirSerialDeviceConnected && s.closeGmhDevice)
        s.closeGmhDevice();
}

// The serial air device.
void THauptForm::CloseSerialAirDevice()
{
    TShutdownServices &s = ShutdownServices;
    if (s.serialAirDeviceActive && s.serialAirDeviceActive() && s.closeSerialAirDevice)
        s.closeSerialAirDevice();
}

// The port of the dosing device and air test case, after its stop command.
void THauptForm::CloseComPort()
{
    TShutdownServices &s = ShutdownServices;
    if (!s.comPortConnected || !s.comPortConnected())
        return;
    guarded("sendToComPort", [&] {
        // The stop command goes out only to a connected dosing device, while the port is closed
        // below in either case, also after a failed send.
        if (DeviceLink.QVLTConnected && s.sendToComPort)
            s.sendToComPort(QByteArrayLiteral("QZ|"));
    });
    if (s.closeComPort)
        s.closeComPort();
}

// The location sensor, then the last wait.
void THauptForm::SwitchOffLocationSensor()
{
    // Uses whichever sensor is current, including one passed to setLocationSensor.
    LocationSensor1->switchOff();
    wait(100);
}

void THauptForm::Action1Execute()
{
    // What the user sees is toggled: a display that is not on the screen (minimised) comes back.
    if (DruckanzeigeForm->isVisible() && !DruckanzeigeForm->isMinimized()) {
        DruckanzeigeForm->close();
    } else {
        // showNormal brings back a hidden or minimised display; raise then puts it above the
        // program's other windows.
        DruckanzeigeForm->showNormal();
        DruckanzeigeForm->raise();
    }
}

void THauptForm::Button1Click()
{
    if (MessageDlg(QStringLiteral("PeloDP wirklich beenden?"), MsgDlgType::Confirmation, mbYesNo) == mrYes) {
        // Stops the polling before close() leads through closeEvent to FormClose. StopPolling
        // stops it again there, which has no effect on a stopped timer.
        TimerSonde1->stop();
        close();
    }
}

void THauptForm::LocationSensor1LocationChanged(double latitude, double longitude)
{
    // Latitude is kept as the horizontal value and longitude as the vertical one; code reading
    // LiveValues must use the same pairing. The labels belong to the settings window, which
    // therefore has to exist while the sensor runs.
    LiveValues.GpsHorizontal = TextForms::formatShortest(latitude);
    LiveValues.GpsVertical = TextForms::formatShortest(longitude);
    EinstellungenForm->Label5->setText(QStringLiteral("Horizontal: ") + LiveValues.GpsHorizontal);
    EinstellungenForm->Label8->setText(QStringLiteral("Vertikal: ") + LiveValues.GpsVertical);
}

void THauptForm::LocationSensor1SensorRemoved()
{
    LocationSensor1->switchOff();
}

void THauptForm::JvAppInstances1CmdLineReceived()
{
    ShowMessage(QStringLiteral("PeloDP läuft bereits!"));
}

void THauptForm::OtherCopyDoesNotAnswer()
{
    // The folder is shown in the system's own notation: cleanPath drops a trailing slash and
    // toNativeSeparators turns the slashes, so "C:/Daten/PeloDP/" appears as "C:\Daten\PeloDP" on
    // Windows.
    MessageDlg(QStringLiteral("PeloDP läuft bereits, antwortet aber nicht.\r\n"
                              "Ein bereits gestartetes PeloDP verwendet den Einstellungsordner\r\n%1\r\n"
                              "Warten Sie, bis es wieder reagiert, oder beenden Sie es, und starten Sie PeloDP "
                              "dann erneut.")
                   .arg(QDir::toNativeSeparators(QDir::cleanPath(settingsFolderPath()))),
               MsgDlgType::Error, mbOK);
}
