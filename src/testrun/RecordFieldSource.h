#pragma once

#include <QDate>
#include <QMap>
#include <QString>

// What the record writer reads of a test window: its controls, found by objectName. Controls of
// the dialogs a window works with carry the dialog's instance name in front, as in
// "WasserzugabeFORM.EditWasserzugabe" or "Sonden_Form.EditTyp1".
class RecordFieldSource {
public:
    virtual ~RecordFieldSource() = default;

    // Whether the window has a control of that name.
    virtual bool has(const QString &name) const = 0;
    // An edit's text; for a combo box the text of its chosen item (empty when none).
    virtual QString text(const QString &name) const = 0;
    // A combo box's chosen item, -1 when nothing is chosen.
    virtual int itemIndex(const QString &name) const = 0;
    // A date picker's date.
    virtual QDate date(const QString &name) const = 0;
};

// A field source held in maps: what tests and stored records hand the writer.
class MapFieldSource final : public RecordFieldSource {
public:
    void setText(const QString &name, const QString &text) { m_texts.insert(name, text); }
    void setItemIndex(const QString &name, int index) { m_indexes.insert(name, index); }
    void setDate(const QString &name, const QDate &date) { m_dates.insert(name, date); }
    void remove(const QString &name);

    bool has(const QString &name) const override;
    QString text(const QString &name) const override { return m_texts.value(name); }
    int itemIndex(const QString &name) const override { return m_indexes.value(name, -1); }
    QDate date(const QString &name) const override { return m_dates.value(name); }

private:
    QMap<QString, QString> m_texts;
    QMap<QString, int> m_indexes;
    QMap<QString, QDate> m_dates;
};
