// ZQBatteryLevelView and SignalStrengthView: the recording header's two small status views.
// The battery view shows the recorder's battery as one of five pictures above the caption
// "Battery" (no picture at 0 %, above 100 % or below -1; the unknown picture for -1, the level
// not reported). The signal view shows three bars above a caption: level 0 "Great Signal" (all
// bars green), 1 "Good Signal" (the two right bars), 2 "Weak Signal" (the right bar yellow),
// 3 "No Signal" (all grey); a level outside 0 to 3 is ignored. Both lay out with the kit's
// layout toolkit and compute nothing at zero bounds. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../ui/PRJMapping.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ritmova {

class ZQBatteryLevelView : public PRJProjectableView {
 public:
  static std::shared_ptr<ZQBatteryLevelView> create();

  void setBatteryLevelPercentage(int64_t percentage);
  // The picture's name for a percentage; empty for no picture.
  static std::string imageNameForBatteryLevelPercentage(int64_t percentage);
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  std::shared_ptr<platform::ui::ImageView> batteryImageView;
  std::shared_ptr<platform::ui::Label> batteryLevelLabel;
  // The name of the picture shown; empty for none.
  const std::string& batteryImageName() const { return imageName_; }

 private:
  ZQBatteryLevelView() = default;
  std::string imageName_;
};

class SignalStrengthView : public PRJProjectableView {
 public:
  static std::shared_ptr<SignalStrengthView> create(const Rect& frame = Rect());

  void setStrengthPercentage(int64_t percentage);
  void setSignalStrengthLevel(int64_t level);
  int64_t signalStrengthLevel() const { return signalStrengthLevel_; }
  platform::graphics::Color colorForCurrentSignalStrength() const;
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  std::vector<std::shared_ptr<platform::ui::View>> levels;
  std::vector<std::string> signalStrengthStrings;
  std::shared_ptr<platform::ui::Label> signalStrengthLabel;

 private:
  explicit SignalStrengthView(const Rect& frame) : PRJProjectableView(frame) {}
  int64_t signalStrengthLevel_ = -1;
};

}  // namespace ritmova
