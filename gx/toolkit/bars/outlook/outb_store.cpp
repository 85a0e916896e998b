// The saved layouts of the outlook bars: one per "OUTBFDESCR" id, kept in
// the process, read from and written to the registry under the settings
// key's vertical bar key.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bars/outlook/outb_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/restext.h"
#include "gxtk/ids.h"

using namespace GXCore::ErrCodes;
using namespace outb;

namespace {

struct OUTBLAYOUT {
    short resourceId;
    HDLARRAY groups; // saved OUTBGROUP of OUTBSAVEDITEM
};

HDLARRAY Store = nullptr;

class Key {
public:
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key()
    {
        if (h) RegCloseKey(h);
    }
    bool Open(HKEY parent, const char* name, REGSAM access) noexcept
    {
        return RegOpenKeyExA(parent, name, 0, access, &h) == ERROR_SUCCESS;
    }
    bool Create(HKEY parent, const char* name) noexcept
    {
        return RegCreateKeyExA(parent, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr) ==
               ERROR_SUCCESS;
    }
    HKEY h = nullptr;
};

// The settings key's vertical bar key path.
void BarKeyPath(const char* settingsKey, char* path, size_t size) noexcept
{
    char name[kResTextSize];
    std::snprintf(path, size, "%s\\%s", settingsKey ? settingsKey : "",
                  ResGetString(IDS_KEY_VERTICALBAR, name));
}

bool ReadText(HKEY key, unsigned short valueId, char* out, DWORD size) noexcept
{
    char name[kResTextSize];
    DWORD type = 0, got = size;
    std::memset(out, 0, size);
    if (RegQueryValueExA(key, ResGetString(valueId, name), nullptr, &type, reinterpret_cast<BYTE*>(out),
                         &got) != ERROR_SUCCESS)
        return false;
    out[size - 1] = '\0';
    return true;
}

bool WriteText(HKEY key, unsigned short valueId, const char* text) noexcept
{
    char name[kResTextSize];
    return RegSetValueExA(key, ResGetString(valueId, name), 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
}

void SubkeyName(unsigned short formatId, int n, char* out) noexcept
{
    char format[kResTextSize];
    std::snprintf(out, 64, ResGetString(formatId, format), n);
}

void FreeLayout(const OUTBLAYOUT& l) noexcept
{
    FreeGroups(l.groups);
}

void RemoveLayouts(short resourceId) noexcept
{
    for (long i = HdlArrayCount(Store) - 1; i >= 0; --i) {
        OUTBLAYOUT l;
        if (HdlArrayGet(Store, i, &l) || l.resourceId != resourceId) continue;
        FreeLayout(l);
        HdlArrayDelete(&Store, i);
    }
}

// A group's items from its key; false on a memory failure.
bool ReadItems(HKEY group, HDLARRAY* items) noexcept
{
    for (int m = 1;; ++m) {
        char name[64];
        SubkeyName(IDS_OUTBITEMKEY, m, name);
        Key item;
        if (!item.Open(group, name, KEY_READ)) return true;
        OUTBSAVEDITEM it{};
        ReadText(item.h, IDS_OUTBVALUENAME, it.name, sizeof it.name);
        char id[32];
        if (!ReadText(item.h, IDS_OUTBVALUEID, id, sizeof id)) return true;
        it.command = static_cast<short>(std::atoi(id));
        if (it.command == 0) ReadText(item.h, IDS_OUTBVALUEPATH, it.path, sizeof it.path);
        if (HdlArrayAppend(items, &it)) return false;
    }
}

bool ReadLayout(HKEY layout, HDLARRAY* groups) noexcept
{
    for (int n = 1;; ++n) {
        char name[64];
        SubkeyName(IDS_OUTBGROUPKEY, n, name);
        Key group;
        if (!group.Open(layout, name, KEY_READ)) return true;
        OUTBGROUP g{};
        if (!ReadText(group.h, IDS_OUTBVALUENAME, g.name, sizeof g.name)) continue;
        g.view = 1;
        char view[32];
        if (ReadText(group.h, IDS_OUTBVALUEVIEW, view, sizeof view))
            g.view = static_cast<short>(std::atoi(view));
        g.items = HdlArrayNew(sizeof(OUTBSAVEDITEM), 0);
        if (!g.items) return false;
        if (!ReadItems(group.h, &g.items) || HdlArrayAppend(groups, &g)) {
            HdlArrayFree(g.items);
            return false;
        }
    }
}

bool WriteLayout(HKEY bar, const OUTBLAYOUT& l) noexcept
{
    char name[64];
    std::snprintf(name, sizeof name, "%d", l.resourceId);
    RegDeleteKeyTree(bar, name);
    Key layout;
    if (!layout.Create(bar, name)) return false;
    for (long j = 0; j < HdlArrayCount(l.groups); ++j) {
        OUTBGROUP g;
        if (HdlArrayGet(l.groups, j, &g)) return false;
        SubkeyName(IDS_OUTBGROUPKEY, static_cast<int>(j + 1), name);
        Key group;
        char view[16];
        std::snprintf(view, sizeof view, "%d", g.view);
        if (!group.Create(layout.h, name) || !WriteText(group.h, IDS_OUTBVALUENAME, g.name) ||
            !WriteText(group.h, IDS_OUTBVALUEVIEW, view))
            return false;
        for (long k = 0; k < HdlArrayCount(g.items); ++k) {
            OUTBSAVEDITEM it;
            if (HdlArrayGet(g.items, k, &it)) return false;
            SubkeyName(IDS_OUTBITEMKEY, static_cast<int>(k + 1), name);
            Key item;
            char id[16];
            std::snprintf(id, sizeof id, "%d", it.command);
            if (!item.Create(group.h, name) || !WriteText(item.h, IDS_OUTBVALUENAME, it.name) ||
                !WriteText(item.h, IDS_OUTBVALUEID, id))
                return false;
            if (it.command == 0) {
                char full[MAX_PATH] = "";
                if (!GetFullPathNameA(it.path, sizeof full, full, nullptr))
                    lstrcpynA(full, it.path, sizeof full);
                if (!WriteText(item.h, IDS_OUTBVALUEPATH, full)) return false;
            }
        }
    }
    return true;
}

} // namespace

namespace outb {

void FreeGroups(HDLARRAY groups) noexcept
{
    for (long i = 0; i < HdlArrayCount(groups); ++i) {
        OUTBGROUP g;
        if (!HdlArrayGet(groups, i, &g)) HdlArrayFree(g.items);
    }
    HdlArrayFree(groups);
}

short StoreCreate() noexcept
{
    if (Store) return 0;
    Store = HdlArrayNew(sizeof(OUTBLAYOUT), 0);
    return Store ? 0 : GXERR_NOMEMORY;
}

void StoreFree() noexcept
{
    for (long i = 0; i < HdlArrayCount(Store); ++i) {
        OUTBLAYOUT l;
        if (!HdlArrayGet(Store, i, &l)) FreeLayout(l);
    }
    HdlArrayFree(Store);
    Store = nullptr;
}

HDLARRAY* StoreFind(short resourceId) noexcept
{
    static HDLARRAY found;
    for (long i = HdlArrayCount(Store) - 1; i >= 0; --i) {
        OUTBLAYOUT l;
        if (!HdlArrayGet(Store, i, &l) && l.resourceId == resourceId) {
            found = l.groups;
            return &found;
        }
    }
    return nullptr;
}

} // namespace outb

bool OutbStoreHas(short resourceId) noexcept
{
    return StoreFind(resourceId) != nullptr;
}

void OutbStoreSave(HWND bar) noexcept
{
    OUTBSTATE s;
    if (!Store || GetState(bar, &s)) return;
    RemoveLayouts(s.resourceId);
    HDLARRAY groups = HdlArrayNew(sizeof(OUTBGROUP), 0);
    bool ok = groups != nullptr;
    for (long gi = 0; ok && gi < HdlArrayCount(s.groups); ++gi) {
        OUTBGROUP g;
        if (HdlArrayGet(s.groups, gi, &g)) {
            ok = false;
            break;
        }
        OUTBGROUP saved{};
        std::memcpy(saved.name, g.name, sizeof saved.name);
        saved.view = g.view;
        saved.items = HdlArrayNew(sizeof(OUTBSAVEDITEM), 0);
        ok = saved.items != nullptr;
        for (long ii = 0; ok && ii < HdlArrayCount(g.items); ++ii) {
            OUTBITEM it;
            OUTBSAVEDITEM out{};
            ok = HdlArrayGet(g.items, ii, &it) == 0;
            if (!ok) break;
            out.command = it.command;
            std::memcpy(out.name, it.name, sizeof out.name);
            if (it.command == 0) std::memcpy(out.path, it.path, sizeof out.path);
            ok = HdlArrayAppend(&saved.items, &out) == 0;
        }
        if (ok) ok = HdlArrayAppend(&groups, &saved) == 0;
        if (!ok) HdlArrayFree(saved.items);
    }
    OUTBLAYOUT l{s.resourceId, groups};
    if (ok) ok = HdlArrayAppend(&Store, &l) == 0;
    if (!ok) FreeGroups(groups);
}

void OutbStoreLoad(const char* settingsKey) noexcept
{
    if (!Store) return;
    char path[512];
    BarKeyPath(settingsKey, path, sizeof path);
    Key bar;
    if (!bar.Open(HKEY_CURRENT_USER, path, KEY_READ)) return;
    for (DWORD index = 0;; ++index) {
        char name[257];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(bar.h, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        Key layout;
        if (!layout.Open(bar.h, name, KEY_READ)) continue;
        OUTBLAYOUT l{static_cast<short>(std::atoi(name)), HdlArrayNew(sizeof(OUTBGROUP), 0)};
        if (!l.groups) return;
        if (!ReadLayout(layout.h, &l.groups) || HdlArrayAppend(&Store, &l)) {
            FreeGroups(l.groups);
            return;
        }
    }
}

void OutbStoreWrite(const char* settingsKey) noexcept
{
    if (!Store) return;
    char path[512];
    BarKeyPath(settingsKey, path, sizeof path);
    Key bar;
    if (!bar.Create(HKEY_CURRENT_USER, path)) return;
    for (long i = 0; i < HdlArrayCount(Store); ++i) {
        OUTBLAYOUT l;
        if (HdlArrayGet(Store, i, &l) || !WriteLayout(bar.h, l)) return;
    }
}

void RegDeleteKeyTree(HKEY key, const char* subkey) noexcept
{
    HKEY h = nullptr;
    if (RegOpenKeyExA(key, subkey, 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS) return;
    char name[257];
    DWORD size = sizeof name;
    while (RegEnumKeyExA(h, 0, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
        HKEY before = h;
        RegDeleteKeyTree(h, name);
        // A subkey that would not go would be found again.
        char again[257];
        DWORD againSize = sizeof again;
        if (RegEnumKeyExA(before, 0, again, &againSize, nullptr, nullptr, nullptr, nullptr) ==
                ERROR_SUCCESS &&
            std::strcmp(again, name) == 0)
            break;
        size = sizeof name;
    }
    RegCloseKey(h);
    RegDeleteKeyA(key, subkey);
}
