#include "app/HauptSeite.h"

#include "common/ProgramVersion.h"

THauptForm *HauptForm = nullptr;

THauptForm::THauptForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("HauptForm"));
    setWindowTitle(QStringLiteral("PeloDP - Version ") + programVersionText());
    resize(1280, 800);
}
