#pragma once

#include "platform/Messages.h"

#include <QList>
#include <QStringList>
#include <functional>

// Answers message boxes from a script and records every box that was shown.
// Installs itself for its lifetime. A box with no scripted answer gets OK when it offers
// OK, else the result given to setDefaultAnswer (No unless changed).
class ScriptedMessages final : public MessagePresenter {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    void answer(int modalResult) { m_answers.append(modalResult); }
    void setDefaultAnswer(int modalResult) { m_default = modalResult; }

    // Runs while each box stands open, before it is answered: what happens meanwhile (a tick of
    // a run's timer).
    std::function<void(const MessageRequest &)> whileOpen;
    // The texts of the questions that their asker withdrew while they stood open.
    const QStringList &withdrawn() const { return m_withdrawn; }

    const QList<MessageRequest> &shown() const { return m_shown; }
    QStringList texts() const;
    void clear()
    {
        m_shown.clear();
        m_withdrawn.clear();
    }

    int present(const MessageRequest &request) override;

private:
    QList<int> m_answers;
    QList<MessageRequest> m_shown;
    QStringList m_withdrawn;
    int m_default = mrNo;
    MessagePresenter *m_previous = nullptr;
};
