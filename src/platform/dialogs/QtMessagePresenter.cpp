#include "platform/dialogs/QtMessagePresenter.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace {

// Width of the title bar's icon and buttons beside the caption, as window managers draw them.
constexpr int kTitleBarControls = 160;

// Plain boxes and notices offer OK alone.
MsgDlgButtons shownButtons(const MessageRequest &request)
{
    return request.plain || request.modeless || request.buttons == 0 ? mbOK : request.buttons;
}

// Passes on what tells that the topmost modal window changed: a window blocked by a modal window
// opened over it, a modal window hidden (and so off Qt's list of modal windows).
class ModalWatch final : public QObject {
public:
    explicit ModalWatch(std::function<void(QWindow *blocked)> changed)
        : m_changed(std::move(changed))
    {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->installEventFilter(this);
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (!object->isWindowType())
            return false;
        auto *window = static_cast<QWindow *>(object);
        if (event->type() == QEvent::WindowBlocked)
            m_changed(window);
        else if (event->type() == QEvent::Hide && window->modality() != Qt::NonModal)
            m_changed(nullptr);
        return false;
    }

private:
    std::function<void(QWindow *)> m_changed;
};

} // namespace

int QtMessagePresenter::captionWidth(const QString &caption)
{
    // Window managers draw captions in a bold face, often a little larger than the text's.
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarControls;
}

QtMessagePresenter::QtMessagePresenter(QString applicationTitle)
    : m_applicationTitle(std::move(applicationTitle))
    , m_modalWatch(std::make_unique<ModalWatch>([this](QWindow *blocked) {
        if (!blocked || isNotice(blocked))
            followModal();
    }))
{
    if (m_applicationTitle.isEmpty())
        m_applicationTitle = QApplication::applicationName();
}

QtMessagePresenter::~QtMessagePresenter()
{
    m_modalWatch.reset();
    for (const QPointer<QMessageBox> &notice : std::as_const(m_notices))
        delete notice.data();
}

bool QtMessagePresenter::isNotice(const QWindow *window) const
{
    return window && std::any_of(m_notices.cbegin(), m_notices.cend(), [window](const QPointer<QMessageBox> &notice) {
               return notice && notice->windowHandle() == window;
           });
}

QWidget *QtMessagePresenter::owner() const
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    QWidget *active = QApplication::activeWindow();
    return active && isNotice(active->windowHandle()) ? nullptr : active;
}

void QtMessagePresenter::followModal()
{
    // Qt blocks a window unless it is the topmost modal window or transient for it, directly or
    // through other windows.
    QWindow *topmost = QGuiApplication::modalWindow();
    for (const QPointer<QMessageBox> &notice : std::as_const(m_notices)) {
        QWindow *window = notice ? notice->windowHandle() : nullptr;
        if (!window || window->transientParent() == topmost)
            continue;
        window->setTransientParent(topmost);
        // The window system learns of the new owner only when the notice is shown anew, once the
        // modal window is up: then the notice stands above it, and the keyboard stays with the
        // modal window.
        QTimer::singleShot(0, notice, [box = notice.data()] {
            if (!box->isVisible())
                return;
            box->setAttribute(Qt::WA_ShowWithoutActivating);
            box->hide();
            box->show();
            box->setAttribute(Qt::WA_ShowWithoutActivating, false);
        });
    }
}

void QtMessagePresenter::showNotice(const MessageRequest &request)
{
    // A device reports the same fault on every tick until it is back: one box is enough.
    m_notices.removeIf([](const QPointer<QMessageBox> &box) { return box.isNull(); });
    for (const QPointer<QMessageBox> &open : std::as_const(m_notices)) {
        if (open->isVisible() && open->text() == request.text)
            return;
    }
    auto *box = new QMessageBox;
    box->setWindowModality(Qt::NonModal);
    // An open notice does not keep the program running once its main window is closed.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    fill(*box, request);
    QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
    m_notices.append(box);
    box->winId();
    if (QWidget *over = owner())
        box->windowHandle()->setTransientParent(over->windowHandle());
    box->show();
}

QList<QPair<QAbstractButton *, int>> QtMessagePresenter::fill(QMessageBox &box, const MessageRequest &request) const
{
    box.setText(request.text);
    if (request.plain) {
        box.setWindowTitle(m_applicationTitle);
        box.setIcon(QMessageBox::NoIcon);
    } else {
        switch (request.type) {
        case MsgDlgType::Warning:
            box.setWindowTitle(QStringLiteral("Warnung"));
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgDlgType::Error:
            box.setWindowTitle(QStringLiteral("Fehler"));
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgDlgType::Information:
            box.setWindowTitle(QStringLiteral("Information"));
            box.setIcon(QMessageBox::Information);
            break;
        case MsgDlgType::Confirmation:
            box.setWindowTitle(QStringLiteral("Bestätigen"));
            box.setIcon(QMessageBox::Question);
            break;
        case MsgDlgType::Custom:
            box.setWindowTitle(m_applicationTitle);
            break;
        }
    }

    if (!request.caption.isEmpty())
        box.setWindowTitle(request.caption);

    struct Choice {
        MsgDlgBtn button;
        const char *text;
        QMessageBox::ButtonRole role;
        int result;
    };
    static const Choice choices[] = {
        {mbYes, "&Ja", QMessageBox::YesRole, mrYes},
        {mbNo, "&Nein", QMessageBox::NoRole, mrNo},
        {mbOK, "OK", QMessageBox::AcceptRole, mrOk},
        {mbCancel, "Abbrechen", QMessageBox::RejectRole, mrCancel},
        {mbAbort, "&Abbrechen", QMessageBox::DestructiveRole, mrAbort},
        {mbRetry, "&Wiederholen", QMessageBox::ActionRole, mrRetry},
        {mbIgnore, "&Ignorieren", QMessageBox::ActionRole, mrIgnore},
    };
    const MsgDlgButtons buttons = shownButtons(request);
    QList<QPair<QAbstractButton *, int>> results;
    for (const Choice &choice : choices) {
        if (buttons & choice.button)
            results.append({box.addButton(QString::fromUtf8(choice.text), choice.role), choice.result});
    }
    // A box narrower than its caption gets the caption cut off by the window manager.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        grid->addItem(new QSpacerItem(captionWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return results;
}

int QtMessagePresenter::present(const MessageRequest &request)
{
    if (request.modeless) {
        showNotice(request);
        return mrOk;
    }
    QMessageBox box(owner());
    const QList<QPair<QAbstractButton *, int>> results = fill(box, request);
    // Closed from code it ends its loop as a cancelled box does; it is deleted as every box is,
    // when this call returns. A box already answered keeps its answer.
    if (request.question)
        request.question->setCloser([&box] {
            if (!box.isVisible())
                return false;
            box.done(QDialog::Rejected);
            return true;
        });
    box.exec();
    if (request.question)
        request.question->setCloser({});
    for (const auto &entry : results) {
        if (box.clickedButton() == entry.first)
            return entry.second;
    }
    const MsgDlgButtons buttons = shownButtons(request);
    return buttons & mbCancel ? mrCancel : (buttons & mbNo ? mrNo : mrOk);
}
