#pragma once

#include "DataTestFixture.h"
#include "FakeLocationSensor.h"

#include <QString>

class TProtokolleAnsehenForm;

// The archive window on the template main database with a measurement database, the location
// sensor played by a fake.
class ArchiveWindowTest : public DataTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a bare record of `kind` (0 to 4) and returns its key.
    QString insert(int kind, const QString &number, const QString &site, const QString &fifth = QStringLiteral("Rohr"));
    // The window shown as the main window's button shows it.
    void show();
    // The grid's texts of data row `row` (0 = the first under the header), all five columns.
    QStringList row(int row) const;
    int rows() const;
    // Moves to the cell as a user does with the mouse.
    void clickCell(int row, int column);

    TProtokolleAnsehenForm *form = nullptr;
    FakeSensor sensor{true};
};
