#pragma once

#include <QString>

class QBoxLayout;
class QLineEdit;
class QWidget;

// The client ("Betreiber") edits shared by the air, water, small-plant and separator windows.
// The contact person's edit is spelt differently per window, so each window keeps that one.
struct TOperatorEdits {
    QLineEdit *EditBetreiberBezeichnung = nullptr;
    QLineEdit *EditBetreiberStrasse = nullptr;
    QLineEdit *EditBetreiberPLZ = nullptr;
    QLineEdit *EditBetreiberOrt = nullptr;
    QLineEdit *EditBetreiberTelefon = nullptr;
    QLineEdit *EditBetreiberEmail = nullptr;

protected:
    // Adds the group "Auftraggeber" with the client edits to the window's layout and returns the
    // contact person's edit, named contactName.
    QLineEdit *addOperatorEdits(QWidget *window, QBoxLayout *layout, const QString &contactName);
};
