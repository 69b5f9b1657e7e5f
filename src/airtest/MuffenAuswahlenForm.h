#pragma once

#include "testrun/RunOutcome.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class RunChartSink;

// "Muffen auswählen": the joints of a reopened joint series; a click on a joint loads it into
// the air window. Nothing is written.
class TMuffenAuswahlenForm : public QDialog {
    Q_OBJECT
public:
    explicit TMuffenAuswahlenForm(QWidget *parent = nullptr);

    struct Hooks {
        std::function<QString()> key;                   // the joint key of the test
        std::function<double()> tolerance;              // EditToleranzZulässig of the air window
        std::function<RunChartSink *()> chart;          // the air window's chart
        std::function<void(const RunView &)> applyView; // the air window's result panels and fields
    };
    Hooks hooks;

    void StringGridFüllen();
    void StringGrid1Click(int row);
    void Button1Click();

    QTableWidget *StringGrid1;
    QLineEdit *EditStartdruck;
    QLineEdit *EditEnddruck;
    QLineEdit *EditBeruhigungszeitIST;
    QLineEdit *EditPrüfzeitIST;
    QLineEdit *EditDruckabfallIST;
    QLineEdit *EditFließrichtung;
    QLabel *LabelPrüfergebnis;
    QPushButton *Button1;

private:
    // No joint chosen: the fields empty, the verdict "-", the air window's result and chart empty.
    void showNoJoint();
};

extern TMuffenAuswahlenForm *MuffenAuswahlenForm;
