#pragma once
// The add-on interface's GUID record and its conversions to the base
// library's GS::Guid and to text.

#include "GSGuid.hpp"
#include "UniString.hpp"

#include <cstddef>
#include <functional>

// Field order and sizes as in the text form: 8-4-4-4-12 hexadecimal digits.
struct API_Guid {
    UInt32 time_low;
    UInt16 time_mid;
    UInt16 time_hi_and_version;
    UInt8 clock_seq_hi_and_reserved;
    UInt8 clock_seq_low;
    UInt8 node[6];

    friend bool operator==(const API_Guid&, const API_Guid&) = default;
};

inline constexpr API_Guid APINULLGuid{0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}};

API_Guid GSGuid2APIGuid(const GS::Guid& guid);
GS::Guid APIGuid2GSGuid(const API_Guid& guid);
GS::UniString APIGuidToString(const API_Guid& guid);
// The null GUID when the text is not a GUID.
API_Guid APIGuidFromString(const char* text);

bool operator<(const API_Guid& a, const API_Guid& b);

template <>
struct std::hash<API_Guid> {
    std::size_t operator()(const API_Guid& g) const noexcept
    {
        return std::hash<GS::Guid>{}(APIGuid2GSGuid(g));
    }
};
