/*
 * Shows what to do before a recording with the combined monitor and leads on to the recording
 * intro, the videos or the do's and don'ts. The caller fills selectDeviceElement before the view
 * loads, because viewDidLoad copies its steps, disclaimer and manual address into viewModel once.
 * The table callbacks then build everything from those two objects: section 0 holds the steps,
 * section 1 the note and section 2, when present, the disclaimer. Row heights come from measuring
 * the same strings the cells show, so cellForRowAt and heightForRowAt have to change together.
 * Each button handler logs its analytics action under one screen name before it navigates.
 */
#include "ecg/recording/EKGVelmoDuetraIntroViewController.h"

#include <limits>

#include "analytics/WQAnalytics.h"
#include "data/EKGRecord.h"
#include "ecg/recording/EKGInstructionViewController.h"
#include "ecg/recording/EKGRecordingIntroViewController.h"
#include "ecg/results/EKGVelmoDuetraIntroCell.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "settings/UserManualsManager.h"
#include "settings/VideoPlayListViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace duetraintro {

constexpr const char* kScreen = "EKG_DEVICE_INTRO_SCREEN";
// Each of these names serves as both the nib name and the reuse identifier, so registration in
// viewDidLoad and dequeuing in cellForRowAt have to use the same constant.
constexpr const char* kIntroCell = "EKGVelmoDuetraIntroCell";
constexpr const char* kDisclaimerCell = "EKGVelmoDuetraDisclaimerCell";

// The result is null when the nib's object is not a table view cell, since the cast then fails.
std::shared_ptr<platform::ui::TableViewCell> cellFromNib(const std::string& name) {
  return std::dynamic_pointer_cast<platform::ui::TableViewCell>(
      platform::ui::Storyboard::nibNamed(name)->instantiateNib(name, nullptr));
}

// The user has a stored, not deleted recording of the combined monitor.
bool hasTessaroRecording() {
  // A database that cannot be opened counts as no recording, so numberOfSections keeps the
  // disclaimer rather than dropping it.
  auto database = platform::db::Database::open();
  if (!database)
    return false;
  auto records = EKGRecord::records(true, **database);
  return records && !records->empty();
}

// Lays the text out in a label that is never shown. Zero lines means no line limit, and the
// infinite height leaves the width as the only bound, so the result is the full wrapped height.
double textHeight(const std::string& text, double width, const char* font, double size) {
  platform::ui::Label measure;
  measure.setFont(fontNamed(font, size));
  measure.setNumberOfLines(0);
  measure.setText(text);
  return measure.sizeThatFits({width, std::numeric_limits<double>::infinity()}).height;
}

}  // namespace duetraintro

EKGVelmoDuetraIntroViewController::EKGVelmoDuetraIntroViewController() {
  // Outlets and actions are tied to the storyboard by these strings, so renaming one, or dropping
  // the colon at the end of an action name, has to be matched there.
  declareOutlet("labelFollowInstruction", labelFollowInstruction);
  declareOutlet("deviceImageView", deviceImageView);
  declareOutlet("labelTitle", labelTitle);
  declareOutlet("btnBeginRecording", btnBeginRecording);
  declareOutlet("btnHowToRecordEKG", btnHowToRecordEKG);
  declareOutlet("introTableView", introTableView);
  declareOutlet("buttonRecordingInstructions", buttonRecordingInstructions);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareAction("cancelButtonAction", [this](platform::Object*) { cancelButtonAction(); });
  declareAction("btnHowToRecordEKGClicked:",
                [this](platform::Object*) { btnHowToRecordEKGClicked(); });
  declareAction("dosAndDontClicked:", [this](platform::Object*) { dosAndDontClicked(); });
  declareAction("btnBeginRecordingClicked:",
                [this](platform::Object*) { btnBeginRecordingClicked(); });
  howToRecordAttributeText.font = fontNamed("Lato-Bold", 14);
  howToRecordAttributeText.foregroundColor = colorFromHexString("#2B66B0", 1);
  howToRecordAttributeText.underline = true;
}

void EKGVelmoDuetraIntroViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  navigationItem().title = selectDeviceElement.name;
  viewModel->loadIntroductionMessages(selectDeviceElement.introductionMessages);
  // In EMEA countries nothing is copied here. A disclaimer left empty is what makes
  // numberOfSections answer 2 without looking at the recordings.
  if (!UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry()))
    viewModel->disclaimerMessage = selectDeviceElement.disclaimerMessage;
  // The device's own manual address wins over the general one. With neither, the address is empty,
  // and openInstructionManual does nothing for an empty address.
  viewModel->instructionManualUrl =
      !selectDeviceElement.instructionManualUrl.empty()
          ? selectDeviceElement.instructionManualUrl
          : UserManualsManager::shared().duetraDeviceManualURL().value_or("");
  if (introTableView) {
    // shared_from_this needs a shared_ptr that already owns the controller, so this wiring belongs
    // here and could not run in the constructor. It yields the base type, hence the cast down
    // before the table gets its two interfaces.
    auto me = std::dynamic_pointer_cast<EKGVelmoDuetraIntroViewController>(shared_from_this());
    introTableView->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
    introTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
    introTableView->separatorColor = platform::graphics::Color::clear();
    // The factory captures its own std::string copy of the name, which it needs later, when the
    // table asks for a new cell.
    for (const char* nib : {duetraintro::kIntroCell, duetraintro::kDisclaimerCell})
      introTableView->registerCell(
          nib, [name = std::string(nib)] { return duetraintro::cellFromNib(name); });
  }
  if (btnBeginRecording)
    btnBeginRecording->setTitle(localized("def_begin_recording"));
  if (btnHowToRecordEKG)
    btnHowToRecordEKG->setAttributedTitle(
        platform::graphics::AttributedString(localized("link_record_ekg"),
                                             howToRecordAttributeText),
        platform::ui::ControlState::normal);
  // The flag is read once, so whoever opens the screen has to set isDevicePairedInRecordingFlow
  // before the view loads.
  if (labelTitle)
    labelTitle->setText(localized(isDevicePairedInRecordingFlow
                                      ? "velmo_duetra_device_paired_introduction_screen_title"
                                      : "ekg_velmo_duetra_intro_screen_title"));
  if (labelFollowInstruction)
    labelFollowInstruction->setText(localized("velmo_duetra_follow_steps_guideline"));
  if (deviceImageView)
    deviceImageView->setImage(selectDeviceElement.deviceImage());
  if (buttonRecordingInstructions) {
    platform::graphics::TextAttributes underlined;
    underlined.underline = true;
    buttonRecordingInstructions->setAttributedTitle(
        platform::graphics::AttributedString(localized("def_do_dont_of_ekg_recording"), underlined),
        platform::ui::ControlState::normal);
    // Lets a long translation shrink to the button's width instead of being cut off.
    buttonRecordingInstructions->titleLabel()->adjustsFontSizeToFitWidth = true;
  }
  // The navigation item belongs to this controller and holds the button's handler. A strong
  // pointer in the handler would form a cycle and keep the screen alive after it closes.
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  navigationItem().rightBarButtonItems = {barButtonItem(
      localized("def_cancel"), WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
        if (auto self = std::dynamic_pointer_cast<EKGVelmoDuetraIntroViewController>(weak.lock()))
          self->cancelButtonAction();
      })};
  // With the back button hidden, Cancel is the bar's way out of the screen.
  navigationItem().hidesBackButton = true;
  if (introTableView)
    introTableView->reloadData();
}

void EKGVelmoDuetraIntroViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  // Runs on every layout pass, so the margin follows a change of the view's size. Writing a
  // constraint can trigger another pass, which is why a constant that already has the value is
  // left alone.
  const double margin = padHorizontalMargin(0.67, 0);
  for (const auto& constraint : spaceConstraints)
    if (constraint->constant() != margin)
      constraint->setConstant(margin);
}

void EKGVelmoDuetraIntroViewController::cancelButtonAction() {
  WQAnalytics::shared().trackAction("EKG_DEVICE_INTRO_CANCEL_ACTION", duetraintro::kScreen,
                                    WQAnalytics::ecgDeviceProperties(&selectDeviceElement));
  dismiss(true);
}

void EKGVelmoDuetraIntroViewController::btnHowToRecordEKGClicked() {
  WQAnalytics::shared().trackAction("HOW_TO_RECORD_EKG_ACTION", duetraintro::kScreen,
                                    WQAnalytics::ecgDeviceProperties(&selectDeviceElement));
  // The tap has been logged by now, so it counts even when the scene or the navigation controller
  // is absent and nothing opens.
  auto videos = platform::ui::Storyboard::named("Videos")->instantiate<VideoPlayListViewController>(
      "VideoPlayListViewController");
  auto* navigation = navigationController();
  if (!videos || !navigation)
    return;
  videos->viewType = VideoViewType::EKGVideo;
  navigation->pushViewController(videos, true);
}

void EKGVelmoDuetraIntroViewController::dosAndDontClicked() {
  WQAnalytics::shared().trackAction("DASHBOARD_QUICK_TIPS_ACTION", duetraintro::kScreen,
                                    WQAnalytics::ecgDeviceProperties(&selectDeviceElement));
  auto instructions =
      platform::ui::Storyboard::named("EKGRecording")
          ->instantiate<EKGInstructionViewController>("EKGInstructionViewController");
  if (auto* navigation = navigationController(); instructions && navigation)
    navigation->pushViewController(instructions, true);
}

