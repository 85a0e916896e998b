// The owner window of the lists under test.
#include "gxtest/listowner.h"

#include <algorithm>

#include "gxcore/boundary.h"
#include "gxtk/base/procguard.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"

namespace gxtest {

namespace {

constexpr char kClass[] = "GxTestListOwner";

} // namespace

ListOwner::~ListOwner()
{
    // Each window leaves the list as it goes (WM_NCDESTROY).
    while (!windows_.empty()) {
        HWND w = windows_.back();
        if (!DestroyWindow(w)) windows_.pop_back();
    }
}

HWND ListOwner::Create(HWND parent, DWORD style, int x, int y, int width, int height, HFONT font)
{
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kClass;
        return RegisterClassA(&wc) != 0;
    }();
    if (!registered) return nullptr;
    HWND h = CreateWindowExA(0, kClass, "", style, x, y, width, height, parent, nullptr,
                             GetModuleHandleA(nullptr), this);
    if (h && font) SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    return h;
}

LRESULT CALLBACK ListOwner::Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ListOwner::Proc", LRESULT(0), [&]() -> LRESULT {
        if (msg == WM_NCCREATE) {
            auto* self = static_cast<ListOwner*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
            SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            self->windows_.push_back(h);
        }
        auto* self = reinterpret_cast<ListOwner*>(GetWindowLongPtrA(h, GWLP_USERDATA));
        if (msg == WM_NCDESTROY && self) {
            SetWindowLongPtrA(h, GWLP_USERDATA, 0);
            self->windows_.erase(std::remove(self->windows_.begin(), self->windows_.end(), h),
                                 self->windows_.end());
            return DefWindowProcA(h, msg, wp, lp);
        }
        return self ? self->Answer(h, msg, wp, lp) : DefWindowProcA(h, msg, wp, lp);
    });
}

LRESULT ListOwner::Answer(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == GXM_COMMAND && lp) {
        short id = static_cast<short>(wp);
        if (requests)
            if (std::optional<LRESULT> answer = requests(h, id, lp)) return *answer;
        return ListDefSourceProc(h, id, reinterpret_cast<void*>(lp));
    }
    if (messages)
        if (std::optional<LRESULT> answer = messages(h, msg, wp, lp)) return *answer;
    if (keepsFont && msg == WM_SETFONT) font_ = reinterpret_cast<HFONT>(wp);
    if (keepsFont && msg == WM_GETFONT) return reinterpret_cast<LRESULT>(font_);
    if (scrollsTo && (msg == WM_HSCROLL || msg == WM_VSCROLL) && lp)
        if (HWND list = GetDlgItem(h, scrollsTo)) return SendMessageA(list, msg, wp, lp);
    return DefWindowProcA(h, msg, wp, lp);
}

} // namespace gxtest
