#pragma once
// The sample project's document record damaged in the ways a reading must
// tell, the ways the user closes the palette, and the document's figure
// codes by element.

#include "tests/addon/shell/SampleShellFixture.hpp"

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace shelltest {

inline const std::u16string kRecordName = u"QUADRATURE";
const char* const kUnreadable = "このプロジェクトのソルカのデータが壊れていて読み込めません";
const char* const kNewer = "このソルカより新しいバージョンで保存されています。開くことができません";

enum class Damage { None, Truncated, LengthByte, BytesLeftOver, VersionTooOld, VersionZero, VersionTooNew };
enum class Close { Menu, CloseBox, HostMessage, ProjectClose };
constexpr Close kCloses[] = {Close::Menu, Close::CloseBox, Close::HostMessage, Close::ProjectClose};
const char* const kCloseNames[] = {"menu", "close box", "host's message", "project closed"};

struct DamageCase {
    const char* name;
    Damage damage;
};
inline void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class StoredRecordTest : public SampleShellTest {
protected:
    host::StoredModule& Record() { return project().moduleRecords()[kRecordName]; }
    bool IsOpen() const { return QuadraturePalette.IsToolPaletteOpened(); }

    // Two rectangles on 1F by one press, and with 2F a triangle and a circle
    // there, drawn first or last; saved with the palette open, which is then
    // closed from the menu.
    std::filesystem::path SavedProject(bool on2F, bool on2FFirst)
    {
        ChooseMenu();
        EXPECT_TRUE(IsOpen());
        host::DialogDriver list = OpenFigureList();
        const auto drawOn2F = [&] {
            EXPECT_TRUE(h->user().changeStory(1));
            Draw(list, CQuadratureFunc1::ITEM_TRIANGLE, {{1, 1}, {5, 1}, {1, 4}});
            Draw(list, CQuadratureFunc1::ITEM_CIRCLE, {{8, 4}, {9, 4}});
            EXPECT_TRUE(h->user().changeStory(0));
        };
        if (on2F && on2FFirst)
            drawOn2F();
        Draw(list, CQuadratureFunc1::ITEM_RECT, {{1, 1}, {4, 3.5}, {6, 1}, {8, 2}});
        if (on2F && !on2FFirst)
            drawOn2F();
        list.click(CQuadratureFunc1::ITEM_CLOSE);
        const std::filesystem::path file = h->rootFolder() / "saved.qhproj";
        EXPECT_EQ(h->saveProject(file), NoError);
        ChooseMenu();
        EXPECT_FALSE(IsOpen());
        return file;
    }

    void DamageRecord(Damage kind)
    {
        std::vector<char>& bytes = Record().bytes;
        switch (kind) {
        case Damage::Truncated:
            bytes.resize(bytes.size() / 2);
            break;
        case Damage::LengthByte: {
            // The stored length of the first element's name, one more.
            const std::string name = GS::UniString(u"事務所").ToCStr(CC_Japanese).Get();
            const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
            ASSERT_NE(at, bytes.end());
            ASSERT_GE(at - bytes.begin(), 2);
            *(at - 2) = static_cast<char>(*(at - 2) + 1);
            break;
        }
        case Damage::BytesLeftOver:
            bytes.insert(bytes.end(), {0, 0, 0});
            break;
        case Damage::VersionTooOld:
            Record().version = CQuadratureParam::kOldestVersion - 1;
            break;
        case Damage::VersionZero:
            Record().version = 0;
            break;
        case Damage::VersionTooNew:
            Record().version = CQuadratureParam::kVersion + 1;
            break;
        case Damage::None:
            break;
        }
    }

    void CloseBy(Close way)
    {
        switch (way) {
        case Close::Menu:
            ChooseMenu();
            break;
        case Close::CloseBox:
            h->user().click(dialId(), DG_CLOSEBOX);
            break;
        case Close::HostMessage:
            EXPECT_EQ(h->user().sendPaletteMessage(dialId(), APIPalMsg_ClosePalette), NoError);
            break;
        case Close::ProjectClose:
            h->user().closeProject();
            break;
        }
        EXPECT_FALSE(IsOpen());
    }

    // Each sub-palette of the mask (figure list 1, tree 2, automatic areas
    // 4) opened and closed again; nothing done in it.
    void Look(int mask)
    {
        const struct {
            int bit;
            short button;
            std::unique_ptr<CQuadratureSubPalette>& palette;
        } subs[] = {{1, CQuadraturePalette::ITEM_AREALIST, QuadraturePalette.m_pFunc1},
                    {2, CQuadraturePalette::ITEM_AREATREE, QuadraturePalette.m_pFunc2},
                    {4, CQuadraturePalette::ITEM_AUTOAREA, QuadraturePalette.m_pFunc3}};
        for (const auto& sub : subs) {
            if ((mask & sub.bit) == 0)
                continue;
            h->user().click(dialId(), sub.button);
            ASSERT_TRUE(sub.palette && sub.palette->IsToolPaletteOpened());
            Driver(Id(sub.palette)).click(1);
            ASSERT_FALSE(sub.palette->IsToolPaletteOpened());
        }
    }

    // Opens the palette answering 新しく始める should the record be unreadable.
    void OpenAnew()
    {
        h->user().answerAlert(2);
        ChooseMenu();
    }

    // Answers 新しく始める when the record is unreadable; no other alert.
    void Open(bool unreadable)
    {
        const std::size_t alerts = h->dialogs().alerts().size();
        if (unreadable)
            h->user().answerAlert(2);
        ChooseMenu();
        EXPECT_EQ(h->dialogs().alerts().size(), alerts + (unreadable ? 1 : 0));
    }

    API_Guid ElementOf(int code)
    {
        for (const CFloorParam& floor : doc().m_FloorParamArray)
            for (const CArea1Object* figure : floor.m_Area1ObjectArray)
                if (figure->m_Code == code)
                    return GSGuid2APIGuid(figure->m_ElementGuid);
        return APINULLGuid;
    }

    // A document's figure codes by element.
    static std::map<std::string, int> Codes(const CQuadratureParam& document)
    {
        std::map<std::string, int> codes;
        for (const CFloorParam& floor : document.m_FloorParamArray)
            for (const CArea1Object* figure : floor.m_Area1ObjectArray)
                codes[APIGuidToString(GSGuid2APIGuid(figure->m_ElementGuid)).ToCStr(CC_UTF8).Get()] = figure->m_Code;
        return codes;
    }
    std::map<std::string, int> Codes() { return Codes(doc()); }

    // Codes held by more than one figure of the document.
    std::vector<int> SharedCodes()
    {
        std::multiset<int> codes;
        for (const CFloorParam& floor : doc().m_FloorParamArray)
            for (const CArea1Object* figure : floor.m_Area1ObjectArray)
                codes.insert(figure->m_Code);
        std::vector<int> shared;
        for (int code : codes)
            if (codes.count(code) > 1 && std::find(shared.begin(), shared.end(), code) == shared.end())
                shared.push_back(code);
        return shared;
    }
};

} // namespace shelltest
