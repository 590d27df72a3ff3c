// Crawling many starts at once: each start is crawled in a child process of its own (a start's app
// is a process-wide thing: its main queue, window and services), the children taking the starts in
// order as they finish, and each child hands its crawl back as a JSON file.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "tests/ScreenCrawl.h"

namespace screencrawl {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

Value crawlProcessesStrings(const std::vector<std::string>& items) {
  Array array;
  for (const auto& item : items)
    array.push_back(Value(item));
  return Value(array);
}

std::vector<std::string> crawlProcessesStringsOf(const Value& value) {
  std::vector<std::string> items;
  if (const auto* array = value.asArray())
    for (const auto& item : *array)
      items.push_back(item.stringOr(""));
  return items;
}

Value crawlProcessesEncode(const Crawl& c) {
  Array screens;
  for (const auto& s : c.screens) {
    Array findings;
    for (const auto& f : s.findings)
      findings.push_back(Value(Dictionary{{"screen", Value(f.screen)},
                                          {"kind", Value(f.kind)},
                                          {"view", Value(f.view)},
                                          {"detail", Value(f.detail)},
                                          {"path", crawlProcessesStrings(f.path)}}));
    screens.push_back(Value(Dictionary{{"id", Value(s.id)},
                                       {"path", crawlProcessesStrings(s.path)},
                                       {"picture", Value(s.picture)},
                                       {"findings", Value(findings)}}));
  }
  Array taps;
  for (const auto& t : c.taps)
    taps.push_back(
        Value(Dictionary{{"from", Value(t.from)}, {"tap", Value(t.tap)}, {"to", Value(t.to)}}));
  return Value(Dictionary{
      {"screens", Value(screens)},
      {"taps", Value(taps)},
      {"classesReached", crawlProcessesStrings({c.classesReached.begin(), c.classesReached.end()})},
      {"tapsMade", Value(int64_t(c.tapsMade))},
      {"restarts", Value(int64_t(c.restarts))},
      {"roadStoppedAt", Value(c.roadStoppedAt)}});
}

Crawl crawlProcessesDecode(const Start& start, const Value& v) {
  Crawl c;
  c.start = start;
  if (const auto* screens = v["screens"].asArray())
    for (const auto& s : *screens) {
      Screen screen{
          s["id"].stringOr(""), crawlProcessesStringsOf(s["path"]), s["picture"].stringOr(""), {}};
      if (const auto* findings = s["findings"].asArray())
        for (const auto& f : *findings)
          screen.findings.push_back(Finding{f["screen"].stringOr(""), f["kind"].stringOr(""),
                                            f["view"].stringOr(""), f["detail"].stringOr(""),
                                            crawlProcessesStringsOf(f["path"])});
      c.screens.push_back(std::move(screen));
    }
  if (const auto* taps = v["taps"].asArray())
    for (const auto& t : *taps)
      c.taps.push_back(Tap{t["from"].stringOr(""), t["tap"].stringOr(""), t["to"].stringOr("")});
  for (const auto& name : crawlProcessesStringsOf(v["classesReached"]))
    c.classesReached.insert(name);
  c.tapsMade = v["tapsMade"].intValue();
  c.restarts = v["restarts"].intValue();
  c.roadStoppedAt = v["roadStoppedAt"].stringOr("");
  return c;
}

// Threads other than this one would not be in a child, and a lock one of them held would stay
// taken there: children are forked only from a process of one thread.
bool crawlProcessesSingleThreaded() {
  std::error_code ec;
  size_t threads = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++threads;
  return !ec && threads == 1;
}

}  // namespace

std::vector<Crawl> crawlAll(const std::vector<Start>& starts,
                            const std::filesystem::path& folder,
                            int processes,
                            std::set<std::string>* registered) {
  std::vector<Crawl> crawls;
  if (processes <= 1 || starts.size() < 2 || !crawlProcessesSingleThreaded()) {
    for (const auto& start : starts)
      crawls.push_back(crawl(start, limitsFor(start), folder));
    if (registered)
      *registered = registeredScreenClasses();
    return crawls;
  }
  const auto results = platform::files::makeTemporaryDirectory("crawl-results");
  auto resultOf = [&](size_t index) { return results / (std::to_string(index) + ".json"); };
  // The next start to take, shared by the children.
  void* shared = mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED)
    return crawlAll(starts, folder, 1);
  auto* next = new (shared) std::atomic<size_t>(0);
  std::fflush(nullptr);
  std::vector<pid_t> children;
  for (int i = 0; i < processes && size_t(i) < starts.size(); ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      for (size_t index; (index = next->fetch_add(1)) < starts.size();) {
        const Crawl c = crawl(starts[index], limitsFor(starts[index]), folder);
        Value result = crawlProcessesEncode(c);
        const auto classes = registeredScreenClasses();
        result.dictionaryForUpdate()->set("registered",
                                          crawlProcessesStrings({classes.begin(), classes.end()}));
        auto json = platform::Json::serialize(result);
        if (!json || !platform::files::writeTextAtomically(resultOf(index), *json))
          _exit(2);
      }
      std::fflush(nullptr);
      _exit(0);
    }
    if (pid > 0)
      children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
  }
  munmap(shared, sizeof(std::atomic<size_t>));
  // A start whose child died or could not hand its crawl back is one with nothing on screen and a
  // road stopped at its beginning, which the crawl's checks report.
  for (size_t index = 0; index < starts.size(); ++index) {
    Value value;
    if (const auto text = platform::files::readText(resultOf(index)))
      if (auto parsed = platform::Json::parse(*text))
        value = *parsed;
    if (value.asDictionary()) {
      crawls.push_back(crawlProcessesDecode(starts[index], value));
      if (registered)
        for (const auto& name : crawlProcessesStringsOf(value["registered"]))
          registered->insert(name);
    } else {
      Crawl lost;
      lost.start = starts[index];
      lost.roadStoppedAt = "the crawl's process for this start ended without its result";
      crawls.push_back(std::move(lost));
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(results, ec);
  return crawls;
}

}  // namespace screencrawl
