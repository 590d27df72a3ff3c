// AfibView: the full-screen pop-up after a blood-pressure reading that tells the user a possible
// AFib was detected, that several AFib readings were found, or that none was detected. The caller
// sets the flags, calls configure(), sets the delegate and presents it through the message
// presenter. The view fills itself in and hands the user's choices to its delegate (held weakly);
// every action ends by hiding the message shown. OK and close settle the owed reminder cancel at
// once; the two links leave it owed ("showReminderOnDashboard") for a new reading. Main thread
// only.
//
// BPDashboardAfibModeView: the one-line AFib strip under the dashboard's latest reading: possible
// AFib (red), no possible AFib (blue, with the inline AFib icon), a cautionary message, or a
// reading taken in the monitor's AFib mode. Each configure applies its state in full, so a strip
// that showed an AFib-mode reading shows the next ordinary reading's state. Tapping the strip asks
// the delegate (held strongly) to show the AfibView.
#pragma once

#include <memory>

#include "platform/ui/MessagePresenter.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomAddOrEditButton;
class DayGreenNightBlueButton;
class DefaultLabel;

class AfibPopUpViewDelegate {
 public:
  virtual ~AfibPopUpViewDelegate() = default;
  virtual void updateAfibDetectionNotification(bool isEnabled) = 0;
  virtual void showBloodPressureHistory() = 0;
  virtual void showAfibLearnMore() = 0;
  virtual void showAfibExploreOptions() = 0;
};

class AfibView : public platform::ui::MessageView {
 public:
  static constexpr const char* showReminderOnDashboardKey = "showReminderOnDashboard";
  static constexpr double linkAreaHeight = 120;

  AfibView();
  // A pop-up whose content comes from the nib named after the class.
  static std::shared_ptr<AfibView> create();

  std::shared_ptr<DefaultLabel> title;
  std::shared_ptr<platform::ui::Label> messageLabel;
  std::shared_ptr<platform::ui::Button> checkboxButton;
  std::shared_ptr<CustomAddOrEditButton> learnMoreButton;
  std::shared_ptr<DefaultLabel> dontShowDialogLabel;
  std::shared_ptr<CustomAddOrEditButton> exploreOptionsButton;
  std::shared_ptr<DayGreenNightBlueButton> okButton;
  std::shared_ptr<platform::ui::StackView> linkStackView;
  std::shared_ptr<platform::ui::LayoutConstraint> linkStackViewHeight;
  platform::ui::MessageConfig popupConfig;
  std::weak_ptr<AfibPopUpViewDelegate> afibDelegate;
  bool dontShowAfibReadingToUser = false;
  bool isAfibDetected = false;
  bool isNewReading = false;
  bool hasMultipleAfibReadings = false;
  bool navigateToHistory = true;

  // Fills the pop-up from the flags; the option flag says whether the check box may be offered.
  void configure(bool showsDontShowOption);

  // The card fits its visible parts: the hidden title, links or check box leave no space, the
  // message is as high as its text, and the card stands centred.
  void layoutSubviews() override;

  void checkboxTapped();
  void okTapped();
  void cancelTapped();
  void learnMoreTapped();
  void exploreOptionsTapped();

 private:
  void setup();
  void settleReminder(const std::shared_ptr<AfibPopUpViewDelegate>& delegate);
};

class AfibViewShowDelegate {
 public:
  virtual ~AfibViewShowDelegate() = default;
  virtual void showAfibView() = 0;
};

class BPDashboardAfibModeView : public platform::ui::View {
 public:
  static constexpr const char* blueHex = "#0168B5";
  static constexpr const char* redHex = "#CF1B1B";

  BPDashboardAfibModeView();
  // A strip whose content comes from the nib named after the class.
  static std::shared_ptr<BPDashboardAfibModeView> create();

  std::shared_ptr<DefaultLabel> cautionaryMessage;
  std::shared_ptr<platform::ui::ImageView> cautionImageView;
  std::shared_ptr<platform::ui::StackView> cautionaryView;
  std::shared_ptr<platform::ui::StackView> afibView;
  std::shared_ptr<platform::ui::Button> afibModeButton;
  std::shared_ptr<platform::ui::ImageView> arrowImageView;
  std::shared_ptr<AfibViewShowDelegate> delegate;

  void showAfibModeReading();
  void configure(bool isAfibDetected, bool showsCaution, bool isPPWConsentRequired);
  void afibModeButtonAction();
  // The link (title and arrow) keeps its own width, centred in the strip.
  void layoutSubviews() override;

 private:
  void setUpView();
  void showCaution();
  void finishLinkState(const platform::graphics::Color& color);
};

}  // namespace vantaline
