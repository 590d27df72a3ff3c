// RecordingResultView: the body of the kit's preview screen: the recording's trace block
// (KVQRecordingResultTraceView over a six-lead-capable file view) at the top, below it the
// analysis description with its "Learn more" link, and the delegate's footer at the bottom. The
// trace block's taps and the learn-more tap go up to the delegate. A six-lead trace takes the
// height less 44 points; a single-lead trace its standard height. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "../interface/KVQEcgRecord.h"
#include "KVQEcgFileView.h"
#include "KVQRecordingResultTraceView.h"
#include "ZQEcgRecordingResultView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace ritmova {

class RecordingResultView : public platform::ui::View, public KVQRecordingResultTraceViewDelegate {
 public:
  // initWithEcg:supportsLandscape:delegate:
  static std::shared_ptr<RecordingResultView> create(
      std::shared_ptr<KVQEcgRecord> ecg,
      bool supportsLandscape,
      std::weak_ptr<ZQEcgRecordingResultViewDelegate> delegate);

  bool isSixLead() const;
  bool isFooterViewVisible() const { return footerView != nullptr; }
  static constexpr double expandButtonExtraHeight = 32;
  static constexpr double collapsedHeight = expandButtonExtraHeight + 44;

  // From the trace block and the description.
  bool implementsHeightForLeadsConfig() const override { return true; }
  double recordingResultTraceViewHeightForLeadsConfig(int64_t leadsConfig) override;
  void recordingResultTraceViewPressedInvertEcgButton() override;
  void recordingResultTraceViewPressedAlgorithmInfoButton() override;
  void recordingResultDescriptionViewDidSelectLearnAboutDetermination(
      const std::string& determination);

  void layoutSubviews() override;

  std::weak_ptr<ZQEcgRecordingResultViewDelegate> delegate;
  std::shared_ptr<KVQEcgRecord> ecg;
  std::shared_ptr<KVQEcgFileView> fileView;
  std::shared_ptr<KVQRecordingResultTraceView> traceView;
  std::shared_ptr<platform::ui::View> descriptionBackgroundView;
  std::shared_ptr<platform::ui::View> traceViewHorizontalSeparator;
  std::shared_ptr<platform::ui::View> horizontalSeparator;
  std::shared_ptr<platform::ui::ScrollView> bodyScrollView;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::Button> learnDeterminationButton;
  std::shared_ptr<platform::ui::View> footerView;
  bool largeLayout = false;

 private:
  RecordingResultView() = default;
  std::optional<std::string> determination() const;
};

}  // namespace ritmova
