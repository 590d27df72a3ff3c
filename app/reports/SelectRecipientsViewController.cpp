#include "reports/SelectRecipientsViewController.h"

#include <algorithm>
#include <cctype>

#include "analytics/WQAnalytics.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "reports/CareTeamCells.h"
#include "reports/CareTeamViewController.h"
#include "reports/CareTeamViewModel.h"
#include "reports/ReportServices.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

namespace selectrecipients {

// What the user reads when the service did not send the report: a lost connection says so; any
// other refusal (its code is the service's, or one the error table gives another screen's text
// for, such as a sign-in's) says that the report was not sent.
std::string sendFailureMessage(const platform::Dictionary& response) {
  std::string code = response["errorCode"].stringOr("");
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (code == "NO_INTERNET_CONNECTION" || code == "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER")
    if (auto message = ReportServices::shared()->localizedErrorMessage(response);
        message && !message->empty())
      return *message;
  return localized("care_team_send_report_failed_message");
}

}  // namespace selectrecipients

void RecipientsSelectionCell::layoutSubviews() {
  VitalTypeSelectionCell::layoutSubviews();
  if (!checkBox || !nameLabel)
    return;
  constexpr double kSide = 16;
  const double width = bounds().width();
  const auto box = checkBox->frame();
  const platform::ui::Rect boxFrame{kSide, box.origin.y, box.width(), box.height()};
  const double nameX = boxFrame.maxX() + kSide;
  const auto name = nameLabel->frame();
  const platform::ui::Rect nameFrame{nameX, name.origin.y, std::max(0.0, width - nameX - kSide),
                                     name.height()};
  checkBox->setFrame(mirroredForLayoutDirection(boxFrame, width));
  nameLabel->setFrame(mirroredForLayoutDirection(nameFrame, width));
  nameLabel->setTextAlignment(themedviews::leadingTextAlignment());
}

SelectRecipientsViewController::SelectRecipientsViewController() {
  declareOutlet("sendButton", sendButton);
  declareOutlet("tableView", tableView);
  declareOutlet("selectRecipientLabel", selectRecipientLabel);
  declareAction("sendButtonAction:", [this](platform::Object*) { sendButtonAction(); });
}

void SelectRecipientsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setBackButton(colorFromHexString("#7D94AB", 1));
  setTitle(localized("care_team_select_recipient_title"));
  if (selectRecipientLabel)
    selectRecipientLabel->setText(localized("care_team_select_recipient_selection_title"));
  if (sendButton) {
    sendButton->setUserInteractionEnabled(false);
    sendButton->setAlpha(dimmedAlpha);
    sendButton->setTitle(localized("share_report_send"));
  }
  viewModel.reloadMembers();
  if (tableView) {
    tableView->allowsMultipleSelection = true;
    tableView->setDataSource(
        std::static_pointer_cast<platform::ui::TableViewDataSource>(sharedOf(*this)));
    tableView->setDelegate(
        std::static_pointer_cast<platform::ui::TableViewDelegate>(sharedOf(*this)));
  }
}

void SelectRecipientsViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  keepCareTeamFormToTheColumn(*view(), tableView.get(), sendButton.get());
  if (!mainScreenIsPad() || !selectRecipientLabel || !tableView)
    return;
  // The heading keeps to the list's column, 16 points inside it.
  const auto column = tableView->frame();
  auto frame = selectRecipientLabel->frame();
  frame.origin.x = column.minX() + 16;
  frame.size.width = std::max(0.0, column.width() - 32);
  if (frame != selectRecipientLabel->frame())
    selectRecipientLabel->setFrame(frame);
}

int SelectRecipientsViewController::numberOfRowsInSection(platform::ui::TableView& table, int) {
  // The rows are read afresh only while none is selected, so a selection always names the
  // members it was made on.
  if (table.indexPathsForSelectedRows().empty())
    viewModel.reloadMembers();
  return static_cast<int>(viewModel.listedMembers.size());
}

std::shared_ptr<platform::ui::TableViewCell> SelectRecipientsViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  auto row = std::dynamic_pointer_cast<RecipientsSelectionCell>(
      table.dequeueReusableCell(RecipientsSelectionCell::reuseIdentifier, path));
  if (!row)
    return std::make_shared<platform::ui::TableViewCell>();
  if (row->nameLabel && path.row >= 0 &&
      static_cast<size_t>(path.row) < viewModel.listedMembers.size())
    row->nameLabel->setText(viewModel.listedMembers[static_cast<size_t>(path.row)].name());
  return row;
}

void SelectRecipientsViewController::updateSendButton(platform::ui::TableView& table) {
  if (!sendButton)
    return;
  const bool any = !table.indexPathsForSelectedRows().empty();
  sendButton->setUserInteractionEnabled(any);
  sendButton->setAlpha(any ? 1.0 : dimmedAlpha);
}

void SelectRecipientsViewController::didSelectRowAt(platform::ui::TableView& table,
                                                    platform::ui::IndexPath) {
  updateSendButton(table);
}

void SelectRecipientsViewController::didDeselectRowAt(platform::ui::TableView& table,
                                                      platform::ui::IndexPath) {
  updateSendButton(table);
}

void SelectRecipientsViewController::sendButtonAction() {
  WQAnalytics::shared().trackAction("CARE_TEAM_SEND_REPORT_MANUALLY_ACTION",
                                    "CARE_TEAM_APPROVED_MEMBER_LISTING_SCREEN", {});
  if (auto offline = careTeamOfflineMessage()) {
    showAlert(*offline);
    return;
  }
  if (!tableView)
    return;
  std::vector<int> rows;
  for (const auto& path : tableView->indexPathsForSelectedRows())
    rows.push_back(path.row);
  if (rows.empty())
    return;
  startLoadingIndicator();
  viewModel.sendReport(rows, [screen = sharedOf(*this)](const platform::Dictionary& response) {
    screen->handleSendReportResponse(response);
  });
}

void SelectRecipientsViewController::handleSendReportResponse(
    const platform::Dictionary& response) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const platform::Value success = response.get("success");
  if (!success.isBool())
    return;
  if (success.boolValue()) {
    showResultAlert(localized("pairing_report_shared_success_message"));
    return;
  }
  showResultAlert(selectrecipients::sendFailureMessage(response));
}

void SelectRecipientsViewController::showResultAlert(const std::string& message) {
  auto alert = CustomAlertView::create();
  alert->configure(message, localized("def_ok"), "", CustomAlertButtons::positiveOnly, std::nullopt,
                   std::nullopt, "");
  alert->popupConfig.shouldAutorotate = true;
  alert->delegate = std::static_pointer_cast<CustomAlertViewActionDelegate>(sharedOf(*this));
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void SelectRecipientsViewController::positiveButtonActionInView(CustomAlertView&) {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  for (const auto& screen : navigation->viewControllers())
    if (std::dynamic_pointer_cast<CareTeamViewController>(screen)) {
      navigation->popToViewController(screen.get(), true);
      return;
    }
}

}  // namespace vantaline