// Hands the chosen device to the recording intro twice, on the screen itself and in its view
// model, and does so before the push so both are set when that view loads. Each tap makes a new
// EKGRecordingViewModel, so nothing from an earlier attempt carries over.
void EKGVelmoDuetraIntroViewController::btnBeginRecordingClicked() {
  auto intro =
      platform::ui::Storyboard::named("EKGRecording")
          ->instantiate<EKGRecordingIntroViewController>("EKGRecordingIntroViewController");
  WQAnalytics::shared().trackAction("RECORD_NEW_EKG_ACTION", duetraintro::kScreen,
                                    WQAnalytics::ecgDeviceProperties(&selectDeviceElement));
  auto* navigation = navigationController();
  if (!intro || !navigation)
    return;
  intro->selectDeviceElement = selectDeviceElement;
  intro->viewModel = std::make_shared<EKGRecordingViewModel>();
  intro->viewModel->ekgDeviceModel = selectDeviceElement;
  navigation->pushViewController(intro, true);
}

// An address that is empty or that the application cannot open is ignored without a message.
void EKGVelmoDuetraIntroViewController::openInstructionManual(const std::string& address) {
  auto& application = platform::ui::Application::shared();
  if (address.empty() || !application.canOpenURL(address))
    return;
  application.openURL(address);
}

// The empty check comes first because it spares opening the database. For example, an EMEA country
// gives 2 sections, another country with no stored recording gives 3 if the device has a
// disclaimer, and 2 once a recording is stored.
int EKGVelmoDuetraIntroViewController::numberOfSections(platform::ui::TableView&) {
  if (viewModel->disclaimerMessage.empty())
    return 2;
  // The disclaimer shows until the first recording with the monitor.
  return duetraintro::hasTessaroRecording() ? 2 : 3;
}

// The note and the disclaimer take one row each. Four steps with a disclaimer give 4, 1 and 1
// rows.
int EKGVelmoDuetraIntroViewController::numberOfRowsInSection(platform::ui::TableView&,
                                                             int section) {
  return section == 0 ? static_cast<int>(viewModel->ekgDeviceIntroMessageList.size()) : 1;
}

std::shared_ptr<platform::ui::TableViewCell> EKGVelmoDuetraIntroViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  if (ip.section == 2) {
    auto cell = std::dynamic_pointer_cast<EKGVelmoDuetraDisclaimerCell>(
        table.dequeueReusableCell(duetraintro::kDisclaimerCell, ip));
    if (cell) {
      cell->configure(*viewModel);
      // The cell reports back to this screen through its delegate, which is set on each dequeue
      // because the table may hand out a new or a reused cell.
      cell->delegate =
          std::dynamic_pointer_cast<EKGVelmoDuetraDisclaimerCellDelegate>(shared_from_this());
    }
    return cell;
  }
  // Steps and the note share one cell type and one reuse identifier, so a cell that showed the
  // note may come back for a step.
  auto cell = std::dynamic_pointer_cast<EKGVelmoDuetraIntroCell>(
      table.dequeueReusableCell(duetraintro::kIntroCell, ip));
  if (!cell)
    return cell;
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  const auto& steps = viewModel->ekgDeviceIntroMessageList;
  if (ip.section == 0) {
    // The row is checked against the current list, and a row outside it leaves the label's text
    // untouched.
    if (ip.row >= 0 && ip.row < static_cast<int>(steps.size()) && cell->labelDescription)
      cell->labelDescription->setText(steps[ip.row].introDescription);
    // The bullet is set explicitly in both branches, shown for steps and hidden for the note,
    // because a reused cell keeps its last state.
    if (cell->viewBulletPoint)
      cell->viewBulletPoint->setHidden(false);
    return cell;
  }
  if (cell->labelDescription)
    cell->labelDescription->setText(selectDeviceElement.instructionsNote);
  if (cell->viewBulletPoint)
    cell->viewBulletPoint->setHidden(true);
  if (cell->bulletViewLeftConstraint)
    cell->bulletViewLeftConstraint->setConstant(cell->bulletViewLeadingConstraint);
  return cell;
}

// Works from the strings alone, without a cell. The text gets the table's width less 40, and 12 is
// added to the measured height: in a table 375 wide the text wraps at 335, and text 36 high makes
// a row of 48. The disclaimer is measured at size 13, the steps and the note at 15. A step row
// outside the list measures an empty text.
double EKGVelmoDuetraIntroViewController::heightForRowAt(platform::ui::TableView& table,
                                                         platform::ui::IndexPath ip) {
  const double width = table.bounds().size.width - 40;
  std::string text;
  if (ip.section == 0) {
    const auto& steps = viewModel->ekgDeviceIntroMessageList;
    if (ip.row >= 0 && ip.row < static_cast<int>(steps.size()))
      text = steps[ip.row].introDescription;
  } else if (ip.section == 1) {
    text = selectDeviceElement.instructionsNote;
  } else {
    text = viewModel->disclaimerMessage;
  }
  return duetraintro::textHeight(text, width, "Lato-Regular", ip.section == 2 ? 13 : 15) + 12;
}

}  // namespace vantaline
