/*
 * Words a forest's answer as a small fixed-width text table. appendForestExplanation asks the
 * model for per-feature contributions and split statistics, ranks the features for the chosen
 * class, and adds a heading and then one forestExplanationLine per feature as reasons.
 */
#include "pulsor-ai/rf-model/ForestExplanation.h"

#include <google/protobuf/descriptor.h>
#include <cstdio>

#include "pulsor-ai/explanation/explanation.pb.h"
#include "pulsor-ai/rf-model/RFModelExplainer.h"
#include "pulsor-ai/utils/NumberText.h"

namespace ritmova::zq {

namespace forest_explanation {
// Text already at or beyond the width is returned whole, so a long name shifts the columns instead
// of being cut.
std::string padRight(std::string text, size_t width) {
  if (text.size() < width)
    text.append(width - text.size(), ' ');
  return text;
}
}  // namespace forest_explanation

std::string forestExplanationLine(int k,
                                  const std::string& name,
                                  double contribution,
                                  double value,
                                  double min,
                                  double median,
                                  double max) {
  using forest_explanation::padRight;
  char number[16];
  std::snprintf(number, sizeof number, "%2d", k);
  // Commas and the closing bracket are joined to their numbers before padding, so they stay next
  // to the digits. For a name of up to 20 characters the contribution starts after 2 + 2 + 20 + 1
  // = 25 characters.
  return std::string(number) + ": " + padRight(name, 20) + " " + ftos(contribution, 3) + "  " +
         padRight(ftos(value, 6), 10) + " (" + padRight(ftos(min, 3) + ",", 8) +
         padRight(ftos(median, 3) + ",", 9) + padRight(ftos(max, 3) + ")", 8);
}

void appendForestExplanation(const RFModelExplainer& model,
                             const std::vector<double>& features,
                             const google::protobuf::Descriptor& descriptor,
                             bool positive,
                             int lines,
                             pulsor_ai::Explanation* explanation) {
  SplitStats split_stats;
  Eigen::Array2d prediction, bias;
  RFModelExplainer::Contributions contributions;
  // Also fills split_stats, which the loop below queries per feature.
  model.predictAndExplain(features, &prediction, &bias, &contributions, &split_stats);
  // Contributions have a row per feature and a column per class; column 1 explains a positive
  // answer.
  const int c = positive ? 1 : 0;
  const std::vector<int> order = argsort(contributions.col(c));
  explanation->add_reasons()->set_statement(std::string("    feature              ") +
                                            (positive ? "+" : "-") +
                                            "prob  value      (min,    median,  max)");
  for (int k = 1; k <= lines && k <= static_cast<int>(order.size()); ++k) {
    // Reads the order from its end, so the largest contribution comes first: k = 1 takes the last
    // entry.
    const int i = order[order.size() - static_cast<size_t>(k)];
    double min = 0.0, max = 0.0, median = 0.0;
    // The outputs come as min, max, median, whereas the text line takes min, median, max.
    split_stats.computeStatsForFeature(i, &min, &max, &median);
    // field(i) counts fields in declaration order, so names match the vector only if the message
    // declares its fields in the order of the features.
    explanation->add_reasons()->set_statement(
        forestExplanationLine(k, descriptor.field(i)->name(), contributions(i, c),
                              features[static_cast<size_t>(i)], min, median, max));
  }
}

}  // namespace ritmova::zq
