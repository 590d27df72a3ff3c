// NavigationItem and BarButtonItem: what a screen shows in the navigation bar while it is on top
// (title or title view, left and right bar buttons, whether the back button is hidden), and the
// tab-bar item a screen shows in a tab bar.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UiTypes.h"

namespace platform::ui {

class View;

enum class BarButtonItemStyle { plain = 0, bordered = 1, done = 2 };

class BarButtonItem {
 public:
  BarButtonItem() = default;
  BarButtonItem(std::string title, std::function<void(BarButtonItem&)> action)
      : title(std::move(title)), action(std::move(action)) {}

  std::string title;
  std::optional<Image> image;
  BarButtonItemStyle style = BarButtonItemStyle::plain;
  std::optional<Color> tintColor;
  bool isEnabled = true;
  int tag = 0;
  std::string accessibilityLabel;
  std::shared_ptr<View> customView;
  // Font and colour of the title for each state.
  std::map<ControlState, graphics::TextAttributes> titleTextAttributes;
  std::function<void(BarButtonItem&)> action;
};

class NavigationItem {
 public:
  std::string title;
  std::shared_ptr<View> titleView;
  std::vector<std::shared_ptr<BarButtonItem>> leftBarButtonItems;
  std::vector<std::shared_ptr<BarButtonItem>> rightBarButtonItems;
  std::shared_ptr<BarButtonItem> backBarButtonItem;
  bool hidesBackButton = false;

  std::shared_ptr<BarButtonItem> leftBarButtonItem() const {
    return leftBarButtonItems.empty() ? nullptr : leftBarButtonItems.front();
  }
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    leftBarButtonItems.clear();
    if (item)
      leftBarButtonItems.push_back(std::move(item));
  }
  std::shared_ptr<BarButtonItem> rightBarButtonItem() const {
    return rightBarButtonItems.empty() ? nullptr : rightBarButtonItems.front();
  }
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    rightBarButtonItems.clear();
    if (item)
      rightBarButtonItems.push_back(std::move(item));
  }
};

struct TabBarItem {
  std::string title;
  std::optional<Image> image;
  std::optional<Image> selectedImage;
  int tag = 0;
  std::optional<std::string> badgeValue;
  bool isEnabled = true;
  // Font and colour of the title for each state.
  std::map<ControlState, graphics::TextAttributes> titleTextAttributes;
};

}  // namespace platform::ui
