// Personalised screens: the DIALOGPERSO declarations, the process-wide list
// of screens, applying it to windows, its registry form and the context
// menu's commands (see dlgperso.h).
#include "gxtk/settings/dlgperso.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <windowsx.h>

#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/commands/menumodel.h"
#include "gxtk/ids.h"
#include "gxtk/records.h"
#include "gxtk/settings/menustore.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "settings/dlgperso_internal.h"
#include "settings/settings_internal.h"

using namespace GXCore::ErrCodes;

namespace {

struct CUSTSCREEN {
    int16_t templateId;
    int16_t variantId;
    HDLARRAY controls; // CUSTCONTROL, owned
};

// Strings of list IDL_PERSOSCREEN.
enum : unsigned short {
    kTextRename = 1,
    kTextScreen = 2,
    kTextHide = 3,
    kTextRestore = 4,
    kTextRenameTitle = 7,
    kKeyScreens = 8,
};

HDLARRAY Screens = nullptr;
int EditMode = 0;
int16_t ContextControl = 0;

struct Declared {
    int16_t names = 0;
    std::vector<DLGPERSOENTRY> entries;
};

bool ReadDeclaration(int16_t templateId, Declared* d)
{
    DWORD size = 0;
    HGLOBAL res =
        templateId ? ResLoadEx(nullptr, "DIALOGPERSO", static_cast<UINT>(templateId), &size) : nullptr;
    const BYTE* p = res ? static_cast<const BYTE*>(LockResource(res)) : nullptr;
    if (!p || size < 2) return false;
    if (d) {
        memcpy(&d->names, p, 2);
        d->entries.resize((size - 2) / sizeof(DLGPERSOENTRY));
        if (!d->entries.empty()) memcpy(d->entries.data(), p + 2, d->entries.size() * sizeof(DLGPERSOENTRY));
    }
    return true;
}

bool Holds(const int16_t* ids, int16_t id)
{
    return id && (ids[0] == id || ids[1] == id || ids[2] == id);
}

long FindScreen(int16_t templateId, int16_t variantId)
{
    for (long i = 0, n = Screens ? HdlArrayCount(Screens) : 0; i < n; ++i) {
        CUSTSCREEN s;
        if (HdlArrayGet(Screens, i, &s) == 0 && s.templateId == templateId && s.variantId == variantId)
            return i;
    }
    return -1;
}

HDLARRAY ScreenControls(int16_t templateId, int16_t variantId)
{
    long i = FindScreen(templateId, variantId);
    CUSTSCREEN s{};
    return i >= 0 && HdlArrayGet(Screens, i, &s) == 0 ? s.controls : nullptr;
}

long FindRecord(HDLARRAY controls, int16_t controlId)
{
    for (long i = 0, n = controls ? HdlArrayCount(controls) : 0; i < n; ++i) {
        CUSTCONTROL c;
        if (HdlArrayGet(controls, i, &c) == 0 && Holds(c.ids, controlId)) return i;
    }
    return -1;
}

// The screen's array stored back: an empty one removes the screen.
short StoreScreen(int16_t templateId, int16_t variantId, HDLARRAY controls)
{
    if (!Screens) return GXERR_HANDLE;
    long i = FindScreen(templateId, variantId);
    if (i >= 0) {
        CUSTSCREEN s;
        HdlArrayGet(Screens, i, &s);
        if (HdlArrayCount(controls) <= 0) {
            if (s.controls != controls) HdlArrayFree(s.controls);
            HdlArrayFree(controls);
            return HdlArrayDelete(&Screens, i);
        }
        s.controls = controls;
        return HdlArraySet(Screens, i, &s);
    }
    if (HdlArrayCount(controls) <= 0) {
        HdlArrayFree(controls);
        return 0;
    }
    CUSTSCREEN s{templateId, variantId, controls};
    return HdlArrayAppend(&Screens, &s);
}

bool Keep(const CUSTCONTROL& c)
{
    return !c.visible || (c.label[0] && strcmp(c.label, c.defaultLabel) != 0);
}

bool IsLabel(HWND window, int16_t id)
{
    switch (DlgGetItemKind(window, id)) {
    case CTRLKIND_BUTTON:
    case CTRLKIND_GXLINK:
        return true;
    case CTRLKIND_STATIC:
        return DlgGetTextLength(window, id) > 0;
    default:
        return false;
    }
}

bool Contains(HDLARRAY ids, int16_t id)
{
    return ids && HdlArrayFind(ids, 0, -1, sizeof id, &id) >= 0;
}

int ApplyOne(HWND window, void*)
{
    int16_t t = WinGetTemplateId(window);
    if (SettingsGetStoreMode() && CustHasResource(t))
        CustOnRelayout(window, 0, 0, nullptr);
    else
        CustApplyWindow(window, TRUE);
    return 1;
}

// The visible child control with an id under the point (client
// coordinates); the last one in child order wins.
int16_t ControlAt(HWND window, POINT at)
{
    int16_t found = 0;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        int16_t id = static_cast<int16_t>(GetDlgCtrlID(c));
        if (!id || !IsWindowVisible(c)) continue;
        RECT r;
        DlgGetItemRect(window, id, &r);
        if (PtInRect(&r, at)) found = id;
    }
    return found;
}

