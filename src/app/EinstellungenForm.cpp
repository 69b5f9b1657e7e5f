#include "app/EinstellungenForm.h"

#include "airtest/MuffenpackerForm.h"
#include "app/CompanyLogo.h"
#include "app/DatabaseBackup.h"
#include "app/HauptSeite.h"
#include "app/NeuerPruferForm.h"
#include "app/SettingsControls.h"
#include "common/AppSettings.h"
#include "common/DeviceLink.h"
#include "common/SettingsOptions.h"
#include "data/CompanyAndTesters.h"
#include "data/Databases.h"
#include "data/SQLAbfragen.h"
#include "data/SettingsFile.h"
#include "data/SettingsKeys.h"
#include "instruments/BTSettingsForm.h"
#include "instruments/COMWaehlenFORM.h"
#include "instruments/PeloBOXForm.h"
#include "instruments/Sonden_Form.h"
#include "platform/LocationSensor.h"
#include "platform/Messages.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/StyleManager.h"
#include "platform/dialogs/TouchKeyboard.h"

#include <QAction>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QWheelEvent>

TEinstellungenForm *EinstellungenForm = nullptr;

namespace {

using SettingsKeys::Id;

const QStringList JaNein = {QStringLiteral("Ja"), QStringLiteral("Nein")};

// The lists show at first what a settings file without the key would give them.
int designIndex(Id id)
{
    return SettingsKeys::key(id).readDefault.toInt();
}
// The room the logo is shown in.
const QSize LogoBox(300, 100);

QGroupBox *addGroup(QGridLayout *grid, const QString &name, const QString &header, int row, int column)
{
    auto *group = named<QGroupBox>(grid->parentWidget(), name);
    group->setTitle(header);
    grid->addWidget(group, row, column);
    return group;
}

QFormLayout *formOf(QGroupBox *group)
{
    auto *form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

QPushButton *namedButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = named<QPushButton>(parent, name);
    button->setText(caption);
    return button;
}

void showError(const QString &text)
{
    MessageDlg(text, MsgDlgType::Error, mbOK);
}

QSqlDatabase mainDatabase()
{
    return Databases.SQLConnection1.database();
}

} // namespace

