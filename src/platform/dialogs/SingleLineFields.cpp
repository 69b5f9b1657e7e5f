#include "platform/dialogs/SingleLineFields.h"

#include "common/LineBreaks.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>

namespace {

// Accepts every text, with its line breaks turned into blanks.
class OneLineValidator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        if (std::any_of(input.cbegin(), input.cend(), LineBreaks::isBreak)) {
            pos = int(LineBreaks::toBlanks(input.left(pos)).size());
            input = LineBreaks::toBlanks(input);
        }
        return Acceptable;
    }
};

// Gives every line edit without a check of its own the one-line check before it is first shown
// (a widget is polished then), whichever window or dialog made it.
class OneLineGuard final : public QObject {
public:
    explicit OneLineGuard(QObject *parent)
        : QObject(parent)
        , m_validator(new OneLineValidator(this))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && !edit->validator())
                edit->setValidator(m_validator);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    OneLineValidator *m_validator;
};

} // namespace

void keepSingleLineFieldsOnOneLine(QApplication &app)
{
    app.installEventFilter(new OneLineGuard(&app));
}
