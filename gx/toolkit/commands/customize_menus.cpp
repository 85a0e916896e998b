// The customise dialog's menus page (template IDD_CUSTMENUS).
#include "commands/customize_internal.h"
#include "gxtk/base/procguard.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/window/wincreate.h"

namespace {

LRESULT MenusWork(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        int16_t code = lp ? reinterpret_cast<const CMDRECORD*>(lp)->code : 0;
        if (custom::IsPageTab(id)) return id == IDC_MENUSPAGE || custom::LoadPage(dlg, id) ? 0 : 1;
        if ((id == IDOK || id == IDCANCEL) && (code == 0 || code == 5)) DlgEndModeless(dlg, id);
        return 0;
    }
    case WM_DESTROY:
        custom::CloseDialog(dlg);
        return 0;
    default:
        return 0;
    }
}

} // namespace

namespace custom {

LRESULT CALLBACK MenusPageProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("CustomizeMenusProc", LRESULT(0), [&] { return MenusWork(dlg, msg, wp, lp); });
}

} // namespace custom
