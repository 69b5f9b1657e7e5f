#pragma once

#include "common/OneBased.h"

#include <QString>

// Four photo file names; an empty name is no photo.
using TPhotoFiles = OneBased<QString, 4>;
