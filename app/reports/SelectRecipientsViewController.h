// SelectRecipientsViewController: the second screen of a report sent to the care team on demand
// (storyboard "CareTeam", reached by "CareTeamSelectRecipientAction"). It lists the approved
// members, one RecipientsSelectionCell each, lets the user select several and sends the report to
// them. Its result pop-up returns to the care-team screen after a success and after a refusal
// alike; offline, the message leaves the user here with the selection kept. Main thread only.
#pragma once

#include <memory>

#include "platform/ui/TableView.h"
#include "reports/ReportSelectionCells.h"
#include "reports/SelectRecipientsViewModel.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace vantaline {

// One member row: its check box follows the row's selection.
class RecipientsSelectionCell : public VitalTypeSelectionCell {
 public:
  static constexpr const char* reuseIdentifier = "RecipientsSelectionCell";

  // The check box 16 points in from the row's leading side and the name after it up to 16 points
  // from the other side, whatever the row's width; both from the right under right-to-left.
  void layoutSubviews() override;
};

class SelectRecipientsViewController : public BaseViewController,
                                       public platform::ui::TableViewDataSource,
                                       public platform::ui::TableViewDelegate,
                                       public CustomAlertViewActionDelegate {
 public:
  static constexpr double dimmedAlpha = 0.6;

  SelectRecipientsViewController();

  std::shared_ptr<platform::ui::Button> sendButton;
  std::shared_ptr<platform::ui::TableView> tableView;
  std::shared_ptr<DefaultLabel> selectRecipientLabel;
  SelectRecipientsViewModel viewModel;

  void viewDidLoad() override;
  // On a tablet the heading, the list and the send button stand in the centred column of the app's
  // other forms.
  void viewDidLayoutSubviews() override;
  void sendButtonAction();
  void handleSendReportResponse(const platform::Dictionary& response);
  void showResultAlert(const std::string& message);

  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  void didSelectRowAt(platform::ui::TableView& table, platform::ui::IndexPath) override;
  void didDeselectRowAt(platform::ui::TableView& table, platform::ui::IndexPath) override;
  // The result pop-up's OK: back to the care-team screen.
  void positiveButtonActionInView(CustomAlertView& view) override;

 private:
  void updateSendButton(platform::ui::TableView& table);
};

}  // namespace vantaline
