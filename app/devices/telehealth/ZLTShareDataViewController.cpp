/*
 * Shows whether the partner account is linked, lets the user choose which measurements are shared,
 * and carries out linking, unlinking and saving. The view model keeps the choice, dates and
 * tokens, sends them as a section of the profile upload and mirrors them in the stored partner
 * settings. An authorisation code arrives by notification or is found when the screen appears; it
 * is exchanged for a token, stored locally and then uploaded. Answers return to the screen on the
 * main queue. The link button's selected state and the view model's link flag drive what is drawn,
 * so both must be current before the table reloads.
 */
#include "devices/telehealth/ZLTShareDataViewController.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "data/UserProfile.h"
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
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/RegionZLTAPIConfiguration.h"
#include "region/VitalsFeatureManager.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/SynchronizationOperation.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DashedView.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/UnderlinedTitle.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "ui/WhileAlive.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace zltshare {

constexpr const char* kScreen = ZLTShareDataViewController::screenName;
constexpr const char* kUnlinkedFlag = ZLTManagerConstants::settingsScreenShownKey;
constexpr const char* kHeaderIdentifier = "AppleHealthDataHeaderTableCell";
constexpr const char* kRowIdentifier = "AppTrackingTableCell";

// A value that is not a boolean, such as a text, counts as failure.
bool succeeded(const platform::Dictionary& response) {
  const auto& success = response.get("success");
  return success.isBool() && success.boolValue();
}

// The change of the profile body that carries the partner section.
ProfileOperation::BodyAmendment withPartnerSection(platform::Dictionary section) {
  // The closure owns its section, because it may run after the function that built the section has
  // returned.
  return [section = std::move(section)](platform::Dictionary& body) {
    body.set("partnerSettings", platform::Value(section));
  };
}

std::shared_ptr<platform::ui::Label> label(double size, const char* hex) {
  auto made = std::make_shared<platform::ui::Label>();
  made->setFont(appFont(FontStyle::regular, size));
  made->setTextColor(colorFromHexString(hex, 1));
  made->setNumberOfLines(0);
  return made;
}

// The cell of the nib of that name; a plain one when the nib gives another class.
template <class Cell>
std::shared_ptr<platform::ui::TableViewCell> cellFromNib(const char* name) {
  auto nib = platform::ui::Storyboard::nibNamed(name);
  // A nib that is not found also ends in a null cell here, so the caller gets a usable cell either
  // way.
  auto cell = nib ? std::dynamic_pointer_cast<Cell>(nib->instantiateNib(name, nullptr)) : nullptr;
  return cell ? cell : std::make_shared<Cell>();
}

}  // namespace zltshare

// --- View model

const std::vector<ZLTShareDataViewModel::SharedVital>& ZLTShareDataViewModel::sharedVitals() {
  // Ties together the code used in the stored and uploaded choice, the id of the tracking row and
  // the analytics prefix, which is completed with YES or NO. The order matters: selectedVitalTypes
  // lists its codes in it, so two choices can be compared directly. The table is static, so
  // pointers to its entries stay valid.
  static const std::vector<SharedVital> vitals = {
      {"bp", 101, "ZLT_SETTING_BLOOD_PRESSURE_"},       {"sleep", 106, "ZLT_SETTING_SLEEP_"},
      {"weight", 107, "ZLT_SETTING_WEIGHT_"},           {"activity", 105, "ZLT_SETTING_ACTIVITY_"},
      {"temperature", 109, "ZLT_SETTING_TEMPERATURE_"}, {"oxygen", 110, "ZLT_SETTING_OXYGEN_"}};
  return vitals;
}

namespace zltshare {

// Null for a code outside the table. Callers use that to drop stored keys and dashboard tiles that
// this screen cannot share.
const ZLTShareDataViewModel::SharedVital* vitalOfCode(const std::string& code) {
  for (const auto& vital : ZLTShareDataViewModel::sharedVitals())
    if (code == vital.code)
      return &vital;
  return nullptr;
}

// Null for an id outside the table; 106 gives the sleep entry.
const ZLTShareDataViewModel::SharedVital* vitalOfItem(int64_t itemId) {
  for (const auto& vital : ZLTShareDataViewModel::sharedVitals())
    if (itemId == vital.itemId)
      return &vital;
  return nullptr;
}

// The clock gives seconds with a fraction. They are scaled before rounding, so 12.3456 seconds
// become 12346 and not 12000.
int64_t nowMilliseconds() {
  return static_cast<int64_t>(std::llround(platform::Date::now().timeIntervalSince1970 * 1000));
}

// Gives a local failure the shape of a web answer, so the result handlers need one test for both.
// It carries no error text.
platform::Dictionary failed() {
  return platform::Dictionary{{"success", platform::Value(false)}};
}

void logNotStored(const char* what) {
  LogManager::addLog("ZLTShareDataViewModel",
                     std::string("The partner link state was not stored: ") + what);
}

}  // namespace zltshare

