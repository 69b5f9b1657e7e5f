#include "standards/KKAGIFormLogic.h"

#include "common/TextForms.h"
#include "platform/Messages.h"

void KKAGIFormLogic::setEdit(const QString &name, const QString &text)
{
    if (m_form.text(name) == text)
        return;
    m_form.setText(name, text);
    editChanged(name);
}

double KKAGIFormLogic::number(const QString &name) const
{
    const QString text = m_form.text(name);
    const auto value = TextForms::parseNumber(text);
    if (!value)
        throw ConversionError{text};
    return *value;
}

void KKAGIFormLogic::showConversionError(const QString &text)
{
    MessageDlg(TextForms::invalidNumberMessage(text), MsgDlgType::Error, mbOK);
}
