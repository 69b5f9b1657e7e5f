#include "app/NeuerPruferForm.h"

#include "app/EinstellungenForm.h"
#include "common/AppSettings.h"
#include "data/CompanyAndTesters.h"
#include "data/Databases.h"
#include "platform/Messages.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/TouchKeyboard.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNeuerPruferForm *NeuerPruferForm = nullptr;

namespace {
// What the dialog grows by while its keyboard shows.
constexpr int KeyboardHeight = 200;
} // namespace

TNeuerPruferForm::TNeuerPruferForm(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("NeuerPruferForm"));
    setWindowTitle(QStringLiteral("Neuen Prüfer anlegen"));
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    LabeledEdit5 = named<QLineEdit>(this, QStringLiteral("LabeledEdit5"));
    auto *form = new QFormLayout;
    layout->addLayout(form);
    form->addRow(QStringLiteral("Prüfer Name:"), LabeledEdit5);
    ComboBox1 = named<QComboBox>(this, QStringLiteral("ComboBox1"));
    ComboBox1->addItems(CompanyAndTesters::testerTypes());
    ComboBox1->setCurrentIndex(0);
    form->addRow(QStringLiteral("Art:"), ComboBox1);
    auto *buttons = new QHBoxLayout;
    Button10 = named<QPushButton>(this, QStringLiteral("Button10"));
    Button10->setText(QStringLiteral("Anlegen"));
    Button1 = named<QPushButton>(this, QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("Abbrechen"));
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(Button10);
    layout->addLayout(buttons);
    TouchKeyboard1 = named<TTouchKeyboard>(this, QStringLiteral("TouchKeyboard1"));
    layout->addWidget(TouchKeyboard1);
    LabeledEdit5->installEventFilter(this);

    connect(Button10, &QPushButton::clicked, this, &TNeuerPruferForm::Button10Click);
    connect(Button1, &QPushButton::clicked, this, &TNeuerPruferForm::Button1Click);
}

void TNeuerPruferForm::showStoredType(const QString &type)
{
    const int index = ComboBox1->findText(type);
    if (index >= 0)
        ComboBox1->setCurrentIndex(index);
    m_typeShown = ComboBox1->currentIndex();
}

void TNeuerPruferForm::Button10Click()
{
    HideKeyboard();
    const QSqlDatabase db = Databases.SQLConnection1.database();
    QString error;
    bool ok = false;
    if (EinstellungenForm->NewTesterMode) {
        ok = CompanyAndTesters::addTester(db, LabeledEdit5->text(), ComboBox1->currentText(), &error);
    } else {
        const bool typeChanged = ComboBox1->currentIndex() != m_typeShown;
        ok = CompanyAndTesters::renameTester(db, EinstellungenForm->ComboBox1->currentText(), LabeledEdit5->text(),
                                             typeChanged ? std::optional(ComboBox1->currentText()) : std::nullopt,
                                             &error);
    }
    if (!ok) {
        MessageDlg(error, MsgDlgType::Error, mbOK);
        return;
    }
    m_typeShown = -1;
    EinstellungenForm->ComboBox1->clear();
    accept();
}

void TNeuerPruferForm::Button1Click()
{
    reject();
}

void TNeuerPruferForm::reject()
{
    HideKeyboard();
    m_typeShown = -1;
    QDialog::reject();
}

void TNeuerPruferForm::ShowKeyboard()
{
    if (!TouchKeyboard1->isHidden())
        return;
    resize(width(), height() + KeyboardHeight);
    TouchKeyboard1->show();
}

void TNeuerPruferForm::HideKeyboard()
{
    if (TouchKeyboard1->isHidden())
        return;
    TouchKeyboard1->hide();
    resize(width(), height() - KeyboardHeight);
}

bool TNeuerPruferForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LabeledEdit5 && event->type() == QEvent::MouseButtonDblClick && AppSettings.IsTablet)
        ShowKeyboard();
    return QDialog::eventFilter(watched, event);
}

void TNeuerPruferForm::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    HideKeyboard();
}