// Turns the stored list of codes into switches. A stored list of "bp" and an unknown code gives
// blood pressure on and nothing else; a vital without an entry reads as off. The link fields are
// not filled here, that is loadLinkState's part.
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

// Without stored settings the fields keep their values. With stored settings that lack the
// partner's section they are cleared: not linked, dates 0, no token.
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
  // Takes just the switches from the fresh model. Assigning the whole model would throw away the
  // cached rows along with the other fields.
  sharing = makeFromStoredSettings().sharing;
  loadLinkState();
  // What was just read is the saved choice, so it becomes the baseline for the Save button and for
  // dropping unsaved changes.
  currentEnabledVitals = selectedVitalTypes();
}

// An unknown id and a vital that was never set both read as off.
bool ZLTShareDataViewModel::status(int64_t itemId) const {
  const auto* vital = zltshare::vitalOfItem(itemId);
  if (!vital)
    return false;
  auto found = sharing.find(vital->code);
  return found != sharing.end() && found->second;
}

// Changes the choice in memory; nothing is stored or sent until a save or link request. Switching
// off item 106 records the action ZLT_SETTING_SLEEP_NO.
void ZLTShareDataViewModel::setStatus(bool on, int64_t itemId) {
  const auto* vital = zltshare::vitalOfItem(itemId);
  if (!vital)
    return;
  sharing[vital->code] = on;
  WQAnalytics::shared().trackAction(std::string(vital->analyticsPrefix) + (on ? "YES" : "NO"),
                                    zltshare::kScreen, {});
}

void ZLTShareDataViewModel::restoreStatuses() {
  // Writes on or off for each vital in the table, not just for the baseline ones, so that a vital
  // switched on since the last save goes back to off.
  for (const auto& vital : sharedVitals())
    sharing[vital.code] = std::find(currentEnabledVitals.begin(), currentEnabledVitals.end(),
                                    vital.code) != currentEnabledVitals.end();
}

// Adds to the choice without switching anything off. Vitals that have no row on the dashboard are
// left as they are, since the user could not see or change them here.
void ZLTShareDataViewModel::selectAllOfferedVitals() {
  for (const auto& item : appTrackingItems())
    sharing[item.key] = true;
}

// The switches, dates and token start out empty; the cached rows come along so they need not be
// built again.
ZLTShareDataViewModel ZLTShareDataViewModel::makeClearedCopy() const {
  ZLTShareDataViewModel cleared;
  cleared.appTrackingItems_ = appTrackingItems_;
  return cleared;
}

// Follows the order of the table, not the order of the taps: switching on weight and then bp gives
// bp, weight. Comparing the result with the baseline therefore needs no sorting.
std::vector<std::string> ZLTShareDataViewModel::selectedVitalTypes() const {
  std::vector<std::string> chosen;
  for (const auto& vital : sharedVitals())
    if (auto found = sharing.find(vital.code); found != sharing.end() && found->second)
      chosen.push_back(vital.code);
  return chosen;
}

