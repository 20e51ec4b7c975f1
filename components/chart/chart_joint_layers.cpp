// TJointLayers: which layer controls the x and the y axis of each layer of a chart.

#include "components/chart/KVT_rchart.h"

#include <string>

namespace kvt {

// Each layer starts as its own controller. That identity entry is what marks an axis as free in
// the checks of SetControlledBy.
TJointLayers::TJointLayers(TCustomRChart* owner) : owner_(owner) {
    for (int n = 1; n <= kChartLayers; ++n) {
        xControllers_[n - 1] = n;
        yControllers_[n - 1] = n;
    }
}

int TJointLayers::XControlledBy(int n) const {
    return n >= 1 && n <= kChartLayers ? xControllers_[n - 1] : 0;
}

int TJointLayers::YControlledBy(int n) const {
    return n >= 1 && n <= kChartLayers ? yControllers_[n - 1] : 0;
}

void TJointLayers::SetXControlledBy(int n, int v) {
    SetControlledBy(xControllers_, true, n, v);
}

void TJointLayers::SetYControlledBy(int n, int v) {
    SetControlledBy(yControllers_, false, n, v);
}

// Shared by both axes: the caller passes its table and xAxis tells which one it is. An invalid n
// is ignored, an invalid v throws. Every check comes before the table is written, so a refused
// join changes nothing.
void TJointLayers::SetControlledBy(std::array<int, kChartLayers>& controllers, bool xAxis, int n,
                                   int v) {
    if (n < 1 || n > kChartLayers) return;
    if (v < 1 || v > kChartLayers)
        throw EKVTRChartError("Destination layer " + std::to_string(v) + " is out of range");
    if (v == n) {
        controllers[n - 1] = n;
        return;
    }
    // One level deep: the destination must be free and n must control nobody.
    if (controllers[v - 1] != v)
        throw EKVTRChartError("Destination layer " + std::to_string(v) + " is already joined");
    std::string followers;
    for (int k = 1; k <= kChartLayers; ++k) {
        // With layers 2 and 3 joined to layer 1, joining layer 1 to layer 4 is refused and the
        // message lists "2, 3".
        if (k == n || controllers[k - 1] != n) continue;
        if (!followers.empty()) followers += ", ";
        followers += std::to_string(k);
    }
    if (!followers.empty())
        throw EKVTRChartError("Layer " + std::to_string(n) + " is joined by other layers (" +
                              followers + ")");
    controllers[n - 1] = v;
    if (owner_ != nullptr) {
        // Only the joined axis takes over the range of v. Joining x of layer 2 to layer 1 stores
        // the x range of layer 1 with layer 2's own y range.
        const TScaleProps& vx = *owner_->ScalePropsX(xAxis ? v : n);
        const TScaleProps& vy = *owner_->ScalePropsY(xAxis ? n : v);
        owner_->StoreLayerRange(n, vx.RangeLow(), vy.RangeLow(), vx.RangeHigh(), vy.RangeHigh());
    }
    Changed();
}

void TJointLayers::AssignFrom(const TJointLayers& source) {
    xControllers_ = source.xControllers_;
    yControllers_ = source.yControllers_;
}

} // namespace kvt
