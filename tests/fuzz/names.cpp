// The names the program builds from user and peer text: protocol file names from the parts a user
// types, measurement-series table names from the box's time texts, and the text forms of numbers,
// dates and durations that such names and values go through. A protocol's PDF path must lie in
// its folder with every name within 255 bytes; a table name that passes the check must be quoted
// safely.
#include "FuzzSupport.h"

#include "common/TextForms.h"
#include "data/MeasurementSeries.h"
#include "reports/ProtocolFileName.h"

#include <QDir>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const int what = input.ConsumeIntegralInRange(0, 2);
    if (what == 0) {
        static const QString folder = QDir(fuzzHome()).filePath(QStringLiteral("Protokolle")) + QLatin1Char('/');
        QDir().mkpath(folder);
        ProtocolPdfRequest request;
        request.protocolFolder = folder;
        while (input.remaining_bytes() > 0 && request.nameParts.size() < 6)
            request.nameParts.append(takeText(input, 300));
        for (const QString &part : request.nameParts) {
            const QString cleaned = SafeFileNamePart(part);
            if (cleaned.contains(QLatin1Char('/')) || cleaned.contains(QLatin1String("..")))
                fuzzFinding("a cleaned name part can name another folder", cleaned);
        }
        const ProtocolPdfPath path = ProtocolPdfFile(request);
        if (path.ok()) {
            const QFileInfo file(path.filePath);
            if (!QDir::cleanPath(file.absolutePath() + QLatin1Char('/')).startsWith(QDir::cleanPath(folder)))
                fuzzFinding("the protocol lies outside its folder", path.filePath);
            if (file.fileName().toUtf8().size() > 255)
                fuzzFinding("a protocol name longer than 255 bytes", path.filePath);
        }
    } else if (what == 1) {
        const QDate date(input.ConsumeIntegralInRange(1, 9999), input.ConsumeIntegralInRange(1, 12),
                         input.ConsumeIntegralInRange(1, 28));
        const QString name = MeasurementSeries::importTableName(date, takeText(input, 64));
        const std::optional<QString> quoted = MeasurementSeries::quotedTableName(name);
        if (MeasurementSeries::isValidTableName(name) != quoted.has_value())
            fuzzFinding("the name check and the quoting disagree", name);
        if (quoted && quoted->mid(1, quoted->size() - 2).contains(QLatin1Char('"')))
            fuzzFinding("a quoted table name holds a quote", *quoted);
        (void)MeasurementSeries::isValidTableName(takeText(input, 64));
    } else {
        const QString text = takeText(input, 64);
        (void)TextForms::parseNumber(text);
        (void)TextForms::parseDate(text);
        (void)TextForms::parseTime(text);
        (void)TextForms::parseDurationSeconds(text);
        (void)TextForms::timeToDayFraction(text);
        (void)TextForms::parseComboIndex(text);
        if (const std::optional<double> number = TextForms::parseNumber(text)) {
            (void)TextForms::formatFixed(*number, 2);
            (void)TextForms::formatReading(*number);
            (void)TextForms::dayFractionToSeconds(*number);
            (void)TextForms::dayFractionToTime(*number);
        }
    }
    return 0;
}
