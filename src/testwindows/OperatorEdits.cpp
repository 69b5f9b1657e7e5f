#include "testwindows/OperatorEdits.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLineEdit>

QLineEdit *TOperatorEdits::addOperatorEdits(QWidget *window, QBoxLayout *layout, const QString &contactName)
{
    auto *group = new QGroupBox(QStringLiteral("Auftraggeber"), window);
    layout->addWidget(group);
    auto *form = new QFormLayout(group);
    const std::pair<QLineEdit **, QString> edits[] = {
        {&EditBetreiberBezeichnung, QStringLiteral("Bezeichnung:")},
        {&EditBetreiberStrasse, QStringLiteral("Straße:")},
        {&EditBetreiberPLZ, QStringLiteral("PLZ:")},
        {&EditBetreiberOrt, QStringLiteral("Ort:")},
        {&EditBetreiberTelefon, QStringLiteral("Telefon:")},
        {&EditBetreiberEmail, QStringLiteral("E-Mail:")},
    };
    const QString names[] = {QStringLiteral("EditBetreiberBezeichnung"), QStringLiteral("EditBetreiberStrasse"),
                             QStringLiteral("EditBetreiberPLZ"),         QStringLiteral("EditBetreiberOrt"),
                             QStringLiteral("EditBetreiberTelefon"),     QStringLiteral("EditBetreiberEmail")};
    for (int i = 0; i < 6; ++i) {
        *edits[i].first = named<QLineEdit>(group, names[i]);
        form->addRow(edits[i].second, *edits[i].first);
    }
    QLineEdit *contact = named<QLineEdit>(group, contactName);
    form->addRow(QStringLiteral("Ansprechpartner:"), contact);
    return contact;
}
