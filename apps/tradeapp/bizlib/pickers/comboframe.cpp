#include "comboframe.h"

#include <cstdio>
#include <cstring>

#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/window/dlgctrl.h"
#include "pickstate.h"
#include "tradebiz/combolists.h"
#include "vodex/intf/vodexintf.h"

namespace pickers {

short AttachCombo(HWND window, int16_t pop, short base, short file, short index, int32_t leadingRows,
                  short table) noexcept
{
    return ComboRun(table, [&]() -> short {
        HWND control = DlgGetItem(window, pop);
        FailNull(control);
        const ComboListDesc source{base, file, index, leadingRows};
        if (short rc = PopSetRecordSource(control, &source)) Fail(rc, rc);
        PopSetListWidth(control, static_cast<int16_t>(30 * LOWORD(GetDialogBaseUnits())));
        return 0;
    });
}

short ComboRun(short table, const std::function<short()>& work) noexcept
{
    short answer = 1;
    GXCore::FAILINFO fail;
    bool done = false;
    GXCore::Boundary(fail, [&] {
        answer = work();
        done = true;
    });
    if (done) return answer;
    MsgShow(nullptr, fail.GetMsg(), table);
    return 1;
}

short ComboDispatch(HWND window, WPARAM wp, void* request, const ComboMember& member) noexcept
{
    if (member.openTest && !CialIsOpen()) return 0;
    auto* code = static_cast<int16_t*>(request);
    switch (*code) {
    case POPN_ROWCHOSEN:
        return ComboRun(member.table, [&]() -> short {
            auto* row = static_cast<POPREQROW*>(request);
            if (row->position) member.chosen(*row);
            return 0;
        });
    case POPN_ROWTEXT:
        return ComboRun(member.table, [&]() -> short {
            member.label(*static_cast<POPREQROW*>(request));
            return 0;
        });
    case POPN_POSITION:
        return ComboRun(member.table, [&]() -> short {
            return member.position(static_cast<POPREQPOSITION*>(request)->mode);
        });
    default:
        return static_cast<short>(PopDefCallback(window, wp, reinterpret_cast<LPARAM>(request)));
    }
}

void Refuse()
{
    throw GXCore::FAILINFO(1, 0);
}

bool RereadRow(short base, short index, const POPREQROW& row, RecImage& image)
{
    if (!row.position) return false;
    FailCbErr(VX_SetRecordPos(base, index, row.position, image.data()));
    return true;
}

void EditText(HWND window, int16_t edit, char* text, int size) noexcept
{
    text[0] = 0;
    DlgGetTextN(window, edit, text, size);
}

void WriteEdit(HWND window, int16_t edit, const char* text, bool markModified) noexcept
{
    DlgSetText(window, edit, text);
    DlgSelectAll(window, edit);
    if (markModified) DlgSetModified(window, edit, 1);
}

void WriteLabel(POPREQROW& row, const char* first, const char* second) noexcept
{
    if (second)
        std::snprintf(row.text, kPopTextSize, "%s %s", first, second);
    else
        std::snprintf(row.text, kPopTextSize, "%s", first);
}

bool AtEnd(short base, short file) noexcept
{
    return VX_GetFI(base, file) != 0;
}

short Access(short base, short mode, short index, void* image)
{
    const short status = VX_Acces(base, mode, index, image);
    FailCbErr(status);
    return status;
}

} // namespace pickers
