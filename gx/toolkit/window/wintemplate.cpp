// Reading classic dialog templates and creating their controls.
//
// Only the classic layout is read (windres writes it for DIALOG scripts):
// header, then items on 4-byte boundaries; strings are UTF-16 and zero
// terminated, 0xFFFF introduces an ordinal. A template is read within its
// resource size, as a language module may hold one cut short: the header
// read checks every item, so creation walks them without the size.
#include <cstdint>
#include <cstring>

#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/text/numformat.h"
#include "window/wincreate_internal.h"

namespace {

// The bytes of a template, [base, end): no field is read unless it lies
// wholly inside them. A template walked without its size (its items, once
// the header read checked them all) spans the whole address space.
struct Span {
    uintptr_t base;
    uintptr_t end;
    bool Has(const BYTE* p, size_t n) const
    {
        auto at = reinterpret_cast<uintptr_t>(p);
        return at >= base && at <= end && end - at >= n;
    }
};

constexpr Span kChecked{0, UINTPTR_MAX};

const BYTE* Align4(const BYTE* p, const Span& s)
{
    uintptr_t off = reinterpret_cast<uintptr_t>(p) - s.base;
    return p + (((off + 3) & ~uintptr_t(3)) - off);
}

// A string or ordinal field; the text of a string in the ANSI code page.
// Null when the field does not end within the span.
const BYTE* ReadSzOrOrd(const Span& s, const BYTE* p, uint16_t* ordinal, std::string* text, size_t maxBytes)
{
    if (ordinal) *ordinal = 0;
    if (text) text->clear();
    uint16_t first;
    if (!s.Has(p, 2)) return nullptr;
    memcpy(&first, p, 2);
    if (first == 0xFFFF) {
        if (!s.Has(p, 4)) return nullptr;
        uint16_t ord;
        memcpy(&ord, p + 2, 2);
        if (ordinal) *ordinal = ord;
        return p + 4;
    }
    size_t n = 0;
    for (uint16_t c = first; c; ++n) {
        if (!s.Has(p + 2 * (n + 1), 2)) return nullptr;
        memcpy(&c, p + 2 * (n + 1), 2);
    }
    if (text && n) {
        // Longer texts are cut to what the toolkit keeps: at most two bytes
        // a character in the buffer.
        wchar_t wide[512];
        int count = static_cast<int>(n < 512 ? n : 512);
        memcpy(wide, p, static_cast<size_t>(count) * 2);
        char buf[1024];
        int len = WideCharToMultiByte(CP_ACP, 0, wide, count, buf, sizeof buf, nullptr, nullptr);
        text->assign(buf, static_cast<size_t>(len) < maxBytes ? static_cast<size_t>(len) : maxBytes);
    }
    return p + (n + 1) * 2;
}

// One item from its 4-byte boundary; null when it does not end within the
// span.
const BYTE* ReadItem(const Span& s, const BYTE* at, TEMPLATEITEM* it)
{
    const BYTE* p = Align4(at, s);
    if (!s.Has(p, 18)) return nullptr;
    memcpy(&it->style, p, 4);
    memcpy(&it->exStyle, p + 4, 4);
    memcpy(&it->x, p + 8, 2);
    memcpy(&it->y, p + 10, 2);
    memcpy(&it->cx, p + 12, 2);
    memcpy(&it->cy, p + 14, 2);
    memcpy(&it->id, p + 16, 2);
    p = ReadSzOrOrd(s, p + 18, &it->classAtom, &it->className, 31);
    uint16_t ordinal;
    if (p) p = ReadSzOrOrd(s, p, &ordinal, &it->text, 256);
    if (!p || !s.Has(p, 2)) return nullptr;
    uint16_t extra;
    memcpy(&extra, p, 2);
    if (!s.Has(p + 2, extra)) return nullptr;
    it->creationData = p + 2;
    it->next = p + 2 + extra;
    return it->next;
}

} // namespace

