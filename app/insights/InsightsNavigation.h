// The insight screens that notifications open: the historic insights (storyboard "Insights"), the
// insights screen the dashboard's insight strip opens, and the insight request of the insights
// view model. The goal-reached screen is ActivityGoalAchievedViewController.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/Value.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class HistoricInsightViewController : public BaseViewController {
 public:
  // The period shown: 3 for 3, 2 for 2, 1 for any other value.
  void selectPeriod(int64_t period);
  // The view model's period: 1 until another is selected.
  int64_t viewModelType = 1;
  // Opened from the side menu in the extended layout.
  bool isMenuCollectiontem = false;
};

// Shows HistoricInsightViewController on the top-most screen's navigation stack (or presented
// over it); a missing region configuration signs the user out instead. The region files carry no
// switch of their own for insights here, so every configured region offers them.
void showHistoricInsights();

// How the insights screen was opened.
enum class InsightsViewType { normal = 0 };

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
