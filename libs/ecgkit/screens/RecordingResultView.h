// RecordingResultView: the body of the kit's preview screen: the recording's trace block
// (KVQRecordingResultTraceView over a six-lead-capable file view) at the top, the analysis
// description in a scroll view below it, and the delegate's footer at the bottom. For a six-lead
// recording the lower part collapses to give the traces the whole height and expands again, with
// the chevron button or by swiping (down on the chevron collapses, up on the chevron or the trace
// expands); the distance it slides is fixed at the first collapse, and a layout pass keeps the
// collapsed arrangement. The trace block's taps and the learn-more tap go up to the delegate,
// which must answer all three. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "../interface/KVQEcgRecord.h"
#include "KVQEcgFileView.h"
#include "KVQRecordingResultTraceView.h"
#include "RecordingResultDescriptionView.h"
#include "ZQEcgRecordingResultView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

namespace ritmova {

class RecordingResultView : public platform::ui::View,
                            public KVQRecordingResultTraceViewDelegate,
                            public RecordingResultDescriptionViewDelegate {
 public:
  // initWithEcg:supportsLandscape:delegate:
  static std::shared_ptr<RecordingResultView> create(
      std::shared_ptr<KVQEcgRecord> ecg,
      bool supportsLandscape,
      std::weak_ptr<ZQEcgRecordingResultViewDelegate> delegate);

  static constexpr double expandButtonExtraHeight = 32;
  static constexpr double collapsedHeight = expandButtonExtraHeight + 44;

  bool isSixLead() const;
  bool isFooterViewVisible() const { return footerView != nullptr; }
  bool expanded() const { return expanded_; }
  void setExpanded(bool expanded);
  void expandButtonTouched();
  void swipeUp();
  void swipeDown();
  void expandWithAnimation(bool animated);

  // From the trace block and the description.
  bool implementsHeightForLeadsConfig() const override { return true; }
  double recordingResultTraceViewHeightForLeadsConfig(int64_t leadsConfig) override;
  void recordingResultTraceViewPressedInvertEcgButton() override;
  void recordingResultTraceViewPressedAlgorithmInfoButton() override;
  void recordingResultDescriptionViewDidSelectLearnAboutDetermination(
      const std::string& determination) override;

  void layoutSubviews() override;

  std::weak_ptr<ZQEcgRecordingResultViewDelegate> delegate;
  std::shared_ptr<KVQEcgRecord> ecg;
  std::shared_ptr<KVQEcgFileView> fileView;
  std::shared_ptr<KVQRecordingResultTraceView> traceView;
  std::shared_ptr<platform::ui::View> descriptionBackgroundView;
  std::shared_ptr<platform::ui::View> traceViewHorizontalSeparator;
  std::shared_ptr<platform::ui::Button> expandButton;
  // A pop-up tip that moves with the lower part; nothing in the kit sets it.
  std::shared_ptr<platform::ui::View> clinicianReviewTipView;
  std::shared_ptr<platform::ui::View> horizontalSeparator;
  std::shared_ptr<platform::ui::ScrollView> bodyScrollView;
  std::shared_ptr<RecordingResultDescriptionView> descriptionView;
  std::shared_ptr<platform::ui::View> footerView;
  bool largeLayout = false;
  // How far the lower part slides when collapsing; -1 until the first collapse.
  double expandedY = -1;

 private:
  RecordingResultView() = default;
  void setup();
  void setupGestureRecognizers();
  std::optional<std::string> determination() const;
  // The lower part, in order: background, trace separator, chevron, scroll view, footer
  // separator, footer, tip.
  std::vector<std::shared_ptr<platform::ui::View>> movingViews(bool withTip) const;
  // Moves the lower part by the slide distance: down when collapsing, up when expanding.
  void slide(bool collapsing, bool withTip);

  bool expanded_ = true;
};

}  // namespace ritmova