bool TemplateReadHeader(const void* tmpl, DWORD size, TEMPLATEHEADER* h)
{
    const auto* base = static_cast<const BYTE*>(tmpl);
    if (!base) return false;
    const Span s{reinterpret_cast<uintptr_t>(base), reinterpret_cast<uintptr_t>(base) + size};
    if (!s.Has(base, 18)) return false;
    uint16_t sig[2];
    memcpy(sig, base, 4);
    if (sig[0] == 1 && sig[1] == 0xFFFF) return false; // extended layout: not read
    memcpy(&h->style, base, 4);
    memcpy(&h->exStyle, base + 4, 4);
    memcpy(&h->itemCount, base + 8, 2);
    memcpy(&h->x, base + 10, 2);
    memcpy(&h->y, base + 12, 2);
    memcpy(&h->cx, base + 14, 2);
    memcpy(&h->cy, base + 16, 2);
    const BYTE* p = ReadSzOrOrd(s, base + 18, nullptr, nullptr, 0); // menu: ignored
    if (p) p = ReadSzOrOrd(s, p, nullptr, nullptr, 0);              // class: ignored
    if (p) p = ReadSzOrOrd(s, p, nullptr, &h->title, 256);
    if (!p) return false;
    h->hasFont = (h->style & DS_SETFONT) != 0;
    h->pointSize = 0;
    h->typeface.clear();
    if (h->hasFont) {
        if (!s.Has(p, 2)) return false;
        memcpy(&h->pointSize, p, 2);
        p = ReadSzOrOrd(s, p + 2, nullptr, &h->typeface, LF_FACESIZE - 1);
        if (!p) return false;
    }
    h->firstItem = Align4(p, s);
    // The items are read later without the size: every one must end
    // within it now.
    const BYTE* at = h->firstItem;
    for (int i = 0; i < h->itemCount; ++i) {
        TEMPLATEITEM item;
        at = ReadItem(s, at, &item);
        if (!at) return false;
    }
    return true;
}

const BYTE* TemplateReadItem(const BYTE* at, TEMPLATEITEM* it)
{
    // Items are aligned on 4 bytes from the template start; the template
    // itself is DWORD aligned, so aligning the address is the same.
    return ReadItem(kChecked, at, it);
}

int DluToPixels(int v, int unit, int div)
{
    if (v < 0) return v * unit / div;
    return (v * unit * 2 + div) / (2 * div);
}

int16_t TemplateItemKind(const TEMPLATEITEM& item, std::string* cls)
{
    static const int16_t atomKinds[] = {CTRLKIND_BUTTON,  CTRLKIND_SUBEDIT,   CTRLKIND_STATIC,
                                        CTRLKIND_LISTBOX, CTRLKIND_SCROLLBAR, CTRLKIND_COMBOBOX};
    char name[64];
    if (item.classAtom) {
        if (item.classAtom < 0x80 || item.classAtom > 0x85) {
            cls->clear(); // not supported in templates
            return CTRLKIND_UNKNOWN;
        }
        int16_t kind = atomKinds[item.classAtom - 0x80];
        *cls = WinKindClassName(kind, name, sizeof name) ? name : "";
        return kind;
    }
    for (int16_t kind = CTRLKIND_SYSTAB; kind <= CTRLKIND_GXLINK; ++kind) {
        if (!WinKindClassName(kind, name, sizeof name) || lstrcmpiA(name, item.className.c_str()) != 0)
            continue;
        if (kind == CTRLKIND_SYSTAB)
            kind = CTRLKIND_SUBTAB;
        else if (kind == CTRLKIND_SYSTOOLBAR)
            kind = CTRLKIND_SUBTOOLBAR;
        *cls = WinKindClassName(kind, name, sizeof name) ? name : item.className;
        return kind;
    }
    *cls = item.className;
    return CTRLKIND_UNKNOWN;
}

HWND CreateTemplateControl(HWND window, const TEMPLATEITEM& item, int baseX, int baseY, HFONT font,
                           CTRLENTRY* entry, bool* isDefault)
{
    std::string cls;
    int16_t kind = TemplateItemKind(item, &cls);
    if (cls.empty()) return nullptr;
    DWORD style = item.style;
    DWORD buttonType = style & BS_TYPEMASK;
    bool button = item.classAtom == 0x80;
    // Arrow keys stay inside a radio group and never leave another control.
    if (!(button && (buttonType == BS_RADIOBUTTON || buttonType == BS_AUTORADIOBUTTON))) style |= WS_GROUP;
    DWORD ex = item.exStyle;
    if (item.classAtom == 0x81) ex ^= WS_EX_CLIENTEDGE; // an edit marked with an edge is drawn flat
    if (item.classAtom == 0x83 || item.classAtom == 0x85) ex |= WS_EX_CLIENTEDGE;
    // The class actually created, compared with its exact case.
    if (cls == "PrePop" || cls == "Pop" || cls == "SysDateTimePick32") ex |= WS_EX_CLIENTEDGE;
    RECT r{DluToPixels(item.x, baseX, 4), DluToPixels(item.y, baseY, 8), 0, 0};
    r.right = r.left + DluToPixels(item.cx, baseX, 4);
    r.bottom = r.top + DluToPixels(item.cy, baseY, 8);
    if (ex & WS_EX_CLIENTEDGE) InflateRect(&r, GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    HWND ctl =
        CreateWindowExA(ex, cls.c_str(), item.text.c_str(), style, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)),
                        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)),
                        const_cast<BYTE*>(item.creationData));
    if (!ctl) return nullptr;
    *entry = CTRLENTRY{static_cast<int16_t>(item.id), kind, 0};
    *isDefault = button && buttonType == BS_DEFPUSHBUTTON;
    if (font) SendMessageA(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return ctl;
}
