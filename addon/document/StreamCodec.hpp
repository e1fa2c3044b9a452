#pragma once
// What every stream of the add-on's stored forms shares: texts as a 2-byte
// signed length, the bytes and a NUL; texts converted between the host's
// Unicode strings and 8-bit character sets; attributes found by name.

#include <bit>
#include <cstddef>
#include <cstring>
#include <string>

#include "ACAPinc.h"

static_assert(std::endian::native == std::endian::little,
              "stored records are the machine's raw little-endian values");

class CArchive;
class CFileArchive;

namespace quad {

// The longest text a 2-byte signed length can describe.
inline constexpr std::size_t kMaxStoredText = 32767;

// Room of the fixed buffers the readers use.
inline constexpr std::size_t kGuidTextRoom = 80;
inline constexpr std::size_t kAttrNameRoom = 256;

std::string ToBytes(const GS::UniString& text, GSCharCode charSet);
GS::UniString FromBytes(const std::string& bytes, GSCharCode charSet);

std::string GuidToText(const GS::Guid& guid);
// False when the text is no GUID; the GUID is then left as it was.
bool GuidFromText(const std::string& text, GS::Guid& guid);

// The name of a host attribute, empty when there is none of that index.
GS::UniString AttributeName(API_AttrTypeID type, short index);
// The index of the host attribute of that name, 0 when there is none.
short AttributeIndex(API_AttrTypeID type, const GS::UniString& name);

// The index of the add-on's layer "ソルカ", created when missing; 0 when it
// can be neither found nor made.
short AddOnLayer();
// Shows a message to the user in the add-on's alert.
void ReportMessage(const GS::UniString& message);

// A text field of a record in the character set its version names: the
// stream's own text form for the host's default set, else the bytes of the
// text in that set.
void SerializeText(CArchive& archive, GS::UniString& text, GSCharCode charSet);
void WriteText(CFileArchive& file, const GS::UniString& text, GSCharCode charSet);
// Reads only while the stream has no error.
void ReadText(CFileArchive& file, GS::UniString& text, GSCharCode charSet);

enum class TextRead { Ok, ReadFailed, BadLength };

// Reads one stored text with the stream's raw reader (bool(void*, size)).
// A negative length, or one that does not fit `room` bytes with its NUL,
// is refused before anything is allocated, and a text whose stored NUL is
// missing is refused. The text ends at its first NUL.
template <class RawRead>
TextRead ReadStoredText(RawRead&& read, std::string& out, std::size_t room = kMaxStoredText + 1)
{
    short length = 0;
    if (!read(&length, sizeof length))
        return TextRead::ReadFailed;
    if (length < 0 || static_cast<std::size_t>(length) + 1 > room)
        return TextRead::BadLength;
    std::string bytes(static_cast<std::size_t>(length) + 1, '\0');
    if (!read(bytes.data(), bytes.size()))
        return TextRead::ReadFailed;
    // The stored NUL must be there: without it the text would run past room.
    if (bytes.back() != '\0')
        return TextRead::BadLength;
    bytes.resize(std::strlen(bytes.c_str()));
    out = std::move(bytes);
    return TextRead::Ok;
}

// Writes one stored text with the stream's raw writer (bool(const void*, size)).
// A text longer than its length field can say is refused (false) unwritten.
template <class RawWrite>
bool WriteStoredText(RawWrite&& write, const char* text, std::size_t length)
{
    if (length > kMaxStoredText)
        return false;
    const short stored = static_cast<short>(length);
    if (!write(&stored, sizeof stored))
        return false;
    static const char nul = '\0';
    if (length > 0 && !write(text, length))
        return false;
    return write(&nul, 1);
}

} // namespace quad
