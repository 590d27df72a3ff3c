/*
 * Builds the share sheet's card from the items and the subject set by key, and ends the sheet
 * through finish(), which latches a flag, takes the sheet down if it is presented and then reports
 * the choice. The card's lines are made when the view loads, so a subject set later adds no line.
 */
#include "platform/ui/ActivityViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"

namespace platform::ui {

ActivityViewController::ActivityViewController(std::vector<ActivityItem> activityItems,
                                               std::vector<std::string> applicationActivities)
    : items_(std::move(activityItems)), activities_(std::move(applicationActivities)) {}

std::optional<std::string> ActivityViewController::valueForKey(const std::string& key) const {
  auto found = values_.find(key);
  if (found == values_.end())
    return std::nullopt;
  return found->second;
}

void ActivityViewController::finish(std::optional<std::string> activityType, bool completed) {
  if (finished_)
    return;
  // Set before the dismissal and the completion, so a finish() called from inside the completion
  // returns at once.
  finished_ = true;
  // The closure shares ownership, so the controller and its handler are still there when the
  // dismissal ends.
  auto keep = shared_from_this();
  auto done = [keep, activityType = std::move(activityType), completed] {
    auto* self = static_cast<ActivityViewController*>(keep.get());
    if (self->completionWithItemsHandler)
      self->completionWithItemsHandler(activityType, completed);
  };
  if (presentingViewController())
    dismiss(true, done);
  else
    done();
}

void ActivityViewController::loadView() {
  const Rect screen = Screen::main().bounds();
  auto root = std::make_shared<View>(screen);
  root->setBackgroundColor(Color::white(0, 0.4));
  // The fixed 64 holds the 16 above the first line and room for a subject line of 28; three items
  // give 148.
  const double height = 64 + 28.0 * static_cast<double>(items_.size());
  auto card = std::make_shared<View>(
      Rect(8, screen.size.height - height - 8, screen.size.width - 16, height));
  card->setBackgroundColor(Color::white(0.97));
  card->layer()->cornerRadius = 13;
  root->addSubview(card);
  double y = 16;
  auto line = [&](const std::string& text) {
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFrame(Rect(16, y, card->frame().size.width - 32, 24));
    card->addSubview(label);
    y += 28;
  };
  if (auto subject = valueForKey("Subject"))
    line(*subject);
  for (const auto& item : items_)
    if (!item.value.empty())
      line(item.value);
  setView(root);
}

}  // namespace platform::ui
