#include "devices/telehealth/ZLTShareDataViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "devices/telehealth/PartnerSettings.h"
#include "devices/telehealth/ZLTUrlScheme.h"
#include "health/AppleHealthDataTypeCells.h"
#include "network/WebService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/RegionZLTAPIConfiguration.h"
#include "sync/CloudDataManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace zltshare {

constexpr const char* kScreen = "ZLT_SETTINGS_SCREEN";
constexpr const char* kUnlinkedFlag = "isZLTSettingsScreenShown";
constexpr const char* kHeaderIdentifier = "AppleHealthDataHeaderTableCell";
constexpr const char* kRowIdentifier = "AppTrackingTableViewCell";

bool succeeded(const platform::Dictionary& response) {
  return response.get("success").boolValue();
}

std::string errorText(const platform::Dictionary& response) {
  const auto& error = response.get("error");
  if (const auto* text = error.asString())
    return *text;
  if (const auto* details = error.asDictionary())
    return details->get("message").stringOr("");
  return "";
}

std::shared_ptr<platform::ui::Label> label(double size, const char* hex) {
  auto made = std::make_shared<platform::ui::Label>();
  made->setFont(appFont(FontStyle::regular, size));
  made->setTextColor(colorFromHexString(hex, 1));
  made->setNumberOfLines(0);
  return made;
}

// A stand-in answer until the partner service's requests are installed: the request failed.
void unanswered(const ZLTShareDataViewModel::Answer& answer) {
  if (answer)
    answer(platform::Dictionary{{"success", platform::Value(false)}});
}

}  // namespace zltshare

// --- View model

ZLTShareDataViewModel::Requests& ZLTShareDataViewModel::requests() {
  static Requests installed{
      [](const std::string&, Answer answer) { zltshare::unanswered(answer); },
      [](Answer answer) { zltshare::unanswered(answer); },
      [](const std::vector<std::string>&, Answer answer) { zltshare::unanswered(answer); }};
  return installed;
}

const std::vector<std::string>& ZLTShareDataViewModel::offeredVitals() {
  static const std::vector<std::string> vitals = {"bloodPressure", "weight", "bloodOxygen",
                                                  "temperature"};
  return vitals;
}

void ZLTShareDataViewModel::reloadSharingStates() {
  linked = ZLTManager::isLinked();
  for (const auto& vital : offeredVitals())
    sharing.try_emplace(vital, false);
}

std::vector<std::string> ZLTShareDataViewModel::selectedVitalTypes() const {
  std::vector<std::string> chosen;
  for (const auto& vital : offeredVitals())
    if (auto found = sharing.find(vital); found != sharing.end() && found->second)
      chosen.push_back(vital);
  return chosen;
}

// --- Cells

AppTrackingTableViewCell::AppTrackingTableViewCell() {
  titleLabel = zltshare::label(15, "#0A1F44");
  contentView()->addSubview(titleLabel);
  choice = std::make_shared<CustomSegmentedControl>();
  contentView()->addSubview(choice);
  choice->addTarget(platform::ui::ControlEvent::valueChanged, [this](platform::ui::Control&) {
    if (auto target = delegate.lock())
      target->appTrackingCellDidChange(*this, item);
  });
}

void AppTrackingTableViewCell::configure(const std::string& vital, bool shared) {
  item = vital;
  titleLabel->setText(vital);
  choice->selectedSegmentIndex = shared ? 0 : 2;
}

void AppTrackingTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto bounds = contentView()->bounds();
  titleLabel->setFrame(platform::ui::Rect(16, 0, bounds.width() / 2 - 16, bounds.height()));
  choice->setFrame(platform::ui::Rect(bounds.width() / 2, 8, bounds.width() / 2 - 16, 32));
}

// --- Screen

ZLTShareDataViewController::ZLTShareDataViewController() = default;

