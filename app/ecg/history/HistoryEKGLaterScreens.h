// The screens an ECG history row opens that are shown as plain scenes for now: each keeps the
// recording it was opened for (its storyboard identifier is its class name).
#pragma once

#include <optional>

#include "data/EKGRecord.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class ClassRegistry;
}

namespace vantaline {

class EKGRecordScene : public BaseViewController {
 public:
  std::optional<EKGRecord> ekgRecord;
};

void registerHistoryEKGLaterScreens(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
