/*
 * Turns stored frames into the lines of one ECG strip. setSize converts the percentages from
 * setXScale and setYScale into points per sample and per unit, so it has to run after them. A
 * strip then goes through reset, setPos, addECG and setPositionOffset, and the layer calls back
 * into drawLayer, which draws a line per lead from the first index_ frames.
 */
#include "screens/ECGViewSegment.h"

#include <cmath>

#include "platform/graphics/GraphicsContext.h"
#include "screens/ECGView.h"

namespace ritmova {

using platform::graphics::GraphicsContext;
using platform::graphics::Point;

namespace {

// The segment's layer: its content is drawn by the segment (in the layer's own coordinates).
class SegmentLayer : public platform::ui::Layer {
 public:
  // Cleared by the segment's destructor, because a holder of the shared layer can keep it alive
  // longer than the segment; with null the layer draws nothing.
  const ECGViewSegment* segment = nullptr;
  void drawInContext(GraphicsContext& ctx) const override {
    if (!segment)
      return;
    ctx.saveGState();
    ctx.translateBy(frame.origin.x, frame.origin.y);
    ctx.clipToRect(platform::graphics::Rect(0, 0, frame.size.width, frame.size.height));
    segment->drawLayer(ctx);
    ctx.restoreGState();
  }
};

}  // namespace

ECGViewSegment::ECGViewSegment(int32_t sampleRate, int32_t displayMode)
    : ecgSampleRate_(sampleRate), displayMode_(displayMode) {
  auto layer = std::make_shared<SegmentLayer>();
  layer->segment = this;
  layer_ = layer;
  ecgSegmentLength_ = segmentLengthForSampleRate(sampleRate);
  ecgBufferLength_ = 2 * ecgSegmentLength_ + 4;
  ecg_.resize(size_t(std::max(ecgBufferLength_, 0)));
}

ECGViewSegment::~ECGViewSegment() {
  static_cast<SegmentLayer&>(*layer_).segment = nullptr;
  layer_->removeFromSuperlayer();
}

int32_t ECGViewSegment::segmentLengthForSampleRate(int32_t rate) {
  // Integer division rounds down: 300 Hz gives 120 frames, 128 Hz gives 51.
  return (2 * rate) / 5;
}

void ECGViewSegment::setXScale(int64_t percent) {
  xScalePercent_ = percent;
  if (percent <= 0)
    return;
  // At 300 Hz and 25 % this is 120 * 100 / 25 + 3 = 483 frames, more than the 244 allocated, so
  // the storage grows; it never shrinks again.
  int64_t need = int64_t(ecgSegmentLength_) * 100 / percent + 3;
  if (need > ecgBufferLength_) {
    ecgBufferLength_ = int32_t(need);
    ecg_.resize(size_t(need));
  }
}

void ECGViewSegment::reset() {
  // The old frames stay in ecg_; index_ alone bounds what drawing reads.
  index_ = 0;
  used_ = false;
  Point p = layer_->position();
  // The position is the layer's centre, so at 100 % the layer ends up one full width left of its
  // place at the origin.
  layer_->setPosition(Point{std::trunc(-double(ecgSegmentLength_) * xScaleFactor_), p.y});
}

void ECGViewSegment::setSize(platform::graphics::Size size, double scaleFactor) {
  contentScaleFactor_ = scaleFactor;
  layer_->contentsScale = scaleFactor;
  // This puts the layer back at the origin, so the segment has to be positioned again afterwards.
  layer_->frame = platform::graphics::Rect(0, 0, size.width, size.height);
  double perSample = ecgSegmentLength_ > 0 ? size.width / ecgSegmentLength_ : 0;
  xScaleFactor_ = (double(xScalePercent_) / 100) * perSample;
  // With 2000 units per mV, 10 mm/mV and 25 mm/s, 300 Hz at 0.5 points per sample gives 300 * 0.5
  // / 5000 = 0.03 points per unit, or 60 points per mV.
  yScaleFactor_ = (double(yScalePercent_) / 100) * ecgSampleRate_ * perSample / 5000;
}

bool ECGViewSegment::isBetween(int64_t start, int64_t end) const {
  // The strip is half-open: at 300 Hz and 100 %, one at 120 covers samples 120 to 239, so a range
  // starting at 240 misses it.
  int64_t span = xScalePercent_ != 0 ? int64_t(ecgSegmentLength_) * 100 / xScalePercent_ : 0;
  return used_ && start < pos_ + span && pos_ < end;
}

void ECGViewSegment::setPositionOffset(int64_t offset) {
  used_ = true;
  Point p = layer_->position();
  // Each term is truncated on its own, so a scroll moves all segments of one scale by the same
  // whole number of points and their spacing stays fixed.
  double x = std::trunc(xScaleFactor_ * double(pos_)) - std::trunc(xScaleFactor_ * double(offset)) +
             layer_->bounds().size.width / 2;
  layer_->setPosition(Point{x, p.y});
}

void ECGViewSegment::addECG(const ECGFrame& first, const ECGFrame* frames, int64_t length) {
  used_ = true;
  // Each call stores its own lead-in after what is already there, so a refill needs reset() first.
  if (index_ < ecgBufferLength_)
    ecg_[size_t(index_++)] = first;
  for (int64_t i = 0; i < length && index_ < ecgBufferLength_; ++i)
    ecg_[size_t(index_++)] = frames[i];
}

void ECGViewSegment::drawLayer(GraphicsContext& ctx) const {
  double w = layer_->frame.size.width, h = layer_->frame.size.height;
  ctx.saveGState();
  if (ecgBackground_) {
    ctx.setFillColor(ecgBackground_->color());
    ctx.fillRect(platform::graphics::Rect(0, 0, w, h));
  }
  if (index_ > 0)
    for (const auto& [lead, offset] : leadBaselines(displayMode_, h))
      drawLead(lead, ctx, offset + baselineShift_);
  ctx.restoreGState();
}

void ECGViewSegment::drawLead(int32_t lead, GraphicsContext& ctx, double offset) const {
  if (lead < 1 || lead > 6)
    throw platform::Exception("NSInternalInconsistencyException",
                              "leadNumber >= 1 && leadNumber <= 6");
  platform::graphics::Path path;
  ctx.saveGState();
  ctx.setStrokeColor(traceColor_);
  if (antialiasing_) {
    ctx.setShouldAntialias(true);
    ctx.setLineWidth(contentScaleFactor_ < 2 ? 1.5 : 1.0);
  } else {
    ctx.setShouldAntialias(false);
    ctx.setLineWidth(1 / (contentScaleFactor_ > 0 ? contentScaleFactor_ : 1));
  }
  ctx.setLineJoin(platform::graphics::LineJoin::round);
  double mid = layer_->frame.size.height / 2 + offset;
  int16_t prev = kEcgMissingSample;
  for (int64_t i = 0; i < index_; ++i) {
    int16_t v = ecgSampleForLeadNumber(lead, ecg_[size_t(i)]);
    if (v != kEcgMissingSample) {
      Point p{xScaleFactor_ * double(i - 1),
              inverted_ ? mid + yScaleFactor_ * v : mid - yScaleFactor_ * v};
      // A missing sample breaks the line: the next valid one starts a new piece instead of being
      // joined across the gap.
      if (i > 0 && prev != kEcgMissingSample && !path.isEmpty())
        path.lineTo(p);
      else
        path.moveTo(p);
    }
    prev = v;
  }
  ctx.stroke(path);
  ctx.restoreGState();
}

std::vector<std::pair<int32_t, double>> ECGViewSegment::leadBaselines(int32_t displayMode,
                                                                      double h) {
  switch (displayMode) {
    case 0:
      return {{1, 0}};
    case 1:
      return {{1, -h / 6}, {2, h / 6}};
    // Any mode but 0 and 1 gets six rows 0.4 * G apart. For h = 300 they lie at -100, -60, -20,
    // 20, 60 and 100, negative being above the middle.
    default: {
      const double G = h / 3;
      return {{1, -G}, {2, -0.6 * G}, {3, -0.2 * G}, {4, 0.2 * G}, {5, 0.6 * G}, {6, G}};
    }
  }
}

int16_t ECGViewSegment::ecgSampleForLeadNumber(int32_t lead, const ECGFrame& frame) {
  return ecgLeadSample(frame, lead, false);
}

}  // namespace ritmova
