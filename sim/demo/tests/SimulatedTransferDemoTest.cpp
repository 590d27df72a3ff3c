// The start-up transfer: every reading the simulated monitor holds is printed with its values, and
// the transfer ends with success.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/testing/Reset.h"
#include "sim/demo/SimulatedTransferDemo.h"

namespace sim {
namespace {

std::string runAndCapture(int& result) {
  std::FILE* out = std::tmpfile();
  result = runSimulatedTransferDemo(out);
  std::string text;
  std::rewind(out);
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, out))
    text.append(buffer, n);
  std::fclose(out);
  return text;
}

TEST(SimulatedTransferDemoTest, PrintsEachReadingAndASuccessfulEnd) {
  platform::testing::resetAll();
  int result = -1;
  std::string text = runAndCapture(result);
  platform::testing::resetAll();

  EXPECT_EQ(result, 0) << text;
  for (const char* line : {
           "reading: user 1  2026-12-14 07:05:12  systolic 128  diastolic 84  pulse 71\n",
           "reading: user 1  2026-12-15 07:02:40  systolic 122  diastolic 80  pulse 68\n",
           "reading: user 1  2026-12-16 21:30:03  systolic 131  diastolic 86  pulse 74\n",
           "connection states: 1->2, 2->3, 3->4, 4->1\n",
           "transfer ended: code 0x0000000000000000 (success), 3 readings\n",
       })
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
}

}  // namespace
}  // namespace sim
