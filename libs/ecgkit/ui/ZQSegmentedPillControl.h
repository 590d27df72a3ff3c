// ZQSegmentedPillControl: a two-choice switch drawn as a pill. The chosen half is a green
// gradient lozenge with its title in white; the other half is a white button with a light-grey
// title that switches on a tap and then tells the delegate. Nothing is chosen at first (the
// lozenge stands over the left half without text). Switching fades the title in over 0.1 s and
// hides the chosen half's button once the animation finished. rotate() turns the pill while its
// texts stay upright. Lays itself out in its safe-area frame; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "PRJMapping.h"
#include "ZQImage.h"
#include "platform/ui/Button.h"

namespace ritmova {

class ZQSegmentedPillControl;

class ZQSegmentedPillControlDelegate {
 public:
  virtual ~ZQSegmentedPillControlDelegate() = default;
  virtual void pillControlDidSelectIndex(ZQSegmentedPillControl& control, long index) = 0;
};

class ZQSegmentedPillControl : public PRJProjectableView {
 public:
  static constexpr int64_t kNothingSelected = -2147483648LL;

  static std::shared_ptr<ZQSegmentedPillControl> create(
      std::string leftTitle,
      std::string rightTitle,
      std::weak_ptr<ZQSegmentedPillControlDelegate> delegate);
  ZQSegmentedPillControl();

  const std::string& leftTitle() const { return leftTitle_; }
  const std::string& rightTitle() const { return rightTitle_; }
  int64_t selectedIndex() const { return selectedIndex_; }
  const std::shared_ptr<platform::ui::Button>& unselectedLeftButton() const { return left_; }
  const std::shared_ptr<platform::ui::Button>& unselectedRightButton() const { return right_; }
  const std::shared_ptr<platform::ui::GradientLayer>& selectedLayer() const { return lozenge_; }
  const std::shared_ptr<ZQTextLayer>& selectedTextLayer() const { return text_; }

  void selectIndex(int64_t index);
  void updateLeftTitle(const std::string& leftTitle, const std::string& rightTitle);
  void rotate(double angle);
  void unselectedLeftButtonTapped();
  void unselectedRightButtonTapped();

  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

 private:
  void animateSelectedIndex();

  std::string leftTitle_, rightTitle_;
  std::weak_ptr<ZQSegmentedPillControlDelegate> delegate_;
  int64_t selectedIndex_ = kNothingSelected;
  std::shared_ptr<platform::ui::Button> left_, right_;
  std::shared_ptr<platform::ui::GradientLayer> lozenge_;
  std::shared_ptr<ZQTextLayer> text_;
  // Counts switches, so that an interrupted animation's completion hides nothing.
  uint64_t switches_ = 0;
};

}  // namespace ritmova
