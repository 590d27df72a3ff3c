// RecordingResultDescriptionView: the analysis description below a recording's trace, on grey:
// the determination's description (with its additional information), a "Learn more" button for
// the determinations that have a page (normal, afib, bradycardia, tachycardia, unclassified,
// unreadable) and the disclaimer when the determination carries one. The large layout uses the
// larger type and gaps. Nothing is laid out at zero bounds. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "../ui/PRJMapping.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace ritmova {

class RecordingResultDescriptionViewDelegate {
 public:
  virtual ~RecordingResultDescriptionViewDelegate() = default;
  virtual void recordingResultDescriptionViewDidSelectLearnAboutDetermination(
      const std::string& determination) = 0;
};

class RecordingResultDescriptionView : public PRJProjectableView {
 public:
  // initWithAlgorithmDetermination:largeLayout:delegate:
  static std::shared_ptr<RecordingResultDescriptionView> create(
      std::optional<std::string> determination,
      bool largeLayout,
      std::weak_ptr<RecordingResultDescriptionViewDelegate> delegate);

  // Hides or shows the button when there is one.
  void setLearnAboutDeterminationHidden(bool hidden);
  void learnDeterminationButtonTapped();
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::Button> learnDeterminationButton;
  std::shared_ptr<platform::ui::Label> disclaimerLabel;
  std::optional<std::string> determination;
  bool largeLayout = false;
  std::weak_ptr<RecordingResultDescriptionViewDelegate> delegate;

 private:
  RecordingResultDescriptionView() = default;
};

}  // namespace ritmova
