// MessagePresenter and MessageView: banners and pop-ups shown over the app in a window of their
// own level. A message shows with a configuration: where (top, centre, bottom), for how long (a
// duration on the clock, or until hidden), over a dimmed background or not, and whether a tap on
// it (or on the dimmed background) hides it. One message shows at a time; others wait their turn
// in order. hide() takes down the current message (the next one then shows), hideAll() takes it
// down and drops the waiting ones. Screens derive their message views from MessageView. When the
// presenter lets a view go (hidden, or dropped from the waiting line), it calls the view's
// didEndPresentation() once, after its own bookkeeping.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {

enum class MessagePosition { top = 0, center = 1, bottom = 2 };

class MessageView : public View {
 public:
  using View::View;
  // The message's identity: a message with the same id as the one shown is not queued again.
  std::string id;

  // The container laid around the content: the first subview, made on first use, across the
  // message's width from its top. Its height is its own active height constraint (the last one
  // added) when it has one, else the message's. A container with a height of its own sets the
  // message's height when it is shown, as its constraints would, whatever frame the message was
  // made with; a message without one keeps its frame's height (what fits when it has none).
  const std::shared_ptr<View>& backgroundView();
  // The container's own height, when it has one.
  std::optional<double> backgroundHeight() const;
  void layoutSubviews() override;
  Size sizeThatFits(Size size) const override;
  // Called when whatever showed the view (the presenter, or another host of message views) lets
  // it go.
  virtual void didEndPresentation() {}
  // A message that answers taps on the dimmed background it is shown over: the presenter then
  // calls dimmedBackgroundTapped() on each (before it hides the message when its configuration
  // says so). Otherwise such a tap does nothing but what the configuration says.
  virtual bool wantsDimmedBackgroundTaps() const { return false; }
  virtual void dimmedBackgroundTapped() {}
  // A message that sizes itself after it is shown takes its new height here and keeps the place
  // the presenter gave it, as a message held by constraints does: the same centre when centred,
  // the same bottom edge at the bottom, the same top edge at the top.
  void setHeightKeepingPlace(double height);

 private:
  friend class MessagePresenter;
  std::shared_ptr<View> backgroundView_;
  MessagePosition placedBy_ = MessagePosition::top;
};

struct MessageConfig {
  MessagePosition position = MessagePosition::top;
  // nullopt: shown until hidden.
  std::optional<double> duration = 2.0;
  bool dimBackground = false;
  // The dimmed background's colour and alpha (black at 0.5 when not given).
  std::optional<graphics::Color> dimColor = {};
  double dimAlpha = 0.5;
  bool tapToHide = true;
  bool dimTapHides = false;
  // A drag on the message hides it.
  bool swipeToHide = false;
  // Whether the screen the presenter hosts the message in may rotate.
  bool shouldAutorotate = true;
  double windowLevel = WindowLevel::statusBar;
  std::function<void()> didHide = {};
};

class MessagePresenter {
 public:
  static MessagePresenter& shared();

  void show(std::shared_ptr<MessageView> view, MessageConfig config = {});
  void hide();
  void hideAll();
  std::shared_ptr<MessageView> current() const { return current_ ? current_->view : nullptr; }
  size_t waiting() const { return queue_.size(); }
  // The window messages show in while one is shown.
  std::shared_ptr<Window> window() const { return window_; }

  void reset();

 private:
  struct Entry {
    std::shared_ptr<MessageView> view;
    MessageConfig config;
    uint64_t serial = 0;
  };
  MessagePresenter() = default;
  void present(Entry entry);

  std::optional<Entry> current_;
  std::deque<Entry> queue_;
  std::shared_ptr<Window> window_;
  uint64_t serial_ = 0;
};

}  // namespace platform::ui
