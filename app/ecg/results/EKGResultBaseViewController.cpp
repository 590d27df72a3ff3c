#include "ecg/results/EKGResultBaseViewController.h"

#include "base/Milliseconds.h"
#include "data/EKGRecord.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/Localization.h"

namespace vantaline {

void EKGResultBaseViewController::viewDidLoad() {
  EKGBaseViewController::viewDidLoad();
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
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
  auto imageView = std::make_shared<platform::ui::ImageView>(
      platform::ui::Rect{(bar.size.width - size.width) / 2, (bar.size.height - size.height) / 2,
                         size.width, size.height});
  imageView->setImage(logo);
  imageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  navigationItem().titleView = imageView;
}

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
  const int64_t now = currentTimeMilliseconds();
  auto stamped = [&](EKGRecord& record) {
    change(record);
    record.setSyncTimestamp(0);
    record.setUpdatedTimestamp(now);
  };
  bool changed = false;
  auto written = (*database)->write([&] {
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
  if (changed)
    stamped(*viewModel->ekgRecord);
  return changed;
}

bool EKGResultBaseViewController::storeGuestUser(bool guest) {
  return changeStoredRecord([guest](EKGRecord& record) { record.setIsGuestUser(guest); });
}

}  // namespace vantaline
