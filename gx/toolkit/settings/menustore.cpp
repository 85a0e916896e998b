// The personalised menu in the registry, and the save of the whole
// "\Personnalisation" tree (see menustore.h).
#include "gxtk/settings/menustore.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "commands/menumodel_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/ids.h"
#include "gxtk/settings/dlgperso.h"
#include "settings/settings_internal.h"
#include "vodex/files/vxfile.h"

using namespace GXCore::ErrCodes;

namespace {

// Items of list IDL_PERSOMENU.
enum : unsigned short {
    kRoot = 1,
    kMenus = 2,
    kTopWrite = 3,
    kSubItem = 4,
    kName = 5,
    kId = 6,
    kStyle = 7,
    kPath = 8,
    kTopRead = 9,
};

int FailAt = 0;

struct Key {
    HKEY h = nullptr;
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key()
    {
        if (h) RegCloseKey(h);
    }
};

const char* Text(unsigned short item, char* buffer)
{
    return ResGetIndString(nullptr, IDL_PERSOMENU, item, buffer);
}

// "Menu%2d", "Item%2d": 1 to 9 after a space, 10 on without.
void NumberedName(unsigned short item, int number, char* name, size_t size)
{
    char format[kResTextSize];
    snprintf(name, size, Text(item, format), number);
}

bool ReadDword(HKEY key, const char* name, DWORD* value)
{
    DWORD size = sizeof *value, type = 0;
    return RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
               ERROR_SUCCESS &&
           type == REG_DWORD;
}

bool ReadText(HKEY key, const char* name, char* text, DWORD room)
{
    DWORD size = room;
    if (!settings::ReadValueCut(key, name, text, &size)) return false;
    text[size < room ? size : room - 1] = '\0';
    return true;
}

short ReadModel(HKEY key, unsigned short childName, bool topLevel, MENUMODEL* model);

short ReadItem(HKEY key, MENUMODELITEM* item)
{
    char name[kResTextSize];
    *item = {};
    DWORD value = 0;
    item->kind = ReadDword(key, Text(kStyle, name), &value) ? static_cast<int32_t>(value) : MENUITEM_POPUP;
    if (item->kind == MENUITEM_COMMAND || item->kind == MENUITEM_POPUP) {
        if (ReadDword(key, Text(kId, name), &value)) item->id = static_cast<int16_t>(value);
        if (!ReadText(key, Text(kName, name), item->text, kMenuTextSize))
            menus::CommandText(static_cast<WORD>(item->id), item->text);
    } else if (item->kind == MENUITEM_FILE) {
        if (ReadDword(key, Text(kId, name), &value)) item->id = static_cast<int16_t>(value);
        ReadText(key, Text(kName, name), item->text, kMenuTextSize);
        char path[MAX_PATH] = "";
        ReadText(key, Text(kPath, name), path, sizeof path);
        FileMakePath(nullptr, path, item->path);
    }
    if (item->kind != MENUITEM_POPUP) return 0;
    if (!(item->sub = MenuModelNew())) return GXERR_NOMEMORY;
    return ReadModel(key, kSubItem, false, &item->sub);
}

// Children named childName 1, 2, ... up to the first missing one.
short ReadModel(HKEY key, unsigned short childName, bool topLevel, MENUMODEL* model)
{
    for (int number = 1;; ++number) {
        char name[kResTextSize];
        NumberedName(childName, number, name, sizeof name);
        Key child;
        if (RegOpenKeyExA(key, name, 0, KEY_READ, &child.h) != ERROR_SUCCESS) return 0;
        MENUMODELITEM item;
        short rc = ReadItem(child.h, &item);
        WORD id = static_cast<WORD>(item.id);
        bool kept = topLevel || item.kind == MENUITEM_POPUP || item.kind == MENUITEM_SEPARATOR ||
                    CmdIsKnown(id) || IsRecentFileCommand(id);
        if (rc == 0 && kept)
            rc = HdlArrayAppend(model, &item);
        else
            kept = false;
        if (!kept) MenuModelFree(item.sub);
        if (rc) return rc;
    }
}

LONG WriteDword(HKEY key, unsigned short item, DWORD value)
{
    char name[kResTextSize];
    return settings::WritePersoValue(key, Text(item, name), REG_DWORD, &value, sizeof value);
}

LONG WriteText(HKEY key, unsigned short item, const char* text)
{
    char name[kResTextSize];
    return settings::WritePersoValue(key, Text(item, name), REG_SZ, text,
                                     static_cast<DWORD>(strlen(text) + 1));
}

LONG WriteItems(HKEY parent, MENUMODEL model, unsigned short childName);

LONG WriteItem(HKEY key, const MENUMODELITEM& item)
{
    WORD id = static_cast<WORD>(item.id);
    // A text equal to the table's is not stored: it follows the table.
    char table[kMenuTextSize];
    const char* text = item.text;
    if (CmdIsKnown(id) && menus::CommandText(id, table) && strcmp(table, item.text) == 0) text = "";
    LONG rc = ERROR_SUCCESS;
    switch (item.kind) {
    case MENUITEM_COMMAND:
        rc = WriteDword(key, kId, id);
        if (rc == ERROR_SUCCESS && text[0]) rc = WriteText(key, kName, text);
        if (rc == ERROR_SUCCESS) rc = WriteDword(key, kStyle, MENUITEM_COMMAND);
        break;
    case MENUITEM_POPUP:
        if (text[0]) rc = WriteText(key, kName, text);
        if (rc == ERROR_SUCCESS) rc = WriteDword(key, kId, id);
        if (rc == ERROR_SUCCESS && item.sub) rc = WriteItems(key, item.sub, kSubItem);
        break;
    case MENUITEM_SEPARATOR:
        rc = WriteDword(key, kStyle, MENUITEM_SEPARATOR);
        break;
    case MENUITEM_FILE:
        rc = WriteDword(key, kId, id);
        if (rc == ERROR_SUCCESS) rc = WriteText(key, kName, item.text);
        if (rc == ERROR_SUCCESS) rc = WriteText(key, kPath, item.path);
        if (rc == ERROR_SUCCESS) rc = WriteDword(key, kStyle, MENUITEM_FILE);
        break;
    default:
        break;
    }
    return rc;
}

LONG WriteItems(HKEY parent, MENUMODEL model, unsigned short childName)
{
    for (long i = 0, n = HdlArrayCount(model); i < n; ++i) {
        MENUMODELITEM item;
        if (HdlArrayGet(model, i, &item) != 0) return ERROR_INVALID_HANDLE;
        char name[kResTextSize];
        NumberedName(childName, static_cast<int>(i + 1), name, sizeof name);
        Key child;
        LONG rc = RegCreateKeyExA(parent, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child.h, nullptr);
        if (rc == ERROR_SUCCESS) rc = WriteItem(child.h, item);
        if (rc != ERROR_SUCCESS) return rc;
    }
    return ERROR_SUCCESS;
}

// The tree under path, sub-keys first, then the key itself; 0 when absent.
short DeleteTree(const char* path)
{
    Key key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key.h) != ERROR_SUCCESS) return 0;
    if (short rc = RegClearSubKeys(key.h)) return rc;
    RegCloseKey(key.h);
    key.h = nullptr;
    return settings::RegCode(RegDeleteKeyA(HKEY_CURRENT_USER, path));
}

