// DisabledView: the panel the dashboard shows in place of a vital the user switched off: the
// vital's image, a text that it is switched off and a button to the app settings where it can be
// switched on again. configure(for:) replaces image, size and text (the overview keeps the last
// image and text and only resets the size). Content from the nib "DisabledView".
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"
#include "ui/ThemeObservers.h"

namespace vantaline {

class BaseViewController;

class DisabledView : public platform::ui::View, public ThemeChangeObserver {
 public:
  enum class ViewType {
    overview = 0,
    ekg = 1,
    bloodPressure = 2,
    sleep = 3,
    activity = 4,
    weight = 5,
    muscleFat = 6,
    temperature = 7,
    oxygen = 8,
    cardiogram = 9,
  };

  // Declares the outlets and the action; create() also loads the content.
  DisabledView();
  static std::shared_ptr<DisabledView> create(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Button> goToSettingsButton;
  std::shared_ptr<platform::ui::ImageView> imageView;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> imageViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> imageViewWidthConstraint;
  ViewType viewType = ViewType::activity;
  std::weak_ptr<BaseViewController> delegate;

  // Loads the nib, titles the button, shows viewType and sets the background.
  void setUp();
  void configure(ViewType type);
  // Asks the delegate, while it is there, to open the app settings.
  void goToSettings();
  void themeChangeAction() override;
  void layoutSubviews() override;
};

}  // namespace vantaline
