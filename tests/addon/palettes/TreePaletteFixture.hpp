/*
 * Builds a test host and a main palette whose document holds two stories and one pattern tree,
 * then opens the schedule tree palette over that document when a test asks. SetUp fills the
 * document before any palette exists, so a test may still change objects and must then call Open.
 * dialId, d, Tv, SelectTree, RowCodes and RowOf all read the open palette's dialog. Tree items and
 * list rows carry pointers to the document's tree nodes as user data, and the helpers map node
 * codes to items and rows by reading those pointers back. TearDown closes the palette before the
 * host is released.
 */
#pragma once
// A host with two stories and a schedule tree palette over a main palette
// whose document holds one pattern:
//   Plan (1) > Top (2) > A (element 3), B (folder 4) > C (element 5)

#include "addon/palettes/QuadratureFunc2.hpp"
#include "addon/shell/QuadraturePalette.hpp"
#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"
#include "host/emulator/project/UndoHistory.hpp"
#include "library/core/QelAssert.hpp"
#include "tests/addon/areas/AreaTestSupport.hpp"
#include "tests/host/HostTestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace palettetest {

// Converts through UTF-8 so gtest comparisons and rfind work on plain std::string.
inline std::string Utf8(const GS::UniString& text)
{
    return text.ToCStr(CC_UTF8).Get();
}

// The tree item of the node with the given code in a schedule tree
// palette; 0 when none.
inline std::int32_t TreeItemOf(short dialId, int code, std::int32_t from = DG_TVI_ROOT)
{
    // Searches depth-first: each child is checked, then its subtree is searched before the next
    // sibling, so the first match in pre-order wins.
    for (std::int32_t tv = DGTreeViewGetItem(dialId, CQuadratureFunc2::ITEM_TREE, from, DG_TVG_FIRSTCHILD); tv != 0;
         tv = DGTreeViewGetItem(dialId, CQuadratureFunc2::ITEM_TREE, tv, DG_TVG_NEXT)) {
        // An item without a node pointer does not match, but its children are still searched
        // below.
        auto* node = reinterpret_cast<CAreaTree*>(DGTreeViewGetItemUserData(dialId, CQuadratureFunc2::ITEM_TREE, tv));
        if (node != nullptr && node->m_AreaCode == code)
            return tv;
        if (std::int32_t found = TreeItemOf(dialId, code, tv))
            return found;
    }
    return 0;
}

class TreePaletteTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fresh host for each test, given a second story at index 1 to match the document's two
        // floor records.
        h = std::make_unique<host::Host>(hosttest::TestRoot());
        h->project().addStory(1, 3.0, u"2F");
        doc().m_FloorParamArray.emplace_back(0, u"1F");
        doc().m_FloorParamArray.emplace_back(1, u"2F");
        // Builds the pattern shown in the header comment, with each parent added before its
        // children.
        AddItem(0, 1, u"Plan");
        AddItem(1, 2, u"Top");
        AddItem(2, -3, u"A");
        AddItem(2, 4, u"B");
        AddItem(4, -5, u"C");
        // Makes pattern 1 current; SetItemNo then numbers the tree GetTree returns for it.
        doc().m_CurrentTree = 1;
        doc().m_AreaListItemArray.Initialize();
        doc().GetTree()->SetItemNo(&doc());
        areatest::PatternDoc::PlainTexts(doc());
    }

    void TearDown() override
    {
        // Closes only when Open ran, and the palette is released before the host.
        if (pal)
            pal->ClosePalette();
        pal.reset();
        h.reset();
    }

    // The document lives inside the main palette, so every helper edits what the palette will
    // show.
    CQuadratureParam& doc() { return main.m_Param; }

    // Positive codes are folders, negative ones elements.
    void AddItem(int parentCode, int code, const char16_t* name)
    {
        const CRoundTypeItem rule(CRoundTypeTable::ROUNDTYPE_DOWN, 2);
        // Elements go to the type-2 object array and folders to the type-4 array under the
        // absolute code, while the tree keeps the signed code: AddItem(2, -3, u"A") stores object
        // 3 and tree node -3 under node 2. The counter then stays at least the largest code used,
        // which is 5 after SetUp.
        const int c = code < 0 ? -code : code;
        const CAreaNameArray names{GS::UniString(name)};
        if (code < 0)
            doc().m_Area2ObjectArray.push_back(CArea2Object::MakeNew(&doc(), names, c));
        else
            doc().m_Area4ObjectArray.push_back(CArea4Object::MakeNew(&doc(), names, c));
        doc().m_AreaTree2.Insert2(parentCode, code, rule, rule);
        doc().m_AreaObjectCode = std::max(doc().m_AreaObjectCode, c);
    }

    areatest::TestFigure* AddFigure(short floor, long long raw)
    {
        // Each figure takes the next figure code.
        auto figure = std::make_unique<areatest::TestFigure>(&doc(), ++doc().m_Area1Code, raw, 0);
        figure->m_FloorIndex = floor;
        // floor must name one of the document's two stories, or story is null here.
        CFloorParam* story = doc().m_FloorParamArray.Search(floor);
        // The sort index is the figure's position on the story, taken before it is appended: 0 for
        // the first figure.
        figure->m_SortIndex = static_cast<int>(story->m_Area1ObjectArray.size());
        // The story's list holds the pointer that AddArea1 returns, not the moved unique_ptr.
        auto* added = static_cast<areatest::TestFigure*>(doc().AddArea1(std::move(figure)));
        story->m_Area1ObjectArray.push_back(added);
        return added;
    }

    void Open()
    {
        pal = std::make_unique<CQuadratureFunc2>(&main);
        // An ASSERT in a void helper only ends Open itself, and the calling test goes on running.
        ASSERT_EQ(pal->OpenPalette(), NoError);
        ASSERT_NE(pal->m_PaletteID, 0);
    }

    short dialId() const { return pal->m_PaletteID; }
    host::DialogDriver d() { return h->dialogs().driver(dialId()); }

    std::int32_t Tv(int code) { return TreeItemOf(dialId(), code); }

    void SelectTree(const std::vector<int>& codes)
    {
        std::vector<std::int32_t> items;
        for (int code : codes)
            items.push_back(Tv(code));
        d().selectTreeItems(CQuadratureFunc2::ITEM_TREE, items);
    }

    // The codes of the children of a node of the current pattern.
    std::vector<int> Children(int code)
    {
        std::vector<int> codes;
        // Empty when no node has the code.
        if (CAreaTree* node = doc().m_AreaTree2.Search(code))
            for (const CAreaTree& child : node->m_Child)
                codes.push_back(child.m_AreaCode);
        return codes;
    }

    // The node codes of the area list's rows, in row order.
    std::vector<int> RowCodes(short list = CQuadratureFunc2::ITEM_AREALIST)
    {
        std::vector<int> codes;
        const short rows = DGListGetItemCount(dialId(), list);
        // List rows are 1-based, and a row without a node pointer is reported as code 0.
        for (short row = 1; row <= rows; ++row) {
            auto* node = reinterpret_cast<CAreaTree*>(DGListGetItemUserData(dialId(), list, row));
            codes.push_back(node != nullptr ? node->m_AreaCode : 0);
        }
        return codes;
    }

    // The area-list row of the node with the code; 0 when none.
    short RowOf(int code)
    {
        const std::vector<int> codes = RowCodes();
        for (std::size_t k = 0; k < codes.size(); ++k)
            if (codes[k] == code)
                return static_cast<short>(k + 1);
        return 0;
    }

    // The header item of a column id among the visible columns.
    short HeaderOf(int id)
    {
        // Counts only visible columns, so a hidden column earlier in the array does not shift the
        // header index; the result is 0 when the id is absent or hidden.
        short k = 0;
        for (const CAreaListItem& record : doc().m_AreaListItemArray) {
            if (!record.m_bVisible)
                continue;
            ++k;
            if (record.m_Id == id)
                return k;
        }
        return 0;
    }

    std::vector<std::string> AlertTexts() const
    {
        std::vector<std::string> texts;
        // Keeps only the large text of each alert, in the order the host recorded them.
        for (const host::AlertRecord& a : h->dialogs().alerts())
            texts.push_back(a.largeText);
        return texts;
    }

    // Reset in TearDown after the palette.
    std::unique_ptr<host::Host> h;
    CQuadraturePalette main;
    std::unique_ptr<CQuadratureFunc2> pal;
};

} // namespace palettetest
