#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

// A small on-screen key pad of our own. Its keys never take the focus: each one types into the
// widget that has the focus, as a hardware key would. A window places it below its content; it
// starts hidden.
//
// The window says which fields bring it up and which areas send it away; both take effect only
// while the gate says so (on tablets), and hide() always works.
class TTouchKeyboard : public QWidget {
    Q_OBJECT
public:
    enum class Layout {
        Standard, // letters, digits, space and shift
        Numeric,  // digits, decimal comma and point: for fields that take numbers
    };
    explicit TTouchKeyboard(QWidget *parent = nullptr, Layout layout = Layout::Standard);
    // The keyboard "TouchKeyboard1" of `window`, whose triggers act on tablets only.
    static TTouchKeyboard *forTablets(QWidget *window, Layout layout);

    // Decides whether the triggers below act; by default they always do.
    void setGate(std::function<bool()> gate) { m_gate = std::move(gate); }

    // A double click into `field` shows the keyboard.
    void showOnDoubleClick(QWidget *field);
    // A click on `area` (or on a part of it that does not use the click itself) hides it.
    void hideOnClick(QWidget *area);
    // Entering `field` (a drop-down list, say) hides it.
    void hideOnFocus(QWidget *field);

    // Sends the key as if it was typed into the focused widget.
    void typeKey(int key, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addKey(class QGridLayout *grid, int row, int column, int span, const QString &caption, int key,
                const QString &text);
    void buildStandard(QGridLayout *grid);
    void buildNumeric(QGridLayout *grid);
    void addHideKey(QGridLayout *grid, int row, int column, int span);
    void setShifted(bool shifted);
    bool gateOpen() const { return !m_gate || m_gate(); }

    std::function<bool()> m_gate;
    QList<QWidget *> m_showers;
    QList<QWidget *> m_hiders;
    QList<QWidget *> m_focusHiders;
    QList<QPushButton *> m_letters;
    QPushButton *m_shift = nullptr;
};
