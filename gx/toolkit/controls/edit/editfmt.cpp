// Formatted edit fields: registration, options and the field procedure.
//
// Invariants:
//  1. Every live "SubEdit" and every edit given options by EditSetFormat has
//     exactly one registration; it goes with the window (WM_DESTROY).
//  2. A registration that exists means the control runs EditWndProc, whose
//     default procedure is the saved procedure of the system class "Edit".
//  3. No text reaches the control unless its candidate passed EditCheckText;
//     a candidate never exceeds kEditWorkSize - 1 characters (refused
//     beyond, never cut or copied past the work block).
#include "gxtk/controls/editfmt.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/toolkitstate.h"
#include "controls/edit/editbeep.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/pop.h"
#include "gxtk/records.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;

EditBeepFn EditBeepHook = nullptr;

namespace {

// One registration; the window is the key (pointer-sized on x64).
struct EDITREG {
    HWND window;
    int32_t options;
    int16_t decimals;
};

constexpr int32_t kStyleBits = EF_UPPER | EF_LOWER | EF_PASSWORD;
constexpr int32_t kDecimalClasses = EF_DEC4 | EF_DECCLASS1 | EF_DECCLASS2;

struct EditState {
    HDLARRAY regs = nullptr;
    HGLOBAL work = nullptr;
    WNDPROC editProc = nullptr; // the system "Edit" procedure
    bool classRegistered = false;
    int16_t class1 = 2, class2 = 2;
};
EditState Edit;

long FindReg(HWND field, EDITREG* reg)
{
    if (!Edit.regs) return -1;
    long i = HdlArrayFind(Edit.regs, 0, -1, sizeof(HWND), &field);
    if (i >= 0 && reg) HdlArrayGet(Edit.regs, i, reg);
    return i;
}

LRESULT Default(HWND field, UINT msg, WPARAM wp, LPARAM lp)
{
    return Edit.editProc ? CallWindowProcA(Edit.editProc, field, msg, wp, lp)
                         : DefWindowProcA(field, msg, wp, lp);
}

HWND OwnerWindow(HWND field)
{
    HWND w = WinGetFrame(field);
    return w ? w : GetParent(field);
}

LRESULT Notify(HWND field, void* block)
{
    HWND w = OwnerWindow(field);
    if (!w) return 0;
    return SendMessageA(w, GXM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(field)),
                        reinterpret_cast<LPARAM>(block));
}

void NotifyChanged(HWND field)
{
    int16_t code = EDITN_CHANGED;
    Notify(field, &code);
}

void Beep()
{
    if (EditBeepHook)
        EditBeepHook();
    else
        MessageBeep(MB_OK);
}

std::string FieldText(HWND field)
{
    int n = static_cast<int>(Default(field, WM_GETTEXTLENGTH, 0, 0));
    std::string s(static_cast<size_t>(n) + 1, '\0');
    n = static_cast<int>(Default(field, WM_GETTEXT, s.size(), reinterpret_cast<LPARAM>(s.data())));
    s.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return s;
}

void Selection(HWND field, DWORD* start, DWORD* end)
{
    Default(field, EM_GETSEL, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end));
    if (*start > *end) std::swap(*start, *end);
}

// Checks a candidate in the shared work block. Over-long candidates are
// refused, never cut.
bool CheckCandidate(HWND field, const EDITREG& reg, const std::string& candidate)
{
    if (candidate.size() > kEditWorkSize - 1) return false;
    char* block = static_cast<char*>(GlobalLock(Edit.work));
    if (!block) return false;
    memcpy(block, candidate.c_str(), candidate.size() + 1);
    bool ok = EditCheckText(block, reg.options, reg.decimals, OwnerWindow(field),
                            static_cast<int16_t>(GetDlgCtrlID(field)));
    GlobalUnlock(Edit.work);
    return ok;
}

