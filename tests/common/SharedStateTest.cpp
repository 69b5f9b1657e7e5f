/*
 * Checks that resetSharedState brings the global records back to their defaults and that the
 * version text leaves out its third field.
 */
#include "common/ProgramVersion.h"
#include "common/SharedState.h"

#include <gtest/gtest.h>

TEST(SharedState, ResetClearsEveryRecord)
{
    // Array elements past the first are set on purpose: a reset that reached just the first
    // element would be noticed.
    DeviceLink.ProbesConnected = true;
    DeviceLink.ProbeSerialNumber[4] = 1234;
    TestRun.Steps.TestAborted = true;
    TestRun.Probes[2].WaterLoss = 3.5;
    Shafts[4].TestSurfaceArea = 1.0;
    GIOpeningArea[2][3] = 0.5;
    AllowedLossRate = 0.15;
    SelectedProtocolId = QStringLiteral("17");
    ReportState.PrintRequested = true;

    resetSharedState();

    EXPECT_FALSE(DeviceLink.ProbesConnected);
    EXPECT_EQ(DeviceLink.ProbeSerialNumber[4], 0);
    EXPECT_FALSE(TestRun.Steps.TestAborted);
    EXPECT_EQ(TestRun.Probes[2].WaterLoss, 0.0);
    EXPECT_EQ(Shafts[4].TestSurfaceArea, 0.0);
    EXPECT_EQ(GIOpeningArea[2][3], 0.0);
    EXPECT_EQ(AllowedLossRate, 0.0);
    EXPECT_TRUE(SelectedProtocolId.isEmpty());
    EXPECT_FALSE(ReportState.PrintRequested);
    // This default is true, so zeroing the records would not be enough.
    EXPECT_TRUE(TestRun.LiveMeasurementChosen);
}

TEST(ProgramVersion, ShownWithoutTheThirdField)
{
    EXPECT_EQ(programVersionText(2, 3, 0, 221), QStringLiteral("2.3.221"));
    EXPECT_EQ(programVersionText(1, 0, 7, 5), QStringLiteral("1.0.5"));
    // Three dots, so the file version keeps its four fields.
    EXPECT_EQ(fileVersionText().count(QLatin1Char('.')), 3);
}
