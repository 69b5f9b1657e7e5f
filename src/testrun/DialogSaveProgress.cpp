#include "testrun/DialogSaveProgress.h"

#include "platform/dialogs/ProgressDialog.h"

#include <QCoreApplication>

void DialogSaveProgress::show(const QString &caption)
{
    m_dialog->setCaption(caption);
    // The dialog may be shared with other work (the start-up's update check leaves its text).
    m_dialog->setText(QString());
    m_dialog->setMaximum(100);
    m_dialog->setPosition(0);
    m_dialog->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void DialogSaveProgress::setPosition(int position)
{
    m_dialog->setPosition(position);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void DialogSaveProgress::hide()
{
    m_dialog->hide();
}
