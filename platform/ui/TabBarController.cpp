/*
 * Swaps child screens in and out of one container view. The selected index and the screen on
 * display are kept apart, because the More list can be on display while the index still names the
 * last chosen tab. Taps ask the delegate first and then join the path that code uses, ending in
 * showChild, which swaps the views between the begin and end appearance calls. A screen chosen
 * before the view loads is only recorded, and loadView puts it in.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/ContainerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {
// The More list: one row for each screen beyond the fourth, titled by its tab item.
class MoreList : public ViewController, public TableViewDataSource, public TableViewDelegate {
 public:
  std::weak_ptr<ViewController> owner;
  std::shared_ptr<TableView> table;

  TabBarController* tabs() const { return static_cast<TabBarController*>(owner.lock().get()); }
  void viewDidLoad() override {
    table = std::make_shared<TableView>(view()->bounds());
    table->setAutoresizingMask(flexibleWidth | flexibleHeight);
    table->registerCell("MoreCell", [] { return std::make_shared<TableViewCell>(); });
    view()->addSubview(table);
    // One object serves as both data source and delegate; the table takes weak pointers, so the
    // list is not kept alive by its own table.
    auto self = std::static_pointer_cast<MoreList>(shared_from_this());
    table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
  }
  int numberOfRowsInSection(TableView&, int) override {
    auto* t = tabs();
    return t ? static_cast<int>(t->moreViewControllers().size()) : 0;
  }
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& tv, IndexPath ip) override {
    auto cell = tv.dequeueReusableCell("MoreCell", ip);
    auto list = tabs()->moreViewControllers();
    cell->textLabel()->setText(list.at(static_cast<size_t>(ip.row))->tabBarItem().title);
    return cell;
  }
  void didSelectRowAt(TableView&, IndexPath ip) override {
    if (auto* t = tabs())
      t->userSelectFromMoreList(static_cast<size_t>(ip.row));
  }
};
}  // namespace

Rect TabBarController::itemPictureFrame(const Rect& slot, Size picture) {
  // In a slot 64 wide at the origin, a 24 by 24 picture gets x 32 - 12 = 20 and y 18 - 12 = 6.
  return {slot.midX() - picture.width / 2, slot.minY() + itemPictureLine - picture.height / 2,
          picture.width, picture.height};
}

Rect TabBarController::itemTitleFrame(const Rect& slot, const Font& font) {
  // The top is set one ascender above the baseline: with an ascender of 10 the label starts at 34
  // and its text stands on 44.
  return {slot.minX(), slot.minY() + itemTitleBaseline - font.ascender(), slot.width(),
          font.lineHeight()};
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool) {
  auto old = shown_;
  bool shown = appearState() == AppearState::appeared;
  if (shown && old)
    old->beginAppearanceTransition(false, false);
  if (old && old->isViewLoaded())
    old->view()->removeFromSuperview();
  if (shown && old)
    old->endAppearanceTransition();
  // Cleared before the new first screen is shown: if that is the same controller as before,
  // showChild would otherwise take it as already on display and leave its removed view out.
  shown_.reset();
  for (auto& t : tabs_)
    t->removeFromParent();
  tabs_ = std::move(vcs);
  for (auto& t : tabs_)
    addChild(t);
  selected_ = 0;
  if (!tabs_.empty() && isViewLoaded())
    showChild(tabs_[0]);
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
  return selected_ < tabs_.size() ? tabs_[selected_] : nullptr;
}

bool TabBarController::prefersStatusBarHidden() {
  auto selected = selectedViewController();
  return selected ? selected->prefersStatusBarHidden() : ViewController::prefersStatusBarHidden();
}

std::vector<std::shared_ptr<ViewController>> TabBarController::moreViewControllers() const {
  if (!hasMoreTab())
    return {};
  // With seven screens this gives indexes 4, 5 and 6; with five or fewer the list is empty.
  return {tabs_.begin() + (maximumVisibleTabs - 1), tabs_.end()};
}

void TabBarController::setSelectedIndex(size_t index) {
  // The index alone is not enough to skip the work: while the More list is on display, choosing
  // the tab that was selected before must bring its screen back.
  if (index >= tabs_.size() || (index == selected_ && shown_ == tabs_[index]))
    return;
  show(index);
}

void TabBarController::show(size_t index) {
  selected_ = index;
  if (isViewLoaded())
    showChild(tabs_[index]);
}

void TabBarController::showChild(const std::shared_ptr<ViewController>& now) {
  // Appearance callbacks may drop the last outside reference to this controller, so it holds
  // itself until the swap is done.
  auto keep = shared_from_this();
  auto old = shown_;
  if (old == now)
    return;
  bool shown = appearState() == AppearState::appeared;
  if (shown && old)
    old->beginAppearanceTransition(false, false);
  if (shown)
    now->beginAppearanceTransition(true, false);
  if (old && old->isViewLoaded())
    old->view()->removeFromSuperview();
  // Recorded before the layout below, because layoutContainer sizes whichever screen is recorded
  // here. The view goes in at index 0, beneath anything else in the container.
  shown_ = now;
  view()->insertSubview(now->view(), 0);
  view()->setNeedsLayout();
  // The new screen gets its final size before its appearance ends.
  if (Window* w = window())
    w->layoutIfNeeded();
  else
    view()->layoutIfNeeded();
  if (shown && old)
    old->endAppearanceTransition();
  if (shown)
    now->endAppearanceTransition();
}

bool TabBarController::userSelectFromMoreList(size_t row) {
  auto list = moreViewControllers();
  if (row >= list.size())
    return false;
  // Row 0 of the list is the screen at index 4, the first without a tab of its own.
  size_t index = maximumVisibleTabs - 1 + row;
  auto& target = tabs_[index];
  if (!target->tabBarItem().isEnabled)
    return false;
  if (auto d = delegate_.lock(); d && !d->shouldSelect(*this, *target))
    return false;
  show(index);
  if (auto d = delegate_.lock())
    d->didSelect(*this, *target);
  return true;
}

bool TabBarController::userSelectTab(size_t index) {
  if (index >= tabs_.size() || (hasMoreTab() && index >= maximumVisibleTabs))
    return false;
  // The More tab asks no delegate and leaves the selected index alone. Its list is made on the
  // first tap and kept for later ones.
  if (hasMoreTab() && index == maximumVisibleTabs - 1) {
    if (!moreList_) {
      auto list = std::make_shared<MoreList>();
      list->owner = weak_from_this();
      list->setTitle("More");
      moreList_ = list;
    }
    if (isViewLoaded())
      showChild(moreList_);
    return true;
  }
  auto& target = tabs_[index];
  if (!target->tabBarItem().isEnabled)
    return false;
  if (auto d = delegate_.lock(); d && !d->shouldSelect(*this, *target))
    return false;
  // Does nothing when the tab is already on display, yet the delegate is still told, so a second
  // tap on the same tab reaches it.
  setSelectedIndex(index);
  if (auto d = delegate_.lock())
    d->didSelect(*this, *target);
  return true;
}

void TabBarController::loadView() {
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto v = std::make_shared<ContainerView>(Screen::main().bounds(), [weak] {
    if (auto self = weak.lock())
      static_cast<TabBarController*>(self.get())->layoutContainer();
  });
  setView(v);
  if (auto s = selectedViewController()) {
    shown_ = s;
    v->addSubview(s->view());
  }
}

double TabBarController::tabBarRoom() const {
  return tabBarHeight + Screen::main().safeAreaInsets().bottom;
}

void TabBarController::layoutContainer() {
  auto s = shown_;
  if (!s || !s->isViewLoaded())
    return;
  Rect b = view()->bounds();
  double bar = isTabBarHidden ? 0 : tabBarRoom();
  // In a container 844 high with a bar room of 83, the screen gets 761; with the bar hidden it
  // gets all 844.
  Rect f(0, 0, b.size.width, b.size.height - bar);
  if (!(s->view()->frame() == f))
    s->view()->setFrame(f);
}

std::vector<std::shared_ptr<ViewController>> TabBarController::appearanceChildren() const {
  // The screen on display, which may be the More list and not the selected screen.
  if (shown_)
    return {shown_};
  return {};
}

}  // namespace platform::ui
