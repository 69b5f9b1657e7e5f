#pragma once

#include "platform/Messages.h"

// Shows message boxes as real Qt message boxes with German buttons.
class QtMessagePresenter final : public MessagePresenter {
public:
    int present(const MessageRequest &request) override;
};
