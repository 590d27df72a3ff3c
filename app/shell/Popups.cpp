// The dashboard's pop-ups, in the order they are offered.
#include "reports/DailyReportPopup.h"
#include "screen/PopupManager.h"
#include "vitals/bloodpressure/IntroHeartEduPopup.h"

namespace vantaline {

PopupManager& PopupManager::shared() {
  static PopupManager* instance = new PopupManager(
      {std::make_shared<DailyReportPopup>(), std::make_shared<IntroHeartEduPopup>()});
  return *instance;
}

}  // namespace vantaline
