// File dialogs: requests, filters, and the run of the system dialog.
#include "gxtk/files/filedlg.h"

#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include <commdlg.h>

#include "files/filedlg_internal.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/ids.h"
#include "gxtk/window/windesk.h"
#include "vodex/files/vxfile.h"

namespace {

// Room of the multiple-selection buffer (folder and names, double zero).
constexpr DWORD kMultiBuffer = 66556;

void CopyPath(char* out, const char* in)
{
    lstrcpynA(out, in ? in : "", kFileDlgPath);
}

} // namespace

char* FileGetSimpleExt(const char* name, char* out) noexcept
{
    out[0] = '\0';
    const char* dot = name ? strrchr(name, '.') : nullptr;
    if (!dot || strpbrk(dot, "\\?*") || strlen(dot + 1) > 3) return out;
    strcpy(out, dot + 1);
    return out;
}

char* FileFilterExt(char* out, const char* filter, int n) noexcept
{
    out[0] = '\0';
    if (!filter) return out;
    const char* p = filter;
    // Part 2n + 1 is the pattern of pair n.
    for (int part = 0; part < 2 * n + 1; ++part) {
        p = strchr(p, '^');
        if (!p) return out;
        ++p;
    }
    const char* end = strchr(p, '^');
    std::string pattern(p, end ? static_cast<size_t>(end - p) : strlen(p));
    return FileGetSimpleExt(pattern.c_str(), out);
}

char* FileFilterToList(char* out, const char* filter) noexcept
{
    size_t len = strlen(filter);
    // Keep whole pairs only: cut after the last pattern's '^' that fits.
    if (len > kFilterMax) {
        size_t keep = 0;
        int carets = 0;
        for (size_t i = 0; i < kFilterMax; ++i)
            if (filter[i] == '^' && ++carets % 2 == 0) keep = i + 1;
        len = keep;
    }
    for (size_t i = 0; i < len; ++i) out[i] = filter[i] == '^' ? '\0' : filter[i];
    out[len] = '\0';
    out[len + 1] = '\0';
    return out;
}

int32_t FileDlgCheckCapacity(int32_t kb) noexcept
{
    return kb < kCapacityMin ? kCapacityMin : kb > kCapacityMax ? kCapacityMax : kb;
}

int FileDlgRun(HINSTANCE module, uint16_t templateId, HWND owner, BOOL save, BOOL multiple, const char* title,
               const char* initialFolder, char* path, HDLARRAY* files, const char* filterName,
               const char* filter, void* custom) noexcept
{
    char file[kFileDlgPath];
    CopyPath(file, path);
    char ext[kFileDlgPath] = "";
    std::vector<char> list(kFilterMax + 2);
    if (filter) {
        FileFilterExt(ext, filter, 0);
        FileFilterToList(list.data(), filter);
    } else {
        FileGetSimpleExt(file, ext);
        char text[kResTextSize] = "";
        char built[1024] = "";
        if (ext[0]) {
            ResGetString(IDS_EXTFILTER, text);
            std::string name = filterName ? filterName : "";
            if (name.size() > kFilterMax) name.resize(kFilterMax);
            snprintf(built, sizeof built, text, name.c_str(), ext, ext);
        } else {
            ResGetString(IDS_ALLFILESFILTER, built);
        }
        FileFilterToList(list.data(), built);
    }

    std::vector<char> multi;
    if (multiple) multi.assign(kMultiBuffer, '\0');
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner ? owner : WinGetLastPopup();
    ofn.hInstance = module;
    ofn.lpTemplateName = MAKEINTRESOURCEA(templateId);
    ofn.lpstrFilter = list.data();
    ofn.nFilterIndex = 1;
    if (multiple) {
        CopyPath(multi.data(), file);
        ofn.lpstrFile = multi.data();
        ofn.nMaxFile = kMultiBuffer;
    } else {
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
    }
    ofn.lpstrInitialDir = initialFolder && initialFolder[0] ? initialFolder : nullptr;
    ofn.lpstrTitle = title;
    ofn.lpstrDefExt = ext[0] ? ext : nullptr;
    ofn.lCustData = reinterpret_cast<LPARAM>(custom);
    ofn.lpfnHook = save ? FileDlgSaveHook : FileDlgOpenHook;
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY |
                OFN_OVERWRITEPROMPT | (multiple ? OFN_ALLOWMULTISELECT : 0);

    BOOL chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    if (!chosen) {
        if (files) {
            HdlArrayFree(*files);
            *files = nullptr;
        }
        return CommDlgExtendedError() ? -1 : 2;
    }
    if (!multiple) {
        CopyPath(path, file);
        return 1;
    }
    HDLARRAY chosenFiles = HdlArrayNew(kFileDlgPath, 0);
    if (!chosenFiles) return -1;
    // Folder first, then the names; a single name comes alone.
    char folder[kFileDlgPath] = "";
    FileMakePath("", multi.data(), folder);
    const char* name = multi.data() + strlen(multi.data()) + 1;
    bool ok = true;
    if (!*name) {
        CopyPath(path, folder);
        ok = HdlArrayAppend(&chosenFiles, folder) == 0;
    }
    bool first = true;
    for (; ok && *name; name += strlen(name) + 1) {
        // A path too long for an entry names no file we could open: left out.
        char full[kFileDlgPath] = "";
        if (FileMakePath(folder, name, full) != 0 || !full[0]) continue;
        if (first) CopyPath(path, full);
        first = false;
        ok = HdlArrayAppend(&chosenFiles, full) == 0;
    }
    if (!ok) {
        HdlArrayFree(chosenFiles);
        chosenFiles = nullptr;
    }
    if (files) {
        HdlArrayFree(*files);
        *files = chosenFiles;
    } else {
        HdlArrayFree(chosenFiles);
    }
    return ok ? 1 : -1;
}

int FileDlgSave(SAVEDLG* r) noexcept
{
    if (!r->templateId) r->templateId = IDD_FILESAVE;
    if (!r->module) r->module = ResFindModule(RT_DIALOG, r->templateId);
    if (!r->module) return -1;
    FILEDLGCUSTOM custom{r, nullptr, 0};
    int result = FileDlgRun(r->module, r->templateId, r->owner, TRUE, FALSE, r->title, r->initialFolder,
                            r->path, nullptr, r->filterName, r->filter, &custom);
    return result == 2 && custom.extra ? custom.extra : result;
}

int FileDlgOpen(OPENDLG* r) noexcept
{
    if (!r->templateId) r->templateId = IDD_FILEOPEN;
    if (!r->module) r->module = ResFindModule(RT_DIALOG, r->templateId);
    if (!r->module) return -1;
    FILEDLGCUSTOM custom{nullptr, r, 0};
    int result =
        FileDlgRun(r->module, r->templateId, r->owner, FALSE, r->multiple, r->title, r->initialFolder,
                   r->path, r->multiple ? &r->files : nullptr, r->filterName, r->filter, &custom);
    return result == 2 && custom.extra ? custom.extra : result;
}