// Position-dependent changes of a typed character; 0 accepts (ch may be
// changed), 2 refuses silently, other values refuse with a beep.
LRESULT FilterChar(HWND field, const EDITREG& reg, DWORD pos, char* ch)
{
    const int32_t o = reg.options;
    unsigned char c = static_cast<unsigned char>(*ch);
    if ((o & EF_CAPFIRST) && pos == 0 && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if ((o & EF_DIGITS3CAPS) && pos > 2 && IsCharLowerA(static_cast<char>(c)))
        c = static_cast<unsigned char>(reinterpret_cast<UINT_PTR>(CharUpperA(reinterpret_cast<LPSTR>(c))));
    if ((o & kDecimalClasses) && !(o & EF_NUMBER) && (c == ',' || c == '.'))
        c = static_cast<unsigned char>(EditLocaleDecimal());
    if ((o & EF_CODE) && c == ' ') c = '_';
    *ch = static_cast<char>(c);
    if (o & EF_VALIDATE) {
        EDITNOTE_CHAR note{EDITN_CHECKCHAR, *ch};
        LRESULT r = Notify(field, &note);
        if (r) return r;
        *ch = note.ch;
    }
    return 0;
}

LRESULT OnChar(HWND field, const EDITREG& reg, WPARAM wp, LPARAM lp)
{
    const LONG style = GetWindowLongA(field, GWL_STYLE);
    const bool multi = (style & ES_MULTILINE) != 0;
    if (wp == VK_BACK) return multi ? Default(field, WM_CHAR, wp, lp) : 0; // the key-down deleted
    if (wp == VK_ESCAPE) return 0;
    if (wp == VK_RETURN && multi && !(style & ES_WANTRETURN)) {
        PostMessageA(OwnerWindow(field), WM_COMMAND, IDOK,
                     MAKELPARAM(LOWORD(reinterpret_cast<UINT_PTR>(field)), 1));
        return 0;
    }
    // Other control characters are the control's own commands (^C, ^V,
    // ^X, ^Z): it turns them into the messages checked below.
    if (wp < 0x20 && wp != VK_RETURN) return Default(field, WM_CHAR, wp, lp);
    if (reg.options == 0) return Default(field, WM_CHAR, wp, lp);

    DWORD start = 0, end = 0;
    Selection(field, &start, &end);
    char ch = static_cast<char>(wp);
    if (LRESULT r = FilterChar(field, reg, start, &ch)) {
        if (r != 2) Beep();
        return 0;
    }
    std::string text = FieldText(field);
    if (text.size() - (end - start) + 1 > kEditWorkSize - 1) {
        Beep();
        return 0;
    }
    std::string candidate = text.substr(0, start) + ch + text.substr(std::min<size_t>(end, text.size()));
    if (!CheckCandidate(field, reg, candidate)) {
        Beep();
        return 0;
    }
    LRESULT r = Default(field, WM_CHAR, static_cast<unsigned char>(ch), lp);
    NotifyChanged(field);
    return r;
}

// What Delete removes, as the system's edit would: the selection (cut with
// Shift), else the character before the caret with Shift, up to the end of
// the line with Ctrl, the character after it otherwise; nothing with Ctrl
// and Shift. False when there is nothing to remove.
bool DeleteRange(HWND field, const std::string& text, DWORD* start, DWORD* end, bool* cut)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    Selection(field, start, end);
    *end = std::min<DWORD>(*end, static_cast<DWORD>(text.size()));
    *start = std::min(*start, *end);
    *cut = false;
    if (shift && control) return false;
    if (*start != *end) {
        *cut = shift;
        return true;
    }
    const char* t = text.c_str();
    if (shift) {
        if (*start == 0) return false;
        // A line break is one step.
        *start -= *start >= 2 && text.compare(*start - 2, 2, "\r\n") == 0
                      ? 2
                      : static_cast<DWORD>(t + *start - CharPrevA(t, t + *start));
        return true;
    }
    if (*end >= text.size()) return false;
    if (control) {
        size_t lineEnd = text.find("\r\n", *end);
        *end = static_cast<DWORD>(lineEnd == std::string::npos ? text.size() : lineEnd);
        return *end > *start;
    }
    *end += text.compare(*end, 2, "\r\n") == 0 ? 2 : static_cast<DWORD>(CharNextA(t + *end) - (t + *end));
    return true;
}

