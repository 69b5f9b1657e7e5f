#include "testwindows/GeneralinspektionForm.h"

#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ScreenSaverRefusal.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TGeneralinspektionForm *GeneralinspektionForm = nullptr;

TGeneralinspektionForm::TGeneralinspektionForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GeneralinspektionForm"));
    setWindowTitle(QStringLiteral("PeloDP"));
    auto *layout = new QVBoxLayout(this);
    ComboPrüfnorm = named<QComboBox>(this, QStringLiteral("ComboPrüfnorm"));
    ComboPrüfnorm->addItems({QStringLiteral("DIN 1999-100 Regelfall v. 2016-12"),
                             QStringLiteral("DIN 1999-100 Sonderfall monolithischer Behälter v. 2016-12"),
                             QStringLiteral("DIN 1999-100 Sonderfall Schachtaufbau v. 2016-12"),
                             QStringLiteral("DIN 4040-100 Regelfall v. 2016-12"), QStringLiteral("Schwimmer-Tarierung"),
                             QStringLiteral("DIN 4040-100 Schachtaufbau")});
    ComboPrüfnorm->setMaxVisibleItems(15);
    ComboPrüfnorm->setCurrentIndex(-1);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    form->addRow(QStringLiteral("Prüfnorm:"), ComboPrüfnorm);
    EditBetreiberAnscprechpartner = addOperatorEdits(this, layout, QStringLiteral("EditBetreiberAnscprechpartner"));
    Label4 = named<QLabel>(this, QStringLiteral("Label4"));
    Label4->setText(QStringLiteral("suche ..."));
    layout->addWidget(Label4);
    layout->addStretch();
    refuseScreenSaver(this);
}
