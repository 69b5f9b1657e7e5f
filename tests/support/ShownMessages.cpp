#include "ShownMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The result a button of a box stands for, by the caption the program gives it.
int resultOf(const QString &caption)
{
    static const QList<QPair<QString, int>> results = {
        {QStringLiteral("&Ja"), mrYes},
        {QStringLiteral("&Nein"), mrNo},
        {QStringLiteral("OK"), mrOk},
        {QStringLiteral("Abbrechen"), mrCancel},
        {QStringLiteral("&Abbrechen"), mrAbort},
        {QStringLiteral("&Wiederholen"), mrRetry},
        {QStringLiteral("&Ignorieren"), mrIgnore},
    };
    for (const auto &[text, result] : results) {
        if (text == caption)
            return result;
    }
    return mrNone;
}

} // namespace

ShownMessages::ShownMessages(MessagePresenter &script, std::function<void()> whileOpen)
    : m_script(script)
    , m_previous(messagePresenter())
    , m_whileOpen(std::move(whileOpen))
{
    setMessagePresenter(this);
}

ShownMessages::~ShownMessages()
{
    setMessagePresenter(m_previous);
}

int ShownMessages::present(const MessageRequest &request)
{
    const int answer = m_script.present(request);
    if (request.modeless) {
        m_boxes.present(request);
        return answer;
    }
    QTimer::singleShot(0, qApp, [this, answer, text = request.text] {
        QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box && box->text() == text) << "the box is not up: " << text.toStdString();
        if (m_whileOpen)
            m_whileOpen();
        ASSERT_TRUE(box) << "the box went while it was read: " << text.toStdString();
        const QList<QAbstractButton *> buttons = box->buttons();
        for (QAbstractButton *button : buttons) {
            if (resultOf(button->text()) == answer) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button for the answer " << answer << " in " << text.toStdString();
        box->reject();
    });
    const int shown = m_boxes.present(request);
    EXPECT_EQ(shown, answer) << request.text.toStdString();
    return answer;
}

int ShownMessages::closeNotices()
{
    int closed = 0;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *box = qobject_cast<QMessageBox *>(window);
        if (!box || !box->isVisible() || box->windowModality() != Qt::NonModal)
            continue;
        if (QAbstractButton *ok = box->buttons().value(0)) { // a notice offers OK alone
            ok->click();
            ++closed;
        }
    }
    return closed;
}