// Delete removes only what leaves an acceptable text, and removes exactly
// the text that was checked.
LRESULT OnDelete(HWND field, const EDITREG& reg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (GetWindowLongA(field, GWL_STYLE) & ES_READONLY) return Default(field, msg, wp, lp);
    std::string text = FieldText(field);
    DWORD start = 0, end = 0;
    bool cut = false;
    if (!DeleteRange(field, text, &start, &end, &cut)) return Default(field, msg, wp, lp);
    if (reg.options == 0) {
        LRESULT r = Default(field, msg, wp, lp);
        NotifyChanged(field);
        return r;
    }
    if (!CheckCandidate(field, reg, text.substr(0, start) + text.substr(end))) {
        Beep();
        return 0;
    }
    Default(field, EM_SETSEL, start, end);
    Default(field, cut ? WM_CUT : WM_CLEAR, 0, 0);
    NotifyChanged(field);
    return 0;
}

// Backspace removes only what leaves an acceptable text.
LRESULT OnKeyDown(HWND field, const EDITREG& reg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != WM_KEYDOWN) return Default(field, msg, wp, lp);
    const bool multi = (GetWindowLongA(field, GWL_STYLE) & ES_MULTILINE) != 0;
    switch (wp) {
    case VK_BACK: {
        DWORD start = 0, end = 0;
        Selection(field, &start, &end);
        std::string text = FieldText(field);
        if (start == end) {
            if (start == 0) return 0;
            --start;
        }
        std::string candidate = text.substr(0, start) + text.substr(std::min<size_t>(end, text.size()));
        if (reg.options && !CheckCandidate(field, reg, candidate)) {
            Beep();
            return 0;
        }
        LRESULT r = Default(field, msg, wp, lp);
        if (!multi) Default(field, WM_CHAR, VK_BACK, 1);
        NotifyChanged(field);
        return r;
    }
    case VK_DELETE:
        return OnDelete(field, reg, msg, wp, lp);
    case VK_ESCAPE:
        PostMessageA(OwnerWindow(field), WM_COMMAND, IDCANCEL,
                     MAKELPARAM(LOWORD(reinterpret_cast<UINT_PTR>(field)), 2));
        return 0;
    case VK_F4: {
        // Unless the window handles it, F4 opens the pop this field is the
        // text of (its next sibling).
        int16_t code = EDITN_F4;
        if (Notify(field, &code) == 0) {
            HWND next = GetWindow(field, GW_HWNDNEXT);
            if (WinCompareClass(next, CTRLKIND_PREPOP) == 0 && PopGetEdit(next) == field) PopDrop(next);
        }
        return 0;
    }
    default:
        return Default(field, msg, wp, lp);
    }
}

bool AskKey(HWND field, WPARAM wp, LPARAM lp)
{
    EDITNOTE_KEY note{EDITN_KEY, static_cast<int32_t>(wp), static_cast<int32_t>(lp)};
    return Notify(field, &note) != 0;
}

