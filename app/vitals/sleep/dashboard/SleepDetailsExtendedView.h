// SleepDetailsExtendedView: the full-size sleep view of the dashboard: today's sleep quality
// graph with its expand button, the total sleep time after its prefix, the minutes asleep and
// with low and high movement (each one text with its unit, "--" when missing), the watch's
// automatic sleep (only while an active watch is paired), the edit-goal button and the trend
// link, offered while any night is stored, that opens the extended sleep history. The expand
// button lets a tablet's graph fill the view and asks the dashboard for a full-screen graph
// elsewhere. Built in code as its nib would make it; main thread only.
#pragma once

#include <memory>
#include <string>

#include "vitals/sleep/dashboard/DashboardSleepBaseView.h"

namespace vantaline {

class SleepDetailsExtendedView : public DashboardSleepBaseView {
 public:
  static std::shared_ptr<SleepDetailsExtendedView> create(platform::ui::Rect frame);
  explicit SleepDetailsExtendedView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Label> sleepQualityLabel;
  std::shared_ptr<platform::ui::Label> totalSleepTimeValueLabel;
  std::shared_ptr<platform::ui::Button> seeYourTrendButton;
  double seeYourTrendButtonHeightConstraint = 50;
  double graphLeadingConstraint = 0;
  double graphTrailingConstraint = 0;

  void setUpView();
  void reload();
  void refreshSleepGraph() override;
  void updateAutoSleepDisplay() override;
  void updateSleepDetails();
  std::string totalSleepText() const;
  void toggleGraphExpansion();
  void openSleepHistory();
  void sleepGraphExpandButtonClicked() override { toggleGraphExpansion(); }

  // A row's text: "--" without minutes; "45<min>" below an hour; "1<hr> 5<min>" from an hour on.
  static std::string rowText(std::optional<int64_t> minutes);

  void layoutSubviews() override;
};

}  // namespace vantaline
