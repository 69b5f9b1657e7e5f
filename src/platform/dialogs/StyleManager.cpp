#include "platform/dialogs/StyleManager.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace StyleManager {

QStringList styleNames()
{
    QStringList names = QStyleFactory::keys();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString activeStyleName()
{
    const QString active = QApplication::style() ? QApplication::style()->name() : QString();
    // QStyle::name() is lower case; show the name as the list spells it.
    for (const QString &name : styleNames()) {
        if (name.compare(active, Qt::CaseInsensitive) == 0)
            return name;
    }
    return active;
}

bool trySetStyle(const QString &name)
{
    if (!QStyleFactory::keys().contains(name, Qt::CaseInsensitive) || !QApplication::setStyle(name)) {
        MessageDlg(QStringLiteral("Der Stil \"%1\" kann nicht angewendet werden.").arg(name), MsgDlgType::Error, mbOK);
        return false;
    }
    return true;
}

} // namespace StyleManager
