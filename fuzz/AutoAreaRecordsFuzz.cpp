// Arbitrary bytes as an automatic area's element record or as the story
// hotlink list record of older documents. The first byte picks the way: the
// document's scan of the elements, a single area read and written back, the
// modified-element event, or the hotlink list record; and the zone's
// category, whose name and colour the areas read. The second gives the
// version; the rest is the record. A figure of the area is on the story, so
// that what was read is checked against it.
#include "addon/document/Archive.hpp"
#include "addon/document/AutoCutType.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "addon/document/QuadratureUserData.hpp"
#include "addon/figures/FigureFactory.hpp"
#include "addon/shell/ElementChange.hpp"
#include "fuzz/FuzzDocument.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"
#include "platform/gsutil/GSUtil.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A triangle of the zone with code 1, placed on story 0.
void AddFigure(CQuadratureParam& doc, const API_Guid& zone)
{
    int part = 0;
    if (CGSUtil::GetLibPartInd(APILib_ObjectID, u"VornaSoftwareAreaTriangle", &part) != NoError)
        return;
    std::unique_ptr<CArea1Object> figure = MakeFigure(&doc, CArea1Object::TYPE_TRIANGLE);
    figure->m_Code = doc.m_Area1Code = 1;
    figure->m_ElementGuid = APIGuid2GSGuid(FuzzHost("autoarea_records", true).project().addObject(0, part, API_Coord{2.0, 2.0}, 1));
    figure->m_Layer = 1;
    figure->m_AutoArea.m_Guid = APIGuid2GSGuid(zone);
    figure->m_AutoArea.m_Operator = COperatorTable::OPERATOR_PLUS;
    figure->m_ItemType1 = CItemType1Table::ITEMTYPE_CIRCLE;
    figure->m_ItemType2 = CItemType2Table::ITEMTYPE_DECIMAL;
    figure->m_ItemNo = 0;
    doc.m_FloorParamArray.Search(0)->m_Area1ObjectArray.push_back(doc.AddArea1(std::move(figure)));
}

// Zone categories 1 (with its colour) and 2 (deleted); a zone names one of
// them, none (0) or one that does not exist (3).
void AddCategories(host::Project& project)
{
    const Int32 kept = project.addAttribute(API_ZoneCatID, GS::UniString(u"居室"), 0);
    project.attribute(API_ZoneCatID, kept)->attr.zoneCat.rgb = API_RGBColor{0.5, 0.25, 1.0};
    project.deleteAttribute(API_ZoneCatID, project.addAttribute(API_ZoneCatID, GS::UniString(u"Gone"), 0));
}

void Exercise(CQuadratureParam& doc, CAutoAreaParam& area)
{
    area.GetAutoArea(&doc);
    area.GetName();
    area.GetInfo();
    area.GetZoneCategory();
    area.GetColor();
    area.CheckAutoArea(&doc);
    area.Save(&doc, area.m_AutoCutType);
    area.Load(&doc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    host::Host& h = FuzzHost("autoarea_records", true);
    host::Project& project = h.project();
    static const bool made = (AddCategories(project), true);
    (void)made;
    const int way = data[0] % 4;
    const int hotlinked = (data[0] / 4) % 2;
    const short categories[] = {1, 0, 2, 3};
    const short category = categories[(data[0] / 8) % 4];
    const short version = static_cast<short>(data[1] % 12);
    data += 2;
    size -= 2;

    const API_Guid zone = project.addZone(0, {{0, 0}, {10, 0}, {10, 6}, {0, 6}}, GS::UniString(u"Room"));
    host::StoredElement& element = *project.element(zone);
    element.elem.zone.catInd = category;
    if (hotlinked != 0 && way != 3)
        element.elem.header.hotlinkGuid = API_Guid{7, 0, 0, 0, 0, {}};
    API_Elem_Head head = element.elem.header;
    if (way != 3) {
        host::StoredUserData stored;
        stored.version = version;
        stored.platformSign = CQuadratureUserDataCore::kPlatformSign;
        stored.bytes.assign(data, data + size);
        element.userData = stored;
    } else {
        host::StoredModule record;
        record.version = version < 8 ? 2001 : 1995 + version;
        record.platformSign = CQuadratureUserDataCore::kPlatformSign;
        record.bytes.assign(data, data + size);
        project.moduleRecords()[u"QUADRATURE_HOTLINK"] = record;
    }

    {
        CQuadratureParam doc;
        FuzzPrepareDocument(doc);
        AddFigure(doc, zone);
        switch (way) {
        case 0:
            doc.GetAutoElement2();
            break;
        case 1: {
            CAutoAreaParam area(&head);
            if (area.IsHaveData(&doc) && area.Load(&doc) == NoError)
                Exercise(doc, area);
            area.ClearData(&doc);
            break;
        }
        case 2: {
            doc.GetAutoElement2();
            CElementChangeModified change;
            API_NotifyElementType event{};
            event.notifID = APINotifyElement_Change;
            event.elemHead = head;
            change.Begin(&doc, &event);
            change.End(&doc, &event);
            break;
        }
        case 3: {
            CHotLinkParamArray list;
            list.LoadData();
            for (CAutoAreaParam& record : list)
                doc.m_FloorParamArray.Search(0)->m_HotLinkArray.Add(record);
            CArchiveOld out("QUADRATURE_HOTLINK");
            out.Save(2001);
            list.Serialize(out);
            out.Store();
            break;
        }
        }
        for (CFloorParam& floor : doc.m_FloorParamArray)
            for (CAutoAreaParam& area : floor.m_AutoAreaArray)
                Exercise(doc, area);
    }
    FuzzResetHost(h);
    return 0;
}
