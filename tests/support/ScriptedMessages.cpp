#include "ScriptedMessages.h"

ScriptedMessages::ScriptedMessages()
    : m_previous(messagePresenter())
{
    setMessagePresenter(this);
}

ScriptedMessages::~ScriptedMessages()
{
    setMessagePresenter(m_previous);
}

QStringList ScriptedMessages::texts() const
{
    QStringList result;
    for (const MessageRequest &request : m_shown)
        result.append(request.text);
    return result;
}

int ScriptedMessages::present(const MessageRequest &request)
{
    m_shown.append(request);
    if (request.question)
        request.question->setCloser([this, text = request.text] {
            m_withdrawn.append(text);
            return true;
        });
    if (whileOpen)
        whileOpen(request);
    if (request.question)
        request.question->setCloser({});
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (request.plain || (request.buttons & mbOK))
        return mrOk;
    return m_default;
}
