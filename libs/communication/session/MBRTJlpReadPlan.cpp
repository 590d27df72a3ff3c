/*
 * Works out which slots of the device's ring memory still have to be read for a user, and turns
 * them into read commands. MBRTJlpUserInfo builds one index info per data index; makeInfo and
 * updateUnsentNum compare the read index with the resume object, update that object and fill the
 * list of unread slots. makeMeasurementCommandsForIndex then uses up that list batch by batch,
 * with the next address carried from call to call. Answers go back in through setVitalDataBinary
 * in command order and come out block by block through getVitalDataBinary. The map controler is
 * shared by the index infos and holds the map, model and device definition sections and the read
 * index.
 */
#include "session/MBRTJlpReadPlan.h"

#include <algorithm>
#include <limits>

#include "api/MBRTGetVitalDataParams.h"
#include "api/MBRTResume.h"
#include "api/MBRTSettingKeys.h"
#include "link/ZKMJLCommand.h"
#include "link/ZKMJlpDevice.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "session/MBRTJlpDefinition.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

using platform::Data;
using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kMBRTJlpReadPlanTag = "MBRTJlpMeasurement";
// One past the highest address that fits in 20 bits, 0xFFFFF.
constexpr int64_t kMBRTJlpReadPlanAddressLimit = 0x100000;

void logErrorMBRTJlpReadPlan(std::string_view method, LogMessage message) {
  MBRTDebugLog::e(kMBRTJlpReadPlanTag, method, DebugLog::KIND_MESSAGE, message);
}
// Debug lines are never printed: their parts are passed along unbuilt, so that no message is
// made for them.
template <typename... Parts>
void logDebugMBRTJlpReadPlan(std::string_view method, const Parts&...) {
  MBRTDebugLog::d(kMBRTJlpReadPlanTag, method, DebugLog::KIND_MESSAGE);
}

// Puts n in place of the first placeholder found and leaves the rest alone, so "a_%d" with 3
// becomes "a_3". A key without a placeholder comes back unchanged.
std::string fill(std::string_view format, int64_t n) {
  std::string out(format);
  for (const char* spec : {"%ld", "%d"}) {
    auto at = out.find(spec);
    if (at != std::string::npos) {
      out.replace(at, std::string_view(spec).size(), std::to_string(n));
      break;
    }
  }
  return out;
}

// Remainder with x mod 0 = x; the sign follows the dividend.
int64_t rem(int64_t x, int64_t m) {
  return m == 0 ? x : x % m;
}
// A zero divisor gives 0 instead of a crash. A map without a word size therefore ends with a read
// size of 0, which makeInfo refuses.
int64_t quot(int64_t x, int64_t m) {
  return m == 0 ? 0 : x / m;
}
// x brought into 0 .. n-1.
int64_t wrap(int64_t x, int64_t n) {
  if (n <= 0)
    return x;
  // The C++ remainder keeps the sign of x, so a negative one is lifted by n: wrap(-2, 10) is 8.
  int64_t r = x % n;
  return r < 0 ? r + n : r;
}

// Accepts a real boolean or the exact lower-case text "true"; numbers and other spellings count as
// false.
bool isTrue(const Value& v) {
  if (v.isBool())
    return v.boolValue();
  if (const std::string* s = v.asString())
    return *s == "true";
  return false;
}

// Writes the lowest bytes of value, highest first: 0x12345 in 3 bytes is 01 23 45. Bits that do
// not fit are dropped silently, so callers check the range first.
Data bigEndian(uint64_t value, size_t bytes) {
  Data out(bytes);
  uint8_t* at = out.mutableBytes();
  for (size_t i = 0; i < bytes; ++i)
    at[i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
  return out;
}

}  // namespace

// ---- MBRTJlpMapControler ----

std::shared_ptr<MBRTJlpMapControler> MBRTJlpMapControler::initWithMapInfo(
    std::shared_ptr<MBRTMemoryMapAnalyzer> analyzer,
    Dictionary model,
    Dictionary map,
    Dictionary deviceDefinition,
    const std::optional<Data>& readIndexBinary,
    std::shared_ptr<ZKMJlpDevice> zkmDevice) {
  if (!analyzer || !readIndexBinary || !zkmDevice) {
    logErrorMBRTJlpReadPlan("initWithMapInfo", {"argument is illegal."});
    return nullptr;
  }
  auto c = std::make_shared<MBRTJlpMapControler>();
  c->mMemoryMapAnalyzer = std::move(analyzer);
  c->mModelSection = std::move(model);
  c->mMemoryMapSection = std::move(map);
  c->mDeviceDefinition = std::move(deviceDefinition);
  c->mReadIndexBinary = *readIndexBinary;
  c->mZkmJlpDevice = std::move(zkmDevice);
  return c;
}

// Accepts integers, booleans and digit strings. A missing key, a fraction or other text gives
// nullopt, which lets the caller choose between a default and an error.
std::optional<int64_t> MBRTJlpMapControler::number(const Dictionary& section,
                                                   std::string_view key) {
  const Value* v = section.find(key);
  if (v == nullptr)
    return std::nullopt;
  if (v->isInteger() || v->isBool())
    return v->longLongValue();
  if (v->isString()) {
    if (!MBRTJlpDefinition::isDigitString(*v->asString()))
      return std::nullopt;
    // Read in place: wrapping the section in a Value would copy the whole section per read.
    return MBRTJlpDefinition::getParseIntFromValue(v, 0);
  }
  return std::nullopt;
}

std::optional<int64_t> MBRTJlpMapControler::mapNumber(std::string_view keyFormat,
                                                      int64_t index) const {
  return number(mMemoryMapSection, fill(keyFormat, index));
}

