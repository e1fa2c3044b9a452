#pragma once
// The host's GUID: 16 bytes, text form "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX"
// (upper-case hexadecimal). The running host generates them from a counter,
// so that every run gives the same GUIDs.

#include "GSTypes.hpp"
#include "UniString.hpp"

#include <array>
#include <cstddef>
#include <functional>

namespace GS {

class Guid {
public:
    static constexpr USize TextLength = 36;   // without the NUL

    Guid() = default;   // the null GUID
    explicit Guid(const std::array<UInt8, 16>& bytes) : m_bytes(bytes) {}
    explicit Guid(const char* text) { ConvertFromString(text); }
    explicit Guid(const UniString& text) { ConvertFromString(text); }

    // The next GUID of the running host; without one it stays null and
    // answers ErrNoHost.
    GSErrCode Generate();

    bool IsNull() const;
    void SetNull() { m_bytes = {}; }

    // Writes the 36 characters and a NUL (37 bytes).
    GSErrCode ConvertToString(char* text) const;
    UniString ToUniString() const;
    // Parses the text form (upper or lower case, optionally in braces); on
    // failure the GUID is left unchanged and Error returned.
    GSErrCode ConvertFromString(const char* text);
    GSErrCode ConvertFromString(const UniString& text);

    const std::array<UInt8, 16>& GetBytes() const { return m_bytes; }

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;

private:
    std::array<UInt8, 16> m_bytes{};
};

extern const Guid NULLGuid;

} // namespace GS

template <>
struct std::hash<GS::Guid> {
    std::size_t operator()(const GS::Guid& g) const noexcept
    {
        std::size_t h = 1469598103934665603ull;
        for (auto b : g.GetBytes())
            h = (h ^ b) * 1099511628211ull;
        return h;
    }
};
