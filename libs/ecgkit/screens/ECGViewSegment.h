// ECGViewSegment: the drawing unit of the stored-trace view: one layer holding the frames of a
// 0.4-second strip (at x scale 100 %) and drawing them over the ECG grid in the chosen display
// mode. The owner places segments side by side, moves them while the user scrolls, resets the
// ones that leave the view and refills them for new strips. The frame storage (2 x segment
// length + 4 frames, enough down to x scale 50 %) is allocated once; frames beyond it are
// dropped. The first frame stored is the lead-in, drawn one sample left of the layer's left edge.
// Missing samples (32767) are gaps; a missing lead I or II does not hide leads III to aVF. The
// layer never animates. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "../recording/ECGFrame.h"
#include "ECGBackground.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Layer.h"

namespace ritmova {

class ECGViewSegment {
 public:
  ECGViewSegment(int32_t sampleRate, int32_t displayMode);
  ~ECGViewSegment();
  ECGViewSegment(const ECGViewSegment&) = delete;
  ECGViewSegment& operator=(const ECGViewSegment&) = delete;

  static int32_t segmentLengthForSampleRate(int32_t rate);

  void reset();
  void setSize(platform::graphics::Size size, double scaleFactor);
  // Below 50 % the storage grows once to hold the lead-in and the S + 2 frames of a strip.
  void setXScale(int64_t percent);
  void setYScale(int64_t percent) { yScalePercent_ = percent; }
  void setAntialiasing(bool on) { antialiasing_ = on; }
  void setInverted(bool on) { inverted_ = on; }
  // How far every lead's baseline lies below where the display mode puts it, in points.
  void setBaselineShift(double points) { baselineShift_ = points; }
  double baselineShift() const { return baselineShift_; }
  bool isUsed() const { return used_; }
  bool isFull() const { return index_ == ecgBufferLength_; }
  bool isBetween(int64_t start, int64_t end) const;
  void setPositionOffset(int64_t offset);
  void addECG(const ECGFrame& first, const ECGFrame* frames, int64_t length);
  void drawLayer(platform::graphics::GraphicsContext& context) const;
  void drawLead(int32_t lead, platform::graphics::GraphicsContext& context, double offset) const;
  static int16_t ecgSampleForLeadNumber(int32_t lead, const ECGFrame& frame);
  // The leads a display mode draws (numbers 1 to 6), each with its baseline's distance from the
  // middle of a strip of height h.
  static std::vector<std::pair<int32_t, double>> leadBaselines(int32_t displayMode, double h);

  const std::shared_ptr<platform::ui::Layer>& layer() const { return layer_; }
  int64_t pos() const { return pos_; }
  void setPos(int64_t pos) { pos_ = pos; }
  int64_t xScalePercent() const { return xScalePercent_; }
  int64_t yScalePercent() const { return yScalePercent_; }
  const platform::graphics::Color& traceColor() const { return traceColor_; }
  void setTraceColor(platform::graphics::Color c) { traceColor_ = std::move(c); }
  const std::shared_ptr<ECGBackground>& ecgBackground() const { return ecgBackground_; }
  void setEcgBackground(std::shared_ptr<ECGBackground> b) { ecgBackground_ = std::move(b); }
  int32_t displayMode() const { return displayMode_; }
  void setDisplayMode(int32_t mode) { displayMode_ = mode; }
  int32_t ecgSampleRate() const { return ecgSampleRate_; }
  int32_t ecgSegmentLength() const { return ecgSegmentLength_; }
  int64_t storedFrames() const { return index_; }
  bool inverted() const { return inverted_; }

 private:
  std::shared_ptr<platform::ui::Layer> layer_;
  std::vector<ECGFrame> ecg_;
  bool used_ = true;
  int64_t index_ = 0;
  double xScaleFactor_ = 0;
  double yScaleFactor_ = 0;
  int64_t xScalePercent_ = 100;
  int64_t yScalePercent_ = 100;
  bool antialiasing_ = false;
  bool inverted_ = false;
  double baselineShift_ = 0;
  double contentScaleFactor_ = 1;
  int32_t ecgBufferLength_ = 0;
  int32_t ecgSampleRate_ = 0;
  int32_t ecgSegmentLength_ = 0;
  int32_t displayMode_ = 0;
  int64_t pos_ = 0;
  platform::graphics::Color traceColor_ = platform::graphics::Color::black();
  std::shared_ptr<ECGBackground> ecgBackground_;
};

}  // namespace ritmova