std::optional<int64_t> MBRTJlpMapControler::mapNumber(std::string_view key) const {
  return number(mMemoryMapSection, key);
}

std::optional<std::string> MBRTJlpMapControler::mapText(std::string_view keyFormat,
                                                        int64_t index) const {
  // An absent or null value is treated like a missing key, so callers have a single "not there"
  // case to handle.
  const Value* v = mMemoryMapSection.find(fill(keyFormat, index));
  if (v == nullptr || v->isAbsent() || v->isNull())
    return std::nullopt;
  return v->stringValue();
}

// ---- MBRTJlpUserInfo ----

MBRTJlpUserInfo::MBRTJlpUserInfo(int64_t userId, std::shared_ptr<MBRTJlpMapControler> mapCtrl)
    : mUserId(userId), mMapCtrl(std::move(mapCtrl)) {}

// Searches the main indexes that had something to read. Sub indexes hang below their main index
// and are not found here.
std::shared_ptr<MBRTJlpVitalDataIndexInfo> MBRTJlpUserInfo::getVitalDataIndexInfo(
    int64_t index) const {
  for (const auto& info : mVitalDataIndexInfos)
    if (info->mVitalDataIndex == index)
      return info;
  return nullptr;
}

// Returns the indexes that have data to read. An empty list means there is nothing to read, while
// nullopt means that an argument was missing or an index could not be built.
std::optional<std::vector<int64_t>> MBRTJlpUserInfo::makeVitalDataIndexInfo(
    const std::shared_ptr<MBRTResume>& resumeInfo,
    int64_t parameter) {
  // Both totals stay at -1 until every index has been built, so a failed run cannot be taken for
  // an empty one.
  mTotalDataNumOfUser = -1;
  mTotalDataSizeOfUser = -1;
  if (!mMapCtrl || !mMapCtrl->mMemoryMapAnalyzer || !resumeInfo)
    return std::nullopt;
  auto& analyzer = *mMapCtrl->mMemoryMapAnalyzer;
  std::vector<int64_t> result;
  int64_t totalNum = 0;
  int64_t totalSize = 0;
  for (int64_t n : analyzer.getVitalDataIndexIDs(mUserId)) {
    auto info =
        MBRTJlpVitalDataIndexInfo::initWithUserInfo(this, n, resumeInfo, parameter, mMapCtrl);
    if (!info)
      return std::nullopt;
    // An index without unread slots is dropped together with its sub indexes, which are not even
    // built.
    if (info->mUnsentPointerList.empty())
      continue;
    result.push_back(n);
    totalNum += info->mTotalNo;
    // Sizes are in words. Sub indexes add to the size but not to the count: 3 main slots of 10
    // words with 6 sub slots of 4 words give count 3 and size 54.
    totalSize += info->mTotalNo * info->mBlockSize;
    for (int64_t b : analyzer.getSubVitalDataIndexIDs(n)) {
      auto sub =
          MBRTJlpVitalDataIndexInfo::initWithUserInfo(this, b, resumeInfo, parameter, mMapCtrl);
      if (!sub)
        return std::nullopt;
      // The main index owns its sub indexes through shared pointers; the way back is a plain
      // pointer, so the two do not keep each other alive.
      sub->mDependntIndexInfo = info.get();
      info->mSubVitalDataIndexes.push_back(sub);
      totalSize += sub->mTotalNo * sub->mBlockSize;
    }
    mVitalDataIndexInfos.push_back(info);
  }
  mTotalDataNumOfUser = totalNum;
  mTotalDataSizeOfUser = totalSize;
  return result;
}

// ---- MBRTJlpVitalDataIndexInfo ----

std::shared_ptr<MBRTJlpVitalDataIndexInfo> MBRTJlpVitalDataIndexInfo::initWithUserInfo(
    MBRTJlpUserInfo* userInfo,
    int64_t vitalDataIndex,
    const std::shared_ptr<MBRTResume>& resumeInfo,
    int64_t parameter,
    std::shared_ptr<MBRTJlpMapControler> mapCtrl) {
  if (!mapCtrl || !mapCtrl->mMemoryMapAnalyzer || !resumeInfo)
    return nullptr;
  auto info = std::make_shared<MBRTJlpVitalDataIndexInfo>();
  info->mUserInfo = userInfo;
  info->mMapCtrl = std::move(mapCtrl);
  info->mVitalDataIndex = vitalDataIndex;
  // Target, order and priority are separate bit fields of one parameter. They have to be set
  // before makeInfo runs, because the unread count depends on the target and the start address on
  // the other two.
  info->mTarget = parameter & MBRT_VITALDATA_TARGET_MASK;
  info->mDataFromNew =
      (parameter & MBRT_VITALDATA_ORDER_FROM_MASK) == MBRT_VITALDATA_ORDER_FROM_NEW;
  info->mPriorityLatest =
      (parameter & MBRT_VITALDATA_PRIORITY_MASK) == MBRT_VITALDATA_PRIORITY_LATEST;
  if (!info->makeInfo(vitalDataIndex, resumeInfo))
    return nullptr;
  return info;
}

int64_t MBRTJlpVitalDataIndexInfo::wordSize() const {
  int64_t w = mMapCtrl->mapNumber(MBRTSettingKeys::MBRT_WORD_SIZE_IN_BYTES).value_or(0);
  return w;
}

