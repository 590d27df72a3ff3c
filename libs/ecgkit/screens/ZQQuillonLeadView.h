// ZQQuillonLeadView: the six-lead recorder seen from the top (fingers: "Logo Up", "Left hand",
// "Right hand") and from the bottom ("Left ankle or left knee"), each picture active while its
// lead has contact. The app's configured pictures come first, the kit's own otherwise. With the
// lead-2 indicator off the bottom picture is dimmed to half, keeps what it showed, and the ankle
// label is hidden but keeps its room. Lays out in its safe area (nothing at zero bounds).
#pragma once

#include <memory>
#include <optional>

#include "../ui/PRJMapping.h"
#include "ZQRecordingState.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ritmova {

class ZQQuillonLeadView : public PRJProjectableView {
 public:
  // initWithFrame:
  static std::shared_ptr<ZQQuillonLeadView> create(const Rect& frame = Rect());

  void setLead1State(ZQLeadState lead1State, ZQLeadState lead2State);
  void enableLead2Indicator(bool enabled);
  bool lead2IndicatorEnabled() const;
  // The no-contact picture for 0, the contact picture for 1 and 2, none for any other state.
  static std::optional<platform::graphics::Image> quillonImageForState(ZQLeadState state,
                                                                       bool isTop);

  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  std::shared_ptr<platform::ui::Label> logoUpLabel, leftHandLabel, rightHandLabel, ankleKneeLabel;
  std::shared_ptr<platform::ui::View> dotView, lineView;
  std::shared_ptr<platform::ui::ImageView> deviceTopInactiveImageView,
      deviceBottomInactiveImageView;

 private:
  ZQQuillonLeadView() { laysOutInSafeArea_ = true; }
};

}  // namespace ritmova
