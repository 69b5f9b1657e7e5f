#pragma once

#include "testrun/ChartModel.h"
#include "testrun/RunPorts.h"

#include <optional>

// The chart series of a run that stand for an event mark; the curve, limit line and range have none.
inline std::optional<ChartMarkRole> markRole(ChartRole role)
{
    switch (role) {
    case ChartRole::RecordingStart:
        return ChartMarkRole::RecordingStart;
    case ChartRole::SettlingStart:
        return ChartMarkRole::SettlingStart;
    case ChartRole::TestStart:
        return ChartMarkRole::TestStart;
    case ChartRole::TestEnd:
        return ChartMarkRole::TestEnd;
    case ChartRole::Abort:
        return ChartMarkRole::Abort;
    default:
        return std::nullopt;
    }
}