// Reads the ring's geometry from the map, asks updateUnsentNum how many slots to read and lists
// them from oldest to newest. False means an unusable map or read size; true with an empty list
// means nothing to read. The resume object is changed on the way.
bool MBRTJlpVitalDataIndexInfo::makeInfo(int64_t n, const std::shared_ptr<MBRTResume>& resume) {
  auto& analyzer = *mMapCtrl->mMemoryMapAnalyzer;
  const Data& readIndex = mMapCtrl->mReadIndexBinary;
  int64_t r = analyzer.getRatioOfVitalDataNum(n);
  if (r < 0) {
    logErrorMBRTJlpReadPlan("makeInfo", {"ratio error."});
    return false;
  }
  mRatio = r;
  int64_t w = wordSize();
  auto s = mMapCtrl->mapNumber(MBRTSettingKeys::MBRT_DATA_ADDRESS, n);
  auto t = mMapCtrl->mapNumber(MBRTSettingKeys::MBRT_DATA_ADDRESS_STEP, n);
  auto d = mMapCtrl->mapNumber(MBRTSettingKeys::MBRT_DATA_SIZE, n);
  auto pmax = mMapCtrl->mapNumber(MBRTSettingKeys::MBRT_INDEX_DATA_POINTER_MAX, n);
  // All four values are required. The upper limit on the pointer also keeps the slot count,
  // pointer maximum + 1, from overflowing.
  if (!s || !t || !d || !pmax || *pmax < 0 || *pmax > std::numeric_limits<int32_t>::max()) {
    logErrorMBRTJlpReadPlan("makeInfo", {"memory map error. vitalDataIndex:", n});
    return false;
  }
  mStartAddress = *s;
  mAddressStep = *t;
  // The map gives sizes in bytes while addresses count words: 20 bytes with a word size of 2 make
  // a block of 10.
  mBlockSize = quot(*d, w);
  if (auto ext = mMapCtrl->mapNumber(MBRTSettingKeys::MBRT_DATA_EXTENDED_COMMAND_SIZE, n))
    mExtendedCommandSize = quot(*ext, w);
  // An extended command size from the map takes precedence over the frame limit.
  // getVitalDataReadSize is then not called, so mChangeCommandPerBlock keeps its initial value.
  if (mExtendedCommandSize >= 1) {
    mMaxReadSize = mExtendedCommandSize;
  } else {
    int64_t size = getVitalDataReadSize(n);
    mMaxReadSize = size < 0 ? -1 : quot(size, w);
  }

  // Sequence numbers belong to the main index, so a sub index looks them up there, while its data
  // pointer is its own.
  int64_t m = analyzer.getMainVitalDataIndex(n);
  int64_t ls = analyzer.getSequenceNumber(m, readIndex);
  uint64_t maxSeq = analyzer.getMaxSequenceNumber(m);
  int64_t bigM = maxSeq > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                     ? std::numeric_limits<int32_t>::max()
                     : static_cast<int64_t>(maxSeq);
  mDataPointerMin_ =
      mMapCtrl->mapNumber(MBRTSettingKeys::MBRT_INDEX_DATA_POINTER_MIN, n).value_or(0);
  if (mDataPointerMin_ < 0 || mDataPointerMin_ > *pmax)
    mDataPointerMin_ = 0;
  resume->setMaxSequenceNo(n, static_cast<uint64_t>(bigM));
  mMaxSequenceNumber = bigM;
  mDataPointerMax = *pmax;
  mDataPointerNum = *pmax + 1;
  // Exclusive end of the ring: start 1000 with 10 slots and a step of 16 gives 1160.
  mEndAddress = mStartAddress + mDataPointerNum * mAddressStep;
  mLatestPointer = analyzer.getDataPointer(n, readIndex);
  int64_t l = mLatestPointer;

  // Needs mMaxSequenceNumber, mDataPointerMax and mLatestPointer, which are set just above. From
  // here on k counts slots, not records.
  int64_t k = updateUnsentNum(resume, ls);
  // A count beyond the ring would read slots twice: the ring holds at most its slot count.
  if (k > mDataPointerNum)
    k = mDataPointerNum;
  // Read after updateUnsentNum, which may have cleared or updated this list; an earlier copy could
  // subtract records that are to be read again.
  Value sentValue = resume->getResumeInfo(n, kSentSequenceNo);
  const platform::Array* sent = sentValue.asArray();
  int64_t sentCount = sent ? static_cast<int64_t>(sent->size()) : 0;
  mTotalNo = k - sentCount;

  // A read size below one word cannot make progress.
  if ((k >= 1 && (l < 0 || mMaxReadSize < 1)) || (k < 1 && mMaxReadSize < 1)) {
    logErrorMBRTJlpReadPlan(
        "makeInfo", {"data pointer error.", "latestPointer:", l, ", maxReadSize:", mMaxReadSize});
    return false;
  }
  // Nothing to read is a success. A negative latest pointer is accepted in this case, but not when
  // slots are to be read.
  if (k < 1)
    return true;

  // This is the number updateUnsentNum has just stored, the one that belongs to the first slot of
  // the walk below.
  Value nextValue = resume->getResumeInfo(n, kNextSequenceNo);
  int64_t f = nextValue.isNumber() ? nextValue.longLongValue() : 0;
  auto isSent = [&](int64_t seq) {
    if (!sent)
      return false;
    for (const Value& v : *sent)
      if (v.isNumber() && v.longLongValue() == seq)
        return true;
    return false;
  };
  // The walk starts k - 1 slots before the latest one. With slots 0 to 9, latest 2 and k = 5, it
  // starts at wrap(-2, 10) = 8 and lists 8, 9, 0, 1, 2.
  int64_t p = wrap(l - k + 1, mDataPointerNum);
  mUnsentPointerList.clear();
  for (int64_t i = 0; i < k; ++i) {
    // Without sequence numbers there is nothing to compare with the sent list, so all k slots are
    // taken.
    if (ls < 0) {
      mUnsentPointerList.push_back(p);
    } else {
      if (!isSent(f))
        mUnsentPointerList.push_back(p);
      if (rem(i, mRatio) == 0)
        f = f >= bigM ? 1 : f + 1;
    }
    p = p >= mDataPointerMax ? mDataPointerMin_ : p + 1;
  }
  // Needs the finished list, since the start address comes from its first or last slot.
  setNextDataStartAddress();
  return true;
}

