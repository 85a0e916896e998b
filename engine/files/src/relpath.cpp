// Relative path texts of files lying under a base's folder.
#include "fileint.h"
#include "vodex/files/vxrelpath.h"

namespace VodexFiles {

namespace {

// The system's long form of a full path, when it can give one.
std::string LongForm(const std::string& full)
{
    char buf[VXFILE_MAXPATH];
    DWORD n = GetLongPathNameA(full.c_str(), buf, sizeof buf);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : full;
}

} // namespace

short MakeRelPath(const char* basePath, const char* path, char* out)
{
    return Guard([&] {
        std::string base = LongForm(FullPath(InPath(basePath)));
        std::string given = LongForm(FullPath(InPath(path)));
        std::string baseFolder = FolderOf(base), givenFolder = FolderOf(given);
        if (!baseFolder.empty() && FileIsBasePath(baseFolder.c_str(), givenFolder.c_str())) {
            std::string below =
                givenFolder.size() > baseFolder.size() ? givenFolder.substr(baseFolder.size()) : "";
            OutPath(out, ".\\" + below + NameOf(given));
        } else {
            OutPath(out, given);
        }
    });
}

short ResolveRelPath(const char* basePath, const char* text, char* out)
{
    return Guard([&] {
        std::string t = InPath(text);
        if (t.size() > 1 && t[0] == '.')
            OutPath(out, FolderOf(InPath(basePath)) + t.substr(2));
        else
            OutPath(out, t);
    });
}

} // namespace VodexFiles
