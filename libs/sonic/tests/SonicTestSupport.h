// Shared by the sonolink tests: a log sink that lets a test wait for a line, a fixture that gives
// every test a fresh sandbox, the platform's defaults, and the virtual clock, and small stages that
// note what reaches them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/Array.h"
#include "core/util/stream/SyncStream.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "platform/util/log/SCLog.h"

namespace sonolink::testing {

// Keeps the text of every line it receives; a test may wait until some line contains a fragment.
class LineSink : public ::platform::LogSink {
 public:
  void write(const ::platform::LogRecord& record) override {
    {
      std::lock_guard guard(mutex_);
      records_.push_back(record);
    }
    changed_.notify_all();
  }

  std::vector<std::string> lines() const {
    std::lock_guard guard(mutex_);
    std::vector<std::string> texts;
    for (const auto& record : records_)
      texts.push_back(record.text());
    return texts;
  }
  std::vector<::platform::LogRecord> records() const {
    std::lock_guard guard(mutex_);
    return records_;
  }
  // The lines that contain the fragment, in arrival order.
  std::vector<std::string> linesWith(std::string_view fragment) const {
    std::vector<std::string> found;
    for (auto& line : lines()) {
      if (line.find(fragment) != std::string::npos)
        found.push_back(line);
    }
    return found;
  }
  // The index of the first line that contains the fragment; -1 when none does.
  int indexOf(std::string_view fragment) const {
    auto all = lines();
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i].find(fragment) != std::string::npos)
        return static_cast<int>(i);
    }
    return -1;
  }
  // Blocks until a line containing the fragment has arrived.
  void waitFor(std::string_view fragment) {
    std::unique_lock guard(mutex_);
    changed_.wait(guard, [&] {
      return std::any_of(records_.begin(), records_.end(), [&](const auto& record) {
        return record.text().find(fragment) != std::string::npos;
      });
    });
  }
  void clear() {
    std::lock_guard guard(mutex_);
    records_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<::platform::LogRecord> records_;
};

class SonicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::platform::testing::resetAll();
    root_ = ::platform::files::makeTemporaryDirectory("sonic");
    ::platform::Sandbox::setRoot(root_);
    // The library's first log line publishes the log environment once per process, with a
    // warning on this machine's unknown model; let that happen before the sink listens.
    SCLog::initialize();
    ::platform::Log::removeSink(::platform::Log::consoleSink());
    ::platform::Log::addSink(sink);
  }
  void TearDown() override {
    ::platform::testing::resetAll();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::filesystem::path root_;
  std::shared_ptr<LineSink> sink = std::make_shared<LineSink>();
  ::platform::testing::VirtualClockScope clock;
};

// A synchronous last stage that keeps a copy of every element it receives and the shape of every
// block.
template <typename T>
class Collect : public SyncStream<Array<T>, Array<T>> {
 public:
  int process(Array<T>& in) override {
    std::lock_guard guard(mutex_);
    lengths.push_back(in.length);
    buffers.push_back(in.get());
    for (int i = 0; in.get() && i < in.length; ++i)
      values.push_back(in.data[i]);
    return 0;
  }
  const char* TAG() const override { return "Collect"; }

  std::vector<T> values;
  std::vector<int> lengths;
  std::vector<const T*> buffers;

 private:
  std::mutex mutex_;
};

}  // namespace sonolink::testing
