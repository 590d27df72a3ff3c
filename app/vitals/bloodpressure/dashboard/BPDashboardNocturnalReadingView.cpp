/*
 * Loads the nib's content over the whole view and then sets the row's title; the outlet is
 * declared before the load so that the nib can fill it.
 */
#include "vitals/bloodpressure/dashboard/BPDashboardNocturnalReadingView.h"

#include "platform/ui/Label.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"

namespace vantaline {

BPDashboardNocturnalReadingView::BPDashboardNocturnalReadingView(platform::ui::Rect frame)
    : View(frame) {
  declareOutlet("nocturnalReadingLabel", nocturnalReadingLabel);
  if (auto content = loadViewFromNib(*this, "BPDashboardNocturnalReadingView")) {
    content->setFrame(bounds());
    content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
    addSubview(content);
  }
  // The label stays null if the nib did not connect it, and the title is then skipped.
  if (nocturnalReadingLabel)
    nocturnalReadingLabel->setText(capitalizedWords(localized("def_nocturnal_reading")));
}

}  // namespace vantaline
