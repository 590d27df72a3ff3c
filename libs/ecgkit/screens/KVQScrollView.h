// KVQScrollView: the horizontal scroll container of a KVQEcgFileView. Its content is as wide as
// the whole recording (the file view's pixel length); the file view itself always covers exactly
// the visible window: on every layout and scroll it is moved to the content offset, told the
// offset and marked for redraw, so it draws the part of the trace that starts there. Scrolling
// starts disabled. Main thread only.
#pragma once

#include <memory>

#include "KVQEcgFileView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace ritmova {

class KVQScrollView : public platform::ui::View, public platform::ui::ScrollViewDelegate {
 public:
  // initWithEcgFileView:
  static std::shared_ptr<KVQScrollView> create(std::shared_ptr<KVQEcgFileView> fileView);

  const std::shared_ptr<platform::ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<KVQEcgFileView>& fileView() const { return fileView_; }
  bool scrollEnabled() const { return scrollView_->isScrollEnabled; }
  void setScrollEnabled(bool on) { scrollView_->isScrollEnabled = on; }
  void calculateEcgScrollOffset();
  // Blank paper of this width before the recording's first sample (where a label stands over the
  // strip), so at rest no beat lies under it. A strip that is still at its start moves with the
  // lead-in; one the user scrolled keeps its place.
  double leadIn() const { return scrollView_->contentInset.left; }
  void setLeadIn(double width);

  void layoutSubviews() override;
  void scrollViewDidScroll(platform::ui::ScrollView&) override { calculateEcgScrollOffset(); }

 private:
  KVQScrollView() = default;
  std::shared_ptr<platform::ui::ScrollView> scrollView_;
  std::shared_ptr<KVQEcgFileView> fileView_;
};

}  // namespace ritmova
