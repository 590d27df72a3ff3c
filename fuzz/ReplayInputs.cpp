// The entry of a fuzz harness built without libFuzzer: the harness gets the empty input and a short
// run of counting bytes, then each file the arguments name, once. The normal build makes every
// harness this way, so the harnesses keep compiling and linking against the current code, and
// CTest runs each once over its saved inputs. What the code under test keeps in the sandbox (a
// library's log) goes to a temporary home of the run's own, never to the user's.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int replay(int argc, char** argv) {
  std::vector<uint8_t> counting(64);
  for (size_t i = 0; i < counting.size(); ++i)
    counting[i] = static_cast<uint8_t>(i);
  LLVMFuzzerTestOneInput(counting.data(), 0);
  LLVMFuzzerTestOneInput(counting.data(), counting.size());
  for (int i = 1; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::error_code ec;
  std::string home =
      (std::filesystem::temp_directory_path(ec) / "vantaline-fuzz-home-XXXXXX").string();
  if (ec || !mkdtemp(home.data())) {
    std::fprintf(stderr, "no temporary home folder could be made\n");
    return 1;
  }
  setenv("HOME", home.c_str(), 1);
  unsetenv("VANTALINE_HOME");
  const int result = replay(argc, argv);
  std::filesystem::remove_all(home, ec);
  return result;
}
