#pragma once
// Fixed-size integer names, error codes, memory block types and character
// codes of the host's base library.

#include <cstdint>

using Int8 = std::int8_t;
using UInt8 = std::uint8_t;
using UChar = unsigned char;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using UShort = std::uint16_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using UIndex = UInt32;
using USize = UInt32;
using GSSize = Int32;
using GSFlags = UInt32;
using GSResID = Int16;
using GSErr = Int32;
using GSErrCode = Int32;

// A host memory pointer block and a relocatable handle (a pointer to the
// block's pointer).
using GSPtr = char*;
using GSConstPtr = const char*;
using GSHandle = char**;
using GSConstHandle = const char* const*;

constexpr UIndex MaxUIndex = 0xFFFFFFFFu;

// Base error codes.
constexpr GSErrCode NoError = 0;
constexpr GSErrCode Error = -7003;            // unspecified failure
constexpr GSErrCode ErrParam = -7004;         // bad argument
constexpr GSErrCode ErrMemoryFull = -7005;    // allocation failed
constexpr GSErrCode ErrNoHost = -7006;        // no running host

// 8-bit character sets a text can be converted from and to.
enum GSCharCode : Int32 {
    CC_Default = 0,    // the host's default 8-bit set: Shift-JIS (CP932)
    CC_Japanese = 32,  // Shift-JIS (CP932)
    CC_UTF8 = 99
};

// How CHCompareASCII treats letter case.
enum GSCharCaseType : Int32 {
    CS_CaseSensitive = 0,
    CS_CaseInsensitive = 1
};
