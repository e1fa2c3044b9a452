/*
 * Helpers for the curved figure kinds: they turn doubles into whole numbers, fetch the current pi
 * and its text, build the signed length terms of a formula, read the host's default object sizes,
 * and compare or read a placed element's parameters by name.
 */
#include "addon/figures/CurvedFigure.hpp"

#include <cmath>
#include <cstring>

#include "addon/document/QuadratureParam.hpp"
#include "addon/figures/AreaFigure.hpp"
#include "platform/gsutil/GSUtil.hpp"

namespace quad {

long long TruncateWhole(double value)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, also gives
    // 0, along with ±infinity and anything at or beyond about 9.2e18.
    if (!(std::fabs(value) < 9.2e18))
        return 0;
    return static_cast<long long>(value);
}

const CPaiTable* CurrentPai(CQuadratureParam* param)
{
    return param != nullptr ? param->GetPai() : nullptr;
}

GS::UniString PaiText(const CPaiTable* pai)
{
    return pai != nullptr ? pai->GetStr() : GS::UniString();
}

GS::UniString LengthTerm(CQuadratureParam* param, const GS::UniChar* sign, long long length)
{
    return GS::UniString(sign) + param->GetLengthStrList(length);
}

void ObjectDefaultSizes(double& a, double& b)
{
    API_Element element;
    std::memset(&element, 0, sizeof(element));
    element.header.typeID = API_ObjectID;
    // If the host cannot supply defaults, the record is zeroed again, so both sizes come out as 0
    // rather than as half-filled values.
    if (ACAPI_Element_GetDefaults(&element, nullptr) != NoError)
        std::memset(&element, 0, sizeof(element));
    a = element.object.a;
    b = element.object.b;
}

bool TextsDiffer(const CAreaFigure& figure, const std::vector<std::pair<const char*, GS::UniString>>& texts)
{
    for (const auto& [name, text] : texts) {
        GS::UniString stored;
        // A parameter that cannot be read counts as a difference, and the first difference ends
        // the scan.
        if (figure.ReadParamText(name, stored) != NoError || stored != text)
            return true;
    }
    return false;
}

GSErrCode ReadElementParams(const GS::Guid& element, std::initializer_list<std::pair<const char*, double*>> params)
{
    API_Guid guid = GSGuid2APIGuid(element);
    for (const auto& [name, value] : params) {
        // The first failing parameter ends the read, so the doubles after it keep their old
        // values.
        if (const GSErrCode err = CGSUtil::GetObjectParameter(guid, name, value); err != NoError)
            return err;
    }
    return NoError;
}

} // namespace quad
