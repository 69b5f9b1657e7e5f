#pragma once

#include <cmath>
#include <numbers>

// The solids of shafts, chambers and containers: dimensions in mm, areas in m².
namespace Geometry {

constexpr double SquareMillimetresPerSquareMetre = 1000000.0;

inline double circleArea(double radius)
{
    return std::numbers::pi * radius * radius / SquareMillimetresPerSquareMetre;
}

// The wall of a cylinder of the given height.
inline double cylinderWall(double height, double radius)
{
    return height * 2.0 * std::numbers::pi * radius / SquareMillimetresPerSquareMetre;
}

// The wall of a pipe given its length in metres.
inline double pipeWall(double lengthMetres, double radius)
{
    return lengthMetres * 2.0 * std::numbers::pi * radius / 1000.0;
}

// The slant of a cone frustum (mm) from its height and its two radii.
inline double coneSlant(double height, double bottomRadius, double topRadius)
{
    const double dr = bottomRadius - topRadius;
    return std::sqrt(height * height + dr * dr);
}

// The wall of a cone frustum from its slant and its two radii.
inline double frustumWall(double slant, double bottomRadius, double topRadius)
{
    return slant * (bottomRadius + topRadius) * std::numbers::pi / SquareMillimetresPerSquareMetre;
}

} // namespace Geometry
