// Construction of the chart: what it owns, its start values and layout preset, the
// steps after loading, destruction and copying one chart into another.

#include "components/chart/KVT_rchart.h"

#include "components/chart/detail/chart_item_renderer.h"
#include "components/palette/KVT_kvtcolors.h"
#include "platform/forms.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kvt {

namespace {

// The program's cursor resources and the screen cursor numbers the mouse handling uses.
constexpr const char* kCursorNames[] = {"CURHAND", "CURZOOMW", "CURZOOMD", "CURZOOMP"};

// Distance between the base lines of the scales of successive layer pairs.
constexpr int kScaleStepX = 30;
// The pair index is (layer - 1) / 2 in integer division, so layers 5 and 6 both get index 2: 60
// pixels for X and 100 for Y.
constexpr int kScaleStepY = 50;

} // namespace

// ===================================================================================
// Construction and destruction
// ===================================================================================

TCustomRChart::TCustomRChart(vcl::TComponent* owner) : vcl::TCustomControl(owner) {
    // paintSuppressed_ starts set, so nothing below paints.
    CreateOwnedObjects();
    SetBounds(Left(), Top(), 280, 200);
    mouseTrace_.reserve(kMouseTraceCapacity);
    ResizeDataBitmap();
    chartBitmap_->SetSize(Width(), Height());
    textFont_ = std::make_unique<vcl::TFont>();
    SetDefaults();
}

// Only creates the objects; their values come from SetDefaults. It runs once, from the
// constructor, while SetDefaults resets the same objects in place and so leaves pointers to them
// valid.
void TCustomRChart::CreateOwnedObjects() {
    for (auto& c : crossHairs_)
        c = std::make_unique<TCrossHair>();
    for (auto& l : textLabels_)
        l = std::make_unique<TTextLabel>();
    backgroundImage_ = std::make_unique<TBakGndImg>();
    jointLayers_ = std::make_unique<TJointLayers>(this);
    dataBitmap_ = std::make_unique<vcl::TBitmap>();
    chartBitmap_ = std::make_unique<vcl::TBitmap>();
    backgroundBitmap_ = std::make_unique<vcl::TBitmap>();
    itemRenderer_ = std::make_unique<detail::ChartItemRenderer>();
    for (Layer& l : layers_) {
        // The scales are raw pointers because they are components with the chart as their owner.
        // The property objects belong to the layer through unique_ptr.
        l.scaleX = new TScale(this);
        l.propsX = std::make_unique<TScalePropsHoriz>();
        l.scaleY = new TScale(this);
        l.propsY = std::make_unique<TScalePropsVert>();
    }
}

TCustomRChart::~TCustomRChart() {
    // The scales are owned components; freeing them here, before the bitmap they draw
    // into, keeps them from ever outliving their drawing target.
    for (Layer& l : layers_) {
        // The pointers are nulled as they are freed, so a layer never holds a dangling scale while
        // the rest of the chart is torn down.
        l.propsX.reset();
        delete l.scaleX;
        l.scaleX = nullptr;
        l.propsY.reset();
        delete l.scaleY;
        l.scaleY = nullptr;
    }
}

// ===================================================================================
// Defaults and layout preset
// ===================================================================================

