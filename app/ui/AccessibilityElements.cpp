#include "ui/AccessibilityElements.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace vantaline {
namespace {

// The first constraint of the view on that attribute collapses it: constant 0 and shown.
bool collapsedBy(platform::ui::View& view, platform::ui::LayoutAttribute attribute) {
  for (const auto& constraint : view.constraints())
    if (constraint && constraint->firstAttribute() == attribute)
      return constraint->constant() == 0 && !view.isHidden();
  return false;
}

bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t\n\r\f\v") == std::string::npos;
}

}  // namespace

bool isInsideHiddenView(const std::shared_ptr<platform::ui::View>& view) {
  for (auto at = view; at; at = at->superview())
    if (at->isHidden())
      return true;
  return false;
}

std::shared_ptr<platform::Object> visibleAccessibilityElement(
    const std::shared_ptr<platform::Object>& element) {
  auto view = std::dynamic_pointer_cast<platform::ui::View>(element);
  if (!view)
    return element;
  for (auto attribute :
       {platform::ui::LayoutAttribute::width, platform::ui::LayoutAttribute::height})
    if (collapsedBy(*view, attribute)) {
      view->isAccessibilityElement = false;
      return element;
    }
  if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(view)) {
    if (!isBlank(label->text()) && !label->isHidden())
      label->isAccessibilityElement = !isInsideHiddenView(label->superview());
    return element;
  }
  if (auto button = std::dynamic_pointer_cast<platform::ui::Button>(view)) {
    if (button->isEnabled() && !button->isHidden())
      button->isAccessibilityElement = !isInsideHiddenView(button->superview());
    return element;
  }
  view->isAccessibilityElement = !view->isHidden() && !isInsideHiddenView(view->superview());
  return element;
}

}  // namespace vantaline
