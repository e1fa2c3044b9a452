#pragma once
// Shared pieces of the area-model tests: an in-memory document stream, a
// figure of a known raw area, and a document with one calculation pattern.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "addon/areas/Area1Object.hpp"
#include "addon/document/Archive.hpp"
#include "addon/document/QuadratureParam.hpp"

namespace areatest {

// The document stream over a byte vector.
class MemArchive : public CArchive {
public:
    explicit MemArchive(int version) : m_Version(version) { m_bOpen = false; }
    MemArchive(int version, std::vector<unsigned char> bytes) : m_Bytes(std::move(bytes)), m_Version(version)
    {
        m_bOpen = true;
    }

    int GetVersion() override { return m_Version; }
    int GetFilePointer() override { return static_cast<int>(m_Pos); }
    long long GetRemaining() override { return static_cast<long long>(m_Bytes.size() - m_Pos); }
    void RefuseRecord() override { throw 2u; }

    std::vector<unsigned char> m_Bytes;

protected:
    bool WriteBytes(const void* data, std::size_t size) override
    {
        const auto* p = static_cast<const unsigned char*>(data);
        m_Bytes.insert(m_Bytes.end(), p, p + size);
        return true;
    }
    bool ReadBytes(void* data, std::size_t size) override
    {
        // Past the end, as the module-data stream does.
        if (size > m_Bytes.size() - m_Pos)
            throw 2u;
        std::memcpy(data, m_Bytes.data() + m_Pos, size);
        m_Pos += size;
        return true;
    }

private:
    std::size_t m_Pos = 0;
    int m_Version;
};

// A figure whose raw area is set by the test; its formula has three terms.
class TestFigure : public CArea1Object {
public:
    TestFigure(CQuadratureParam* param, int code, long long raw, int itemNo = -1,
               CItemType1Table::ITEMTYPE mark = CItemType1Table::ITEMTYPE_CIRCLE)
        : CArea1Object(param, TYPE_TRIANGLE, code, mark, CItemType2Table::ITEMTYPE_DECIMAL, itemNo), m_Raw(raw)
    {
        m_Cr.resize(2);
    }

    GS::UniString GetEquation(CQuadratureParam* param, bool force, double width) override
    {
        return CArea1Object::GetEquation(param, force, m_Terms, static_cast<int>(width));
    }
    long long GetOrgArea(CQuadratureParam*) override { return m_Raw; }

    long long m_Raw;
    std::vector<GS::UniString> m_Terms{u"1.000", u"×2.000", u"÷2"};
};

// An emptied folder for a test's host, named after the running test.
inline std::filesystem::path FreshRoot(const char* folder)
{
    const char* tmp = std::getenv("QUAD_TEST_TMP");
    const std::filesystem::path root = std::filesystem::path(tmp ? tmp : "/tmp/quadrature-tests") / folder /
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(root);
    return root;
}

inline std::string Utf8(const GS::UniString& s)
{
    return s.ToCStr(CC_UTF8).Get();
}

// A document with stories 0 and 1 and one pattern: the pattern node (folder
// code 1, "Plan") holding the top folder (code 2, "Top").
struct PatternDoc {
    PatternDoc()
    {
        doc.m_FloorParamArray.emplace_back(0, u"1F");
        doc.m_FloorParamArray.emplace_back(1, u"2F");
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"Plan"), 1, 0, kTreeKindFolder, Rule(2, 2), Rule(2, 2));
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"Top"), 2, 1, kTreeKindFolder, Rule(2, 2), Rule(2, 2));
        doc.m_AreaObjectCode = 2;
        doc.m_CurrentTree = 1;
        PlainTexts(doc);
    }

    // Texts with every decimal and no separators, lengths uncleaned.
    static void PlainTexts(CQuadratureParam& d)
    {
        d.m_EnvParam.m_bBlankAreaDecimals = false;
        d.m_EnvParam.m_bOmitZeroLengthDigit = false;
        d.m_EnvParam.m_bCommaArea = false;
        d.m_EnvParam.m_bCommaDrawnLength = false;
        d.m_EnvParam.m_LengthNoiseMode = 0;
        d.m_EnvParam.m_RoundTypeParamArray.front().m_bNextDigitOnly = false;
    }

    static CRoundTypeItem Rule(int type, int digit)
    {
        return CRoundTypeItem(static_cast<CRoundTypeTable::ROUNDTYPE>(type), digit);
    }

    CRoundTypeParam& Set() { return doc.m_EnvParam.m_RoundTypeParamArray.front(); }

    TestFigure* AddFigure(short floor, long long raw, int itemNo = -1)
    {
        auto figure = std::make_unique<TestFigure>(&doc, ++doc.m_Area1Code, raw, itemNo);
        figure->m_FloorIndex = floor;
        figure->m_SortIndex = static_cast<int>(doc.m_FloorParamArray.Search(floor)->m_Area1ObjectArray.size());
        auto* raw_ptr = static_cast<TestFigure*>(doc.AddArea1(std::move(figure)));
        doc.m_FloorParamArray.Search(floor)->m_Area1ObjectArray.push_back(raw_ptr);
        return raw_ptr;
    }

    // A new element or folder under the given parent code; returns its code.
    int AddItem(int parentCode, int kind, const char16_t* name, int op = 1,
                CRoundTypeItem floorRule = Rule(2, 2))
    {
        const int code = ++doc.m_AreaObjectCode;
        doc.m_AreaTree2.Insert(&doc, GS::UniString(name), code, parentCode, kind, Rule(2, 2), floorRule);
        CAreaTree* node = doc.m_AreaTree2.Search(kind == kTreeKindFolder ? code : -code);
        node->m_Operator = op;
        return code;
    }

    CAreaTree* Node(int treeCode) { return doc.m_AreaTree2.Search(treeCode); }
    CArea2Object* Element(int code) { return doc.m_Area2ObjectArray.Search(code); }
    CArea4Object* Folder(int code) { return doc.m_Area4ObjectArray.Search(code); }

    CQuadratureParam doc;
};

} // namespace areatest
