#pragma once

#include "platform/Messages.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QMessageBox;

// Shows message boxes as real Qt message boxes with German buttons; a notice (MessageNotice) as a
// box that stays open while the program goes on, above whatever modal window is open, and only
// once while the same text stands open. Plain boxes carry the application's title (kept
// here rather than as Qt's display name, which the platform would append to every window caption).
class QtMessagePresenter final : public MessagePresenter {
public:
    explicit QtMessagePresenter(QString applicationTitle = QString());
    int present(const MessageRequest &request) override;

    // The width a box needs to show `caption` whole in its title bar.
    static int captionWidth(const QString &caption);

private:
    // Title, icon, text and buttons; each button with the result it stands for.
    QList<QPair<QAbstractButton *, int>> fill(QMessageBox &box, const MessageRequest &request) const;
    void showNotice(const MessageRequest &request);

    QString m_applicationTitle;
    QList<QPointer<QMessageBox>> m_notices; // the notices shown and not yet closed
};