ZLTShareDataViewController::~ZLTShareDataViewController() {
  for (const auto& token : observers_)
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

void ZLTShareDataViewController::loadView() {
  using platform::ui::Rect;
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  statusLabel = zltshare::label(15, "#0A1F44");
  linkButton = std::make_shared<platform::ui::Button>();
  linkButton->setTitleColor(colorFromHexString("#0168B5", 1));
  createZLTAccountButton = std::make_shared<platform::ui::Button>();
  createZLTAccountButton->setTitle(localized("zlt_create_account"));
  createZLTAccountButton->setTitleColor(colorFromHexString("#0168B5", 1));
  measurementsTable = std::make_shared<platform::ui::TableView>();
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           statusLabel, linkButton, createZLTAccountButton, measurementsTable})
    root->addSubview(view);
  setView(root);
}

void ZLTShareDataViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  std::weak_ptr<ZLTShareDataViewController> weak = sharedOf(*this);
  measurementsTable->registerCell(zltshare::kHeaderIdentifier, [] {
    auto nib = platform::ui::Storyboard::nibNamed(zltshare::kHeaderIdentifier);
    auto cell = nib ? std::dynamic_pointer_cast<AppleHealthDataHeaderTableCell>(
                          nib->instantiateNib(zltshare::kHeaderIdentifier, nullptr))
                    : nullptr;
    return cell ? cell : std::make_shared<AppleHealthDataHeaderTableCell>();
  });
  measurementsTable->registerCell(zltshare::kRowIdentifier,
                                  [] { return std::make_shared<AppTrackingTableViewCell>(); });
  measurementsTable->setDataSource(sharedOf(*this));
  measurementsTable->setDelegate(sharedOf(*this));
  linkButton->addTarget(platform::ui::ControlEvent::touchUpInside, [weak](platform::ui::Control&) {
    if (auto screen = weak.lock())
      screen->linkButtonAction();
  });
  createZLTAccountButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                                    [weak](platform::ui::Control&) {
                                      if (auto screen = weak.lock())
                                        screen->createZLTAccountButtonAction();
                                    });
  navigationItem().setRightBarButtonItem(std::make_shared<platform::ui::BarButtonItem>(
      localized("def_save"), [weak](platform::ui::BarButtonItem&) {
        if (auto screen = weak.lock())
          screen->saveButtonAction();
      }));
  saveButton()->isEnabled = false;

  auto& center = platform::NotificationCenter::defaultCenter();
  observers_.push_back(
      center.addObserver(notificationname::zltUnlinked(), [weak](const platform::Notification&) {
        auto screen = weak.lock();
        if (!screen)
          return;
        platform::UserDefaults::standard()->setBool(false, zltshare::kUnlinkedFlag);
        screen->showAccountUnlinkedPopUp();
      }));
  observers_.push_back(
      center.addObserver(notificationname::zltAuth(), [weak](const platform::Notification&) {
        if (auto screen = weak.lock())
          screen->linkWithReceivedCode();
      }));
  observers_.push_back(
      center.addObserver(notificationname::zltAuthError(), [weak](const platform::Notification&) {
        if (auto screen = weak.lock())
          screen->handleLinkFailure();
      }));

  viewModel.reloadSharingStates();
  refreshSharingSettings();
  if (viewModel.linked) {
    // The answer may come on any queue: the screen is refreshed on the main queue.
    CloudDataManager::fetchUserProfile([weak](const platform::Dictionary&) {
      platform::DispatchQueue::main()->async([weak] {
        auto screen = weak.lock();
        if (!screen)
          return;
        screen->viewModel.reloadSharingStates();
        screen->viewModel.currentEnabledVitals = screen->viewModel.selectedVitalTypes();
        screen->refreshSharingSettings();
      });
    });
  }
}

void ZLTShareDataViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  viewModel.currentEnabledVitals = viewModel.selectedVitalTypes();
  if (viewType == ZLTShareViewType::manager && !ZLTManager::isLinked()) {
    const auto& code = ZLTUrlScheme::authorisationCode();
    if (code && !code->empty())
      linkWithReceivedCode();
    else
      handleLinkFailure();
    return;
  }
  auto defaults = platform::UserDefaults::standard();
  if (defaults->boolForKey(zltshare::kUnlinkedFlag)) {
    WQAnalytics::shared().trackAction("ZLT_POP_UP_UNLINKED_ACTION", zltshare::kScreen, {});
    defaults->setBool(false, zltshare::kUnlinkedFlag);
    showAccountUnlinkedPopUp();
    updateLinkStatus(false);
  }
}

void ZLTShareDataViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  using platform::ui::Rect;
  const auto bounds = view()->bounds();
  statusLabel->setFrame(Rect(16, 24, bounds.width() - 32, 24));
  linkButton->setFrame(Rect(16, 56, bounds.width() - 32, 44));
  createZLTAccountButton->setFrame(Rect(16, 108, bounds.width() - 32, 44));
  measurementsTable->setFrame(Rect(0, 168, bounds.width(), bounds.height() - 168));
}

std::shared_ptr<platform::ui::BarButtonItem> ZLTShareDataViewController::saveButton() const {
  return const_cast<ZLTShareDataViewController*>(this)->navigationItem().rightBarButtonItem();
}

void ZLTShareDataViewController::createZLTAccountButtonAction() {
  WQAnalytics::shared().trackAction("CREATE_ZLT_ACTION", zltshare::kScreen, {});
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (!monitor || !monitor->isReachable()) {
    const auto codes = CloudDataManager::loadErrorCodes();
    auto found = codes.find("NO_INTERNET_CONNECTION");
    showAlert(found == codes.end() ? std::string() : localized(found->second));
    return;
  }
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->zltApiConfigurations) {
    openExternalURL(settings->zltApiConfigurations->createZLTURL);
    return;
  }
  WebService::forceLogoutIfLoggedIn();
  openExternalURL(RegionZLTAPIConfiguration::defaultConfiguration().createZLTURL);
}

void ZLTShareDataViewController::linkButtonAction() {
  if (!viewModel.linked) {
    linkWithReceivedCode();
    return;
  }
  startLoadingIndicator();
  ZLTShareDataViewModel::requests().unlink(onMain(&ZLTShareDataViewController::handleUnlinkResult));
}

void ZLTShareDataViewController::saveButtonAction() {
  startLoadingIndicator();
  ZLTShareDataViewModel::requests().save(viewModel.selectedVitalTypes(),
                                         onMain(&ZLTShareDataViewController::handleSaveResult));
}

ZLTShareDataViewModel::Answer ZLTShareDataViewController::onMain(
    void (ZLTShareDataViewController::*handler)(const platform::Dictionary&)) {
  std::weak_ptr<ZLTShareDataViewController> weak = sharedOf(*this);
  return [weak, handler](const platform::Dictionary& response) {
    platform::DispatchQueue::main()->async([weak, handler, response] {
      if (auto screen = weak.lock())
        ((*screen).*handler)(response);
    });
  };
}