void AppendItem(HMENU menu, WORD id, unsigned short text, bool enabled)
{
    char s[kResTextSize];
    ResGetIndString(nullptr, IDL_PERSOSCREEN, text, s);
    AppendMenuA(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, s);
}

// The active window and the context control of the commands.
bool Target(HWND* window, CUSTCONTROL* record)
{
    *window = WinGetActive();
    if (!*window || !ContextControl) return false;
    CustGetControl(WinGetTemplateId(*window), WinGetVariantId(*window), ContextControl, record);
    return record->ids[0] != 0;
}

// Dialog IDD_PERSORENAME: the window and the field's control.
struct RENAMEDATA {
    HWND window;
    int16_t control;
};
constexpr int kRenameMax = 35;

bool RenameInit(HWND dlg, const RENAMEDATA* data)
{
    if (!data || WinAllocData(dlg, sizeof *data, data) != 0) return false;
    SendMessageA(DlgGetItem(dlg, IDC_PERSONEWNAME), EM_LIMITTEXT, kRenameMax, 0);
    int16_t t = WinGetTemplateId(data->window);
    CUSTCONTROL c;
    CustGetControl(t, WinGetVariantId(data->window), data->control, &c);
    if (!c.label[0] && !c.defaultLabel[0])
        if (int16_t label = perso::LabelControl(data->window, c.flags, c.ids))
            DlgGetTextN(data->window, label, c.defaultLabel, kPersoLabelSize);
    char shown[kRenameMax + 1];
    snprintf(shown, sizeof shown, "%s", c.label[0] ? c.label : c.defaultLabel);
    DlgSetText(dlg, IDC_PERSONEWNAME, shown);
    char format[kResTextSize], name[kResTextSize] = "", title[2 * kResTextSize];
    CustFindEntry(t, data->control, nullptr, name);
    ResGetIndString(nullptr, IDL_PERSOSCREEN, kTextRenameTitle, format);
    snprintf(title, sizeof title, format, name);
    SetWindowTextA(dlg, title);
    WinInitPosition(dlg);
    return true;
}

void RenameOk(HWND dlg)
{
    RENAMEDATA data{};
    short rc = WinGetData(dlg, &data);
    if (rc == 0) {
        int16_t t = WinGetTemplateId(data.window), v = WinGetVariantId(data.window);
        CUSTCONTROL c;
        CustGetControl(t, v, data.control, &c);
        DlgGetTextN(dlg, IDC_PERSONEWNAME, c.label, kPersoLabelSize);
        CustApplyControl(data.window, FALSE, &c);
        rc = CustPutControl(t, v, data.control, &c);
    }
    if (rc) MsgShow(nullptr, rc, 10);
    DlgEndModeless(dlg, IDOK);
}

