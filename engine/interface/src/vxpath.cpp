// C API: the names and paths of a base, conversions between full paths and
// texts relative to the base's folder, and new files in the base's
// multimedia folder.
#include <cstdio>
#include <cstring>
#include <string>

#include "vxcall.h"

using namespace VodexIntf;
using namespace VodexCore;

namespace {

// A code of the file layer as a failure.
void FileCheck(short code)
{
    if (code != 0) Fail(code, code);
}

// Characters kept in the name of a multimedia file; any other becomes '_'.
bool AllowedInName(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    static const char punct[] = "!#$'()+,-.;=[]^_~@`";
    if (c != 0 && std::strchr(punct, c)) return true;
    // Windows-1252: a-grave, a-circumflex, c-cedilla, e-grave, e-acute,
    // e-circumflex, i-circumflex, i-diaeresis, o-circumflex, u-grave,
    // u-circumflex.
    static const unsigned char accented[] = {0xE0, 0xE2, 0xE7, 0xE8, 0xE9, 0xEA,
                                             0xEE, 0xEF, 0xF4, 0xF9, 0xFB};
    for (unsigned char a : accented)
        if (c == a) return true;
    return false;
}

std::string Candidate(const std::string& name, int n, const std::string* ext)
{
    std::string s = name;
    if (n > 0) s += std::to_string(n);
    if (ext) s += "." + *ext;
    return s;
}

} // namespace

extern "C" {

short WINAPI VX_GetBaseName(short base, char* text)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) {
        Need(text);
        tagPATHREF path;
        vx.GetFileName(&path);
        FileCheck(FileGetNameStr(path.szPath, text));
    });
}

short WINAPI VX_GetBaseFullName(short base, tagPATHREF* path)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) {
        Need(path);
        vx.GetFileName(path);
    });
}

short WINAPI VX_GetBaseResId(short base, HINSTANCE* instance, short* resId)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) {
        if (instance) *instance = vx.GetInstance();
        if (resId) *resId = vx.GetResId();
    });
}

short WINAPI VX_GetPath(short base, const char* text, tagPATHREF* path)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) {
        Need(text);
        Need(path);
        char full[VX_PATHLEN] = {};
        vx.SetRelPath(text, full);
        std::memcpy(path->szPath, full, sizeof path->szPath);
    });
}

short WINAPI VX_SetPath(short base, const tagPATHREF* path, char* text)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) {
        Need(path);
        Need(text);
        char rel[VX_PATHLEN] = {};
        vx.GetRelPath(path->szPath, rel);
        std::memcpy(text, rel, std::strlen(rel) + 1);
    });
}

short WINAPI VX_GetMultimediaPath(short base, const char* name, const tagPATHREF* source, tagPATHREF* path)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) {
        Need(source);
        Need(path);
        tagPATHREF own;
        vx.GetFileName(&own);
        char full[VXFILE_MAXPATH], folder[VXFILE_MAXPATH], media[VXFILE_MAXPATH];
        FileCheck(FileGetFullPathStr(own.szPath, full));
        FileCheck(FileGetPathStr(full, folder));
        FileCheck(FileMakePathStr(folder, "Multimedia", media));
        if (!FileExistDir(media)) FileCheck(FileCreateDir(media));

        char srcName[VXFILE_MAXPATH];
        FileCheck(FileGetNameStr(source->szPath, srcName));
        std::string stem = srcName, ext;
        const size_t dot = stem.rfind('.');
        const bool hasExt = dot != std::string::npos;
        if (hasExt) {
            ext = stem.substr(dot + 1);
            stem.erase(dot);
        }
        if (name && *name) stem = name;
        for (char& c : stem)
            if (!AllowedInName(static_cast<unsigned char>(c))) c = '_';

        char candidate[VXFILE_MAXPATH];
        for (int n = 0;; ++n) {
            FileCheck(FileMakePathStr(media, Candidate(stem, n, hasExt ? &ext : nullptr).c_str(), candidate));
            if (!FileExist(candidate)) break;
        }
        FileCheck(FileCreate(candidate, 0, 0));
        std::memset(path->szPath, 0, sizeof path->szPath);
        std::memcpy(path->szPath, candidate, std::strlen(candidate));
    });
}

} // extern "C"