// Returns how many slots are to be read and stores the matching next sequence number and count in
// the resume object. First k is found, the number of slots holding data, then the target decides
// how much of it is wanted.
int64_t MBRTJlpVitalDataIndexInfo::updateUnsentNum(const std::shared_ptr<MBRTResume>& resume,
                                                   int64_t ls) {
  auto& analyzer = *mMapCtrl->mMemoryMapAnalyzer;
  const Data& readIndex = mMapCtrl->mReadIndexBinary;
  const int64_t n = mVitalDataIndex;
  const int64_t bigM = mMaxSequenceNumber;
  const int64_t r = mRatio;
  int64_t u = analyzer.getUnsendNum(n, readIndex);
  Value nxValue = resume->getResumeInfo(n, kNextSequenceNo);
  int64_t nx = nxValue.isNumber() ? nxValue.longLongValue() : 0;
  // The full flag is kept in the main index's data pointer; a sub index fills and wraps with it.
  bool full = analyzer.getRecordDataFullFlag(analyzer.getMainVitalDataIndex(n), readIndex);

  // A full ring has data in all its slots, wherever the latest pointer stands; otherwise the data
  // reaches from slot 0 to that pointer. A pointer of -1 gives k = 0.
  int64_t p = full ? mDataPointerMax : mLatestPointer;
  int64_t k;
  if (p < 0) {
    k = p + 1;
  } else {
    int64_t c = getUnsendClearValue(n);
    auto corr = analyzer.getDataPointerLatestPosCorrection(n);
    // Slot 0 is left out when the ring is not full and both the pointer correction and the clear
    // value are present and 0. A latest pointer of 4 then means 4 slots, in the other cases 5. A
    // missing clear value is -1 and so does not count as 0 here.
    if (full || !corr || *corr != 0 || c != 0) {
      k = p + 1;
      if (u == 0 && c == 1) {
        k = 0;
        logDebugMBRTJlpReadPlan("updateUnsentNum",
                                "data at unsent num = ZERO and unsent clear value = 1 of "
                                "vitalDataIndex(",
                                n, ") is empty.");
      }
    } else {
      k = p;
      logDebugMBRTJlpReadPlan("updateUnsentNum", "data at pointer ZERO of vitalDataIndex(", n,
                              ") is empty or invalid.");
    }
  }

  int64_t count = 0;
  int64_t next = nx;
  if (mTarget == MBRT_VITALDATA_TARGET_ONLY_LATEST) {
    // One record takes r slots, so at least r filled slots are needed before the latest record can
    // be read.
    if (quot(k, r) >= 1) {
      count = r;
      if (ls >= 1) {
        resume->clearSentSequenceNoList(n);
        next = ls;
      }
    } else {
      count = u;
    }
  } else if (mTarget == MBRT_VITALDATA_TARGET_ALL) {
    // Reads all filled slots and forgets what was sent. With a ratio of 1, bigM = 1000, ls = 3 and
    // k = 5, next is 999, and the slots carry 999, 1000, 1, 2, 3.
    count = k;
    if (ls >= 1) {
      resume->clearSentSequenceNoList(n);
      next = rem(bigM + ls - k + 1, bigM);
      if (next == 0)
        next = bigM;
    }
  } else if (mTarget == MBRT_VITALDATA_TARGET_UNSENT) {
    if (ls < 1) {
      count = u;
    } else {
      // A number up to ls + 1 is moved up by bigM + 1 so that it can be compared with the oldest
      // stored record across the wrap. With bigM = 1000, ls = 50 and 20 records, a wanted 45
      // becomes 1046 and the oldest is 1032.
      int64_t a = nxValue.isNumber() ? nxValue.longLongValue() : -1;
      if (a >= 1 && a <= ls + 1)
        a = a + bigM + 1;
      // The oldest stored record, in the same terms as a: ls - records + 1. Sequence numbers
      // run 1..M and skip 0, so only a range that wraps from M to 1 is named by
      // M + 1 + ls - records itself; any other range starts one higher. Taken one lower, a
      // wrapped ring's slots were matched with the sequence numbers of their neighbours, and a
      // record already delivered out of order was read again.
      const int64_t records = quot(k, r);
      int64_t oldest = bigM + 1 + ls - records;
      if (records >= 1 && ls - records >= 0)
        oldest += 1;
      // The later of the two wins, since records older than the oldest stored one can no longer be
      // read. In the example 1046 wins, and its remainder by 1001 gives 45 back.
      int64_t x = std::max(oldest, a);
      next = rem(x, bigM + 1);
      if (next == 0)
        next = 1;
      if (next >= 0 && ls >= 0)
        resume->updateSentSequenceNoList(n, static_cast<uint64_t>(next), static_cast<uint64_t>(ls));
      int64_t prev = next == 1 ? bigM : next - 1;
      // Number of records from next to ls, both included: 1000 + 50 - 44 leaves 6 for the records
      // 45 to 50. When next is 51 the result is 0, so there is nothing new.
      int64_t e = rem(bigM + ls - prev, bigM);
      if (e != 0) {
        // e counts records; a sub index holds r slots per record.
        count = (e < 1 || e * r > k) ? k : e * r;
      } else {
        // With nothing new, a clear value other than 0 still causes a read of that many slots, and
        // next steps back by as much. With clear value 1 and next 51, record 50 is read again. A
        // missing clear value counts as 0.
        int64_t c = getUnsendClearValue(n);
        if (c == -1)
          c = 0;
        if (c == 0) {
          count = 0;
        } else {
          count = c;
          next = rem(next + bigM - c, bigM);
          if (next == 0)
            next = bigM;
        }
      }
    }
  } else {
    // Any other target reads nothing and only moves next past the latest record; after ls = bigM
    // it becomes 1.
    count = 0;
    if (ls >= 1) {
      resume->clearSentSequenceNoList(n);
      next = rem(ls, bigM) + 1;
    }
  }

  logDebugMBRTJlpReadPlan("updateUnsentNum", "nextSequenceNo:", next, ", latestSequenceNo:", ls,
                          ", unSentNum:", count);
  // A negative latest number makes the stored sequence state useless. It is replaced by that of a
  // new resume, for all indexes of the user, and inside the same object because the caller holds
  // that one.
  if (ls < 0) {
    if (auto fresh = MBRTResume::initWithUserId(resume->getUserId())) {
      resume->setMResumeInfo((*fresh)->mResumeInfo());
      resume->setMMaxSequenceNumbers((*fresh)->mMaxSequenceNumbers());
      resume->setMUnsentDataCount((*fresh)->mUnsentDataCount());
    }
  } else {
    resume->setResumeInfo(n, kNextSequenceNo, Value(next));
    resume->setUnsentDataCount(n, count < 0 ? 0 : static_cast<uint64_t>(count));
  }
  return count;
}

