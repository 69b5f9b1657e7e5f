#include "instruments/BoxReceiver.h"

#include "common/BoxLogger.h"
#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "common/TestRun.h"
#include "common/TextForms.h"
#include "data/MeasurementSeries.h"
#include "instruments/BoxTelnetLink.h"
#include "instruments/PollerView.h"
#include "platform/Messages.h"

#include <utility>

const QString BoxReceiver::SynchronisedText = QStringLiteral("Status: Synchronisation abgeschlossen ...");

namespace {

bool isEndMarker(const QString &text)
{
    // A row of numbers, dates and times holds no "t": the cheap look spares every row the search
    // that ignores letter case.
    if (!text.contains(QLatin1Char('t')) && !text.contains(QLatin1Char('T')))
        return false;
    return text.contains(QStringLiteral("theend"), Qt::CaseInsensitive);
}

bool endsField(QChar c)
{
    return c.unicode() <= u' ';
}

} // namespace

BoxReceiver::BoxReceiver(BoxTelnetLink &link, PollerView &view, ValueForwarder &forwarder, Timers timers,
                         std::function<QSqlDatabase()> measurementDatabase,
                         std::function<QSqlDatabase()> recordDatabase)
    : m_link(link)
    , m_view(view)
    , m_forwarder(forwarder)
    , m_timers(std::move(timers))
    , m_database(std::move(measurementDatabase))
    , m_records(std::move(recordDatabase))
{
}

BoxReceiver::~BoxReceiver() = default;

QStringList BoxReceiver::splitFields(const QString &block)
{
    QStringList fields;
    fields.reserve(4); // a logged row's four, in one allocation
    const qsizetype n = block.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < n && endsField(block.at(i)))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        if (block.at(i) == QLatin1Char('"')) {
            // A quoted field: "" inside it stands for one quote; it runs to its closing quote.
            QString field;
            ++i;
            while (i < n) {
                if (block.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && block.at(i + 1) == QLatin1Char('"')) {
                        field.append(QLatin1Char('"'));
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.append(block.at(i++));
            }
            fields.append(field);
        } else {
            const qsizetype start = i;
            while (i < n && !endsField(block.at(i)) && block.at(i) != QLatin1Char('|'))
                ++i;
            fields.append(block.mid(start, i - start));
        }
        skipBlanks();
        if (i < n && block.at(i) == QLatin1Char('|')) {
            if (i + 1 == n)
                fields.append(QString()); // a closing "|" ends an empty last field
            ++i;
            skipBlanks();
        }
    }
    return fields;
}

void BoxReceiver::handleMessages(const QStringList &messages)
{
    // Rows of a transfer come by the thousand; one commit per read instead of one per row keeps
    // a long log fast, and what a read brought is on disk before the next read is handled.
    QSqlDatabase db;
    bool transaction = false;
    if (BoxLogger.DataPending) {
        db = m_database();
        transaction = db.isOpen() && db.transaction();
    }
    for (const QString &message : messages)
        ipwTelnet1DataIn(message);
    if (transaction && !db.commit())
        db.rollback();
    if (!m_keptApartNotice.isEmpty() && !BoxLogger.DataPending)
        MessageNotice(std::exchange(m_keptApartNotice, QString()), MsgDlgType::Information);
}

void BoxReceiver::ipwTelnet1DataIn(const QString &text)
{
    if (m_timers.pollingEnabled()) {
        LiveValues.RawReadingText = TextForms::fromDeviceDecimals(text);
        liveValueWhilePolling(splitFields(LiveValues.RawReadingText));
    }
    if (m_timers.runEnabled()) {
        LiveValues.RawReadingText = TextForms::fromDeviceDecimals(text);
        liveValueDuringRun(splitFields(LiveValues.RawReadingText));
    }
    if (BoxLogger.ListPending)
        directoryLine(text);
    if (BoxLogger.DataPending)
        dataRow(text);
}

