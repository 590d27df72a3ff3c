// EKGResultTraceView: where the result screens put the trace of a stored recording. It draws
// nothing itself: configure() builds the kit's file view and result trace view for the record,
// pins the latter to its edges, and passes the kit's information and invert taps on to its
// delegate. Content from the nib named after the class.
#pragma once

#include <memory>
#include <optional>

#include "RitmovaKitLite.h"
#include "data/EKGRecord.h"
#include "platform/ui/View.h"

namespace vantaline {

class EKGResultTraceViewDelegate {
 public:
  virtual ~EKGResultTraceViewDelegate() = default;
  virtual void didPressAlgorithmInfo() = 0;
  // The kit has already inverted and redrawn the trace.
  virtual void didPressInvertEcg() = 0;
};

class EKGResultTraceView : public platform::ui::View,
                           public ritmova::KVQRecordingResultTraceViewDelegate {
 public:
  static std::shared_ptr<EKGResultTraceView> create(platform::ui::Rect frame);

  // The kit view of the last configuration.
  std::shared_ptr<ritmova::KVQRecordingResultTraceView> analysisMainView;
  std::weak_ptr<EKGResultTraceViewDelegate> delegate;

  void awakeFromNib() override;
  // The combined monitor's screen uses 100, 50 and the small layout, the other 100, 100 and the
  // large one. A six-lead record limits the file view to display mode 3.
  void configure(const std::optional<EKGRecord>& record,
                 int64_t xScale,
                 int64_t yScale,
                 bool largeLayout);

  void recordingResultTraceViewPressedAlgorithmInfoButton() override;
  void recordingResultTraceViewPressedInvertEcgButton() override;

 private:
  void setUp();
  bool isSetUp_ = false;
};

}  // namespace vantaline
