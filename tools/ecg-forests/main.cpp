// ecg-forests: trains the ECG analysis's three random forests and writes them, with their
// manifest, into a folder (scripts/train-ecg-forests writes resources/ecg-forests from the
// expert-labelled training data), or evaluates the analysis on that data's held-out recordings.
//
//   ecg-forests <output folder> [--data <folder>] [--threads N] [--training N] [--held-out N]
//               [--trees N]
//     without --data the recordings are synthetic; the counts only for trial runs (the committed
//     forests use the defaults)
//   ecg-forests --evaluate <data folder> [--threads N] [--rhythm-only | --beats-only]
//               [--per-record]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "Evaluation.h"
#include "ForestRun.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: ecg-forests <output folder> [--data <folder>] [--threads N] [--training N] "
               "[--held-out N] [--trees N]\n"
               "       ecg-forests --evaluate <data folder> [--threads N] [--rhythm-only | "
               "--beats-only] [--per-record]\n");
  return 2;
}

int evaluate(int argc, char** argv) {
  ecg_forests::EvaluationOptions options;
  options.dataFolder = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--threads" && i + 1 < argc)
      options.threads = std::max(1, std::atoi(argv[++i]));
    else if (flag == "--rhythm-only")
      options.beats = false;
    else if (flag == "--beats-only")
      options.rhythm = false;
    else if (flag == "--per-record")
      options.perRecord = true;
    else
      return usage();
  }
  ecg_forests::evaluate(options);
  return 0;
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc < 2)
    return usage();
  if (std::string(argv[1]) == "--evaluate")
    return argc < 3 ? usage() : evaluate(argc, argv);
  ecg_forests::RunOptions options;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--data") {
      options.dataFolder = argv[i + 1];
      continue;
    }
    const int value = std::max(1, std::atoi(argv[i + 1]));
    if (flag == "--threads")
      options.threads = value;
    else if (flag == "--training")
      options.trainingRecordings = value;
    else if (flag == "--held-out")
      options.heldOutRecordings = value;
    else if (flag == "--trees")
      options.noiseTrees = options.nsrTrees = options.simulatedTrees = value;
    else
      return usage();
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
} catch (const std::exception& e) {
  std::fprintf(stderr, "ecg-forests: %s\n", e.what());
  return 1;
}
