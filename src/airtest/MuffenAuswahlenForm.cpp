#include "airtest/MuffenAuswahlenForm.h"

#include "airtest/LuftErgebnis.h"
#include "airtest/MuffenListe.h"
#include "airtest/MuffenSerieLaden.h"
#include "data/Databases.h"
#include "platform/Messages.h"
#include "platform/dialogs/NamedWidgets.h"
#include "testrun/RunPorts.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TMuffenAuswahlenForm *MuffenAuswahlenForm = nullptr;

TMuffenAuswahlenForm::TMuffenAuswahlenForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MuffenAuswahlenForm"));
    setWindowTitle(QStringLiteral("Muffen auswählen"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    if (!MuffenAuswahlenForm)
        MuffenAuswahlenForm = this;

    StringGrid1 = named<QTableWidget>(this, QStringLiteral("StringGrid1"));
    prepareJointList(StringGrid1);
    auto readOnly = [this](const char *name) {
        auto *edit = named<QLineEdit>(this, QString::fromUtf8(name));
        edit->setReadOnly(true);
        return edit;
    };
    EditStartdruck = readOnly("EditStartdruck");
    EditEnddruck = readOnly("EditEnddruck");
    EditBeruhigungszeitIST = readOnly("EditBeruhigungszeitIST");
    EditPrüfzeitIST = readOnly("EditPrüfzeitIST");
    EditDruckabfallIST = readOnly("EditDruckabfallIST");
    EditFließrichtung = readOnly("EditFließrichtung");
    LabelPrüfergebnis = named<QLabel>(this, QStringLiteral("LabelPrüfergebnis"));
    LabelPrüfergebnis->setText(QStringLiteral("-"));
    Button1 = named<QPushButton>(this, QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("Beenden"));
    Button1->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Startdruck (mbar):"), EditStartdruck);
    form->addRow(QStringLiteral("Enddruck (mbar):"), EditEnddruck);
    form->addRow(QStringLiteral("Beruhig.zeit (min):"), EditBeruhigungszeitIST);
    form->addRow(QStringLiteral("Prüfzeit (min):"), EditPrüfzeitIST);
    form->addRow(QStringLiteral("Druckabfall (mbar):"), EditDruckabfallIST);
    form->addRow(QStringLiteral("Fließrichtung:"), EditFließrichtung);
    form->addRow(QStringLiteral("Prüfergebnis:"), LabelPrüfergebnis);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Muffen auswählen"), this));
    layout->addWidget(StringGrid1);
    layout->addLayout(form);
    layout->addWidget(Button1);

    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { StringGrid1Click(row); });
    connect(Button1, &QPushButton::clicked, this, &TMuffenAuswahlenForm::Button1Click);
}

void TMuffenAuswahlenForm::StringGridFüllen()
{
    // A series shown anew has no joint chosen yet, whatever was chosen in the series before.
    showNoJoint();
    fillJointList(StringGrid1, hooks.key ? hooks.key() : QString());
}

void TMuffenAuswahlenForm::showNoJoint()
{
    for (QLineEdit *edit :
         {EditStartdruck, EditEnddruck, EditBeruhigungszeitIST, EditPrüfzeitIST, EditDruckabfallIST, EditFließrichtung})
        edit->clear();
    LabelPrüfergebnis->setText(QStringLiteral("-"));
    if (RunChartSink *chart = hooks.chart ? hooks.chart() : nullptr)
        chart->clearChart(0);
    if (hooks.applyView)
        hooks.applyView(LuftErgebnis::leer());
}

void TMuffenAuswahlenForm::StringGrid1Click(int row)
{
    // A joint that cannot be shown leaves nothing of the one shown before beside it.
    const QTableWidgetItem *item = StringGrid1->item(row, 0);
    if (!item || item->text().trimmed().isEmpty()) {
        showNoJoint();
        return;
    }
    NoRunChart noChart;
    RunChartSink *chart = hooks.chart ? hooks.chart() : nullptr;
    QString error;
    const std::optional<RunView> view = MuffenSerie::loadJoint(
        Databases.SQLConnection1.database(), Databases.SQLConnectionMessungen.database(),
        hooks.key ? hooks.key() : QString(), item->text(), hooks.tolerance ? hooks.tolerance() : 0.0,
        chart ? *chart : noChart, &error,
        [](qint64, qint64) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    if (!view) {
        showNoJoint();
        MessageDlg(error, MsgDlgType::Error, mbOK);
        return;
    }
    applyWindowTexts(this, *view);
    if (hooks.applyView)
        hooks.applyView(*view);
}

void TMuffenAuswahlenForm::Button1Click()
{
    accept();
}
