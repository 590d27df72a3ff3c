/*
 * Builds the card's subviews once in create, then positions and measures them through one mapping.
 * layoutSubviews applies the frames that mappingInBounds computes, and sizeThatFits reads the hull
 * of the same mapping, so a change to either orientation's layout changes the reported size too.
 * The alphas of the two message labels are shared state: updateMessage swaps them, and layout
 * takes the message's height from whichever label visibleMessageLabel picks. Both update methods
 * ask for a new layout once their fade has ended.
 */
#include "screens/ZQEcgMonitorHUDView.h"

#include <algorithm>

#include "platform/graphics/FontRegistry.h"
#include "platform/ui/Application.h"
#include "ui/KVQNavigation.h"
#include "ui/ZQButton.h"
#include "ui/ZQImage.h"
#include "ui/ZQLabel.h"

namespace ritmova {

namespace {

using platform::ui::TextAlignment;

PRJRect& place(PRJMapping& mapping, const std::shared_ptr<platform::ui::View>& view) {
  return mapping[view];
}

}  // namespace

std::shared_ptr<ZQEcgMonitorHUDView> ZQEcgMonitorHUDView::createWithSecondaryButton(
    const std::optional<std::string>& title,
    const std::optional<std::string>& message,
    std::shared_ptr<platform::ui::View> customView,
    const std::optional<std::string>& secondaryButtonTitle,
    TapHandler secondaryButtonTapHandler) {
  return create(title, message, std::move(customView), secondaryButtonTitle, false,
                std::move(secondaryButtonTapHandler));
}

std::shared_ptr<ZQEcgMonitorHUDView> ZQEcgMonitorHUDView::createWithLink(
    const std::optional<std::string>& title,
    const std::optional<std::string>& message,
    std::shared_ptr<platform::ui::View> customView,
    const std::optional<std::string>& linkTitle,
    TapHandler linkTapHandler) {
  return create(title, message, std::move(customView), linkTitle, true, std::move(linkTapHandler));
}

std::shared_ptr<ZQEcgMonitorHUDView> ZQEcgMonitorHUDView::create(
    const std::optional<std::string>& title,
    const std::optional<std::string>& message,
    std::shared_ptr<platform::ui::View> customView,
    const std::optional<std::string>& buttonTitle,
    bool link,
    TapHandler handler) {
  // The constructor is private, so make_shared can't reach it. A shared_ptr has to own the view
  // from the start, because shared_from_this in the update methods depends on it.
  auto view = std::shared_ptr<ZQEcgMonitorHUDView>(new ZQEcgMonitorHUDView());
  view->setBackgroundColor(Color::clear());
  // The shadow set at the end is drawn outside the bounds, so clipping here would cut it off.
  view->setClipsToBounds(false);
  view->secondaryButtonTapHandler = std::move(handler);
  view->compactScreen = ZQisCompactScreen();
  const bool compact = view->compactScreen;

  view->spinnerView = std::make_shared<platform::ui::ActivityIndicatorView>();
  view->spinnerView->color = Color::white(0.5);
  view->spinnerView->setBackgroundColor(Color::clear());
  // Started while still transparent, so updateTitle has only alphas to change when the spinner
  // replaces the title.
  view->spinnerView->startAnimating();
  view->spinnerView->setAlpha(0);
  view->addSubview(view->spinnerView);

  view->titleLabel = compact ? ZQLabel::h2Dark() : ZQLabel::h1Dark();
  view->titleLabel->setBackgroundColor(Color::clear());
  view->titleLabel->setNumberOfLines(0);
  view->titleLabel->setText(title.value_or(""));
  view->addSubview(view->titleLabel);

  // Both labels start with the same message, and the second is made transparent after the loop;
  // updateMessage relies on one label being shown and the other hidden.
  for (auto* label : {&view->messageLabel, &view->messageTwoLabel}) {
    *label = compact ? ZQLabel::smDark() : ZQLabel::mDark();
    (*label)->setBackgroundColor(Color::clear());
    (*label)->setNumberOfLines(0);
    (*label)->setText(message.value_or(""));
    view->addSubview(*label);
  }
  view->messageTwoLabel->setAlpha(0);

  view->customView_ = std::move(customView);
  if (view->customView_)
    view->addSubview(view->customView_);

  // The button belongs to the card and keeps this callback, so holding the card strongly in it
  // would make a cycle that frees neither.
  std::weak_ptr<ZQEcgMonitorHUDView> weak = view;
  auto tapped = [weak](platform::ui::Control&) {
    if (auto self = weak.lock())
      self->helpButtonTapped();
  };
  view->helpButton =
      link ? ZQButtons::buttonWithTitle(buttonTitle.value_or(""),
                                        kvq_imageNamed("black_next_arrow"), true, tapped)
           : ZQButtons::buttonWithTitle(buttonTitle.value_or(""), tapped);
  if (compact)
    view->helpButton->titleLabel()->setFont(platform::graphics::FontRegistry::shared().systemFont(
        10, platform::graphics::SystemFontWeight::bold));
  view->addSubview(view->helpButton);

  view->gradientLayer = std::make_shared<platform::ui::GradientLayer>();
  view->gradientLayer->colors = {Color::white(247.0 / 255), Color::white(234.0 / 255)};
  view->gradientLayer->locations = {0, 1};
  view->gradientLayer->cornerRadius = 32;
  view->gradientLayer->masksToBounds = true;
  // Index 0 puts the gradient beneath the subviews' layers. Its own layer does the masking to the
  // rounded corners, since masking the card's layer would also cut off the shadow.
  view->layer()->insertSublayer(view->gradientLayer, 0);
  // The shadow follows the card's rounded shape.
  view->layer()->cornerRadius = 32;
  view->layer()->shadowColor = Color::black();
  view->layer()->shadowOpacity = 0.4;
  view->layer()->shadowRadius = 8;
  view->layer()->shadowOffset = {4, 4};
  return view;
}

void ZQEcgMonitorHUDView::updateTitle(const std::string& title) {
  const bool spinner = title == ZQEcgMonitorHudViewSpinner;
  std::weak_ptr<ZQEcgMonitorHUDView> weak =
      std::static_pointer_cast<ZQEcgMonitorHUDView>(shared_from_this());
  View::animate(
      0.2,
      [this, spinner] {
        spinnerView->setAlpha(spinner ? 1 : 0);
        titleLabel->setAlpha(spinner ? 0 : 1);
      },
      [weak](bool) {
        if (auto self = weak.lock()) {
          self->setNeedsLayout();
          self->layoutIfNeeded();
        }
      });
}

void ZQEcgMonitorHUDView::updateMessage(const std::string& message) {
  // The label now on show decides the roles, so successive calls alternate between the two. The
  // text is set while the incoming label is still transparent, and the old message isn't seen to
  // change before the fade.
  const bool firstShown = messageLabel->alpha() > 0;
  auto incoming = firstShown ? messageTwoLabel : messageLabel;
  auto outgoing = firstShown ? messageLabel : messageTwoLabel;
  incoming->setText(message);
  std::weak_ptr<ZQEcgMonitorHUDView> weak =
      std::static_pointer_cast<ZQEcgMonitorHUDView>(shared_from_this());
  View::animate(
      0.2,
      [incoming, outgoing] {
        incoming->setAlpha(1);
        outgoing->setAlpha(0);
      },
      [weak](bool) {
        // Layout has to follow the swap, since the message's height and the button's position come
        // from the label that is now visible.
        if (auto self = weak.lock()) {
          self->setNeedsLayout();
          self->layoutIfNeeded();
        }
      });
}

void ZQEcgMonitorHUDView::helpButtonTapped() {
  // Read at the time of the tap, so a handler assigned later takes effect. An empty one makes the
  // tap do nothing, where calling it would throw std::bad_function_call.
  if (secondaryButtonTapHandler)
    secondaryButtonTapHandler();
}

bool ZQEcgMonitorHUDView::isPortrait() const {
  auto orientation = platform::ui::Application::shared().statusBarOrientation();
  return orientation == platform::ui::InterfaceOrientation::portrait ||
         orientation == platform::ui::InterfaceOrientation::portraitUpsideDown;
}

std::shared_ptr<platform::ui::Label> ZQEcgMonitorHUDView::visibleMessageLabel() const {
  return messageLabel->alpha() > 0 ? messageLabel : messageTwoLabel;
}

void ZQEcgMonitorHUDView::layoutSubviews() {
  View::layoutSubviews();
  const Rect b = bounds();
  if (b.isEmpty())
    return;
  // A sublayer isn't resized along with its view, so the gradient has to be given the card's size
  // at each layout.
  gradientLayer->frame = layer()->bounds();
  if (auto mapping = mappingInBounds(b))
    mapping->apply();
}

// Returns null when the toolkit gives no mapping for these bounds; layoutSubviews then applies
// nothing and sizeThatFits reports zero. Although const, it also sets the text alignment of the
// labels and the button, so even measuring has that effect.
std::shared_ptr<PRJMapping> ZQEcgMonitorHUDView::mappingInBounds(const Rect& b) const {
  auto mapping = PRJMapping::mappingWithBounds(b);
  if (!mapping)
    return nullptr;
  if (isPortrait())
    portraitMapping(*mapping, b);
  else
    landscapeMapping(*mapping, b);
  return mapping;
}

void ZQEcgMonitorHUDView::portraitMapping(PRJMapping& mapping, const Rect& b) const {
  const Rect content = b.insetBy(16, verticalMargin());
  const double width = content.width();
  for (auto& label : {titleLabel, messageLabel, messageTwoLabel})
    label->setTextAlignment(TextAlignment::center);
  helpButton->titleLabel()->setTextAlignment(TextAlignment::center);

  PRJRect& title = place(mapping, titleLabel);
  title.setTop(content.minY());
  title.setLeft(content.minX());
  title.setWidth(width);
  title.setHeight(titleLabel->sizeThatFits({width, content.height()}).height);

  PRJRect& spinner = place(mapping, spinnerView);
  spinner.setSize(spinnerView->sizeThatFits(content.size));
  spinner.setCenterX(title.centerX());
  spinner.setBottom(title.bottom());

  // The message takes at least 33.66 points. With the title ending at 40, a text 20 high still
  // runs from 56 to 89.66 and the next item starts at 105.66; a text taller than the minimum uses
  // its own height.
  const double messageHeight =
      std::max(visibleMessageLabel()->sizeThatFits({width, content.height()}).height, 33.66);
  // Both labels get the visible one's height and the same position, so that the old and new texts
  // overlap during a fade.
  for (auto& label : {messageLabel, messageTwoLabel}) {
    PRJRect& message = place(mapping, label);
    message.setTop(title.bottom() + 16);
    message.setLeft(content.minX());
    message.setWidth(width);
    message.setHeight(messageHeight);
  }
  double next = mapping[visibleMessageLabel()].bottom() + 16;
  if (customView_) {
    PRJRect& custom = place(mapping, customView_);
    custom.setSize(customView_->sizeThatFits(content.size));
    custom.setTop(next);
    custom.setCenterX(content.midX());
    next = custom.bottom() + 16;
  }
  PRJRect& button = place(mapping, helpButton);
  button.setSize(helpButton->sizeThatFits(content.size));
  button.setTop(next);
  button.setCenterX(content.midX());
}

void ZQEcgMonitorHUDView::landscapeMapping(PRJMapping& mapping, const Rect& b) const {
  const Rect content = b.insetBy(8, 8);
  for (auto& label : {titleLabel, messageLabel, messageTwoLabel})
    label->setTextAlignment(TextAlignment::left);
  helpButton->titleLabel()->setTextAlignment(TextAlignment::left);

  double columnRight = content.maxX();
  if (customView_) {
    PRJRect& custom = place(mapping, customView_);
    custom.setSize(customView_->sizeThatFits(content.size));
    custom.setCenterY(content.midY());
    // A custom view wider than half the content goes flush right; a narrower one is centred in the
    // right half. With content from 8 to 408, a width of 250 spans 158 to 408 and ends the column
    // at 154, while a width of 150 spans 233 to 383 and ends it at 229.
    if (custom.width() > content.width() / 2)
      custom.setRight(content.maxX());
    else
      custom.setCenterX(content.minX() + 0.75 * content.width());
    columnRight = custom.left() - 4;
  }
  const Rect column(content.minX(), content.minY(), std::max(0.0, columnRight - content.minX()),
                    content.height());
  // Measured against the column, not the full content, since text beside a custom view has less
  // width and may wrap into more lines.
  const Size titleSize = titleLabel->sizeThatFits(column.size);
  const Size messageSize = visibleMessageLabel()->sizeThatFits(column.size);
  const Size buttonSize = helpButton->sizeThatFits(column.size);
  // The stack from the title's top to the button's bottom, laid out from the column's top, is
  // moved down by the column's centre less half its height.
  const double stackHeight = titleSize.height + 16 + messageSize.height + 16 + buttonSize.height;
  const double top = column.minY() + column.midY() - stackHeight / 2;

  PRJRect& title = place(mapping, titleLabel);
  title.setTop(top);
  title.setLeft(column.minX());
  title.setSize(titleSize);
  for (auto& label : {messageLabel, messageTwoLabel}) {
    PRJRect& message = place(mapping, label);
    message.setTop(title.bottom() + 16);
    message.setLeft(column.minX());
    message.setSize(messageSize);
  }
  PRJRect& button = place(mapping, helpButton);
  button.setTop(mapping[visibleMessageLabel()].bottom() + 16);
  // The button centres its title and image, so half its horizontal insets stay free on either
  // side of them (26 points for the link's): it reaches that far left of the column, and what it
  // shows starts at the column's edge.
  const double leading = (helpButton->imageEdgeInsets.left + helpButton->imageEdgeInsets.right +
                          helpButton->titleEdgeInsets.left + helpButton->titleEdgeInsets.right) /
                             2 +
                         helpButton->contentEdgeInsets.left;
  button.setLeft(column.minX() - leading);
  button.setSize(buttonSize);
  PRJRect& spinner = place(mapping, spinnerView);
  spinner.setSize(spinnerView->sizeThatFits(column.size));
  spinner.setLeft(column.minX());
  spinner.setCenterY(title.centerY());
}

Size ZQEcgMonitorHUDView::sizeThatFits(Size size) const {
  auto mapping = mappingInBounds(Rect(0, 0, size.width, size.height));
  if (!mapping)
    return {0, 0};
  const PRJRect hull = mapping->convexHull();
  double height = hull.height() + 2 * verticalMargin();
  // In landscape, a button that ends lower than the custom view gets 16 more points of height:
  // bottoms at 200 and 180 add them, 180 and 200 don't.
  if (!isPortrait() && customView_ &&
      (*mapping)[helpButton].bottom() > (*mapping)[customView_].bottom())
    height += 16;
  return {hull.width(), height};
}

}  // namespace ritmova
