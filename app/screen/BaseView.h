// BaseView: the base of views whose content is the nib named after their class. create<T>()
// makes the view and runs its set-up: the nib's first object (with the view as owner) becomes
// the content, filling the view and resizing with it; then the subclass's own styling
// (configureContent). A nib without objects, or whose first object is not a view, is a
// programming error. The view logs "deinit from <class>" when it goes away.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace vantaline {

class BaseView : public platform::ui::View {
 public:
  using View::View;
  ~BaseView() override;

  template <class T>
  static std::shared_ptr<T> create(platform::ui::Rect frame = {}) {
    auto view = std::make_shared<T>();
    view->setFrame(frame);
    view->setUpContent();
    return view;
  }

  // The content loaded from the nib; held by the view tree.
  std::weak_ptr<platform::ui::View> view;

  std::shared_ptr<platform::ui::View> loadContentFromNib(const std::string& name);
  // Loads the nib of the view's class name, adds it, then configureContent().
  void setUpContent();

 protected:
  virtual void configureContent() {}

 private:
  std::string contentClassName_;
};

}  // namespace vantaline