// Built on the first call and then kept, so the rows do not change under the table while this
// model lives. The list is the overlap of the dashboard's tiles and the vitals that can be shared,
// in the dashboard's order.
const std::vector<AppTrackingItem>& ZLTShareDataViewModel::appTrackingItems() {
  if (appTrackingItems_)
    return *appTrackingItems_;
  auto& items = appTrackingItems_.emplace();
  for (const auto& tile : VitalsFeatureManager::shared().refreshDashboardItems()) {
    const std::string* key = tile.get("key").asString();
    if (!key || !zltshare::vitalOfCode(*key))
      continue;
    AppTrackingItem item;
    // An id that is not an integer becomes 0, which matches no vital: such a row reads as off.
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

// No value stands for no usable token; upload answers with a failure in that case instead of
// sending a section without tokens.
std::optional<platform::Dictionary> ZLTShareDataViewModel::tokenDictionary() const {
  if (!accessToken || accessToken->accessToken.empty())
    return std::nullopt;
  return platform::Dictionary{{"access_token", platform::Value(accessToken->accessToken)},
                              {"expires_in", platform::Value(accessToken->expiresIn)},
                              {"refresh_token", platform::Value(accessToken->refreshToken)},
                              {"scope", platform::Value(accessToken->scope)},
                              {"token_type", platform::Value(accessToken->tokenType)}};
}

// Besides returning the time it stores it in the model, with 0 counting as not set. The date sent
// in the profile body is thus the same one that is written to the stored settings once the answer
// is in.
int64_t ZLTShareDataViewModel::timestampOrNow(DateKind kind) {
  auto& date = kind == DateKind::linked ? linkedDate : unlinkedDate;
  if (!date || *date == 0)
    date = zltshare::nowMilliseconds();
  return *date;
}

void ZLTShareDataViewModel::requestAccessToken(const std::string& code, Answer completion) {
  const std::string address = ZLTURLSchemeManager::shared().tokenURL(code);
  // The link time is the moment of the request. The same value goes into the stored link state and
  // into the upload that follows.
  linkedDate = zltshare::nowMilliseconds();
  // The callback uses the model through a plain pointer, so the model must stay in place until the
  // answer. The screen ensures that by passing a completion that holds the screen, which owns the
  // model.
  WebService::create()->request(address, HTTPMethod::post, std::nullopt, std::nullopt,
                                [this, completion](const platform::Dictionary& response) {
                                  handleTokenResponse(response, completion);
                                });
}

// Second step of linking: read the token, store the link, then upload it. An answer without an
// access token goes back unchanged and leaves the model's link state and the stored settings
// alone.
void ZLTShareDataViewModel::handleTokenResponse(const platform::Dictionary& response,
                                                Answer completion) {
  const ZLTAccessToken token(response);
  if (token.accessToken.empty()) {
    completion(response);
    return;
  }
  // On a first link nothing has been chosen yet, so the offered vitals are switched on. If a
  // partner section exists from before, its choice is kept, even an empty one.
  auto stored = ZLTManager::storedSettings();
  if (!stored || !stored->zlt())
    selectAllOfferedVitals();
  // Must come before the upload: it sets the token that upload reads and the link flag that the
  // section reports as "1".
  if (!storeLinkState(token, selectedVitalTypes())) {
    completion(zltshare::failed());
    return;
  }
  saveSharingSettings(true, std::move(completion));
}

// A token with text means linked, anything else unlinked. The model's own fields are changed
// first, and the return value tells whether the settings were stored. The chosen vitals are
// written in both cases, so a later link finds them again.
bool ZLTShareDataViewModel::storeLinkState(const std::optional<ZLTAccessToken>& token,
                                           const std::vector<std::string>& vitals) {
  bool stored = false;
  if (token && !token->accessToken.empty()) {
    accessToken = token;
    linked = true;
    // Zero counts as not set, so the next unlinking takes a fresh time instead of an old one.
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

// Builds the section for both directions, with one of the two dates at 0. A save while linked
// gives linked "1", the link date and unlinkedDt 0; unlinking gives linked "0", linkedDt 0 and the
// unlink date. Filling in a missing date changes the model, so this is more than a read.
platform::Dictionary ZLTShareDataViewModel::partnerSection(
    bool unlinking,
    std::optional<platform::Dictionary> tokens) {
  platform::Dictionary zlt;
  if (tokens)
    zlt.set("tokens", platform::Value(std::move(*tokens)));
  // While unlinking the model is still marked as linked, because that flag changes after the web
  // service has agreed. The argument therefore overrides it.
  zlt.set("linked", platform::Value(!unlinking && linked ? "1" : "0"));
  zlt.set("linkedDt", platform::Value(unlinking ? int64_t{0} : timestampOrNow(DateKind::linked)));
  zlt.set("unlinkedDt",
          platform::Value(unlinking ? timestampOrNow(DateKind::unlinked) : int64_t{0}));
  platform::Array pref;
  for (const auto& code : selectedVitalTypes())
    pref.emplace_back(code);
  // With nothing chosen an empty list is sent, and read back it gives switches that are all off.
  zlt.set("pref", platform::Value(std::move(pref)));
  return platform::Dictionary{{"zlt", platform::Value(std::move(zlt))}};
}

// Used at the end of linking. It differs from the screen's own save in that the push notification
// token is refreshed as well.
void ZLTShareDataViewModel::saveSharingSettings(bool includeTokens, Answer completion) {
  upload(includeTokens, true, std::move(completion));
}

void ZLTShareDataViewModel::saveSharingSettingsFromScreen(bool includeTokens, Answer screen) {
  upload(includeTokens, false, std::move(screen));
}

// Shared path of both saves. The completion is called on each way out, since the screen's loading
// indicator waits for it. Without a stored profile for the current user no request is made, though
// the push token is still refreshed where asked.
void ZLTShareDataViewModel::upload(bool includeTokens, bool refreshPushToken, Answer completion) {
  if (!UserProfile::fetch(UserProfileManager::currentUserEmail())) {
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
  // A copy from the time of sending. If a switch changes while the request runs, the settings
  // still receive the choice that was uploaded.
  const auto vitals = selectedVitalTypes();
  // The body goes as it is built, no consent entry filtered out.
  ProfileOperation::uploadProfile(
      zltshare::withPartnerSection(partnerSection(false, std::move(tokens))), false,
      [this, vitals, refreshPushToken, completion](const platform::Dictionary& response) {
        const bool saved = zltshare::succeeded(response);
        // The local copy is written after a successful upload only. A refused upload skips the
        // write and counts as stored, so its own answer, with any error text, is passed on; an
        // accepted upload whose local write fails is reported as failed.
        const bool stored = !saved || ZLTManager::updateSharedVitals(vitals, linkedDate);
        if (!stored)
          zltshare::logNotStored("shared vitals");
        if (refreshPushToken)
          CloudDataManager::updatePushNotificationToken();
        completion(stored ? response : zltshare::failed());
      });
}

// The web service is told first and the local link is removed after it agrees, so a refused
// request leaves the account linked on both sides.
void ZLTShareDataViewModel::unlink(Answer completion) {
  // The paths below call the completion without testing it, so a missing one is replaced by one
  // that does nothing.
  if (!completion)
    completion = [](const platform::Dictionary&) {};
  if (!UserProfile::fetch(UserProfileManager::currentUserEmail())) {
    completion(zltshare::failed());
    return;
  }
  // Taken before the request, so the choice stored with the unlinked state is the one that was
  // sent.
  const auto vitals = selectedVitalTypes();
  ProfileOperation::uploadProfile(
      zltshare::withPartnerSection(partnerSection(true, std::nullopt)), false,
      [this, vitals, completion](const platform::Dictionary& response) {
        // Building the section has already set the unlink date in the model; storing the state now
        // writes that same date.
        if (zltshare::succeeded(response) && !storeLinkState(std::nullopt, vitals)) {
          completion(zltshare::failed());
          return;
        }
        completion(response);
      });
}

// --- Screen

ZLTShareDataViewController::ZLTShareDataViewController() = default;

// The observers hold the screen weakly, so they do not keep it alive, but their registrations
// would outlast it if they were not removed here.
ZLTShareDataViewController::~ZLTShareDataViewController() {
  for (const auto& token : observers_)
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

void ZLTShareDataViewController::loadView() {
  using platform::ui::Rect;
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  page_ = std::make_shared<platform::ui::ScrollView>();
  root->addSubview(page_);
  descriptionLabel = zltshare::label(15, "#0A1F44");
  zltLabel = zltshare::label(17, "#0A1F44");
  linkStatusLabel = zltshare::label(15, "#0A1F44");
  linkStatusLabel->setFont(fontNamed("Lato-Bold", 15));
  linkUnlinkButton = std::make_shared<platform::ui::Button>();
  linkUnlinkButton->setTitleColor(platform::graphics::Color::whiteColor());
  linkUnlinkButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  linkUnlinkButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  linkUnlinkButton->layer()->cornerRadius = 22;
  createZltAccountButton = std::make_shared<platform::ui::Button>();
  createZltAccountButton->setTitleColor(colorFromHexString("#0168B5", 1));
  createZltAccountButton->titleLabel()->setFont(fontNamed("Lato-Bold", 13));
  measurementsTable = std::make_shared<platform::ui::TableView>();
  // The table is laid out at its full content height and the page around it scrolls, so the rows
  // and the texts move together.
  measurementsTable->isScrollEnabled = false;
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           descriptionLabel, zltLabel, linkStatusLabel, linkUnlinkButton, createZltAccountButton,
           measurementsTable})
    page_->addSubview(view);
  // Starts at 0 and gets the table's content height in updateLinkState. layoutPage reads the
  // constant when it sets the frames.
  measuringTableHeightContraint = platform::ui::LayoutConstraint::constant(
      measurementsTable, platform::ui::LayoutAttribute::height, 0);
  createZltAccountBtnHeight = platform::ui::LayoutConstraint::constant(
      createZltAccountButton, platform::ui::LayoutAttribute::height, createAccountButtonHeight);
  setView(root);
}

void ZLTShareDataViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  onButtonTap(*linkUnlinkButton, sharedOf(*this), &ZLTShareDataViewController::linkUnlinkAction);
  onButtonTap(*createZltAccountButton, sharedOf(*this),
              &ZLTShareDataViewController::createZLTAccountButtonAction);
  // Replaces the whole model, so the link state has to be loaded after it.
  viewModel = ZLTShareDataViewModel::makeFromStoredSettings();
  viewModel.loadLinkState();
  // Without a link there is nothing to refresh, and the stored state just read is enough.
  if (!ZLTManager::isLinked())
    return;
  // The stored partner settings are refreshed from the web service first; whatever its answer,
  // the screen shows the link and the shared vitals as they are stored then.
  CloudDataManager::fetchUserProfile([weak = weakOf(*this)](const platform::Dictionary&) {
    // The answer may come on another queue, and views are changed on the main one. The weak
    // pointer is locked there, because the screen may have been closed in the meantime.
    platform::DispatchQueue::main()->async([weak] {
      auto screen = weak.lock();
      if (!screen)
        return;
      screen->viewModel.reloadLinkState();
      screen->refresh();
    });
  });
}

void ZLTShareDataViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  refresh();
}

// Runs each time the screen is about to appear and again after the profile has been fetched. The
// views are simply set up anew; the observers are the one part that must not be repeated.
void ZLTShareDataViewController::refresh() {
  auto title = zltshare::label(15, "#0A1F44");
  title->setText(localized("share_data_with_zlt_account_text"));
  title->setNumberOfLines(1);
  title->adjustsFontSizeToFitWidth = true;
  title->minimumScaleFactor = 0.5;
  title->setTextAlignment(platform::ui::TextAlignment::center);
  title->setFrame(platform::ui::Rect(0, 0, view()->bounds().width() - 120, 44));
  navigationItem().titleView = title;
  setBackButton();
  auto save = barButtonItem(
      localized("def_save"), fontNamed("Lato-Bold", 15), colorFromHexString("#0168B5", 1),
      callWhileAlive(weakOf(*this), &ZLTShareDataViewController::saveButtonClick));
  navigationItem().setRightBarButtonItem(save);
  // Needs the item installed just above, since setSaveEnabled works on the bar's current item.
  // Save starts disabled because nothing has been changed yet.
  setSaveEnabled(false);
  measurementsTable->registerCell(zltshare::kHeaderIdentifier, [] {
    return zltshare::cellFromNib<AppleHealthDataHeaderTableCell>(zltshare::kHeaderIdentifier);
  });
  measurementsTable->registerCell(zltshare::kRowIdentifier, [] {
    return zltshare::cellFromNib<AppTrackingTableCell>(zltshare::kRowIdentifier);
  });
  measurementsTable->setDataSource(sharedOf(*this));
  measurementsTable->setDelegate(sharedOf(*this));
  descriptionLabel->setText(localized("zlt_description"));
  // Reloads the table, so it comes after the cells, data source and delegate are registered.
  updateLinkState(viewModel.linked);
  // A second set of observers would handle one notification twice, for example sending two token
  // requests for one code.
  if (!observers_.empty())
    return;
  auto& center = platform::NotificationCenter::defaultCenter();
  const auto observe = [&](const std::string& name, void (ZLTShareDataViewController::*handler)()) {
    observers_.push_back(
        center.addObserver(name, [weak = weakOf(*this), handler](const platform::Notification&) {
          if (auto screen = weak.lock())
            ((*screen).*handler)();
        }));
  };
  observe(notificationname::zltAuth(), &ZLTShareDataViewController::receivedZLTCode);
  observe(notificationname::zltAuthError(), &ZLTShareDataViewController::receivedZLTError);
  observe(notificationname::zltUnlinked(), &ZLTShareDataViewController::receivedZLTUnlinked);
}

void ZLTShareDataViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // The choice at this moment is the baseline that later changes are compared with.
  viewModel.currentEnabledVitals = viewModel.selectedVitalTypes();
  // Opened in manager mode without a link, the screen is there to finish an authorisation. A
  // waiting code is exchanged, and no code is treated as a failed link. The unlinked pop-up is
  // skipped in both cases.
  if (viewType == ZLTShareViewType::manager && !ZLTManager::isLinked()) {
    const auto& code = ZLTUrlScheme::authorisationCode();
    if (code && !code->empty())
      receivedZLTCode();
    else
      receivedZLTError();
    return;
  }
  if (ZLTManager::isZLTSettingsScreenShown()) {
    WQAnalytics::shared().trackAction("ZLT_POP_UP_UNLINKED_ACTION", screenName, {});
    // Cleared before the pop-up is shown, so coming back to the screen does not show it again.
    platform::UserDefaults::standard()->setBool(false, zltshare::kUnlinkedFlag);
    showAccountUnlinkedPopUp();
    updateLinkState(false);
  }
}

void ZLTShareDataViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  layoutPage();
}