LONG CopyTree(HKEY from, HKEY to)
{
    DWORD values = 0, nameMax = 0, dataMax = 0;
    LONG rc = RegQueryInfoKeyA(from, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, &nameMax,
                               &dataMax, nullptr, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    std::unique_ptr<char[]> name(new (std::nothrow) char[nameMax + 1]);
    std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[dataMax + 1]);
    if (!name || !data) return ERROR_OUTOFMEMORY;
    for (DWORD i = 0; i < values; ++i) {
        DWORD nameSize = nameMax + 1, size = dataMax, type = 0;
        rc = RegEnumValueA(from, i, name.get(), &nameSize, nullptr, &type, data.get(), &size);
        if (rc == ERROR_SUCCESS) rc = RegSetValueExA(to, name.get(), 0, type, data.get(), size);
        if (rc != ERROR_SUCCESS) return rc;
    }
    for (DWORD i = 0;; ++i) {
        char sub[256];
        DWORD size = sizeof sub;
        rc = RegEnumKeyExA(from, i, sub, &size, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
        if (rc != ERROR_SUCCESS) return rc;
        Key src, dst;
        rc = RegOpenKeyExA(from, sub, 0, KEY_READ, &src.h);
        if (rc == ERROR_SUCCESS)
            rc = RegCreateKeyExA(to, sub, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &dst.h, nullptr);
        if (rc == ERROR_SUCCESS) rc = CopyTree(src.h, dst.h);
        if (rc != ERROR_SUCCESS) return rc;
    }
}

} // namespace