LRESULT RenameWork(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        return RenameInit(dlg, reinterpret_cast<const RENAMEDATA*>(lp)) ? 0 : 2;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        int16_t code = lp ? reinterpret_cast<const CMDRECORD*>(lp)->code : -1;
        if (code != 0 && code != 5) return 0;
        if (id == IDOK)
            RenameOk(dlg);
        else if (id == IDCANCEL)
            DlgEndModeless(dlg, IDCANCEL);
        return id == IDOK || id == IDCANCEL;
    }
    case WM_DESTROY:
        WinFreeDataIfAny(dlg);
        return 0;
    default:
        return 0;
    }
}

LRESULT CALLBACK RenameProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("PersoRenameProc", LRESULT(0), [&] { return RenameWork(dlg, msg, wp, lp); });
}

} // namespace

namespace perso {

int16_t LabelControl(HWND window, int16_t flags, const int16_t* ids) noexcept
{
    if (flags & PERSO_NOLABEL) return 0;
    for (int k = 0; k < 3; ++k)
        if (ids[k] && DlgGetItem(window, ids[k]) && IsLabel(window, ids[k])) return ids[k];
    return 0;
}

bool Declaration(int16_t templateId, int16_t* names, std::vector<DLGPERSOENTRY>* entries) noexcept
{
    Declared d;
    if (!ReadDeclaration(templateId, &d)) return false;
    *names = d.names;
    *entries = std::move(d.entries);
    return true;
}

} // namespace perso

void CustRenameDialog() noexcept
{
    HWND w = WinGetActive();
    if (!w || !ContextControl || !WinQueryCloseActive()) return;
    RENAMEDATA data{w, ContextControl};
    DlgRunModal(nullptr, IDD_PERSORENAME, nullptr, RenameProc, reinterpret_cast<LPARAM>(&data));
}

short CustScreensInit() noexcept
{
    CustScreensFree();
    Screens = HdlArrayNew(sizeof(CUSTSCREEN), 0);
    EditMode = 0;
    ContextControl = 0;
    return Screens ? 0 : GXERR_NOMEMORY;
}

void CustScreensFree() noexcept
{
    if (!Screens) return;
    for (long i = 0, n = HdlArrayCount(Screens); i < n; ++i) {
        CUSTSCREEN s;
        if (HdlArrayGet(Screens, i, &s) == 0 && s.controls) HdlArrayFree(s.controls);
    }
    HdlArrayFree(Screens);
    Screens = nullptr;
}

BOOL CustHasResource(int16_t templateId) noexcept
{
    return ReadDeclaration(templateId, nullptr);
}

int CustFindEntry(int16_t templateId, int16_t controlId, DLGPERSOENTRY* entry, char* name) noexcept
{
    Declared d;
    if (!controlId || !ReadDeclaration(templateId, &d)) return 0;
    for (size_t i = 0; i < d.entries.size(); ++i) {
        if (!Holds(d.entries[i].ids, controlId)) continue;
        if (entry) *entry = d.entries[i];
        if (name)
            ResGetIndString(nullptr, static_cast<unsigned short>(d.names), static_cast<unsigned short>(i + 1),
                            name);
        return 1;
    }
    return 0;
}

int CustGetControl(int16_t templateId, int16_t variantId, int16_t controlId, CUSTCONTROL* record) noexcept
{
    HDLARRAY controls = ScreenControls(templateId, variantId);
    long i = FindRecord(controls, controlId);
    CUSTCONTROL c{};
    if (i >= 0 && HdlArrayGet(controls, i, &c) == 0) {
        if (record) *record = c;
        return 1;
    }
    if (!record) return 0;
    DLGPERSOENTRY e;
    if (CustFindEntry(templateId, controlId, &e, nullptr)) {
        memcpy(c.ids, e.ids, sizeof c.ids);
        c.visible = 1;
        c.flags = e.flags;
    }
    *record = c;
    return 0;
}

