/*
 * Builds an alert or action sheet from its texts, fields and actions and lays it out by hand.
 * loadView() makes the labels and one button per action; layoutCard() then measures and places
 * them, asking popoverSourceRect() whether the sheet hangs below an anchor. Actions and buttons
 * are paired by index, which the layout and buttonForAction() both rely on. A tap goes to
 * tapped(), which latches, dismisses and then runs the handler. The rotation rule is one static
 * object shared by the alerts.
 */
#include "platform/ui/AlertController.h"

#include <algorithm>

#include "platform/graphics/FontRegistry.h"
#include "platform/testing/Reset.h"
#include "platform/ui/ContainerView.h"
#include "platform/ui/Screen.h"

namespace platform::ui {

namespace alertrotation {
AlertController::RotationRule& rule() {
  // The rule is made on first use and kept for the life of the process, so its reset is registered
  // once. The reset assigns an empty rule in place, which keeps the captured pointer and returned
  // references valid.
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
  // Each half of the rule is tested separately: a rule that sets just the orientations leaves this
  // answer to the base class.
  return rule.shouldAutorotate ? rule.shouldAutorotate() : ViewController::shouldAutorotate();
}

InterfaceOrientationMask AlertController::supportedInterfaceOrientations() {
  const auto& rule = alertrotation::rule();
  return rule.supportedInterfaceOrientations ? rule.supportedInterfaceOrientations()
                                             : ViewController::supportedInterfaceOrientations();
}

AlertController::AlertController() {
  // An anchor has no effect under this style; the caller has to switch to popover for
  // popoverSourceRect() to use it.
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
  // The buttons are made in loadView(), so the view has to be loaded before the index of an action
  // can be used to find its button.
  loadViewIfNeeded();
  for (size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i].get() == action)
      return buttons_[i];
  return nullptr;
}

void AlertController::loadView() {
  // The controller owns the root view and the root owns this callback, so a strong reference here
  // would form a cycle.
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto root = std::make_shared<ContainerView>(Screen::main().bounds(), [weak] {
    if (auto self = weak.lock())
      static_cast<AlertController*>(self.get())->layoutCard();
  });
  root->setBackgroundColor(Color::white(0, 0.4));
  setView(root);
  auto makeCard = [&root] {
    auto card = std::make_shared<View>();
    card->setBackgroundColor(Color::white(0.97));
    card->layer()->cornerRadius = 13;
    card->setClipsToBounds(true);
    root->addSubview(card);
    return card;
  };
  card_ = makeCard();
  cancelCard_ = makeCard();
  cancelCard_->setHidden(true);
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
    // The same heavier font marks a cancel action and the preferred one; preferredAction is read
    // here, so it has to be set before the view loads.
    if (a->style() == AlertActionStyle::cancel || a == preferredAction)
      b->titleLabel()->setFont(fonts.systemFont(17, graphics::SystemFontWeight::semibold));
    else
      b->titleLabel()->setFont(fonts.systemFont(17));
    // The button copies the enabled state at load time; tapped() reads the action's own flag again
    // when the tap arrives.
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

// Works from top to bottom with y as the running height of the card's content, so the card's own
// frame can be set only after the rows are placed. Every pass recomputes all frames from the
// current bounds.
void AlertController::layoutCard() {
  Rect b = view()->bounds();
  const bool sheet = preferredStyle == AlertControllerStyle::actionSheet;
  double width = sheet ? b.size.width - 16 : 270;
  // An action sheet anchored as a popover: a popover's width, below the anchor.
  const std::optional<Rect> anchor = popoverSourceRect();
  if (anchor)
    width = std::min(304.0, b.size.width - 16);
  // A sheet's rows are taller than an alert's; at the foot of the screen its cancel action stands
  // apart in a card of its own.
  const double rowHeight = sheet ? 57 : 44;
  std::shared_ptr<Button> cancel;
  // With several cancel actions the last one gets the separate card and the earlier ones stay as
  // ordinary rows. In an alert or an anchored sheet cancel stays null and no row is skipped.
  if (sheet && !anchor)
    for (size_t i = 0; i < actions_.size(); ++i)
      if (actions_[i]->style() == AlertActionStyle::cancel)
        cancel = buttons_[i];
  // Layout can run many times, so the lines of the last pass are taken out first; otherwise they
  // would pile up at old positions.
  for (auto& line : separators_)
    line->removeFromSuperview();
  separators_.clear();
  auto hairline = [&](const std::shared_ptr<View>& card, Rect frame) {
    auto line = std::make_shared<View>(frame);
    line->setBackgroundColor(Color::white(0.24, 0.29));
    card->addSubview(line);
    separators_.push_back(line);
  };
  // A header only where there is a title, a message or a field to show: a sheet of actions alone
  // starts with its first row.
  const bool header =
      !titleLabel_->text().empty() || !messageLabel_->text().empty() || !textFields_.empty();
  double y = header || !sheet ? 20 : 0;
  auto placeLabel = [&](const std::shared_ptr<Label>& l) {
    // An empty label gets an empty frame and leaves y alone, so it adds no gap.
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
  if (header || !sheet)
    y += 12;
  for (auto& f : textFields_) {
    f->setFrame(Rect(16, y, width - 32, 28));
    y += 32;
  }
  // One device pixel in points: a scale of 2 gives 0.5. The inner max keeps the divisor at 1 or
  // more.
  const double line = 1.0 / std::max(1.0, Screen::main().scale());
  // Exactly two buttons in an alert share a row, 135 points each; any other number is stacked.
  bool sideBySide = !sheet && buttons_.size() == 2;
  if (sideBySide) {
    buttons_[0]->setFrame(Rect(0, y, width / 2, rowHeight));
    buttons_[1]->setFrame(Rect(width / 2, y, width / 2, rowHeight));
    hairline(card_, Rect(0, y, width, line));
    hairline(card_, Rect(width / 2, y, line, rowHeight));
    y += rowHeight;
  } else {
    bool first = true;
    for (auto& btn : buttons_) {
      if (btn == cancel)
        continue;
      // A button may still be in the cancel card from an earlier pass made without an anchor, so
      // it is put into the main card again.
      card_->addSubview(btn);
      if (!first || header || !sheet)
        hairline(card_, Rect(0, y, width, line));
      first = false;
      btn->setFrame(Rect(0, y, width, rowHeight));
      y += rowHeight;
    }
  }
  double x = (b.size.width - width) / 2;
  const double cancelRoom = cancel ? rowHeight + 8 : 0;
  // A sheet stands 8 above the bottom edge, and an alert is centred. For a sheet with two plain
  // rows, no header and a cancel action in a view 667 high, y is 114 and cancelRoom 65, so top is
  // 480; the cancel card then runs from 602 to 659.
  double top = sheet ? b.size.height - y - 8 - cancelRoom : (b.size.height - y) / 2;
  if (anchor) {
    // Centres the card under the anchor but keeps it 8 from the sides. In a view 768 wide, an
    // anchor at 700 and 40 wide asks for 568 and gets 456. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp requires.
    x = std::clamp(anchor->origin.x + anchor->size.width / 2 - width / 2, 8.0,
                   std::max(8.0, b.size.width - width - 8));
    top = anchor->origin.y + anchor->size.height + 13;
    view()->setBackgroundColor(Color::clear());
  }
  card_->setFrame(Rect(x, top, width, y));
  cancelCard_->setHidden(!cancel);
  if (cancel) {
    cancelCard_->addSubview(cancel);
    cancel->setFrame(Rect(0, 0, width, rowHeight));
    cancelCard_->setFrame(Rect(x, top + y + 8, width, rowHeight));
  }
}

// --- Popover anchor
std::optional<Rect> AlertController::popoverSourceRect() {
  // The default arrow mask contains up, so an anchor with untouched directions passes. Failing any
  // of these tests sends layoutCard() back to the bottom-of-screen placement.
  if (preferredStyle != AlertControllerStyle::actionSheet ||
      modalPresentationStyle != ModalPresentationStyle::popover || !popoverAnchor ||
      (popoverAnchor->permittedArrowDirections & PopoverArrowDirection::up) == 0)
    return std::nullopt;
  auto source = popoverAnchor->sourceView.lock();
  // The source is held weakly and may be gone; outside a window it has no place on screen to
  // convert from.
  if (!source || !source->window())
    return std::nullopt;
  return source->convertRectTo(popoverAnchor->sourceRect, view().get());
}
// --- End of the popover anchor

void AlertController::tapped(const std::shared_ptr<AlertAction>& action) {
  if (handled_ || !action->isEnabled)
    return;
  // Latched before the dismissal starts, so a second tap on this or another button while the alert
  // goes down is ignored.
  handled_ = true;
  auto keep = shared_from_this();
  // The closure shares ownership of the action, so its handler can still run after the alert has
  // let go of it.
  dismiss(true, [action] {
    if (action->handler())
      action->handler()(*action);
  });
}

}  // namespace platform::ui