LRESULT OnSetText(HWND field, const EDITREG& reg, LPARAM lp)
{
    if (reg.options == 0 || !lp) return Default(field, WM_SETTEXT, 0, lp);
    std::string text = reinterpret_cast<const char*>(lp);
    if (reg.options & kDecimalClasses) {
        if (text.size() > kEditWorkSize - 1) {
            Beep();
            return FALSE;
        }
        char fixed[kEditWorkSize];
        memcpy(fixed, text.c_str(), text.size() + 1);
        NumTextFixDecimal(fixed);
        text = fixed;
    }
    if (!CheckCandidate(field, reg, text)) {
        Beep();
        return FALSE;
    }
    return Default(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The field's text with its selection replaced by insert.
std::string WithSelectionReplaced(HWND field, const std::string& insert)
{
    DWORD start = 0, end = 0;
    Selection(field, &start, &end);
    std::string text = FieldText(field);
    return text.substr(0, start) + insert + text.substr(std::min<size_t>(end, text.size()));
}

LRESULT DefaultChanged(HWND field, UINT msg, WPARAM wp, LPARAM lp)
{
    LRESULT r = Default(field, msg, wp, lp);
    NotifyChanged(field);
    return r;
}

LRESULT OnCutClear(HWND field, const EDITREG& reg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (reg.options && !CheckCandidate(field, reg, WithSelectionReplaced(field, ""))) {
        Beep();
        return 0;
    }
    return DefaultChanged(field, msg, wp, lp);
}

LRESULT OnUndo(HWND field, UINT msg, WPARAM wp, LPARAM lp)
{
    LRESULT r = Default(field, msg, wp, lp);
    if (r) {
        HWND w = OwnerWindow(field);
        WPARAM id = static_cast<WPARAM>(GetDlgCtrlID(field));
        WORD low = LOWORD(reinterpret_cast<UINT_PTR>(field));
        SendMessageA(w, WM_COMMAND, id, MAKELPARAM(low, 0x400));
        SendMessageA(w, WM_COMMAND, id, MAKELPARAM(low, 0x300));
        NotifyChanged(field);
    }
    return r;
}

// The clipboard's text, false when there is none.
bool ClipboardText(std::string* out)
{
    if (!OpenClipboard(ModGetMainWindow())) return false;
    bool ok = false;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(h))) {
            // Read within the block, whose text may lack its terminator, and
            // no further than a candidate may reach: the rest is refused anyway.
            size_t n = strnlen(p, std::min<SIZE_T>(GlobalSize(h), kEditWorkSize));
            out->assign(p, n);
            ok = true;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return ok;
}

LRESULT OnPaste(HWND field, const EDITREG& reg, WPARAM wp, LPARAM lp)
{
    if (reg.options == 0) return Default(field, WM_PASTE, wp, lp);
    std::string paste;
    if (!ClipboardText(&paste)) {
        Beep();
        return 0;
    }
    std::string candidate = WithSelectionReplaced(field, paste);
    // A candidate beyond the work block is refused like a typed character.
    if (candidate.size() > kEditWorkSize - 1) {
        Beep();
        return 0;
    }
    if (reg.options & EF_VALIDATE) {
        for (char c : paste) {
            EDITNOTE_CHAR note{EDITN_CHECKCHAR, c};
            LRESULT r = Notify(field, &note);
            if (r || note.ch != c) {
                if (r != 2) Beep();
                return 0;
            }
        }
    }
    if (!CheckCandidate(field, reg, candidate)) {
        Beep();
        return 0;
    }
    return DefaultChanged(field, WM_PASTE, wp, lp);
}

LRESULT Dispatch(HWND field, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CREATE) {
        EDITREG reg{field, 0, 0};
        if (FindReg(field, nullptr) < 0 && HdlArrayAppend(&Edit.regs, &reg) != 0) return -1;
        return Default(field, msg, wp, lp);
    }
    EDITREG reg{};
    long index = FindReg(field, &reg);
    if (msg == WM_DESTROY) {
        if (index >= 0) HdlArrayDelete(&Edit.regs, index);
        return Default(field, msg, wp, lp);
    }
    if (index < 0) return Default(field, msg, wp, lp);
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (AskKey(field, wp, lp)) return 0;
        return OnKeyDown(field, reg, msg, wp, lp);
    case WM_CHAR:
        return OnChar(field, reg, wp, lp);
    case WM_SETTEXT:
        return OnSetText(field, reg, lp);
    case WM_CUT:
    case WM_CLEAR:
        return OnCutClear(field, reg, msg, wp, lp);
    case WM_PASTE:
        return OnPaste(field, reg, wp, lp);
    case EM_UNDO:
    case WM_UNDO:
        return OnUndo(field, msg, wp, lp);
    default:
        return Default(field, msg, wp, lp);
    }
}

void ApplyStyle(HWND field, int32_t options)
{
    LONG style = GetWindowLongA(field, GWL_STYLE) & ~kStyleBits;
    style |= options & kStyleBits;
    if (options & EF_CODE) style |= ES_UPPERCASE;
    SetWindowLongA(field, GWL_STYLE, style);
    Default(field, EM_SETPASSWORDCHAR, (style & ES_PASSWORD) ? '*' : 0, 0);
}

void SetClassDecimals(int32_t option, int16_t decimals)
{
    long n = HdlArrayCount(Edit.regs);
    for (long i = 0; i < n; ++i) {
        EDITREG reg{};
        HdlArrayGet(Edit.regs, i, &reg);
        if (!(reg.options & kDecimalClasses)) continue;
        // The class whose bit wins in EditSetFormat is the field's class.
        int32_t cls = (reg.options & EF_DECCLASS2)   ? EF_DECCLASS2
                      : (reg.options & EF_DECCLASS1) ? EF_DECCLASS1
                                                     : EF_DEC4;
        if (cls != option) continue;
        reg.decimals = decimals;
        HdlArraySet(Edit.regs, i, &reg);
    }
}

} // namespace

