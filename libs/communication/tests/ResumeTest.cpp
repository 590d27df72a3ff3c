#include <gtest/gtest.h>

#include "api/MBRTGetVitalDataParams.h"
#include "api/MBRTResume.h"
#include "platform/foundation/Json.h"

namespace velmo {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

std::shared_ptr<MBRTResume> fromText(std::string_view text) {
  auto resume = MBRTResume::initWithInfo(text);
  EXPECT_TRUE(resume) << text;
  return resume ? *resume : nullptr;
}

Value parsed(const std::string& text) {
  auto v = platform::Json::parse(text);
  return v ? *v : Value();
}

std::vector<uint64_t> sentList(const MBRTResume& r, int64_t index) {
  std::vector<uint64_t> out;
  if (const Array* a = r.getResumeInfo(index, kSentSequenceNo).asArray())
    for (const auto& v : *a)
      out.push_back(v.unsignedLongLongValue());
  return out;
}

TEST(ResumeTest, NewDocumentAndUserCheck) {
  auto resume = MBRTResume::initWithUserId(0);
  ASSERT_TRUE(resume);
  EXPECT_EQ(parsed((*resume)->toString()),
            Value(Dictionary{{"version", 1}, {"userId", 0}, {"info", Dictionary()}}));
  auto bad = MBRTResume::initWithUserId(-1);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().domain(), "NSInvalidArgumentException");
  EXPECT_EQ(bad.error().localizedDescription(), "argument is illegal.");
}

TEST(ResumeTest, TextRoundTrip) {
  auto resume = *MBRTResume::initWithUserId(2);
  resume->setResumeInfo(3, kNextSequenceNo, Value(41));
  resume->setResumeInfo(3, kSentSequenceNo, Value(Array{45, 50}));
  resume->setResumeInfo(1, kNextSequenceNo, Value(7));
  resume->setMaxSequenceNo(3, 100);

  auto back = fromText(resume->toString());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getUserId(), 2);
  EXPECT_EQ(back->getResumeInfo(3, kNextSequenceNo), Value(41));
  EXPECT_EQ(back->getResumeInfo(3, kSentSequenceNo), Value(Array{45, 50}));
  EXPECT_EQ(back->getResumeInfo(1, kNextSequenceNo), Value(7));
  EXPECT_FALSE(back->getResumeInfo(2, kNextSequenceNo));
  EXPECT_EQ(Value(back->mResumeInfo()), Value(resume->mResumeInfo()));
  // The transfer's highest numbers and totals never reach the text.
  EXPECT_TRUE(back->mMaxSequenceNumbers().empty());
  EXPECT_EQ(back->toString().find("100"), std::string::npos);
}

TEST(ResumeTest, DamagedTextsAreRefusedWithAnError) {
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"", "resumeInfo is nothing."},
      {"not json", "resumeInfo is nothing."},
      {R"({"version":1,"userId":0,"info":{})", "resumeInfo is nothing."},
      {"\xff\xfe", "resumeInfo is nothing."},
      {"5", "resumeInfo is illegal."},
      {"[]", "resumeInfo is illegal."},
      {R"({"version":0,"userId":0,"info":{}})", "resumeInfo is illegal."},
      {R"({"version":"1","userId":0,"info":{}})", "resumeInfo is illegal."},
      {R"({"version":1,"userId":-1,"info":{}})", "resumeInfo is illegal."},
      {R"({"version":1,"info":{}})", "resumeInfo is illegal."},
      {R"({"version":1,"userId":0})", "resumeInfo is illegal."},
      {R"({"version":1,"userId":0,"info":[]})", "resumeInfo is illegal."},
      {R"({"version":1,"userId":0,"info":{"vitalDataIndex1":{"nextSequenceNo":0}}})",
       "resumeInfo is illegal."},
      {R"({"version":1,"userId":0,"info":{"vitalDataIndex1":{"sentSequenceNo":5}}})",
       "resumeInfo is illegal."},
      {R"({"version":1,"userId":0,"info":{"vitalDataIndex1":{"sentSequenceNo":[1,0]}}})",
       "resumeInfo is illegal."},
      {R"({"version":1,"userId":0,"info":{"vitalDataIndex1":{"sentSequenceNo":["2"]}}})",
       "resumeInfo is illegal."},
      {R"({"version":1,"userId":0,"info":{"vitalDataIndex1":7}})", "resumeInfo is illegal."},
      {R"({"version":1,"userId":0,"info":{"other":{}}})", "resumeInfo is illegal."},
  };
  for (const auto& c : cases) {
    auto r = MBRTResume::initWithInfo(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error().localizedDescription(), c.reason) << c.text;
  }
  // Entries without a value are skipped, unknown fields of an entry are kept.
  EXPECT_TRUE(MBRTResume::initWithInfo(
      R"({"version":2,"userId":3,"info":{"vitalDataIndex1":null,"vitalDataIndex2":{"x":1}}})"));
}

