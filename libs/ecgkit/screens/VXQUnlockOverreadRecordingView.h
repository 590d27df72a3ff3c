// VXQUnlockOverreadRecordingView: what the recording screen shows while it records with the
// trace hidden: a spinner strip and "Recording in progress…" (while shown), how to hold the
// device, an information picture and why the trace is not shown. Below 206 points of height the
// information picture leaves the view; laid out taller again it comes back. Lays out in its safe
// area (also at zero bounds).
#pragma once

#include <memory>

#include "../interface/KVQEcgRecordingConfig.h"
#include "../ui/PRJMapping.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ritmova {

class VXQUnlockOverreadRecordingView : public PRJProjectableView {
 public:
  // initWithConfig:
  static std::shared_ptr<VXQUnlockOverreadRecordingView> create(
      const std::shared_ptr<KVQEcgRecordingConfig>& config);

  void showRecordingInProgressView();
  void hideUnlockRecordingInProgressViewIfNecessary();
  void layoutSubviews() override;
  // Adds or removes the information picture for the bounds' height as it lays out.
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  std::shared_ptr<platform::ui::ImageView> horizontalSpinnerImageView;
  std::shared_ptr<platform::ui::Label> recordingInProgressLabel;
  std::shared_ptr<platform::ui::Label> keepFingersOnLabel;
  std::shared_ptr<platform::ui::Label> noDisplayUntilReviewLabel;
  std::shared_ptr<platform::ui::ImageView> infoImageView;

 private:
  VXQUnlockOverreadRecordingView() { laysOutInSafeArea_ = true; }
};

}  // namespace ritmova
