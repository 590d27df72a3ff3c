// ZLTShareDataViewController: the partner record-service sharing screen (storyboard "ZLT", its
// class name). It links the app with the partner's health-record service and lets the user choose
// the measurements shared with it. On appearance it takes the current choice as the saved one;
// opened by the partner's return link (manager) while not linked it links with the code the link
// carried, or reports the failed linking; otherwise it shows, once, the account-unlinked pop-up
// the dashboard asked for ("isZLTSettingsScreenShown"). Its link button, while not linked, opens
// the partner's authorisation page; while linked it unlinks, dropping unsaved choices first. The
// rows are dimmed and fixed while not linked. The link (the token request for the code), the
// unlink and the save are the view model's; their answers are handled on the main queue, and each
// keeps the screen (and so its view model) until it has run. Main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/telehealth/PartnerSettings.h"
#include "health/AppTrackingCells.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "screen/RoutedScreens.h"
#include "settings/AppTrackingItem.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class Label;
class LayoutConstraint;
class ScrollView;
}  // namespace platform::ui

namespace vantaline {

// The sharing choices of the partner link: one switch per vital the partner can receive (by its
// code), the link state and, right after linking, the partner's tokens. It sends the token request
// that finishes a link, the partner settings inside the user profile ("partnerSettings" / "zlt")
// and the unlinked state, and keeps the stored PartnerSettings in step (ZLTManager). Main thread.
// The asynchronous operations keep using the view model until their completion has run: its owner
// keeps it alive that long.
class ZLTShareDataViewModel {
 public:
  // The answer of a request: a response dictionary, "success" true on success.
  using Answer = std::function<void(const platform::Dictionary& response)>;

  // A vital that can be shared: its code, the id of its tracking item and its analytics prefix.
  struct SharedVital {
    const char* code;
    int64_t itemId;
    const char* analyticsPrefix;
  };
  // In the order the codes are sent: "bp", "sleep", "weight", "activity", "temperature", "oxygen".
  static const std::vector<SharedVital>& sharedVitals();

  // The switches as the stored shared-vital list has them (unknown codes ignored).
  static ZLTShareDataViewModel makeFromStoredSettings();
  // The link flag and dates (and tokens, which only a status in memory has) of the stored record;
  // nothing changes without a record.
  void loadLinkState();
  // The switches as stored and loadLinkState(); that choice becomes the saved one.
  void reloadLinkState();

  // The switch of a tracking item id; ids without a vital give false, and setting them changes
  // and records nothing.
  bool status(int64_t itemId) const;
  void setStatus(bool on, int64_t itemId);
  // Each switch back to the saved choice (currentEnabledVitals).
  void restoreStatuses();
  // Every vital the tile list offers switched on.
  void selectAllOfferedVitals();
  // A view model with every switch off.
  ZLTShareDataViewModel makeClearedCopy() const;
  // The codes switched on, in sharedVitals() order.
  std::vector<std::string> selectedVitalTypes() const;

  // The dashboard tiles of the shared vitals, in tile order: the rows of the screen.
  const std::vector<AppTrackingItem>& appTrackingItems();

  // The "tokens" form of accessToken; none without an access token.
  std::optional<platform::Dictionary> tokenDictionary() const;
  enum class DateKind { linked, unlinked };
  // That date when set and not 0; otherwise it becomes now (ms since 1970) and is returned.
  int64_t timestampOrNow(DateKind kind);

  // POSTs the token request for the code, then stores the link and uploads it
  // (handleTokenResponse).
  void requestAccessToken(const std::string& code, Answer completion);
  // An answer without an access token reaches the completion as it is and stores nothing.
  void handleTokenResponse(const platform::Dictionary& response, Answer completion);
  // The link state in this view model and in the stored record: linked with a token carrying an
  // access token, else unlinked since unlinkedDate. False when the record was not written.
  bool storeLinkState(const std::optional<ZLTAccessToken>& token,
                      const std::vector<std::string>& vitals);
  // Sends "partnerSettings" / "zlt" with the profile, uploaded over the cloud's copy taken first
  // (tokens only when asked for, and then only with an access token); a "success" true answer
  // stores the shared vitals; the cloud's copy unanswered, that answer comes back, nothing sent.
  // Without a profile, without tokens when asked for, or when the record cannot be written, the
  // completion gets "success" false. Then asks the web service to refresh the push token.
  void saveSharingSettings(bool includeTokens, Answer completion);
  // The sharing screen's save: the same upload, without the push-token refresh.
  void saveSharingSettingsFromScreen(bool includeTokens, Answer screen);
  // Sends the unlinked state ("linked" "0") with the profile as above; a "success" true answer
  // stores it. The partner itself
  // is not told.
  void unlink(Answer completion);

