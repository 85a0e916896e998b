// The database toolkit's window ids and the interface language
// (toolkitwindows.h).
//
// Each window an area builds has its entry in the tables below, in the
// order the ids are bound; an entry without a procedure is skipped.
#include "gxtk/db/sysinfo/toolkitwindows.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/db/export/expmodel.h"
#include "gxtk/db/formats/formatwindow.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/db/search/search.h"
#include "gxtk/ids.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;

namespace {

struct WINDOWENTRY {
    int16_t id;
    WINPROC proc;
};

// The export models, then the format window.
constexpr WINDOWENTRY kWindows[] = {{IDD_EXPMODEL, ExpModelWndProc}, {IDD_FORMAT, FormatWndProc}};

constexpr int kNameSize = 256;

LANGID UiLanguage = 0;

// 0, or the code of the first id that could not be bound.
short Bind(const WINDOWENTRY* entries, size_t count) noexcept
{
    for (size_t i = 0; i < count; ++i)
        if (entries[i].proc)
            if (short rc = WinRegisterProc(entries[i].id, entries[i].proc)) return rc;
    return 0;
}

void Unbind(const WINDOWENTRY* entries, size_t count) noexcept
{
    for (size_t i = 0; i < count; ++i)
        if (entries[i].proc && WinGetProc(entries[i].id) == entries[i].proc) WinUnregisterProc(entries[i].id);
}

} // namespace

short ToolkitWindowsRegister() noexcept
{
    // The search, its results and the replacement preview; a failure there
    // is shown (table IDMT_SEARCH) and the rest goes on.
    SearchRegisterWindows();
    if (Bind(kWindows, std::size(kWindows)) == 0 && ProtInit() == 0) return 0;
    ToolkitWindowsUnregister();
    return GXERR_NOMEMORY;
}

void ToolkitWindowsUnregister() noexcept
{
    SearchUnregisterWindows();
    Unbind(kWindows, std::size(kWindows));
    ProtTerm();
}

LANGID UiLanguageSetFromModule(HMODULE module) noexcept
{
    UiLanguage = 0;
    char path[MAX_PATH] = {};
    if (!module || !GetModuleFileNameA(module, path, MAX_PATH)) return 0;
    DWORD ignored = 0, size = GetFileVersionInfoSizeA(path, &ignored);
    if (!size) return 0;
    std::unique_ptr<BYTE[]> info(new (std::nothrow) BYTE[size]);
    if (!info || !GetFileVersionInfoA(path, 0, size, info.get())) return 0;
    WORD* translation = nullptr;
    UINT length = 0;
    if (VerQueryValueA(info.get(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                       &length) &&
        translation && length >= 2 * sizeof(WORD))
        UiLanguage = translation[0];
    return UiLanguage;
}

int GetUiLanguageName(LANGID* language, char* name) noexcept
{
    if (language) *language = UiLanguage;
    if (!name) return 0;
    name[0] = 0;
    VerLanguageNameA(UiLanguage, name, kNameSize);
    return static_cast<int>(strlen(name));
}
