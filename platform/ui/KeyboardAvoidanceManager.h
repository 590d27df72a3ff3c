// KeyboardAvoidanceManager: the keyboard-avoidance manager the app turns on at launch. While it is
// on, a text field or text view that starts editing with the keyboard inside a scroll view makes
// that scroll view able to scroll its whole content above the keyboard (its bottom inset grows by
// the part of it the keyboard covers) and scrolls the field into sight,
// keyboardDistanceFromTextField points clear of the keyboard. When the editing ends the inset it
// added goes again (unless the screen has set an inset of its own meanwhile) and the content
// scrolls back to where it stood (unless it has been scrolled since). A scroll view whose screen
// already keeps room for the keyboard (an inset at least as high as the part covered) keeps its
// inset, and one whose screen makes room for the keyboard itself (it changes the scroll view's
// insets as the keyboard shows) is left to its screen.
#pragma once

#include <memory>

namespace platform::ui {

class View;
class ScrollView;

class KeyboardAvoidanceManager {
 public:
  static KeyboardAvoidanceManager& shared() {
    static auto* m = new KeyboardAvoidanceManager();
    return *m;
  }
  bool enable = false;
  bool enableAutoToolbar = true;
  bool shouldResignOnTouchOutside = false;
  double keyboardDistanceFromTextField = 10;

  // Called by a text field or text view about to show the keyboard (before the keyboard's
  // notification), once it began editing with it, and once it ended editing.
  void editingWillBegin(View& field);
  void editingBegan(View& field);
  void editingEnded(View& field);

 private:
  std::weak_ptr<ScrollView> adjusted_, scrolled_;
  double insetBefore_ = 0;
  double insetSet_ = 0;
  double offsetBefore_ = 0;
  double offsetSet_ = 0;
  std::weak_ptr<ScrollView> watched_;
  double topBefore_ = 0;
  double bottomBefore_ = 0;
};

}  // namespace platform::ui
