#include "ui/ComponentContext.h"

namespace vantaline {

ComponentContext& componentContext() {
  static ComponentContext context;
  return context;
}

}  // namespace vantaline
