// PairingDeviceSelectionViewController: the list of device models from which the user starts
// pairing (after sign-in, from the connected-devices screen, from the migrated-devices screen).
// Rows, built once: a row for all models without one of their own, the primary monitors (an
// EMEA user who keeps data in the cloud sees the second row moved to the end; with fewer than two
// rows nothing moves), the primary scales, trackers, thermometers and pulse oximeters, a row for
// the legacy models; each kind sorted by the digits of its identifier (EMEA) or name, in numeric
// order; the combined ECG monitor ("0", "337") dropped where the region offers no ECG. The start
// button checks whether the chosen model may be paired now and routes to the next screen. Skip
// asks first after sign-in. Made from the storyboard "Pairing"; views built in code. Main thread
// only.
//
// The start button's title is one of the pairing buttons' titles (PairingButtonTitles.h); the
// screen routes by comparing it with the your-details one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devices/pairing/PairingButtonTitles.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
}

namespace vantaline {

class LocalizedLabel;
class PairDeviceModel;
class PairingPersonalDetails;

enum class NextViewType { personalDetails = 0, pairing = 1 };

// What the device-code pop-up reports.
class EnableDeviceCodeViewDelegate {
 public:
  virtual ~EnableDeviceCodeViewDelegate() = default;
  virtual void constructiveButtonAction() = 0;
  virtual void errorMessageShown() = 0;
  virtual void positiveButtonAction() = 0;
  virtual void destructiveButtonAction() {}
  virtual void closeButtonAction() {}
};

class PairingDeviceSelectionViewController : public BaseViewController,
                                             public platform::ui::TableViewDataSource,
                                             public platform::ui::TableViewDelegate,
                                             public CustomAlertViewActionDelegate,
                                             public EnableDeviceCodeViewDelegate {
 public:
  PairingDeviceSelectionViewController();
  ~PairingDeviceSelectionViewController() override;

  std::shared_ptr<PairingPersonalDetails> personalDetails;
  std::shared_ptr<platform::ui::TableView> deviceListTableView;
  std::shared_ptr<LocalizedLabel> titleLabel;
  PairingFromView viewType = PairingFromView::Profile;
  std::vector<std::shared_ptr<PairDeviceModel>> deviceModels;
  int selectedIndex = -1;
  std::shared_ptr<platform::ui::Button> startPairingButton;

  // The rows for the catalogue, the user's country and the region (also used by the screen).
  static std::vector<std::shared_ptr<PairDeviceModel>> buildRows();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  void didSelectRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override { return 96; }

  void startPairingButtonClicked();
  void skipButtonAction();
  void showDeviceLoadingError();
  void positiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;
  void constructiveButtonAction() override;
  void errorMessageShown() override;
  void positiveButtonAction() override;

 private:
  std::shared_ptr<PairDeviceModel> selectedModel() const;
  // The model is a scale shown as the generic weight scale.
  static bool showsGenericScale(const PairDeviceModel& model);
  void goToNextStep();
  void finishOnDashboard(bool skipped);
  void showDeviceCodeView();
  std::shared_ptr<platform::NotificationCenter::ObserverToken> dismissObserver_;
};

}  // namespace vantaline
