#include "devices/telehealth/ZLTShareDataViewController.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "devices/telehealth/PartnerSettings.h"
#include "devices/telehealth/ZLTURLSchemeManager.h"
#include "devices/telehealth/ZLTUrlScheme.h"
#include "health/AppTrackingCells.h"
#include "health/AppleHealthDataTypeCells.h"
#include "logging/LogManager.h"
#include "network/ContentRequestTypes.h"
#include "network/WebService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Date.h"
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
#include "region/VitalsFeatureManager.h"
#include "sync/CloudDataManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace zltshare {

constexpr const char* kScreen = "ZLT_SETTINGS_SCREEN";
constexpr const char* kUnlinkedFlag = ZLTManagerConstants::settingsScreenShownKey;
constexpr const char* kHeaderIdentifier = "AppleHealthDataHeaderTableCell";
constexpr const char* kRowIdentifier = "AppTrackingTableViewCell";

bool succeeded(const platform::Dictionary& response) {
  const auto& success = response.get("success");
  return success.isBool() && success.boolValue();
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

ZLTShareDataViewModel::Requests ZLTShareDataViewModel::partnerRequests() {
  // Each request works on a view model of its own, kept by its completion until the answer.
  auto stored = [] {
    auto model = std::make_shared<ZLTShareDataViewModel>(makeFromStoredSettings());
    model->loadLinkState();
    return model;
  };
  Requests made;
  made.link = [stored](const std::string& code, Answer answer) {
    auto model = stored();
    model->requestAccessToken(
        code, [model, answer](const platform::Dictionary& response) { answer(response); });
  };
  made.unlink = [stored](Answer answer) {
    auto model = stored();
    model->unlink([model, answer](const platform::Dictionary& response) { answer(response); });
  };
  made.save = [stored](const std::vector<std::string>& vitals, Answer answer) {
    auto model = stored();
    for (const auto& vital : sharedVitals())
      model->sharing[vital.code] =
          std::find(vitals.begin(), vitals.end(), vital.code) != vitals.end();
    model->saveSharingSettingsFromScreen(
        false, [model, answer](const platform::Dictionary& response) { answer(response); });
  };
  return made;
}

const std::vector<ZLTShareDataViewModel::SharedVital>& ZLTShareDataViewModel::sharedVitals() {
  static const std::vector<SharedVital> vitals = {
      {"bp", 101, "ZLT_SETTING_BLOOD_PRESSURE_"},       {"sleep", 106, "ZLT_SETTING_SLEEP_"},
      {"weight", 107, "ZLT_SETTING_WEIGHT_"},           {"activity", 105, "ZLT_SETTING_ACTIVITY_"},
      {"temperature", 109, "ZLT_SETTING_TEMPERATURE_"}, {"oxygen", 110, "ZLT_SETTING_OXYGEN_"}};
  return vitals;
}

namespace zltshare {

const ZLTShareDataViewModel::SharedVital* vitalOfCode(const std::string& code) {
  for (const auto& vital : ZLTShareDataViewModel::sharedVitals())
    if (code == vital.code)
      return &vital;
  return nullptr;
}

const ZLTShareDataViewModel::SharedVital* vitalOfItem(int64_t itemId) {
  for (const auto& vital : ZLTShareDataViewModel::sharedVitals())
    if (itemId == vital.itemId)
      return &vital;
  return nullptr;
}

int64_t nowMilliseconds() {
  return static_cast<int64_t>(std::llround(platform::Date::now().timeIntervalSince1970 * 1000));
}

platform::Dictionary failed() {
  return platform::Dictionary{{"success", platform::Value(false)}};
}

void logNotStored(const char* what) {
  LogManager::addLog("ZLTShareDataViewModel",
                     std::string("The partner link state was not stored: ") + what);
}

}  // namespace zltshare

ZLTShareDataViewModel ZLTShareDataViewModel::makeFromStoredSettings() {
  ZLTShareDataViewModel model;
  auto stored = ZLTManager::storedSettings();
  auto status = stored ? stored->zlt() : std::nullopt;
  if (!status || status->pref().empty())
    return model.makeClearedCopy();
  for (const auto& key : status->prefKeys())
    if (zltshare::vitalOfCode(key))
      model.sharing[key] = true;
  return model;
}

void ZLTShareDataViewModel::loadLinkState() {
  auto stored = ZLTManager::storedSettings();
  if (!stored)
    return;
  const auto status = stored->zlt();
  linked = status && status->linked();
  linkedDate = status ? status->linkedDt() : 0;
  unlinkedDate = status ? status->unlinkedDt() : 0;
  disconnectedDate = status ? status->disconnectedDt() : 0;
  accessToken = status ? status->tokens : std::nullopt;
  disconnected = status && status->disconnected();
}

void ZLTShareDataViewModel::reloadLinkState() {
  loadLinkState();
  currentEnabledVitals = selectedVitalTypes();
}

bool ZLTShareDataViewModel::status(int64_t itemId) const {
  const auto* vital = zltshare::vitalOfItem(itemId);
  if (!vital)
    return false;
  auto found = sharing.find(vital->code);
  return found != sharing.end() && found->second;
}

void ZLTShareDataViewModel::setStatus(bool on, int64_t itemId) {
  const auto* vital = zltshare::vitalOfItem(itemId);
  if (!vital)
    return;
  sharing[vital->code] = on;
  WQAnalytics::shared().trackAction(std::string(vital->analyticsPrefix) + (on ? "YES" : "NO"),
                                    zltshare::kScreen, {});
}

void ZLTShareDataViewModel::applyEnabledVitals() {
  for (const auto& vital : sharedVitals())
    sharing[vital.code] = std::find(currentEnabledVitals.begin(), currentEnabledVitals.end(),
                                    vital.code) != currentEnabledVitals.end();
}

void ZLTShareDataViewModel::selectAllOfferedVitals() {
  for (const auto& item : appTrackingItems())
    sharing[item.key] = true;
}

ZLTShareDataViewModel ZLTShareDataViewModel::makeClearedCopy() const {
  ZLTShareDataViewModel cleared;
  cleared.appTrackingItems_ = appTrackingItems_;
  return cleared;
}

std::vector<std::string> ZLTShareDataViewModel::selectedVitalTypes() const {
  std::vector<std::string> chosen;
  for (const auto& vital : sharedVitals())
    if (auto found = sharing.find(vital.code); found != sharing.end() && found->second)
      chosen.push_back(vital.code);
  return chosen;
}

const std::vector<AppTrackingItem>& ZLTShareDataViewModel::appTrackingItems() {
  if (appTrackingItems_)
    return *appTrackingItems_;
  auto& items = appTrackingItems_.emplace();
  for (const auto& tile : VitalsFeatureManager::shared().refreshDashboardItems()) {
    const std::string* key = tile.get("key").asString();
    if (!key || !zltshare::vitalOfCode(*key))
      continue;
    AppTrackingItem item;
    item.id = tile.get("id").isInteger() ? tile.get("id").longLongValue() : 0;
    item.key = *key;
    item.title = tile.get("name").stringOr("");
    item.description = tile.get("description").stringOr("");
    item.image = tile.get("selectedImage").stringOr("");
    item.isStandard = false;
    item.status = true;
    items.push_back(item);
  }
  return items;
}

std::optional<platform::Dictionary> ZLTShareDataViewModel::tokenDictionary() const {
  if (!accessToken || accessToken->accessToken.empty())
    return std::nullopt;
  return platform::Dictionary{{"access_token", platform::Value(accessToken->accessToken)},
                              {"expires_in", platform::Value(accessToken->expiresIn)},
                              {"refresh_token", platform::Value(accessToken->refreshToken)},
                              {"scope", platform::Value(accessToken->scope)},
                              {"token_type", platform::Value(accessToken->tokenType)}};
}

int64_t ZLTShareDataViewModel::timestampOrNow(DateKind kind) {
  auto& date = kind == DateKind::linked ? linkedDate : unlinkedDate;
  if (!date || *date == 0)
    date = zltshare::nowMilliseconds();
  return *date;
}

void ZLTShareDataViewModel::requestAccessToken(const std::string& code, Answer completion) {
  const std::string address = ZLTURLSchemeManager::shared().tokenURL(code);
  linkedDate = zltshare::nowMilliseconds();
  WebService::create()->request(address, HTTPMethod::post, std::nullopt, std::nullopt,
                                [this, completion](const platform::Dictionary& response) {
                                  handleTokenResponse(response, completion);
                                });
}

void ZLTShareDataViewModel::handleTokenResponse(const platform::Dictionary& response,
                                                Answer completion) {
  const ZLTAccessToken token(response);
  if (token.accessToken.empty()) {
    completion(response);
    return;
  }
  auto stored = ZLTManager::storedSettings();
  if (!stored || !stored->zlt())
    selectAllOfferedVitals();
  if (!storeLinkState(token, selectedVitalTypes())) {
    completion(zltshare::failed());
    return;
  }
  saveSharingSettings(true, std::move(completion));
}

bool ZLTShareDataViewModel::storeLinkState(const std::optional<ZLTAccessToken>& token,
                                           const std::vector<std::string>& vitals) {
  bool stored = false;
  if (token && !token->accessToken.empty()) {
    accessToken = token;
    linked = true;
    unlinkedDate = 0;
    stored = ZLTManager::saveLinkState(token, vitals, linkedDate, std::nullopt);
  } else {
    linked = false;
    accessToken.reset();
    stored = ZLTManager::saveLinkState(std::nullopt, vitals, std::nullopt, unlinkedDate);
  }
  if (!stored)
    zltshare::logNotStored(linked ? "linked" : "unlinked");
  return stored;
}

platform::Dictionary ZLTShareDataViewModel::partnerSection(
    bool unlinking,
    std::optional<platform::Dictionary> tokens) {
  platform::Dictionary zlt;
  if (tokens)
    zlt.set("tokens", platform::Value(std::move(*tokens)));
  zlt.set("linked", platform::Value(!unlinking && linked ? "1" : "0"));
  zlt.set("linkedDt", platform::Value(unlinking ? int64_t{0} : timestampOrNow(DateKind::linked)));
  zlt.set("unlinkedDt",
          platform::Value(unlinking ? timestampOrNow(DateKind::unlinked) : int64_t{0}));
  platform::Array pref;
  for (const auto& code : selectedVitalTypes())
    pref.emplace_back(code);
  zlt.set("pref", platform::Value(std::move(pref)));
  return platform::Dictionary{{"zlt", platform::Value(std::move(zlt))}};
}

void ZLTShareDataViewModel::saveSharingSettings(bool includeTokens, Answer completion) {
  upload(includeTokens, true, std::move(completion));
}

void ZLTShareDataViewModel::saveSharingSettingsFromScreen(bool includeTokens, Answer screen) {
  upload(includeTokens, false, std::move(screen));
}

void ZLTShareDataViewModel::upload(bool includeTokens, bool refreshPushToken, Answer completion) {
  auto body = UserProfileManager::buildProfileSyncPayload();
  if (!body) {
    if (refreshPushToken)
      CloudDataManager::updatePushNotificationToken();
    completion(zltshare::failed());
    return;
  }
  std::optional<platform::Dictionary> tokens;
  if (includeTokens) {
    tokens = tokenDictionary();
    if (!tokens) {
      // Linked without tokens to hand on: nothing is sent.
      completion(zltshare::failed());
      return;
    }
  }
  body->set("partnerSettings", platform::Value(partnerSection(false, std::move(tokens))));
  const auto vitals = selectedVitalTypes();
  CloudDataManager::performZLTRequest(
      ZLTRequestType(ZLTRequestType::Case::saveZLTLinked, std::move(*body)),
      [this, vitals, refreshPushToken, completion](const platform::Dictionary& response) {
        const bool saved = zltshare::succeeded(response);
        const bool stored = !saved || ZLTManager::updateSharedVitals(vitals, linkedDate);
        if (!stored)
          zltshare::logNotStored("shared vitals");
        if (refreshPushToken)
          CloudDataManager::updatePushNotificationToken();
        completion(stored ? response : zltshare::failed());
      });
}

void ZLTShareDataViewModel::unlink(Answer completion) {
  if (!completion)
    completion = [](const platform::Dictionary&) {};
  auto body = UserProfileManager::buildProfileSyncPayload();
  if (!body) {
    completion(zltshare::failed());
    return;
  }
  body->set("partnerSettings", platform::Value(partnerSection(true, std::nullopt)));
  const auto vitals = selectedVitalTypes();
  CloudDataManager::performZLTRequest(
      ZLTRequestType(ZLTRequestType::Case::saveZLTUnlinked, std::move(*body)),
      [this, vitals, completion](const platform::Dictionary& response) {
        if (zltshare::succeeded(response) && !storeLinkState(std::nullopt, vitals)) {
          completion(zltshare::failed());
          return;
        }
        completion(response);
      });
}

// --- Cells

AppTrackingTableViewCell::AppTrackingTableViewCell() {
  titleLabel = zltshare::label(15, "#0A1F44");
  contentView()->addSubview(titleLabel);
  choice = std::make_shared<CustomSegmentedControl>();
  AppTrackingTableCell::styleOnOffSegment(*choice);
  contentView()->addSubview(choice);
  choice->addTarget(platform::ui::ControlEvent::valueChanged, [this](platform::ui::Control&) {
    if (auto target = delegate.lock())
      target->appTrackingCellDidChange(*this, item);
  });
}

void AppTrackingTableViewCell::configure(const AppTrackingItem& vital, bool shared) {
  item = vital.key;
  itemId = vital.id;
  titleLabel->setText(localized(vital.title));
  choice->setSelectedIndex(shared ? 1 : 2);
  choice->updateView();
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

  viewModel = ZLTShareDataViewModel::makeFromStoredSettings();
  viewModel.loadLinkState();
  refreshSharingSettings();
  if (viewModel.linked) {
    // The answer may come on any queue: the screen is refreshed on the main queue.
    CloudDataManager::fetchUserProfile([weak](const platform::Dictionary&) {
      platform::DispatchQueue::main()->async([weak] {
        auto screen = weak.lock();
        if (!screen)
          return;
        screen->viewModel.reloadLinkState();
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
  if (!isReachableElseAlert(*this))
    return;
  openExternalURL(ZLTURLSchemeManager::configuration().createZLTURL);
}

bool ZLTShareDataViewController::isReachableElseAlert(BaseViewController& screen) {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (monitor && monitor->isReachable())
    return true;
  const auto codes = CloudDataManager::loadErrorCodes();
  auto found = codes.find("NO_INTERNET_CONNECTION");
  screen.showAlert(localized(found == codes.end() ? std::string() : found->second));
  return false;
}

void ZLTShareDataViewController::linkButtonAction() {
  if (!viewModel.linked) {
    // The partner's authorisation page; its return link brings the code.
    if (isReachableElseAlert(*this))
      openExternalURL(ZLTURLSchemeManager::shared().authorizationURL());
    return;
  }
  // Unsaved switch changes are dropped: the stored choice goes with the unlinked state.
  if (saveButton()->isEnabled)
    viewModel.applyEnabledVitals();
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
  // The link as stored: the switches the first link turned on, the link date.
  viewModel.sharing = ZLTShareDataViewModel::makeFromStoredSettings().sharing;
  viewModel.reloadLinkState();
  viewModel.linked = true;
  refreshSharingSettings();
  ZLTUrlScheme::authorisationCode().reset();
  ZLTURLSchemeManager::shared().currentState.clear();
}

void ZLTShareDataViewController::handleUnlinkResult(const platform::Dictionary& response) {
  stopActivity();
  if (!zltshare::succeeded(response)) {
    showAlert(ZLTError(response).message);
    return;
  }
  viewModel.loadLinkState();
  viewModel.linked = false;
  updateLinkStatus(false);
  saveButton()->isEnabled = false;
}

void ZLTShareDataViewController::handleSaveResult(const platform::Dictionary& response) {
  stopActivity();
  if (!zltshare::succeeded(response)) {
    showAlert(ZLTError(response).message);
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

void ZLTShareDataViewController::sharingChoiceChanged(AppTrackingTableViewCell& cell) {
  viewModel.setStatus(cell.choice->selectedSegmentIndex != 2, cell.itemId);
  measurementsTable->reloadData();
  saveButton()->isEnabled = viewModel.selectedVitalTypes() != viewModel.currentEnabledVitals;
}

int ZLTShareDataViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.appTrackingItems().size());
}

std::shared_ptr<platform::ui::TableViewCell> ZLTShareDataViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<AppTrackingTableViewCell>(
      table.dequeueReusableCell(zltshare::kRowIdentifier, indexPath));
  const auto& items = viewModel.appTrackingItems();
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= items.size())
    return cell;
  const auto& vital = items[static_cast<size_t>(indexPath.row)];
  cell->configure(vital, viewModel.status(vital.id));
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