// Returns the clear value reduced to the bits of the count field, or -1 when the layout or the
// value is missing. Layout 11111111 and value "0101" give 0x101 & 0xFF = 1.
int64_t MBRTJlpVitalDataIndexInfo::getUnsendClearValue(int64_t n) const {
  auto layout = mMapCtrl->mapText(MBRTSettingKeys::MBRT_INDEX_NUM_OF_UNSEND_BIT_LAYOUT, n);
  if (!layout) {
    logErrorMBRTJlpReadPlan("getUnsendClearValue", {"bitLayout error."});
    return -1;
  }
  auto clear = mMapCtrl->mapText(MBRTSettingKeys::MBRT_INDEX_NUM_OF_UNSEND_CLEAR_VALUE, n);
  if (!clear) {
    MBRTDebugLog::w(kMBRTJlpReadPlanTag, "getUnsendClearValue", DebugLog::KIND_MESSAGE,
                    {"clearValue is null."});
    return -1;
  }
  uint64_t mask = 0;
  for (char ch : *layout) {
    // Characters other than 0 and 1 only separate groups in the layout and are skipped.
    if (ch == '0' || ch == '1')
      mask = (mask << 1) | static_cast<uint64_t>(ch == '1');
  }
  uint64_t value = 0;
  // At most 16 hex digits fit into 64 bits. Unreadable text counts as 0, unlike a missing value.
  bool ok = !clear->empty() && clear->size() <= 16;
  for (char ch : *clear) {
    int digit = (ch >= '0' && ch <= '9')   ? ch - '0'
                : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                           : -1;
    if (digit < 0) {
      ok = false;
      break;
    }
    value = (value << 4) | static_cast<uint64_t>(digit);
  }
  if (!ok) {
    logErrorMBRTJlpReadPlan("getUnsendClearValue", {"convert Hex error clearValueLayout."});
    value = 0;
  }
  // Clearing the top bit keeps the result from turning negative, so it cannot be confused with -1.
  return static_cast<int64_t>((value & mask) & 0x7FFFFFFFFFFFFFFFull);
}

// Gives the bytes of data one answer can carry and decides whether commands must stop at block
// ends. A limit of 64 with header 6 and check 2 leaves 56. The model's frame length can lower the
// link's limit but not raise it.
int64_t MBRTJlpVitalDataIndexInfo::getVitalDataReadSize(int64_t n) {
  int64_t linkSize = mMapCtrl->mZkmJlpDevice ? mMapCtrl->mZkmJlpDevice->getMaxCommandSize() : 0;
  int64_t frame = MBRTJlpMapControler::number(mMapCtrl->mModelSection,
                                              MBRTSettingKeys::MBRT_SINGLE_ACCESS_READ_FL)
                      .value_or(linkSize);
  int64_t header = mMapCtrl->mapNumber(MBRTSettingKeys::MBRT_DATA_RESPONSE_HEADER_SIZE).value_or(0);
  int64_t check = mMapCtrl->mapNumber(MBRTSettingKeys::MBRT_DATA_RESPONSE_CHECK_SIZE).value_or(0);
  int64_t size = std::min(linkSize, frame) - header - check;
  mChangeCommandPerBlock = false;
  const Value* split = mMapCtrl->mModelSection.find(MBRTSettingKeys::MBRT_SPLIT_VITAL_BLOCK);
  if (split == nullptr || !isTrue(*split)) {
    int64_t d = mMapCtrl->mapNumber(MBRTSettingKeys::MBRT_DATA_SIZE, n).value_or(0);
    if (d <= 0)
      return -1;
    // When blocks may not be split, 56 bytes are rounded down to 40 for 20-byte blocks. A 60-byte
    // block does not fit at all: the size stays 56 and the commands are cut anew for each block.
    if (size < d)
      mChangeCommandPerBlock = true;
    else
      size = d * (size / d);
  }
  return size;
}

