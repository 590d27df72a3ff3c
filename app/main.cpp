// vantaline: the application. It starts the platform (sandbox folders, resources, the main run
// loop) and reports what it has set up.
#include <cstdio>

#include "shell/StartUp.h"

int main(int argc, char** argv) {
  if (const int status = vantaline::startUpArguments("vantaline", argc, argv); status >= 0)
    return status;
  vantaline::printStartUpSummary(stdout);
  return 0;
}
