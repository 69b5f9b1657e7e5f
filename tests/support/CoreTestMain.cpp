#include "TempHome.h"
#include "common/TextForms.h"

#include <QCoreApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

// The main of the tests of the core library: no GUI application, no screen, loopback only,
// and a home of its own.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("PELODP_BOX_ADDRESS"))
        qputenv("PELODP_BOX_ADDRESS", "127.0.0.1:2323");
    ::testing::InitGoogleMock(&argc, argv);
    auto home = std::make_unique<TempHome>();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("PeloDP"));
    TextForms::setUpProgramLocale();
    return RUN_ALL_TESTS();
}