// Keeps an address on the ring in both directions. At or below s it continues from e, at or above
// e it continues from s. For newest first the address is an exclusive upper end, which is why s
// itself already turns into e.
int64_t MBRTJlpVitalDataIndexInfo::updateTerminationNum(int64_t v, int64_t s, int64_t e) {
  if (v <= s)
    return e;
  if (v < e)
    return v;
  return s;
}

void MBRTJlpVitalDataIndexInfo::setNextDataStartAddress() {
  if (mUnsentPointerList.empty())
    return;
  // Newest first starts at the end of the last slot's data and reads downwards: start 1000, step
  // 16, block 10 and slot 3 give 1058. With priority for the latest, the start of that slot is
  // used, provided it is still unread; otherwise the oldest slot comes first.
  int64_t last = mUnsentPointerList.back();
  if (mDataFromNew)
    mNextDataStartAddress = mStartAddress + mAddressStep * last + mBlockSize;
  else if (mPriorityLatest && last == mLatestPointer)
    mNextDataStartAddress = mStartAddress + mAddressStep * last;
  else
    mNextDataStartAddress = mStartAddress + mAddressStep * mUnsentPointerList.front();
}

// Makes the commands of one batch, which ends once a record's worth of data is covered or the run
// of neighbouring slots breaks. Planned slots leave mUnsentPointerList at once, so calling again
// continues with the rest. An empty batch means there is nothing left, nullopt a failure.
std::optional<std::vector<std::shared_ptr<ZKMJLCommand>>>
MBRTJlpVitalDataIndexInfo::makeMeasurementCommandsForIndex() {
  std::vector<std::shared_ptr<ZKMJLCommand>> batch;
  auto& list = mUnsentPointerList;
  if (list.empty()) {
    logDebugMBRTJlpReadPlan("makeMeasurementCommandsForIndex", "no unsent data");
    return batch;
  }
  const int64_t s = mStartAddress, t = mAddressStep, b = mBlockSize, r = mRatio;
  const int64_t w = wordSize();
  const int64_t pmax = mDataPointerMax, x = mMaxReadSize;
  // The unused words between two blocks. e is therefore the end of the last block's data, not of
  // its slot.
  const int64_t skip = t - b;
  const int64_t e = mEndAddress - skip;
  const bool c = mChangeCommandPerBlock;
  // A geometry that cannot be walked block by block, or a read size below one word, would never
  // end the batch.
  if (x < 1 || b < 1 || t < b || w < 1) {
    logErrorMBRTJlpReadPlan(
        "makeMeasurementCommandsForIndex",
        {"fail create command.", " blockSize:", b, " addressStep:", t, " maxReadSize:", x});
    return std::nullopt;
  }
  // Every command moves by at least one word or finishes a slot: more cannot be needed.
  const int64_t commandLimit = quot(mDataPointerNum * t, x) + mDataPointerNum + 2;

  auto removeSlot = [&](int64_t slot) {
    auto it = std::find(list.begin(), list.end(), slot);
    if (it != list.end())
      list.erase(it);
  };

  // m is the slot being read and has to match the slot that mNextDataStartAddress points into, so
  // the same cases are told apart as in setNextDataStartAddress.
  int64_t m;
  if (mDataFromNew || (mPriorityLatest && list.back() == mLatestPointer))
    m = list.back();
  else
    m = list.front();
  int64_t nextAddr = mNextDataStartAddress;
  int64_t k = 0;
  // Read from the definition at the batch's first command, for all of them.
  std::optional<ReadCommandSettings> settings;

  while (true) {
    if (k >= commandLimit) {
      logErrorMBRTJlpReadPlan("makeMeasurementCommandsForIndex", {"fail create command."});
      return std::nullopt;
    }
    int64_t q = 0;
    int64_t address = 0;
    bool finished = false;
    if (!mDataFromNew) {
      const int64_t a = nextAddr;
      address = a;
      int64_t cur = a;
      while (true) {
        // Adds what is left of the current slot, which is less than a block if the previous
        // command stopped inside it. With s = 1000, blocks of 10 without gaps and x = 25, the
        // first command takes 25 words and the next one starts at 1025 with the 5 remaining words
        // of slot 2.
        q += b - wrap(cur - s, t);
        if (q > x) {
          q = x;
          nextAddr = updateTerminationNum(a + x, s, e);
          finished = b == t && x * (k + 1) >= r * b;
          if (finished)
            logDebugMBRTJlpReadPlan("makeMeasurementCommandsForIndex", "finish maxReadSize.");
          break;
        }
        // A slot leaves the list only when a command reaches its end; a slot that was cut stays in
        // front for the next command.
        removeSlot(m);
        if (list.empty()) {
          nextAddr = updateTerminationNum(a + q + skip, s, e);
          finished = true;
          logDebugMBRTJlpReadPlan("makeMeasurementCommandsForIndex",
                                  "finish create of all unsentPointer.");
          break;
        }
        int64_t o = list.front();
        // The ring's end is reached or the next unread slot is not the neighbour, so the addresses
        // do not continue. This is also how a latest slot read first is followed by a jump back to
        // the oldest one.
        if (a + skip + q >= e || (m != pmax && o != m + 1)) {
          nextAddr = s + o * t;
          m = o;
          finished = true;
          logDebugMBRTJlpReadPlan("makeMeasurementCommandsForIndex",
                                  "finish create of 1 block data.");
          break;
        }
        // The command ends exactly at a slot end here: it is full, a gap follows, or blocks must
        // not share a command. Otherwise the loop goes on and joins the neighbour to the same
        // command.
        if (q == x || b != t || c) {
          nextAddr = s + o * t;
          m = o;
          finished = q + x * k >= r * b;
          if (finished)
            logDebugMBRTJlpReadPlan("makeMeasurementCommandsForIndex",
                                    "readSize is include over 1 block data.");
          break;
        }
        m = o;
        cur = a + skip + q;
      }
    } else {
      const int64_t end = nextAddr;
      int64_t low = end;
      while (true) {
        // Here low is an exclusive end, so a remainder of 0 means a whole slot lies below it. With
        // s = 1000, blocks of 10, x = 25 and an end of 1040, the command reads 1015 to 1039, and
        // the next one begins with the lower 5 words of slot 1.
        int64_t part = wrap(low - s, t);
        q += part == 0 ? b : part;
        if (q > x) {
          q = x;
          address = end - x;
          nextAddr = updateTerminationNum(end - x, s, e);
          finished = b == t && x * (k + 1) >= r * b;
          break;
        }
        removeSlot(m);
        // The address moves down with each slot added, since a command itself reads upwards from
        // its lowest word.
        address = end - q;
        if (list.empty()) {
          nextAddr = updateTerminationNum(end - q, s, e);
          finished = true;
          break;
        }
        int64_t o = list.back();
        // Below slot 0 the ring continues at its other end, where the addresses do not join, so
        // the batch ends as it does at a break in the list.
        if (end - q <= s || (m == 0 && pmax != 0) || (m != 0 && o != m - 1)) {
          nextAddr = s + b + o * t;
          m = o;
          finished = true;
          break;
        }
        if (q == x || b != t || c) {
          nextAddr = s + b + o * t;
          m = o;
          finished = q + x * k >= r * b;
          break;
        }
        m = o;
        low = end - q;
      }
    }

    if (!settings)
      settings = readCommandSettings();
    // Addresses count words but the length goes out in bytes, hence q * w.
    std::shared_ptr<ZKMJLCommand> command =
        mExtendedCommandSize >= 1 ? createSingleAccessExReadCommand(address, q * w, *settings)
                                  : createSingleAccessReadCommand(address, q * w, *settings);
    if (!command) {
      logErrorMBRTJlpReadPlan("makeMeasurementCommandsForIndex", {"fail create command."});
      return std::nullopt;
    }
    batch.push_back(command);
    ++k;
    // The command without an extended size carries a 20-bit address. If the walk would continue
    // beyond it, the whole batch is given up.
    if (mExtendedCommandSize == -1 && nextAddr >= kMBRTJlpReadPlanAddressLimit) {
      logErrorMBRTJlpReadPlan("makeMeasurementCommandsForIndex", {"address data error."});
      return std::nullopt;
    }
    if (finished) {
      // Kept for the next call, which goes on at this address even in the middle of a slot.
      mNextDataStartAddress = nextAddr;
      logDebugMBRTJlpReadPlan("makeMeasurementCommandsForIndex", "end of create commands.",
                              static_cast<int64_t>(list.size()));
      return batch;
    }
  }
}

