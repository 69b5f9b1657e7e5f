#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

// Camera photos hold far more pixels than a protocol or a preview shows: decoding them whole
// costs many times the rest of a protocol. They are decoded at the size they are shown.

// Photos are printed at this resolution: sharp on paper, and four camera pictures still make a
// small file.
inline constexpr double PhotoPrintDpi = 300.0;

// The pixels a picture printed `mm` wide and high needs at PhotoPrintDpi.
QSize photoPixelsForPrint(const QSizeF &mm);

// A photo decoded no larger than fits into `bounds`, its proportions kept; a smaller photo keeps
// its own size (an empty `bounds` keeps every photo's own size). A JPEG is reduced while it is
// decoded. A null image when the data is no picture, with the reason in `error`.
QImage decodePhoto(const QByteArray &bytes, const QSize &bounds, QString *error = nullptr);
QImage decodePhoto(const QString &fileName, const QSize &bounds, QString *error = nullptr);
