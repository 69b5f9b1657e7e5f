#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TTouchKeyboard;

// The tester dialog of the settings window: creates a tester or renames the one selected there
// (TEinstellungenForm::NewTesterMode).
class TNeuerPruferForm : public QDialog {
    Q_OBJECT
public:
    explicit TNeuerPruferForm(QWidget *parent = nullptr);

    // Before a rename: selects the type stored for the tester, so that confirming without
    // touching the list keeps it. A type the list does not hold leaves the last selection.
    void showStoredType(const QString &type);

    void Button10Click(); // Anlegen / Ändern
    void Button1Click();  // Abbrechen
    void ShowKeyboard();
    void HideKeyboard();

    QLineEdit *LabeledEdit5 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button10 = nullptr;
    QPushButton *Button1 = nullptr;
    TTouchKeyboard *TouchKeyboard1 = nullptr;

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The type shown when the rename began; -1 in new mode.
    int m_typeShown = -1;
};

extern TNeuerPruferForm *NeuerPruferForm;
