#include "testwindows/MeasureFields.h"

#include "reports/StoredRecordCheck.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

void acceptWholeMeasure(QLineEdit *field)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    field->setValidator(new QRegularExpressionValidator(digits, field));
    field->setMaxLength(StoredField::MeasureLength);
}

void acceptDecimalMeasure(QLineEdit *field)
{
    static const QRegularExpression decimals(QStringLiteral("[0-9]{0,%1}([,.][0-9,.]{0,%2})?")
                                                 .arg(StoredField::MeasureLength)
                                                 .arg(StoredField::MeasureDecimals));
    field->setValidator(new QRegularExpressionValidator(decimals, field));
    field->setMaxLength(StoredField::DecimalMeasureLength);
}