double MBRTJlpMapControler::readMemoryTimeout() const {
  const Value* section = mDeviceDefinition.find(MBRTSettingKeys::MBRT_SECTION_FUNC_READMEMORYAREA);
  const Dictionary* current = section ? section->asDictionary() : nullptr;
  // Guards the remembered section and timeout, which are replaced together. The timeout is looked
  // up again only when the definition holds another section dictionary.
  std::lock_guard lock(readTimeoutLock_);
  // The section kept here holds its dictionary, so a new one never takes its address.
  if (!readTimeout_ || readTimeoutSection_.asDictionary() != current) {
    readTimeoutSection_ = section && current ? *section : Value();
    readTimeout_ = MBRTJlpDefinition::getJlCommandSendTimeoutOfDefinition(
        mDeviceDefinition, MBRTSettingKeys::MBRT_SECTION_FUNC_READMEMORYAREA,
        ZKMJLCommand::SINGLE_READ_TIMEOUT_DEFAULT());
  }
  return *readTimeout_;
}

MBRTJlpVitalDataIndexInfo::ReadCommandSettings MBRTJlpVitalDataIndexInfo::readCommandSettings()
    const {
  ReadCommandSettings settings;
  settings.timeout = mMapCtrl->readMemoryTimeout();
  settings.retry = MBRTJlpMapControler::number(mMapCtrl->mModelSection,
                                               MBRTSettingKeys::MBRT_KEY_JLCOMMAND_SEND_RETRY)
                       .value_or(-1);
  return settings;
}

std::shared_ptr<ZKMJLCommand> MBRTJlpVitalDataIndexInfo::createSingleAccessReadCommand(
    int64_t address,
    int64_t size) const {
  return createSingleAccessReadCommand(address, size, readCommandSettings());
}

std::shared_ptr<ZKMJLCommand> MBRTJlpVitalDataIndexInfo::createSingleAccessReadCommand(
    int64_t address,
    int64_t size,
    const ReadCommandSettings& settings) const {
  // The frame has one byte for the size, and bigEndian would cut off the rest: 300 would be sent
  // as 44. Values out of range are therefore refused before the frame is built.
  if (size > 255 || size < 0 || address > 0xFFFFF || address < 0) {
    logErrorMBRTJlpReadPlan("createSingleAccessReadCommand",
                            {"illegal argument.", " address:", address, " ,size:", size});
    return nullptr;
  }
  auto frame =
      ZKMJLCommand::createSingleAccess(bigEndian(static_cast<uint64_t>(address), 3), std::nullopt,
                                       bigEndian(static_cast<uint64_t>(size), 1), true);
  if (!frame)
    return nullptr;
  auto command = std::make_shared<ZKMJLCommand>(settings.timeout, settings.retry);
  command->reqCommandPacketData = frame;
  return command;
}

