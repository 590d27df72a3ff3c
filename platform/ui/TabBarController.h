// TabBarController: screens side by side behind a tab bar; the selected one is shown and gets the
// appearance calls. Items carry title, images, tag, badge and an enabled flag. With more than five
// screens, the fifth tab is "More", a list of the rest; choosing one of them selects it.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

class TabBarController;

class TabBarControllerDelegate {
 public:
  virtual ~TabBarControllerDelegate() = default;
  virtual bool shouldSelect(TabBarController&, ViewController&) { return true; }
  virtual void didSelect(TabBarController&, ViewController&) {}
};

class TabBarController : public ViewController {
 public:
  static constexpr double tabBarHeight = 49;
  static constexpr size_t maximumVisibleTabs = 5;
  // The lines every item of a bar is drawn on, from the top of its slot: the middle of its
  // picture and the baseline of its title. Items of one bar share both, whatever their picture's
  // size or their title's font.
  static constexpr double itemPictureLine = 18;
  static constexpr double itemTitleBaseline = 44;
  // The picture's frame in a slot: centred across it, its middle on the picture line.
  static Rect itemPictureFrame(const Rect& slot, Size picture);
  // A one-line title label's frame in a slot: as wide as the slot and one line of the font high,
  // so that its text's baseline lies on the title line.
  static Rect itemTitleFrame(const Rect& slot, const Font& font);

  void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated);
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
  size_t selectedIndex() const { return selected_; }
  // Selects by code (no delegate calls).
  void setSelectedIndex(size_t index);
  std::shared_ptr<ViewController> selectedViewController() const;
  // Tabs shown in the bar: the first four and "More" when there are more than five.
  bool hasMoreTab() const { return tabs_.size() > maximumVisibleTabs; }
  // The screens listed under "More".
  std::vector<std::shared_ptr<ViewController>> moreViewControllers() const;
  // The More list (a table of the screens under "More", titled by their items), once shown.
  std::shared_ptr<ViewController> moreListViewController() const { return moreList_; }
  bool isShowingMoreList() const { return shown_ && shown_ == moreList_; }
  // A person's choice of the row-th screen of the More list; false when out of range.
  bool userSelectFromMoreList(size_t row);
  // A person's tap on the bar's item at `index` (the More item is index 4 when shown); false
  // when the item is disabled or the delegate refused.
  bool userSelectTab(size_t index);
  void setDelegate(std::weak_ptr<TabBarControllerDelegate> d) { delegate_ = std::move(d); }
  // A value of the bar whose change lays the bar and the shown screen out again.
  template <class T>
  class BarValue {
   public:
    BarValue(TabBarController& owner, T value) : owner_(owner), value_(value) {}
    BarValue(const BarValue&) = delete;
    BarValue& operator=(const BarValue&) = delete;
    BarValue& operator=(T value) {
      if (value == value_)
        return *this;
      value_ = value;
      if (owner_.isViewLoaded())
        owner_.view()->setNeedsLayout();
      return *this;
    }
    operator T() const { return value_; }

   private:
    TabBarController& owner_;
    T value_;
  };
  // Whether the bar is hidden, the shown screen taking its room.
  BarValue<bool> isTabBarHidden{*this, false};
  // The bar's opacity: at 0 it is not seen, though it keeps its room.
  BarValue<double> tabBarAlpha{*this, 1.0};

  void loadView() override;
  // The height the bar takes at the screen's foot, the home indicator's area included: the
  // shown screen ends above it. The platform's bar by default; a subclass that draws its own bar
  // gives that bar's height.
  virtual double tabBarRoom() const;
  // The selected screen's answer.
  bool prefersStatusBarHidden() override;
  std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;

 private:
  void show(size_t index);
  void showChild(const std::shared_ptr<ViewController>& now);
  void layoutContainer();

  std::vector<std::shared_ptr<ViewController>> tabs_;
  size_t selected_ = 0;
  std::weak_ptr<TabBarControllerDelegate> delegate_;
  std::shared_ptr<ViewController> moreList_;
  std::shared_ptr<ViewController> shown_;
};

}  // namespace platform::ui
