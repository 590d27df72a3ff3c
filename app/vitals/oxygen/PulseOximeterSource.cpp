#include "vitals/oxygen/PulseOximeterSource.h"

namespace vantaline {

namespace {
std::function<bool()>& source() {
  static std::function<bool()> answer;
  return answer;
}
}  // namespace

bool isPulseOximeterPaired() {
  return source() ? source()() : false;
}

void setPulseOximeterPairedSource(std::function<bool()> answer) {
  source() = std::move(answer);
}

}  // namespace vantaline
