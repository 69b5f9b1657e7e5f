#pragma once

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QSize>
#include <QString>
#include <QVariant>

// Stores a row of `table` with `columns`, `changes` replacing or adding columns (a null QVariant
// stores NULL), and returns its key.
QString insertRecord(const QString &table, QMap<QString, QVariant> columns, const QMap<QString, QVariant> &changes);

// A water test as the record writer stores it: a cylinder shaft of 1000 mm, 1500 mm high, after
// "DIN EN 1610 Schacht v. 2015-12", run from 10:00:00 with the test from 10:10:00 to 10:40:00,
// passed, for the client `KundeID` 1. `changes` replace or add columns; a null QVariant stores
// NULL. Returns the new record's key.
QString storeWaterTest(const QMap<QString, QVariant> &changes = {});

// Stores a client and returns its key.
QString storeClient(const QString &name, const QString &street = QStringLiteral("Hafenstraße 1"));

// The stored text of `column` in the water record `key`.
QString storedWaterColumn(const QString &key, const QString &column);

// A photo as the camera's JPEG bytes: `size` filled with `colour`.
QByteArray jpeg(const QColor &colour, QSize size = QSize(64, 48));
