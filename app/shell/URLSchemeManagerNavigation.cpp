// The walk of the deep-link navigation table: the first step selects the tab (and a page or a
// dashboard tile), the further steps push screens on the selected tab's navigation stack.

#include <cctype>

#include "base/NotificationExtensions.h"
#include "devices/telehealth/PartnerSettings.h"
#include "devices/telehealth/ZLTIntroductionViewController.h"
#include "devices/telehealth/ZLTShareDataViewController.h"
#include "insights/InsightsNavigation.h"
#include "logging/LogManager.h"
#include "medication/MedicationViewController.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/VitalsFeatureManager.h"
#include "screen/BaseViewController.h"
#include "screen/RoutedScreens.h"
#include "shell/AppDelegate.h"
#include "shell/DeepLinkScreens.h"
#include "shell/URLSchemeManager.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/SharedConstants.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace deeplinknavigation {

constexpr double kPageSelectionDelay = 0.3;

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The step's integer under the key; the fallback when it is missing or not an integer.
int64_t integerOr(const platform::Dictionary& step, const char* key, int64_t fallback) {
  const platform::Value* value = step.find(key);
  if (!value || !value->isInteger())
    return fallback;
  return value->integerValue();
}

const std::string* textOf(const platform::Dictionary& step, const char* key) {
  const platform::Value* value = step.find(key);
  return value ? value->asString() : nullptr;
}

// The screen of a push step, or nullptr (logged) when the storyboard or the identifier is not
// shipped: a table error opens nothing.
std::shared_ptr<platform::ui::ViewController> instantiateStep(const std::string& storyboard,
                                                              const std::string& identifier) {
  if (!platform::Bundle::main().pathForResource(storyboard, "storyboard")) {
    LogManager::addLog("", "Deep link step names a missing storyboard: " + storyboard);
    return nullptr;
  }
  auto board = platform::ui::Storyboard::named(storyboard);
  if (!board->contains(identifier)) {
    LogManager::addLog("", "Deep link step names a missing screen: " + identifier);
    return nullptr;
  }
  return board->instantiateViewController(identifier);
}

void pushWithoutAnimation(BaseViewController& from,
                          const std::shared_ptr<platform::ui::ViewController>& screen) {
  if (auto* navigation = from.navigationController())
    navigation->pushViewController(screen, false);
}

// The partner link of the signed-in user is active. A database that does not open counts as no
// record (and is logged).
bool partnerLinkActive() {
  return PartnerSettings::isZLTLinked(UserProfileManager::currentUserEmail());
}

}  // namespace deeplinknavigation

void URLSchemeManager::navigateToScreen(const std::string& key,
                                        const platform::Dictionary& schemes) {
  auto delegate = AppDelegate::current();
  auto window = delegate ? delegate->window() : nullptr;
  if (!window || schemes.empty())
    return;
  const platform::Value* entry = schemes.find(key);
  const platform::Array* steps = entry ? entry->asArray() : nullptr;
  if (!steps)
    return;
  for (const auto& step : *steps)
    if (!step.isDictionary())
      return;
  auto tabBar =
      std::dynamic_pointer_cast<DashboardTabBarViewController>(window->rootViewController());
  if (!tabBar)
    return;
  platform::Array stepsCopy = *steps;
  tabBar->dismiss(false, [tabBar, stepsCopy, key] {
    URLSchemeManager::performNavigation(tabBar, stepsCopy, key);
  });
}

