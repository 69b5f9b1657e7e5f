#include "app/OmlineUpdateForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QCheckBox>
#include <QVBoxLayout>

TOmlineUpdateForm *OmlineUpdateForm = nullptr;

TOmlineUpdateForm::TOmlineUpdateForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OmlineUpdateForm"));
    setWindowTitle(QStringLiteral("Online - Update"));
    auto *layout = new QVBoxLayout(this);
    sCheckBox1 = named<QCheckBox>(this, QStringLiteral("sCheckBox1"));
    layout->addWidget(sCheckBox1);
    layout->addStretch();
}
