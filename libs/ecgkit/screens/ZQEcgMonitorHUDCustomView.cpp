/*
 * Builds an overlay of an optional picture and one or two gradient buttons, and computes its
 * layout from top to bottom. A tap runs through the button's closure to topButtonTapped or
 * bottomButtonTapped, which calls the handler stored in the view at that moment. The picture and
 * top button pointers stay null when not wanted, and the layout tests them to decide what to
 * place. Computing the layout also updates the corner radii and gradient frames, so it is not free
 * of side effects.
 */
#include "screens/ZQEcgMonitorHUDCustomView.h"

#include <algorithm>
#include <cmath>

#include "ui/KVQNavigation.h"
#include "ui/ZQColor.h"

namespace ritmova {

std::shared_ptr<ZQEcgMonitorHUDCustomView> ZQEcgMonitorHUDCustomView::create(
    std::optional<platform::graphics::Image> image,
    std::optional<std::string> topButtonTitle,
    std::optional<std::string> bottomButtonTitle,
    TapHandler topButtonTapHandler,
    TapHandler bottomButtonTapHandler) {
  auto view = std::shared_ptr<ZQEcgMonitorHUDCustomView>(new ZQEcgMonitorHUDCustomView());
  view->setBackgroundColor(platform::graphics::Color::clear());
  view->topButtonTapHandler = std::move(topButtonTapHandler);
  view->bottomButtonTapHandler = std::move(bottomButtonTapHandler);
  view->compactScreen = ZQisCompactScreen();
  // The view owns the buttons and the buttons own these closures. A strong pointer in them would
  // form a cycle and keep the view alive for good.
  std::weak_ptr<ZQEcgMonitorHUDCustomView> weak = view;
  if (image) {
    view->imageView = std::make_shared<platform::ui::ImageView>(image);
    view->addSubview(view->imageView);
  }
  // Tests the stored handler, not the parameter, which was moved from above.
  if (topButtonTitle && view->topButtonTapHandler) {
    view->topButton = buttonWithTitle(topButtonTitle, [weak] {
      if (auto self = weak.lock())
        self->topButtonTapped();
    });
    view->topButton->setClipsToBounds(true);
    view->topButtonGradient = gradient();
    // Index 0 puts the gradient behind the button's other sublayers, so it does not cover the
    // title.
    view->topButton->layer()->insertSublayer(view->topButtonGradient, 0);
    view->addSubview(view->topButton);
  }
  view->bottomButton = buttonWithTitle(bottomButtonTitle, [weak] {
    if (auto self = weak.lock())
      self->bottomButtonTapped();
  });
  view->bottomButton->setClipsToBounds(true);
  view->bottomButtonGradient = gradient();
  view->bottomButton->layer()->insertSublayer(view->bottomButtonGradient, 0);
  view->addSubview(view->bottomButton);
  return view;
}

std::shared_ptr<platform::ui::Button> ZQEcgMonitorHUDCustomView::buttonWithTitle(
    const std::optional<std::string>& title,
    std::function<void()> action) {
  auto button = std::make_shared<platform::ui::Button>(platform::ui::ButtonType::custom);
  button->setTitle(title);
  button->addTarget(platform::ui::ControlEvent::touchUpInside,
                    [action = std::move(action)](auto&&...) {
                      // Calling an empty std::function throws, so a button made without an action
                      // does nothing when tapped.
                      if (action)
                        action();
                    });
  return button;
}

std::shared_ptr<platform::ui::GradientLayer> ZQEcgMonitorHUDCustomView::gradient() {
  auto layer = std::make_shared<platform::ui::GradientLayer>();
  layer->masksToBounds = true;
  layer->colors = {ZQColor::colorWithHex("#00CFAF", 1), ZQColor::colorWithHex("#2EA087", 1)};
  return layer;
}

void ZQEcgMonitorHUDCustomView::topButtonTapped() {
  if (topButtonTapHandler)
    topButtonTapHandler();
}

void ZQEcgMonitorHUDCustomView::bottomButtonTapped() {
  // The bottom button exists even when no handler was given, so this test is what makes its tap
  // harmless in that case.
  if (bottomButtonTapHandler)
    bottomButtonTapHandler();
}

void ZQEcgMonitorHUDCustomView::updateBottomButtonTitle(const std::string& title) {
  bottomButton->setTitle(title);
}

std::shared_ptr<PRJMapping> ZQEcgMonitorHUDCustomView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  double firstTop = b.minY();
  if (imageView) {
    PRJRect& picture = (*mapping)[imageView];
    auto image = imageView->image();
    picture.setSize(image ? image->size() : platform::graphics::Size{0, 0});
    picture.setTop(b.minY());
    picture.setCenterX(b.midX());
    // With bounds starting at 0 and a picture 100 high, the first button starts at 108 on a
    // compact screen and at 144 otherwise; without a picture it starts at the top of the bounds.
    firstTop = picture.bottom() + (compactScreen ? 8 : 44);
  }
  platform::graphics::Size fb = bottomButton->sizeThatFits(b.size);
  double bottomTop = firstTop;
  double bottomBase = fb.width;
  // Gives a pill its corner radius and its gradient the button's bounds.
  auto rounded = [](const PRJRect& r, const std::shared_ptr<platform::ui::Button>& button,
                    const std::shared_ptr<platform::ui::GradientLayer>& layer) {
    // Half the height gives the pill shape; a button 36 high gets radius 18. The rectangle's width
    // and height must be set before this call.
    double radius = r.height() / 2;
    button->layer()->cornerRadius = radius;
    layer->cornerRadius = radius;
    // The frame is in the button's own coordinates, hence the zero origin, and is rounded to whole
    // points.
    layer->frame = platform::graphics::Rect(0, 0, std::round(r.width()), std::round(r.height()));
  };
  if (topButton) {
    double ft = topButton->sizeThatFits(b.size).width;
    // Takes the wider of the two titles, so a longer bottom title widens the top button too. Title
    // widths of 80 and 120 give 160; two titles of 60 give the minimum of 140.
    double wt = std::max(std::max(ft, fb.width) + 40, 140.0);
    PRJRect& top = (*mapping)[topButton];
    top.setWidth(wt);
    top.setCenterX(b.midX());
    // Measured at the final width, so it must follow the width calculation.
    top.setHeight(topButton->sizeThatFits({wt, b.size.height}).height);
    top.setTop(firstTop);
    rounded(top, topButton, topButtonGradient);
    // With or without a picture the bottom button follows 44 points below the top one.
    bottomTop = top.bottom() + 44;
    bottomBase = wt;
  }
  PRJRect& bottom = (*mapping)[bottomButton];
  // The base is the title's own width when this is the only button, and the top button's full
  // width otherwise: a title of 120 gives 160 alone, and a top button of 160 gives 200 here.
  bottom.setWidth(std::max(bottomBase + 40, 140.0));
  bottom.setCenterX(b.midX());
  bottom.setHeight(fb.height);
  bottom.setTop(bottomTop);
  rounded(bottom, bottomButton, bottomButtonGradient);
  return mapping;
}

}  // namespace ritmova