LRESULT CALLBACK EditWndProc(HWND field, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("EditWndProc", LRESULT(0), [&] { return Dispatch(field, msg, wp, lp); });
}

short EditInit() noexcept
{
    char sub[64], sys[64];
    if (!WinKindClassName(CTRLKIND_SUBEDIT, sub, sizeof sub) ||
        !WinKindClassName(CTRLKIND_EDIT, sys, sizeof sys))
        return GXERR_NOMEMORY;
    WNDCLASSA wc{};
    Edit.regs = HdlArrayNew(sizeof(EDITREG), 0);
    Edit.work = GlobalAlloc(GMEM_MOVEABLE, kEditWorkSize);
    bool ok = Edit.regs && Edit.work && GetClassInfoA(nullptr, sys, &wc);
    if (ok) {
        Edit.editProc = wc.lpfnWndProc;
        wc.lpfnWndProc = EditWndProc;
        wc.hInstance = Toolkit.instance;
        wc.lpszClassName = sub;
        WNDCLASSA existing{};
        // A restart after a stop that could not unregister keeps the class.
        ok = GetClassInfoA(Toolkit.instance, sub, &existing) ? existing.lpfnWndProc == EditWndProc
                                                             : RegisterClassA(&wc) != 0;
        Edit.classRegistered = ok;
    }
    if (!ok) {
        EditDone();
        return GXERR_NOMEMORY;
    }
    Edit.class1 = Edit.class2 = 2;
    return 0;
}

void EditDone() noexcept
{
    if (Edit.classRegistered) {
        char sub[64];
        if (WinKindClassName(CTRLKIND_SUBEDIT, sub, sizeof sub) && UnregisterClassA(sub, Toolkit.instance))
            Edit.classRegistered = false;
    }
    HdlArrayFree(Edit.regs);
    Edit.regs = nullptr;
    if (Edit.work) GlobalFree(Edit.work);
    Edit.work = nullptr;
}

short EditSetFormat(HWND field, int32_t options) noexcept
{
    ApplyStyle(field, options);
    EDITREG reg{field, options & ~kStyleBits, 0};
    if (options & EF_DEC4) reg.decimals = 4;
    if (options & EF_DECCLASS1) reg.decimals = Edit.class1;
    if (options & EF_DECCLASS2) reg.decimals = Edit.class2;
    long index = FindReg(field, nullptr);
    if (index >= 0) {
        HdlArraySet(Edit.regs, index, &reg);
    } else {
        if (short code = HdlArrayAppend(&Edit.regs, &reg)) return code;
        if (GetWindowLongPtrA(field, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(EditWndProc))
            SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditWndProc));
    }
    int limit = 0;
    if (options & EF_DATE) limit = 6;
    if (options & EF_LDATE) limit = 8;
    if (options & EF_DIGITS3CAPS) limit = 13;
    if (options & (kDecimalClasses | EF_NUMBER)) limit = 14;
    if (options & EF_CODE) limit = 18;
    if (limit) Default(field, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    return 0;
}

int32_t EditGetFormat(HWND field) noexcept
{
    EDITREG reg{};
    return FindReg(field, &reg) >= 0 ? reg.options : 0;
}

short EditSetDecimals(HWND field, int16_t decimals) noexcept
{
    EDITREG reg{};
    if (FindReg(field, &reg) < 0 || !(reg.options & kDecimalClasses)) {
        if (short code = EditSetFormat(field, EF_DEC4)) return code;
    }
    long index = FindReg(field, &reg);
    if (index < 0) return GXERR_HANDLE;
    reg.decimals = decimals;
    return HdlArraySet(Edit.regs, index, &reg);
}

int16_t EditGetDecimals(HWND field) noexcept
{
    EDITREG reg{};
    return FindReg(field, &reg) >= 0 ? reg.decimals : 0;
}

void EditSetDecimalsClass1(int16_t decimals) noexcept
{
    Edit.class1 = decimals;
    SetClassDecimals(EF_DECCLASS1, decimals);
}
void EditSetDecimalsClass2(int16_t decimals) noexcept
{
    Edit.class2 = decimals;
    SetClassDecimals(EF_DECCLASS2, decimals);
}
int16_t EditGetDecimalsClass1() noexcept
{
    return Edit.class1;
}
int16_t EditGetDecimalsClass2() noexcept
{
    return Edit.class2;
}
