#pragma once

#include <QString>
#include <functional>

// Message boxes of the program. Every box goes through MessageDlg or ShowMessage, which hand
// it to the installed presenter: the widgets layer shows a real box, tests answer from a
// script and record what was asked.

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

enum MsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
};
using MsgDlgButtons = unsigned;
constexpr MsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr MsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr MsgDlgButtons mbOKCancel = mbOK | mbCancel;

enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

class WithdrawableQuestion;

struct MessageRequest {
    QString text;
    MsgDlgType type = MsgDlgType::Custom;
    MsgDlgButtons buttons = mbOK;
    bool plain = false;    // a plain message box (ShowMessage) with the program's title
    QString caption;       // a title of its own; empty for the type's usual title
    bool modeless = false; // shown without waiting for the user (MessageNotice)
    // Set when the asker may close the box from code.
    WithdrawableQuestion *question = nullptr;
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Shows the box and returns the modal result of the button chosen.
    virtual int present(const MessageRequest &request) = 0;
};

// Installs a presenter; nullptr goes back to the fallback, which writes the text to the
// log and answers Cancel, No or OK (the first of these the box offers). The caller keeps
// ownership.
void setMessagePresenter(MessagePresenter *presenter);
MessagePresenter *messagePresenter();

int MessageDlg(const QString &text, MsgDlgType type, MsgDlgButtons buttons);
void ShowMessage(const QString &text);
// A box with an OK button that is shown without waiting for the user: the caller goes on at
// once. For messages raised inside the device polling or a device's receive handler, which must
// keep running while the box is open.
void MessageNotice(const QString &text, MsgDlgType type);
// A box with a title of its own.
int MessageBoxWithCaption(const QString &text, const QString &caption, MsgDlgType type, MsgDlgButtons buttons);

// A question that its asker closes from code when what it asks about has gone while it stands
// open (a run that ended on its own): an answer given afterwards would act on nothing. One
// question at a time.
class WithdrawableQuestion {
public:
    // Shows the box as MessageDlg does; mrNone when it was withdrawn before it was answered.
    int ask(const QString &text, MsgDlgType type, MsgDlgButtons buttons);
    // Closes the open box (as if cancelled, the box itself goes the usual way); nothing when
    // none is open.
    void withdraw();
    bool isOpen() const { return m_open; }

    // For presenters: how the box shown for ask() is closed from code; false when it had been
    // answered already (its answer stands).
    void setCloser(std::function<bool()> close) { m_close = std::move(close); }

private:
    bool m_open = false;
    bool m_withdrawn = false;
    std::function<bool()> m_close;
};