void BoxReceiver::liveValueWhilePolling(const QStringList &fields)
{
    if (!fields.isEmpty()) {
        LiveValues.CurrentReading[1] = fields.at(0);
        if (fields.size() > 1)
            LiveValues.CurrentTemperature[1] = fields.at(1);
    }
    const QString shown = LiveValues.CurrentReading[1] + QStringLiteral(" mbar");
    m_view.setHeading(QStringLiteral("Aktueller Wasserdruck PeloBOX"));
    m_view.setMainDisplay(shown);
    m_view.setFloatingDisplay(shown);
    m_forwarder.forward(LiveValues.CurrentReading[1]);
}

void BoxReceiver::liveValueDuringRun(const QStringList &fields)
{
    QString &reading = LiveValues.CurrentReading[1];
    if (!reading.isEmpty()) {
        // Smoothing the rounded text would hold the reading while the pressure drifts slowly.
        const auto old = !m_smoothedText.isEmpty() && reading == m_smoothedText ? std::optional(m_smoothed)
                                                                                : TextForms::parseNumber(reading);
        const auto received = fields.isEmpty() ? std::nullopt : TextForms::parseNumber(fields.at(0));
        if (old && received) {
            m_smoothed = (3.0 * *old + *received) / 4.0;
            reading = m_smoothedText = TextForms::formatReading(m_smoothed);
            m_forwarder.forward(reading);
        }
    } else if (!fields.isEmpty()) {
        reading = fields.at(0);
    }
    // A value without a temperature leaves the last temperature standing.
    if (fields.size() > 1)
        LiveValues.CurrentTemperature[1] = fields.at(1);
}

void BoxReceiver::directoryLine(const QString &text)
{
    if (isEndMarker(text)) {
        BoxLogger.ListPending = false;
        m_link.setExpectingData(BoxLogger.DataPending);
        if (m_importView)
            m_importView->showSynchronised();
        if (!BoxLogger.DataPending)
            m_importView = nullptr;
        return;
    }
    if (m_importView)
        m_importView->addFileName(text);
}

void BoxReceiver::dataRow(const QString &text)
{
    if (isEndMarker(text)) {
        endTransfer();
        return;
    }
    QStringList fields = splitFields(text);
    // A row short of its four fields is no row of the log: what it lacks would be taken from the
    // row before, and it would be stored and listed at that row's date and time.
    if (fields.size() < 4)
        return;
    QString *targets[] = {&BoxLogger.RowValue, &BoxLogger.RowTemperature, &BoxLogger.RowDate, &BoxLogger.RowTime};
    for (int i = 0; i < 4; ++i)
        *targets[i] = std::move(fields[i]);
    // Moved, not copied: the texts are changed in place.
    BoxLogger.RowValue = TextForms::fromDeviceDecimals(std::move(BoxLogger.RowValue));
    BoxLogger.RowTemperature = TextForms::fromDeviceDecimals(std::move(BoxLogger.RowTemperature));
    storeRow();
}

void BoxReceiver::storeRow()
{
    // A row that fails on the way is dropped quietly; what was done before its failure stays.
    if (BoxLogger.TablePending && !createTable())
        return;
    const QString &time = BoxLogger.RowTime;
    const QString &value = BoxLogger.RowValue;
    if (m_importView) {
        const QString settlingEntry = time + QLatin1Char('|') + value;
        m_importView->addRow(settlingEntry, settlingEntry + QLatin1Char('|') + BoxLogger.RowTemperature);
    }
    const QTime timeOfDay = TextForms::parseTime(time);
    const auto mbar = TextForms::parseNumber(value);
    if (!timeOfDay.isValid() || !mbar)
        return;
    if (m_importView)
        m_importView->addCurvePoint(timeOfDay, *mbar);
    if (!m_writer)
        m_writer = std::make_unique<MeasurementSeries::RowWriter>(m_database(), m_table, true);
    m_writer->append({value, time, BoxLogger.RowDate, BoxLogger.RowTemperature});
}

