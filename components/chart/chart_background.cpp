// TBakGndImg and what the chart draws behind its data: the background picture (plain,
// stretched or tiled) or the highlighted area.

#include "components/chart/KVT_rchart.h"

namespace kvt {

// ===================================================================================
// TBakGndImg
// ===================================================================================

void TBakGndImg::SetFillMode(TBkgFill value) {
    fillMode_ = value;
    Changed();
}

void TBakGndImg::SetAreaMode(TBGAreaMode value) {
    areaMode_ = value;
    Changed();
}

void TBakGndImg::SetAreaColor(TColor value) {
    areaColor_ = value;
    Changed();
}

void TBakGndImg::SetAreaLeft(double value) {
    areaLeft_ = value;
    Changed();
}

void TBakGndImg::SetAreaRight(double value) {
    areaRight_ = value;
    Changed();
}

void TBakGndImg::SetAreaTop(double value) {
    areaTop_ = value;
    Changed();
}

void TBakGndImg::SetAreaBottom(double value) {
    areaBottom_ = value;
    Changed();
}

void TBakGndImg::AssignFrom(const TBakGndImg& source) {
    name_ = source.name_;
    includePath_ = source.includePath_;
    fillMode_ = source.fillMode_;
    areaMode_ = source.areaMode_;
    areaColor_ = source.areaColor_;
    areaLeft_ = source.areaLeft_;
    areaRight_ = source.areaRight_;
    areaTop_ = source.areaTop_;
    areaBottom_ = source.areaBottom_;
}

// ===================================================================================
// The chart's background picture and area
// ===================================================================================

bool TCustomRChart::DrawBackgroundPicture(vcl::TCanvas*, int, int, int, int) {
    return false;
}

void TCustomRChart::DrawBackgroundArea(vcl::TCanvas*, int, int, int, int) {}

} // namespace kvt
