// The chart's element lists: settings, the renderer's drawing state and the replay.

#include "components/chart/KVT_rchart.h"

#include "components/chart/detail/chart_item_renderer.h"

#include <algorithm>

namespace kvt {

void TCustomRChart::SetItemPenWidth(std::uint8_t value) {
    itemPenWidth_ = value;
    RepaintRule();
}

void TCustomRChart::SetMarkerThinRadius(int value) {
    markerThinRadius_ = std::max(value, 0);
}

void TCustomRChart::SetDataClassVisible(std::uint8_t itemClass, bool value) {
    dataClasses_[itemClass] = value;
}

void TCustomRChart::SetAnnotationClassVisible(std::uint8_t itemClass, bool value) {
    annotationClasses_[itemClass] = value;
}

void TCustomRChart::RecordItemBrushColor(TColor color) {
    itemRenderer_->brushColor = color;
}

void TCustomRChart::ResetItemRenderer(vcl::TCanvas* canvas, int left, int top) {
    detail::ChartItemRenderer& r = *itemRenderer_;
    r.penWidth = itemPenWidth_;
    canvas->Pen()->SetWidth(itemPenWidth_);
    r.penPos = {left, top};
    canvas->MoveTo(left, top);
    r.penColor = chartColor_;
    r.brushColor = chartColor_;
    r.fontColor = chartColor_;
    canvas->Pen()->SetColor(chartColor_);
    canvas->Brush()->SetColor(chartColor_);
    canvas->Font()->SetColor(chartColor_);
    r.penStyle = vcl::psSolid;
    canvas->Pen()->SetStyle(vcl::psSolid);
    canvas->SetTextAlign(vcl::TA_LEFT | vcl::TA_TOP);
    r.polyline.clear();
}

void TCustomRChart::PrepareMarkerThinning() {}

void TCustomRChart::RenderElementLists(vcl::TCanvas*, int, int, bool) {}

} // namespace kvt
