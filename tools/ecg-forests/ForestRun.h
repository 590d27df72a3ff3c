// ForestRun: one whole training of the three ECG forests: gathers the recordings, computes their
// features with the analysis, grows the noise forest, the default NSR forest and the simulated NSR
// forest (with class counts), judges each on the held-out recordings and writes the model files
// and a manifest. The same options (and data folder) give the same bytes.
//
// Without a data folder the recordings are synthetic (TrainingData.h). With one, the forests learn
// from the folder's expert-labelled recordings outside the held-out split (RealData.h): the noise
// forest tells "~" from the rest, the NSR forests "N" from "A" and "O" on the readable ones. A
// class with less than `thinShare` of a forest's rows is topped up to that share with synthetic
// recordings of the class, drawn from the training seed stream.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ForestTrainer.h"
#include "TrainingData.h"

namespace ecg_forests {

inline constexpr const char* kToolVersion = "1.0.0";

struct RunOptions {
  uint64_t dataSeed = 20261217;
  uint64_t forestSeed = 49;
  int trainingRecordings = 3000;
  int heldOutRecordings = 600;
  int noiseTrees = 1000;
  int nsrTrees = 1000;
  int simulatedTrees = 400;
  int threads = 4;
  std::string dataFolder;   // empty: synthetic recordings only
  double thinShare = 0.10;  // with a data folder: the least share of each class per forest
};

struct RunOutput {
  std::map<std::string, std::vector<char>> files;  // file name → bytes (model files, manifest)
  std::vector<std::vector<TrainedTree>> forests;   // noise, default NSR, simulated NSR
  std::vector<RecordingPlan> heldOutPlans;         // synthetic runs
  FeatureSet heldOut;
};

RunOutput runTraining(const RunOptions& options);

// F1 of class `positive` for the predicted and expected labels.
double f1Score(const std::vector<int>& predicted, const std::vector<int>& expected, int positive);

}  // namespace ecg_forests