short CustPutControl(int16_t templateId, int16_t variantId, int16_t controlId,
                     const CUSTCONTROL* record) noexcept
{
    if (!record || !Screens) return GXERR_HANDLE;
    bool keep = Keep(*record);
    HDLARRAY controls = ScreenControls(templateId, variantId);
    if (controls) {
        long i = FindRecord(controls, controlId);
        short rc = 0;
        if (i >= 0)
            rc = keep ? HdlArraySet(controls, i, record) : HdlArrayDelete(&controls, i);
        else if (keep)
            rc = HdlArrayAppend(&controls, record);
        if (rc) return rc;
        return StoreScreen(templateId, variantId, controls);
    }
    if (!keep) return 0;
    controls = HdlArrayNew(sizeof(CUSTCONTROL), 0);
    if (!controls) return GXERR_NOMEMORY;
    if (short rc = HdlArrayAppend(&controls, record)) {
        HdlArrayFree(controls);
        return rc;
    }
    return StoreScreen(templateId, variantId, controls);
}

void CustApplyControl(HWND window, BOOL restore, CUSTCONTROL* record) noexcept
{
    if (!window || !record) return;
    for (int16_t id : record->ids)
        if (id) DlgShowItem(window, id, restore || record->visible);
    int16_t label = perso::LabelControl(window, record->flags, record->ids);
    if (!label) return;
    if (restore) {
        // A label never changed has no default to give back.
        if (record->defaultLabel[0]) DlgSetText(window, label, record->defaultLabel);
        return;
    }
    if (!record->defaultLabel[0]) DlgGetTextN(window, label, record->defaultLabel, kPersoLabelSize);
    DlgSetText(window, label, record->label[0] ? record->label : record->defaultLabel);
}

short CustApplyWindow(HWND window, BOOL restore) noexcept
{
    HDLARRAY controls = ScreenControls(WinGetTemplateId(window), WinGetVariantId(window));
    for (long i = 0, n = controls ? HdlArrayCount(controls) : 0; i < n; ++i) {
        CUSTCONTROL c;
        if (short rc = HdlArrayGet(controls, i, &c)) return rc;
        CustApplyControl(window, restore, &c);
        HdlArraySet(controls, i, &c);
    }
    return 0;
}

void CustOnRelayout(HWND window, int16_t oldTemplateId, int16_t oldVariantId, HDLARRAY keptIds) noexcept
{
    int16_t t = WinGetTemplateId(window), v = WinGetVariantId(window);
    if (!Screens || !SettingsGetStoreMode() || !CustHasResource(t)) return;
    if (keptIds && CustHasResource(oldTemplateId)) {
        for (long i = 0, n = HdlArrayCount(keptIds); i < n; ++i) {
            int16_t id = 0;
            HdlArrayGet(keptIds, i, &id);
            if (!CustFindEntry(oldTemplateId, id, nullptr, nullptr)) continue;
            CUSTCONTROL c;
            CustGetControl(oldTemplateId, oldVariantId, id, &c);
            if (CustFindEntry(t, id, nullptr, nullptr)) CustPutControl(t, v, id, &c);
        }
    }
    // Fields the window hides itself lose their personalisation.
    if (HDLARRAY controls = ScreenControls(t, v)) {
        for (long i = HdlArrayCount(controls) - 1; i >= 0; --i) {
            CUSTCONTROL c;
            if (HdlArrayGet(controls, i, &c) != 0) continue;
            // The control's own style: the window may not be shown yet.
            HWND first = DlgGetItem(window, c.ids[0]);
            bool shown = first && (GetWindowLongA(first, GWL_STYLE) & WS_VISIBLE);
            if (!shown && !Contains(keptIds, c.ids[0])) HdlArrayDelete(&controls, i);
        }
        StoreScreen(t, v, controls);
    }
    CustApplyWindow(window, FALSE);
}

