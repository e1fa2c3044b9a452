/*
 * Reads and writes the environment settings in two layouts: the settings sub-record of the
 * document stream and the separate settings file. Each layout adds fields by version, so a field
 * absent from an older record keeps the value it had before the read. LoadData reads into a copy
 * and takes it only when the file was read with no error. SaveData writes the file whole through a
 * replacing file and reports a failure. Both readers end by giving a layer left at 0 the add-on's
 * layer.
 */
#include "addon/document/EnvParam.hpp"

#include <cmath>
#include <cstdio>

#include "addon/document/Archive.hpp"
#include "addon/document/FileArchive.hpp"
#include "addon/document/StreamCodec.hpp"
#include "platform/files/FileReplace.hpp"

namespace {

// Layer names of document records up to this version are UTF-8.
constexpr int kDocUtf8LayerLastVersion = 1041;
// Layer names of settings files up to this version are UTF-8.
constexpr int kFileUtf8LayerLastVersion = 20;

// Reads a value only while the stream has no error and the version holds it.
template <class T>
void ReadField(CFileArchive& file, T& value, int fromVersion = 0, int toVersion = CEnvParam::kFileVersion)
{
    // Example: a file of version 10 reads m_bNoFillPen (from 9) but not m_TuboRate (from 16),
    // which keeps its value. After any error, no later field is read.
    const int version = file.GetVersion();
    if (version >= fromVersion && version <= toVersion && file.GetError() == 0)
        file >> value;
}

template <class T>
void WriteField(CFileArchive& file, const T& value)
{
    // Once an error is set, every later write is skipped, so the caller checks the error only once
    // at the end.
    if (file.GetError() == 0)
        file << value;
}

} // namespace

CEnvParam::CEnvParam()
    : m_AreaLayer(0)
    , m_OutputLayer(0)
    , m_bBlankAreaDecimals(true)
    , m_bOmitZeroLengthDigit(true)
    , m_bItemNoFromFirst(false)
    , m_bCommaDrawnLength(false)
    , m_bCommaArea(false)
    , m_LengthNoiseMode(1)
    , m_bNoFillPen(false)
    , m_TuboRate(0.3025)
    , m_Area1ListAttr(1)
    , m_Area2ListAttr(10)
    , m_Area4ListAttr(10)
    , m_AutoAreaListAttr(10)
{
}

bool CEnvParam::IsTuboRateValid(double rate)
{
    // Example: 0 and -5 pass, while 10000.5 and NaN fail.
    return std::isfinite(rate) && std::fabs(rate) <= kMaxTuboRate;
}

void CEnvParam::ReplaceMissingLayers(bool area, bool output)
{
    if (area && m_AreaLayer == 0)
        m_AreaLayer = quad::AddOnLayer();
    if (output && m_OutputLayer == 0)
        m_OutputLayer = quad::AddOnLayer();
}

// The document record

void CEnvParam::Serialize(CArchive& archive, StoredNoLayer noLayer)
{
    const int version = archive.GetVersion();
    // Field order is the stored layout; moving a line makes existing documents read wrongly.
    archive.Serialize(m_bItemNoFromFirst);
    archive.Serialize(m_bCommaDrawnLength);
    archive.Serialize(m_bCommaArea);
    archive.Serialize(m_bNoFillPen);
    // Records without layer names leave the layers to the replacement.
    bool areaNamed = true;
    bool outputNamed = true;
    // From 1022 on, the layers are stored by name: UTF-8 up to 1041, the default code after that.
    // Older records hold one short in their place, which goes into a local and is dropped.
    if (version >= 1022) {
        const GSCharCode names = version <= kDocUtf8LayerLastVersion ? CC_UTF8 : CC_Default;
        areaNamed = archive.SerializeAttribute(API_LayerID, m_AreaLayer, names);
        outputNamed = archive.SerializeAttribute(API_LayerID, m_OutputLayer, names);
    } else {
        short dropped = 0;
        archive.Serialize(dropped);
    }
    if (version >= 1033)
        archive.Serialize(m_TuboRate);
    if (version >= 1037) {
        archive.Serialize(m_LengthNoiseMode);
        archive.Serialize(m_bBlankAreaDecimals);
        archive.Serialize(m_bOmitZeroLengthDigit);
    }
    m_RoundTypeParamArray.Serialize(archive);
    m_TriangleAttr.Serialize(archive);
    m_RectAttr.Serialize(archive);
    m_ArcAttr.Serialize(archive);
    m_TrapezoidAttr.Serialize(archive);
    m_CircleAttr.Serialize(archive);
    m_AttributeCommonParamArray.Serialize(archive);
    if (version >= 1037)
        m_EllipseAttr.Serialize(archive);
    m_Area1ListAttr.Serialize(archive);
    m_Area4ListAttr.Serialize(archive);
    // Records before 1024 have no Area2 list style, so a read copies the Area4 one.
    if (version >= 1024)
        m_Area2ListAttr.Serialize(archive);
    else if (archive.m_bOpen)
        m_Area2ListAttr = m_Area4ListAttr;
    m_TotalAreaParam.Serialize(archive);
    m_QuadratureParamArray.SerializeEnv(archive);
    if (version >= 1019)
        m_TreeShowItem.Serialize(archive);
    if (version >= 1040)
        m_AutoAreaListAttr.Serialize(archive);
    if (archive.m_bOpen) {
        // Under Keep, a layer whose SerializeAttribute call returned false stays 0, and only the
        // other layer may be replaced. Otherwise both layers are checked. Records before 1022
        // count as named.
        const bool keep = noLayer == StoredNoLayer::Keep;
        ReplaceMissingLayers(areaNamed || !keep, outputNamed || !keep);
    }
}

