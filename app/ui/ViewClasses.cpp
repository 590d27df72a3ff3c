#include "ui/ViewClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "shell/CustomLineLabel.h"
#include "shell/CustomTextColorThemeButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/SelectionView.h"

namespace vantaline {

void registerViewClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<CustomLineLabel>("CustomLineLabel");
  registry.registerClass<CustomTextColorThemeButton>("CustomTextColorThemeButton");
  registry.registerClass<CustomCheckBox>("CustomCheckBox");
  registry.registerClass<CustomSegmentedControl>("CustomSegmentedControl");
  // A selection view made by name loads its nib content as one made in code does.
  registry.add(
      "SelectionView", typeid(SelectionView),
      [] { return std::static_pointer_cast<platform::Object>(SelectionView::create({})); },
      [](const platform::Object& object) {
        return dynamic_cast<const SelectionView*>(&object) != nullptr;
      });
}

}  // namespace vantaline
