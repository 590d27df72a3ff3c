/*
 * Builds the delete confirmation as a custom alert and hands it to the shared message presenter,
 * without waiting for the answer.
 */
#include "vitals/bloodpressure/history/HistoryBPReadingActions.h"

#include <string>

#include "platform/ui/MessagePresenter.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"

namespace vantaline {

void showDeleteReadingConfirmation(const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
                                   bool shouldAutorotate,
                                   int tag) {
  auto alert = CustomAlertView::create();
  alert->setTag(tag);
  // The rotation setting has to be in popupConfig before show, which is given that configuration
  // along with the alert.
  alert->popupConfig.shouldAutorotate = shouldAutorotate;
  alert->configure(localized("delete_reading_alert_message"), localized("def_yes"),
                   localized("def_no"), CustomAlertButtons::positiveAndDestructive, std::nullopt,
                   std::nullopt, std::string(), false);
  alert->delegate = delegate;
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

}  // namespace vantaline
