// DeviceModelAlertView: the centred pop-up that tells which registered device took a reading:
// the model's picture and name, the device's own name when several devices of that model are
// registered, the user number on a multi-user device and, for blood pressure, the kind of
// reading. Laid out in code; shown by MessagePresenter with `config` until its close button is
// tapped. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/MessagePresenter.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace platform::ui

namespace vantaline {

// The kind of blood-pressure reading the dialog names (3: none).
enum class DeviceReadingKind { quorel = 0, nocturnal = 1, afib = 2, none = 3 };

class DeviceModelAlertView : public platform::ui::MessageView {
 public:
  // Builds the content and, 0.2 s later on the main queue, raises the window that then holds it.
  static std::shared_ptr<DeviceModelAlertView> create();

  // Fills the lines; deviceKind "bp" or "weight". Call once, before showing.
  void configure(const std::string& localName,
                 int64_t userNumber,
                 DeviceReadingKind readingKind,
                 const std::optional<platform::graphics::Image>& modelImage,
                 const std::string& deviceKind);
  // Puts the window holding the dialog above alerts; nothing when it is in no window.
  void assignWindowLevel();
  // The close button's action: hides the dialog, then runs dismissButtonAction.
  void closeBtnAction();

  std::shared_ptr<platform::ui::ImageView> modelImageView;
  std::shared_ptr<platform::ui::Label> modelNameLabel;
  std::shared_ptr<platform::ui::Label> userLabel;
  std::shared_ptr<platform::ui::Label> readingLabel;
  std::shared_ptr<platform::ui::Label> displayNameLabel;
  std::shared_ptr<platform::ui::View> modelView;
  std::shared_ptr<platform::ui::Button> closeButton;
  platform::ui::MessageConfig config;
  std::function<void()> dismissButtonAction;
  // The order in which accessibility reads the dialog (set when a picture is given).
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;
  bool modelViewIsAccessibilityModal = false;

  void layoutSubviews() override;

 private:
  DeviceModelAlertView() = default;
  void build();
};

}  // namespace vantaline
