#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Horizontal placement of the fields of the water, small-plant and separator test windows. The pages are
// grids of panels that stretch with the window, while the fields inside a panel are placed by
// hand; on every resize each field gets its left edge and width from the current widths of the
// master-data grid (w1) and of object page 1's grid (w2). Tops and heights stay as designed.
namespace TestWindowLayout {

enum class Window { Water, SmallPlant, Separator };

struct Placement {
    QString name; // objectName of the control
    std::optional<int> left;
    std::optional<int> width;

    bool operator==(const Placement &) const = default;
};

// Current width of a control that a rule measures (a caption, a photo image, a button).
using WidthOf = std::function<int(const QString &name)>;

// x rounded to the nearest integer, an exact half to the even neighbour.
int R(double x);

// Every placement of the window, for all pages at once; a control the window lacks is skipped
// by the caller.
QList<Placement> placements(Window window, int w1, int w2, bool tablet, const WidthOf &widthOf);

} // namespace TestWindowLayout