// Places the parts from top to bottom with a running y, reading the table and account button
// heights from their constraints. For a view 375 wide the texts are 343 wide. It must run again
// whenever a text or one of those heights changes; updateLinkState asks for that.
void ZLTShareDataViewController::layoutPage() {
  using platform::ui::Rect;
  const auto bounds = view()->bounds();
  page_->setFrame(bounds);
  constexpr double margin = 16;
  const double width = bounds.width() - 2 * margin;
  const auto textHeight = [width](const platform::ui::Label& label) {
    // Rounded up to a whole unit, so 35.2 becomes 36 and the last line is not cut off.
    return std::ceil(label.sizeThatFits({width, 1.0e6}).height);
  };
  double y = 24;
  const auto place = [&](const std::shared_ptr<platform::ui::View>& part, double height,
                         double gap) {
    part->setFrame(Rect(margin, y, width, height));
    // A part without height takes no gap either. The account button, set to height 0 while linked,
    // thus leaves no hole of 16 above the table.
    y += height + (height > 0 ? gap : 0);
  };
  if (!zltLabel->text().empty())
    place(zltLabel, textHeight(*zltLabel), 12);
  else
    zltLabel->setFrame(Rect(margin, y, width, 0));
  place(descriptionLabel, textHeight(*descriptionLabel), 24);
  place(linkStatusLabel, textHeight(*linkStatusLabel), 16);
  place(linkUnlinkButton, 44, 8);
  place(createZltAccountButton, createZltAccountBtnHeight->constant(), 16);
  y += 8;
  // The table spans the full width, without the margin the texts have.
  measurementsTable->setFrame(
      Rect(0, y, bounds.width(), measuringTableHeightContraint->constant()));
  y += measuringTableHeightContraint->constant() + 24;
  page_->setContentSize({bounds.width(), y});
}

