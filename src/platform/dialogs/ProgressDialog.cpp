#include "platform/dialogs/ProgressDialog.h"

#include <QLabel>
#include <QProgressBar>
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
