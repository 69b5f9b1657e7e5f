#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

// A small-plant test as the record writer stores it: a concrete cylinder tank of 2000 mm, 1500 mm
// high, no cone, after "DIN 1986-30 Kleinkläranlage v. 2012-02", recorded from 10:00:00 with the
// test from 10:10:00 (149,50 mbar) to 10:40:00 (149,00 mbar), passed, series
// "03-05-2024_10:00:00". `changes` replace or add columns; a null QVariant stores NULL. Returns
// the new record's key.
QString storeKKATest(const QMap<QString, QVariant> &changes = {});

// A separator test as the record writer stores it: one round opening of 800 mm after
// "DIN 1999-100 Abscheideranlage", without refilling, recorded from 10:00:00 with the test from
// 10:10:00 (50,00 mbar) to 10:40:00 (49,50 mbar), an allowed drop of 0,8 mbar, passed, series
// "03-05-2024_10:00:00". As storeKKATest.
QString storeGITest(const QMap<QString, QVariant> &changes = {});

// The stored text of `column` in the row `key` of `table` (keyed by `keyColumn`).
QString storedColumn(const QString &table, const QString &keyColumn, const QString &key, const QString &column);

// A float taring as the separator window stores it: "Koaleszenz 3" with a float of 0,800 g/ml,
// "Schwimmerdichte OK", tested by "Max Prüfer" for the client `KundeID` 1. As storeKKATest.
QString storeTaring(const QMap<QString, QVariant> &changes = {});
