// The start-up transfer: every reading the simulated monitor holds is printed with its values, and
// the transfer ends with success.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/testing/Reset.h"
#include "sim/demo/SimulatedTransferDemo.h"

namespace sim {
namespace {

std::string runAndCapture(int& result, std::vector<TransferredReading>* readings) {
  std::FILE* out = std::tmpfile();
  result = runSimulatedTransferDemo(out, readings);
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
  std::vector<TransferredReading> readings;
  std::string text = runAndCapture(result, &readings);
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
  // The readings handed on for the upload are those printed.
  ASSERT_EQ(readings.size(), 3u);
  EXPECT_EQ(readings[0].startDate, "20261214070512");
  EXPECT_EQ(readings[2].systolic, 131);
  EXPECT_EQ(readings[2].diastolic, 86);
  EXPECT_EQ(readings[2].pulse, 74);
}

}  // namespace
}  // namespace sim
