#pragma once
// An element record of the chart tests: the kind and the two points, every other field
// at its start value.

#include "components/chart/KVT_rchart.h"

#include <cstdint>

namespace element_test {

inline kvt::TrcChartItem Item(std::uint8_t kind, double x1, double y1, double x2 = 0,
                              double y2 = 0) {
    kvt::TrcChartItem item;
    item.Kind = kind;
    item.X1 = x1;
    item.Y1 = y1;
    item.X2 = x2;
    item.Y2 = y2;
    return item;
}

} // namespace element_test
