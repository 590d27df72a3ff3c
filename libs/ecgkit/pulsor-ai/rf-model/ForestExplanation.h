// The wording shared by the noise and rhythm models' explanations: a header reason and one line
// per feature that pushed the forest most toward the explained class, largest first.
#pragma once

#include <string>
#include <vector>

namespace google::protobuf {
class Descriptor;
}
namespace pulsor_ai {
class Explanation;
}

namespace ritmova::zq {

class RFModelExplainer;

// Appends the header and `lines` feature lines to explanation; feature names are the fields of
// descriptor in order. positive explains class index 1, otherwise class index 0.
void appendForestExplanation(const RFModelExplainer& model,
                             const std::vector<double>& features,
                             const google::protobuf::Descriptor& descriptor,
                             bool positive,
                             int lines,
                             pulsor_ai::Explanation* explanation);

// One feature line: "%2d: " name (20 wide) " " contribution "  " value (10 wide) " (" min ","
// (8 wide) median "," (9 wide) max ")" (8 wide).
std::string forestExplanationLine(int k,
                                  const std::string& name,
                                  double contribution,
                                  double value,
                                  double min,
                                  double median,
                                  double max);

}  // namespace ritmova::zq
