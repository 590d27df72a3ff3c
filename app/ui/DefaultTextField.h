// The app's plain text fields:
//  - DefaultTextField: shows the translation of its placeholder (a text key; a key without one
//    stays as it is), types in "#0A1F44", takes its border colour from borderColorDay when one
//    is set, turns autocorrection off and offers one-time codes. It restyles when woken from its
//    scene, when one of its design-time colours is set and on "themeChange"; the night colour and
//    stringColor are kept, never shown.
//  - SuffixTextField: a DefaultTextField that draws its unit text (suffix) beside the typed text,
//    on the side the alignment puts the text; nothing while the text or the suffix is empty. It
//    is made from scenes only.
//  - doneButtonTapped and cancelButtonTapped: the keyboard toolbar's buttons; both end editing.
// Main thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/TextField.h"
#include "ui/ThemeObservers.h"

namespace vantaline {

class DefaultTextField : public ThemeObservingView<platform::ui::TextField> {
 public:
  DefaultTextField();
  explicit DefaultTextField(platform::ui::Rect frame);

  const std::optional<platform::graphics::Color>& borderColorDay() const { return borderColorDay_; }
  void setBorderColorDay(std::optional<platform::graphics::Color> color);
  const std::optional<platform::graphics::Color>& borderColorNight() const {
    return borderColorNight_;
  }
  void setBorderColorNight(std::optional<platform::graphics::Color> color);
  platform::graphics::Color stringColor() const { return stringColor_; }
  void setStringColor(platform::graphics::Color color);

  void applyStyle();
  void awakeFromNib() override;
  void prepareForInterfaceBuilder();
  void themeChangeAction() override;
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  std::optional<platform::graphics::Color> borderColorDay_;
  std::optional<platform::graphics::Color> borderColorNight_;
  platform::graphics::Color stringColor_ = platform::graphics::Color::whiteColor();
};

class SuffixTextField : public DefaultTextField {
 public:
  // Scenes make the field; there is no creation with a frame.
  SuffixTextField();

  std::optional<std::string> suffix;

  // The editing-changed action: the suffix follows the text at the next drawing.
  void textFieldDidChange();
  // Where the suffix is drawn, in the field's coordinates; none when nothing is drawn.
  std::optional<platform::ui::Rect> suffixRect() const;
  void draw(platform::graphics::GraphicsContext& context, const platform::ui::Rect& rect) override;
};

// End editing of the field (it resigns first responder).
void doneButtonTapped(platform::ui::TextField& field);
void cancelButtonTapped(platform::ui::TextField& field);

}  // namespace vantaline
