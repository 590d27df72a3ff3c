// vantaline-screens: crawls the app's screens as a person would tap through them and audits each.
//
//   vantaline-screens FOLDER [--start NAME]... [--depth N] [--taps N] [--review-lists DIR]
//
// Starts the app as `vantaline` does, on the simulated radio with the web-service stand-in on
// loopback and the virtual clock, for every start (or the named ones), and writes into FOLDER a
// picture of each distinct screen (FOLDER/<start>/), screens.json (each screen, the taps that
// reach it from the start, its findings) and the screen map (screen-map.png, drawn by Graphviz's
// dot). With --review-lists, the reviewed lists in DIR (reviewed-findings.json and
// reviewed-unreached.json) are rewritten to hold what this crawl found: entries still seen keep
// their reasons, new ones get "not mended yet" (findings) or "not reached yet" (screens), and
// entries no longer seen are dropped. Without --depth and --taps each start takes the bounds the
// screen-crawl test gives it, so that the tool and the test take one course. Prints the folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/ScreenCrawl.h"

namespace {

namespace fs = std::filesystem;

int usage() {
  std::fputs(
      "usage: vantaline-screens FOLDER [--start NAME]... [--depth N] [--taps N] "
      "[--review-lists DIR]\nstarts:",
      stderr);
  for (const auto& s : screencrawl::allStarts())
    std::fprintf(stderr, " %s", s.name.c_str());
  std::fputs("\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> positional;
  std::set<std::string> chosen;
  std::optional<int> depth;
  std::optional<int> taps;
  std::string lists;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--start" || arg == "--depth" || arg == "--taps" || arg == "--review-lists") &&
        i + 1 < argc) {
      std::string value = argv[++i];
      if (arg == "--start")
        chosen.insert(value);
      else if (arg == "--depth")
        depth = std::atoi(value.c_str());
      else if (arg == "--taps")
        taps = std::atoi(value.c_str());
      else
        lists = value;
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 1 || depth.value_or(0) < 0 || taps.value_or(0) < 0)
    return usage();
  std::vector<screencrawl::Start> starts;
  for (const auto& s : screencrawl::allStarts())
    if (chosen.empty() || chosen.count(s.name))
      starts.push_back(s);
  if (starts.empty() || (!chosen.empty() && starts.size() != chosen.size()))
    return usage();

  const fs::path folder = fs::absolute(positional[0]);
  std::error_code ec;
  fs::remove_all(folder, ec);
  std::vector<screencrawl::Crawl> crawls;
  for (const auto& start : starts) {
    // The test's bounds for the start unless told otherwise, so that both take one course.
    auto limits = screencrawl::limitsFor(start);
    limits.depth = depth.value_or(limits.depth);
    limits.taps = taps.value_or(limits.taps);
    crawls.push_back(screencrawl::crawl(start, limits, folder));
    std::fprintf(stderr, "vantaline-screens: %s: %zu screens, %d taps\n", start.name.c_str(),
                 crawls.back().screens.size(), crawls.back().tapsMade);
    if (!crawls.back().roadStoppedAt.empty())
      std::fprintf(stderr, "vantaline-screens: %s: the road stopped at %s\n", start.name.c_str(),
                   crawls.back().roadStoppedAt.c_str());
  }
  const auto registered = screencrawl::registeredScreenClasses();
  std::string message;
  const bool written = screencrawl::writeReport(folder, crawls, registered, message);
  if (!written)
    std::fprintf(stderr, "vantaline-screens: %s\n", message.c_str());
  if (!lists.empty() && !screencrawl::updateReviewedLists(lists, crawls, registered)) {
    std::fprintf(stderr, "vantaline-screens: cannot write the reviewed lists in %s\n",
                 lists.c_str());
    return 1;
  }
  std::printf("%s\n", folder.c_str());
  return written ? 0 : 1;
}
