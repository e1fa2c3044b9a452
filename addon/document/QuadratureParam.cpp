/*
 * Sets up and resets the document, finds the current pattern, and finds the folder or element that
 * a signed code names. It also holds the figures through shared pointers, so copies of the
 * document share them.
 */
#include "addon/document/QuadratureParam.hpp"

#include <climits>

#include "library/core/QelAssert.hpp"

CQuadratureParam::CQuadratureParam()
{
    // Clear also sets the item types and output options, so a new document starts from them;
    // m_ListType, m_bTotalWorksheet and m_AreaListItemArray keep their initial values.
    Clear();
}

bool CQuadratureParam::operator==(const CQuadratureParam& other) const
{
    // Floor records, output options and the list columns take no part.
    return m_Area1Code == other.m_Area1Code && m_AreaObjectCode == other.m_AreaObjectCode &&
           m_PrefsPath == other.m_PrefsPath && m_AutoCutType == other.m_AutoCutType &&
           m_CurrentTree == other.m_CurrentTree && m_PrefsFileName == other.m_PrefsFileName &&
           m_UndoParam2 == other.m_UndoParam2 && m_AreaTree2 == other.m_AreaTree2 &&
           m_AreaTreeStore == other.m_AreaTreeStore && m_Area2ObjectArray == other.m_Area2ObjectArray &&
           m_Area4ObjectArray == other.m_Area4ObjectArray && m_Area2ListTypeTable == other.m_Area2ListTypeTable &&
           m_RoundTypeTable == other.m_RoundTypeTable && m_OperatorTable == other.m_OperatorTable &&
           m_ItemType1Table == other.m_ItemType1Table && m_ItemType2Table == other.m_ItemType2Table &&
           m_PaiTable == other.m_PaiTable && m_EnvParam == other.m_EnvParam &&
           m_EnvParamFile == other.m_EnvParamFile &&
           static_cast<const std::vector<int>&>(m_NoTotalTree) == other.m_NoTotalTree;
}

void CQuadratureParam::Clear()
{
    m_UndoParam2.clear();
    m_Area2ObjectArray.clear();
    m_Area4ObjectArray.clear();
    m_Area1Code = 0;
    m_AreaObjectCode = 0;
    m_AreaTree2.Clear();
    m_AreaTreeStore.Clear();
    m_FloorParamArray.clear();
    // Only this document's hold on the figures is dropped: a figure pointer from AddArea1 stays
    // valid while a copy still shares that figure.
    m_Area1Store.clear();
    m_CurrentTree = 0;
    m_ItemType1 = CItemType1Table::ITEMTYPE_CIRCLE;
    m_ItemType2 = CItemType2Table::ITEMTYPE_DECIMAL;
    m_OutputType = 2;
    m_NoTotalTree.clear();
    m_bTubo = false;
    m_UserId = 0;
    m_bOutputAutoArea = true;
    m_ExcelType = 1;
    m_OutputLayout = 1;
}

CAreaTree* CQuadratureParam::GetTree()
{
    // Code 0 means there is no current pattern; a nonzero code that names no node fails the
    // assertion.
    if (m_CurrentTree == 0)
        return nullptr;
    CAreaTree* pTree = m_AreaTree2.Search(m_CurrentTree);
    QEL_ASSERT(pTree != NULL);
    return pTree;
}

short CQuadratureParam::GetLayer()
{
    const CAreaTree* pTree = m_CurrentTree != 0 ? m_AreaTree2.Search(m_CurrentTree) : nullptr;
    // A pattern layer of 0 means the pattern sets none, so the settings' area layer is used
    // instead.
    if (pTree != nullptr && pTree->m_Layer != 0)
        return pTree->m_Layer;
    return m_EnvParam.m_AreaLayer;
}

CAreaObject* CQuadratureParam::SearchAreaObject(int code)
{
    if (code > 0)
        return m_Area4ObjectArray.Search(code);
    // Code -7 searches element 7; INT_MIN is left out because its negation overflows, and 0 names
    // nothing.
    if (code < 0 && code != INT_MIN)
        return m_Area2ObjectArray.Search(-code);
    return nullptr;
}

CAreaObject* CQuadratureParam::GetAreaObject(int code)
{
    if (code == 0)
        return nullptr;
    CAreaObject* pAreaObject = SearchAreaObject(code);
    QEL_ASSERT(pAreaObject != NULL);
    return pAreaObject;
}

CArea1Object* CQuadratureParam::AddArea1(std::unique_ptr<CArea1Object> figure)
{
    // A null figure is stored as well, and null is returned for it.
    m_Area1Store.push_back(std::shared_ptr<CArea1Object>(std::move(figure)));
    return m_Area1Store.back().get();
}