void CustApplyAll() noexcept
{
    WinForEachChild(ApplyOne, nullptr);
}

short CustScreensLoad(const char* userKey) noexcept
{
    char path[2 * kResTextSize];
    settings::PersoPath(userKey, IDL_PERSOSCREEN, kKeyScreens, path);
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    if (rc != ERROR_SUCCESS) return settings::RegCode(rc);
    DWORD largest = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &largest,
                     nullptr, nullptr);
    std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[largest + 1]);
    short result = data ? 0 : GXERR_NOMEMORY;
    for (DWORD index = 0; result == 0; ++index) {
        char name[256];
        DWORD nameSize = sizeof name, size = largest;
        if (RegEnumValueA(key, index, name, &nameSize, nullptr, nullptr, data.get(), &size) != ERROR_SUCCESS)
            break;
        if (size < 2) continue;
        int16_t templateId;
        memcpy(&templateId, data.get(), 2);
        auto variantId = static_cast<int16_t>(strtoul(name, nullptr, 10));
        HDLARRAY controls = HdlArrayNew(sizeof(CUSTCONTROL), 0);
        if (!controls) {
            result = GXERR_NOMEMORY;
            break;
        }
        // Each label is read within the value: a record cut short ends it.
        for (DWORD off = 2; off + 6 < size;) {
            int16_t id;
            int32_t visible;
            memcpy(&id, data.get() + off, 2);
            memcpy(&visible, data.get() + off + 2, 4);
            const char* label = reinterpret_cast<const char*>(data.get() + off + 6);
            size_t len = strnlen(label, size - off - 6);
            DLGPERSOENTRY e;
            if (CustFindEntry(templateId, id, &e, nullptr)) {
                CUSTCONTROL c{};
                memcpy(c.ids, e.ids, sizeof c.ids);
                c.flags = e.flags;
                c.visible = (e.flags & PERSO_MANDATORY) ? 1 : visible;
                snprintf(c.label, sizeof c.label, "%.*s", static_cast<int>(len), label);
                if ((!c.visible || c.label[0]) && HdlArrayAppend(&controls, &c) != 0) result = GXERR_NOMEMORY;
            }
            off += static_cast<DWORD>(7 + len);
        }
        if (HdlArrayCount(controls) > 0) {
            CUSTSCREEN s{templateId, variantId, controls};
            if (HdlArrayAppend(&Screens, &s) != 0) {
                HdlArrayFree(controls);
                result = GXERR_NOMEMORY;
            }
        } else {
            HdlArrayFree(controls);
        }
    }
    RegCloseKey(key);
    if (SettingsGetStoreMode()) CustApplyAll();
    return result;
}

short CustScreensSave(const char* userKey) noexcept
{
    char path[2 * kResTextSize];
    settings::PersoPath(userKey, IDL_PERSOSCREEN, kKeyScreens, path);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        short rc = RegClearSubKeys(key);
        RegCloseKey(key);
        if (rc) return rc;
        if (LONG e = RegDeleteKeyA(HKEY_CURRENT_USER, path)) return settings::RegCode(e);
    }
    long n = Screens ? HdlArrayCount(Screens) : 0;
    if (n <= 0) return 0;
    LONG rc = RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS) return settings::RegCode(rc);
    for (long i = 0; i < n && rc == ERROR_SUCCESS; ++i) {
        CUSTSCREEN s;
        if (HdlArrayGet(Screens, i, &s) != 0 || HdlArrayCount(s.controls) <= 0) continue;
        std::vector<BYTE> value(2);
        memcpy(value.data(), &s.templateId, 2);
        for (long k = 0, m = HdlArrayCount(s.controls); k < m; ++k) {
            CUSTCONTROL c;
            if (HdlArrayGet(s.controls, k, &c) != 0) continue;
            const char* label = c.label[0] && strcmp(c.label, c.defaultLabel) != 0 ? c.label : "";
            size_t at = value.size(), len = strlen(label);
            value.resize(at + 7 + len);
            memcpy(value.data() + at, &c.ids[0], 2);
            memcpy(value.data() + at + 2, &c.visible, 4);
            memcpy(value.data() + at + 6, label, len + 1);
        }
        char name[16];
        snprintf(name, sizeof name, "%lu", static_cast<unsigned long>(static_cast<uint16_t>(s.variantId)));
        rc = settings::WritePersoValue(key, name, REG_BINARY, value.data(), static_cast<DWORD>(value.size()));
    }
    RegCloseKey(key);
    return settings::RegCode(rc);
}