// The item lives in the navigation item, which this const method can reach only through the cast.
// It is null until refresh has installed it.
std::shared_ptr<platform::ui::BarButtonItem> ZLTShareDataViewController::saveButton() const {
  return const_cast<ZLTShareDataViewController*>(this)->navigationItem().rightBarButtonItem();
}

// Does nothing until the item exists, so handlers may call it at any time.
void ZLTShareDataViewController::setSaveEnabled(bool enabled) {
  auto save = saveButton();
  if (!save)
    return;
  save->isEnabled = enabled;
  // The bar shows the item's state only when it is shown again.
  if (auto* navigation = navigationController())
    navigation->updateNavigationBar();
}

void ZLTShareDataViewController::createZLTAccountButtonAction() {
  WQAnalytics::shared().trackAction("CREATE_ZLT_ACTION", screenName, {});
  if (!isReachableElseAlert(*this))
    return;
  openExternalURL(ZLTURLSchemeManager::configuration().createZLTURL);
}

// Shows the alert itself when it returns false, so callers just stop. It takes the screen as an
// argument because the introduction uses it too. A monitor that cannot be created counts as no
// connection.
bool ZLTShareDataViewController::isReachableElseAlert(BaseViewController& screen) {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (monitor && monitor->isReachable())
    return true;
  const auto codes = CloudDataManager::loadErrorCodes();
  auto found = codes.find("NO_INTERNET_CONNECTION");
  screen.showAlert(localized(found == codes.end() ? std::string() : found->second));
  return false;
}

