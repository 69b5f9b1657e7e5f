#pragma once

#include "common/FormState.h"
#include "standards/GIObjektDatenLogic.h"

#include <QDialog>
#include <functional>

// "GI Objektdaten": describes separator object 1 part by part and writes fill height, test
// surface, wetted area, allowed loss and test time into the separator window.
class TGIObjektDatenForm1 : public QDialog {
    Q_OBJECT
public:
    // `separatorWindow` is the window whose result fields the dialog fills (found by name).
    explicit TGIObjektDatenForm1(QWidget *separatorWindow, QWidget *parent = nullptr);
    ~TGIObjektDatenForm1() override;

    void CheckDeckelJA1Click();
    void Berechnen();
    void ButtonOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Loads the controls, runs a handler of the logic and applies what it changed.
    void run(const std::function<void()> &handler);

    QWidget *m_separatorWindow;
    FormState m_state;
    FormState m_separatorState;
    GIObjektDatenLogic m_logic;
};

extern TGIObjektDatenForm1 *GIObjektDatenForm1;
