// ZQUnlockOverreadInstructionsView: what the recording screen shows in place of the live trace
// while the user's trace stays hidden until a cardiologist reviewed the first recording: how to
// start recording and, for every device but the combined monitor, an information picture, a
// buy text, a buy button and a help button (each telling the delegate as it was at creation).
// Compact (smaller margins and gaps) below 206 points of height or when forced to landscape (the
// combined monitor). Lays out in its safe area; nothing at zero bounds.
#pragma once

#include <memory>
#include <string>

#include "../interface/KVQEcgRecordingConfig.h"
#include "../ui/PRJMapping.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ritmova {

class ZQUnlockOverreadInstructionsViewDelegate {
 public:
  virtual ~ZQUnlockOverreadInstructionsViewDelegate() = default;
  virtual void unlockOverreadInstructionsViewDidPressBuyPulsorMobileButton() = 0;
  virtual void unlockOverreadInstructionsViewDidPressNeedHelpButton() = 0;
};

class ZQUnlockOverreadInstructionsView : public PRJProjectableView {
 public:
  // initWithConfig:delegate:
  static std::shared_ptr<ZQUnlockOverreadInstructionsView> create(
      const std::shared_ptr<KVQEcgRecordingConfig>& config,
      std::weak_ptr<ZQUnlockOverreadInstructionsViewDelegate> delegate);

  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  std::string deviceType;
  std::weak_ptr<ZQUnlockOverreadInstructionsViewDelegate> delegate;
  bool forceLandscape = false;
  std::shared_ptr<platform::ui::Label> recordingInstructionsLabel;
  std::shared_ptr<platform::ui::ImageView> buyPulsorMobileImageView;
  std::shared_ptr<platform::ui::Label> buyPulsorMobileLabel;
  std::shared_ptr<platform::ui::Button> buyPulsorMobileButton;
  std::shared_ptr<platform::ui::Button> needHelpButton;

 private:
  ZQUnlockOverreadInstructionsView() { laysOutInSafeArea_ = true; }
};

}  // namespace ritmova
