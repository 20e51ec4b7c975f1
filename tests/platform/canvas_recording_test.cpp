// The canvas's report of its drawing calls to recorders: which calls are reported, in
// which order, with which state, and that recording leaves the pixels as they are.

#include "platform/canvas_recorder.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace vcl;

// Keeps every reported call, and the pixel at (0, 0) as BeforeDrawing saw it.
class ListRecorder : public TCanvasRecorder {
public:
    void BeforeDrawing(const TCanvas& canvas) override {
        ++before;
        firstPixelBefore.push_back(canvas.Pixel(0, 0));
    }
    void Drew(const TCanvas&, const TCanvasOp& op) override { ops.push_back(op); }

    int before = 0;
    std::vector<TColor> firstPixelBefore;
    std::vector<TCanvasOp> ops;
};

// Draws one call of every kind onto a 40 x 30 bitmap.
void DrawEveryKind(TCanvas* c, const TBitmap& picture) {
    c->MoveTo(1, 1);
    c->LineTo(10, 1);
    const std::array<TPoint, 3> path = {{{2, 2}, {8, 2}, {8, 8}}};
    c->Polyline(path);
    c->Polygon(path);
    c->Rectangle(3, 3, 12, 9);
    c->Ellipse(5, 5, 20, 15);
    c->Arc(5, 5, 20, 15, 20, 10, 5, 10);
    c->SetPixel(0, 0, clRed);
    c->FillRect({1, 1, 4, 4});
    c->FrameRect({1, 1, 6, 6});
    c->TextOut(2, 12, "Ab");
    c->Draw(30, 20, picture);
}

TEST(CanvasRecording, ReportsEveryCallInOrderWithItsKind) {
    TBitmap bitmap(40, 30);
    TBitmap picture(4, 4);
    ListRecorder recorder;
    bitmap.Canvas()->SetRecorder(&recorder);
    DrawEveryKind(bitmap.Canvas(), picture);
    const std::vector<TCanvasOpKind> expected = {
        cokLine,  cokPolyline, cokPolygon,   cokRectangle, cokEllipse, cokArc,
        cokPixel, cokFillRect, cokFrameRect, cokText,      cokBlit};
    ASSERT_EQ(recorder.ops.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorder.ops[i].kind, expected[i]) << "call " << i;
        EXPECT_EQ(recorder.ops[i].target, &bitmap) << "call " << i;
        EXPECT_EQ(recorder.ops[i].clip, (TRect{0, 0, 40, 30})) << "call " << i;
    }
    EXPECT_EQ(recorder.before, static_cast<int>(expected.size()));
    EXPECT_EQ(recorder.ops[0].points, (std::vector<TPoint>{{1, 1}, {10, 1}}));
    EXPECT_EQ(recorder.ops[2].points.size(), 3u);
    EXPECT_EQ(recorder.ops[6].color, clRed);
    EXPECT_EQ(recorder.ops[10].source, &picture);
    EXPECT_EQ(recorder.ops[10].rect, (TRect{30, 20, 34, 24}));
    EXPECT_EQ(recorder.ops[10].sourceRect, (TRect{0, 0, 4, 4}));
}

TEST(CanvasRecording, LeavesThePixelsAsTheyAreWithoutIt) {
    TBitmap plain(40, 30), recorded(40, 30), picture(4, 4);
    picture.Canvas()->Brush()->SetColor(clBlue);
    picture.Canvas()->FillRect({0, 0, 4, 4});
    ListRecorder recorder;
    recorded.Canvas()->SetRecorder(&recorder);
    DrawEveryKind(plain.Canvas(), picture);
    DrawEveryKind(recorded.Canvas(), picture);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(plain.Canvas()->Pixel(x, y), recorded.Canvas()->Pixel(x, y))
                << "at " << x << ", " << y;
}

TEST(CanvasRecording, CarriesPenBrushAndCopyModeResolvedToRgb) {
    TBitmap bitmap(20, 20);
    ListRecorder recorder;
    TCanvas* c = bitmap.Canvas();
    c->SetRecorder(&recorder);
    c->Pen()->SetColor(clBtnShadow);
    c->Pen()->SetWidth(3);
    c->Pen()->SetStyle(psDash);
    c->Pen()->SetMode(pmXor);
    c->Brush()->SetColor(clBtnFace);
    c->SetCopyMode(cmSrcAnd);
    c->Rectangle(1, 1, 9, 9);
    ASSERT_EQ(recorder.ops.size(), 1u);
    const TCanvasOp& op = recorder.ops[0];
    EXPECT_EQ(op.pen.color, ColorToRGB(clBtnShadow));
    EXPECT_EQ(op.pen.width, 3);
    EXPECT_EQ(op.pen.style, psDash);
    EXPECT_EQ(op.pen.mode, pmXor);
    EXPECT_EQ(op.brush.color, ColorToRGB(clBtnFace));
    EXPECT_EQ(op.brush.style, bsSolid);
    EXPECT_EQ(op.copyMode, cmSrcAnd);
}

// BeforeDrawing comes before the pixels change, so that a recorder can keep what lay
// there; the report after.
TEST(CanvasRecording, BeforeDrawingSeesThePixelsUnchanged) {
    TBitmap bitmap(10, 10);
    ListRecorder recorder;
    bitmap.Canvas()->SetRecorder(&recorder);
    bitmap.Canvas()->Brush()->SetColor(clRed);
    bitmap.Canvas()->FillRect({0, 0, 10, 10});
    bitmap.Canvas()->Brush()->SetColor(clLime);
    bitmap.Canvas()->FillRect({0, 0, 10, 10});
    EXPECT_EQ(recorder.firstPixelBefore, (std::vector<TColor>{clWhite, clRed}));
}

