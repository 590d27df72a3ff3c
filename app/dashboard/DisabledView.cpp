/*
 * Builds a panel from a nib and fills it with the picture, the text and the picture size that
 * belong to one vital. create() sets the frame and runs setUp(), which fills and checks the
 * outlets and shows the initial viewType through configure(). Later calls of configure() switch
 * the panel to another vital by way of the fixed table in lookOf(). The button hands over to the
 * delegate screen, and layoutSubviews() fits the spacing constraints to the device.
 */
#include "dashboard/DisabledView.h"

#include "platform/foundation/Error.h"
#include "platform/ui/Screen.h"
#include "region/AppIconsManager.h"
#include "screen/BaseViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

namespace disabledview {

// The image name, the localisation key of the text and the picture's size in points. Both pointers
// are null for the overview, so check the type before using them.
struct Look {
  const char* image;
  const char* text;
  double width;
  double height;
};

Look lookOf(DisabledView::ViewType type) {
  using Type = DisabledView::ViewType;
  switch (type) {
    case Type::ekg:
      return {"EKGSelected", "dashboard_ekg_disabled", 38, 38};
    case Type::bloodPressure:
      return {"BPSelected", "dashboard_bp_disabled", 38, 38};
    case Type::sleep:
      return {"SleepSelected", "dashboard_sleep_disabled", 38, 38};
    case Type::activity:
      return {"ActivitySelected", "dashboard_activity_disabled", 38, 38};
    case Type::weight:
      return {"WeightSelected", "dashboard_weight_disabled", 38, 38};
    case Type::muscleFat:
      return {"MuscleAndFat", "dashboard_muscle_disabled", 38, 38};
    case Type::temperature:
      return {"TemperatureDisabled", "dashboard_temperature_disabled", 72, 76};
    case Type::oxygen:
      return {"OxygenOverview", "dashboard_oxygen_disabled", 38, 38};
    case Type::cardiogram:
      return {"CardiogramOverview", "dashboard_cardiogram_disabled", 38, 38};
    case Type::overview:
      break;
  }
  return {nullptr, nullptr, 38, 38};
}

}  // namespace disabledview

DisabledView::DisabledView() {
  declareOutlet("goToSettingsButton", goToSettingsButton);
  declareOutlet("imageView", imageView);
  declareOutlet("descriptionLabel", descriptionLabel);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareOutlet("imageViewHeightConstraint", imageViewHeightConstraint);
  declareOutlet("imageViewWidthConstraint", imageViewWidthConstraint);
  declareAction("goToSettings:", [this](platform::Object*) { goToSettings(); });
}

std::shared_ptr<DisabledView> DisabledView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<DisabledView>();
  view->setFrame(frame);
  view->setUp();
  return view;
}

void DisabledView::setUp() {
  auto content = loadViewFromNib(*this, "DisabledView");
  // configure() uses these outlets without checking them, so a nib that lacks one has to fail
  // here. spaceConstraints is not checked, since layoutSubviews() simply has nothing to do when it
  // is empty.
  if (!content || !goToSettingsButton || !imageView || !descriptionLabel ||
      !imageViewHeightConstraint || !imageViewWidthConstraint)
    throw platform::Exception("NSInternalInconsistencyException",
                              "DisabledView: the nib lacks an outlet");
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  goToSettingsButton->setTitle("  " + localized("dashboard_go_to_settings") + "  ",
                               platform::ui::ControlState::normal);
  configure(viewType);
  setBackgroundColor(colorFromHexString("#ffffff", 1));
}

// Needs the outlets that setUp() fills. It leaves viewType as it is, so that field tells what
// setUp() showed first, not what is shown now.
void DisabledView::configure(ViewType type) {
  const disabledview::Look look = disabledview::lookOf(type);
  imageViewWidthConstraint->setConstant(38);
  imageViewHeightConstraint->setConstant(38);
  // The overview has no image or text of its own. Going on would pass its null pointers to the
  // image lookup and to localized().
  if (type == ViewType::overview)
    return;
  imageViewWidthConstraint->setConstant(look.width);
  imageViewHeightConstraint->setConstant(look.height);
  imageView->setImage(AppIconsManager::shared().image(look.image, RegionImageFolder::dashboard));
  descriptionLabel->setText(localized(look.text));
}

void DisabledView::goToSettings() {
  if (auto screen = delegate.lock())
    screen->navigateToProfileScreen("canMoveToAppSettings");
}

void DisabledView::themeChangeAction() {
  setBackgroundColor(colorFromHexString("#ffffff", 1));
}

void DisabledView::layoutSubviews() {
  View::layoutSubviews();
  auto& screen = platform::ui::Screen::main();
  double spacing = 30;
  if (screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad) {
    const double width = screen.bounds().size.width;
    // On a pad, 15 percent of the screen's width: 1000 wide gives (1000 - 700) * 0.5 = 150. It
    // goes by the screen, not by this view's own width.
    spacing = (width - 0.7 * width) * 0.5;
  }
  // Constraints that already have the value are left alone, so a repeated layout pass changes
  // nothing.
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != spacing)
      constraint->setConstant(spacing);
}

}  // namespace vantaline
