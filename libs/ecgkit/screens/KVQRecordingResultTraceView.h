// KVQRecordingResultTraceView: the trace block of a finished recording: the result bar on top
// and the recording's strip below it, scrollable sideways, with the scale label, an invert
// button for single-lead recordings ("Auto-Invert: Undo" until the first tap for a recording the
// analysis inverted, then "Invert: On" or "Invert: Off") and, when six leads are drawn, the six
// lead names in a column left of the strip, which no scrolled trace enters. The caller makes and
// configures the file view. An optional delegate gives a custom height and hears about the invert
// and information taps. Main thread only.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "../interface/KVQEcgRecord.h"
#include "../ui/PRJMapping.h"
#include "../ui/SizeableButton.h"
#include "KVQEcgFileView.h"
#include "KVQScrollView.h"
#include "ZQEcgRecordingResultView.h"
#include "platform/ui/Label.h"

namespace ritmova {

class KVQRecordingResultTraceViewDelegate {
 public:
  static constexpr double kNoCustomHeight = std::numeric_limits<double>::max();
  virtual ~KVQRecordingResultTraceViewDelegate() = default;
  // Whether the delegate answers the height question at all.
  virtual bool implementsHeightForLeadsConfig() const { return false; }
  virtual double recordingResultTraceViewHeightForLeadsConfig(int64_t /*leadsConfig*/) {
    return kNoCustomHeight;
  }
  virtual void recordingResultTraceViewPressedInvertEcgButton() {}
  virtual void recordingResultTraceViewPressedAlgorithmInfoButton() {}
};

class KVQRecordingResultTraceView : public PRJProjectableView,
                                    public ZQEcgRecordingResultViewDelegate {
 public:
  static std::shared_ptr<KVQRecordingResultTraceView> create(
      std::shared_ptr<KVQEcgRecord> ecg,
      std::shared_ptr<KVQEcgFileView> fileView,
      bool largeLayout,
      bool supportsLandscape,
      std::weak_ptr<KVQRecordingResultTraceViewDelegate> delegate);

  bool isHeightCustomized() const;
  double idealHeight() const;
  int64_t standardHeightForSingleLead() const;
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;
  void layoutSubviews() override;
  void layoutLabels();
  void invertTapped();
  void ecgRecordingResultViewDidPressInfoButton() override;
  // The result bar never sends the result view's calls.
  void recordingResultViewDidPressLearnAboutDetermination(const std::string&) override {}
  void recordingResultViewDidPressInvertEcgButton() override {}
  void recordingResultViewDidPressAlgorithmInfoButton() override {}

  const std::shared_ptr<SizeableButton>& invertButton() const { return invertButton_; }
  std::vector<std::shared_ptr<platform::ui::Label>> labels;
  bool supportsLandscape = false;
  bool largeLayout = false;
  std::weak_ptr<KVQRecordingResultTraceViewDelegate> delegate;
  std::shared_ptr<KVQScrollView> ecgScrollView;
  std::shared_ptr<ZQEcgRecordingResultView> resultView;
  std::shared_ptr<platform::ui::Label> resultLabel;
  std::shared_ptr<platform::ui::Label> bpmLabel;
  std::shared_ptr<platform::ui::View> dividerLine;
  std::shared_ptr<platform::ui::Label> scaleLabel;
  std::shared_ptr<KVQEcgRecord> ecg;

 private:
  KVQRecordingResultTraceView() = default;
  bool isSixLead() const;
  std::shared_ptr<SizeableButton> invertButton_;
};

}  // namespace ritmova
