#pragma once
// A vertical cut through the site for the cross-section of a check: a plan
// line across the whole site, at right angles to a reference line or along
// it, with the blocks behind the cut and, where the reference line lies on
// a road edge of the site, the two points of the road's section.

#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/geometry/CoordLine.hpp"
#include "library/geometry/QelObject.hpp"

#include <cstdint>
#include <vector>

class CQelArchive2;
class CQelBaseParam;
class CQelFileIO;
class CQelHSite;

class CSyasenCheckSectionLine : public CQelObject {
public:
    // Stored as an int32; any value but 0 runs along the reference line.
    enum SECTIONLINE_DIR : std::int32_t {
        SECTIONLINE_ACROSS = 0,
        SECTIONLINE_ALONG = 1,
    };

    CoordLine2D m_Line;
    CoordLine2D m_BaseLine; // the reference line, set by the caller
    CQelBlockCubeArray m_Blocks;
    SECTIONLINE_DIR m_Dir = SECTIONLINE_ACROSS;
    // Along the section line's left normal, from the reference line's start.
    double m_Offset = 0.0;
    // The line's ends along its own direction, from the reference line's start.
    double m_Min = 0.0;
    double m_Max = 0.0;
    bool m_bReverse = false;
    std::vector<CQelCoord3D> m_Points; // the road's section: none or two

    static constexpr int kRecordVersion = 1002;
    static constexpr int kListVersion = 1000;

    CSyasenCheckSectionLine() = default;
    CSyasenCheckSectionLine(const CSyasenCheckSectionLine&) = default;
    CSyasenCheckSectionLine& operator=(const CSyasenCheckSectionLine&) = default;
    ~CSyasenCheckSectionLine() override = default;

    bool operator==(const CSyasenCheckSectionLine& other) const;
    bool operator!=(const CSyasenCheckSectionLine& other) const { return !(*this == other); }

    // Fits the line to the site's vertices, across through the point's foot
    // (the reference line's middle without one) or along. A site without
    // vertices leaves the line as it is.
    void SetLength(const CQelHSite& site, const CQelCoord2D* point, SECTIONLINE_DIR dir);
    void SetLine();
    void DoReverse(int flag);
    // The blocks left of the line, the site's ground slab and the height
    // areas, and the road's section where the reference line lies on a site
    // edge.
    void CutBlock(const CQelBaseParam& settings, const CQelBlockCubeArray& first, const CQelBlockCubeArray& second);

    // Versions 1000 to 1002; the two older ones leave the road points.
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    bool Serialize(CQelArchive2& ar);

    // The two ends of the line at height 0; nothing else may change them.
    void InsertPoint(int Index, CQelCoord3D point) override;
    void MovePoint(int Index, CQelCoord3D point) override;
    void SwapCoord(int Index1, int Index2) override;
    void Append(CQelCoord3D point) override;
    void DeletePoint(int Index) override;
    CQelCoord3D GetCoord3D(int Index) const override;
    int GetSize() const override { return 2; }
    bool IsClosed() const override { return false; }
    void Clear() override;
    void MoveBlock(CQelCoord2D to, CQelCoord3D from) override;

private:
    void AddCut(CQelBlockCube block);
};

class CSyasenCheckSectionLineArray : public std::vector<CSyasenCheckSectionLine>, public CQelObjectArray {
public:
    CSyasenCheckSectionLineArray() = default;
    CSyasenCheckSectionLineArray(const CSyasenCheckSectionLineArray&) = default;
    CSyasenCheckSectionLineArray& operator=(const CSyasenCheckSectionLineArray&) = default;
    ~CSyasenCheckSectionLineArray() override = default;

    int GetSize() const override { return static_cast<int>(size()); }
    CQelObject* GetElement(int Index) override;
    void AddElement(CQelObject* pObject) override;
    void Erase(int Index) override;

    bool operator==(const CSyasenCheckSectionLineArray& other) const;
    bool operator!=(const CSyasenCheckSectionLineArray& other) const { return !(*this == other); }

    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
    bool Serialize(CQelArchive2& ar);
};
