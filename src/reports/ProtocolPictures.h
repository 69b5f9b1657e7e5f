#pragma once

#include "reports/ProtocolInputs.h"
#include "reports/ReportPictureRules.h"

class QSqlRecord;
class ReportTemplate;

// The photos stored with a test record: the JPEG bytes of its columns Bild1 to Bild4 as they
// were chosen; an empty column gives no photo.
OneBased<ProtocolPhoto, 4> StoredProtocolPhotos(const QSqlRecord &record);

// Puts the chart, the photos and `logo` into the picture objects of `report`, a fresh template of
// `family`, wherever the template has them. The chart is drawn as vectors on the canvas its frame
// and scale give, photos are decoded at the size they print; any other object stays untouched.
// A photo that cannot be read leaves its frame empty: the debug log says why, and the user is told
// which photo it was once the protocol has been drawn (see unreadableReportPhotos).
void PlaceProtocolPictures(ReportTemplate &report, ReportFamily family, const ProtocolPictures &pictures,
                           const QImage &logo);
