/*
 * Builds the insights screen that suits the selected region and presents it over the key window's
 * root. The screen is configured before it is wrapped and presented, because its view mode has to
 * be known when its view loads.
 */
#include "insights/InsightsNavigation.h"

#include "platform/ui/Storyboard.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "screen/BaseNavigationController.h"
#include "ui/SharedConstants.h"
#include "ui/TopViewController.h"

namespace vantaline {

void showHistoricInsights() {
  auto board = platform::ui::Storyboard::named("Insights");
  std::shared_ptr<platform::ui::ViewController> screen;
  if (RegionAppDisplaySettingsConfiguration::selected()->insightFeature == FeatureType::EXTENDED) {
    auto historic =
        board ? board->instantiate<HistoricInsightViewController>("HistoricInsightViewController")
              : nullptr;
    if (historic) {
      historic->hidesBottomBarWhenPushed = true;
      historic->insightViewType = HistoricInsightViewType::other;
      historic->isMenuCollectiontem = true;
      historic->viewType = InsightsViewType::present;
    }
    screen = historic;
  } else {
    auto cards =
        board ? board->instantiate<InsightsViewController>("InsightsViewController") : nullptr;
    if (cards) {
      // viewDidLoad chooses between the presented and the pushed set-up by this value, so it must
      // be set before the view loads.
      cards->viewModel->viewType = InsightsViewType::present;
      cards->viewModel->selectedIndex = 0;
    }
    screen = cards;
  }
  // A storyboard or screen that cannot be loaded leads to an empty screen, not a null one in the
  // navigation controller.
  if (!screen)
    screen = std::make_shared<platform::ui::ViewController>();
  auto root = keyWindowRootViewController();
  if (!root)
    return;
  auto navigation = BaseNavigationController::make(screen);
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  root->present(navigation, true, [] {});
}

}  // namespace vantaline
