#include "platform/ui/AlertController.h"

#include <algorithm>

#include "platform/graphics/FontRegistry.h"
#include "platform/testing/Reset.h"
#include "platform/ui/ContainerView.h"
#include "platform/ui/Screen.h"

namespace platform::ui {

namespace alertrotation {
AlertController::RotationRule& rule() {
  static auto* made = [] {
    auto* r = new AlertController::RotationRule();
    platform::testing::registerReset("ui.AlertController.rotation",
                                     [r] { *r = AlertController::RotationRule(); });
    return r;
  }();
  return *made;
}
}  // namespace alertrotation

void AlertController::setRotationRule(RotationRule rule) {
  alertrotation::rule() = std::move(rule);
}

bool AlertController::shouldAutorotate() {
  const auto& rule = alertrotation::rule();
  return rule.shouldAutorotate ? rule.shouldAutorotate() : ViewController::shouldAutorotate();
}

InterfaceOrientationMask AlertController::supportedInterfaceOrientations() {
  const auto& rule = alertrotation::rule();
  return rule.supportedInterfaceOrientations ? rule.supportedInterfaceOrientations()
                                             : ViewController::supportedInterfaceOrientations();
}

AlertController::AlertController() {
  modalPresentationStyle = ModalPresentationStyle::custom;
}

std::shared_ptr<AlertController> AlertController::create(std::string title,
                                                         std::string message,
                                                         AlertControllerStyle style) {
  auto a = std::make_shared<AlertController>();
  a->setTitle(std::move(title));
  a->message = std::move(message);
  a->preferredStyle = style;
  return a;
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
  if (action)
    actions_.push_back(std::move(action));
}

void AlertController::addTextField(std::function<void(TextField&)> configure) {
  auto f = std::make_shared<TextField>();
  if (configure)
    configure(*f);
  textFields_.push_back(std::move(f));
}

std::shared_ptr<Button> AlertController::buttonForAction(const AlertAction* action) {
  loadViewIfNeeded();
  for (size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i].get() == action)
      return buttons_[i];
  return nullptr;
}

void AlertController::loadView() {
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto root = std::make_shared<ContainerView>(Screen::main().bounds(), [weak] {
    if (auto self = weak.lock())
      static_cast<AlertController*>(self.get())->layoutCard();
  });
  root->setBackgroundColor(Color::white(0, 0.4));
  setView(root);
  card_ = std::make_shared<View>();
  card_->setBackgroundColor(Color::white(0.97));
  card_->layer()->cornerRadius = 13;
  card_->setClipsToBounds(true);
  root->addSubview(card_);
  auto& fonts = graphics::FontRegistry::shared();
  titleLabel_ = std::make_shared<Label>();
  titleLabel_->setFont(fonts.systemFont(17, graphics::SystemFontWeight::semibold));
  titleLabel_->setTextAlignment(TextAlignment::center);
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setText(title());
  messageLabel_ = std::make_shared<Label>();
  messageLabel_->setFont(fonts.systemFont(13));
  messageLabel_->setTextAlignment(TextAlignment::center);
  messageLabel_->setNumberOfLines(0);
  messageLabel_->setText(message);
  card_->addSubview(titleLabel_);
  card_->addSubview(messageLabel_);
  for (auto& f : textFields_) {
    f->setBackgroundColor(Color::whiteColor());
    card_->addSubview(f);
  }
  for (auto& a : actions_) {
    auto b = std::make_shared<Button>();
    b->setTitle(a->title());
    if (a->style() == AlertActionStyle::destructive)
      b->setTitleColor(Color::rgba(1, 0.23, 0.19));
    if (a->style() == AlertActionStyle::cancel || a == preferredAction)
      b->titleLabel()->setFont(fonts.systemFont(17, graphics::SystemFontWeight::semibold));
    else
      b->titleLabel()->setFont(fonts.systemFont(17));
    b->setEnabled(a->isEnabled);
    b->accessibilityLabel = a->title();
    std::weak_ptr<AlertAction> wa = a;
    b->addTarget(ControlEvent::touchUpInside, [weak, wa](Control&) {
      auto self = weak.lock();
      auto action = wa.lock();
      if (self && action)
        static_cast<AlertController*>(self.get())->tapped(action);
    });
    buttons_.push_back(b);
    card_->addSubview(b);
  }
}

void AlertController::layoutCard() {
  Rect b = view()->bounds();
  double width = preferredStyle == AlertControllerStyle::alert ? 270 : b.size.width - 16;
  // An action sheet anchored as a popover: a popover's width, below the anchor.
  const std::optional<Rect> anchor = popoverSourceRect();
  if (anchor)
    width = std::min(304.0, b.size.width - 16);
  double y = 20;
  auto placeLabel = [&](const std::shared_ptr<Label>& l) {
    if (l->text().empty()) {
      l->setFrame(Rect());
      return;
    }
    l->setFrame(Rect(16, y, width - 32, 0));
    Size s = l->sizeThatFits({width - 32, 0});
    l->setFrame(Rect(16, y, width - 32, s.height));
    y += s.height + 4;
  };
  placeLabel(titleLabel_);
  placeLabel(messageLabel_);
  y += 12;
  for (auto& f : textFields_) {
    f->setFrame(Rect(16, y, width - 32, 28));
    y += 32;
  }
  bool sideBySide = preferredStyle == AlertControllerStyle::alert && buttons_.size() == 2;
  if (sideBySide) {
    buttons_[0]->setFrame(Rect(0, y, width / 2, 44));
    buttons_[1]->setFrame(Rect(width / 2, y, width / 2, 44));
    y += 44;
  } else {
    for (auto& btn : buttons_) {
      btn->setFrame(Rect(0, y, width, 44));
      y += 44;
    }
  }
  double x = (b.size.width - width) / 2;
  double top = preferredStyle == AlertControllerStyle::alert ? (b.size.height - y) / 2
                                                             : b.size.height - y - 8;
  if (anchor) {
    x = std::clamp(anchor->origin.x + anchor->size.width / 2 - width / 2, 8.0,
                   std::max(8.0, b.size.width - width - 8));
    top = anchor->origin.y + anchor->size.height + 13;
    view()->setBackgroundColor(Color::clear());
  }
  card_->setFrame(Rect(x, top, width, y));
}

// --- Popover anchor
std::optional<Rect> AlertController::popoverSourceRect() {
  if (preferredStyle != AlertControllerStyle::actionSheet ||
      modalPresentationStyle != ModalPresentationStyle::popover || !popoverAnchor ||
      (popoverAnchor->permittedArrowDirections & PopoverArrowDirection::up) == 0)
    return std::nullopt;
  auto source = popoverAnchor->sourceView.lock();
  if (!source || !source->window())
    return std::nullopt;
  return source->convertRectTo(popoverAnchor->sourceRect, view().get());
}
// --- End of the popover anchor

void AlertController::tapped(const std::shared_ptr<AlertAction>& action) {
  if (handled_ || !action->isEnabled)
    return;
  handled_ = true;
  auto keep = shared_from_this();
  dismiss(true, [action] {
    if (action->handler())
      action->handler()(*action);
  });
}

}  // namespace platform::ui
