#pragma once

#include "platform/Messages.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <memory>

class QAbstractButton;
class QMessageBox;
class QWidget;
class QWindow;

// Shows message boxes as real Qt message boxes with German buttons; a notice (MessageNotice) as a
// box that stays open while the program goes on, only once while the same text stands open.
// Plain boxes carry the application's title (kept here rather than as Qt's display name, which
// the platform would append to every window caption).
//
// A modal window takes every click from the windows it does not own, and a box owned by a
// question is destroyed with it. So a notice belongs to no window: it is its own window, kept
// transient for the topmost modal window, followed from one to the next as they open and close,
// and stays answerable until its OK is clicked.
class QtMessagePresenter final : public MessagePresenter {
public:
    explicit QtMessagePresenter(QString applicationTitle = QString());
    ~QtMessagePresenter() override;
    int present(const MessageRequest &request) override;

    // The width a box needs to show `caption` whole in its title bar.
    static int captionWidth(const QString &caption);

private:
    // Title, icon, text and buttons; each button with the result it stands for.
    QList<QPair<QAbstractButton *, int>> fill(QMessageBox &box, const MessageRequest &request) const;
    void showNotice(const MessageRequest &request);
    bool isNotice(const QWindow *window) const;
    // The window a box stands over: the topmost modal window, else the active one; never a notice.
    QWidget *owner() const;
    // Makes every open notice transient for the topmost modal window (for none when none is open).
    void followModal();

    QString m_applicationTitle;
    QList<QPointer<QMessageBox>> m_notices; // the notices shown and not yet closed
    std::unique_ptr<QObject> m_modalWatch;  // calls followModal when the topmost modal window changes
};