// A copy handed out keeps the document as it was when it was made, whatever the resume is told
// afterwards, and the other way round; a change that spoils the document makes the next copy
// fail, one that mends it makes copies again.
TEST(ResumeTest, CopiesKeepTheirDocument) {
  auto resume = *MBRTResume::initWithUserId(1);
  resume->setMaxSequenceNo(1, 100);
  resume->setUnsentDataCount(1, 10);
  resume->setResumeInfo(1, kNextSequenceNo, Value(5));
  auto first = resume->documentCopy();
  ASSERT_TRUE(first);
  const std::string firstText = first->toString();
  resume->updateResumeInfo(1, 5, 14, 0);
  auto second = resume->documentCopy();
  ASSERT_TRUE(second);
  resume->updateResumeInfo(1, 7, 14, 0);
  resume->setResumeInfo(2, kNextSequenceNo, Value(3));
  EXPECT_EQ(first->toString(), firstText);
  EXPECT_EQ(second->getResumeInfo(1, kNextSequenceNo), Value(6));
  EXPECT_FALSE(second->getResumeInfo(2, kNextSequenceNo));
  EXPECT_EQ(resume->getResumeInfo(1, kNextSequenceNo), Value(8));
  second->setResumeInfo(1, kNextSequenceNo, Value(9));
  EXPECT_EQ(resume->getResumeInfo(1, kNextSequenceNo), Value(8));
  EXPECT_EQ(fromText(resume->toString())->toString(), resume->toString());

  resume->setResumeInfo(1, kNextSequenceNo, Value(0));
  EXPECT_FALSE(resume->documentCopy());
  resume->setResumeInfo(1, kNextSequenceNo, Value(8));
  ASSERT_TRUE(resume->documentCopy());
  resume->setResumeInfo(1, kSentSequenceNo, Value(Array{Value(3), Value("4")}));
  EXPECT_FALSE(resume->documentCopy());
  resume->clearSentSequenceNoList(1);
  ASSERT_TRUE(resume->documentCopy());
  resume->setMResumeInfo(Dictionary{{"version", 1}, {"userId", 1}});
  EXPECT_FALSE(resume->documentCopy());
}

TEST(ResumeTest, StartFromDeviceSettings) {
  auto settings = [](Value data) {
    return Value(Dictionary{{"1", Dictionary{{"1011", Dictionary{{"data", data}}}}}});
  };
  struct Case {
    Value data;
    Value next;
  } cases[] = {
      {Value("0"), Value(1)},  {Value("41"), Value(42)}, {Value("-3"), Value()},
      {Value("abc"), Value()}, {Value(41), Value()},     {Value("00"), Value()},
  };
  for (const auto& c : cases) {
    auto r = MBRTResume::initWithDeviceSetting(settings(c.data), 1);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)->getUserId(), 1);
    EXPECT_EQ((*r)->getResumeInfo(1, kNextSequenceNo), c.next) << c.data;
  }
  EXPECT_FALSE((*MBRTResume::initWithDeviceSetting(settings(Value("5")), 2))
                   ->getResumeInfo(2, kNextSequenceNo));
  EXPECT_FALSE(MBRTResume::initWithDeviceSetting(Value(), -1));
}

