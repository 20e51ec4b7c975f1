// TBakGndImg and what the chart draws behind its data: the background picture (plain,
// stretched or tiled) or the highlighted area.

#include "components/chart/KVT_rchart.h"

namespace kvt {

// ===================================================================================
// TBakGndImg
// ===================================================================================

void TBakGndImg::Changed() {
    if (onChange_) onChange_(this);
}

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

void TBakGndImg::Assign(const vcl::TPersistent* source) {
    const auto* src = dynamic_cast<const TBakGndImg*>(source);
    if (src == nullptr) {
        vcl::TPersistent::Assign(source);
        return;
    }
    name_ = src->name_;
    includePath_ = src->includePath_;
    fillMode_ = src->fillMode_;
    areaMode_ = src->areaMode_;
    areaColor_ = src->areaColor_;
    areaLeft_ = src->areaLeft_;
    areaRight_ = src->areaRight_;
    areaTop_ = src->areaTop_;
    areaBottom_ = src->areaBottom_;
}

void TBakGndImg::AssignTo(vcl::TPersistent* dest) const {
    if (auto* d = dynamic_cast<TBakGndImg*>(dest)) {
        d->Assign(this);
        return;
    }
    vcl::TPersistent::AssignTo(dest);
}

// ===================================================================================
// The chart's background picture and area
// ===================================================================================

bool TCustomRChart::DrawBackgroundPicture(vcl::TCanvas*, int, int, int, int) {
    return false;
}

void TCustomRChart::DrawBackgroundArea(vcl::TCanvas*, int, int, int, int) {}

} // namespace kvt
