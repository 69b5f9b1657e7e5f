#pragma once

#include "platform/Messages.h"

#include <QString>

// Shows message boxes as real Qt message boxes with German buttons. Plain boxes carry the
// application's title (kept here rather than as Qt's display name, which the platform would
// append to every window caption).
class QtMessagePresenter final : public MessagePresenter {
public:
    explicit QtMessagePresenter(QString applicationTitle = QString());
    int present(const MessageRequest &request) override;

    // The width a box needs to show `caption` whole in its title bar.
    static int captionWidth(const QString &caption);

private:
    QString m_applicationTitle;
};
