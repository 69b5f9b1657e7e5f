#pragma once

#include "reports/ProtocolInputs.h"
#include "reports/ReportPictureRules.h"

class QSqlRecord;
class ReportTemplate;

// The photos stored with a test record (columns Bild1 to Bild4: JPEG bytes as they were chosen);
// an empty column, or bytes that are no picture, give a null image.
OneBased<QImage, 4> StoredProtocolPhotos(const QSqlRecord &record);

// Puts the chart, the photos and `logo` into the picture objects of `report`, a fresh template of
// `family`, wherever the template has them. The chart is drawn as vectors on the canvas its frame
// and scale give; any other object stays untouched.
void PlaceProtocolPictures(ReportTemplate &report, ReportFamily family, const ProtocolPictures &pictures,
                           const QImage &logo);
