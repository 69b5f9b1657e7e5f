#pragma once

#include "common/FormState.h"
#include "standards/Feld.h"

#include <QString>

// Base of the small-plant and separator window logic. It plays the part of the window's
// event wiring: setting an edit's text from code runs the handler bound to that edit when the
// text actually changes (as typing does), and a field that cannot be read as a number stops
// the handler that was entered from outside with the conversion error box, keeping what was
// computed until then.
class KKAGIFormLogic {
public:
    explicit KKAGIFormLogic(FormState &form)
        : m_form(form)
    {
    }
    virtual ~KKAGIFormLogic() = default;

    FormState &form() { return m_form; }

    // The user changed an edit's text (typing, pasting): sets it and runs the edit's handler.
    void userTyped(const QString &name, const QString &text) { setEdit(name, text); }
    // Runs the handler bound to an edit whose new text is already in the form state (a window
    // that has just read its controls after a keystroke).
    void editTextChanged(const QString &name) { editChanged(name); }

protected:
    // Sets an edit's text; a change runs the handler bound to the edit.
    void setEdit(const QString &name, const QString &text);

    // The number in a field; a text that is not a finite number stops the handler.
    double number(const QString &name) const { return Feld::zahl(m_form, name); }
    bool filled(const QString &name) const { return Feld::gefuellt(m_form, name); }

    // Runs a handler as an entry point: only the outermost entry reports a conversion error.
    template <typename F> void entry(F &&handler)
    {
        // Edits that feed each other settle after one nested round; a deeper chain would be a
        // loop between handlers.
        if (m_depth >= maxDepth)
            return;
        ++m_depth;
        try {
            handler();
        } catch (const Feld::Fehler &error) {
            --m_depth;
            if (m_depth > 0)
                throw;
            showError(error.text);
            return;
        }
        --m_depth;
    }

    // The handler bound to an edit's change.
    virtual void editChanged(const QString &name) = 0;

    FormState &m_form;

private:
    static void showError(const QString &text);

    static constexpr int maxDepth = 16;
    int m_depth = 0;
};