void CustSetEditMode(int on) noexcept
{
    if (on) SettingsSetStoreMode(1);
    EditMode = on ? 1 : 0;
}

int CustGetEditMode() noexcept
{
    return EditMode;
}

int16_t CustGetContextControl() noexcept
{
    return ContextControl;
}

void CustAddContextItems(HMENU menu, POINT point, HWND window) noexcept
{
    if (!menu || !window || !EditMode) return;
    int16_t t = WinGetTemplateId(window), v = WinGetVariantId(window);
    if (!CustHasResource(t)) return;
    ScreenToClient(window, &point);
    ContextControl = ControlAt(window, point);
    int count = GetMenuItemCount(menu);
    if (count > 0 && !MenuIsSeparator(menu, count - 1)) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    bool hasLabel = false, declared = false, stored = false;
    DLGPERSOENTRY e{};
    if (ContextControl) {
        CUSTCONTROL c;
        stored = CustGetControl(t, v, ContextControl, &c) != 0;
        declared = CustFindEntry(t, ContextControl, &e, nullptr) != 0;
        hasLabel = declared && perso::LabelControl(window, e.flags, e.ids) != 0;
    }
    bool any = ContextControl != 0;
    AppendItem(menu, IDM_PERSORENAME, kTextRename, any && CmdIsEnabled(IDM_PERSORENAME) && hasLabel);
    AppendItem(menu, IDM_PERSOHIDE, kTextHide,
               any && CmdIsEnabled(IDM_PERSOHIDE) && declared && !(e.flags & PERSO_MANDATORY));
    AppendItem(menu, IDM_PERSORESTORE, kTextRestore,
               any && CmdIsEnabled(IDM_PERSORESTORE) && hasLabel && stored);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendItem(menu, IDM_PERSOSCREEN, kTextScreen, CmdIsEnabled(IDM_PERSOSCREEN) != FALSE);
}

BOOL CustContextMenu(HWND window, POINT point) noexcept
{
    if (!EditMode || !CustHasResource(WinGetTemplateId(window))) return FALSE;
    HMENU menu = CreatePopupMenu();
    if (!menu) return FALSE;
    CustAddContextItems(menu, point, window);
    MenuTrackContext(menu, point.x, point.y);
    return TRUE;
}

void CustHideControl() noexcept
{
    HWND w;
    CUSTCONTROL c;
    if (!Target(&w, &c) || !c.visible) return;
    c.visible = 0;
    CustApplyControl(w, FALSE, &c);
    CustPutControl(WinGetTemplateId(w), WinGetVariantId(w), ContextControl, &c);
}

void CustRestoreControl() noexcept
{
    HWND w;
    CUSTCONTROL c;
    if (!Target(&w, &c)) return;
    c.label[0] = '\0';
    CustApplyControl(w, TRUE, &c);
    CustPutControl(WinGetTemplateId(w), WinGetVariantId(w), ContextControl, &c);
}

void DlgPersoApply(HWND window, short oldTemplateId, short oldVariantId, HDLARRAY keptIds) noexcept
{
    CustOnRelayout(window, oldTemplateId, oldVariantId, keptIds);
}

BOOL DlgPersoContextMenu(HWND window, LPARAM point) noexcept
{
    return CustContextMenu(window, POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)});
}