TEST(CanvasRecording, TextCarriesItsLayoutFromTheBitmapFont) {
    TBitmap bitmap(100, 40);
    ListRecorder recorder;
    TCanvas* c = bitmap.Canvas();
    c->SetRecorder(&recorder);
    c->Font()->SetName("Arial");
    c->Font()->SetHeight(-13);
    c->Font()->SetStyle(TFontStyles{fsBold, fsUnderline});
    c->Font()->SetColor(clNavy);
    c->Brush()->SetStyle(bsClear);
    c->SetTextAlign(TA_RIGHT | TA_BASELINE);
    c->TextOut(80, 20, "W1\xB0");
    ASSERT_EQ(recorder.ops.size(), 1u);
    const TTextRun& run = recorder.ops[0].text;
    EXPECT_EQ(run.chars, U"W1\u00B0");
    EXPECT_EQ(run.x, 80);
    EXPECT_EQ(run.y, 20);
    const int width = c->TextWidth("W1\xB0");
    // Right-aligned on the base line: the cell ends at the reference point and the base
    // line runs through it.
    EXPECT_EQ(run.cell.Right, 0);
    EXPECT_EQ(run.cell.Left, -width);
    EXPECT_EQ(run.baselineV, 0);
    EXPECT_EQ(run.cell.Height(), c->TextHeight("W"));
    ASSERT_EQ(run.glyphU.size(), 3u);
    EXPECT_EQ(run.glyphU[0], -width);
    EXPECT_EQ(run.glyphU[1], -width + c->TextWidth("W"));
    EXPECT_EQ(run.glyphU[2], -width + c->TextWidth("W1"));
    EXPECT_FALSE(run.opaque);
    EXPECT_EQ(run.color, clNavy);
    EXPECT_TRUE(run.bold);
    EXPECT_FALSE(run.italic);
    EXPECT_EQ(run.family, "Liberation Sans");
    EXPECT_FALSE(run.facePath.empty());
    EXPECT_EQ(run.pixelsPerEm, 13);
    EXPECT_GT(run.underline.Height(), 0);
    EXPECT_EQ(run.strikeout.Height(), 0);
}

TEST(CanvasRecording, TextRectReportsItsFillAndClip) {
    TBitmap bitmap(60, 30);
    ListRecorder recorder;
    bitmap.Canvas()->SetRecorder(&recorder);
    bitmap.Canvas()->TextRect({5, 5, 25, 20}, 6, 6, "Clipped text");
    ASSERT_EQ(recorder.ops.size(), 2u);
    EXPECT_EQ(recorder.ops[0].kind, cokFillRect);
    EXPECT_EQ(recorder.ops[1].kind, cokText);
    EXPECT_EQ(recorder.ops[1].clip, (TRect{5, 5, 25, 20}));
    EXPECT_FALSE(recorder.ops[1].text.opaque);
}

TEST(CanvasRecording, ScopeReachesEveryCanvasOfTheThreadWhileItLasts) {
    TBitmap a(10, 10), b(10, 10);
    ListRecorder recorder;
    {
        TRecordingScope scope(&recorder);
        EXPECT_EQ(TRecordingScope::Current(), &recorder);
        a.Canvas()->FillRect({0, 0, 5, 5});
        TBitmap temporary(3, 3);
        temporary.Canvas()->FillRect({0, 0, 3, 3});
        b.Canvas()->Draw(0, 0, temporary);
    }
    EXPECT_EQ(TRecordingScope::Current(), nullptr);
    a.Canvas()->FillRect({0, 0, 5, 5});
    ASSERT_EQ(recorder.ops.size(), 3u);
    EXPECT_EQ(recorder.ops[0].target, &a);
    EXPECT_EQ(recorder.ops[2].target, &b);
    EXPECT_EQ(recorder.ops[2].kind, cokBlit);
}

// A canvas with the scope's recorder attached as well reports each call once.
TEST(CanvasRecording, AttachedAndScopeRecorderTheSameReportsOnce) {
    TBitmap a(10, 10);
    ListRecorder recorder;
    a.Canvas()->SetRecorder(&recorder);
    TRecordingScope scope(&recorder);
    a.Canvas()->FillRect({0, 0, 5, 5});
    EXPECT_EQ(recorder.ops.size(), 1u);
}

TEST(CanvasRecording, PixelsChangedReportsTheAreaWithinTheBitmap) {
    TBitmap bitmap(10, 10);
    ListRecorder recorder;
    bitmap.Canvas()->PixelsChanged({0, 0, 10, 10}); // nobody listens: nothing
    bitmap.Canvas()->SetRecorder(&recorder);
    bitmap.Canvas()->PixelsChanged({-5, 2, 30, 4});
    bitmap.Canvas()->PixelsChanged({20, 20, 30, 30}); // outside: nothing
    ASSERT_EQ(recorder.ops.size(), 1u);
    EXPECT_EQ(recorder.ops[0].kind, cokPixels);
    EXPECT_EQ(recorder.ops[0].rect, (TRect{0, 2, 10, 4}));
}

} // namespace
