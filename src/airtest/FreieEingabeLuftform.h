#pragma once

#include "common/FormState.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class TTouchKeyboard;

// The air test's free-entry dialog: the special test's pressures and times, or the two times of
// the vacuum standards' shaft variant (then the pressures are the standard's and locked). It
// keeps its entries between uses; the archive writes them for a stored test.
class TFreieEingabeLuftform : public QDialog {
    Q_OBJECT
public:
    explicit TFreieEingabeLuftform(QWidget *parent = nullptr);
    ~TFreieEingabeLuftform() override;

    // The window whose controls receive the values (the air window). Without one the values
    // go to `Luft`.
    void setLuftFenster(QWidget *window) { m_luftFenster = window; }

    // Before the shaft variant opens the dialog: pressures from the air window, locked.
    void schachtFormZeigen();

    // "Weiter": takes the entries over and closes; refused entries keep the dialog open.
    void Button3Click();
    // "Abbrechen" (and Esc): closes without taking anything over.
    void Button1Click();
    void reject() override;

    // The entries as the logic sees them, the times as "hh:mm:ss".
    FormState eingaben();

    QLabel *Label14 = nullptr;
    QLineEdit *EditPrüfdruck = nullptr;
    QLineEdit *EditZulDruckabfall = nullptr;
    QTimeEdit *EditPrüfzeit = nullptr;
    QTimeEdit *EditBeruhigungszeit = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button1 = nullptr;
    TTouchKeyboard *TouchKeyboard1 = nullptr; // number pad on tablets

    // The air window's controls when no window is set: read by "Weiter" and written by it.
    FormState Luft;

protected:
    void showEvent(QShowEvent *event) override;

private:
    FormState luftLesen() const;
    void anwenden(FormState &dialog);
    // Both ways out leave the dialog ready for the next special test.
    void zurSonderpruefung();

    QWidget *m_luftFenster = nullptr;
};

extern TFreieEingabeLuftform *FreieEingabeLuftform;
