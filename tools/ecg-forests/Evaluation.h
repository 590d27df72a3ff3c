// Evaluation: the analysis judged on expert-labelled recordings (RealData.h).
//
// The rhythm table runs the whole analysis as the app calls it (PAIClassifier on 300 Hz
// millivolts) on the held-out recordings of 30 s or more (the analysis refuses shorter ones) and
// prints the 2017 challenge's table: the confusion matrix, F1 of each class and the mean F1 of N,
// A and O, AF sensitivity and specificity and the share of normal recordings called
// "Unclassified". Normal, bradycardia and tachycardia count as N, unclassified as O, unreadable as
// ~; a recording without a determination counts in the "-" column, against its class.
//
// The beat table compares the QRS detector's positions and the beats the AF analysis keeps with
// the reference beats of every Holter window: a reference beat is found when a detection lies
// within 150 ms (45 samples) of it, each detection matching one beat. Beats and detections within
// 0.25 s of either end of the analysed 30 s are left out of the count.
#pragma once

#include <string>

namespace ecg_forests {

struct EvaluationOptions {
  std::string dataFolder;
  int threads = 3;
  bool rhythm = true;
  bool beats = true;
  bool perRecord = false;  // the beat table also per source record
};

// Prints the tables to standard output.
void evaluate(const EvaluationOptions& options);

}  // namespace ecg_forests
