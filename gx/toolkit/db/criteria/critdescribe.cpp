// The texts of a criteria row as the format window shows them: names from
// the dictionary (codes expanded by the application), bounds completed,
// the label of an enumerated value, the connector when a criterion follows.
#include <cstring>
#include <initializer_list>
#include <utility>

#include "db/criteria/crit_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"

using namespace GXCore;

namespace {

void Put(char* out, const char* text, size_t size)
{
    if (out) crit::CopyText(out, text, size);
}

bool HasNameCodes(const char* name)
{
    return strpbrk(name, "%!#") != nullptr;
}

} // namespace

short CritDescribe(HINSTANCE module, int16_t dict, HWND mainWindow, HDLARRAY criteria, long row,
                   char* listName, char* fieldName, char* group, char* from, char* to,
                   char* connector) noexcept
{
    CRITERION r;
    if (!crit::GetRow(criteria, row, &r)) return GXERR_SUBSCRIPT;
    crit::FieldLists lists(module, dict);
    if (!lists) return GXERR_NOMEMORY;
    bool isCriterion = r.kind == CRIT_ROW_CRITERION;
    const FFLENTRY* l = lists.List(r.fieldList);
    const FFDENTRY* f = lists.FieldOf(r);
    if (isCriterion && (!l || !f)) return GXERR_SUBSCRIPT;

    for (char* out : {listName, fieldName, group, from, to, connector}) Put(out, "", 1);
    if (isCriterion) {
        Put(listName, l->name, kCritTextSize);
        char name[kReportTextSize];
        crit::CopyText(name, f->name, sizeof f->name);
        if (fieldName && HasNameCodes(name)) {
            REPORTNAMEREQUEST req{f->fieldId, name};
            SendMessageA(mainWindow, GXM_REPORTREQ, RREQ_FIELDNAME, reinterpret_cast<LPARAM>(&req));
        }
        Put(fieldName, name, kCritTextSize);
        Put(group, r.group, kCritGroupSize);
        if (f->typed) {
            char text[kCritTextSize];
            for (auto [out, bound] : {std::pair{from, r.from}, std::pair{to, r.to}}) {
                crit::CopyText(text, bound, sizeof text);
                if (f->editFlags & EF_DATE)
                    DateBoundComplete(text);
                else if (f->editFlags & EF_LDATE)
                    LDateBoundComplete(text);
                Put(out, text, kCritTextSize);
            }
        } else if (from) {
            char label[kReportTextSize] = {};
            REPORTLABELREQUEST req{static_cast<int16_t>(f->editFlags & 0xFFFF),
                                   static_cast<int32_t>(crit::ReadDecimal(r.from)), label};
            SendMessageA(mainWindow, GXM_REPORTREQ, RREQ_LABEL, reinterpret_cast<LPARAM>(&req));
            Put(from, label, kCritTextSize);
        }
    }
    CRITERION next;
    if (connector && crit::GetRow(criteria, row + 1, &next) && next.kind == CRIT_ROW_CRITERION &&
        r.connector >= CRIT_AND && r.connector <= CRIT_BUTNOT)
        ResLoadString(nullptr, static_cast<unsigned short>(IDS_CONNECTOR_ET + r.connector), connector,
                      kCritTextSize);
    return 0;
}