  bool linked = false;
  std::optional<ZLTAccessToken> accessToken;
  std::optional<int64_t> linkedDate;
  std::optional<int64_t> unlinkedDate;
  std::optional<int64_t> disconnectedDate;
  bool disconnected = false;
  // The choice that counts as saved: the save button is enabled only while the choice differs.
  std::vector<std::string> currentEnabledVitals;
  // The switches by vital code.
  std::map<std::string, bool> sharing;

 private:
  platform::Dictionary partnerSection(bool unlinking, std::optional<platform::Dictionary> tokens);
  void upload(bool includeTokens, bool refreshPushToken, Answer completion);
  std::optional<std::vector<AppTrackingItem>> appTrackingItems_;
};

class CustomSegmentedControl;

class ZLTShareDataViewController : public BaseViewController,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate,
                                   public AppTrackingTableViewCellDelegate,
                                   public CustomAlertViewActionDelegate {
 public:
  static constexpr double headerHeight = 24;
  static constexpr double rowHeight = 44;
  static constexpr double createAccountButtonHeight = 40;
  static constexpr const char* screenName = "ZLT_SETTINGS_SCREEN";

  ZLTShareDataViewController();
  ~ZLTShareDataViewController() override;

  std::shared_ptr<platform::ui::Label> descriptionLabel;
  // The partner's name above the status; the screen's code sets nothing on it.
  std::shared_ptr<platform::ui::Label> zltLabel;
  std::shared_ptr<platform::ui::Label> linkStatusLabel;
  // Link or unlink: selected exactly while the account is linked.
  std::shared_ptr<platform::ui::Button> linkUnlinkButton;
  std::shared_ptr<platform::ui::TableView> measurementsTable;
  // The table's height: its content height, so the page scrolls and the table does not.
  std::shared_ptr<platform::ui::LayoutConstraint> measuringTableHeightContraint;
  std::shared_ptr<platform::ui::Button> createZltAccountButton;
  // 40 while the button shows, 0 while linked.
  std::shared_ptr<platform::ui::LayoutConstraint> createZltAccountBtnHeight;
  ZLTShareDataViewModel viewModel;
  ZLTShareViewType viewType = ZLTShareViewType::settings;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // The right (save) button of the navigation item.
  std::shared_ptr<platform::ui::BarButtonItem> saveButton() const;

  void createZLTAccountButtonAction();
  // Link while not linked (the partner's authorisation page), unlink while linked.
  void linkUnlinkAction();
  void saveButtonClick();
  // Back to the app and watch settings when they lie below, else one screen back.
  void backAction() override;

  // The partner notices: a code came back, the link failed, the account was unlinked.
  void receivedZLTCode();
  void receivedZLTError();
  void receivedZLTUnlinked();

  void showLinkingUnsuccessfulPopUp();
  void showAccountUnlinkedPopUp();
  // The network is reachable; otherwise the no-connection alert is shown on the screen.
  static bool isReachableElseAlert(BaseViewController& screen);

  // Status, link button and create-account button as linked or not; the rows again.
  void updateLinkState(bool linked);
  void updateCreateAccountButton();
  // Save stays enabled only while the choice differs from the saved one.
  void updateSaveButton();

  // Measurement list.
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&,
                                                             int) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override { return headerHeight; }
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override {
    return rowHeight;
  }

  void trackingSegmentChanged(CustomSegmentedControl& segment,
                              const std::optional<AppTrackingItem>& item) override;
  void helpButtonClicked(const std::string&) override {}
  void positiveButtonActionInView(CustomAlertView&) override {}
  void closeButtonActionInView(CustomAlertView&) override {}

 private:
  // Title, back and save buttons, labels, rows and the notices observed.
  void refresh();
  void layoutPage();
  void showInformationPopUp(const std::string& message, const std::string& title);
  void stopActivity();
  void setSaveEnabled(bool enabled);
  void handleLinkResult(const platform::Dictionary& response);
  void handleUnlinkResult(const platform::Dictionary& response);
  void handleSaveResult(const platform::Dictionary& response);
  // Runs the screen's handler of an answer on the main queue; the answer keeps the screen.
  ZLTShareDataViewModel::Answer onMain(
      void (ZLTShareDataViewController::*handler)(const platform::Dictionary&));
  std::shared_ptr<platform::ui::ScrollView> page_;
  std::vector<platform::NotificationCenter::Token> observers_;
};

}  // namespace vantaline
