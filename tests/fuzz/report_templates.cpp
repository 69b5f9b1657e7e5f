// Report templates: any template text is parsed; a template that parses is filled and drawn into
// a PDF in memory. The program's own test template is filled with texts as users type them.
#include "FuzzSupport.h"

#include "reports/ReportRenderer.h"
#include "reports/ReportTemplate.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>

namespace {

const QByteArray &testTemplate()
{
    static const QByteArray xml = [] {
        QFile file(QStringLiteral(PELODP_TEST_REPORT));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return xml;
}

void draw(const ReportTemplate &report)
{
    // Templates of many pages or huge objects are legal but slow; they tell nothing new.
    if (report.pages().size() > 4)
        return;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QString error;
    ReportRenderer(report).render(writer, &error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    if (input.ConsumeBool()) {
        QString error;
        const std::optional<ReportTemplate> report = ReportTemplate::fromXml(takeBytes(input, 16384), &error);
        if (!report && error.isEmpty())
            fuzzFinding("a template was refused without a reason");
        // Drawing is slow; half the inputs are only parsed.
        if (report && input.ConsumeBool())
            draw(*report);
        return 0;
    }
    std::optional<ReportTemplate> report = ReportTemplate::fromXml(testTemplate());
    if (!report)
        fuzzFinding("the test template does not parse");
    static const char *const memos[] = {"Memo76", "Memo1", "Memo4", "Memo194"};
    for (const char *memo : memos) {
        const QString text = takeText(input, 400);
        if (input.ConsumeBool())
            report->setPlainText(QString::fromLatin1(memo), text);
        else
            report->setText(QString::fromLatin1(memo), text);
    }
    draw(*report);
    return 0;
}
