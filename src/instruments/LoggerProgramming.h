#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <memory>

// What the box settings window programs into the box's data logger.
struct LoggerProgram {
    bool loggerOn = false;
    QTime startTime;
    QTime endTime;
    QDate startDate;
    QDate endDate;
    QString interval; // seconds, as entered
    QString fileName; // see logFileName()
    bool sms = false;
    int smsTimes = 0; // 0 at the start of the test, 1 when it is done, 2 both
    QString phoneNumber;
    QString smsText;
};

// The programming of the box's logger: a fixed sequence of "|LoggerPrg|" commands with pauses
// between them, which the box needs to take each one in. The pauses are timers, not sleeps, so
// the window stays responsive and the socket sends while the sequence waits.
class LoggerProgramming {
public:
    // "dd_MM_yyyy-hh_mm.log" of the start of recording.
    static QString logFileName(const QDate &startDate, const QTime &startTime);
    // "MMM dd yyyy" with English month abbreviations whatever the locale ("Mar 05 2021"), the
    // form the box's clock takes.
    static QString boxDate(const QDate &date);

    struct Step {
        enum Kind { Send, Wait, Progress } kind;
        int value = 0;                       // milliseconds to wait, or percent
        std::function<QByteArray()> command; // built when it is sent, so clock and date are current
    };
    // The steps for `program`; the clock and date of the commands come from the program's clock.
    static QList<Step> steps(const LoggerProgram &program);

    // Sends one block; false when it could not be sent.
    using Sender = std::function<bool(const QByteArray &)>;
    // Calls `then` after `ms` milliseconds on this thread.
    using Scheduler = std::function<void(int ms, std::function<void()> then)>;

    explicit LoggerProgramming(Sender sender, Scheduler scheduler = {});

    // Runs the steps. On success DeviceLink.DeviceConnected is cleared and BoxLoggerActive set;
    // a failed send ends the sequence there and changes neither.
    void start(const LoggerProgram &program);
    bool running() const { return m_running; }

    std::function<void(int percent)> onProgress;
    // ok, and on failure the command that could not be sent.
    std::function<void(bool ok, const QByteArray &failed)> onFinished;

private:
    void next();

    Sender m_send;
    Scheduler m_schedule;
    QList<Step> m_steps;
    qsizetype m_at = 0;
    bool m_running = false;
    // Lets a pause that ends after this object is gone do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
