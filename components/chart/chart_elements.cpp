// The chart's element lists: appending and clearing elements, the text tables, the
// settings of the replay, the renderer's drawing state and the replay itself.

#include "components/chart/KVT_rchart.h"

#include "components/base/printer_font.h"
#include "components/chart/chart_elements.h"
#include "components/chart/detail/chart_item_renderer.h"

#include <algorithm>
#include <string>

namespace kvt {

namespace {

// The chart as the element renderer sees it.
class ChartElementSpace final : public detail::ElementSpace {
public:
    explicit ChartElementSpace(const TCustomRChart& chart) : chart_(chart) {}

    int Width() const override { return chart_.Width(); }
    int Height() const override { return chart_.Height(); }
    int MarginLeft() const override { return chart_.MarginLeft(); }
    int MarginRight() const override { return chart_.MarginRight(); }
    int MarginTop() const override { return chart_.MarginTop(); }
    int MarginBottom() const override { return chart_.MarginBottom(); }
    void WorldToPixel(int layer, double x, double y, int& px, int& py) const override {
        chart_.WorldToPixel(layer, x, y, px, py);
    }
    void LayerRangeX(int layer, double& low, double& high) const override {
        low = chart_.ScalePropsX(layer)->RangeLow();
        high = chart_.ScalePropsX(layer)->RangeHigh();
    }
    void LayerRangeY(int layer, double& low, double& high) const override {
        low = chart_.ScalePropsY(layer)->RangeLow();
        high = chart_.ScalePropsY(layer)->RangeHigh();
    }

private:
    // Borrowed, not owned: the chart has to outlive this adapter, which holds because
    // RenderElementLists builds one on its stack for a single rendering.
    const TCustomRChart& chart_;
};

// Checks an element before it enters a list.
void CheckItem(const TrcChartItem& item) {
    if (item.Layer < 1 || item.Layer > kChartLayers)
        throw EKVTRChartError("Element layer " + std::to_string(item.Layer) +
                              " is out of range (1..16)");
    // The text kinds use PenWidth as a text index: 0 is the inline text and 1..50 an entry of the
    // table. For the other kinds it is a real pen width, so no limit is checked here.
    if (IsTextItemKind(item.Kind) && (item.PenWidth < 0 || item.PenWidth > kLongTexts))
        throw EKVTRChartError("Element text index " + std::to_string(item.PenWidth) +
                              " is out of range (0..50)");
}

// Returns the zero-based position of the new element, so the first one in an empty list gets 0.
// The check runs before the list is touched: when it throws, the list is unchanged.
int Append(TRcItemContainer& list, const TrcChartItem& item) {
    CheckItem(item);
    if (list.size() == list.capacity()) list.reserve(list.size() + kItemListChunk);
    list.push_back(item);
    return static_cast<int>(list.size()) - 1;
}

// Text indexes count from 1: index 1 reads slot 0 and index 50 slot 49. For 0, 51 or a negative
// index the result refers to a static string, so the returned reference stays valid after the
// call.
const std::string& TextEntry(const TLongTextArray& texts, int index) {
    static const std::string kEmpty;
    return index >= 1 && index <= kLongTexts ? texts[static_cast<std::size_t>(index - 1)] : kEmpty;
}

void SetTextEntry(TLongTextArray& texts, int index, const std::string& value) {
    if (index >= 1 && index <= kLongTexts) texts[static_cast<std::size_t>(index - 1)] = value;
}

} // namespace

void SetItemText(TrcChartItem& item, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(TrcChartItem::kMaxText))
        throw EKVTRChartError("Element text is longer than 17 characters");
    // Clears the whole buffer first: without this, "ab" stored over "hello" would read "abllo".
    item.Text.fill('\0');
    std::copy(text.begin(), text.end(), item.Text.begin());
    item.PenWidth = 0;
}

// ===================================================================================
// Lists and text tables
// ===================================================================================

int TCustomRChart::AddDataItem(const TrcChartItem& item) {
    return Append(dataItems_, item);
}

int TCustomRChart::AddAnnotation(const TrcChartItem& item) {
    return Append(annotations_, item);
}

void TCustomRChart::SetDataItemCount(int count) {
    // Only shortens the list, cutting from the end: with 10 elements a count of 4 keeps positions
    // 0..3. A negative count, or one not below the current size, changes nothing, and the text
    // table keeps its entries.
    if (count >= 0 && count < DataItemCount()) dataItems_.resize(static_cast<std::size_t>(count));
}

void TCustomRChart::SetAnnotationCount(int count) {
    if (count >= 0 && count < AnnotationCount())
        annotations_.resize(static_cast<std::size_t>(count));
}

const std::string& TCustomRChart::DataText(int index) const {
    return TextEntry(dataTexts_, index);
}

