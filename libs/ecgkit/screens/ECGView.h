// ECGView: the live ECG trace of a running recording, drawn as a sweep on paper: samples are
// written from left to right at 25 mm/s (x scale 100 %), and at the right edge the sweep starts
// again at the left, keeping a blank 20-point gap ahead of the latest sample. Frames arrive with
// addECGFrame() on the main thread and wait in a 512-frame ring that is also the history for full
// redraws; a display link marks only the strip that changed since the last refresh, and the
// render pass draws it. Beat marks (ticks under the trace) queue in a 20-mark ring; a mark for a
// sample that has not arrived waits until it does or until the next reset. In a multi-lead
// recording the lead names stand in a column at the view's left that the sweep never enters: the
// sweep, its erase gap and its beat marks lie right of it.
//
// Frames, lead numbers (1 to 6: I, II, III, aVR, aVL, aVF), sample units (2000 per mV, 32767 for
// a missing sample) and the display modes (0 lead I, 1 leads I and II, 2 three leads per view,
// the secondary display showing aVR to aVF, 3 six leads) are shared with the stored-trace views.
// A view whose geometry gives no samples across it (x scale 0, rate 0 or zero width) draws and
// marks nothing. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../recording/ECGFrame.h"
#include "CCircularBuffer.h"
#include "ECGAnnotation.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ritmova {

// A beat mark of the live trace: the sample number since the last reset and the beat type
// (1 normal).
struct Annotation {
  uint32_t sample = 0;
  int32_t type = 0;
};

// The sample value of a missing sample.
inline constexpr int16_t kEcgMissingSample = 32767;

// The lead names, in lead order.
extern const char* const kLeadLabelText[6];

// The sample of a lead (1 to 6) from a frame; 32767 for another lead number. With derived
// leads, a missing lead I or II hides III to aVF as well.
int16_t ecgLeadSample(const ECGFrame& frame, int32_t lead, bool derivedNeedBothLimbLeads);

class ECGView : public platform::ui::View {
 public:
  using Rect = platform::ui::Rect;

  static constexpr uint32_t kFrameBufferSize = 512;
  static constexpr uint32_t kAnnotationBufferSize = 20;
  static constexpr int64_t kEraseGapPoints = 20;

  // initWithFrame:withEcgSampleRateHz:recordingMode:secondaryDisplay:
  static std::shared_ptr<ECGView> create(const Rect& frame,
                                         int64_t ecgSampleRateHz,
                                         int32_t recordingMode,
                                         bool secondaryDisplay);
  // initWithCoder: (rate and recording mode 0).
  static std::shared_ptr<ECGView> create(const Rect& frame);
  ~ECGView() override;

  void startRenderingEcg();
  void stopRenderingEcg();
  void resetECG();
  void addECGFrame(const ECGFrame& frame);
  void showNormalBeatWithSampleCountDelay(int64_t delay);
  int64_t screenWidthSamples() const;
  // Points per sample unit vertically (0.03 at 100 %: 10 mm/mV).
  double pointsPerSampleUnit() const { return geometry().m; }
  void updateECG(platform::ui::DisplayLink* link);
  void updateAnnotations();
  void displayAnnotation(const Annotation& annotation);
  void drawECG(platform::graphics::GraphicsContext& context, const Rect& rect);
  void drawLead(platform::graphics::GraphicsContext& context,
                int64_t ecgNum,
                int64_t samples,
                int32_t lead,
                double offset);
  static int16_t sampleFromFrame(const ECGFrame& frame, int32_t leadNumber);
  void setLabelsVisible(bool visible);
  int32_t displayMode() const;

  static std::string sweepLabelTextForXScalePercent(int64_t percent);
  static std::string gainLabelTextForYScalePercent(int64_t percent);

  // Properties.
  const std::shared_ptr<platform::ui::DisplayLink>& displayLink() const { return displayLink_; }
  int64_t lastXPrev() const { return lastXPrev_; }
  void setLastXPrev(int64_t x) { lastXPrev_ = x; }
  bool secondaryDisplay() const { return secondaryDisplay_; }
  void setSecondaryDisplay(bool on) { secondaryDisplay_ = on; }
  int64_t xScalePercent() const { return xScalePercent_; }
  void setXScalePercent(int64_t p) { xScalePercent_ = p; }
  int64_t yScalePercent() const { return yScalePercent_; }
  void setYScalePercent(int64_t p) { yScalePercent_ = p; }
  int64_t ecgSampleRateHz() const { return ecgSampleRateHz_; }
  void setEcgSampleRateHz(int64_t hz) { ecgSampleRateHz_ = hz; }
  int32_t recordingMode() const { return recordingMode_; }
  void setRecordingMode(int32_t mode);
  void setAntialiasing(bool on) { bAntialiasing_ = on; }
  bool getAntialiasing() const { return bAntialiasing_; }
  const std::vector<std::shared_ptr<ECGAnnotation>>& annotations() const { return annotations_; }
  const std::vector<std::shared_ptr<platform::ui::Label>>& labels() const { return labels_; }
  size_t pendingAnnotationCount() const { return pendingAnnotations_.size(); }
  int64_t startECGNum() const { return startECGNum_; }
  int64_t endECGNum() const { return endECGNum_; }
  uint64_t ecgSampleCount() const { return ecgSampleCount_; }
  // The sample number the last redraw began its lines at; -1 before any.
  int64_t drawnFromSample() const { return drawnFromSample_; }
  const CCircularBuffer<ECGFrame>& ecgBuffer() const { return ecgBuffer_; }

  void draw(platform::graphics::GraphicsContext& context, const Rect& rect) override;
  void layoutSubviews() override;

 protected:
  explicit ECGView(const Rect& frame);

 private:
  // Samples across the sweep, points per sample, the erase gap in samples, the vertical scale
  // (points per sample unit) and the x where the sweep's first column lies; sws 0 when the view
  // shows no sample.
  struct Geometry {
    double left = 0;
    int64_t sws = 0;
    double pps = 0;
    int64_t gap = 0;
    double m = 0;
  };
  Geometry geometry() const;
  // The x the sweep starts at: right of the lead names' column when names show, else 0.
  double traceLeft() const;
  void performInit();

  ECGFrame prevECGValue_{};
  uint64_t ecgSampleCount_ = 0;
  CCircularBuffer<ECGFrame> ecgBuffer_;
  CCircularBuffer<Annotation> annBuffer_;
  std::vector<std::shared_ptr<ECGAnnotation>> annotations_;
  std::map<int64_t, Annotation> pendingAnnotations_;
  double contentScaleFactor_ = 1;
  int64_t startECGNum_ = 0;
  int64_t endECGNum_ = 0;
  int64_t nMajorGridPixels_ = 30;
  int64_t xScalePercent_ = 0;
  int64_t yScalePercent_ = 0;
  bool bAntialiasing_ = false;
  std::vector<std::shared_ptr<platform::ui::Label>> labels_;
  double leadNameColumnWidth_ = 0;
  bool secondaryDisplay_ = false;
  int32_t recordingMode_ = 0;
  int64_t ecgSampleRateHz_ = 0;
  std::shared_ptr<platform::ui::DisplayLink> displayLink_;
  int64_t lastXPrev_ = 0;
  int64_t drawnFromSample_ = -1;
  platform::ui::Size lastDrawSize_{-1, -1};
  std::recursive_mutex lock_;
};

}  // namespace ritmova
