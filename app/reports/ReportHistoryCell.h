// ReportHistoryCell: one report of the report history (nib "ReportHistoryCell"): its period, when
// it was asked for, the e-mail and open buttons, and its status: the pending text ("QUEUE",
// "INPROGRESS"), the no-readings text ("NODATA") or the failed box with its retry button
// ("FAILED"); any other status, or none, shows neither. Taps go to the owner's callbacks; an unset
// one does nothing. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class DefaultLabel;

class ReportHistoryCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "ReportHistoryCell";
  using ButtonAction = std::function<void(ReportHistoryCell&, platform::ui::Button&)>;

  ReportHistoryCell();

  std::shared_ptr<platform::ui::Button> reportShareButton;
  std::shared_ptr<platform::ui::Button> reportViewButton;
  std::shared_ptr<platform::ui::Label> reportTitle;
  std::shared_ptr<platform::ui::Label> upperLineLabel;
  std::shared_ptr<platform::ui::Label> generatedDateLabel;
  std::shared_ptr<DefaultLabel> reportEmailPendingLabel;
  std::shared_ptr<platform::ui::View> reportFailedView;
  std::shared_ptr<platform::ui::Button> reportRetryButton;
  std::shared_ptr<platform::ui::Label> failedLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> failedViewHeightConstraints;
  ButtonAction reportViewButtonClickActionBlock;
  ButtonAction reportShareButtonClickActionBlock;
  std::function<void()> reportRetryButtonClickActionBlock;

  void awakeFromNib() override;
  // Every status view set anew, so that nothing of a reused row's earlier report remains.
  void configure(const std::optional<std::string>& status);
  // The row's height for a report of this status in a list `width` points wide: the dates alone,
  // the dates above the pending or no-readings text as it wraps, or the dates above the failed box.
  static double height(const std::optional<std::string>& status, double width);
  void layoutSubviews() override;

  void shareReportButtonClicked(platform::ui::Button& button);
  void viewReportButtonClicked(platform::ui::Button& button);
  void reportGenerationRetryButtonClicked();
};

}  // namespace vantaline
