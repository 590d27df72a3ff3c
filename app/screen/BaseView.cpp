/*
 * Loads a view's content from a nib named after its class and fits it to the view. The class name
 * is saved first because both the nib lookup and the destructor's log line use it.
 */
#include "screen/BaseView.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Storyboard.h"

namespace vantaline {

// The derived part is already destroyed here, so the saved name is logged.
BaseView::~BaseView() {
  platform::Log::write(
      platform::LogLevel::Debug, "BaseView",
      "deinit from " + (contentClassName_.empty() ? std::string("BaseView") : contentClassName_));
}

std::shared_ptr<platform::ui::View> BaseView::loadContentFromNib(const std::string& name) {
  auto objects = platform::ui::Storyboard::nibNamed(name)->instantiateNibObjects(this);
  std::shared_ptr<platform::ui::View> content =
      objects.empty() ? nullptr : std::dynamic_pointer_cast<platform::ui::View>(objects.front());
  if (!content)
    throw platform::Exception("NSInternalInconsistencyException",
                              "The nib " + name + " has no view at index 0");
  return content;
}

void BaseView::setUpContent() {
  contentClassName_ = className();
  auto content = loadContentFromNib(contentClassName_);
  // The member is weak; the local pointer keeps the content alive until addSubview takes hold of
  // it.
  view = content;
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  content->setFrame(bounds());
  addSubview(content);
  configureContent();
}

}  // namespace vantaline
