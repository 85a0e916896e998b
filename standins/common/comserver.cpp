// Registration and texts shared by the stand-in servers (comserver.h).
#include "comserver.h"

#include <cstring>

#include <olectl.h>

namespace standin {

namespace {

std::string ClsidText(const CLSID& clsid)
{
    wchar_t text[40];
    StringFromGUID2(clsid, text, 40);
    return Narrow(text);
}

bool SetKey(const std::string& key, const char* name, const std::string& value)
{
    HKEY h;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
        return false;
    LONG r = RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.size() + 1));
    RegCloseKey(h);
    return r == ERROR_SUCCESS;
}

} // namespace

std::string Narrow(const wchar_t* text)
{
    if (!text) return "";
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &out[0], n, nullptr, nullptr);
    out.resize(strlen(out.c_str()));
    return out;
}

HRESULT RegisterServer(HMODULE module, const CLSID& clsid, const char* progId, const char* description)
{
    char path[MAX_PATH];
    if (!GetModuleFileNameA(module, path, sizeof path)) return SELFREG_E_CLASS;
    const std::string id = ClsidText(clsid), key = "CLSID\\" + id;
    bool ok = SetKey(progId, nullptr, description) && SetKey(std::string(progId) + "\\CLSID", nullptr, id) &&
              SetKey(key, nullptr, description) && SetKey(key + "\\ProgID", nullptr, progId) &&
              SetKey(key + "\\InprocServer32", nullptr, path) &&
              SetKey(key + "\\InprocServer32", "ThreadingModel", "Apartment");
    return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterServer(const CLSID& clsid, const char* progId)
{
    const std::string id = ClsidText(clsid);
    char named[64] = "";
    LONG size = sizeof named;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, (std::string(progId) + "\\CLSID").c_str(), named, &size) ==
            ERROR_SUCCESS &&
        id == named)
        RegDeleteTreeA(HKEY_CLASSES_ROOT, progId);
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ("CLSID\\" + id).c_str());
    return S_OK;
}

} // namespace standin
