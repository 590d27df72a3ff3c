// EKGScrollView: a stored ECG recording drawn by the kit's trace view inside the kit's scroll
// container, so the user can scroll sideways over the whole recording. With displayModeSixLead a
// six-lead recording is drawn in the kit's six-lead display. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "data/EKGRecord.h"
#include "platform/ui/View.h"

namespace ritmova {
class KVQEcgFileView;
}

namespace vantaline {

class EKGScrollView : public platform::ui::View {
 public:
  // The kit's display mode of six leads.
  static constexpr int32_t kSixLeadDisplayMode = 3;

  // Loads the nib "EKGScrollView" as its first layer.
  static std::shared_ptr<EKGScrollView> create(platform::ui::Rect frame = platform::ui::Rect());
  void awakeFromNib() override;

  // The kit trace view made by the last configure().
  std::shared_ptr<ritmova::KVQEcgFileView> mainFileView;
  bool displayModeSixLead = false;

  // Makes a new trace view of the record at the scales, scrolling, in a new scroll container
  // pinned to the view's edges (above any earlier one).
  void configure(const std::optional<EKGRecord>& record, int64_t xScale, int64_t yScale);

 private:
  void setUp();
  bool isSetUp_ = false;
};

}  // namespace vantaline
