/*
 * Converts between the API's fixed-width character fields and memory handles and the host's own
 * strings and parameter records. Text fields are read up to their first zero or their capacity,
 * and written cut to capacity minus one with the rest zero-filled. A parameter list becomes one
 * handle of API_AddParType records, and each array value gets a handle of its own. disposeParams
 * frees those array handles before the list handle.
 */
#include "Handles.hpp"

#include <algorithm>
#include <cstring>

namespace host {

// At most capacity characters are read, so a field without a terminating zero still ends at its
// capacity.
std::u16string fieldText(const GS::UniChar* field, std::size_t capacity)
{
    std::size_t n = 0;
    while (n < capacity && field[n] != 0)
        ++n;
    return std::u16string(field, n);
}

void setFieldText(GS::UniChar* field, std::size_t capacity, const std::u16string& text)
{
    if (capacity == 0)
        return;
    // One slot is kept for the terminator: with capacity 4 and a text of 6 characters, 3 are
    // copied and the last slot is zero.
    std::size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(field, text.data(), n * sizeof(GS::UniChar));
    // One call for the rest: every memo read clears hundreds of characters.
    std::memset(field + n, 0, (capacity - n) * sizeof(GS::UniChar));
}

API_AddParType** paramsToHandle(const std::vector<StoredParam>& params)
{
    // The records are large and a part has hundreds: they are filled in the
    // cleared handle itself.
    GSHandle h = BMAllocateHandle(static_cast<GSSize>(params.size() * sizeof(API_AddParType)), ALLOCATE_CLEAR, 0);
    if (h == nullptr)
        return nullptr;
    API_AddParType* records = reinterpret_cast<API_AddParType*>(*h);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const StoredParam& p = params[i];
        API_AddParType& r = records[i];
        r.typeID = p.type;
        // Record indices count from 1 in list order.
        r.index = static_cast<short>(i + 1);
        // The ASCII name is cut to API_NameLen - 1 characters, and the cleared handle supplies the
        // terminator.
        std::size_t n = std::min<std::size_t>(p.name.size(), API_NameLen - 1);
        std::copy_n(p.name.begin(), n, r.name);
        r.dim1 = p.dim1;
        r.dim2 = p.dim2;
        r.value.real = p.real;
        setFieldText(r.value.uStr, API_UAddParStrLen, p.text);
        // Each array record gets its own value handle: text cells are packed end to end, each
        // followed by a zero, and number cells are copied in order.
        if (p.isArray()) {
            r.typeMod = API_ParArray;
            if (p.isText()) {
                std::vector<GS::UniChar> cells;
                for (const auto& t : p.texts) {
                    cells.insert(cells.end(), t.begin(), t.end());
                    cells.push_back(0);
                }
                r.value.array = reinterpret_cast<GSHandle>(toHandle(cells));
            } else {
                r.value.array = reinterpret_cast<GSHandle>(toHandle(p.reals));
            }
            // If an array handle fails, the array handles of the earlier records and the list
            // handle are freed and nullptr is returned, so the caller gets all or nothing.
            if (r.value.array == nullptr) {
                for (std::size_t k = 0; k < i; ++k)
                    BMKillHandle(&records[k].value.array);
                BMKillHandle(&h);
                return nullptr;
            }
        }
    }
    return reinterpret_cast<API_AddParType**>(h);
}

std::vector<StoredParam> paramsFromHandle(API_AddParType* const* handle)
{
    std::vector<StoredParam> params;
    for (const API_AddParType& r : fromHandle(handle)) {
        StoredParam p;
        p.name.assign(r.name, strnlen(r.name, API_NameLen));
        p.type = r.typeID;
        p.real = r.value.real;
        p.text = fieldText(r.value.uStr, API_UAddParStrLen);
        // A cell count beyond any library part's is a damaged record.
        constexpr Int64 maxCells = 1 << 20;
        // Array values are read only for a record marked as an array with positive dimensions
        // within the limit; any other record keeps just its single value.
        if (r.typeMod == API_ParArray && r.dim1 > 0 && r.dim2 > 0 &&
            static_cast<Int64>(r.dim1) * r.dim2 <= maxCells) {
            p.dim1 = r.dim1;
            p.dim2 = r.dim2;
            const std::size_t cells = static_cast<std::size_t>(r.dim1) * static_cast<std::size_t>(r.dim2);
            if (p.isText()) {
                auto chars = fromHandle(reinterpret_cast<GS::UniChar* const*>(r.value.array));
                std::u16string cur;
                // The packed text is split at each zero, and characters after the last zero are
                // dropped.
                for (GS::UniChar c : chars) {
                    if (c == 0) {
                        p.texts.push_back(cur);
                        cur.clear();
                    } else {
                        cur.push_back(c);
                    }
                }
                // The cells are then fitted to dim1 * dim2: missing text cells become empty,
                // missing numbers become 0, and extra cells are cut.
                p.texts.resize(cells);
            } else {
                p.reals = fromHandle(reinterpret_cast<double* const*>(r.value.array));
                p.reals.resize(cells, 0.0);
            }
        }
        params.push_back(std::move(p));
    }
    return params;
}

void disposeParams(API_AddParType**& handle)
{
    if (handle == nullptr)
        return;
    if (*handle != nullptr) {
        // The record count comes from the handle's byte size; each record's array handle is freed
        // before the list handle itself.
        GSSize size = BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle));
        std::size_t n = static_cast<std::size_t>(std::max<GSSize>(size, 0)) / sizeof(API_AddParType);
        for (std::size_t i = 0; i < n; ++i)
            BMKillHandle(&(*handle)[i].value.array);
    }
    killHandle(handle);
}

} // namespace host
