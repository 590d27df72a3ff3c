#include "ecg/dashboard/PulsorMobileViewController.h"

#include "analytics/WQAnalytics.h"
#include "data/UserEKGSettings.h"
#include "ecg/EKGConnectivityManager.h"
#include "ecg/recording/PulsorMobileIntroductionCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "settings/VideoPlayListViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace pulsormobile {

constexpr const char* kScreen = "EKG_DEVICE_INTRO_SCREEN";
constexpr const char* kSixLeadType = "KVQDeviceTypeQuillon";

}  // namespace pulsormobile

PulsorMobileViewController::PulsorMobileViewController() {
  declareOutlet("introductionListTableView", introductionListTableView);
  declareOutlet("selectDeviceImage", selectDeviceImage);
  declareOutlet("deviceTitle", deviceTitle);
  declareOutlet("beginRecordingButton", beginRecordingButton);
  declareOutlet("recordEKGButton", recordEKGButton);
  declareOutlet("recordEKGReadingView", recordEKGReadingView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareAction("beginRecordingButtonPressed:",
                [this](platform::Object*) { beginRecordingButtonPressed(); });
  declareAction("howToRecordEKGButtonAction:",
                [this](platform::Object*) { howToRecordEKGButtonAction(); });
}

void PulsorMobileViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  navigationItem().title = selectDeviceElement.name;
  setBackButton();
  viewModel.loadIntroductionMessages(selectDeviceElement.introductionMessages);
  if (introductionListTableView) {
    auto self = std::dynamic_pointer_cast<PulsorMobileViewController>(shared_from_this());
    introductionListTableView->setDataSource(
        std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
    introductionListTableView->setDelegate(
        std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
    introductionListTableView->registerCell(cellIdentifier, [] {
      return std::dynamic_pointer_cast<platform::ui::TableViewCell>(
          platform::ui::Storyboard::nibNamed(cellIdentifier)
              ->instantiateNib(cellIdentifier, nullptr));
    });
  }
  setUpView();
  const auto navy = colorFromHexString("#0A1F44", 1);
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  auto cancel = barButtonItem(localized("def_cancel"), WQFonts::latoRegular15(), navy, [weak] {
    if (auto self = std::dynamic_pointer_cast<PulsorMobileViewController>(weak.lock()))
      self->cancelButtonAction();
  });
  cancel->tintColor = navy;
  navigationItem().rightBarButtonItems = {cancel};
  if (introductionListTableView)
    introductionListTableView->reloadData();
}

void PulsorMobileViewController::setUpView() {
  if (deviceTitle)
    deviceTitle->setFont(fontNamed("Lato-Bold", 20));
  if (beginRecordingButton)
    beginRecordingButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  if (selectDeviceImage)
    selectDeviceImage->setImage(selectDeviceElement.deviceImage());
  if (recordEKGReadingView)
    recordEKGReadingView->setHidden(false);
  if (recordEKGButton)
    recordEKGButton->setTitle(localized("link_record_ekg") + "  ");
  if (beginRecordingButton)
    beginRecordingButton->setTitle(localized("def_begin_recording") + "  ");
  if (deviceTitle)
    deviceTitle->setText(localized(selectDeviceElement.deviceType == pulsormobile::kSixLeadType
                                       ? "pulsor_mobile_6l_pairing_label"
                                       : "pulsor_mobile_reading_label"));
}

void PulsorMobileViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 0);
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != margin)
      constraint->setConstant(margin);
}

int PulsorMobileViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.ekgDeviceIntroMessageList.size());
}

std::shared_ptr<platform::ui::TableViewCell> PulsorMobileViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<PulsorMobileIntroductionCell>(
      table.dequeueReusableCell(cellIdentifier, indexPath));
  if (!cell)
    cell = std::make_shared<PulsorMobileIntroductionCell>();
  const auto& steps = viewModel.ekgDeviceIntroMessageList;
  if (indexPath.row >= 0 && indexPath.row < static_cast<int>(steps.size()))
    cell->setIntroductionModel(steps[indexPath.row]);
  // The steps are instructions: a tap on one chooses nothing.
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  // The first step has no dot above it and the last of several none below; a reused cell shows
  // every other dot again.
  const bool first = indexPath.row == 0;
  const bool last = indexPath.row == static_cast<int>(steps.size()) - 1;
  if (cell->topDotView)
    cell->topDotView->setHidden(first);
  if (cell->bottomDotView)
    cell->bottomDotView->setHidden(!first && last);
  return cell;
}

void PulsorMobileViewController::track(const char* action) {
  WQAnalytics::shared().trackAction(action, pulsormobile::kScreen,
                                    WQAnalytics::ecgDeviceProperties(&selectDeviceElement));
}

void PulsorMobileViewController::cancelButtonAction() {
  track("EKG_DEVICE_INTRO_CANCEL_ACTION");
  dismiss(true);
}

void PulsorMobileViewController::beginRecordingButtonPressed() {
  track("RECORD_NEW_EKG_ACTION");
  auto config = EKGConnectivityManager::shared().recordingConfiguration(selectDeviceElement);
  if (!config)
    return;
  auto recording = EKGBaseKVQEcgMonitorViewController::initWithConfig(config);
  if (!recording)
    return;
  recording->recordingDelegate =
      std::dynamic_pointer_cast<EKGBaseKVQEcgMonitorViewControllerDelegate>(shared_from_this());
  recording->viewFromDashboard = false;
  UserEKGSettings::saveDeviceType(selectDeviceElement.deviceType);
  if (auto* navigation = navigationController())
    navigation->pushViewController(recording, true);
}

void PulsorMobileViewController::howToRecordEKGButtonAction() {
  track("HOW_TO_RECORD_EKG_ACTION");
  auto videos = platform::ui::Storyboard::named("Videos")->instantiate<VideoPlayListViewController>(
      "VideoPlayListViewController");
  auto* navigation = navigationController();
  if (!videos || !navigation)
    return;
  videos->viewType = VideoViewType::EKGVideo;
  navigation->pushViewController(videos, true);
}

void PulsorMobileViewController::dismissThenPost(const char* notification) {
  dismiss(true, [name = std::string(notification)] {
    platform::NotificationCenter::defaultCenter().post(name);
  });
}

void PulsorMobileViewController::ekgSettingsOptionsAction() {
  dismissThenPost("ekgSettingsChanged");
}

void PulsorMobileViewController::ekgDeviceListAction() {
  dismissThenPost("ekgDeviceChanged");
}

}  // namespace vantaline
