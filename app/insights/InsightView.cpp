#include "insights/InsightView.h"

#include "platform/graphics/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "ui/Localization.h"

namespace vantaline {

InsightView::InsightView(platform::ui::Rect frame) : platform::ui::View(frame) {
  insightTextLabel = std::make_shared<platform::ui::Label>(
      platform::ui::Rect(16, 0, std::max(0.0, frame.width() - 32), frame.height()));
  insightTextLabel->setNumberOfLines(2);
  insightTextLabel->setTextColor(platform::graphics::Color::whiteColor());
  addSubview(insightTextLabel);
  setClipsToBounds(true);
  // The recognizer lives in this view, so it never outlives it. It is attached once the view is
  // owned and shown (a view under construction cannot yet be pointed at).
  tapRecognizer_ = std::make_shared<platform::ui::TapGestureRecognizer>(
      [this](platform::ui::GestureRecognizer&) { insightTapped(); });
}

void InsightView::didMoveToWindow() {
  platform::ui::View::didMoveToWindow();
  if (window() && !tapRecognizer_->view())
    addGestureRecognizer(tapRecognizer_);
}

void InsightView::insightTapped() {
  if (auto delegate = insightDelegate.lock())
    delegate->openInsights(selectedTile);
}

void InsightView::layoutMessage() {
  const auto size = bounds().size;
  insightTextLabel->setFrame(
      platform::ui::Rect(16, 0, std::max(0.0, size.width - 32), size.height));
}

}  // namespace vantaline
