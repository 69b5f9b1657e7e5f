#include "FuzzSupport.h"

#include "common/TextForms.h"
#include "platform/Messages.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Boxes are answered at once and not printed: some inputs raise one in every run.
class SilentMessages final : public MessagePresenter {
public:
    int present(const MessageRequest &request) override { return (request.buttons & mbOK) ? int(mrOk) : int(mrNo); }
};

// Removed when the process exits: libFuzzer ends through exit(), the replay programs return from
// main. Set up before the application below, it is destroyed after it.
std::unique_ptr<QTemporaryDir> home;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("PELODP_BOX_ADDRESS", "127.0.0.1:2323");
    home = std::make_unique<QTemporaryDir>();
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, home->path().toLocal8Bit());
    // The workers libFuzzer starts in fork mode inherit this, so their homes lie in this one and go
    // with it, also those of workers that a finding ended without exit().
    qputenv("TMPDIR", home->path().toLocal8Bit());
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    QGuiApplication::setApplicationName(QStringLiteral("PeloDP"));
    TextForms::setUpProgramLocale();
    static SilentMessages messages;
    setMessagePresenter(&messages);
    return 0;
}

QString fuzzHome()
{
    return home->path();
}

QByteArray takeBytes(FuzzInput &input, std::size_t maxBytes)
{
    const std::string bytes = input.ConsumeRandomLengthString(maxBytes);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString takeText(FuzzInput &input, std::size_t maxBytes)
{
    const bool utf8 = input.ConsumeBool();
    const QByteArray bytes = takeBytes(input, maxBytes);
    return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

void fuzzFinding(const char *what, const QString &detail)
{
    std::fprintf(stderr, "FINDING: %s %s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}