// One button for both actions: its selected state, set by updateLinkState, means linked. Linking
// only opens the browser here; the rest happens when the code arrives.
void ZLTShareDataViewController::linkUnlinkAction() {
  if (!linkUnlinkButton->isSelected()) {
    WQAnalytics::shared().trackAction("ZLT_SETTING_LINK_ACTION", screenName, {});
    // The partner's authorisation page; its return link brings the code.
    if (isReachableElseAlert(*this))
      openExternalURL(ZLTURLSchemeManager::shared().authorizationURL());
    return;
  }
  WQAnalytics::shared().trackAction("ZLT_SETTING_UNLINK_ACTION", screenName, {});
  // Unsaved switch changes are dropped: the saved choice goes with the unlinked state.
  if (auto save = saveButton(); save && save->isEnabled) {
    // Has to come before the unlink request, which sends and stores whatever is switched on at
    // that moment.
    viewModel.restoreStatuses();
    measurementsTable->reloadData();
    setSaveEnabled(false);
  }
  startLoadingIndicator();
  viewModel.unlink(onMain(&ZLTShareDataViewController::handleUnlinkResult));
}

void ZLTShareDataViewController::saveButtonClick() {
  WQAnalytics::shared().trackAction("ZLT_SETTING_UPLOAD_ACTION", screenName, {});
  startLoadingIndicator();
  // Sent without tokens: the choice has changed, not the link. The screen's variant also leaves
  // the push token alone.
  viewModel.saveSharingSettingsFromScreen(false,
                                          onMain(&ZLTShareDataViewController::handleSaveResult));
}

