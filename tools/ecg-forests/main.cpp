// ecg-forests: trains the ECG analysis's three random forests on synthetic recordings and writes
// them, with their manifest, into a folder (scripts/train-ecg-forests writes
// resources/ecg-forests).
//
//   ecg-forests <output folder> [--threads N] [--training N] [--held-out N] [--trees N]
// (the counts only for trial runs; the committed forests use the defaults)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ForestRun.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: ecg-forests <output folder> [--threads N] [--training N] [--held-out N] "
                 "[--trees N]\n");
    return 2;
  }
  ecg_forests::RunOptions options;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const int value = std::max(1, std::atoi(argv[i + 1]));
    if (flag == "--threads")
      options.threads = value;
    else if (flag == "--training")
      options.trainingRecordings = value;
    else if (flag == "--held-out")
      options.heldOutRecordings = value;
    else if (flag == "--trees")
      options.noiseTrees = options.nsrTrees = options.simulatedTrees = value;
  }
  const ecg_forests::RunOutput output = ecg_forests::runTraining(options);
  for (const auto& [name, bytes] : output.files) {
    const std::string path = std::string(argv[1]) + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      std::fprintf(stderr, "ecg-forests: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
  }
  const auto& manifest = output.files.at("manifest.json");
  std::fwrite(manifest.data(), 1, manifest.size(), stdout);
  return 0;
}
