/*
 * Announces the keyboard with begin and end frames, and keeps the edited field in sight inside its
 * scroll view. editingWillBegin notes the insets before the notification goes out, editingBegan
 * compares them to see whether the screen made room itself, and if not raises the bottom inset and
 * scrolls. editingEnded then undoes what nobody else has changed. The scroll views are held weakly
 * between these calls, so one destroyed meanwhile is skipped.
 */
#include "platform/ui/Keyboard.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/KeyboardAvoidanceManager.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace platform::ui {

double keyboardHeight() {
  return 291;
}

Value keyboardFrameValue(const graphics::Rect& frame) {
  return Value(Dictionary{{"x", Value(frame.origin.x)},
                          {"y", Value(frame.origin.y)},
                          {"width", Value(frame.size.width)},
                          {"height", Value(frame.size.height)}});
}

std::optional<graphics::Rect> keyboardFrame(const Value& userInfo, const std::string& key) {
  const Value frame = userInfo[key];
  if (!frame.isDictionary())
    return std::nullopt;
  // One missing or non-numeric part rejects the whole frame, so a caller gets four numbers or
  // nullopt.
  for (const char* part : {"x", "y", "width", "height"})
    if (!frame[part].isNumber())
      return std::nullopt;
  return graphics::Rect(frame["x"].doubleValue(), frame["y"].doubleValue(),
                        frame["width"].doubleValue(), frame["height"].doubleValue());
}

void postKeyboardNotification(bool willShow) {
  const graphics::Rect screen = Screen::main().bounds();
  const double height = keyboardHeight();
  // The same band just below the screen's edge: on a screen 800 high it starts at 800 when hidden
  // and at 509 when shown. Hiding swaps the begin and end frames.
  const graphics::Rect hidden(0, screen.size.height, screen.size.width, height);
  const graphics::Rect shown(0, screen.size.height - height, screen.size.width, height);
  Dictionary userInfo{
      {keyboardFrameBeginUserInfoKey, keyboardFrameValue(willShow ? hidden : shown)},
      {keyboardFrameEndUserInfoKey, keyboardFrameValue(willShow ? shown : hidden)}};
  NotificationCenter::defaultCenter().post(
      willShow ? keyboardWillShowNotification : keyboardWillHideNotification, Value(),
      Value(std::move(userInfo)));
}

}  // namespace platform::ui

namespace platform::ui {

namespace {

// The nearest scroll view that holds `field` (a text view is one itself: the one around it).
std::shared_ptr<ScrollView> scrollViewAround(View& field) {
  for (auto v = field.superview(); v; v = v->superview())
    if (auto scroll = std::dynamic_pointer_cast<ScrollView>(v))
      return scroll;
  return nullptr;
}

}  // namespace

void KeyboardAvoidanceManager::editingWillBegin(View& field) {
  // Cleared first, so a field outside a scroll view leaves no earlier record to compare with.
  watched_.reset();
  if (auto scroll = scrollViewAround(field)) {
    watched_ = scroll;
    topBefore_ = scroll->contentInset.top;
    bottomBefore_ = scroll->contentInset.bottom;
  }
}

void KeyboardAvoidanceManager::editingBegan(View& field) {
  auto watched = watched_.lock();
  // The record serves one editing start, and is dropped even when an early return follows.
  watched_.reset();
  if (!enable || !field.window())
    return;
  auto scroll = scrollViewAround(field);
  if (!scroll)
    return;
  // The screen answered the keyboard's notification with insets of its own.
  if (watched == scroll && (std::abs(scroll->contentInset.top - topBefore_) > 0.5 ||
                            std::abs(scroll->contentInset.bottom - bottomBefore_) > 0.5))
    return;
  const graphics::Rect screen = Screen::main().bounds();
  const double keyboardTop = screen.maxY() - keyboardHeight();
  const graphics::Rect frame = scroll->convertRectTo(scroll->bounds(), nullptr);
  // A scroll view ending at 700 with the keyboard's top at 509 has 191 covered. One that ends
  // above the keyboard gives 0, and the result never exceeds the view's own height.
  const double covered = std::min(frame.size.height, std::max(0.0, frame.maxY() - keyboardTop));
  if (covered <= 0)
    return;
  if (scroll->contentInset.bottom < covered) {
    adjusted_ = scroll;
    // Both insets are kept: the old one to restore, the new one to tell later whether it is still
    // in place.
    insetBefore_ = scroll->contentInset.bottom;
    insetSet_ = covered;
    scroll->contentInset.bottom = covered;
  }
  // The field's place in the content, brought between the top and the keyboard's edge.
  const graphics::Rect place = field.convertRectTo(field.bounds(), scroll.get());
  const graphics::Point offset = scroll->contentOffset();
  const double shown = scroll->bounds().size.height - covered;
  double y = offset.y;
  // With 300 points shown, offset 0 and a field from 400 to 440, a distance of 10 moves y to 150.
  if (place.maxY() + keyboardDistanceFromTextField > offset.y + shown)
    y = place.maxY() + keyboardDistanceFromTextField - shown;
  // Checked last so that the top of a field too tall for the space wins over its bottom.
  if (place.minY() < y)
    y = place.minY();
  // The outer max keeps this limit from falling below the top one when the content is short, as
  // std::clamp requires.
  const double most = std::max(
      -scroll->contentInset.top,
      scroll->contentSize().height + scroll->contentInset.bottom - scroll->bounds().size.height);
  y = std::clamp(y, -scroll->contentInset.top, most);
  scrolled_.reset();
  // Moves of half a point or less are neither made nor recorded, so there is nothing to scroll
  // back afterwards.
  if (std::abs(y - offset.y) > 0.5) {
    scrolled_ = scroll;
    offsetBefore_ = offset.y;
    offsetSet_ = y;
    scroll->setContentOffset({offset.x, y}, true);
  }
}

void KeyboardAvoidanceManager::editingEnded(View&) {
  // An offset that no longer matches the one set here means the content has scrolled since, and it
  // is left where it is.
  if (auto moved = scrolled_.lock();
      moved && std::abs(moved->contentOffset().y - offsetSet_) <= 0.5)
    moved->setContentOffset({moved->contentOffset().x, offsetBefore_}, true);
  scrolled_.reset();
  auto scroll = adjusted_.lock();
  adjusted_.reset();
  if (!scroll || std::abs(scroll->contentInset.bottom - insetSet_) > 0.5)
    return;
  scroll->contentInset.bottom = insetBefore_;
  // Content scrolled into the room the keyboard took comes back to the content's end.
  const double most = std::max(
      -scroll->contentInset.top,
      scroll->contentSize().height + scroll->contentInset.bottom - scroll->bounds().size.height);
  const graphics::Point offset = scroll->contentOffset();
  // With content 1000 high in a view of 600, dropping an inset of 191 to 0 lowers the limit from
  // 591 to 400, so an offset of 500 goes back to 400.
  if (offset.y > most + 0.5)
    scroll->setContentOffset({offset.x, most}, true);
}

}  // namespace platform::ui
