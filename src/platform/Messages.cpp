#include "platform/Messages.h"

#include <QDebug>

namespace {

class LogPresenter final : public MessagePresenter {
public:
    int present(const MessageRequest &request) override
    {
        qWarning().noquote() << "message:" << request.text;
        if (request.buttons & mbCancel)
            return mrCancel;
        if (request.buttons & mbNo)
            return mrNo;
        return mrOk;
    }
};

LogPresenter logPresenter;
MessagePresenter *current = &logPresenter;

} // namespace

void setMessagePresenter(MessagePresenter *presenter)
{
    current = presenter ? presenter : &logPresenter;
}

MessagePresenter *messagePresenter()
{
    return current;
}

int MessageDlg(const QString &text, MsgDlgType type, MsgDlgButtons buttons)
{
    MessageRequest request;
    request.text = text;
    request.type = type;
    request.buttons = buttons;
    return current->present(request);
}

void MessageNotice(const QString &text, MsgDlgType type)
{
    MessageRequest request;
    request.text = text;
    request.type = type;
    request.modeless = true;
    current->present(request);
}

void ShowMessage(const QString &text)
{
    MessageRequest request;
    request.text = text;
    request.plain = true;
    current->present(request);
}

int MessageBoxWithCaption(const QString &text, const QString &caption, MsgDlgType type, MsgDlgButtons buttons)
{
    MessageRequest request;
    request.text = text;
    request.caption = caption;
    request.type = type;
    request.buttons = buttons;
    return current->present(request);
}

int WithdrawableQuestion::ask(const QString &text, MsgDlgType type, MsgDlgButtons buttons)
{
    MessageRequest request;
    request.text = text;
    request.type = type;
    request.buttons = buttons;
    request.question = this;
    m_open = true;
    m_withdrawn = false;
    const int result = current->present(request);
    m_open = false;
    m_close = {};
    return m_withdrawn ? mrNone : result;
}

void WithdrawableQuestion::withdraw()
{
    if (!m_open || m_withdrawn)
        return;
    const std::function<bool()> close = m_close;
    m_withdrawn = !close || close();
}
