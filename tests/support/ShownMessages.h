#pragma once

#include "platform/Messages.h"
#include "platform/dialogs/QtMessagePresenter.h"

#include <functional>

// Shows every box as the program shows it, a real window over the program's windows, while
// `script` decides the answer and records the box. A modal box runs its own event loop until it
// is answered there: `whileOpen` runs first, then the button of the scripted answer is clicked.
// A notice stays open, as one does while the user reads it, until closeNotices(). Installs itself
// for its lifetime.
class ShownMessages final : public MessagePresenter {
public:
    ShownMessages(MessagePresenter &script, std::function<void()> whileOpen);
    ~ShownMessages() override;
    ShownMessages(const ShownMessages &) = delete;
    ShownMessages &operator=(const ShownMessages &) = delete;

    int present(const MessageRequest &request) override;
    // Clicks OK in every notice that stands open; the number of notices closed.
    int closeNotices();

private:
    MessagePresenter &m_script;
    MessagePresenter *m_previous;
    QtMessagePresenter m_boxes;
    std::function<void()> m_whileOpen;
};
