#include "platform/graphics/Color.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomInfoAlertView.h"

namespace vantaline {

namespace alertviews {

using platform::graphics::Color;
using platform::graphics::FontRegistry;
using platform::graphics::SystemFontWeight;
using platform::ui::Rect;

constexpr double kWidth = 300;
constexpr double kMargin = 20;

std::shared_ptr<platform::ui::Label> makeLabel(double size, SystemFontWeight weight) {
  auto label = std::make_shared<platform::ui::Label>();
  label->setFont(FontRegistry::shared().systemFont(size, weight));
  label->setNumberOfLines(0);
  label->setTextAlignment(platform::ui::TextAlignment::center);
  return label;
}

std::shared_ptr<platform::ui::Button> makeButton(const Color& background, const Color& text) {
  auto button = std::make_shared<platform::ui::Button>();
  button->setBackgroundColor(background);
  button->setTitleColor(text);
  button->layer()->cornerRadius = 8;
  return button;
}

// Adds the views as subviews the first time (a view can take subviews only once it is held by a
// shared pointer, so not in its constructor).
void attach(platform::ui::View& parent,
            const std::vector<std::shared_ptr<platform::ui::View>>& views) {
  for (const auto& view : views)
    if (!view->superview())
      parent.addSubview(view);
}

// Lays out the views one under the other at the view's width, hidden ones left out, and sizes the
// view's height to fit; answers the height.
double stack(platform::ui::View& view,
             const std::vector<std::pair<std::shared_ptr<platform::ui::View>, double>>& rows) {
  double y = kMargin;
  const double width = view.bounds().size.width - 2 * kMargin;
  for (const auto& [row, fixedHeight] : rows) {
    if (!row || row->isHidden())
      continue;
    double height = fixedHeight > 0 ? fixedHeight : row->sizeThatFits({width, 10000}).height;
    row->setFrame(Rect(kMargin, y, width, height));
    y += height + 12;
  }
  return y - 12 + kMargin;
}

}  // namespace alertviews

CustomAlertView::CustomAlertView() {
  using namespace alertviews;
  setFrame(Rect(0, 0, kWidth, 200));
  setBackgroundColor(Color::whiteColor());
  layer()->cornerRadius = 12;
  titleLabel = makeLabel(18, SystemFontWeight::bold);
  messageLabel = makeLabel(15, SystemFontWeight::regular);
  imageView = std::make_shared<platform::ui::ImageView>();
  positiveButton = makeButton(*Color::fromHex("#0168B5"), Color::whiteColor());
  negativeButton = makeButton(Color::whiteColor(), *Color::fromHex("#0168B5"));
  positiveButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [this](platform::ui::Control&) {
        auto handler = positiveHandler;
        platform::ui::MessagePresenter::shared().hide();
        if (handler)
          handler();
      },
      "positiveButtonAction");
  negativeButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [](platform::ui::Control&) { platform::ui::MessagePresenter::shared().hide(); },
      "negativeButtonAction");
}

void CustomAlertView::configure(const std::string& message,
                                const std::string& positiveTitle,
                                const std::string& negativeTitle,
                                const std::vector<std::string>& /*buttons*/,
                                const std::optional<platform::graphics::Image>& image,
                                const std::string& /*acknowledgeText*/,
                                const std::string& title,
                                bool underlineNegative) {
  alertviews::attach(*this, {titleLabel, imageView, messageLabel, positiveButton, negativeButton});
  titleLabel->setText(title);
  titleLabel->setHidden(title.empty());
  messageLabel->setText(message);
  imageView->setImage(image);
  imageView->setHidden(!image);
  positiveButton->setTitle(positiveTitle);
  negativeButton->setTitle(negativeTitle);
  negativeButton->setHidden(negativeTitle.empty());
  if (underlineNegative)
    negativeButton->setBackgroundColor(std::nullopt);
  setNeedsLayout();
  layoutIfNeeded();
}

void CustomAlertView::layoutSubviews() {
  MessageView::layoutSubviews();
  const double height = alertviews::stack(*this, {{titleLabel, 0},
                                                  {imageView, 120},
                                                  {messageLabel, 0},
                                                  {positiveButton, 44},
                                                  {negativeButton, 44}});
  if (std::abs(frame().size.height - height) > 0.5) {
    auto f = frame();
    f.size.height = height;
    setFrame(f);
  }
}

CustomInfoAlertView::CustomInfoAlertView() {
  using namespace alertviews;
  setFrame(Rect(0, 0, kWidth, 200));
  setBackgroundColor(Color::whiteColor());
  layer()->cornerRadius = 12;
  closeButton = makeButton(Color::clear(), *Color::fromHex("#0168B5"));
  closeButton->setTitle(std::string("✕"));
  titleLabel = makeLabel(18, SystemFontWeight::bold);
  messageLabel = makeLabel(15, SystemFontWeight::regular);
  imageView = std::make_shared<platform::ui::ImageView>();
  closeButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [](platform::ui::Control&) { platform::ui::MessagePresenter::shared().hide(); },
      "closeButtonAction");
  popupConfig.position = platform::ui::MessagePosition::center;
  popupConfig.duration = std::nullopt;
  popupConfig.dimBackground = true;
  popupConfig.tapToHide = false;
  popupConfig.dimTapHides = false;
}

void CustomInfoAlertView::configure(const std::string& message,
                                    const std::string& title,
                                    const std::optional<platform::graphics::Image>& image) {
  alertviews::attach(*this, {closeButton, titleLabel, imageView, messageLabel});
  titleLabel->setText(title);
  messageLabel->setText(message);
  imageView->setImage(image);
  imageView->setHidden(!image);
  setNeedsLayout();
  layoutIfNeeded();
}

void CustomInfoAlertView::layoutSubviews() {
  MessageView::layoutSubviews();
  closeButton->setFrame(platform::ui::Rect(bounds().size.width - 44, 4, 40, 40));
  const double height =
      alertviews::stack(*this, {{titleLabel, 0}, {imageView, 120}, {messageLabel, 0}}) + 24;
  for (auto& view : {titleLabel, messageLabel}) {
    auto f = view->frame();
    f.origin.y += 24;
    view->setFrame(f);
  }
  if (!imageView->isHidden()) {
    auto f = imageView->frame();
    f.origin.y += 24;
    imageView->setFrame(f);
  }
  if (std::abs(frame().size.height - height) > 0.5) {
    auto f = frame();
    f.size.height = height;
    setFrame(f);
  }
}

}  // namespace vantaline
