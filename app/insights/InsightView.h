// InsightView: the insight strip under the dashboard's tiles: one line of insight text on a
// coloured band; the selected tile's index (tile id - 100) says which vital's insight it shows
// (InsightManager gives it). Main thread only.
#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {
class GestureRecognizer;
class Label;
}  // namespace platform::ui

namespace vantaline {

class InsightViewActionDelegate {
 public:
  virtual ~InsightViewActionDelegate() = default;
  virtual void showHistoricInsights() {}
  // The strip was tapped; forTile is its selectedTile.
  virtual void openInsights(int /*forTile*/) {}
};

class InsightView : public platform::ui::View {
 public:
  explicit InsightView(platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 55));

  std::weak_ptr<InsightViewActionDelegate> insightDelegate;
  std::shared_ptr<platform::ui::Label> insightTextLabel;
  // The selected tile's id minus 100; the tile selection sets it.
  int selectedTile = 100;

  // The message fills the strip's width, one line, centred vertically.
  void layoutMessage();
  // The tap on the strip: the delegate, while there, is asked to open the insights.
  void insightTapped();

  void didMoveToWindow() override;

 private:
  std::shared_ptr<platform::ui::GestureRecognizer> tapRecognizer_;
};

}  // namespace vantaline
