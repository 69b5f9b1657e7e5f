#include "instruments/MessenOderLesenFORM.h"

#include "common/TestRun.h"
#include "platform/dialogs/NamedWidgets.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TMessenOderLesenFORM *MessenOderLesenFORM = nullptr;

TMessenOderLesenFORM::TMessenOderLesenFORM(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("MessenOderLesenFORM"));
    setWindowTitle(QStringLiteral("Live Messen oder Logger-Daten lesen?"));
    auto *layout = new QVBoxLayout(this);
    LabelFrage = named<QLabel>(this, QStringLiteral("LabelFrage"));
    LabelFrage->setText(QStringLiteral("Es besteht eine Verbindung zur PeloBOX. Möchten Sie eine 'LIVE'-Messung "
                                       "durchführen oder Logger-Daten einlesen?"));
    LabelFrage->setWordWrap(true);
    layout->addWidget(LabelFrage);
    ButtonLive = named<QPushButton>(this, QStringLiteral("ButtonLive"));
    ButtonLive->setText(QStringLiteral("LIVE Messen"));
    layout->addWidget(ButtonLive);
    ButtonLogger = named<QPushButton>(this, QStringLiteral("ButtonLogger"));
    ButtonLogger->setText(QStringLiteral("Logger Daten Lesen"));
    layout->addWidget(ButtonLogger);
    layout->addStretch();
    QFont bold = ButtonLive->font();
    bold.setBold(true);
    ButtonLive->setFont(bold);
    // Closing by the border leaves the earlier choice as it was.
    connect(ButtonLive, &QPushButton::clicked, this, [this] {
        TestRun.LiveMeasurementChosen = true;
        accept();
    });
    connect(ButtonLogger, &QPushButton::clicked, this, [this] {
        TestRun.LiveMeasurementChosen = false;
        accept();
    });
}
