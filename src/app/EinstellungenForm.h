#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

// The settings window. Created once; several of its controls are the running program's store
// of the options they show (the start-up fills them from the settings file).
class TEinstellungenForm : public QDialog {
    Q_OBJECT
public:
    explicit TEinstellungenForm(QWidget *parent = nullptr);

    // "Verwende Logo:": the logo picture shows unless "Nein" is chosen.
    void ComboBox4Change();
    // "GPS Signal übernehmen:": the location sensor runs for "Ja" only.
    void ComboBox5Change();

    // FIRMIERUNG
    QLineEdit *EditFirma = nullptr;
    QLineEdit *EditStraße = nullptr;
    QLineEdit *EditPLZ = nullptr;
    QLineEdit *EditOrt = nullptr;
    QLineEdit *EditTelefon = nullptr;
    // FIRMENLOGO
    QLabel *Image2 = nullptr;
    QComboBox *ComboBox4 = nullptr;
    // MESSGERÄTE
    QComboBox *DatenUebertragungsart = nullptr;
    QComboBox *ComboLuftpruefgeraet = nullptr;
    // PROTOKOLL & FREISPIEGELBEHÄLTER
    QLineEdit *EditPrüfnummerPräfix = nullptr;
    QLineEdit *EditDurchmesserFreispiegelbehälter = nullptr;
    // ALLGEMEINE EINSTELLUNGEN
    QComboBox *ComboBox5 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label8 = nullptr;
    QComboBox *ComboBox6 = nullptr;
    QComboBox *ComboDesign = nullptr;
    QComboBox *ComboProtokolleSortieren = nullptr;
    // Quelvatron
    QLineEdit *EditWasserHysterese = nullptr;
};

extern TEinstellungenForm *EinstellungenForm;
