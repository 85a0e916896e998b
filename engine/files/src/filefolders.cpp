// Application and company names, and the special folders built from them.
//
// The names become folder names: one that could lead the path elsewhere
// (separators, "..", reserved characters) is refused with -3123.
#include <cstdio>
#include <cstring>

#include <windows.h>

#include <aclapi.h>
#include <shlobj.h>

#include "fileint.h"

using namespace VodexFiles;

namespace {

char g_applName[VXFILE_APPLNAME_SIZE];
char g_company[VXFILE_COMPANY_SIZE];

void CopyName(char* dest, size_t size, const char* name)
{
    size_t n = name ? strnlen(name, size - 1) : 0;
    if (n) memcpy(dest, name, n);
    dest[n] = '\0';
}

enum class Base { AppData, LocalAppData, CommonAppData, Documents, CommonFiles };
enum class Fallback { ProgramFolder, CommonFiles, Fail };
enum class Subs { CompanyAndAppl, Company, None };

std::string CheckedName(const char* name)
{
    std::string s = name;
    if (s.find_first_of("\\/:*?\"<>|") != std::string::npos || s == "." || s == "..")
        GXCore::ThrowFail(kErrBadName);
    return s;
}

// The Common Files folder from the registry; it must exist. The value is
// given to out even when the folder is missing.
std::string CommonFiles(char* out)
{
    HKEY key;
    LONG e =
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0, KEY_READ, &key);
    if (e != ERROR_SUCCESS) ThrowSys(e);
    char value[256] = {};
    DWORD size = 255, type = 0;
    e = RegQueryValueExA(key, "CommonFilesDir", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (e != ERROR_SUCCESS) ThrowSys(e);
    if (type != REG_SZ && type != REG_EXPAND_SZ) ThrowSys(ERROR_FILE_NOT_FOUND);
    value[size < 255 ? size : 255] = '\0';
    OutPath(out, value);
    if (!FileExistDir(value)) ThrowSys(ERROR_FILE_NOT_FOUND);
    return value;
}

bool SystemFolder(Base base, std::string& folder)
{
    int csidl = base == Base::AppData         ? CSIDL_APPDATA
                : base == Base::LocalAppData  ? CSIDL_LOCAL_APPDATA
                : base == Base::CommonAppData ? CSIDL_COMMON_APPDATA
                                              : CSIDL_PERSONAL;
    char buf[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buf)))
        return false;
    folder = buf;
    return true;
}

void MakeDir(const std::string& path)
{
    if (path.size() >= VXFILE_MAXPATH) GXCore::ThrowFail(kErrTooLong);
    if (!FileExistDir(path.c_str())) CheckWin(CreateDirectoryA(path.c_str(), nullptr));
}

typedef DWORD(WINAPI* SetEntriesInAclProc)(ULONG, PEXPLICIT_ACCESS_A, PACL, PACL*);
typedef DWORD(WINAPI* SetNamedSecurityInfoProc)(LPSTR, SE_OBJECT_TYPE, SECURITY_INFORMATION, PSID, PSID, PACL,
                                                PACL);

// Grants the built-in Users group read, write, execute and delete on the
// folder and everything below it, keeping what the folder inherits.
void OpenToUsers(const std::string& path)
{
    static SetEntriesInAclProc setEntries;
    static SetNamedSecurityInfoProc setNamed;
    if (!setEntries || !setNamed) {
        // Already loaded in the process: no search for a file of that name.
        HMODULE advapi = GetModuleHandleA("advapi32.dll");
        if (!advapi) ThrowSys(ERROR_INVALID_FUNCTION);
        setEntries = reinterpret_cast<SetEntriesInAclProc>(
            reinterpret_cast<void*>(GetProcAddress(advapi, "SetEntriesInAclA")));
        setNamed = reinterpret_cast<SetNamedSecurityInfoProc>(
            reinterpret_cast<void*>(GetProcAddress(advapi, "SetNamedSecurityInfoA")));
        if (!setEntries || !setNamed) ThrowSys(ERROR_INVALID_FUNCTION);
    }
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID users = nullptr;
    CheckWin(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, 0, 0, 0, 0,
                                      0, 0, &users));
    EXPLICIT_ACCESS_A access = {};
    access.grfAccessPermissions = GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | DELETE;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = static_cast<LPSTR>(users);
    PACL acl = nullptr;
    DWORD e = setEntries(1, &access, nullptr, &acl);
    if (e == ERROR_SUCCESS) {
        std::string p = path;
        e = setNamed(&p[0], SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION,
                     nullptr, nullptr, acl, nullptr);
        LocalFree(acl);
    }
    FreeSid(users);
    if (e != ERROR_SUCCESS) ThrowSys(e);
}

