// The insight screens that notifications open: the historic insights (storyboard "Insights") and
// the insight cards (InsightsViewController.h). The goal-reached screen is
// ActivityGoalAchievedViewController.h.
#pragma once

#include <cstdint>
#include <memory>

#include "insights/InsightsViewController.h"
#include "insights/InsightsViewModel.h"
#include "screen/BaseViewController.h"

namespace vantaline {

enum class HistoricInsightViewType { historyInsight = 0, other = 1 };

class HistoricInsightViewController : public BaseViewController {
 public:
  // The period shown: 3 for 3, 2 for 2, 1 for any other value.
  void selectPeriod(int64_t period);
  // The view model's period: 1 until another is selected.
  int64_t viewModelType = 1;
  // Opened from the side menu in the extended layout.
  bool isMenuCollectiontem = false;
  HistoricInsightViewType insightViewType = HistoricInsightViewType::historyInsight;
  InsightsViewType viewType = InsightsViewType::normal;
};

// Presents the insights full screen in a new navigation controller over the key window's root
// screen: the historic insights for a region whose insights are EXTENDED (as from the menu, the
// tab bar hidden when pushed), else the insight cards from their first page. A missing region
// configuration asks for a sign-out and the defaults are used. Nothing without a root screen.
void showHistoricInsights();

}  // namespace vantaline