namespace settings {

void PersoPath(const char* userKey, unsigned short list, unsigned short item, char* path) noexcept
{
    char tail[kResTextSize];
    ResGetIndString(nullptr, list, item, tail);
    snprintf(path, 2 * kResTextSize, "%s%s", userKey ? userKey : "", tail);
}

LONG WritePersoValue(HKEY key, const char* name, DWORD type, const void* data, DWORD size) noexcept
{
    if (FailAt > 0 && --FailAt == 0) return ERROR_WRITE_FAULT;
    return RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
}

void FailPersoWriteAt(int n) noexcept
{
    FailAt = n > 0 ? n : 0;
}

short RegCode(LONG rc) noexcept
{
    return rc == ERROR_SUCCESS ? 0 : static_cast<short>(GXERR_PLATFORM - rc);
}

} // namespace settings

short RegClearSubKeys(HKEY key) noexcept
{
    for (DWORD index = 0;;) {
        char name[256];
        DWORD size = sizeof name;
        LONG rc = RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) return 0;
        if (rc != ERROR_SUCCESS) return settings::RegCode(rc);
        Key sub;
        if (RegOpenKeyExA(key, name, 0, KEY_ALL_ACCESS, &sub.h) != ERROR_SUCCESS) {
            ++index; // passed over: it stays
            continue;
        }
        if (short e = RegClearSubKeys(sub.h)) return e;
        RegCloseKey(sub.h);
        sub.h = nullptr;
        if (LONG e = RegDeleteKeyA(key, name)) return settings::RegCode(e);
    }
}

MENUMODEL MenuModelLoad(const char* userKey) noexcept
{
    char path[2 * kResTextSize];
    settings::PersoPath(userKey, IDL_PERSOMENU, kMenus, path);
    Key key;
    MENUMODEL model = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key.h) == ERROR_SUCCESS &&
        (model = MenuModelNew()) != nullptr && ReadModel(key.h, kTopRead, true, &model) == 0)
        return model;
    MenuModelFree(model);
    MENUMODEL std = MenuGetStdModelCopy();
    return std ? std : MenuModelNew();
}

short MenuModelSave(const char* userKey, MENUMODEL model) noexcept
{
    // Top-level keys are made by their full path ("Menu%2d" under the menus
    // key), sub-items under their pop-up's key.
    for (long i = 0, n = HdlArrayCount(model); i < n; ++i) {
        MENUMODELITEM item;
        if (HdlArrayGet(model, i, &item) != 0) return GXERR_HANDLE;
        char format[2 * kResTextSize], path[2 * kResTextSize];
        settings::PersoPath(userKey, IDL_PERSOMENU, kTopWrite, format);
        snprintf(path, sizeof path, format, static_cast<int>(i + 1));
        Key key;
        LONG rc =
            RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key.h, nullptr);
        if (rc == ERROR_SUCCESS) rc = WriteItem(key.h, item);
        if (rc != ERROR_SUCCESS) return settings::RegCode(rc);
    }
    return 0;
}

short CustLoad(const char* userKey) noexcept
{
    if (MENUMODEL model = MenuModelLoad(userKey)) menus::ReplacePersoModel(model);
    return CustScreensLoad(userKey);
}

short CustSave(const char* userKey) noexcept
{
    // The new tree is written whole beside the stored one (under a staging
    // user key), and only then put in its place.
    char root[2 * kResTextSize], stageKey[2 * kResTextSize], stageRoot[4 * kResTextSize];
    settings::PersoPath(userKey, IDL_PERSOMENU, kRoot, root);
    snprintf(stageKey, sizeof stageKey, "%s~", root);
    settings::PersoPath(stageKey, IDL_PERSOMENU, kRoot, stageRoot);
    if (short rc = DeleteTree(stageKey)) return rc;
    short rc = 0;
    if (MenuPersoDiffers(menus::PersoModel())) rc = MenuModelSave(stageKey, menus::PersoModel());
    if (rc == 0) rc = CustScreensSave(stageKey);
    if (rc == 0) rc = DeleteTree(root);
    if (rc == 0) {
        Key from, to;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, stageRoot, 0, KEY_READ, &from.h) == ERROR_SUCCESS) {
            LONG e = RegCreateKeyExA(HKEY_CURRENT_USER, root, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &to.h,
                                     nullptr);
            if (e == ERROR_SUCCESS) e = CopyTree(from.h, to.h);
            rc = settings::RegCode(e);
        }
    }
    short cleared = DeleteTree(stageKey);
    return rc ? rc : cleared;
}