void URLSchemeManager::performNavigation(
    const std::shared_ptr<DashboardTabBarViewController>& tabBar,
    const platform::Array& steps,
    const std::string& key) {
  using deeplinknavigation::equalsIgnoringCase;
  if (auto top = topMostViewController(tabBar))
    if (auto* navigation = top->navigationController())
      navigation->popToRootViewController(false);

  const platform::Dictionary* first = steps.empty() ? nullptr : steps.front().asDictionary();
  const std::string* rootName =
      first ? deeplinknavigation::textOf(*first, "viewController") : nullptr;
  const std::string* id = first ? deeplinknavigation::textOf(*first, "id") : nullptr;
  bool pushes = true;
  if (first && !first->empty() && rootName && id) {
    auto& vitals = VitalsFeatureManager::shared();
    if (equalsIgnoringCase(*id, "History") && !vitals.isHistoryScreenAvailable(key))
      return;
    tabBar->openScreen(*rootName, *id);
    if (equalsIgnoringCase(*id, "Dashboard")) {
      const auto [available, tile] = vitals.dashboardScreenAvailability(key);
      if (available)
        platform::NotificationCenter::defaultCenter().post(
            notificationname::dashboardTileSelected(), platform::Value(int64_t{tile}));
    }
    if (equalsIgnoringCase(*id, "Medication")) {
      const int64_t page = deeplinknavigation::integerOr(*first, "segmentIndex", 0);
      if (auto medication =
              std::dynamic_pointer_cast<MedicationViewController>(topMostViewController(tabBar))) {
        std::weak_ptr<MedicationViewController> weak = medication;
        platform::DispatchQueue::main()->asyncAfter(
            deeplinknavigation::kPageSelectionDelay, [weak, page] {
              if (auto screen = weak.lock())
                DeepLinkNavigatorInterface::selectMedicationSegment(page, *screen);
            });
      }
    } else if (equalsIgnoringCase(*id, "REWARDS")) {
      const int64_t page = deeplinknavigation::integerOr(*first, "segmentIndex", 1);
      const int64_t subPage = deeplinknavigation::integerOr(*first, "subSegmentIndex", 1);
      platform::DispatchQueue::main()->asyncAfter(
          deeplinknavigation::kPageSelectionDelay,
          [page, subPage] { DeepLinkNavigatorInterface::selectRewardsSegment(page, subPage); });
    } else if (equalsIgnoringCase(*id, "Insights")) {
      const int64_t page = deeplinknavigation::integerOr(*first, "segmentIndex", 1);
      if (auto insights = std::dynamic_pointer_cast<HistoricInsightViewController>(
              topMostViewController(tabBar)))
        insights->selectFrequency(page);
    } else if (key == "OXYGEN_UNDERSTAND_READINGS") {
      pushes = vitals.isOxygenOffered(false);
    } else if (key == "DASHBOARD_TEMPERATURE" || key == "HISTORY_TEMPERATURE") {
      pushes = vitals.isTemperatureOffered(false);
    }
  }
  if (!pushes)
    return;
  if (auto from = std::dynamic_pointer_cast<BaseViewController>(topMostViewController(tabBar)))
    pushSteps(steps, *from);
}

bool URLSchemeManager::pushSteps(const platform::Array& steps, BaseViewController& from) {
  for (size_t index = 1; index < steps.size(); ++index) {
    const platform::Dictionary* step = steps[index].asDictionary();
    if (!step || step->empty())
      continue;
    const std::string* storyboard = deeplinknavigation::textOf(*step, "storyboard");
    const std::string* style = deeplinknavigation::textOf(*step, "presentationStyle");
    if (!storyboard || !style || *style != "push")
      continue;
    const std::string* identifier = deeplinknavigation::textOf(*step, "viewController");
    if (!identifier) {
      LogManager::addLog("", "Deep link step without a screen in storyboard " + *storyboard);
      continue;
    }
    auto screen = deeplinknavigation::instantiateStep(*storyboard, *identifier);
    if (!screen)
      continue;
    const platform::Value* viewType = step->find("viewType");
    if (viewType && viewType->isBool() && viewType->boolValue()) {
      if (auto history = std::dynamic_pointer_cast<HistoryEKGViewController>(
              deeplinknavigation::instantiateStep(*storyboard, *identifier))) {
        history->viewType = EKGViewType::ekg;
        deeplinknavigation::pushWithoutAnimation(from, history);
        return true;
      }
    }
    if (std::dynamic_pointer_cast<ZLTIntroductionViewController>(screen) &&
        deeplinknavigation::partnerLinkActive()) {
      if (auto sharing =
              deeplinknavigation::instantiateStep(*storyboard, "ZLTShareDataViewController")) {
        deeplinknavigation::pushWithoutAnimation(from, sharing);
        return true;
      }
    }
    deeplinknavigation::pushWithoutAnimation(from, screen);
  }
  return false;
}

}  // namespace vantaline
