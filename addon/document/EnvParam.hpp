#pragma once
// The environment settings of one document: the add-on's two layers, the
// options of number texts and item numbers, the rounding sets, the drawing
// styles, the stored calculation patterns and the tree switches. A plain
// value type, stored in the document record and in the settings file.

#include "ACAPinc.h"
#include "addon/document/AreaAttr.hpp"
#include "addon/document/QuadratureParamArray.hpp"
#include "addon/document/RoundTypeParam.hpp"

class CArchive;
class CArchiveOld;
class CFileArchive;

class CEnvParam {
public:
    // Versions of the settings file: the one written, and the oldest read.
    static constexpr int kFileVersion = 24;
    static constexpr int kOldestFileVersion = 3;

    CEnvParam();

    // The largest tsubo factor by magnitude: a factor above it (or not a
    // number) would make the tsubo totals overflow the area texts. Factors of
    // 0 or below are taken as they are.
    static constexpr double kMaxTuboRate = 10000.0;
    static bool IsTuboRateValid(double rate);

    bool operator==(const CEnvParam& other) const = default;

    // What a read of the document record makes of a layer stored as none
    // (an empty name). The settings a document works with need a layer and
    // take the add-on's; the copy of the settings file's settings keeps none,
    // as the built-in defaults hold it, so that reading it back does not
    // change it. A stored name the project lacks takes the add-on's layer in
    // both.
    enum class StoredNoLayer { AddOnLayer, Keep };

    // The settings sub-record of the document record.
    void Serialize(CArchive& archive, StoredNoLayer noLayer = StoredNoLayer::AddOnLayer);

    // The settings file. LoadData takes the file's settings only when the
    // whole file was read; otherwise this object stays as it was.
    bool LoadData(const GS::UniString& path);
    // Writes the file next to its place and puts it there only when it was
    // written completely, so a failed write keeps the file that was there.
    bool SaveData(const GS::UniString& path) const;
    // Reads or writes the settings-file fields by the stream's mode; true
    // when the stream reports no error afterwards.
    bool Serialize(CFileArchive& file);

    short m_AreaLayer;
    short m_OutputLayer;
    bool m_bBlankAreaDecimals;
    bool m_bOmitZeroLengthDigit;
    bool m_bItemNoFromFirst;
    bool m_bCommaDrawnLength;
    bool m_bCommaArea;
    short m_LengthNoiseMode;
    bool m_bNoFillPen;
    double m_TuboRate;
    CRoundTypeParamArray m_RoundTypeParamArray;
    CAreaTriangleAttr m_TriangleAttr;
    CAreaRectAttr m_RectAttr;
    CAreaArcAttr m_ArcAttr;
    CAreaTrapezoidAttr m_TrapezoidAttr;
    CAreaCircleAttr m_CircleAttr;
    CAreaEllipseAttr m_EllipseAttr;
    CAttributeCommonParamArray m_AttributeCommonParamArray;
    CAreaListAttr m_Area1ListAttr;
    CAreaListAttr m_Area2ListAttr;
    CAreaListAttr m_Area4ListAttr;
    CAreaListAttr m_AutoAreaListAttr;
    CAttributeTotalAreaParam m_TotalAreaParam;
    CQuadratureParamArray m_QuadratureParamArray;
    CTreeShowItem m_TreeShowItem;

private:
    void ReadFile(CFileArchive& file);
    void WriteFile(CFileArchive& file) const;
    // A layer of 0 becomes the add-on's layer "ソルカ"; each flag says
    // whether its layer takes part.
    void ReplaceMissingLayers(bool area = true, bool output = true);
};

// An empty preferences record of the same family; nothing creates one.
class CPrefsDataQuadrature {
public:
    virtual ~CPrefsDataQuadrature() = default;
    void Initialize() {}
    bool Serialize(CArchiveOld&) { return true; }
    bool operator==(const CPrefsDataQuadrature&) const { return true; }
    bool operator!=(const CPrefsDataQuadrature&) const { return false; }
};