// The settings file

bool CEnvParam::LoadData(const GS::UniString& path)
{
    CFileArchive file(path);
    if (file.Open() != 0)
        return false;
    // The copy starts from this object, so fields the file's version lacks keep their current
    // values, and a failed read leaves this object unchanged.
    CEnvParam read(*this);
    if (!read.Serialize(file))
        return false;
    *this = std::move(read);
    return true;
}

bool CEnvParam::SaveData(const GS::UniString& path) const
{
    // The old file stays until the new one is written whole.
    CFileReplace target;
    bool written = false;
    // The path goes to CFileReplace as UTF-8 bytes. The contents are written to its file, and
    // Commit is tried only when the write set no error.
    if (target.Begin(quad::ToBytes(path, CC_UTF8).c_str())) {
        CFileArchive file(path);
        if (file.Save(target.File(), kFileVersion) == 0) {
            WriteFile(file);
            written = file.GetError() == 0;
        }
    }
    if (!written || !target.Commit()) {
        quad::ReportMessage(path + GS::UniString(u"が保存できません"));
        return false;
    }
    return true;
}

bool CEnvParam::Serialize(CFileArchive& file)
{
    // Writing needs no version check. Reading stops first on an error left by Open, such as a
    // version that could not be read.
    if (!file.IsLoading()) {
        WriteFile(file);
        return file.GetError() == 0;
    }
    // A file too short for its version ends early like any other field.
    if (file.GetError() != 0)
        return false;
    // Only versions 3 to 24 are read; any other version is reported and refused.
    if (file.GetVersion() < kOldestFileVersion || file.GetVersion() > kFileVersion) {
        quad::ReportMessage(GS::UniString(u"ファイルのバージョンが異なります"));
        return false;
    }
    ReadFile(file);
    return file.GetError() == 0;
}

void CEnvParam::ReadFile(CFileArchive& file)
{
    const int version = file.GetVersion();
    m_RoundTypeParamArray.Read(file);
    ReadField(file, m_bItemNoFromFirst);
    ReadField(file, m_TriangleAttr.m_bRotate, 3, 8);
    ReadField(file, m_bCommaDrawnLength);
    ReadField(file, m_bCommaArea);
    ReadField(file, m_bNoFillPen, 9);
    // Old layouts hold a short here (versions 3 to 11) and an int after the layers (versions 3 to
    // 4); both are read and dropped.
    short droppedShort = 0;
    ReadField(file, droppedShort, 3, 11);
    if (version >= 12 && file.GetError() == 0) {
        const GSCharCode names = version <= kFileUtf8LayerLastVersion ? CC_UTF8 : CC_Default;
        // The output layer is read only when the area layer's name was read without error.
        file.LoadAttribute(API_LayerID, m_AreaLayer, names);
        if (file.GetError() == 0)
            file.LoadAttribute(API_LayerID, m_OutputLayer, names);
    }
    int droppedInt = 0;
    ReadField(file, droppedInt, 3, 4);
    m_TriangleAttr.Read(file);
    m_RectAttr.Read(file);
    m_ArcAttr.Read(file);
    m_TrapezoidAttr.Read(file);
    m_CircleAttr.Read(file);
    m_AttributeCommonParamArray.Read(file);
    if (version >= 18)
        m_EllipseAttr.Read(file);
    m_Area1ListAttr.Read(file);
    m_Area4ListAttr.Read(file);
    if (version >= 14)
        m_Area2ListAttr.Read(file);
    else
        m_Area2ListAttr = m_Area4ListAttr;
    m_QuadratureParamArray.Read(file);
    if (version >= 4)
        m_TotalAreaParam.Read(file);
    if (version >= 11)
        m_TreeShowItem.Read(file);
    ReadField(file, m_TuboRate, 16);
    // A factor outside the allowed range fails the whole read, so LoadData keeps the settings it
    // had.
    if (!IsTuboRateValid(m_TuboRate))
        file.SetError();
    ReadField(file, m_LengthNoiseMode, 18);
    if (version >= 20)
        m_AutoAreaListAttr.Read(file);
    ReplaceMissingLayers();
}

void CEnvParam::WriteFile(CFileArchive& file) const
{
    // Always writes the newest layout, version 24, in the order ReadFile reads it at that version,
    // with layer names in the default code.
    m_RoundTypeParamArray.Write(file);
    WriteField(file, m_bItemNoFromFirst);
    WriteField(file, m_bCommaDrawnLength);
    WriteField(file, m_bCommaArea);
    WriteField(file, m_bNoFillPen);
    if (file.GetError() == 0)
        file.SaveAttribute(API_LayerID, m_AreaLayer, CC_Default);
    if (file.GetError() == 0)
        file.SaveAttribute(API_LayerID, m_OutputLayer, CC_Default);
    m_TriangleAttr.Write(file);
    m_RectAttr.Write(file);
    m_ArcAttr.Write(file);
    m_TrapezoidAttr.Write(file);
    m_CircleAttr.Write(file);
    m_AttributeCommonParamArray.Write(file);
    m_EllipseAttr.Write(file);
    m_Area1ListAttr.Write(file);
    m_Area4ListAttr.Write(file);
    m_Area2ListAttr.Write(file);
    m_QuadratureParamArray.Write(file);
    m_TotalAreaParam.Write(file);
    m_TreeShowItem.Write(file);
    WriteField(file, m_TuboRate);
    WriteField(file, m_LengthNoiseMode);
    m_AutoAreaListAttr.Write(file);
}
