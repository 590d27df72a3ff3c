// ZQQuillonLeadIndicatorView: the six-lead device front and back, each electrode area coloured by
// its contact state (lead 1 on the front, lead 2 on the back), with the arm and leg captions and
// a legend of the three states. A state other than stabilizing (1) or good contact (2) shows as
// no contact. Both pictures are as wide as the view and 0.336 of that high; the whole stacks
// vertically. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "../ui/PRJMapping.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ritmova {

class ZQQuillonLeadIndicatorView : public PRJProjectableView {
 public:
  // initWithLead1State:lead2State:
  static std::shared_ptr<ZQQuillonLeadIndicatorView> create(uint64_t lead1State,
                                                            uint64_t lead2State);
  void setLead1State(uint64_t lead1State, uint64_t lead2State);
  static std::string quillonImageNameForState(uint64_t state, bool isFront);
  static std::optional<platform::graphics::Image> quillonImageForState(uint64_t state,
                                                                       bool isFront);
  // sizeThatFits for a width of 250 and any height.
  Size intrinsicContentSize() const override;
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  std::shared_ptr<platform::ui::ImageView> quillonFrontImageView, quillonBackImageView;
  std::shared_ptr<platform::ui::Label> leftArmLabel, rightArmLabel, leftLegLabel;
  std::shared_ptr<platform::ui::ImageView> noContactImageView, stabilizingImageView,
      goodContactImageView;
  std::shared_ptr<platform::ui::Label> noContactLabel, stabilizingLabel, goodContactLabel;

 private:
  ZQQuillonLeadIndicatorView() = default;
};

}  // namespace ritmova
