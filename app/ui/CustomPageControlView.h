// CustomPageControlView: page dots as a row of thin bars, one per page, each centred in a tap area
// as high as the control that reports its page number through tapEvent. reloadPages() rebuilds
// the bars for numberOfPages; they start clear and the owner colours `views` after every rebuild
// and page change.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomPageControlView : public platform::ui::View {
 public:
  CustomPageControlView();
  explicit CustomPageControlView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::ScrollView> scrollView;
  std::shared_ptr<platform::ui::StackView> stackView;
  double stackViewCellHeight = 1;
  double stackviewCellSpacing = 32;
  platform::graphics::Color pageIndicatorTintColor = platform::graphics::Color::white(2.0 / 3);
  platform::graphics::Color currentPageIndicatorTintColor = platform::graphics::Color::whiteColor();
  int currentPage = 0;
  int numberOfPages = 0;
  std::vector<std::shared_ptr<platform::ui::View>> views;
  std::function<void(int)> tapEvent;

  void reloadPages();
  void tap(platform::ui::GestureRecognizer& recognizer);
  // A finger on a dot drawn past the control's edge (its owner may enlarge the dots) still
  // reaches it.
  bool pointInside(platform::ui::Point point) const override;

 private:
  void setUpLayout();
  void addPage(int index);
};

}  // namespace vantaline
