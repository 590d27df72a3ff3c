// MBRTGetVitalDataParams: the flags word of a read of stored readings. Four independent fields,
// each read through its mask: the order (oldest or newest first), the priority (the newest
// record first), the target (unsent, only the latest, none or all records) and equal transfer
// opportunity between users.
#pragma once

#include <cstdint>

namespace velmo {

using MBRTGetVitalDataParams = int64_t;

inline constexpr int64_t MBRT_VITALDATA_ORDER_FROM_OLD = 0;
inline constexpr int64_t MBRT_VITALDATA_ORDER_FROM_NEW = 1;
inline constexpr int64_t MBRT_VITALDATA_ORDER_FROM_MASK = 0x1;

inline constexpr int64_t MBRT_VITALDATA_PRIORITY_NONE = 0;
inline constexpr int64_t MBRT_VITALDATA_PRIORITY_LATEST = 0x10;
inline constexpr int64_t MBRT_VITALDATA_PRIORITY_MASK = 0x10;

inline constexpr int64_t MBRT_VITALDATA_TARGET_UNSENT = 0;
inline constexpr int64_t MBRT_VITALDATA_TARGET_ONLY_LATEST = 0x100;
inline constexpr int64_t MBRT_VITALDATA_TARGET_NONE = 0x200;
inline constexpr int64_t MBRT_VITALDATA_TARGET_ALL = 0x300;
inline constexpr int64_t MBRT_VITALDATA_TARGET_MASK = 0x300;

inline constexpr int64_t MBRT_VITALDATA_EQUAL_TRANSFER_OPPORTUNITY_NONE = 0;
inline constexpr int64_t MBRT_VITALDATA_EQUAL_TRANSFER_OPPORTUNITY = 0x1000;
inline constexpr int64_t MBRT_VITALDATA_EQUAL_TRANSFER_OPPORTUNITY_MASK = 0x1000;

}  // namespace velmo