constexpr int64_t OLD = MBRT_VITALDATA_ORDER_FROM_OLD;
constexpr int64_t NEW = MBRT_VITALDATA_ORDER_FROM_NEW;
constexpr int64_t LATEST = MBRT_VITALDATA_PRIORITY_LATEST;

TEST(ResumeTest, RingArithmetic) {
  struct Case {
    uint64_t current, latest, max, total;
    int64_t parameter;
    uint64_t next;
  } cases[] = {
      {40, 40, 100, 100, OLD, 41},
      {100, 40, 100, 100, OLD, 1},
      {41, 40, 100, 100, NEW, 41},  // the oldest: reading has passed it
      {1, 40, 100, 100, NEW, 100},
      {35, 40, 100, 100, NEW, 34},
      {40, 40, 100, 10, OLD | LATEST, 31},  // newest read first, go on with the oldest
      {39, 40, 100, 10, OLD | LATEST, 41},  // the newest was already read
      {33, 40, 100, 10, OLD | LATEST, 34},
      {5, 3, 10, 10, OLD, 6},  // wrap-around: stored 4..10,1..3
      {10, 3, 10, 10, OLD, 1},
      {4, 3, 10, 10, NEW, 4},  // the oldest (4) ends newest-first reading
      {1, 3, 10, 10, NEW, 10},
      {2, 3, 10, 5, NEW, 1},
      {9, 3, 10, 5, NEW, 4},  // oldest of five: 9
      {7, 7, 0, 3, OLD, 8},   // no highest number: x mod 0 is x
  };
  for (const auto& c : cases)
    EXPECT_EQ(MBRTResume::getNextSequenceNo(c.current, c.latest, c.max, c.total, c.parameter),
              c.next)
        << c.current << " L" << c.latest << " M" << c.max << " T" << c.total << " P" << c.parameter;
}

TEST(ResumeTest, UpdateOldestFirstMovesNextPastDeliveredRecords) {
  auto r = *MBRTResume::initWithUserId(1);
  r->setMaxSequenceNo(1, 100);
  r->setUnsentDataCount(1, 10);  // stored: 31..40
  r->updateResumeInfo(1, 31, 40, OLD);
  EXPECT_EQ(r->getResumeInfo(1, kNextSequenceNo), Value(32));
  EXPECT_TRUE(sentList(*r, 1).empty());

  // The newest was read first under latest priority: it stays in the sent list until reading
  // reaches it, and is then skipped.
  auto p = *MBRTResume::initWithUserId(1);
  p->setMaxSequenceNo(1, 100);
  p->setUnsentDataCount(1, 10);
  p->updateResumeInfo(1, 40, 40, OLD | LATEST);
  EXPECT_EQ(p->getResumeInfo(1, kNextSequenceNo), Value(31));
  EXPECT_EQ(sentList(*p, 1), (std::vector<uint64_t>{40}));
  p->updateResumeInfo(1, 39, 40, OLD | LATEST);
  EXPECT_EQ(p->getResumeInfo(1, kNextSequenceNo), Value(41));
  EXPECT_TRUE(sentList(*p, 1).empty());
}

