// The main of every test executable. The program runs with HOME pointing at a fresh empty folder
// (and without VANTALINE_HOME), so nothing a test does reaches the user's real home or sandbox;
// a test after which that folder is no longer empty fails, with what it left named, and the
// folder is emptied for the next test. The temporary folder (TMPDIR) is a fresh one of the run's
// own as well, removed with everything the tests made in it when the program ends.
#include <gmock/gmock.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class HomeLeftUntouched : public ::testing::EmptyTestEventListener {
 public:
  explicit HomeLeftUntouched(fs::path home) : home_(std::move(home)) {}

  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ec;
    std::string left;
    for (auto it = fs::recursive_directory_iterator(home_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      left += "\n  " + it->path().string();
    if (left.empty())
      return;
    ADD_FAILURE() << "the test wrote into the home folder (" << home_.string() << "):" << left;
    for (auto it = fs::directory_iterator(home_, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
      fs::remove_all(it->path(), ec);
  }

 private:
  fs::path home_;
};

// A new empty folder under the temporary folder; empty when none can be made.
fs::path makeFolder(const std::string& prefix) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
  if (ec || !mkdtemp(pattern.data()))
    return {};
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  const fs::path home = makeFolder("vantaline-test-home");
  const fs::path temporary = makeFolder("vantaline-test-tmp");
  if (home.empty() || temporary.empty()) {
    fprintf(stderr, "no empty home or temporary folder could be made for the tests\n");
    return 1;
  }
  setenv("HOME", home.c_str(), 1);
  setenv("TMPDIR", temporary.c_str(), 1);
  unsetenv("VANTALINE_HOME");
  ::testing::UnitTest::GetInstance()->listeners().Append(new HomeLeftUntouched(home));
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  fs::remove_all(home, ec);
  fs::remove_all(temporary, ec);
  return result;
}