void TCustomRChart::SetDefaults() {
    paintSuppressed_ = true;
    // The axis changes below would each re-synchronise all 32 scales; one pass at the
    // end gives the same scales and transforms.
    defaultsRunning_ = true;
    layoutPreset_ = 0;
    dataItems_.clear();
    dataItems_.reserve(kItemListChunk);
    annotations_.clear();
    annotations_.reserve(kItemListChunk);
    classDefault_ = 0;
    markerThinning_ = false;
    markerThinRadius_ = 1;

    SetShadowWidth(0);
    shadowColor_ = vcl::clGrayText;
    shadowBakColor_ = vcl::clBtnFace;
    shadowStyle_ = ssFlying;

    activeLayer_ = 1;
    for (int i = 0; i < kChartLayers; ++i) {
        layers_[i].visible = true;
        layers_[i].mouseLayer = i == 0;
    }

    chartFrameColor_ = vcl::clBlack;
    textBkColor_ = 0xC0C0C0;
    chartColor_ = vcl::clWhite;
    windColor_ = vcl::clBtnFace;
    gridColor_ = 0;
    itemPenWidth_ = 1;
    panGridDx_ = 1.0;
    panGridDy_ = 1.0;
    panGridOffsX_ = 0.0;
    panGridOffsY_ = 0.0;
    wheelZoomFactor_ = 0.0;

    caption_.clear();
    captionTrim_ = 100;
    // The caption's place and alignment come with the layout preset.

    const TNotifyEvent changed = [this](TObject* sender) { ChangedHandler(sender); };
    for (int k = 1; k <= kChartCrossHairs; ++k) {
        TCrossHair& c = *crossHairs_[k - 1];
        c.SetOnChange(nullptr);
        c.SetPosX(0.0);
        c.SetPosY(0.0);
        c.SetLayer(k);
        c.SetColor(vcl::clRed);
        c.SetMode(chOff);
        c.SetLineType(vcl::psDashDotDot);
        c.SetLineWid(1);
        c.SetOnChange(changed);
    }
    for (auto& label : textLabels_) {
        TTextLabel& l = *label;
        l.SetOnChange(nullptr);
        l.SetPosX(0.0);
        l.SetPosY(0.0);
        l.SetLayer(1);
        l.SetAttachToData(tlamBoth);
        l.SetAlignment(vcl::taCenter);
        l.SetVerticalAlignment(vaBottom);
        l.SetColorBkg(vcl::clWhite);
        l.SetColorBorder(vcl::clBlack);
        l.SetShadowDx(3);
        l.SetShadowDy(3);
        l.SetColorShadow(0x808080);
        l.SetTransparent(false);
        l.SetCaption("");
        l.SetFont(Font());
        l.SetVisible(false);
        l.SetMode(tlOff);
        l.SetOnChange(changed);
    }

    for (auto& t : dataTexts_)
        t.clear();
    for (auto& t : annotationTexts_)
        t.clear();

    {
        const TBakGndImg fresh;
        backgroundImage_->Assign(&fresh);
        backgroundImage_->SetOnChange(changed);
        jointLayers_->SetOnChange(changed);
    }

    isometric_ = false;
    mouseCursorFixed_ = true;
    repaintOnChange_ = false;
    itemRenderer_->polyline.clear();
    textFont_->Assign(Font());
    textBkStyle_ = tbClear;
    textAlignment_ = vcl::taCenter;
    dataClasses_.fill(true);
    annotationClasses_.fill(true);
    gridStyle_ = 0;
    gridDistX_ = 0.0;
    gridDistY_ = 0.0;

    for (int i = 0; i < 4; ++i)
        vcl::Screen()->SetCursors(i + 1, vcl::LoadCursorResource(kCursorNames[i]));

    backgroundBitmap_->SetSize(10, 10);
    aspectX_ = backgroundBitmap_->Canvas()->DeviceCaps(vcl::ASPECTX);
    aspectY_ = backgroundBitmap_->Canvas()->DeviceCaps(vcl::ASPECTY);

    const TNotifyEvent sync = [this](TObject*) { SyncAllScales(); };
    for (Layer& l : layers_) {
        for (int axis = 0; axis < 2; ++axis) {
            const bool xAxis = axis == 0;
            TScaleProps& props =
                xAxis ? static_cast<TScaleProps&>(*l.propsX) : static_cast<TScaleProps&>(*l.propsY);
            TScale& scale = xAxis ? *l.scaleX : *l.scaleY;
            props.SetOnChange(nullptr);
            props.DateFormat()->SetOnChange(nullptr);
            if (xAxis) {
                const TScalePropsHoriz fresh;
                l.propsX->Assign(&fresh);
                l.propsX->SetScaleLocation(fresh.ScaleLocation());
                l.propsX->ChangeScaleType(fresh.ScaleType());
            } else {
                const TScalePropsVert fresh;
                l.propsY->Assign(&fresh);
                l.propsY->SetScaleLocation(fresh.ScaleLocation());
                l.propsY->ChangeScaleType(fresh.ScaleType());
            }
            scale.ResetDefaults();
            scale.SetOnScaleTickDrawn(
                [this](TObject*, vcl::TCanvas* canvas, TScaleType type, double pos, int x, int y) {
                    if (onScaleTickDrawn_) onScaleTickDrawn_(this, canvas, type, pos, x, y);
                });
            scale.SetOnBeforeTickLabel(
                [this](TObject*, TScaleType type, double pos, std::string& text) {
                    if (onBeforeTickLabel_) onBeforeTickLabel_(this, type, pos, text);
                });
            props.SetOnChange(sync);
            props.DateFormat()->SetOnChange(sync);
            scale.SetTransparent(true);
            scale.SetColorBackGnd(windColor_);
            scale.SetFrameStyle(fsNone);
            scale.SetBounds(scale.Left(), scale.Top(), Width(), Height());
            SyncScale(&scale, &props);
            PlaceScaleAlongData(&scale, xAxis);
        }
    }

    for (int layer = 1; layer <= kChartLayers; ++layer) {
        Layer& l = layers_[layer - 1];
        const bool odd = layer % 2 == 1;
        for (int axis = 0; axis < 2; ++axis) {
            const bool xAxis = axis == 0;
            TScale& scale = xAxis ? *l.scaleX : *l.scaleY;
            scale.SuppressPaint(true);
            scale.SetEmbedded(true);
            scale.SetDrawTarget(chartBitmap_->Canvas(), 0, 0);
            scale.SetName((xAxis ? "RC_FScale_X_" : "RC_FScale_Y_") + std::to_string(layer));
        }
        l.propsX->SetColorScale(BasicColors[layer - 1]);
        l.propsY->SetColorScale(BasicColors[layer - 1]);
        l.propsX->ChangeScaleType(odd ? sctXT : sctXB);
        l.propsY->ChangeScaleType(odd ? sctYR : sctYL);
        l.propsX->SetScalePos((layer - 1) / 2 * kScaleStepX);
        l.propsY->SetScalePos((layer - 1) / 2 * kScaleStepY);
    }

    paintSuppressed_ = true;
    ApplyLayoutPreset0();

    mouseAction_ = maNone;
    mouseState_ = MouseState{};
    defaultsRunning_ = false;
    for (Layer& l : layers_) {
        SyncScale(l.scaleX, l.propsX.get());
        SyncScale(l.scaleY, l.propsY.get());
    }
    UpdateTransforms();
    repaintOnChange_ = true;
}

