// callWhileAlive: the callbacks a screen hands to its views, queues and notices run its method
// with the bound values and the callback's arguments while it lives, and nothing once it is gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/WhileAlive.h"

namespace apptest::whilealivetest {
namespace {

using namespace vantaline;

struct Owner {
  std::vector<std::string> calls;
  void refresh() { calls.push_back("refresh"); }
  void show(const std::string& text) { calls.push_back("show " + text); }
  void save(const std::string& text, int row) {
    calls.push_back("save " + text + " " + std::to_string(row));
  }
  void load(int from, int to) {
    calls.push_back("load " + std::to_string(from) + "-" + std::to_string(to));
  }
};

TEST(WhileAliveTest, TheMethodTakesTheBoundValuesThenTheArgumentsOrTheBoundValuesAlone) {
  auto owner = std::make_shared<Owner>();
  std::function<void(const std::string&)> shown = callWhileAlive(owner, &Owner::show);
  std::function<void(const std::string&, int)> saved = callWhileAlive(owner, &Owner::save);
  std::function<void()> loaded = callWhileAlive(owner, &Owner::load, 3, 7);
  std::function<void(int)> fromRow = callWhileAlive(owner, &Owner::load, 1);
  // A notice whose content the method does not take.
  std::function<void(const std::string&)> refreshed = callWhileAlive(owner, &Owner::refresh);
  shown("notes");
  saved("text", 4);
  loaded();
  fromRow(9);
  refreshed("ignored");
  EXPECT_EQ(owner->calls, (std::vector<std::string>{"show notes", "save text 4", "load 3-7",
                                                    "load 1-9", "refresh"}));
}

TEST(WhileAliveTest, TheCallbackKeepsNoOwnerAliveAndDoesNothingOnceItIsGone) {
  auto owner = std::make_shared<Owner>();
  std::weak_ptr<Owner> weak = owner;
  std::function<void(const std::string&)> fromShared = callWhileAlive(owner, &Owner::show);
  std::function<void()> fromWeak = callWhileAlive(weak, &Owner::refresh);
  EXPECT_EQ(owner.use_count(), 1);
  fromWeak();
  EXPECT_EQ(owner->calls, std::vector<std::string>{"refresh"});
  owner.reset();
  EXPECT_TRUE(weak.expired());
  fromShared("late");
  fromWeak();
}

}  // namespace
}  // namespace apptest::whilealivetest