bool BoxReceiver::createTable()
{
    const QDate date = TextForms::parseDate(BoxLogger.RowDate);
    if (!date.isValid())
        return false; // the next row tries again
    const QString name = MeasurementSeries::importTableName(date, BoxLogger.RowTime);
    // The box's time text becomes part of a name in statement text: a text that is not a time of
    // day is refused once, and the transfer stops rather than refusing every row after it.
    if (!MeasurementSeries::isValidTableName(name) || !TextForms::parseTime(BoxLogger.RowTime).isValid()) {
        breakTransfer(QStringLiteral("Ungültiger Name der Messreihe: ") + name);
        return false;
    }
    m_writer.reset(); // no statement of ours may hold a table that is dropped
    const std::optional<QString> made = MeasurementSeries::createImportTable(m_database(), m_records(), name);
    if (!made)
        return false;
    if (*made != name)
        m_keptApartNotice = QStringLiteral("Die Messreihe \"%1\" gehört zu einer gespeicherten Prüfung und bleibt "
                                           "erhalten.\r\nDie Loggerdaten wurden als Messreihe \"%2\" gespeichert.")
                                .arg(name, *made);
    m_table = *made;
    TestRun.Probes[1].CurrentMeasurementTable = *made;
    TestRun.RecordingStartTime = BoxLogger.RowTime;
    TestRun.Probes[1].RecordingStartMbar = BoxLogger.RowValue;
    BoxLogger.TablePending = false;
    return true;
}

void BoxReceiver::endTransfer()
{
    BoxLogger.DataPending = false;
    m_writer.reset();
    m_link.setExpectingData(BoxLogger.ListPending);
    LoggerImportView *view = m_importView;
    m_importView = nullptr;
    if (view) {
        view->showSynchronised();
        view->dataTransferComplete();
    }
}

void BoxReceiver::breakTransfer(const QString &message)
{
    const bool dataBroken = BoxLogger.DataPending;
    BoxLogger.ListPending = false;
    BoxLogger.DataPending = false;
    BoxLogger.TablePending = false;
    m_writer.reset();
    m_link.setExpectingData(false);
    m_keptApartNotice.clear(); // the message of the break says what counts
    // The rows that arrived stay stored, but no record may take the series for a complete one.
    if (dataBroken && !m_table.isEmpty() && TestRun.Probes[1].CurrentMeasurementTable == m_table)
        TestRun.Probes[1].CurrentMeasurementTable.clear();
    LoggerImportView *view = m_importView;
    m_importView = nullptr;
    // Told without waiting: the box's later messages keep arriving while the user reads it.
    MessageNotice(message, MsgDlgType::Error);
    if (view)
        view->transferBroken();
}

bool BoxReceiver::requestDirectory(LoggerImportView &view)
{
    if (!m_link.isConnected())
        return false;
    m_importView = &view;
    BoxLogger.ListPending = true;
    if (!m_link.send(QByteArrayLiteral("|LoggerRead|"))) {
        BoxLogger.ListPending = false;
        return false;
    }
    m_link.setExpectingData(true);
    return true;
}

bool BoxReceiver::requestLog(const QString &fileName, LoggerImportView &view)
{
    if (!m_link.isConnected())
        return false;
    m_importView = &view;
    m_table.clear();
    m_keptApartNotice.clear();
    m_writer.reset();
    BoxLogger.DataPending = true;
    BoxLogger.TablePending = true;
    if (!m_link.send(QByteArrayLiteral("|RD") + fileName.toLatin1() + QByteArrayLiteral("|"))) {
        BoxLogger.DataPending = false;
        BoxLogger.TablePending = false;
        return false;
    }
    m_link.setExpectingData(true);
    return true;
}

void BoxReceiver::connectionLost()
{
    // Whoever reads the box from now on (the polling, a run) finds it gone instead of going on
    // with its last value.
    DeviceLink.BoxConnected = false;
    DeviceLink.DeviceConnected = false;
    if (!BoxLogger.ListPending && !BoxLogger.DataPending)
        return;
    breakTransfer(BoxLogger.DataPending
                      ? QStringLiteral("Die Verbindung zur PeloBOX ist während der Übertragung abgebrochen.\r\n"
                                       "Die Messreihe ist unvollständig.")
                      : QStringLiteral("Die Verbindung zur PeloBOX ist während der Übertragung abgebrochen."));
}