void ZLTShareDataViewController::showInformationPopUp(const std::string& message,
                                                      const std::string& title) {
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = true;
  alert->configure(localized(message), localized("def_close_button"), "",
                   CustomAlertButtons::positiveOnly, std::nullopt, std::nullopt, localized(title),
                   false);
  alert->delegate = sharedOf(*this);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void ZLTShareDataViewController::showLinkingUnsuccessfulPopUp() {
  showInformationPopUp("zlt_unsuccessful_message", "zlt_linking_unsuccessful");
}

void ZLTShareDataViewController::showAccountUnlinkedPopUp() {
  showInformationPopUp("zlt_account_unlinked_message", "zlt_account_unlinked_text");
}

void ZLTShareDataViewController::stopActivity() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

void ZLTShareDataViewController::linkWithReceivedCode() {
  // Already linked: no request, so no indicator that nothing would end.
  if (viewModel.linked)
    return;
  startLoadingIndicator();
  const auto& code = ZLTUrlScheme::authorisationCode();
  ZLTShareDataViewModel::requests().link(code.value_or(""),
                                         onMain(&ZLTShareDataViewController::handleLinkResult));
}

void ZLTShareDataViewController::handleLinkFailure() {
  WQAnalytics::shared().trackAction("ZLT_POP_UP_UNSUCCESSFUL_ACTION", zltshare::kScreen, {});
  if (viewModel.linked)
    return;
  updateLinkStatus(false);
  saveButton()->isEnabled = false;
  showLinkingUnsuccessfulPopUp();
}

void ZLTShareDataViewController::handleLinkResult(const platform::Dictionary& response) {
  stopActivity();
  if (!zltshare::succeeded(response)) {
    handleLinkFailure();
    return;
  }
  viewModel.linked = true;
  updateLinkStatus(true);
  saveButton()->isEnabled = false;
  ZLTUrlScheme::authorisationCode().reset();
}

void ZLTShareDataViewController::handleUnlinkResult(const platform::Dictionary& response) {
  stopActivity();
  if (!zltshare::succeeded(response)) {
    showAlert(zltshare::errorText(response));
    return;
  }
  viewModel.linked = false;
  updateLinkStatus(false);
  saveButton()->isEnabled = false;
}

void ZLTShareDataViewController::handleSaveResult(const platform::Dictionary& response) {
  stopActivity();
  if (!zltshare::succeeded(response)) {
    showAlert(zltshare::errorText(response));
    return;
  }
  viewModel.currentEnabledVitals = viewModel.selectedVitalTypes();
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

void ZLTShareDataViewController::refreshSharingSettings() {
  updateLinkStatus(viewModel.linked);
  measurementsTable->reloadData();
  if (auto save = saveButton())
    save->isEnabled = viewModel.selectedVitalTypes() != viewModel.currentEnabledVitals;
}

void ZLTShareDataViewController::updateLinkStatus(bool linked) {
  statusLabel->setText(localized(linked ? "def_status_linked" : "def_status_unlinked"));
  linkButton->setTitle(localized(linked ? "def_unlink" : "def_link"));
  linkButton->setSelected(linked);
}

void ZLTShareDataViewController::sharingChoiceChanged(AppTrackingTableViewCell& cell,
                                                      const std::string& item) {
  saveButton()->isEnabled = true;
  viewModel.sharing[item] = cell.choice->selectedSegmentIndex != 2;
  measurementsTable->reloadData();
  saveButton()->isEnabled = viewModel.selectedVitalTypes() != viewModel.currentEnabledVitals;
}

int ZLTShareDataViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(ZLTShareDataViewModel::offeredVitals().size());
}

std::shared_ptr<platform::ui::TableViewCell> ZLTShareDataViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<AppTrackingTableViewCell>(
      table.dequeueReusableCell(zltshare::kRowIdentifier, indexPath));
  const auto& vital = ZLTShareDataViewModel::offeredVitals().at(static_cast<size_t>(indexPath.row));
  cell->configure(vital, viewModel.sharing[vital]);
  cell->delegate = std::static_pointer_cast<SharingChoiceCellDelegate>(sharedOf(*this));
  return cell;
}

std::shared_ptr<platform::ui::View> ZLTShareDataViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int) {
  auto cell = std::dynamic_pointer_cast<AppleHealthDataHeaderTableCell>(
      table.dequeueReusableCell(zltshare::kHeaderIdentifier));
  if (!cell || !cell->lblHeader)
    return nullptr;
  cell->lblHeader->setText(localized("measurements_to_share_text"));
  cell->lblHeader->setTextColor(colorFromHexString("#0A1F44", 1));
  return cell;
}

}  // namespace vantaline