short SpecialFolder(char* out, Base base, Fallback fallback, Subs subs, bool users)
{
    return Guard([&] {
        if (!out) GXCore::ThrowFail(kErrBadParam);
        out[0] = '\0';
        std::string folder;
        bool addSubs = true;
        if (base == Base::CommonFiles) {
            folder = CommonFiles(out);
        } else if (!SystemFolder(base, folder)) {
            if (fallback == Fallback::ProgramFolder) {
                char buf[VXFILE_MAXPATH];
                Check(FileGetApplPath(nullptr, buf));
                folder = buf;
                addSubs = false;
            } else if (fallback == Fallback::CommonFiles) {
                folder = CommonFiles(out);
            } else {
                ThrowSys(ERROR_FILE_NOT_FOUND);
            }
        }
        if (addSubs) {
            bool company = g_company[0] != '\0', appl = g_applName[0] != '\0';
            if (subs == Subs::CompanyAndAppl && company && appl) {
                std::string companyName = CheckedName(g_company), applName = CheckedName(g_applName);
                folder = JoinPath(folder, companyName);
                MakeDir(folder);
                folder = JoinPath(folder, applName);
            } else if (subs == Subs::Company && company) {
                folder = JoinPath(folder, CheckedName(g_company));
            }
        }
        MakeDir(folder);
        OutPath(out, folder);
        if (users) OpenToUsers(folder);
    });
}

} // namespace

extern "C" {

void FileSetApplName(const char* name)
{
    CopyName(g_applName, sizeof g_applName, name);
}

void FileGetApplName(char* out)
{
    // out holds VXFILE_APPLNAME_SIZE bytes.
    if (out) snprintf(out, sizeof g_applName, "%s", g_applName);
}

void FileSetApplCompany(const char* name)
{
    CopyName(g_company, sizeof g_company, name);
}

void FileGetApplCompany(char* out)
{
    // out holds VXFILE_COMPANY_SIZE bytes.
    if (out) snprintf(out, sizeof g_company, "%s", g_company);
}

short FileGetApplDataPath(char* out)
{
    return SpecialFolder(out, Base::AppData, Fallback::ProgramFolder, Subs::CompanyAndAppl, false);
}

short FileGetApplLocalDataPath(char* out)
{
    return SpecialFolder(out, Base::LocalAppData, Fallback::ProgramFolder, Subs::CompanyAndAppl, false);
}

short FileGetApplCommonDataPath(char* out)
{
    return SpecialFolder(out, Base::CommonAppData, Fallback::ProgramFolder, Subs::CompanyAndAppl, true);
}

short FileGetApplCommonLocalDataPath(char* out)
{
    return FileGetApplCommonDataPath(out);
}

short FileGetApplUserDataPath(char* out)
{
    return SpecialFolder(out, Base::Documents, Fallback::ProgramFolder, Subs::CompanyAndAppl, false);
}

short FileGetCompanyDataPath(char* out)
{
    return SpecialFolder(out, Base::AppData, Fallback::CommonFiles, Subs::Company, false);
}

short FileGetCompanyLocalDataPath(char* out)
{
    return SpecialFolder(out, Base::LocalAppData, Fallback::CommonFiles, Subs::Company, false);
}

short FileGetCompanyCommonDataPath(char* out)
{
    return SpecialFolder(out, Base::CommonAppData, Fallback::CommonFiles, Subs::Company, true);
}

short FileGetCompanyCommonLocalDataPath(char* out)
{
    return FileGetCompanyCommonDataPath(out);
}

short FileGetCompanyUserDataPath(char* out)
{
    return SpecialFolder(out, Base::Documents, Fallback::ProgramFolder, Subs::Company, false);
}

short FileGetCommonFilePath(char* out)
{
    return SpecialFolder(out, Base::CommonFiles, Fallback::Fail, Subs::None, false);
}

short FileGetCompanyCommonFilePath(char* out)
{
    return SpecialFolder(out, Base::CommonFiles, Fallback::Fail, Subs::Company, false);
}

short FileGetApplCommonFilePath(char* out)
{
    return SpecialFolder(out, Base::CommonFiles, Fallback::Fail, Subs::CompanyAndAppl, false);
}

} // extern "C"
