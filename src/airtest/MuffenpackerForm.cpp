#include "airtest/MuffenpackerForm.h"

#include "airtest/MuffenpackerTabelle.h"
#include "data/Databases.h"
#include "platform/Messages.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/TouchKeyboard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

TMuffenpackerForm *MuffenpackerForm = nullptr;

namespace {

QLineEdit *zahlenfeld(QWidget *parent, const QString &name)
{
    auto *edit = named<QLineEdit>(parent, name);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QPushButton *knopf(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = named<QPushButton>(parent, name);
    button->setText(text);
    button->setAutoDefault(false);
    return button;
}

void datenbankfehler(const QString &fehler)
{
    MessageDlg(fehler, MsgDlgType::Error, mbOK);
}

} // namespace

TMuffenpackerForm::TMuffenpackerForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MuffenpackerForm"));
    setWindowTitle(QStringLiteral("Muffenpacker Verwalten"));
    if (!MuffenpackerForm)
        MuffenpackerForm = this;

    EditDimension = zahlenfeld(this, QStringLiteral("EditDimension"));
    EditAußendimension = zahlenfeld(this, QStringLiteral("EditAußendimension"));
    StringGrid1 = named<QTableWidget>(this, QStringLiteral("StringGrid1"));
    StringGrid1->setColumnCount(3);
    StringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Nr"), QStringLiteral("Dimension"), QStringLiteral("Außendimension Packer")});
    StringGrid1->setColumnWidth(0, 40);
    StringGrid1->setColumnWidth(2, 180);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ButtonAnlegen = knopf(this, QStringLiteral("ButtonAnlegen"), QStringLiteral("Anlegen"));
    ButtonLöschen = knopf(this, QStringLiteral("ButtonLöschen"), QStringLiteral("Löschen"));
    Button1 = knopf(this, QStringLiteral("Button1"), QStringLiteral("Schließen"));

    auto *felder = new QFormLayout;
    felder->addRow(QStringLiteral("Zum Prüfen welcher Dimension (mm): "), EditDimension);
    felder->addRow(QStringLiteral("Außendimension Prüfpacker (mm): "), EditAußendimension);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(ButtonAnlegen);
    knoepfe->addWidget(ButtonLöschen);
    knoepfe->addStretch();
    knoepfe->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(felder);
    layout->addWidget(StringGrid1);
    layout->addLayout(knoepfe);
    TouchKeyboard1 = TTouchKeyboard::forTablets(this, TTouchKeyboard::Layout::Numeric);
    TouchKeyboard1->showOnDoubleClick(EditDimension);
    TouchKeyboard1->showOnDoubleClick(EditAußendimension);
    TouchKeyboard1->hideOnClick(this);
    layout->addWidget(TouchKeyboard1);
    resize(420, 420);

    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { StringGrid1Click(row); });
    connect(ButtonAnlegen, &QPushButton::clicked, this, &TMuffenpackerForm::ButtonAnlegenClick);
    connect(ButtonLöschen, &QPushButton::clicked, this, &TMuffenpackerForm::ButtonLöschenClick);
    connect(Button1, &QPushButton::clicked, this, &TMuffenpackerForm::Button1Click);
}

TMuffenpackerForm::~TMuffenpackerForm()
{
    if (MuffenpackerForm == this)
        MuffenpackerForm = nullptr;
}

void TMuffenpackerForm::showEvent(QShowEvent *event)
{
    StringGridFüllen();
    QDialog::showEvent(event);
}

void TMuffenpackerForm::StringGridFüllen()
{
    QString fehler;
    const auto packer = MuffenpackerTabelle::liste(Databases.SQLConnection1.database(), &fehler);
    if (!packer) {
        datenbankfehler(fehler);
        return;
    }
    StringGrid1->clearContents();
    StringGrid1->setRowCount(static_cast<int>(packer->size()));
    for (int row = 0; row < packer->size(); ++row) {
        const MuffenpackerTabelle::Packer &p = packer->at(row);
        const QString zellen[3] = {p.PackerID, p.Dimension, p.Außendimension};
        for (int column = 0; column < 3; ++column)
            StringGrid1->setItem(row, column, new QTableWidgetItem(zellen[column]));
    }
}

void TMuffenpackerForm::StringGrid1Click(int row)
{
    TouchKeyboard1->hide();
    if (const QTableWidgetItem *item = StringGrid1->item(row, 0))
        SelectedPackerId = item->text();
}

void TMuffenpackerForm::ButtonAnlegenClick()
{
    TouchKeyboard1->hide();
    if (EditDimension->text().isEmpty() || EditAußendimension->text().isEmpty()) {
        ShowMessage(QStringLiteral("Bitte alle Werte eingeben!"));
        return;
    }
    QString fehler;
    if (!MuffenpackerTabelle::anlegen(Databases.SQLConnection1.database(), EditDimension->text(),
                                      EditAußendimension->text(), &fehler)) {
        datenbankfehler(fehler);
        return;
    }
    StringGridFüllen();
}

void TMuffenpackerForm::ButtonLöschenClick()
{
    TouchKeyboard1->hide();
    if (SelectedPackerId.isEmpty()) {
        ShowMessage(QStringLiteral("Sie haben keine Packer ausgewählt!"));
        return;
    }
    if (MessageBoxWithCaption(QStringLiteral("Datensatz löschen?"), QStringLiteral("Möchten Sie wirklich löschen?"),
                              MsgDlgType::Confirmation, mbYesNo) != mrYes)
        return;
    QString fehler;
    if (!MuffenpackerTabelle::loeschen(Databases.SQLConnection1.database(), SelectedPackerId, &fehler)) {
        datenbankfehler(fehler);
        return;
    }
    StringGridFüllen();
}

void TMuffenpackerForm::Button1Click()
{
    accept();
}