// Goes straight back to the settings screen when it is in the stack, passing over an introduction
// that lies between. Otherwise it goes back by one screen.
void ZLTShareDataViewController::backAction() {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  for (const auto& screen : navigation->viewControllers())
    if (screen && screen->className() == "AppAndWatchSettingsViewController") {
      navigation->popToViewController(screen.get(), true);
      return;
    }
  navigation->popViewController(true);
}

// Wraps a result handler for the view model. The answer is copied into the queued block, because
// the reference it came in is only good during the callback.
ZLTShareDataViewModel::Answer ZLTShareDataViewController::onMain(
    void (ZLTShareDataViewController::*handler)(const platform::Dictionary&)) {
  // The view model works for the request until its answer: the screen that owns it stays.
  return [screen = sharedOf(*this), handler](const platform::Dictionary& response) {
    platform::DispatchQueue::main()->async(
        [screen, handler, response] { ((*screen).*handler)(response); });
  };
}

// Both arguments are localisation keys, not finished texts; they are looked up here.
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

// First step of the three result handlers, so the indicator ends on success and on failure.
void ZLTShareDataViewController::stopActivity() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

// Reached from the notification and from viewDidAppear, whichever finds the code. The answer goes
// on to handleLinkResult.
void ZLTShareDataViewController::receivedZLTCode() {
  // Already linked: no request, so no indicator that nothing would end.
  if (viewModel.linked)
    return;
  startLoadingIndicator();
  const auto& code = ZLTUrlScheme::authorisationCode();
  viewModel.requestAccessToken(code.value_or(""),
                               onMain(&ZLTShareDataViewController::handleLinkResult));
}

void ZLTShareDataViewController::receivedZLTError() {
  WQAnalytics::shared().trackAction("ZLT_POP_UP_UNSUCCESSFUL_ACTION", screenName, {});
  // A late or repeated error must not show a linked account as unlinked. The event is still
  // recorded above.
  if (viewModel.linked)
    return;
  updateLinkState(false);
  setSaveEnabled(false);
  showLinkingUnsuccessfulPopUp();
}

void ZLTShareDataViewController::receivedZLTUnlinked() {
  // The pop-up is shown right here, so the flag is cleared to keep viewDidAppear from showing it a
  // second time.
  platform::UserDefaults::standard()->setBool(false, zltshare::kUnlinkedFlag);
  showAccountUnlinkedPopUp();
}

// Finishes linking. A failure takes the same way as an error reported by the partner, so the user
// sees one kind of message for both.
void ZLTShareDataViewController::handleLinkResult(const platform::Dictionary& response) {
  stopActivity();
  if (!zltshare::succeeded(response)) {
    receivedZLTError();
    return;
  }
  // The choice the link stored is the saved one.
  viewModel.currentEnabledVitals = viewModel.selectedVitalTypes();
  updateLinkState(true);
  setSaveEnabled(false);
  // The code has been exchanged. It and the state of this authorisation are dropped so that a
  // later link starts from nothing.
  ZLTUrlScheme::authorisationCode().reset();
  ZLTURLSchemeManager::shared().currentState.clear();
}

// On failure the screen keeps showing the linked state, which still holds. An alert appears if the
// answer yields a message.
void ZLTShareDataViewController::handleUnlinkResult(const platform::Dictionary& response) {
  stopActivity();
  if (!zltshare::succeeded(response)) {
    if (auto message = localizedErrorMessage(response))
      showAlert(*message);
    return;
  }
  updateLinkState(false);
  setSaveEnabled(false);
}

