#pragma once

#include "testrun/RecordFieldSource.h"

#include <QMap>

class QWidget;

// The record writer's view of a test window: its controls and those of the dialogs it works
// with, found by objectName. Line edits, combo boxes, labels, memos and date pickers are read.
class WindowFieldSource final : public RecordFieldSource {
public:
    explicit WindowFieldSource(QWidget *window);

    // Makes the controls of `dialog` reachable as "<instanceName>.<control>"
    // ("WasserzugabeFORM.EditWasserzugabe").
    void addDialog(const QString &instanceName, QWidget *dialog);
    // A text the window holds outside its controls, read under `name` like an edit's text.
    void addText(const QString &name, const QString &text);

    bool has(const QString &name) const override;
    QString text(const QString &name) const override;
    int itemIndex(const QString &name) const override;
    QDate date(const QString &name) const override;

    // The control itself; nullptr when there is none of that name.
    QWidget *control(const QString &name) const { return find(name); }

private:
    QWidget *find(const QString &name) const;

    QWidget *m_window;
    QMap<QString, QWidget *> m_dialogs;
    QMap<QString, QString> m_texts;
};
