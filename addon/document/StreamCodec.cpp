/*
 * Converts texts between the host's Unicode strings and 8-bit character sets, converts GUIDs to
 * and from text, and maps attribute names to indices through CGSUtil, giving an empty or zero
 * result where the host call fails. The three text-field functions choose the form by character
 * set: the stream's own Unicode form for CC_Default, otherwise the text's bytes in that set,
 * written in the stream's std::string form.
 */
#include "addon/document/StreamCodec.hpp"

#include "addon/document/Archive.hpp"
#include "addon/document/FileArchive.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/report/GSWriteReport.hpp"

namespace quad {

std::string ToBytes(const GS::UniString& text, GSCharCode charSet)
{
    const GS::UniString::CStr bytes = text.ToCStr(charSet);
    return std::string(bytes.Get(), bytes.GetLength());
}

GS::UniString FromBytes(const std::string& bytes, GSCharCode charSet)
{
    return GS::UniString(bytes.c_str(), static_cast<USize>(bytes.size()), charSet);
}

std::string GuidToText(const GS::Guid& guid)
{
    char text[GS::Guid::TextLength + 1] = {};
    // On failure the result is an empty string, not a partial buffer.
    if (guid.ConvertToString(text) != NoError)
        return std::string();
    return std::string(text);
}

bool GuidFromText(const std::string& text, GS::Guid& guid)
{
    return guid.ConvertFromString(text.c_str()) == NoError;
}

GS::UniString AttributeName(API_AttrTypeID type, short index)
{
    GS::UniString name;
    if (CGSUtil::GetAttrName(type, index, name) != NoError)
        return GS::UniString();
    return name;
}

short AttributeIndex(API_AttrTypeID type, const GS::UniString& name)
{
    return CGSUtil::GSSearchAttribute(type, name.ToUStr());
}

short AddOnLayer()
{
    return CGSUtil::GSSelectLayer(u"ソルカ", 0);
}

void ReportMessage(const GS::UniString& message)
{
    GSWriteReport(message);
}

void SerializeText(CArchive& archive, GS::UniString& text, GSCharCode charSet)
{
    if (charSet == CC_Default) {
        archive.Serialize(text);
        return;
    }
    std::string bytes;
    // m_bOpen marks a load: the bytes are read and decoded; otherwise the text is encoded and
    // written.
    if (archive.m_bOpen) {
        archive >> bytes;
        text = FromBytes(bytes, charSet);
    } else {
        archive << ToBytes(text, charSet);
    }
}

void WriteText(CFileArchive& file, const GS::UniString& text, GSCharCode charSet)
{
    if (file.GetError() != 0)
        return;
    if (charSet == CC_Default)
        file << text;
    else
        file << ToBytes(text, charSet);
}

void ReadText(CFileArchive& file, GS::UniString& text, GSCharCode charSet)
{
    if (file.GetError() != 0)
        return;
    if (charSet == CC_Default) {
        file >> text;
        return;
    }
    std::string bytes;
    file >> bytes;
    // A failed read leaves the text unchanged instead of decoding partial bytes.
    if (file.GetError() == 0)
        text = FromBytes(bytes, charSet);
}

} // namespace quad