std::shared_ptr<ZKMJLCommand> MBRTJlpVitalDataIndexInfo::createSingleAccessExReadCommand(
    int64_t address,
    int64_t size) const {
  return createSingleAccessExReadCommand(address, size, readCommandSettings());
}

std::shared_ptr<ZKMJLCommand> MBRTJlpVitalDataIndexInfo::createSingleAccessExReadCommand(
    int64_t address,
    int64_t size,
    const ReadCommandSettings& settings) const {
  // The extended frame has 4 bytes each for address and size, so much larger reads pass here than
  // in the short form.
  if (size >= 0x7FFFFFF1 || size < 0 || address < 0 || address > 0xFFFFFFFF) {
    logErrorMBRTJlpReadPlan("createSingleAccessExReadCommand",
                            {"illegal argument.", " address:", address, " ,size:", size});
    return nullptr;
  }
  auto frame = ZKMJLCommand::createSingleAccessEx(bigEndian(static_cast<uint64_t>(address), 4),
                                                  bigEndian(static_cast<uint64_t>(size), 4));
  if (!frame)
    return nullptr;
  auto command = std::make_shared<ZKMJLCommand>(settings.timeout, settings.retry);
  command->reqCommandPacketData = frame;
  return command;
}

double MBRTJlpVitalDataIndexInfo::getJlCommandSendTimeout(std::string_view sectionName,
                                                          double defaultValue) const {
  // Read where the definition is held: it is not copied for every read command.
  return MBRTJlpDefinition::getJlCommandSendTimeoutOfDefinition(mMapCtrl->mDeviceDefinition,
                                                                sectionName, defaultValue);
}

bool MBRTJlpVitalDataIndexInfo::isDigitString(std::string_view text) {
  return MBRTJlpDefinition::isDigitString(text);
}

// Tells whether the device's unsent count is to be rewritten with this index. Sub indexes have no
// say, and once all slots are planned, or for the other targets, the answer is yes.
bool MBRTJlpVitalDataIndexInfo::isUpdateUnsentVitalDataNum(const Data& writeIndexBinary) const {
  if (isSubIndex())
    return false;
  if ((mTarget != MBRT_VITALDATA_TARGET_UNSENT && mTarget != MBRT_VITALDATA_TARGET_ALL) ||
      mUnsentPointerList.empty())
    return true;
  // Newest first leaves the oldest slots unread, and a count taken back from the latest record
  // cannot leave out the newer ones already read.
  if (mDataFromNew)
    return false;
  int64_t unsent = mMapCtrl->mMemoryMapAnalyzer->getUnsendNum(mVitalDataIndex, writeIndexBinary);
  int64_t n = mDataPointerNum;
  // Slots from the oldest unread one to the latest: with 10 slots, latest 2 and oldest unread 8,
  // that is 5. A device count of 7 is larger and needs the update, a count of 5 does not.
  return unsent > wrap(mLatestPointer - mUnsentPointerList.front() + n, n) + 1;
}

// Newest first reads downwards, so each answer goes in front of the earlier ones and the buffer
// stays ordered from old to new. This holds only if the answers are passed in the order of the
// commands.
void MBRTJlpVitalDataIndexInfo::setVitalDataBinary(const Data& binary) {
  auto& bytes = mBinary.vector();
  if (mDataFromNew)
    bytes.insert(bytes.begin(), binary.begin(), binary.end());
  else
    bytes.insert(bytes.end(), binary.begin(), binary.end());
}

bool MBRTJlpVitalDataIndexInfo::isExistOfBlockBinary() const {
  const int64_t w = wordSize();
  // A block size of 0 is refused, as otherwise even an empty buffer would count as a complete
  // block.
  if (static_cast<int64_t>(mBinary.size()) < mBlockSize * w || mBlockSize * w <= 0) {
    logDebugMBRTJlpReadPlan("isExistOfBlockBinary", "insufficient MainIndex binary data.");
    return false;
  }
  for (const auto& sub : mSubVitalDataIndexes) {
    // One main block needs mRatio blocks of each sub index: ratio 2, 4 words per block and 2 bytes
    // per word make 16 bytes.
    if (static_cast<int64_t>(sub->mBinary.size()) < sub->mRatio * sub->mBlockSize * w) {
      logDebugMBRTJlpReadPlan("isExistOfBlockBinary", "insufficient SubIndex binary data.");
      return false;
    }
  }
  return true;
}

// Takes one block out of the buffer, from the end for newest first and from the front otherwise.
// With too few bytes it returns empty data and leaves both the buffer and mOrdinalNo as they were.
Data MBRTJlpVitalDataIndexInfo::getVitalDataBinary() {
  const int64_t size = mBlockSize * wordSize();
  if (size <= 0 || static_cast<int64_t>(mBinary.size()) < size)
    return Data();
  auto& bytes = mBinary.vector();
  Data block;
  if (mDataFromNew) {
    block = Data(std::vector<uint8_t>(bytes.end() - size, bytes.end()));
    bytes.resize(bytes.size() - static_cast<size_t>(size));
  } else {
    block = Data(std::vector<uint8_t>(bytes.begin(), bytes.begin() + size));
    bytes.erase(bytes.begin(), bytes.begin() + size);
  }
  ++mOrdinalNo;
  return block;
}

}  // namespace velmo
