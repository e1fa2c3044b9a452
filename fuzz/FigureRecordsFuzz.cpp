// Arbitrary bytes as a figure's element user data, read the ways the add-on
// reads it: through the figure factory and Load, by the document reader's
// pass over the placed objects, and by the new-element and undone-deletion
// events. The first byte picks the way and the figure kind, the second the
// record's version, the third how many of the part's parameters the next
// nine-byte groups overwrite; the rest is the record. What was read is then
// computed, formatted, placed again and saved.
#include "addon/document/QuadratureParam.hpp"
#include "addon/document/QuadratureUserData.hpp"
#include "addon/figures/FigureFactory.hpp"
#include "addon/shell/ElementChange.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/userdata/MyUserData.hpp"
#include "fuzz/FuzzDocument.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr const char16_t* kParts[] = {
    u"VornaSoftwareAreaTriangle", u"VornaSoftwareAreaRect",      u"VornaSoftwareAreaArc3Point",
    u"VornaSoftwareAreaArcOrigo", u"VornaSoftwareAreaTrapezoid", u"VornaSoftwareAreaArc",
    u"VornaSoftwareAreaCircle",   u"VornaSoftwareAreaEllipse",
};
constexpr CArea1Object::TYPE kKinds[] = {
    CArea1Object::TYPE_TRIANGLE,  CArea1Object::TYPE_RECTSLANT, CArea1Object::TYPE_ARC3POINT,
    CArea1Object::TYPE_ARCCENTER, CArea1Object::TYPE_TRAPEZOID, CArea1Object::TYPE_ARC,
    CArea1Object::TYPE_CIRCLE,    CArea1Object::TYPE_ELLIPSE,
};

// Overwrites parameters of the placed part, or its A and B sizes or angle:
// an index byte, then eight bytes as a number or as four UTF-16 characters
// of a text.
void EditParams(host::StoredElement& element, const uint8_t* data, size_t groups)
{
    auto& params = element.memo.params;
    double* frame[] = {&element.elem.object.a, &element.elem.object.b, &element.elem.object.angle};
    for (size_t g = 0; g < groups; ++g, data += 9) {
        const size_t index = data[0] % (params.size() + std::size(frame));
        if (index >= params.size()) {
            std::memcpy(frame[index - params.size()], data + 1, 8);
            continue;
        }
        host::StoredParam& p = params[index];
        if (p.isText()) {
            std::u16string text(4, u'\0');
            std::memcpy(text.data(), data + 1, 8);
            p.text = text.substr(0, text.find(u'\0'));
        } else {
            std::memcpy(&p.real, data + 1, 8);
        }
    }
}

void Exercise(CQuadratureParam& doc, CArea1Object& figure)
{
    figure.GetOrgArea(&doc);
    figure.GetRoundAreaStr(&doc);
    figure.GetOrgAreaStr(&doc);
    figure.GetEquation(&doc, false, 40.0);
    figure.GetEquation(&doc, true, 6.0);
    figure.GetEquationLines();
    figure.GetMarkStr(&doc);
    figure.GetItemNoStr(&doc);
    figure.GetRoundTypeStr(&doc);
    figure.CheckStringParameter(&doc);
    figure.LoadMark(&doc, figure.GetHead());
    figure.ChangeParam(&doc, true);
    figure.Save();
    API_Elem_Head head = figure.GetHead();
    figure.Load(&doc, &head);
}

void Notify(CQuadratureParam& doc, CElementChangeCore& change, API_ElementDBEventID id, const API_Elem_Head& head)
{
    API_NotifyElementType event{};
    event.notifID = id;
    event.elemHead = head;
    change.Begin(&doc, &event);
    change.End(&doc, &event);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    host::Host& h = FuzzHost("figure_records", true);
    const int way = data[0] % 4;
    const size_t kind = (data[0] / 4) % std::size(kKinds);
    const short version = static_cast<short>(data[1] % 12);
    const size_t groups = std::min<size_t>(data[2] % 8, (size - 3) / 9);
    const uint8_t* record = data + 3 + groups * 9;
    const size_t recordSize = size - 3 - groups * 9;

    int part = 0;
    if (CGSUtil::GetLibPartInd(APILib_ObjectID, kParts[kind], &part) != NoError)
        return 0;
    host::Project& project = h.project();
    API_Elem_Head head{};
    head.guid = project.addObject(0, part, API_Coord{1.0, 2.0}, 1);
    head.typeID = API_ObjectID;
    head.layer = 1;
    host::StoredElement& element = *project.element(head.guid);
    EditParams(element, data + 3, groups);
    host::StoredUserData stored;
    stored.version = version;
    stored.platformSign = CQuadratureUserDataCore::kPlatformSign;
    stored.bytes.assign(record, record + recordSize);
    element.userData = stored;

    {
        // The output's element tag reads the same user data.
        CMyUserData tag;
        (void)tag.GetUserData(&head);
        CQuadratureParam doc;
        FuzzPrepareDocument(doc);
        switch (way) {
        case 0: {
            std::unique_ptr<CArea1Object> figure = MakeFigure(&doc, kKinds[kind]);
            figure->m_ElementGuid = APIGuid2GSGuid(head.guid);
            figure->m_Layer = 1;
            if (figure->Load(&doc, &head) == 0)
                Exercise(doc, *figure);
            break;
        }
        case 1:
            doc.GetElement2();
            break;
        case 2: {
            CElementChangeNew change;
            Notify(doc, change, APINotifyElement_New, head);
            break;
        }
        case 3: {
            CElementChangeUndoDeleted change;
            Notify(doc, change, APINotifyElement_Undo_Deleted, head);
            break;
        }
        }
        for (CFloorParam& floor : doc.m_FloorParamArray)
            for (CArea1Object* figure : floor.m_Area1ObjectArray)
                Exercise(doc, *figure);
    }
    FuzzResetHost(h);
    return 0;
}
