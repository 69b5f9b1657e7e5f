#include "app/EinstellungenForm.h"

#include "app/HauptSeite.h"
#include "platform/LocationSensor.h"
#include "platform/dialogs/NamedWidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

TEinstellungenForm *EinstellungenForm = nullptr;

namespace {
const QStringList JaNein = {QStringLiteral("Ja"), QStringLiteral("Nein")};

QFormLayout *addGroup(QGridLayout *grid, const QString &header, int row, int column)
{
    auto *group = new QGroupBox(header, grid->parentWidget());
    grid->addWidget(group, row, column);
    return new QFormLayout(group);
}
} // namespace

TEinstellungenForm::TEinstellungenForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EinstellungenForm"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("PeloDP - EINSTELLUNGEN"), this);
    layout->addWidget(header);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);

    QFormLayout *company = addGroup(grid, QStringLiteral("FIRMIERUNG"), 0, 0);
    EditFirma = addRow(company, QStringLiteral("Firma:"), named<QLineEdit>(this, QStringLiteral("EditFirma")));
    EditStraße = addRow(company, QStringLiteral("Straße:"), named<QLineEdit>(this, QStringLiteral("EditStraße")));
    EditPLZ = addRow(company, QStringLiteral("PLZ:"), named<QLineEdit>(this, QStringLiteral("EditPLZ")));
    EditOrt = addRow(company, QStringLiteral("Ort:"), named<QLineEdit>(this, QStringLiteral("EditOrt")));
    EditTelefon = addRow(company, QStringLiteral("Telefon:"), named<QLineEdit>(this, QStringLiteral("EditTelefon")));

    QFormLayout *logo = addGroup(grid, QStringLiteral("FIRMENLOGO"), 0, 1);
    Image2 = named<QLabel>(this, QStringLiteral("Image2"));
    Image2->setVisible(false);
    logo->addRow(Image2);
    ComboBox4 =
        addRow(logo, QStringLiteral("Verwende Logo:"), namedCombo(this, QStringLiteral("ComboBox4"), JaNein, 1));

    QFormLayout *devices = addGroup(grid, QStringLiteral("MESSGERÄTE"), 1, 0);
    // Filled from the main database by the start-up; nothing is chosen before.
    DatenUebertragungsart = addRow(
        devices, QStringLiteral("Datenübertragungsart:"),
        namedCombo(this, QStringLiteral("DatenUebertragungsart"),
                   {QStringLiteral("PeloBOX/PeloFUNK"), QStringLiteral("USB-Konverter"), QStringLiteral("QVLT01")},
                   -1));
    ComboLuftpruefgeraet =
        addRow(devices, QStringLiteral("Luftprüfgerät:"),
               namedCombo(this, QStringLiteral("ComboLuftpruefgeraet"),
                          {QStringLiteral("KTV01.X"), QStringLiteral("KTV02"), QStringLiteral("KTV03 mit Dongle")}, 0));

    QFormLayout *protocol = addGroup(grid, QStringLiteral("PROTOKOLL && FREISPIEGELBEHÄLTER"), 1, 1);
    EditPrüfnummerPräfix = addRow(protocol, QStringLiteral("Protokollnr. Präfix:"),
                                  named<QLineEdit>(this, QStringLiteral("EditPrüfnummerPräfix")));
    EditDurchmesserFreispiegelbehälter =
        addRow(protocol, QStringLiteral("DM Freispiegelebehälter (mm):"),
               named<QLineEdit>(this, QStringLiteral("EditDurchmesserFreispiegelbehälter")));
    EditDurchmesserFreispiegelbehälter->setText(QStringLiteral("100"));

    QFormLayout *general = addGroup(grid, QStringLiteral("ALLGEMEINE EINSTELLUNGEN"), 2, 1);
    ComboBox5 = addRow(general, QStringLiteral("GPS Signal übernehmen:"),
                       namedCombo(this, QStringLiteral("ComboBox5"), JaNein, 1));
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
                          0));
    ComboDesign = addRow(general, QStringLiteral("Design:"), named<QComboBox>(this, QStringLiteral("ComboDesign")));
    ComboDesign->setToolTip(QStringLiteral("Bitte nach dem Ändern des Designs PeloDB neu starten!"));
    ComboProtokolleSortieren = addRow(general, QStringLiteral("Protkollausgabe sortieren:"),
                                      namedCombo(this, QStringLiteral("ComboProtokolleSortieren"), JaNein, 1));

    QFormLayout *dosing = addGroup(grid, QStringLiteral("Quelvatron"), 3, 1);
    EditWasserHysterese = addRow(dosing, QStringLiteral("Wasser Hysterese (mbar):"),
                                 named<QLineEdit>(this, QStringLiteral("EditWasserHysterese")));
    EditWasserHysterese->setText(QStringLiteral("3"));
    layout->addStretch();

    connect(ComboBox4, &QComboBox::activated, this, [this] { ComboBox4Change(); });
    connect(ComboBox5, &QComboBox::activated, this, [this] { ComboBox5Change(); });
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
