/*
 * Gives the ECG result screens their shared behaviour: the guest-user question, edits to the
 * stored recording and the ways on to other scenes. Edits go through changeStoredRecord, which
 * writes the database first and then repeats the change on the view model's detached copy, so the
 * two agree after a successful write. Subclasses set the view model and answer the dialog, for
 * instance by calling storeGuestUser.
 */
#include "ecg/results/EKGResultBaseViewController.h"

#include "analytics/WQAnalytics.h"
#include "base/Milliseconds.h"
#include "data/EKGRecord.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/results/LumetricViewController.h"
#include "ecg/symptoms/EKGSymptomsAndOtherOptionsViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"

namespace vantaline {

void EKGResultBaseViewController::viewDidLoad() {
  EKGBaseViewController::viewDidLoad();
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  // The weak pointer means that a screen closed within the delay is not kept alive and asks
  // nothing.
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak] {
    if (auto self = std::dynamic_pointer_cast<EKGResultBaseViewController>(weak.lock()))
      self->confirmUserPrompt();
  });
}

void EKGResultBaseViewController::confirmUserPrompt() {
  auto alert = CustomAlertView::create();
  alert->configure(viewModel ? viewModel->guestUserDialogMessage() : std::string(),
                   localized("ekg_result_guest_user_dialog_positive_label"), localized("def_no"),
                   CustomAlertButtons::positiveAndDestructive, std::nullopt, std::nullopt,
                   viewModel ? std::optional<std::string>(viewModel->guestUserConfirmationMessage())
                             : std::nullopt);
  // Without the close button, the dialog offers just its two answers.
  alert->closeButton->setHidden(true);
  alert->delegate = std::dynamic_pointer_cast<CustomAlertViewActionDelegate>(shared_from_this());
  guestUserAlert_ = alert;
  CustomMessageOverlay::show(alert);
}

void EKGResultBaseViewController::showNavigationLogo() {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  auto logo = platform::ui::imageNamed("VelmoLogoBlue");
  if (!logo)
    return;
  const auto bar = navigation->navigationBar()->frame();
  const auto size = logo->size();
  // Centres the logo at its own size. A bar of 390 by 44 and a logo of 120 by 24 give the origin
  // (135, 10).
  auto imageView = std::make_shared<platform::ui::ImageView>(
      platform::ui::Rect{(bar.size.width - size.width) / 2, (bar.size.height - size.height) / 2,
                         size.width, size.height});
  imageView->setImage(logo);
  imageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  navigationItem().titleView = imageView;
}

// On success the change runs twice, once on the stored record and once on the copy, so it should
// set fixed values and not count or append.
bool EKGResultBaseViewController::changeStoredRecord(
    const std::function<void(EKGRecord&)>& change) {
  if (!viewModel || !viewModel->ekgRecord)
    return false;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(
        platform::LogLevel::Error, "EKGResult",
        "The database could not be opened: " + database.error().localizedDescription());
    return false;
  }
  // Taken once, so the stored record and the copy get the same update time.
  const int64_t now = currentTimeMilliseconds();
  auto stamped = [&](EKGRecord& record) {
    change(record);
    record.setSyncTimestamp(0);
    record.setUpdatedTimestamp(now);
  };
  bool changed = false;
  auto written = (*database)->write([&] {
    // The record is looked up inside the write, so the change applies to what is stored at that
    // moment. If none has this uuid, the write still succeeds, but changed stays false and the
    // copy is left alone.
    auto stored = EKGRecord::find(viewModel->ekgRecord->uuid(), **database);
    if (!stored)
      return;
    stamped(*stored);
    changed = true;
  });
  if (!written) {
    platform::Log::write(
        platform::LogLevel::Error, "EKGResult",
        "The recording was not updated: " + written.error().localizedDescription());
    return false;
  }
  // Reached only after the write has succeeded, so a failed write leaves the copy as it was.
  if (changed)
    stamped(*viewModel->ekgRecord);
  return changed;
}

bool EKGResultBaseViewController::storeGuestUser(bool guest) {
  return changeStoredRecord([guest](EKGRecord& record) { record.setIsGuestUser(guest); });
}

void EKGResultBaseViewController::trackAction(const std::string& action, const char* screen) {
  WQAnalytics::shared().trackAction(action, screen, {});
}

const char* EKGResultBaseViewController::menuAction(EKGRecordingAssociatesTypes option) {
  switch (option) {
    case EKGRecordingAssociatesTypes::Symptoms:
      return "EKG_SYMPTOMS_SELECTION_ACTION";
    case EKGRecordingAssociatesTypes::Activities:
      return "EKG_ACTIVITIES_SELECTION_ACTION";
    case EKGRecordingAssociatesTypes::Diet:
      return "EKG_DIET_SELECTION_ACTION";
    case EKGRecordingAssociatesTypes::SharePDF:
      return "EKG_SHARE_PDF_ACTION";
    case EKGRecordingAssociatesTypes::Other:
      // Breaks out to the final return, which also serves a value outside the enum.
      break;
  }
  return "EKG_OTHER_SELECTION_ACTION";
}

void EKGResultBaseViewController::showAlgorithmInfo() {
  auto lumetric = platform::ui::Storyboard::named("EKGRecording")
                      ->instantiate<LumetricViewController>("LumetricViewController");
  if (auto* navigation = navigationController(); lumetric && navigation)
    navigation->pushViewController(lumetric, true);
}

// Reads the flag from the copy once and stores its opposite in both records, so they end up equal
// even if they differed before. With the flag false, the ON action is logged and both become true.
void EKGResultBaseViewController::storeInvertedTrace() {
  if (!viewModel || !viewModel->ekgRecord || !viewModel->ekgRecord->evaluationResult())
    return;
  const bool inverted = viewModel->ekgRecord->evaluationResult()->isInverted();
  // Both result screens send these under the same screen name.
  trackAction(inverted ? "EKG_GRAPH_INVERT_OFF_ACTION" : "EKG_GRAPH_INVERT_ON_ACTION",
              "EKG_RESULT_PULSORMOBILE_SCREEN");
  changeStoredRecord([inverted](EKGRecord& record) {
    // A stored record without an evaluation keeps its other fields but still gets the new
    // timestamps.
    if (auto evaluation = record.evaluationResult()) {
      evaluation->setIsInverted(!inverted);
      record.setEvaluationResult(evaluation);
    }
  });
}

void EKGResultBaseViewController::openOptionEditor(EKGRecordingAssociatesTypes option,
                                                   const std::string& recordUUID) {
  auto editor = platform::ui::Storyboard::named("EKGRecording")
                    ->instantiate<EKGSymptomsAndOtherOptionsViewController>(
                        "EKGSymptomsAndOtherOptionsViewController");
  auto* navigation = navigationController();
  if (!editor || !navigation)
    return;
  // The editor is told its kind, recording and origin before it is wrapped and presented, so these
  // are in place when its view loads.
  editor->viewType = option;
  editor->viewModel->ekgUUID = recordUUID;
  editor->navigateFromResultScreen = true;
  auto flow = BaseNavigationController::make(editor);
  flow->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  navigation->present(flow, true);
}

void EKGResultBaseViewController::openLearnMoreLink() {
  if (!viewModel)
    return;
  if (auto link = viewModel->learnMoreLink())
    openExternalURL(*link);
}

}  // namespace vantaline
