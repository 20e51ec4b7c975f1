// How a canvas reports its drawing calls to recorders: the attached one and the one of
// the thread's innermost TRecordingScope.

#include "platform/canvas_recorder.h"
#include "platform/graphics.h"

namespace vcl {

namespace {

thread_local TCanvasRecorder* scopeRecorder = nullptr;

TRect BoundsOf(const TBitmap* bitmap) {
    return bitmap ? TRect{0, 0, bitmap->Width(), bitmap->Height()} : TRect{};
}

} // namespace

TRecordingScope::TRecordingScope(TCanvasRecorder* recorder) : previous_(scopeRecorder) {
    scopeRecorder = recorder;
}

TRecordingScope::~TRecordingScope() {
    scopeRecorder = previous_;
}

TCanvasRecorder* TRecordingScope::Current() {
    return scopeRecorder;
}

bool TCanvas::Recording() const {
    return recorder_ != nullptr || scopeRecorder != nullptr;
}

void TCanvas::BeforeRecordedOp() {
    if (recorder_) recorder_->BeforeDrawing(*this);
    if (scopeRecorder && scopeRecorder != recorder_) scopeRecorder->BeforeDrawing(*this);
}

void TCanvas::RecordOp(TCanvasOp& op, const TRect* clip) {
    op.target = target_;
    op.clip = clip ? IntersectRect(BoundsOf(target_), *clip) : BoundsOf(target_);
    op.pen = {ColorToRGB(pen_.Color()), pen_.Width(), pen_.Style(), pen_.Mode()};
    op.brush = {ColorToRGB(brush_.Color()), brush_.Style()};
    op.copyMode = copyMode_;
    if (recorder_) recorder_->Drew(*this, op);
    if (scopeRecorder && scopeRecorder != recorder_) scopeRecorder->Drew(*this, op);
}

void TCanvas::PixelsChanged(const TRect& r) {
    if (!Recording()) return;
    TCanvasOp op;
    op.kind = cokPixels;
    op.rect = IntersectRect(BoundsOf(target_), r);
    if (op.rect.Width() <= 0 || op.rect.Height() <= 0) return;
    RecordOp(op);
}

} // namespace vcl
