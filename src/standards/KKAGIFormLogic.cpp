/*
 * Writes edit texts so that a real change runs the bound handler, and reports conversion errors.
 */
#include "standards/KKAGIFormLogic.h"

#include "platform/Messages.h"

void KKAGIFormLogic::setEdit(const QString &name, const QString &text)
{
    // An unchanged text ends the chain here, which lets handlers that write each other's edits
    // settle.
    if (m_form.text(name) == text)
        return;
    m_form.setText(name, text);
    editChanged(name);
}

void KKAGIFormLogic::showError(const QString &text)
{
    MessageDlg(text, MsgDlgType::Error, mbOK);
}
