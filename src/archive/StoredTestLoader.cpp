#include "archive/StoredTestLoader.h"

#include "common/ArchiveState.h"
#include "common/DebugLog.h"
#include "common/Lookups.h"
#include "common/PhotoDecoding.h"
#include "common/ProbeInfo.h"
#include "data/Databases.h"
#include "platform/Messages.h"
#include "platform/dialogs/ProgressDialog.h"
#include "reports/ProtocolPictures.h"
#include "testwindows/PhotoSlots.h"
#include "testwindows/TestWindowBase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

namespace {

void advance(TJvProgressDialog &progress, int position)
{
    progress.setPosition(position);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// While a record is loaded, the window's handlers recompute from every value put in: a value
// they refuse would be refused by each of them in a box of its own. Their boxes are gathered
// here and told once, with what the loader itself has to tell; a question still reaches the user.
class GatheredMessages final : public MessagePresenter {
public:
    GatheredMessages()
        : m_previous(messagePresenter())
    {
        setMessagePresenter(this);
    }
    ~GatheredMessages() override { setMessagePresenter(m_previous); }
    GatheredMessages(const GatheredMessages &) = delete;
    GatheredMessages &operator=(const GatheredMessages &) = delete;

    int present(const MessageRequest &request) override
    {
        if (request.type == MsgDlgType::Confirmation || request.buttons != mbOK)
            return m_previous->present(request);
        if (!m_texts.contains(request.text))
            m_texts.append(request.text);
        return mrOk;
    }

    const QStringList &texts() const { return m_texts; }

private:
    MessagePresenter *m_previous;
    QStringList m_texts;
};

} // namespace

bool StoredTestLoader::run(ArchiveUse use, TJvProgressDialog &progress)
{
    m_progress = &progress;
    const auto loaded = qScopeGuard([this] { m_progress = nullptr; });
    progress.setPosition(0);
    progress.show();
    m_use = use;
    m_chartMissing = false;
    m_notes.clear();
    std::optional<GatheredMessages> gathered;
    try {
        beforeLoading(use);
        *m_kind.archiveEdit = true;
        // Only photos chosen after the loading are stored when the user saves.
        clearPhotos();
        const StoredRecord record =
            readStoredRecord(Databases.SQLConnection1.database(), m_kind.table, m_kind.keyColumn, SelectedProtocolId);
        const QStringList refused = m_kind.storedFields
                                        ? storedValueRefusals(record, m_kind.storedFields(),
                                                              [this](const QString &list) { return listItems(list); })
                                        : QStringList();
        if (!refused.isEmpty())
            throw StoredValueError(storedValueRefusalMessage(refused));
        gathered.emplace();
        clearWindow();
        transferColumns(record, use);
        loadProbe(record);
        if (use == ArchiveUse::Reopen) {
            loadPhotos(record, progress);
        } else {
            advance(progress, 20);
            advance(progress, 60);
        }
        loadClient(record);
        advance(progress, m_kind.clientProgress);
        fillPanels(record, use);
        rebuildChart(record, use);
        advance(progress, 90);
        advance(progress, 100);
        const QStringList notes = gathered->texts() + m_notes;
        gathered.reset();
        // The loading is done: the dialog would only stand over the window or the protocol's
        // own progress.
        progress.hide();
        if (!notes.isEmpty())
            MessageDlg(notes.join(QLatin1Char('\n')), MsgDlgType::Warning, mbOK);
        if (use == ArchiveUse::Reissue)
            return buildProtocol(record);
    } catch (const StoredValueError &error) {
        // What the handlers refused on the way tells why the loading ended.
        QStringList texts = gathered ? gathered->texts() : QStringList();
        gathered.reset();
        progress.hide();
        texts.append(error.message());
        MessageDlg(texts.join(QLatin1Char('\n')), MsgDlgType::Error, mbOK);
        return false;
    }
    openWindow();
    return true;
}

int StoredTestLoader::listItems(const QString &list) const
{
    const QWidget *window = listWindow();
    const auto *items = window ? window->findChild<QComboBox *>(list) : nullptr;
    return items ? items->count() : 0;
}

void StoredTestLoader::note(const QString &text)
{
    if (!m_notes.contains(text))
        m_notes.append(text);
}

ChartData StoredTestLoader::storedChart(StoredRunKind kind, const StoredRecord &record, double allowedDropMbar)
{
    // The chart is rebuilt between the progress of 80 and 90.
    const auto reading = [this](qint64 done, qint64 total) {
        if (m_progress && total > 0)
            advance(*m_progress, 80 + int(10 * done / total));
    };
    QString error;
    std::optional<ChartData> chart = RebuildRunChart(
        kind, m_use, record.record(), Databases.SQLConnectionMessungen.database(), allowedDropMbar, &error, reading);
    if (chart)
        return *chart;
    // The record itself is sound: what it documents still matters without its curve.
    m_chartMissing = true;
    note(QStringLiteral("Das Diagramm der Prüfung kann nicht erstellt werden: ") + error + QLatin1Char('\n') +
         (m_use == ArchiveUse::Reissue ? QStringLiteral("Das Protokoll wird ohne Diagramm erstellt.")
                                       : QStringLiteral("Die Prüfung wird ohne Diagramm geöffnet.")));
    return ChartData{};
}

ProtocolPictures StoredTestLoader::reissuePictures(const StoredRecord &record, std::optional<ChartData> chart) const
{
    ProtocolPictures pictures;
    if (!m_chartMissing)
        pictures.chart = std::move(chart);
    pictures.photos = StoredProtocolPhotos(record.record());
    return pictures;
}

void StoredTestLoader::loadProbeOfRecord(const StoredRecord &record)
{
    ProbeInfo.ProbeMaker[1] = record.text(QStringLiteral("SondeHersteller"));
    ProbeInfo.ProbeType[1] = record.text(QStringLiteral("SondeTYP"));
    ProbeInfo.ProbeCalibratedUntil[1] = record.text(QStringLiteral("SondeKalibriertBis"));
}

void StoredTestLoader::putClient(TTestWindowBase *window, const QStringList &fields)
{
    for (int i = 0; i < 7; ++i)
        window->setClientText(i + 1, fields.value(i));
}

void StoredTestLoader::loadPhotos(const StoredRecord &record, TJvProgressDialog &progress)
{
    advance(progress, 20);
    for (int slot = 1; slot <= 4; ++slot) {
        const QString column = QStringLiteral("Bild%1").arg(slot);
        const QByteArray stored = record.record().value(column).toByteArray();
        if (!stored.isEmpty()) {
            // Decoded at the size the slot shows it: a camera photo decoded whole takes many times
            // longer. Its format is read from its bytes, as the protocol reads it.
            QString error;
            const QImage picture =
                decodePhoto(stored, QSize(TPhotoSlots::ImageWidth, TPhotoSlots::ImageHeight), &error);
            if (!picture.isNull()) {
                showStoredPhoto(slot, picture, stored);
            } else {
                // The others still load.
                DebugLog::add(QStringLiteral("%1 nicht lesbar: %2").arg(column, error));
                note(QStringLiteral("Bild %1 der Prüfung kann nicht gelesen werden und wird nicht angezeigt.")
                         .arg(slot));
            }
        }
        advance(progress, 20 + 10 * slot);
    }
}

void StoredTestLoader::loadClient(const StoredRecord &record)
{
    CustomerLookup.KundeLookupId = record.text(QStringLiteral("KundeID"));
    QStringList fields(7);
    QSqlQuery query(Databases.SQLConnection1.database());
    query.prepare(
        QStringLiteral("SELECT Name, Strasse, PLZ, Ort, Ansprechpartner, Telefon, email FROM Kunde WHERE KundeID = ?"));
    query.addBindValue(CustomerLookup.KundeLookupId);
    if (!query.exec())
        throw StoredValueError(QStringLiteral("Der Kunde der Prüfung kann nicht gelesen werden.\nDie Datenbank "
                                              "meldet: ") +
                               query.lastError().text());
    // A client id that matches no client leaves the client empty: saving then touches no client.
    if (query.next()) {
        for (int i = 0; i < 7; ++i)
            fields[i] = query.value(i).toString();
    }
    CustomerLookup.KundeLookupName = fields[0];
    setClient(fields);
}
