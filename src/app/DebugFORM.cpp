#include "app/DebugFORM.h"

#include "app/HauptSeite.h"
#include "common/DebugLog.h"
#include "platform/dialogs/FormBinder.h"
#include "platform/dialogs/NamedWidgets.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWindow>
#include <algorithm>

TDebugFORM *DebugFORM = nullptr;

TDebugFORM::TDebugFORM(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("DebugFORM"));
    setWindowTitle(QStringLiteral("DEBUG"));
    resize(520, 400);
    auto *layout = new QHBoxLayout(this);
    Memo1 = named<QPlainTextEdit>(this, QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Narrow enough for its place beside the middle of a small screen.
    Memo1->setMinimumWidth(60);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Memo1, 1);
    auto *panel = new QWidget(this);
    panel->setFixedWidth(90);
    auto *panelLayout = new QVBoxLayout(panel);
    Label1 = named<QLabel>(panel, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    panelLayout->addWidget(Label1);
    panelLayout->addStretch();
    layout->addWidget(panel);

    Memo1->setPlainText(DebugLog::lines().join(QLatin1Char('\n')));
    DebugLog::setListener([this](const QStringList &lines) { Memo1->setPlainText(lines.join(QLatin1Char('\n'))); });
    Label1->setText(DebugLog::label());
    DebugLog::setLabelListener([this](const QString &text) { Label1->setText(text); });
}

TDebugFORM::~TDebugFORM()
{
    DebugLog::setListener({});
    DebugLog::setLabelListener({});
}

QRect TDebugFORM::placeFor(const QRect &available, int clearTop, const QMargins &frame)
{
    // The start-up's progress and its messages stand in a band of about 640 pixels in the middle.
    const int width = std::min(480, (available.width() - 640) / 2) - frame.left() - frame.right();
    const int top = std::clamp(clearTop, available.top(), available.top() + available.height() / 2) + frame.top();
    const int height = std::min(420, available.bottom() + 1 - frame.bottom() - top);
    return QRect(available.right() + 1 - frame.right() - width, top, width, height);
}

void TDebugFORM::setVisible(bool visible)
{
    if (visible && !m_placed) {
        m_placed = true;
        QScreen *screen = HauptForm ? HauptForm->screen() : QGuiApplication::primaryScreen();
        const QRect available = screen->availableGeometry();
        int clearTop = available.top() + available.height() / 4;
        if (HauptForm && HauptForm->isVisible())
            clearTop = HauptForm->GridPanel1->mapToGlobal(QPoint(0, 0)).y();
        // Before its first show the window manager's frame is unknown; room for a usual one.
        const QMargins known = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        const QMargins frame = known.isNull() ? QMargins(8, 36, 8, 8) : known;
        QRect place = placeFor(available, clearTop, frame);
        // A screen too small for the band keeps the window's least width, still whole on it.
        place.setLeft(place.right() + 1 - std::max(place.width(), minimumSizeHint().width()));
        setGeometry(place);
    }
    // On top of every window while the debug log is in use, without moving or resizing it.
    if (visible && HauptForm && HauptForm->debug && !(windowFlags() & Qt::WindowStaysOnTopHint)) {
        const QRect before = geometry();
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        setGeometry(before);
    }
    QDialog::setVisible(visible);
}

void logMissingControls()
{
    FormBinder::setMissingControlHandler([](const QWidget *window, const QString &name) {
        DebugLog::add(QStringLiteral("Steuerelement fehlt.........: ") + window->objectName() + QLatin1Char('.') +
                      name);
    });
}
