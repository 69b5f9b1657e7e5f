#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class TTouchKeyboard;

// The settings window. Created once; the start-up fills its controls from the settings file.
// The options other parts of the program use it writes into SettingsOptions on every change, so
// they count at once, saved or not, also after "ABBRECHEN".
class TEinstellungenForm : public QDialog {
    Q_OBJECT
public:
    explicit TEinstellungenForm(QWidget *parent = nullptr);

    // "Verwende Logo:": the logo picture shows unless "Nein" is chosen.
    void ComboBox4Change();
    // "GPS Signal übernehmen:": the location sensor runs for "Ja" only.
    void ComboBox5Change();
    // "Design:": stores the choice at once and applies the style.
    void ComboDesignChange();

    void FormShow();
    void FormClose();
    void Button4Click();  // SPEICHERN
    void Button1Click();  // ABBRECHEN
    void Button9Click();  // Logo wählen
    void Button10Click(); // Neuer Prüfer
    void Button11Click(); // Prüfer bearbeiten
    void Button12Click(); // Prüfer löschen
    void Button7Click();  // Datenbank sichern
    void ButtonDatennbankOptimierenClick();
    void Action1Execute(); // fixed serial ports

    // The GPS choice and the position lines are offered on tablets only.
    void OfferGps(bool tablet);
    // Writes what the window shows into SettingsOptions; every change of a control does so itself,
    // the start-up calls it after filling the lists from the settings file without their signals.
    void WriteOptions();
    // Writes the options that take effect only after a restart (the protocol sorting): the
    // start-up calls it once, after showing the settings file; a change in the window waits for
    // the next start.
    void WriteStartOptions();
    // Shows a logo in Image2 and makes it the protocols' logo; a null image shows none.
    void ShowLogo(const QImage &logo);
    // Refills the tester list from the database and selects the first tester.
    void RefillTesterList();

    // The tester dialog creates a tester (true) or renames the selected one (false).
    bool NewTesterMode = false;
    // The logo file chosen during this run; every "SPEICHERN" stores it (again).
    QString LogoFileName;

    QLabel *PanelTitel = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    // FIRMIERUNG
    QGroupBox *GroupFirmierung = nullptr;
    QLineEdit *EditFirma = nullptr;
    QLineEdit *EditStraße = nullptr;
    QLineEdit *EditPLZ = nullptr;
    QLineEdit *EditOrt = nullptr;
    QLineEdit *EditTelefon = nullptr;
    // FIRMENLOGO
    QGroupBox *GroupFirmenlogo = nullptr;
    QLabel *Image2 = nullptr;
    QComboBox *ComboBox4 = nullptr;
    QPushButton *Button9 = nullptr;
    QPushButton *Button2 = nullptr; // Info Messgeräte anzeigen
    // PRÜFER / SACHKUNDIGER / FACHKUNDIGER
    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button10 = nullptr;
    QPushButton *Button11 = nullptr;
    QPushButton *Button12 = nullptr;
    // MESSGERÄTE
    QComboBox *DatenUebertragungsart = nullptr;
    QComboBox *ComboLuftpruefgeraet = nullptr;
    // PROTOKOLL & FREISPIEGELBEHÄLTER
    QLineEdit *EditPrüfnummerPräfix = nullptr;
    QLineEdit *EditDurchmesserFreispiegelbehälter = nullptr;
    // MUFFENPACKER & PeloBOX
    QPushButton *ButtonMuffenpackerVerwalten = nullptr;
    QPushButton *Button5 = nullptr;
    // ALLGEMEINE EINSTELLUNGEN
    QComboBox *ComboBox5 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label8 = nullptr;
    QComboBox *ComboBox6 = nullptr;
    QComboBox *ComboDesign = nullptr;
    QComboBox *ComboProtokolleSortieren = nullptr;
    QComboBox *ComboObjekttypImDateinamen = nullptr;
    QComboBox *ComboObjektVorDateinamen = nullptr;
    QPushButton *Button6 = nullptr; // Bluetooth
    // DATENBANK - TOOLS
    QPushButton *Button7 = nullptr;
    QPushButton *ButtonDatennbankOptimieren = nullptr;
    // Quelvatron
    QLineEdit *EditWasserHysterese = nullptr;
    // Bottom bar
    QWidget *PanelUnten = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button4 = nullptr;
    TTouchKeyboard *TouchKeyboard1 = nullptr;

    QAction *Action1 = nullptr;
    QFileDialog *OpenPictureDialog1 = nullptr;
    QFileDialog *JvSelectDirectory1 = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool SaveSettingsFile();
};

extern TEinstellungenForm *EinstellungenForm;
