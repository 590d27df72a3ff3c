// UnderstandAHABPReadingsViewController: the screen that explains the blood-pressure categories
// of the AHA guideline, one row per category of the bundled table "UnderstandAHABPReadings"
// (mildest first), then the disclaimer row as its prototype shows it. The shared guideline screen
// does the rest (legend, table, margins on a tablet). Main thread.
#pragma once

#include "vitals/bloodpressure/dashboard/UnderstandBPReadingsViewControllers.h"

namespace vantaline {

class UnderstandAHABPReadingsViewController : public UnderstandGuidelineReadingsViewController {
 public:
  UnderstandAHABPReadingsViewController();

 protected:
  void fillDisclaimer(platform::ui::TableViewCell&) override {}
};

}  // namespace vantaline
