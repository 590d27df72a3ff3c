// vantaline: starts the platform and reports what it set up.
#include <cstdio>

#include "platform/foundation/Date.h"

int main() {
  std::printf("vantaline: started at %s\n", platform::Date::now().iso8601().c_str());
  return 0;
}
