#include "platform/dialogs/ProgressDialog.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TJvProgressDialog::TJvProgressDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    , m_label(new QLabel(this))
    , m_bar(new QProgressBar(this))
{
    setModal(false);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    setMinimumWidth(360);
}

void TJvProgressDialog::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TJvProgressDialog::setText(const QString &text)
{
    m_label->setText(text);
}

QString TJvProgressDialog::text() const
{
    return m_label->text();
}

void TJvProgressDialog::setMaximum(int maximum)
{
    m_bar->setMaximum(maximum);
}

int TJvProgressDialog::maximum() const
{
    return m_bar->maximum();
}

void TJvProgressDialog::setPosition(int position)
{
    m_bar->setValue(position);
}

int TJvProgressDialog::position() const
{
    return m_bar->value();
}

void TJvProgressDialog::setVisible(bool visible)
{
    // Its owner may be a window that is not shown (the air window's dialog serves the start-up
    // of the main window); it then stands in the middle of the active window or of the screen,
    // where the messages of the same work appear, instead of over the hidden owner.
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (visible && (!owner || !owner->isVisible())) {
        adjustSize();
        QWidget *active = QApplication::activeWindow();
        const QRect area = active && active != this ? active->geometry() : screen()->availableGeometry();
        move(area.center() - rect().center());
    }
    QDialog::setVisible(visible);
}
