#include "app/DebugFORM.h"

#include "app/DebugLog.h"
#include "app/HauptSeite.h"
#include "platform/dialogs/FormBinder.h"
#include "platform/dialogs/NamedWidgets.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>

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
}

TDebugFORM::~TDebugFORM()
{
    DebugLog::setListener({});
}

void TDebugFORM::setVisible(bool visible)
{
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
