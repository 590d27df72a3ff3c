// The insight screens that notifications open: the historic insights (storyboard "Insights") and
// the insight cards (InsightsViewController.h). The goal-reached screen is
// ActivityGoalAchievedViewController.h.
#pragma once

#include <cstdint>
#include <memory>

#include "insights/HistoricInsightViewController.h"
#include "insights/InsightsViewController.h"
#include "insights/InsightsViewModel.h"
#include "screen/BaseViewController.h"

namespace vantaline {

// Presents the insights full screen in a new navigation controller over the key window's root
// screen: the historic insights for a region whose insights are EXTENDED (as from the menu, the
// tab bar hidden when pushed), else the insight cards from their first page. A missing region
// configuration asks for a sign-out and the defaults are used. Nothing without a root screen.
void showHistoricInsights();

}  // namespace vantaline