TEST(ResumeTest, UpdateWithWrapAroundAndSentList) {
  // M = 10, stored 6..10,1..3 (L = 3, T = 8), read oldest first. Records 8, 9 (behind) and 1, 2
  // (ahead, past the wrap) were delivered out of order.
  auto r = *MBRTResume::initWithUserId(0);
  r->setMaxSequenceNo(0, 10);
  r->setUnsentDataCount(0, 8);
  r->setResumeInfo(0, kSentSequenceNo, Value(Array{8, 9, 1, 2}));
  r->updateResumeInfo(0, 7, 3, OLD);
  EXPECT_EQ(r->getResumeInfo(0, kNextSequenceNo), Value(10));
  EXPECT_EQ(sentList(*r, 0), (std::vector<uint64_t>{1, 2}));
  r->updateResumeInfo(0, 10, 3, OLD);
  EXPECT_EQ(r->getResumeInfo(0, kNextSequenceNo), Value(3));
  EXPECT_TRUE(sentList(*r, 0).empty());

  // Newest first: the sent list keeps what lies ahead and next stays until the list empties.
  auto n = *MBRTResume::initWithUserId(0);
  n->setMaxSequenceNo(0, 10);
  n->setUnsentDataCount(0, 8);
  n->updateResumeInfo(0, 3, 3, NEW);
  EXPECT_EQ(sentList(*n, 0), (std::vector<uint64_t>{3}));
  EXPECT_FALSE(n->getResumeInfo(0, kNextSequenceNo));
  n->updateResumeInfo(0, 2, 3, NEW);
  EXPECT_EQ(sentList(*n, 0), (std::vector<uint64_t>{3, 2}));
}

TEST(ResumeTest, UpdateNeedsTheTransferNumbers) {
  auto r = *MBRTResume::initWithUserId(0);
  r->setMaxSequenceNo(0, 10);
  r->updateResumeInfo(0, 5, 9, OLD);
  EXPECT_FALSE(r->getResumeInfo(0, kNextSequenceNo));
  EXPECT_FALSE(r->getResumeInfo(0, kSentSequenceNo));
}

TEST(ResumeTest, UpdateEndsWhenEveryRecordWasDelivered) {
  // A sent list that covers the whole ring would send the search round forever.
  auto r = *MBRTResume::initWithUserId(0);
  r->setMaxSequenceNo(0, 3);
  r->setUnsentDataCount(0, 3);
  r->setResumeInfo(0, kSentSequenceNo, Value(Array{1, 2, 3}));
  r->setResumeInfo(0, kNextSequenceNo, Value(2));
  r->updateResumeInfo(0, 1, 3, OLD);
  EXPECT_EQ(r->getResumeInfo(0, kNextSequenceNo), Value(2));
  EXPECT_EQ(sentList(*r, 0), (std::vector<uint64_t>{1, 2, 3}));
}

TEST(ResumeTest, SentListTrimming) {
  struct Case {
    uint64_t next, latest;
    std::vector<uint64_t> kept;
  } cases[] = {
      {41, 40, {}},                    // next = latest + 1 always empties the list
      {20, 40, {25, 40}},              // next < latest: next < n <= latest
      {95, 40, {5, 25, 40, 98, 100}},  // wrapped: 1..latest or next < n <= M
  };
  for (const auto& c : cases) {
    auto r = *MBRTResume::initWithUserId(0);
    r->setMaxSequenceNo(0, 100);
    r->setResumeInfo(0, kSentSequenceNo, Value(Array{5, 25, 40, 60, 98, 10 + 90}));
    r->updateSentSequenceNoList(0, c.next, c.latest);
    EXPECT_EQ(sentList(*r, 0), c.kept) << c.next;
  }
  auto noMax = *MBRTResume::initWithUserId(0);
  noMax->setResumeInfo(0, kSentSequenceNo, Value(Array{5}));
  noMax->updateSentSequenceNoList(0, 20, 40);
  EXPECT_TRUE(sentList(*noMax, 0).empty());
  noMax->setResumeInfo(0, kSentSequenceNo, Value(Array{5}));
  noMax->clearSentSequenceNoList(0);
  EXPECT_EQ(noMax->getResumeInfo(0, kSentSequenceNo), Value(Array{}));
}

TEST(ResumeTest, DuplicateUsers) {
  auto a = *MBRTResume::initWithUserId(1);
  auto b = *MBRTResume::initWithUserId(2);
  auto c = *MBRTResume::initWithUserId(1);
  EXPECT_FALSE(MBRTResume::checkDupricateResumeInfosUser({}));
  EXPECT_FALSE(MBRTResume::checkDupricateResumeInfosUser({a, b}));
  EXPECT_TRUE(MBRTResume::checkDupricateResumeInfosUser({a, b, c}));
}

}  // namespace
}  // namespace velmo