void TCustomRChart::SetDataText(int index, const std::string& value) {
    SetTextEntry(dataTexts_, index, value);
}

const std::string& TCustomRChart::AnnotationText(int index) const {
    return TextEntry(annotationTexts_, index);
}

void TCustomRChart::SetAnnotationText(int index, const std::string& value) {
    SetTextEntry(annotationTexts_, index, value);
}

// ===================================================================================
// Settings
// ===================================================================================

void TCustomRChart::SetItemPenWidth(std::uint8_t value) {
    itemPenWidth_ = value;
    RepaintRule();
}

void TCustomRChart::SetMarkerThinRadius(int value) {
    // A negative radius becomes 0, at which a marker claims just its own pixel. The value is used
    // when PrepareMarkerThinning next builds the map.
    markerThinRadius_ = std::max(value, 0);
}

void TCustomRChart::SetDataClassVisible(std::uint8_t itemClass, bool value) {
    dataClasses_[itemClass] = value;
}

void TCustomRChart::SetAnnotationClassVisible(std::uint8_t itemClass, bool value) {
    annotationClasses_[itemClass] = value;
}

// ===================================================================================
// Replay
// ===================================================================================

void TCustomRChart::RecordItemBrushColor(TColor color) {
    // Changes only the renderer's record of the brush colour, not a canvas. UseBrushColor skips
    // the canvas call when the record matches, so the record has to follow a brush colour set
    // elsewhere.
    itemRenderer_->brushColor = color;
}

void TCustomRChart::ResetItemRenderer(vcl::TCanvas* canvas, int left, int top) {
    // Sets cached values and canvas properties in pairs. The renderer calls the canvas only when a
    // wanted value differs from the cached one, so a mismatch here would leave later elements in a
    // wrong pen or brush.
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
    // Points left from a rendering that ended early, say by an exception in a handler, are dropped
    // and not drawn here.
    r.polyline.clear();
    if (!markerThinning_) r.ClearThinning();
}

void TCustomRChart::PrepareMarkerThinning() {
    itemRenderer_->PrepareThinning(Width(), Height(), markerThinRadius_);
}

void TCustomRChart::RenderElementLists(vcl::TCanvas* canvas, int left, int top, bool monochrome) {
    const ChartElementSpace space(*this);
    detail::ElementTarget target;
    target.canvas = canvas;
    target.left = left;
    target.top = top;
    target.monochrome = monochrome;
    target.textFont = textFont_.get();
    if (onBeforeRenderText_)
        target.beforeText = [this](std::string& text, int index, bool isAnnotation) {
            onBeforeRenderText_(this, text, index, isAnnotation);
        };
    target.printerPointSize = KeepPointSizeOnPrinter;
    detail::ChartItemRenderer& renderer = *itemRenderer_;

    enum class Texts {
        Any,
        None,
        Only
    };
    auto pass = [&](const TRcItemContainer& list, const TLongTextArray& texts,
                    const std::array<bool, 256>& classes, bool isAnnotation, Texts which) {
        // Elements that a handler appends during the pass wait for the next rendering.
        const std::size_t count = list.size();
        // The second bound covers a handler that shortens the list: if 10 elements are cut to 4
        // during the pass, the loop ends at position 4.
        for (std::size_t i = 0; i < count && i < list.size(); ++i) {
            // A copy, because a handler that appends may reallocate the list and leave a reference
            // dangling. Changes made to the copy do not reach the list.
            TrcChartItem item = list[i];
            if (which != Texts::Any && IsTextItemKind(item.Kind) != (which == Texts::Only))
                continue;
            // Filtered before the handler call, so a handler is not asked about hidden elements.
            if (!classes[item.ItemClass] || !LayerVisible(item.Layer)) continue;
            const int index = static_cast<int>(i);
            if (onBeforeRenderChartItem_) onBeforeRenderChartItem_(this, item, index, isAnnotation);
            renderer.Render(target, space, item, index, isAnnotation, texts);
        }
    };
    auto dataPass = [&] {
        pass(dataItems_, dataTexts_, dataClasses_, false, Texts::Any);
        // Draws the points still pending, so that the data's last polyline lands in this pass and
        // not among the annotations.
        renderer.FlushPolyline(canvas);
    };

    if (!dataOnTop_) dataPass();
    if (annotationsVisible_) {
        if (textOnTop_) {
            // A kind either is a text kind or is not, so an annotation matches just one of the two
            // passes and is not drawn twice; within a pass the list order holds.
            pass(annotations_, annotationTexts_, annotationClasses_, true, Texts::None);
            pass(annotations_, annotationTexts_, annotationClasses_, true, Texts::Only);
        } else {
            pass(annotations_, annotationTexts_, annotationClasses_, true, Texts::Any);
        }
        renderer.FlushPolyline(canvas);
    }
    if (dataOnTop_) dataPass();
}

} // namespace kvt
