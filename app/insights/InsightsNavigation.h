// The insight screens that notifications open: the historic insights (storyboard "Insights") and
// the activity-goal screen (storyboard "Notifications"), and the insight request of the insights
// view model.
#pragma once

#include <functional>

#include "platform/foundation/Value.h"
#include "shell/BaseViewController.h"

namespace vantaline {

class HistoricInsightViewController : public BaseViewController {};
class ActivityGoalAchievedViewController : public BaseViewController {};

// When the region's insights feature is on, shows HistoricInsightViewController over the top-most
// screen; a missing region configuration signs the user out.
void showHistoricInsights();

class InsightsViewModel {
 public:
  // Sends the insight request; the answer (stored by the web client) goes to the completion.
  static void requestInsight(std::function<void(const platform::Dictionary&)> completion);
};

}  // namespace vantaline
