#include "instruments/DruckanzeigeForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TDruckanzeigeForm *DruckanzeigeForm = nullptr;

TDruckanzeigeForm::TDruckanzeigeForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("DruckanzeigeForm"));
    setWindowTitle(QStringLiteral("Druckanzeige"));
    // A display beside the window in use: it comes to the front but leaves the keys (F1 that
    // closes it again among them) with that window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(262, 115);
    auto *layout = new QVBoxLayout(this);
    Label8 = named<QLabel>(this, QStringLiteral("Label8"));
    Label8->setText(QStringLiteral("Messwert Sonde 1"));
    QFont headingFont = Label8->font();
    headingFont.setUnderline(true);
    Label8->setFont(headingFont);
    Label8->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label8);
    LabelMbarAnzeige = named<QLabel>(this, QStringLiteral("LabelMbarAnzeige"));
    QFont valueFont = LabelMbarAnzeige->font();
    valueFont.setPixelSize(37);
    LabelMbarAnzeige->setFont(valueFont);
    LabelMbarAnzeige->setAlignment(Qt::AlignCenter);
    LabelMbarAnzeige->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(LabelMbarAnzeige);
    layout->addStretch();
}

void TDruckanzeigeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QScreen *screen = this->screen();
    const int screenWidth = screen ? screen->geometry().width() : 0;
    move(screenWidth - 270, 0);
}
