#pragma once
// Element records of the chart tests: one with the kind and the two points (every other
// field at its start value), and the scene of a sine with markers and a filled box that
// the picture tests draw.

#include "components/chart/KVT_rchart.h"
#include "components/chart/chart_elements.h"
#include "platform/graphics.h"

#include <cmath>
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

// A blue sine polyline of 101 points over x -5.2 ... 20 (y = 2 + 4 sin(x / 2)) with a red
// marker of kind 8 on every markerEvery-th point, then a yellow box over x 14.5 ... 16.5,
// y -2.5 ... 0.5 as an annotation.
inline void AddSineWithMarkersAndBox(kvt::TCustomRChart& chart, int markerEvery) {
    for (int i = 0; i <= 100; ++i) {
        kvt::TrcChartItem p;
        p.Kind = i == 0 ? kvt::cikMoveTo : kvt::cikPolylinePoint;
        p.X1 = -5.2 + 0.252 * i;
        p.Y1 = 2 + 4 * std::sin(p.X1 / 2);
        p.PenColor = vcl::clBlue;
        chart.AddDataItem(p);
        if (i % markerEvery == 0) {
            kvt::TrcChartItem m = p;
            m.Kind = kvt::cikMarker;
            m.Param3 = 8;
            m.PenColor = vcl::clRed;
            chart.AddDataItem(m);
        }
    }
    kvt::TrcChartItem r;
    r.Kind = kvt::cikRectangle;
    r.X1 = 14.5;
    r.Y1 = -2.5;
    r.X2 = 16.5;
    r.Y2 = 0.5;
    r.FillColor = vcl::clYellow;
    chart.AddAnnotation(r);
}

} // namespace element_test