void TCustomRChart::ApplyLayoutPreset0() {
    PaintBatch batch(*this);
    SetMarginLeft(50);
    SetMarginRight(20);
    SetMarginTop(20);
    SetMarginBottom(40);
    captionPosX_ = 0;
    captionPosY_ = -16;
    captionAlignment_ = vcl::taRightJustify;
    captionAnchorHoriz_ = cahChartRight;
    captionAnchorVert_ = cavChartTop;

    for (int layer = 1; layer <= kChartLayers; ++layer) {
        TScalePropsHoriz& x = *layers_[layer - 1].propsX;
        TScalePropsVert& y = *layers_[layer - 1].propsY;
        if (layer == 1) {
            x.SetScaleLocation(slBottom);
            x.SetCaptionPosX(0);
            x.SetCaptionPosY(22);
            x.SetCaptionAlignment(vcl::taCenter);
            x.SetCaptionAnchor(uaSclCenter);
            x.SetScalePos(0);
            x.SetVisible(true);
            y.SetScaleLocation(slLeft);
            y.SetCaptionPosX(0);
            y.SetCaptionPosY(-16);
            y.SetCaptionAlignment(vcl::taLeftJustify);
            y.SetCaptionAnchor(uaSclTopLft);
            y.SetScalePos(0);
            y.SetVisible(true);
        } else if (layer <= 4) {
            x.SetScaleLocation(slBottom);
            x.SetCaptionPosX(10);
            x.SetCaptionPosY(100);
            x.SetCaptionAlignment(vcl::taCenter);
            x.SetCaptionAnchor(uaSclCenter);
            x.SetScalePos(0);
            x.SetVisible(false);
            y.SetScaleLocation(slLeft);
            y.SetCaptionPosX(10);
            y.SetCaptionPosY(100);
            y.SetCaptionAlignment(vcl::taRightJustify);
            y.SetCaptionAnchor(uaSclTopLft);
            y.SetScalePos(0);
            y.SetVisible(false);
        } else {
            x.SetVisible(false);
            y.SetVisible(false);
        }
    }
    for (Layer& l : layers_)
        SyncScale(l.scaleX, l.propsX.get());
    for (Layer& l : layers_)
        SyncScale(l.scaleY, l.propsY.get());
    batch.Finish();
}