// On failure the switches and the Save button stay as they are, so the user can try again. On
// success the sent choice becomes the baseline and the screen closes.
void ZLTShareDataViewController::handleSaveResult(const platform::Dictionary& response) {
  stopActivity();
  if (!zltshare::succeeded(response)) {
    if (auto message = localizedErrorMessage(response))
      showAlert(*message);
    return;
  }
  viewModel.currentEnabledVitals = viewModel.selectedVitalTypes();
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

// Brings the texts, the button and the table in line with the link state. The order counts: the
// button is selected before the reload because the rows read it, and the table is laid out before
// its content height is taken, as that height would otherwise belong to the old rows. The final
// layout request applies the new heights.
void ZLTShareDataViewController::updateLinkState(bool linked) {
  linkStatusLabel->setText(localized(linked ? "def_status_linked" : "def_status_unlinked"));
  linkUnlinkButton->setTitle("  " + localized(linked ? "def_unlink" : "def_link") + "  ");
  linkUnlinkButton->setSelected(linked);
  updateCreateAccountButton();
  measurementsTable->reloadData();
  measurementsTable->layoutIfNeeded();
  measuringTableHeightContraint->setConstant(measurementsTable->contentSize().height);
  view()->setNeedsLayout();
}

// Reads the link flag of the view model and not the argument of updateLinkState, so the model has
// to be up to date first.
void ZLTShareDataViewController::updateCreateAccountButton() {
  const std::string title = "  " + localized("create_new_zlt_account_text");
  createZltAccountButton->setTitle(title);
  setUnderlinedTitle(*createZltAccountButton, title);
  createZltAccountButton->setHidden(viewModel.linked);
  // A hidden view keeps its frame, so the height goes to 0 as well and layoutPage closes the gap.
  createZltAccountBtnHeight->setConstant(viewModel.linked ? 0 : createAccountButtonHeight);
}

// Can keep Save enabled or disable it, but not enable it. With bp saved, switching sleep on gives
// bp, sleep and Save stays enabled; switching it off again gives bp, equal to the baseline, and
// Save is disabled.
void ZLTShareDataViewController::updateSaveButton() {
  auto save = saveButton();
  setSaveEnabled(save && save->isEnabled &&
                 viewModel.selectedVitalTypes() != viewModel.currentEnabledVitals);
}

void ZLTShareDataViewController::trackingSegmentChanged(
    CustomSegmentedControl& segment,
    const std::optional<AppTrackingItem>& item) {
  // Enabled first, because updateSaveButton below leaves a disabled button disabled. It then takes
  // this back if the choice equals the saved one.
  setSaveEnabled(true);
  if (!item)
    return;
  // Segment 2 means off and any other on, matching the indexes 1 and 2 that cellForRowAt selects.
  viewModel.setStatus(segment.selectedSegmentIndex != 2, item->id);
  measurementsTable->reloadData();
  updateSaveButton();
}

int ZLTShareDataViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.appTrackingItems().size());
}

// Fills a row from the tracking item and then sets its switch from the view model and the link
// state. Cells are reused, so the switch's index, transparency and enabled state are set on each
// pass, whatever the cell showed before.
std::shared_ptr<platform::ui::TableViewCell> ZLTShareDataViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<AppTrackingTableCell>(
      table.dequeueReusableCell(zltshare::kRowIdentifier, indexPath));
  if (!cell)
    cell = std::make_shared<AppTrackingTableCell>();
  const auto& items = viewModel.appTrackingItems();
  // A row outside the list gets an unfilled cell instead of reading past the end.
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= items.size())
    return cell;
  const AppTrackingItem& item = items[static_cast<size_t>(indexPath.row)];
  cell->trackingItem = item;
  cell->configureTrackingItem();
  if (auto title = std::dynamic_pointer_cast<DefaultLabel>(cell->trackingTitleLabel))
    title->setupLabel();
  if (cell->dashedLineSeperator)
    drawDashedLine(*cell->dashedLineSeperator, colorFromHexString("#E5EFF7", 1), false);
  cell->delegate = std::static_pointer_cast<AppTrackingTableViewCellDelegate>(sharedOf(*this));
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  if (cell->helpButton)
    cell->helpButton->setHidden(true);
  if (auto* control = cell->trackingControlSegment.get()) {
    // Taken from the button, which updateLinkState sets just before it reloads the table.
    const bool linked = linkUnlinkButton->isSelected();
    // Not linked yet from the introduction: nothing is shared whatever is stored.
    const bool on =
        viewModel.status(item.id) && (linked || viewType != ZLTShareViewType::introductionScreen);
    // Example: with bp stored and no link, a screen opened from the introduction shows bp as off,
    // index 2. Opened another way it shows the stored choice, index 1. Once linked, both show
    // index 1.
    cell->trackingStatus = on;
    control->setSelectedIndex(on ? 1 : 2);
    control->applySegmentStyle();
    control->updateView();
    // Without a link the switch is dimmed and locked, so the choice can be seen but not changed.
    control->setAlpha(linked ? 1 : 0.5);
    control->setEnabled(linked);
  }
  return cell;
}

std::shared_ptr<platform::ui::View> ZLTShareDataViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int) {
  auto cell = std::dynamic_pointer_cast<AppleHealthDataHeaderTableCell>(
      table.dequeueReusableCell(zltshare::kHeaderIdentifier));
  // Without a cell of the right class and its label the section simply has no header.
  if (!cell || !cell->lblHeader)
    return nullptr;
  cell->lblHeader->setText(localized("measurements_to_share_text"));
  cell->lblHeader->setTextColor(colorFromHexString("#0A1F44", 1));
  return cell;
}

}  // namespace vantaline
