#include "platform/dialogs/QtMessagePresenter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Width of the title bar's icon and buttons beside the caption, as window managers draw them.
constexpr int kTitleBarControls = 160;

// Plain boxes and notices offer OK alone.
MsgDlgButtons shownButtons(const MessageRequest &request)
{
    return request.plain || request.modeless || request.buttons == 0 ? mbOK : request.buttons;
}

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
{
    if (m_applicationTitle.isEmpty())
        m_applicationTitle = QApplication::applicationName();
}

void QtMessagePresenter::showNotice(const MessageRequest &request)
{
    // A device reports the same fault on every tick until it is back: one box is enough.
    m_notices.removeIf([](const QPointer<QMessageBox> &box) { return box.isNull(); });
    for (const QPointer<QMessageBox> &open : std::as_const(m_notices)) {
        if (open->isVisible() && open->text() == request.text)
            return;
    }
    // A modal window blocks every window that is not its own: a notice belongs to the modal window
    // open now, so that it stands above it and its OK answers.
    QWidget *owner = QApplication::activeModalWidget();
    auto *box = new QMessageBox(owner ? owner : QApplication::activeWindow());
    box->setWindowModality(Qt::NonModal);
    fill(*box, request);
    QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
    m_notices.append(box);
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
    QMessageBox box(QApplication::activeWindow());
    const QList<QPair<QAbstractButton *, int>> results = fill(box, request);
    box.exec();
    for (const auto &entry : results) {
        if (box.clickedButton() == entry.first)
            return entry.second;
    }
    const MsgDlgButtons buttons = shownButtons(request);
    return buttons & mbCancel ? mrCancel : (buttons & mbNo ? mrNo : mrOk);
}
