// CustomShareSheet: the app's share sheet for report files (the preview's items are
// CustomPreviewItem, ui/CustomPreviewItem.h).
#pragma once

#include "platform/ui/ActivityViewController.h"
#include "ui/CustomPreviewItem.h"

namespace vantaline {

class CustomShareSheet : public platform::ui::ActivityViewController {
 public:
  using ActivityViewController::ActivityViewController;
};

}  // namespace vantaline
