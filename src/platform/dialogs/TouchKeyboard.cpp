#include "platform/dialogs/TouchKeyboard.h"

#include "common/AppSettings.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace {
const QString Rows[] = {QStringLiteral("1234567890ß"), QStringLiteral("qwertzuiopü"), QStringLiteral("asdfghjklöä"),
                        QStringLiteral("yxcvbnm,.-@")};
}

TTouchKeyboard::TTouchKeyboard(QWidget *parent, Layout layout)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setSpacing(4);
    if (layout == Layout::Numeric)
        buildNumeric(grid);
    else
        buildStandard(grid);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

TTouchKeyboard *TTouchKeyboard::forTablets(QWidget *window, Layout layout)
{
    auto *keyboard = new TTouchKeyboard(window, layout);
    keyboard->setObjectName(QStringLiteral("TouchKeyboard1"));
    keyboard->setGate([] { return AppSettings.IsTablet; });
    return keyboard;
}

void TTouchKeyboard::buildStandard(QGridLayout *grid)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < Rows[row].size(); ++column) {
            const QString text = Rows[row].mid(column, 1);
            addKey(grid, row, column, 1, text, 0, text);
        }
    }
    addKey(grid, 0, 11, 2, QStringLiteral("⌫"), Qt::Key_Backspace, QString());
    addKey(grid, 1, 11, 2, QStringLiteral("⏎"), Qt::Key_Return, QStringLiteral("\r"));
    addKey(grid, 2, 11, 2, QStringLiteral("←"), Qt::Key_Left, QString());
    addKey(grid, 3, 11, 2, QStringLiteral("→"), Qt::Key_Right, QString());
    m_shift = new QPushButton(QStringLiteral("⇧"), this);
    m_shift->setCheckable(true);
    m_shift->setFocusPolicy(Qt::NoFocus);
    m_shift->setMinimumHeight(44);
    grid->addWidget(m_shift, 4, 0, 1, 2);
    connect(m_shift, &QPushButton::toggled, this, &TTouchKeyboard::setShifted);
    addKey(grid, 4, 2, 9, QStringLiteral("Leertaste"), Qt::Key_Space, QStringLiteral(" "));
    addHideKey(grid, 4, 11, 2);
}

void TTouchKeyboard::buildNumeric(QGridLayout *grid)
{
    const QString pad[] = {QStringLiteral("789"), QStringLiteral("456"), QStringLiteral("123"), QStringLiteral(",0.")};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QChar key = pad[row].at(column);
            // Digits, comma and point have the key codes of their characters.
            addKey(grid, row, column, 1, key, key.unicode(), key);
        }
    }
    addKey(grid, 0, 3, 1, QStringLiteral("⌫"), Qt::Key_Backspace, QString());
    addKey(grid, 1, 3, 1, QStringLiteral("←"), Qt::Key_Left, QString());
    addKey(grid, 2, 3, 1, QStringLiteral("→"), Qt::Key_Right, QString());
    addHideKey(grid, 3, 3, 1);
}

void TTouchKeyboard::addHideKey(QGridLayout *grid, int row, int column, int span)
{
    auto *close = new QPushButton(QStringLiteral("Ausblenden"), this);
    close->setFocusPolicy(Qt::NoFocus);
    close->setMinimumHeight(44);
    grid->addWidget(close, row, column, 1, span);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

void TTouchKeyboard::addKey(QGridLayout *grid, int row, int column, int span, const QString &caption, int key,
                            const QString &text)
{
    auto *button = new QPushButton(caption, this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(44, 44);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid->addWidget(button, row, column, 1, span);
    if (key == 0) {
        m_letters.append(button);
        connect(button, &QPushButton::clicked, this, [this, button] {
            const QString typed = button->text();
            typeKey(0, typed);
            if (m_shift && m_shift->isChecked())
                m_shift->setChecked(false);
        });
    } else {
        connect(button, &QPushButton::clicked, this, [this, key, text] { typeKey(key, text); });
    }
}

void TTouchKeyboard::setShifted(bool shifted)
{
    for (QPushButton *letter : m_letters) {
        const QString text = letter->text();
        // "ß" has no single upper-case letter on a German keyboard; it stays.
        if (text != QStringLiteral("ß"))
            letter->setText(shifted ? text.toUpper() : text.toLower());
    }
}

void TTouchKeyboard::typeKey(int key, const QString &text)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return;
    const int code = key != 0 ? key : (text.size() == 1 && text.at(0).isLetter() ? text.at(0).toUpper().unicode() : 0);
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void TTouchKeyboard::showOnDoubleClick(QWidget *field)
{
    m_showers.append(field);
    field->installEventFilter(this);
}

void TTouchKeyboard::hideOnClick(QWidget *area)
{
    m_hiders.append(area);
    area->installEventFilter(this);
}

void TTouchKeyboard::hideOnFocus(QWidget *field)
{
    m_focusHiders.append(field);
    field->installEventFilter(this);
}

bool TTouchKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (m_showers.contains(widget) && gateOpen())
            show();
        break;
    case QEvent::MouseButtonPress:
        if (m_hiders.contains(widget) && gateOpen())
            hide();
        break;
    case QEvent::FocusIn:
        if (m_focusHiders.contains(widget) && gateOpen())
            hide();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
