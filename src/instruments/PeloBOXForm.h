#pragma once

#include "instruments/LoggerProgramming.h"

#include <QDialog>
#include <functional>
#include <memory>

class BoxTelnetLink;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressDialog;
class QPushButton;
class QScrollArea;
class QTimeEdit;

// The box settings window ("PeloBOX Einstellungen"): programs the box's data logger, when it
// records, at which interval, under which file name, and whether it sends SMS. Created once; its
// switches and entries keep their state between openings.
class TPeloBOXForm : public QDialog {
    Q_OBJECT
public:
    explicit TPeloBOXForm(QWidget *parent = nullptr);
    ~TPeloBOXForm() override;

    // The box's Telnet client; without one set here, the device link's.
    void setLink(BoxTelnetLink *link) { m_link = link; }
    // The pauses of the programming (tests shorten them).
    void setScheduler(LoggerProgramming::Scheduler scheduler);

    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void ToggleSwitch1Click();
    void ToggleSwitch2Click();
    void ToggleSwitch3Click();
    // The programming is under way.
    bool transferRunning() const;

    QScrollArea *ScrollBox1 = nullptr;
    QCheckBox *ToggleSwitch3 = nullptr; // logger on
    QTimeEdit *DateTimePicker1 = nullptr;
    QTimeEdit *DateTimePicker2 = nullptr;
    QDateEdit *DateTimePicker3 = nullptr;
    QDateEdit *DateTimePicker4 = nullptr;
    QLineEdit *LabeledEdit4 = nullptr;  // interval in seconds
    QComboBox *ComboBox3 = nullptr;     // number of probes
    QLineEdit *LabeledEdit8 = nullptr;  // log file name
    QCheckBox *ToggleSwitch1 = nullptr; // SMS
    QLineEdit *LabeledEdit3 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QCheckBox *ToggleSwitch2 = nullptr; // e-mail
    QLineEdit *LabeledEdit7 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QPushButton *Button2 = nullptr;
    QLineEdit *LabeledEdit9 = nullptr;
    QLineEdit *LabeledEdit10 = nullptr;
    QLineEdit *LabeledEdit11 = nullptr;
    QLineEdit *LabeledEdit12 = nullptr;
    QLineEdit *LabeledEdit13 = nullptr;
    QLineEdit *LabeledEdit14 = nullptr; // service code
    QPushButton *Button3 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button1 = nullptr;
    QProgressDialog *JvProgressDialog1 = nullptr;

    // The service code that unlocks the provider fields: [System] PeloBOXServicecode, 7319 by default.
    static const QString ServiceCodeKey;
    static const QString DefaultServiceCode;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    BoxTelnetLink *link() const;
    void setGroupEnabled(const QList<QWidget *> &fields, bool enabled);
    void finishTransfer(bool ok, const QByteArray &failed);

    BoxTelnetLink *m_link = nullptr;
    LoggerProgramming::Scheduler m_scheduler;
    std::unique_ptr<LoggerProgramming> m_programming;
    QList<QWidget *> m_loggerFields, m_smsFields, m_mailFields;
};

extern TPeloBOXForm *PeloBOXForm;
