#pragma once
// A chart for the mouse tests, driven through the control's mouse entry points.
//
// 450 x 300 pixels with the default margins 50, 20, 20, 40 and no shadow: the data area
// covers columns 50..430 and rows 20..260. Layer 1 shows x 0..380 and y 0..240, one
// world unit per pixel, so control pixel (px, py) is world (px - 50, 260 - py).

#include "components/chart/KVT_rchart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace kvt::mouse_test {

inline constexpr int kWidth = 450;
inline constexpr int kHeight = 300;

inline std::unique_ptr<TCustomRChart> MakeMouseChart() {
    auto chart = std::make_unique<TCustomRChart>(nullptr);
    chart->HandleNeeded();
    chart->SetBounds(0, 0, kWidth, kHeight);
    chart->SetLayerRange(1, 0, 0, 380, 240);
    return chart;
}

inline void Press(TCustomRChart& c, int x, int y, vcl::TMouseButton button = vcl::mbLeft) {
    c.MouseButtonDown(button, vcl::TShiftState{vcl::ButtonShiftFlag(button)}, x, y);
}

// A move with the left button held (held = true) or with no button.
inline void Move(TCustomRChart& c, int x, int y, bool held = true) {
    c.MouseMoveMessage(held ? vcl::TShiftState{vcl::ssLeft} : vcl::TShiftState{}, x, y);
}

inline void Release(TCustomRChart& c, int x, int y, vcl::TMouseButton button = vcl::mbLeft) {
    c.MouseButtonUp(button, vcl::TShiftState{}, x, y);
}

struct Ranges {
    double xLow, xHigh, yLow, yHigh;
};

inline Ranges RangesOf(const TCustomRChart& c, int layer) {
    return {c.ScalePropsX(layer)->RangeLow(), c.ScalePropsX(layer)->RangeHigh(),
            c.ScalePropsY(layer)->RangeLow(), c.ScalePropsY(layer)->RangeHigh()};
}

// Ranges equal to within rounding of the world arithmetic.
inline void ExpectRanges(const TCustomRChart& c, int layer, const Ranges& expected) {
    const Ranges r = RangesOf(c, layer);
    constexpr double kTolerance = 1e-9; // the formulas run in extended precision
    EXPECT_NEAR(r.xLow, expected.xLow, kTolerance) << "layer " << layer;
    EXPECT_NEAR(r.xHigh, expected.xHigh, kTolerance) << "layer " << layer;
    EXPECT_NEAR(r.yLow, expected.yLow, kTolerance) << "layer " << layer;
    EXPECT_NEAR(r.yHigh, expected.yHigh, kTolerance) << "layer " << layer;
}

// The control's surface, row by row.
inline std::vector<std::uint32_t> SurfacePixels(TCustomRChart& c) {
    vcl::TBitmap& surface = *c.Surface();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < surface.Height(); ++y)
        pixels.insert(pixels.end(), surface.ScanLine(y), surface.ScanLine(y) + surface.Width());
    return pixels;
}

// The positions (x, y) where two surfaces of the fixture's size differ.
inline std::set<std::pair<int, int>> ChangedPixels(const std::vector<std::uint32_t>& before,
                                                   const std::vector<std::uint32_t>& after) {
    std::set<std::pair<int, int>> changed;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i])
            changed.insert({static_cast<int>(i % kWidth), static_cast<int>(i / kWidth)});
    return changed;
}

} // namespace kvt::mouse_test
