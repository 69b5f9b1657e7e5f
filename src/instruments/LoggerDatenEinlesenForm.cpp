#include "instruments/LoggerDatenEinlesenForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QLabel>
#include <QVBoxLayout>

TLoggerDatenEinlesenForm *LoggerDatenEinlesenForm = nullptr;

TLoggerDatenEinlesenForm::TLoggerDatenEinlesenForm(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("LoggerDatenEinlesenForm"));
    setWindowTitle(QStringLiteral("PeloBOX Logger Daten einlesen"));
    auto *layout = new QVBoxLayout(this);
    PanelDruckabfallSOLL = named<QLabel>(this, QStringLiteral("PanelDruckabfallSOLL"));
    layout->addWidget(PanelDruckabfallSOLL);
    layout->addStretch();
}