// Connects a scale to this chart with the same relays that SetDefaults installs. The lambdas
// capture this, so a scale must not fire them after the chart is gone.
void TCustomRChart::RouteScaleEvents(TScale& scale) {
    scale.SetOnScaleTickDrawn(
        [this](TObject*, vcl::TCanvas* canvas, TScaleType type, double pos, int x, int y) {
            if (onScaleTickDrawn_) onScaleTickDrawn_(this, canvas, type, pos, x, y);
        });
    scale.SetOnBeforeTickLabel([this](TObject*, TScaleType type, double pos, std::string& text) {
        if (onBeforeTickLabel_) onBeforeTickLabel_(this, type, pos, text);
    });
}

// ===================================================================================
// Copying
// ===================================================================================

void TCustomRChart::Assign(const vcl::TPersistent* source) {
    // A source that is no chart, null included, is left to the base class.
    const auto* src = dynamic_cast<const TCustomRChart*>(source);
    if (src == nullptr) {
        vcl::TCustomControl::Assign(source);
        return;
    }
    // Needed for more than speed: the list copy below clears the target first, which would empty
    // the source when both are the same chart.
    if (src == this) return;

    SetTag(src->Tag());
    // The fields are written directly and not through setters, so no scale pass or repaint happens
    // while the chart is half copied. The three calls at the end catch up on that.
    gridStyle_ = src->gridStyle_;
    gridColor_ = src->gridColor_;
    gridDistX_ = src->gridDistX_;
    gridDistY_ = src->gridDistY_;
    marginLeft_ = src->marginLeft_;
    marginRight_ = src->marginRight_;
    marginTop_ = src->marginTop_;
    marginBottom_ = src->marginBottom_;
    shadowWidth_ = src->shadowWidth_;
    shadowStyle_ = src->shadowStyle_;
    shadowColor_ = src->shadowColor_;
    shadowBakColor_ = src->shadowBakColor_;
    mouseAction_ = src->mouseAction_;
    mouseState_ = src->mouseState_;
    chartFrameColor_ = src->chartFrameColor_;
    textBkColor_ = src->textBkColor_;
    chartColor_ = src->chartColor_;
    windColor_ = src->windColor_;
    layoutPreset_ = src->layoutPreset_;
    itemPenWidth_ = src->itemPenWidth_;
    caption_ = src->caption_;
    captionTrim_ = src->captionTrim_;
    captionPosX_ = src->captionPosX_;
    captionPosY_ = src->captionPosY_;
    captionAlignment_ = src->captionAlignment_;
    captionAnchorHoriz_ = src->captionAnchorHoriz_;
    captionAnchorVert_ = src->captionAnchorVert_;
    classDefault_ = src->classDefault_;
    activeLayer_ = src->activeLayer_;
    mouseCursorFixed_ = src->mouseCursorFixed_;
    markerThinning_ = src->markerThinning_;
    markerThinRadius_ = src->markerThinRadius_;
    repaintOnChange_ = src->repaintOnChange_;
    textBkStyle_ = src->textBkStyle_;
    textAlignment_ = src->textAlignment_;
    aspectX_ = src->aspectX_;
    aspectY_ = src->aspectY_;
    isometric_ = src->isometric_;

    // The lists keep room for whole chunks beyond their counts.
    for (auto [to, from] :
         {std::pair{&dataItems_, &src->dataItems_}, std::pair{&annotations_, &src->annotations_}}) {
        // Cleared before the reservation, so that growing the buffer does not move old items that
        // are about to be replaced.
        to->clear();
        // The added chunk leaves room for at least one more item: an empty list reserves one
        // chunk, and a list of exactly kItemListChunk items reserves two. The assign that follows
        // does not shrink this capacity.
        to->reserve(kItemListChunk * (from->size() / kItemListChunk + 1));
        to->assign(from->begin(), from->end());
    }
    dataTexts_ = src->dataTexts_;
    annotationTexts_ = src->annotationTexts_;
    paintSuppressed_ = src->paintSuppressed_;
    dataClasses_ = src->dataClasses_;
    annotationClasses_ = src->annotationClasses_;

    for (int i = 0; i < kChartLayers; ++i) {
        Layer& to = layers_[i];
        const Layer& from = src->layers_[i];
        for (auto [scale, fromScale] :
             {std::pair{to.scaleX, from.scaleX}, std::pair{to.scaleY, from.scaleY}}) {
            // The scale takes over the source's settings but remains this chart's own object. The
            // draw target is set afterwards so that it draws into this chart's bitmap whatever the
            // copy brought along.
            scale->Assign(fromScale);
            scale->SetDrawTarget(chartBitmap_->Canvas(), 0, 0);
            // The copied relays would report to the other chart; they report to this one.
            RouteScaleEvents(*scale);
        }
        to.propsX->Assign(from.propsX.get());
        to.propsY->Assign(from.propsY.get());
        to.visible = from.visible;
        to.mouseLayer = from.mouseLayer;
        to.mapX = from.mapX;
        to.mapY = from.mapY;
    }

    // The contents of the owned objects are copied, never the pointers, so each chart goes on
    // owning and freeing its own set.
    backgroundImage_->Assign(src->backgroundImage_.get());
    for (int k = 0; k < kChartCrossHairs; ++k)
        crossHairs_[k]->Assign(src->crossHairs_[k].get());
    for (int k = 0; k < kChartTextLabels; ++k)
        textLabels_[k]->Assign(src->textLabels_[k].get());
    jointLayers_->Assign(src->jointLayers_.get());
    textFont_->Assign(src->textFont_.get());

    // Both charts now call the same handlers. For the scale events the sender tells them apart,
    // since the relays pass the chart they belong to.
    onMouseMoveInChart_ = src->onMouseMoveInChart_;
    onZoomPan_ = src->onZoomPan_;
    onSelectRect_ = src->onSelectRect_;
    onRubberBand_ = src->onRubberBand_;
    onScaleTickDrawn_ = src->onScaleTickDrawn_;
    onBeforeTickLabel_ = src->onBeforeTickLabel_;
    onBeforeRenderChartItem_ = src->onBeforeRenderChartItem_;
    onDataRendered_ = src->onDataRendered_;
    onBeforeRenderData_ = src->onBeforeRenderData_;
    onBeforeCrossHairMove_ = src->onBeforeCrossHairMove_;
    onScalesRendered_ = src->onScalesRendered_;
    onCrossHairMove_ = src->onCrossHairMove_;
    onTextLabelMove_ = src->onTextLabelMove_;

    // The scales come first, then the transforms, then the paint, so the picture shows the
    // finished copy.
    SyncAllScales();
    UpdateTransforms();
    Paint();
}

