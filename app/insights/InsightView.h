// InsightView: the insight strip under the dashboard's tiles, on a coloured band: the title
// ("insight_label") over two lines of insight text with a disclosure arrow; on a pad in landscape
// one line instead, the title in bold, six spaces, then the message. The selected tile's index
// (tile id - 100) says which vital's insight it shows (InsightManager gives it); a tap hands it
// to the delegate. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace platform::ui {
class GestureRecognizer;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class InsightViewActionDelegate {
 public:
  virtual ~InsightViewActionDelegate() = default;
  // The strip was tapped; selectedTile is the strip's.
  virtual void insightViewTapped(int selectedTile) = 0;
};

class InsightView : public platform::ui::View {
 public:
  explicit InsightView(platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 55));

  std::weak_ptr<InsightViewActionDelegate> insightDelegate;
  std::shared_ptr<platform::ui::Label> todaysInsightLabel;
  // The portrait message line; the dashboard sets its text before configure(message).
  std::shared_ptr<platform::ui::Label> insightTextLabel;
  std::shared_ptr<platform::ui::Label> iPadInsightTextLabel;
  std::shared_ptr<platform::ui::View> iPadInsightView;
  std::shared_ptr<platform::ui::ImageView> arrowImageView;
  // The selected tile's id minus 100; the tile selection sets it.
  int selectedTile = 100;

  // The title and the one-line pad text of the message (white Lato-Bold and Lato-Regular 16).
  void configure(const std::string& message);
  // The tap on the strip: the delegate, while there, hears the selected tile.
  void tappedOnInsightView();

  void layoutSubviews() override;
  void didMoveToWindow() override;

 private:
  std::shared_ptr<platform::ui::GestureRecognizer> tapRecognizer_;
  // The disclosure arrow left to right (pointing right) and right to left (pointing left).
  std::optional<platform::graphics::Image> arrow_, mirroredArrow_;
};

}  // namespace vantaline
