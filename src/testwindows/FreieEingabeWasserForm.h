#pragma once

#include "common/FormState.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTimeEdit;

// The special water test's dialog ("Sonderprüfung"): the technician types the wetted area, the
// allowed loss per m², the test surface and the two times, which take the place of a
// standard's values. Its entries are kept between tests for the record writer.
class TFreieEingabeWasserForm : public QDialog {
    Q_OBJECT
public:
    explicit TFreieEingabeWasserForm(QWidget *parent = nullptr);
    ~TFreieEingabeWasserForm() override;

    // The window whose controls receive the values (the water window). Without one the values
    // go to `Uebernommen`.
    void setWasserFenster(QWidget *window) { m_wasserFenster = window; }

    // "Weiter": takes the entries over and closes; refused entries keep the dialog open.
    void Button3Click();
    // "Abbrechen": closes without taking anything over.
    void Button1Click();

    // The entries as texts, the times as "hh:mm:ss".
    FormState eingaben() const;

    QLineEdit *EditBenetzteFläche = nullptr;
    QLineEdit *EditZulWasserverlust = nullptr;
    QTimeEdit *EditPrüfzeit = nullptr;
    QTimeEdit *EditBeruhigungszeit = nullptr;
    QLineEdit *EditMessoberfläche = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button1 = nullptr;

    // The water window's controls as the last "Weiter" wrote them, when no window is set.
    FormState Uebernommen;

private:
    QWidget *m_wasserFenster = nullptr;
};

extern TFreieEingabeWasserForm *FreieEingabeWasserForm;
