#include "instruments/LoggerProgramming.h"

#include "common/DeviceLink.h"
#include "common/TextForms.h"
#include "platform/Clock.h"

#include <QTimer>

namespace {

QByteArray text(const QString &s)
{
    return s.toLatin1();
}

LoggerProgramming::Step send(std::function<QByteArray()> command)
{
    return {LoggerProgramming::Step::Send, 0, std::move(command)};
}

LoggerProgramming::Step wait(int ms)
{
    return {LoggerProgramming::Step::Wait, ms, {}};
}

LoggerProgramming::Step progress(int percent)
{
    return {LoggerProgramming::Step::Progress, percent, {}};
}

} // namespace

QString LoggerProgramming::logFileName(const QDate &startDate, const QTime &startTime)
{
    return startDate.toString(QStringLiteral("dd_MM_yyyy")) + QLatin1Char('-') +
           startTime.toString(QStringLiteral("hh_mm")) + QStringLiteral(".log");
}

QString LoggerProgramming::boxDate(const QDate &date)
{
    static const char *const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (!date.isValid())
        return {};
    return QString::fromLatin1(Months[date.month() - 1]) + QLatin1Char(' ') +
           QStringLiteral("%1 %2").arg(date.day(), 2, 10, QLatin1Char('0')).arg(date.year(), 4, 10, QLatin1Char('0'));
}

QList<LoggerProgramming::Step> LoggerProgramming::steps(const LoggerProgram &p)
{
    QList<Step> steps = {
        send([on = p.loggerOn] {
            return text(QStringLiteral("|LoggerPrg|ST") +
                        (on ? QStringLiteral("LoggerON") : QStringLiteral("LoggerOFF")) + QStringLiteral("|UZ") +
                        TextForms::formatTime(Time()) + QLatin1Char('|'));
        }),
        wait(1500),
        progress(10),
        send([p] {
            return text(QStringLiteral("|LoggerPrg|SD") + TextForms::formatDate(p.startDate) + QStringLiteral("|SU") +
                        TextForms::formatTime(p.startTime) + QLatin1Char('|'));
        }),
        wait(1500),
        progress(20),
        send([p] {
            return text(QStringLiteral("|LoggerPrg|EU") + TextForms::formatTime(p.endTime) + QStringLiteral("|ED") +
                        TextForms::formatDate(p.endDate) + QLatin1Char('|'));
        }),
        wait(1500),
        progress(30),
        send([p] {
            return text(QStringLiteral("|LoggerPrg|IV") + p.interval + QStringLiteral("|DN") + p.fileName +
                        QLatin1Char('|'));
        }),
        progress(40),
        wait(1500),
        send([] { return text(QStringLiteral("|LoggerPrg|DT") + boxDate(Date()) + QLatin1Char('|')); }),
        wait(1500),
    };
    if (p.sms) {
        static const char *const Times[] = {"|LoggerPrg|SS|SR", "|LoggerPrg|SE|SR", "|LoggerPrg|SS|SE|SR"};
        const char *times = Times[qBound(0, p.smsTimes, 2)];
        steps += {
            progress(50),
            send([p, times] { return QByteArray(times) + text(p.phoneNumber) + '|'; }),
            wait(2000),
            progress(60),
            send([p] { return text(QStringLiteral("|LoggerPrg|SX") + p.smsText + QLatin1Char('|')); }),
            wait(3000),
        };
    }
    steps += {
        progress(70),
        send([] { return QByteArrayLiteral("|LoggerPrg|UE|"); }),
        progress(100),
    };
    return steps;
}

LoggerProgramming::LoggerProgramming(Sender sender, Scheduler scheduler)
    : m_send(std::move(sender))
    , m_schedule(std::move(scheduler))
{
    if (!m_schedule)
        m_schedule = [](int ms, std::function<void()> then) { QTimer::singleShot(ms, std::move(then)); };
}

void LoggerProgramming::start(const LoggerProgram &program)
{
    if (m_running)
        return;
    m_steps = steps(program);
    m_at = 0;
    m_running = true;
    next();
}

void LoggerProgramming::next()
{
    while (m_at < m_steps.size()) {
        const Step &step = m_steps.at(m_at++);
        switch (step.kind) {
        case Step::Progress:
            if (onProgress)
                onProgress(step.value);
            break;
        case Step::Send: {
            const QByteArray command = step.command();
            if (!m_send(command)) {
                m_running = false;
                if (onFinished)
                    onFinished(false, command);
                return;
            }
            break;
        }
        case Step::Wait:
            m_schedule(step.value, [this, alive = std::weak_ptr<bool>(m_alive)] {
                if (alive.lock())
                    next();
            });
            return;
        }
    }
    m_running = false;
    DeviceLink.DeviceConnected = false;
    DeviceLink.BoxLoggerActive = true;
    if (onFinished)
        onFinished(true, {});
}
