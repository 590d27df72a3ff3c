// The entry of a fuzz harness built without libFuzzer: each argument names an input file, which
// is fed to the harness once; without arguments the harness gets the empty input and a short run
// of counting bytes. The normal build makes every harness this way, so the harnesses keep
// compiling and linking against the current code, and CTest runs each once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  if (argc < 2) {
    std::vector<uint8_t> counting(64);
    for (size_t i = 0; i < counting.size(); ++i)
      counting[i] = static_cast<uint8_t>(i);
    LLVMFuzzerTestOneInput(counting.data(), 0);
    LLVMFuzzerTestOneInput(counting.data(), counting.size());
    return 0;
  }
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
