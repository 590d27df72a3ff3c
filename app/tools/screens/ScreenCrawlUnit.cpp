// The screen crawl of the app's tests, compiled into vantaline-screens as well (the test
// program's sources are compiled in its unity batches, so the file is taken in from here).
#include "tests/ScreenCrawl.cpp"           // NOLINT(bugprone-suspicious-include)
#include "tests/ScreenCrawlForms.cpp"      // NOLINT(bugprone-suspicious-include)
#include "tests/ScreenCrawlProcesses.cpp"  // NOLINT(bugprone-suspicious-include)
