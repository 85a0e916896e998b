// Resources of module files: read from a module loaded as data, written
// through the system's resource update, enumerated by type and number.
#include <cstring>
#include <vector>

#include "fileint.h"

using namespace VodexFiles;

namespace {

// A resource type as enumerated: a number, or a name copied out.
struct ResType {
    bool numbered;
    WORD number;
    std::string name;
};

BOOL CALLBACK CollectType(HMODULE, LPSTR type, LONG_PTR user)
{
    auto* types = reinterpret_cast<std::vector<ResType>*>(user);
    if (IS_INTRESOURCE(type))
        types->push_back({true, static_cast<WORD>(reinterpret_cast<ULONG_PTR>(type)), std::string()});
    else
        types->push_back({false, 0, std::string(type)});
    return TRUE;
}

std::vector<ResType> Types(HMODULE module)
{
    std::vector<ResType> types;
    if (!EnumResourceTypesA(module, CollectType, reinterpret_cast<LONG_PTR>(&types))) {
        DWORD e = GetLastError();
        if (e != ERROR_RESOURCE_TYPE_NOT_FOUND && e != ERROR_RESOURCE_DATA_NOT_FOUND && e != 0) ThrowSys(e);
    }
    return types;
}

BOOL CALLBACK CollectNumber(HMODULE, LPCSTR, LPSTR name, LONG_PTR user)
{
    // Named resources are not counted: only numbers designate resources here.
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<WORD>*>(user)->push_back(
            static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

std::vector<WORD> Numbers(HMODULE module, LPCSTR type)
{
    std::vector<WORD> numbers;
    if (!EnumResourceNamesA(module, type, CollectNumber, reinterpret_cast<LONG_PTR>(&numbers))) {
        DWORD e = GetLastError();
        if (e != ERROR_RESOURCE_TYPE_NOT_FOUND && e != ERROR_RESOURCE_DATA_NOT_FOUND && e != 0) ThrowSys(e);
    }
    return numbers;
}

short Update(HANDLE update, LPCSTR type, WORD number, HGLOBAL block, DWORD size, WORD language)
{
    return Guard([&] {
        const void* data = nullptr;
        if (block) {
            // Never hand the system more bytes than the block holds.
            if (GlobalSize(block) < size) GXCore::ThrowFail(kErrBadParam);
            data = GlobalLock(block);
            if (!data) ThrowLastError();
        } else if (size != 0) {
            GXCore::ThrowFail(kErrBadParam);
        }
        BOOL ok =
            UpdateResourceA(update, type, MAKEINTRESOURCEA(number), language, const_cast<void*>(data), size);
        DWORD e = GetLastError();
        if (block) GlobalUnlock(block);
        if (!ok) ThrowSys(e);
    });
}

} // namespace

extern "C" {

short FileResOpen(const char* path, HMODULE* module, short mode)
{
    return Guard([&] {
        if (!module) GXCore::ThrowFail(kErrBadParam);
        *module = nullptr;
        if (mode != 2) ThrowSys(ERROR_ACCESS_DENIED);
        std::string full = FullPath(InPath(path));
        // As data: no code of the module runs and nothing it imports is loaded.
        HMODULE h = LoadLibraryExA(full.c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | DONT_RESOLVE_DLL_REFERENCES |
                                       LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!h) ThrowLastError();
        *module = h;
    });
}

short FileResClose(HMODULE module)
{
    return Guard([&] { CheckWin(FreeLibrary(module)); });
}

short FileResRead(HMODULE module, LPCSTR type, WORD number, HGLOBAL* block, DWORD* size)
{
    HGLOBAL copy = nullptr;
    short code = Guard([&] {
        if (!block) GXCore::ThrowFail(kErrBadParam);
        *block = nullptr;
        HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(number), type);
        if (!res) ThrowLastError();
        DWORD n = SizeofResource(module, res);
        HGLOBAL loaded = LoadResource(module, res);
        if (!loaded) ThrowLastError();
        const void* data = LockResource(loaded);
        if (!data && n) ThrowSys(ERROR_RESOURCE_DATA_NOT_FOUND);
        copy = GlobalAlloc(GMEM_MOVEABLE, n ? n : 1);
        if (!copy) GXCore::ThrowFail(VXFILE_ERR_MEMORY);
        void* dest = GlobalLock(copy);
        if (!dest) ThrowLastError();
        memcpy(dest, data, n);
        GlobalUnlock(copy);
        *block = copy;
        if (size) *size = n;
    });
    if (code != 0 && copy) GlobalFree(copy);
    return code;
}

short FileResOpenUpdate(const char* path, HANDLE* update)
{
    return Guard([&] {
        if (!update) GXCore::ThrowFail(kErrBadParam);
        *update = nullptr;
        HANDLE h = BeginUpdateResourceA(InPath(path).c_str(), FALSE);
        if (!h) ThrowLastError();
        *update = h;
    });
}

short FileResWrite(HANDLE update, LPCSTR type, WORD number, HGLOBAL block, DWORD size, WORD language)
{
    if (!block) return kErrBadParam;
    return Update(update, type, number, block, size, language);
}

short FileResModify(HANDLE update, LPCSTR type, WORD number, HGLOBAL block, DWORD size, WORD language)
{
    return FileResWrite(update, type, number, block, size, language);
}

short FileResRmv(HANDLE update, LPCSTR type, WORD number, WORD language)
{
    return Update(update, type, number, nullptr, 0, language);
}

short FileResCloseUpdate(HANDLE update)
{
    return Guard([&] { CheckWin(EndUpdateResourceA(update, FALSE)); });
}

short FileResCountType(HMODULE module, short* count)
{
    return Guard([&] {
        size_t n = Types(module).size();
        if (count) *count = static_cast<short>(n);
    });
}

short FileResGetIndType(HMODULE module, short n, LPSTR* type)
{
    if (!type) return 0;
    // A pointer the previous call replaced by a type number has no buffer behind it.
    bool buffer = *type && !IS_INTRESOURCE(*type);
    if (buffer) (*type)[0] = '\0';
    return GuardBool([&] {
        std::vector<ResType> types = Types(module);
        size_t i = n < 1 ? 0 : static_cast<size_t>(n) - 1;
        if (i >= types.size()) return false;
        const ResType& t = types[i];
        if (t.numbered) {
            *type = MAKEINTRESOURCEA(t.number);
            return true;
        }
        if (!buffer || t.name.size() >= VXFILE_MAXPATH) return false;
        memcpy(*type, t.name.c_str(), t.name.size() + 1);
        return true;
    });
}

short FileResCount(HMODULE module, LPCSTR type, short* count)
{
    return Guard([&] {
        size_t n = Numbers(module, type).size();
        if (count) *count = static_cast<short>(n);
    });
}

short FileResGetInd(HMODULE module, LPCSTR type, short n, WORD* number)
{
    return Guard([&] {
        std::vector<WORD> numbers = Numbers(module, type);
        size_t i = n < 1 ? 0 : static_cast<size_t>(n) - 1;
        if (number) *number = i < numbers.size() ? numbers[i] : 0;
    });
}

} // extern "C"