void TCustomRChart::AssignTo(vcl::TPersistent* dest) const {
    // Turns the call round: the target's Assign does the work. Since this object is a chart, the
    // cast there succeeds and the call does not come back here.
    if (auto* d = dynamic_cast<TCustomRChart*>(dest)) {
        d->Assign(this);
        return;
    }
    vcl::TCustomControl::AssignTo(dest);
}

// ===================================================================================
// Loading, window, change handler
// ===================================================================================

void TCustomRChart::Loaded() {
    // The base class finishes its loading first. After that the scales are brought in line with
    // the property values now in place.
    vcl::TCustomControl::Loaded();
    for (Layer& l : layers_) {
        SyncScale(l.scaleX, l.propsX.get());
        SyncScale(l.scaleY, l.propsY.get());
        // Cleared only after both scales of the layer are synchronised, so the flag still stands
        // during that step.
        l.propsX->ClearLoadingFlag();
        l.propsY->ClearLoadingFlag();
    }
    UpdateTransforms();
    Paint();
}

void TCustomRChart::CreateWnd() {
    // The window must exist before painting is allowed, so the base call comes first. Until then
    // the flag set during construction holds back paints.
    vcl::TCustomControl::CreateWnd();
    // A chart with its window paints from now on.
    paintSuppressed_ = false;
}

void TCustomRChart::ChangedHandler(TObject* sender) {
    // The background lies under the data: a chart that keeps its data area between
    // paints renders it anew.
    if (sender == backgroundImage_.get()) SetDataDirty(true);
    RepaintRule();
}

void TCustomRChart::RepaintRule() {
    // In the designer a change is always followed by a paint request, even with repaintOnChange_
    // off. At run time a caller can switch it off, change several things and paint once.
    if (repaintOnChange_ || IsDesigning()) Paint();
}

} // namespace kvt
