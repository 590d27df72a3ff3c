#include "vitals/bloodpressure/diary/MyDiaryClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "vitals/bloodpressure/diary/MyDiaryViewController.h"

namespace vantaline {

void registerMyDiaryClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<MyDiaryViewController>("MyDiaryViewController");
}

}  // namespace vantaline
