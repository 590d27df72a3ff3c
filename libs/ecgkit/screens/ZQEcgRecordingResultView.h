// ZQEcgRecordingResultView: the coloured result bar above a recording's trace: the short title
// of the determination, an information button (which tells the delegate) and the heart rate
// ("---" where the determination carries none). Grey "Unsupported - Update App" without an
// evaluation. Lays out with the kit's layout toolkit; nothing at zero bounds. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "../interface/KVQEcgEvaluation.h"
#include "../interface/KVQEcgRecord.h"
#include "../ui/PRJMapping.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace ritmova {

class RecordingResultView;

// The delegate of the result bar (its information button) and of the kit's result view (its
// footer, and the invert, information and learn-more taps passed up from its parts).
class ZQEcgRecordingResultViewDelegate {
 public:
  virtual ~ZQEcgRecordingResultViewDelegate() = default;
  virtual void ecgRecordingResultViewDidPressInfoButton() {}
  virtual std::shared_ptr<platform::ui::View> footerForRecordingResultView(RecordingResultView&) {
    return nullptr;
  }
  // The result view sends these three unconditionally: its delegate must answer them.
  virtual void recordingResultViewDidPressLearnAboutDetermination(const std::string&) = 0;
  virtual void recordingResultViewDidPressInvertEcgButton() = 0;
  virtual void recordingResultViewDidPressAlgorithmInfoButton() = 0;
};

class ZQEcgRecordingResultView : public PRJProjectableView {
 public:
  static std::shared_ptr<ZQEcgRecordingResultView> create(
      std::shared_ptr<KVQEcgEvaluation> evaluation,
      std::weak_ptr<ZQEcgRecordingResultViewDelegate> delegate);
  // initWithEcg:delegate: (the record's evaluation).
  static std::shared_ptr<ZQEcgRecordingResultView> create(
      const std::shared_ptr<KVQEcgRecord>& ecg,
      std::weak_ptr<ZQEcgRecordingResultViewDelegate> delegate);

  // The heart rate shown: 0 where the determination carries none, else the average rounded.
  static int64_t displayedHeartRate(const std::shared_ptr<KVQEcgEvaluation>& evaluation);

  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;
  Size sizeThatFits(Size size) const override;

  std::shared_ptr<platform::ui::Label> resultLabel;
  std::shared_ptr<platform::ui::Button> infoButton;
  std::shared_ptr<platform::ui::Label> bpmLabel;
  std::weak_ptr<ZQEcgRecordingResultViewDelegate> delegate;
  std::shared_ptr<KVQEcgEvaluation> evaluationResult;

 private:
  ZQEcgRecordingResultView() = default;
};

}  // namespace ritmova