TEinstellungenForm::TEinstellungenForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EinstellungenForm"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1280, 760);
    auto *layout = new QVBoxLayout(this);

    PanelTitel = named<QLabel>(this, QStringLiteral("PanelTitel"));
    PanelTitel->setText(QStringLiteral("PeloDP - EINSTELLUNGEN"));
    PanelTitel->setAlignment(Qt::AlignCenter);
    QFont titleFont = PanelTitel->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    PanelTitel->setFont(titleFont);
    PanelTitel->setMinimumHeight(40);
    layout->addWidget(PanelTitel);

    ScrollBox1 = named<QScrollArea>(this, QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->verticalScrollBar()->setSingleStep(40);
    auto *gridPanel = named<QWidget>(ScrollBox1, QStringLiteral("GridPanel1"));
    auto *grid = new QGridLayout(gridPanel);
    // Both columns take half the width, whatever their contents.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    ScrollBox1->setWidget(gridPanel);
    layout->addWidget(ScrollBox1, 1);

    GroupFirmierung = addGroup(grid, QStringLiteral("GroupFirmierung"), QStringLiteral("FIRMIERUNG"), 0, 0);
    QFormLayout *company = formOf(GroupFirmierung);
    EditFirma = addRow(company, QStringLiteral("Firma:"), named<QLineEdit>(this, QStringLiteral("EditFirma")));
    EditStraße = addRow(company, QStringLiteral("Straße:"), named<QLineEdit>(this, QStringLiteral("EditStraße")));
    EditPLZ = addRow(company, QStringLiteral("PLZ:"), named<QLineEdit>(this, QStringLiteral("EditPLZ")));
    EditOrt = addRow(company, QStringLiteral("Ort:"), named<QLineEdit>(this, QStringLiteral("EditOrt")));
    EditTelefon = addRow(company, QStringLiteral("Telefon:"), named<QLineEdit>(this, QStringLiteral("EditTelefon")));

    GroupFirmenlogo = addGroup(grid, QStringLiteral("GroupFirmenlogo"), QStringLiteral("FIRMENLOGO"), 0, 1);
    QFormLayout *logo = formOf(GroupFirmenlogo);
    Image2 = named<QLabel>(this, QStringLiteral("Image2"));
    Image2->setFixedSize(LogoBox);
    Image2->setScaledContents(true);
    Image2->setVisible(false);
    logo->addRow(Image2);
    ComboBox4 = addRow(logo, QStringLiteral("Verwende Logo:"),
                       namedCombo(this, QStringLiteral("ComboBox4"), JaNein, designIndex(Id::Logo)));
    Button9 = namedButton(this, QStringLiteral("Button9"), QStringLiteral("Logo wählen"));
    logo->addRow(Button9);

    auto *infoPanel = named<QWidget>(gridPanel, QStringLiteral("PanelInfo"));
    auto *infoLayout = new QVBoxLayout(infoPanel);
    Button2 = namedButton(infoPanel, QStringLiteral("Button2"), QStringLiteral("Info Messgeräte anzeigen"));
    infoLayout->addWidget(Button2);
    infoLayout->addStretch();
    grid->addWidget(infoPanel, 1, 0);

    QGroupBox *testers =
        addGroup(grid, QStringLiteral("GroupPrufer"), QStringLiteral("PRÜFER / SACHKUNDIGER / FACHKUNDIGER"), 1, 1);
    QFormLayout *testerForm = formOf(testers);
    ComboBox1 = addRow(testerForm, QStringLiteral("Prüfer:"), named<QComboBox>(this, QStringLiteral("ComboBox1")));
    auto *testerButtons = new QHBoxLayout;
    Button10 = namedButton(this, QStringLiteral("Button10"), QStringLiteral("Neuer Prüfer"));
    Button11 = namedButton(this, QStringLiteral("Button11"), QStringLiteral("Prüfer bearbeiten"));
    Button12 = namedButton(this, QStringLiteral("Button12"), QStringLiteral("Prüfer löschen"));
    for (QPushButton *button : {Button10, Button11, Button12})
        testerButtons->addWidget(button);
    testerForm->addRow(testerButtons);

    QFormLayout *devices =
        formOf(addGroup(grid, QStringLiteral("GroupMessgerate"), QStringLiteral("MESSGERÄTE"), 2, 0));
    // Filled from the main database by the start-up; nothing is chosen before.
    DatenUebertragungsart = addRow(
        devices, QStringLiteral("Datenübertragungsart:"),
        namedCombo(this, QStringLiteral("DatenUebertragungsart"),
                   {QStringLiteral("PeloBOX/PeloFUNK"), QStringLiteral("USB-Konverter"), QStringLiteral("QVLT01")},
                   -1));
    ComboLuftpruefgeraet =
        addRow(devices, QStringLiteral("Luftprüfgerät:"),
               namedCombo(this, QStringLiteral("ComboLuftpruefgeraet"),
                          {QStringLiteral("KTV01.X"), QStringLiteral("KTV02"), QStringLiteral("KTV03 mit Dongle")},
                          designIndex(Id::KTV)));

    QFormLayout *protocol = formOf(
        addGroup(grid, QStringLiteral("GroupProtokoll"), QStringLiteral("PROTOKOLL && FREISPIEGELBEHÄLTER"), 2, 1));
    EditPrüfnummerPräfix = addRow(protocol, QStringLiteral("Protokollnr. Präfix:"),
                                  named<QLineEdit>(this, QStringLiteral("EditPrüfnummerPräfix")));
    EditDurchmesserFreispiegelbehälter =
        addRow(protocol, QStringLiteral("DM Freispiegelebehälter (mm):"),
               named<QLineEdit>(this, QStringLiteral("EditDurchmesserFreispiegelbehälter")));
    EditDurchmesserFreispiegelbehälter->setText(QStringLiteral("100"));
    ComboObjekttypImDateinamen = addRow(
        protocol, QStringLiteral("Objekttyp im Dateinamen:"),
        namedCombo(this, QStringLiteral("ComboObjekttypImDateinamen"), JaNein, designIndex(Id::ObjekttypImDateinamen)));
    ComboObjektVorDateinamen = addRow(
        protocol, QStringLiteral("Objektbezeichnung vor dem Dateinamen:"),
        namedCombo(this, QStringLiteral("ComboObjektVorDateinamen"), JaNein, designIndex(Id::ObjektVorDateinamen)));

    QGroupBox *joints =
        addGroup(grid, QStringLiteral("GroupMuffenpacker"), QStringLiteral("MUFFENPACKER && PeloBOX"), 3, 0);
    auto *jointLayout = new QVBoxLayout(joints);
    ButtonMuffenpackerVerwalten =
        namedButton(this, QStringLiteral("ButtonMuffenpackerVerwalten"), QStringLiteral("Muffenpacker verwalten"));
    Button5 = namedButton(this, QStringLiteral("Button5"), QStringLiteral("PeloBOX - Logger - Konfiguration"));
    jointLayout->addWidget(ButtonMuffenpackerVerwalten);
    jointLayout->addWidget(Button5);
    jointLayout->addStretch();

    QFormLayout *general =
        formOf(addGroup(grid, QStringLiteral("GroupAllgemein"), QStringLiteral("ALLGEMEINE EINSTELLUNGEN"), 3, 1));
    ComboBox5 = addRow(general, QStringLiteral("GPS Signal übernehmen:"),
                       namedCombo(this, QStringLiteral("ComboBox5"), JaNein, designIndex(Id::GPS)));
    Label5 = named<QLabel>(this, QStringLiteral("Label5"));
    Label5->setText(QStringLiteral("Horizontal: "));
    general->addRow(Label5);
    Label8 = named<QLabel>(this, QStringLiteral("Label8"));
    Label8->setText(QStringLiteral("Vertikal:"));
    general->addRow(Label8);
    ComboBox6 =
        addRow(general, QStringLiteral("Sprache/Land:"),
               namedCombo(this, QStringLiteral("ComboBox6"),
                          {QStringLiteral("Deutsch"), QStringLiteral("Schweitz"), QStringLiteral("Frankreich"),
                           QStringLiteral("Italien"), QStringLiteral("Polen"), QStringLiteral("Niederlande"),
                           QStringLiteral("Luxemburg"), QStringLiteral("Belgien"), QStringLiteral("Österreich")},
                          designIndex(Id::Sprache)));
    ComboDesign = addRow(general, QStringLiteral("Design:"), named<QComboBox>(this, QStringLiteral("ComboDesign")));
    ComboDesign->setToolTip(QStringLiteral("Bitte nach dem Ändern des Designs PeloDB neu starten!"));
    ComboProtokolleSortieren =
        addRow(general, QStringLiteral("Protkollausgabe sortieren:"),
               namedCombo(this, QStringLiteral("ComboProtokolleSortieren"), JaNein, designIndex(Id::ProtokollSort)));
    Button6 = namedButton(this, QStringLiteral("Button6"), QStringLiteral("Bluetooth"));
    general->addRow(Button6);

    QGroupBox *tools = addGroup(grid, QStringLiteral("GroupDatenbank"), QStringLiteral("DATENBANK - TOOLS"), 4, 0);
    auto *toolLayout = new QVBoxLayout(tools);
    Button7 = namedButton(this, QStringLiteral("Button7"), QStringLiteral("Datenbank sichern"));
    ButtonDatennbankOptimieren =
        namedButton(this, QStringLiteral("ButtonDatennbankOptimieren"), QStringLiteral("Datenbank optimieren"));
    toolLayout->addWidget(Button7);
    toolLayout->addWidget(ButtonDatennbankOptimieren);
    toolLayout->addStretch();

    QFormLayout *dosing = formOf(addGroup(grid, QStringLiteral("GroupQuelvatron"), QStringLiteral("Quelvatron"), 4, 1));
    EditWasserHysterese = addRow(dosing, QStringLiteral("Wasser Hysterese (mbar):"),
                                 named<QLineEdit>(this, QStringLiteral("EditWasserHysterese")));
    EditWasserHysterese->setText(SettingsKeys::key(Id::Hysterese).firstStart);
    grid->setRowStretch(5, 1);

    const auto *digitsOnly = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    EditDurchmesserFreispiegelbehälter->setValidator(digitsOnly);
    EditWasserHysterese->setValidator(digitsOnly);

    PanelUnten = named<QWidget>(this, QStringLiteral("PanelUnten"));
    auto *bottom = new QHBoxLayout(PanelUnten);
    Button1 = namedButton(PanelUnten, QStringLiteral("Button1"), QStringLiteral("ABBRECHEN"));
    Button4 = namedButton(PanelUnten, QStringLiteral("Button4"), QStringLiteral("SPEICHERN"));
    for (QPushButton *button : {Button1, Button4}) {
        button->setMinimumSize(160, 44);
        button->setAutoDefault(false);
    }
    bottom->addWidget(Button1);
    bottom->addStretch();
    bottom->addWidget(Button4);
    layout->addWidget(PanelUnten);

    TouchKeyboard1 = TTouchKeyboard::forTablets(this, TTouchKeyboard::Layout::Standard);
    layout->addWidget(TouchKeyboard1);
    for (QLineEdit *edit : {EditFirma, EditStraße, EditPLZ, EditOrt, EditTelefon, EditPrüfnummerPräfix,
                            EditDurchmesserFreispiegelbehälter, EditWasserHysterese})
        TouchKeyboard1->showOnDoubleClick(edit);
    for (QWidget *area : std::initializer_list<QWidget *>{PanelTitel, GroupFirmierung, GroupFirmenlogo, PanelUnten})
        TouchKeyboard1->hideOnClick(area);
    for (QComboBox *list : findChildren<QComboBox *>())
        TouchKeyboard1->hideOnFocus(list);
    // The wheel scrolls the page wherever the pointer is inside it, so that it never turns a list
    // or a field under the pointer by accident.
    for (QWidget *child : gridPanel->findChildren<QWidget *>())
        child->installEventFilter(this);
    ScrollBox1->viewport()->installEventFilter(this);

    Action1 = new QAction(this);
    Action1->setObjectName(QStringLiteral("Action1"));
    Action1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    addAction(Action1);

    OpenPictureDialog1 = new QFileDialog(this);
    OpenPictureDialog1->setObjectName(QStringLiteral("OpenPictureDialog1"));
    OpenPictureDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenPictureDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenPictureDialog1->setNameFilters(
        {QStringLiteral("Alle (*.jpg *.jpeg *.png)"), QStringLiteral("JPEG-Grafikdatei (*.jpg)"),
         QStringLiteral("JPEG-Grafikdatei (*.jpeg)"), QStringLiteral("PNG-Grafikdatei (*.png)")});
    JvSelectDirectory1 = new QFileDialog(this);
    JvSelectDirectory1->setObjectName(QStringLiteral("JvSelectDirectory1"));
    JvSelectDirectory1->setOption(QFileDialog::DontUseNativeDialog);
    JvSelectDirectory1->setFileMode(QFileDialog::Directory);
    JvSelectDirectory1->setOption(QFileDialog::ShowDirsOnly);
    JvSelectDirectory1->setWindowTitle(QStringLiteral("Zielordner auswählen"));

    // Every change of a control that other parts read reaches the options at once, also one made
    // by code (the start-up showing the settings file) and one not yet saved.
    for (QLineEdit *edit : {EditFirma, EditStraße, EditPLZ, EditOrt, EditTelefon, EditDurchmesserFreispiegelbehälter})
        connect(edit, &QLineEdit::textChanged, this, &TEinstellungenForm::WriteOptions);
    for (QComboBox *list :
         {ComboBox4, ComboBox5, ComboObjekttypImDateinamen, ComboObjektVorDateinamen, ComboLuftpruefgeraet})
        connect(list, &QComboBox::currentIndexChanged, this, &TEinstellungenForm::WriteOptions);
    WriteOptions();

    connect(ComboBox4, &QComboBox::activated, this, [this] { ComboBox4Change(); });
    connect(ComboBox5, &QComboBox::activated, this, [this] { ComboBox5Change(); });
    connect(ComboDesign, &QComboBox::activated, this, [this] { ComboDesignChange(); });
    connect(Button4, &QPushButton::clicked, this, &TEinstellungenForm::Button4Click);
    connect(Button1, &QPushButton::clicked, this, &TEinstellungenForm::Button1Click);
    connect(Button9, &QPushButton::clicked, this, &TEinstellungenForm::Button9Click);
    connect(Button10, &QPushButton::clicked, this, &TEinstellungenForm::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &TEinstellungenForm::Button11Click);
    connect(Button12, &QPushButton::clicked, this, &TEinstellungenForm::Button12Click);
    connect(Button7, &QPushButton::clicked, this, &TEinstellungenForm::Button7Click);
    connect(ButtonDatennbankOptimieren, &QPushButton::clicked, this,
            &TEinstellungenForm::ButtonDatennbankOptimierenClick);
    connect(Action1, &QAction::triggered, this, &TEinstellungenForm::Action1Execute);
    connect(Button2, &QPushButton::clicked, this, [] { ShowModal(Sonden_Form); });
    connect(Button5, &QPushButton::clicked, this, [] { ShowModal(PeloBOXForm); });
    connect(ButtonMuffenpackerVerwalten, &QPushButton::clicked, this, [] { ShowModal(MuffenpackerForm); });
    connect(Button6, &QPushButton::clicked, this, [] { ShowModal(BTSettingsForm); });
}

void TEinstellungenForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

bool TEinstellungenForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = ScrollBox1->verticalScrollBar();
        // One increment per wheel event, whatever distance the wheel reports.
        const int delta = wheel->angleDelta().y();
        if (delta != 0)
            bar->setValue(bar->value() + (delta > 0 ? -bar->singleStep() : bar->singleStep()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TEinstellungenForm::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    // Only the window's own background, not a click that a label or panel passed up.
    if (!childAt(event->position().toPoint()))
        Action1Execute();
}

void TEinstellungenForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TEinstellungenForm::FormShow()
{
    RefillTesterList();

    QString error;
    if (const auto company = CompanyAndTesters::readCompany(mainDatabase(), &error)) {
        EditFirma->setText(company->Firma);
        EditStraße->setText(company->Strasse);
        EditPLZ->setText(company->PLZ);
        EditOrt->setText(company->Ort);
        EditTelefon->setText(company->Telefon);
    } else {
        showError(error);
    }

    EditPrüfnummerPräfix->setText(AppSettings.ReportNumberPrefix);

    const int mode = Databases.readTransferMode();
    setItemIndex(DatenUebertragungsart, mode);
    applyTransferMode(mode);
}

void TEinstellungenForm::FormClose()
{
    Databases.SQLConnection1.disconnect();
    Databases.SQLConnectionMessungen.disconnect();
    TouchKeyboard1->hide();
}

void TEinstellungenForm::RefillTesterList()
{
    ComboBox1->clear();
    ComboBox1->addItems(QueryNameList(QStringLiteral("SELECT Name FROM Prufer;")));
    setItemIndex(ComboBox1, 0);
}

bool TEinstellungenForm::SaveSettingsFile()
{
    IniFile ini = SettingsFile::open();
    for (const SettingsKeys::Key &key : SettingsKeys::all()) {
        if (key.savedBySettingsWindow && !SettingsKeys::write(ini, key, SettingsControls::valueIn(key, this))) {
            showError(SettingsFile::writeErrorText(ini));
            return false;
        }
    }
    return true;
}

void TEinstellungenForm::Button4Click()
{
    if (!SaveSettingsFile())
        return;
    AppSettings.ReportNumberPrefix = EditPrüfnummerPräfix->text();
    DeviceLink.AirDeviceKTV02 = ComboLuftpruefgeraet->currentIndex() == 1;
    DeviceLink.AirDeviceKTV03 = ComboLuftpruefgeraet->currentIndex() == 2;

    QString error;
    const CompanyAndTesters::Company company{EditFirma->text(), EditStraße->text(), EditPLZ->text(), EditOrt->text(),
                                             EditTelefon->text()};
    if (!CompanyAndTesters::storeCompany(mainDatabase(), company, &error) ||
        !CompanyAndTesters::storeTransferMode(mainDatabase(), DatenUebertragungsart->currentIndex(), &error)) {
        showError(error);
        return;
    }
    if (!LogoFileName.isEmpty()) {
        QTemporaryFile scratch;
        const QString jpeg = CompanyLogo::jpegFile(LogoFileName, scratch, &error);
        if (jpeg.isEmpty()) {
            showError(error);
            return;
        }
        const PictureStoreResult stored = StorePictureFirmendaten(QStringLiteral("Logo"), jpeg, QStringLiteral("1"));
        if (stored.outcome == PictureStoreOutcome::FileUnreadable) {
            showError(stored.errorText);
            return;
        }
    }
    applyTransferMode(DatenUebertragungsart->currentIndex());
    MessageDlg(QStringLiteral("Einige Änderungen werden erst nach dem Neustart von PeloDP wirksam. Starten Sie PeloDP "
                              "ggfls. neu."),
               MsgDlgType::Information, mbOK);
    accept();
}

void TEinstellungenForm::Button1Click()
{
    reject();
}

void TEinstellungenForm::Button9Click()
{
    if (ShowModal(OpenPictureDialog1) != QDialog::Accepted || OpenPictureDialog1->selectedFiles().isEmpty())
        return;
    const QString fileName = OpenPictureDialog1->selectedFiles().constFirst();
    QString error;
    const auto picture = CompanyLogo::load(fileName, &error);
    if (!picture) {
        // The logo shown and the one stored stay as they were.
        showError(error);
        return;
    }
    ShowLogo(*picture);
    LogoFileName = fileName;
}

void TEinstellungenForm::ShowLogo(const QImage &logo)
{
    if (logo.isNull())
        Image2->clear();
    else
        Image2->setPixmap(QPixmap::fromImage(logo));
    const QSize shown = logo.size().scaled(LogoBox, Qt::KeepAspectRatio);
    Image2->setFixedSize(shown.isEmpty() ? LogoBox : shown);
    // The protocols print the logo at full size; the window only shows it smaller.
    SettingsOptions.Logo = logo;
}

void TEinstellungenForm::OfferGps(bool tablet)
{
    ComboBox5->setEnabled(tablet);
    Label5->setVisible(tablet);
    Label8->setVisible(tablet);
}

void TEinstellungenForm::WriteOptions()
{
    const auto ja = [](const QComboBox *list) { return list->currentIndex() == 0; };
    SettingsOptions.Company = {EditFirma->text(), EditStraße->text(), EditPLZ->text(), EditOrt->text(),
                               EditTelefon->text()};
    SettingsOptions.LogoChosen = ja(ComboBox4);
    SettingsOptions.GpsChosen = ja(ComboBox5);
    SettingsOptions.ObjectTypeInPdfName = ja(ComboObjekttypImDateinamen);
    SettingsOptions.PdfNamePrefixedWithObject = ja(ComboObjektVorDateinamen);
    SettingsOptions.FreeLevelDiameter = EditDurchmesserFreispiegelbehälter->text();
    SettingsOptions.AirDevice = ComboLuftpruefgeraet->currentIndex();
}

void TEinstellungenForm::WriteStartOptions()
{
    SettingsOptions.ProtocolPerOrderFolder = ComboProtokolleSortieren->currentIndex() == 0;
}

void TEinstellungenForm::Button10Click()
{
    NewTesterMode = true;
    NeuerPruferForm->LabeledEdit5->clear();
    NeuerPruferForm->Button10->setText(QStringLiteral("Anlegen"));
    ShowModal(NeuerPruferForm);
    RefillTesterList();
}

void TEinstellungenForm::Button11Click()
{
    NewTesterMode = false;
    NeuerPruferForm->LabeledEdit5->setText(ComboBox1->currentText());
    NeuerPruferForm->Button10->setText(QStringLiteral("Ändern"));
    NeuerPruferForm->showStoredType(CompanyAndTesters::storedTesterType(mainDatabase(), ComboBox1->currentText()));
    ShowModal(NeuerPruferForm);
    RefillTesterList();
}

void TEinstellungenForm::Button12Click()
{
    QString error;
    if (!CompanyAndTesters::deleteTester(mainDatabase(), ComboBox1->currentText(), &error)) {
        showError(error);
        return;
    }
    RefillTesterList();
}

void TEinstellungenForm::Button7Click()
{
    JvSelectDirectory1->setDirectory(AppSettings.ProtocolFolder);
    if (ShowModal(JvSelectDirectory1) != QDialog::Accepted || JvSelectDirectory1->selectedFiles().isEmpty())
        return;
    QString error;
    if (!DatabaseBackup::backup(AppSettings.DataFolder, JvSelectDirectory1->selectedFiles().constFirst(),
                                DatabaseBackup::backedUpFiles(), &error)) {
        showError(QStringLiteral("Die Datenbank konnte nicht gesichert werden.\r\n") + error);
        return;
    }
    MessageDlg(QStringLiteral("Die Datenbank wurde erfolgreich gesichert"), MsgDlgType::Information, mbOK);
}

void TEinstellungenForm::ButtonDatennbankOptimierenClick()
{
    QString error;
    if (!DatabaseBackup::compact(Databases.SQLConnection1, &error)) {
        showError(QStringLiteral("Die Datenbank konnte nicht optimiert werden.\r\n") + error);
        return;
    }
    MessageDlg(QStringLiteral("Optimierung beendet!"), MsgDlgType::Information, mbOK);
}

void TEinstellungenForm::Action1Execute()
{
    ShowModal(COMWaehlenFORM);
}

void TEinstellungenForm::ComboBox4Change()
{
    Image2->setVisible(ComboBox4->currentIndex() != 1);
}

void TEinstellungenForm::ComboBox5Change()
{
    if (!HauptForm || !HauptForm->LocationSensor1)
        return;
    if (ComboBox5->currentIndex() == 0)
        HauptForm->LocationSensor1->switchOn();
    else
        HauptForm->LocationSensor1->switchOff();
}

void TEinstellungenForm::ComboDesignChange()
{
    if (!SettingsFile::writeDesignIndex(ComboDesign->currentIndex()))
        showError(
            QStringLiteral("Die Einstellungsdatei \"%1\" kann nicht geschrieben werden.").arg(SettingsFile::path()));
    StyleManager::trySetStyle(ComboDesign->currentText());
}
