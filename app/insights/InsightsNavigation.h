// The insight screens that notifications open: the historic insights (storyboard "Insights"), the
// insights screen the dashboard's insight strip opens, and the insight request of the insights
// view model. The goal-reached screen is ActivityGoalAchievedViewController.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "insights/HistoricInsightViewController.h"
#include "platform/foundation/Value.h"
#include "screen/BaseViewController.h"

namespace vantaline {

// Presents the insights full screen in a new navigation controller over the key window's root
// screen: the historic insights for a region whose insights are EXTENDED (as from the menu, the
// tab bar hidden when pushed), else the insight cards from their first page. A missing region
// configuration asks for a sign-out and the defaults are used. Nothing without a root screen.
void showHistoricInsights();

class InsightsViewModel {
 public:
  // Sends the insight request; the answer (stored by the web client) goes to the completion.
  static void requestInsight(std::function<void(const platform::Dictionary&)> completion);

  InsightsViewType viewType = InsightsViewType::normal;
  // The page of insights shown first.
  int selectedIndex = 0;
};

// The insights screen (storyboard "Insights"): the pages of today's insights per vital.
class InsightsViewController : public BaseViewController {
 public:
  const std::shared_ptr<InsightsViewModel> viewModel = std::make_shared<InsightsViewModel>();
};

}  // namespace vantaline
