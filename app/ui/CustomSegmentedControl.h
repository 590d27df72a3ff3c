// CustomSegmentedControl: a row of equal-width title buttons with a coloured selector behind the
// selected one, optional style presets by name (segmentType), an optional coloured baseline under
// the selection and spoken selection labels for two-segment switches.
// Two selections: selectedIndex (1-based, what the screen asks for; 0 none) and
// selectedSegmentIndex (what is shown; taps change only this one). Every rebuild (updateView)
// copies the first into the second; applySegmentStyle copies back first. A shown selection beyond
// the segments becomes min(selectedIndex, n - 1). A tap sends valueChanged when another segment
// is tapped than the one shown at the last selector layout, touchUpInside when it is the same.
// Right-to-left follows the app-wide default semantic content attribute of new views.
// The selector is rebuilt at every layout pass; `animation` is kept but the selector goes to
// its place at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomSegmentedControl : public platform::ui::Control {
 public:
  CustomSegmentedControl();
  explicit CustomSegmentedControl(platform::ui::Rect frame);

  int64_t selectedSegmentIndex = 0;
  // The baseline view, moved on every placement; tag 100 while shown.
  std::shared_ptr<platform::ui::View> baseView;
  platform::graphics::Font font;
  std::optional<platform::graphics::Font> selectedFont;
  std::vector<std::string> buttonTitles;
  std::vector<std::shared_ptr<platform::ui::Button>> buttons;
  // 0-based position shown at the last selector layout; -1 for none.
  int64_t previousIndex = -1;
  std::shared_ptr<platform::ui::View> selector;

  const std::string& options() const { return options_; }
  void setOptions(std::string options);
  const std::string& segmentType() const { return segmentType_; }
  void setSegmentType(std::string type);
  bool setBaseline() const { return setBaseline_; }
  void setSetBaseline(bool on);
  int64_t selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(int64_t index);
  double borderRadius() const { return borderRadius_; }
  void setBorderRadius(double radius);
  double borderAlpha() const { return borderAlpha_; }
  // Rebuilds only for a value in 0...1.
  void setBorderAlpha(double alpha);
  double buttonBorderWidth() const { return buttonBorderWidth_; }
  void setButtonBorderWidth(double width);
  double spacing() const { return spacing_; }
  void setSpacing(double spacing);
  bool animation() const { return animation_; }
  void setAnimation(bool on);
  platform::graphics::Color textColor() const { return textColor_; }
  void setTextColor(platform::graphics::Color color);
  platform::graphics::Color textSelectedColor() const { return textSelectedColor_; }
  void setTextSelectedColor(platform::graphics::Color color);
  platform::graphics::Color selectorColor() const { return selectorColor_; }
  void setSelectorColor(platform::graphics::Color color);
  bool overrideProperties() const { return overrideProperties_; }
  void setOverrideProperties(bool on);

  // Rebuilds every segment from the options.
  void updateView();
  // The preset of segmentType, keeping the shown selection.
  void applySegmentStyle();
  void layoutSubviews() override;
  void buttonTapped(platform::ui::Button& button);

  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  void layoutSelector();
  void applySelectorCornerMask();
  void addBaseline(double x, double width);
  void updateButtonSelection(int64_t index);
  bool usesEndCornerMask() const;
  bool isRightToLeft() const;

  std::string options_;
  std::string segmentType_;
  bool setBaseline_ = false;
  int64_t selectedIndex_ = 0;
  double borderRadius_ = 0;
  double borderAlpha_ = 1;
  double buttonBorderWidth_ = 0;
  double spacing_ = 0;
  bool animation_ = false;
  platform::graphics::Color textColor_;
  platform::graphics::Color textSelectedColor_;
  platform::graphics::Color selectorColor_;
  bool overrideProperties_ = false;
  std::weak_ptr<platform::ui::View> stack_;
};

// The two-segment switch under a history graph (blood pressure or oxygen / pulse, goal /
// average): dark titles on a light rounded panel, white on the blue choice. `type` is
// "BloodPressurePulse" or "GoalsAverage".
void styleGraphSwitch(CustomSegmentedControl& control, const std::string& type);

}  // namespace vantaline
