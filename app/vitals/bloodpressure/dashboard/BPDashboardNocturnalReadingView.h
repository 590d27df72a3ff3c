// BPDashboardNocturnalReadingView: the row of the latest-reading view that marks a reading taken
// in one of the monitor's night-time modes ("Nocturnal Reading", every word capitalised). Its
// content comes from the nib "BPDashboardNocturnalReadingView". Main thread.
#pragma once

#include <memory>

#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class BPDashboardNocturnalReadingView : public platform::ui::View {
 public:
  explicit BPDashboardNocturnalReadingView(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 343, 35));

  std::shared_ptr<platform::ui::Label> nocturnalReadingLabel;
};

}  // namespace vantaline
