// Export-model bases: the dictionary of exportable files and fields, the
// checks and the creation of a model file, ExpModelOpen and the names the
// print of a model asks for.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <shlwapi.h>

#include "db/export/expmodel_internal.h"
#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/files/filedlg.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr short kOpenMode = 1;
constexpr int kTextSize = 256;

// The dictionary's two resources, read in place.
struct Dict {
    const LFLENTRY* files = nullptr;
    long fileCount = 0; // entries before the empty name
    const LFDENTRY* fields = nullptr;
    long fieldCount = 0;
};

const void* Load(HINSTANCE module, const char* type, uint16_t id, DWORD* size) noexcept
{
    HGLOBAL h = module ? ResLoadEx(module, type, id, size) : ResLoadSearchedEx(type, id, size);
    return h ? LockResource(h) : nullptr;
}

short LoadDict(HINSTANCE module, uint16_t dictId, Dict* d) noexcept
{
    DWORD flSize = 0, fdSize = 0;
    const void* fl = Load(module, "LFL", dictId, &flSize);
    const void* fd = Load(module, "LFD", dictId, &fdSize);
    if (!fl || !fd) return GXERR_NOMEMORY;
    d->files = static_cast<const LFLENTRY*>(fl);
    long n = static_cast<long>(flSize / sizeof(LFLENTRY));
    d->fileCount = 0;
    while (d->fileCount < n && d->files[d->fileCount].name[0]) ++d->fileCount;
    d->fields = static_cast<const LFDENTRY*>(fd);
    d->fieldCount = static_cast<long>(fdSize / sizeof(LFDENTRY));
    return 0;
}

// The first "LFD" entry of a file: the field counts of the files before it.
long FirstField(const Dict& d, long fileIndex) noexcept
{
    long first = 0;
    for (long i = 0; i < fileIndex && i < d.fileCount; ++i) first += d.files[i].fieldCount;
    return first;
}

bool DictOf(HWND window, HINSTANCE* module, uint16_t* dictId) noexcept
{
    EXPMODELDATA data{};
    if (!window || WinGetId(window) != IDD_EXPMODEL || WinGetData(window, &data)) return false;
    *module = data.module;
    *dictId = data.dictId;
    return true;
}

HWND OpenModelWindow() noexcept
{
    return WinFindChild(IDD_EXPMODEL, 0, nullptr);
}

PATHREF PathRef(const char* path) noexcept
{
    PATHREF p{};
    lstrcpynA(p.szPath, path, sizeof p.szPath);
    return p;
}

// Closes the base on every path.
class ModelBase {
public:
    explicit ModelBase(const char* path)
    {
        PATHREF p = PathRef(path);
        FailCbErr(VX_Ouvre(expmodel::SetModule(), &p, kOpenMode, kExpModelSet, &base_));
    }
    ~ModelBase()
    {
        if (base_ >= 0) VX_Ferme(base_);
    }
    ModelBase(const ModelBase&) = delete;
    ModelBase& operator=(const ModelBase&) = delete;
    short get() const noexcept { return base_; }

private:
    short base_ = -1;
};

void Check(const char* path)
{
    ModelBase base(path);
    uint32_t creator = 0, type = 0, version = 0, resVersion = 0;
    FailCbErr(VX_GetBaseCreator(base.get(), &creator));
    if (creator != expmodel::AppCreator()) GXCore::ThrowFail(EXPMODEL_BADCREATOR);
    FailCbErr(VX_GetBaseType(base.get(), &type));
    if (type != kExpModelType) GXCore::ThrowFail(EXPMODEL_BADTYPE);
    FailCbErr(VX_GetFileVers(base.get(), &version));
    FailCbErr(VX_GetFileResVers(expmodel::SetModule(), kExpModelSet, &resVersion));
    if (version < resVersion) GXCore::ThrowFail(EXPMODEL_OLDER);
    if (version > resVersion) GXCore::ThrowFail(EXPMODEL_NEWER);
    EXPORTMODELPARAM param{};
    FailCbErr(VX_LitVrac(base.get(), kExpModelParam, sizeof param, &param));
    if (param.version != expmodel::AppVersion()) GXCore::ThrowFail(EXPMODEL_BADVERSION);
}

void Create(const char* path, int32_t kb)
{
    PATHREF p = PathRef(path);
    FailCbErr(VX_Create(expmodel::SetModule(), &p, kOpenMode, kExpModelType, expmodel::AppCreator(),
                        static_cast<uint32_t>(kb) * 1024u, kExpModelSet));
    ModelBase base(path);
    EXPORTMODELPARAM param{};
    param.version = expmodel::AppVersion();
    FailCbErr(VX_EcritVrac(base.get(), kExpModelParam, sizeof param, &param));
}

// "*.ext" with the application's extension of model files.
void Pattern(char* out, size_t size) noexcept
{
    char pattern[kTextSize] = "";
    ResGetString(IDS_EXPMODEL_FILTER, pattern);
    char ext[kTextSize] = "";
    SendMessageA(ModGetMainWindow(), GXM_MODQUERY, MQ_MODELEXT, reinterpret_cast<LPARAM>(ext));
    if (ext[0] && strncmp(pattern, "*.", 2) == 0)
        snprintf(out, size, "*.%s", ext);
    else
        lstrcpynA(out, pattern, static_cast<int>(size));
}

// The new model's path and capacity from the save dialog: false on cancel.
bool AskNewPath(HINSTANCE setModule, char* path, int32_t* kb)
{
    char title[kTextSize] = "", filterName[kTextSize] = "";
    ResGetString(IDS_EXPMODEL_SAVETITLE, title);
    ResGetString(IDS_EXPMODEL_FILTERNAME, filterName);
    SAVEDLG save{};
    save.templateId = IDD_FILESAVE;
    Pattern(save.path, sizeof save.path);
    save.module = setModule;
    save.title = title;
    save.filterName = filterName;
    int rc = FileDlgSave(&save);
    if (rc < 0) GXCore::ThrowFail(GXERR_NOMEMORY);
    if (rc != 1) return false;
    lstrcpynA(path, save.path, kFileDlgPath);
    *kb = save.capacity;
    return true;
}

void CreateShown(const char* path, int32_t kb)
{
    char title[kTextSize] = "", line[kTextSize] = "", text[kTextSize + kFileDlgPath] = "";
    ResGetString(IDS_EXPMODEL_CREATING, title);
    ResGetString(IDS_EXPMODEL_CREATION, line);
    snprintf(text, sizeof text, "%s%s", line, PathFindFileNameA(path));
    bool busy = BusyBegin(nullptr, IDD_BUSYPROGRESS, nullptr, title, 0, FALSE) == 0;
    if (busy) BusySetText(IDC_BUSYLINE, text);
    GXCore::FAILINFO fail;
    bool done = false;
    GXCore::Boundary(fail, [&] {
        Create(path, kb);
        done = true;
    });
    if (busy) BusyEnd();
    if (!done) GXCore::ThrowFail(fail.GetMsg());
}

// The dialogs: the chosen or created path; false when cancelled.
bool ChoosePath(char* path)
{
    HINSTANCE setModule = expmodel::SetModule();
    char title[kTextSize] = "", filterName[kTextSize] = "";
    ResGetString(IDS_EXPMODEL_OPENTITLE, title);
    ResGetString(IDS_EXPMODEL_FILTERNAME, filterName);
    OPENDLG open{};
    open.templateId = IDD_FILEOPENNEW;
    Pattern(open.path, sizeof open.path);
    open.module = setModule;
    open.title = title;
    open.filterName = filterName;
    int rc = FileDlgOpen(&open);
    if (rc < 0) GXCore::ThrowFail(GXERR_NOMEMORY);
    if (rc == IDC_FILENEW) {
        int32_t kb = 0;
        if (!AskNewPath(setModule, path, &kb)) return false;
        CreateShown(path, kb);
        return true;
    }
    if (rc != 1) return false;
    lstrcpynA(path, open.path, kFileDlgPath);
    FailCbErr(expmodel::CheckFile(path));
    return true;
}

} // namespace

namespace expmodel {

HINSTANCE SetModule() noexcept
{
    return ResFindModule("VDXB", kExpModelSet);
}

uint32_t AppCreator() noexcept
{
    return static_cast<uint32_t>(SendMessageA(ModGetMainWindow(), GXM_MODQUERY, MQ_CREATOR, 0));
}

uint32_t AppVersion() noexcept
{
    return static_cast<uint32_t>(SendMessageA(ModGetMainWindow(), GXM_MODQUERY, MQ_APPVERSION, 0));
}

short CheckFile(const char* path) noexcept
{
    GXCore::FAILINFO fail;
    bool done = false;
    GXCore::Boundary(fail, [&] {
        Check(path);
        done = true;
    });
    return done ? short(0) : fail.GetMsg();
}

short CreateModelFile(const char* path, int32_t kb) noexcept
{
    GXCore::FAILINFO fail;
    bool done = false;
    GXCore::Boundary(fail, [&] {
        Create(path, kb);
        done = true;
    });
    return done ? short(0) : fail.GetMsg();
}

void ShowFailure(short code) noexcept
{
    MsgShow(nullptr, code, IDMT_EXPMODEL);
}

} // namespace expmodel

HWND ExpModelOpen(HINSTANCE module, uint16_t dictId) noexcept
{
    if (!WinQueryCloseActive()) return nullptr;
    HWND window = nullptr;
    expmodel::Shown([&] {
        Dict d;
        FailCbErr(LoadDict(module, dictId, &d));
        if (HWND open = OpenModelWindow()) {
            WinActivate(open);
            window = open;
            return;
        }
        char path[kFileDlgPath] = "";
        if (ChoosePath(path)) window = expmodel::OpenWindow(module, dictId, path);
    });
    return window;
}

short ExpModelGetFile(HINSTANCE module, uint16_t dictId, long index, LFLENTRY* entry) noexcept
{
    Dict d;
    if (short rc = LoadDict(module, dictId, &d)) return rc;
    if (index < 0 || index >= d.fileCount) return GXERR_SUBSCRIPT;
    if (entry) *entry = d.files[index];
    return 0;
}

short ExpModelFindFile(HINSTANCE module, uint16_t dictId, int16_t base, int16_t file, LFLENTRY* entry,
                       long* index) noexcept
{
    Dict d;
    if (short rc = LoadDict(module, dictId, &d)) return rc;
    for (long i = 0; i < d.fileCount; ++i) {
        if (d.files[i].base != base || d.files[i].file != file) continue;
        if (entry) *entry = d.files[i];
        if (index) *index = i;
        return 0;
    }
    return EXPMODEL_OLDER;
}

short ExpModelGetField(HINSTANCE module, uint16_t dictId, long fileIndex, long fieldIndex,
                       LFDENTRY* entry) noexcept
{
    Dict d;
    if (short rc = LoadDict(module, dictId, &d)) return rc;
    // Callers pass indexes taken from the dictionary; only the resource's
    // end is kept.
    long at = FirstField(d, fileIndex) + fieldIndex;
    if (at < 0 || at >= d.fieldCount) return GXERR_SUBSCRIPT;
    if (entry) *entry = d.fields[at];
    return 0;
}

short ExpModelFindField(HINSTANCE module, uint16_t dictId, int16_t base, int16_t file, int16_t field,
                        LFDENTRY* entry, long* index) noexcept
{
    Dict d;
    if (short rc = LoadDict(module, dictId, &d)) return rc;
    long fileIndex = 0;
    if (ExpModelFindFile(module, dictId, base, file, nullptr, &fileIndex)) return EXPMODEL_OLDER;
    long first = FirstField(d, fileIndex);
    for (long i = 0; i < d.files[fileIndex].fieldCount && first + i < d.fieldCount; ++i) {
        if (d.fields[first + i].id != field) continue;
        if (entry) *entry = d.fields[first + i];
        if (index) *index = i;
        return 0;
    }
    return EXPMODEL_OLDER;
}

short ExpModelGetFile(HWND window, long index, LFLENTRY* entry) noexcept
{
    HINSTANCE module = nullptr;
    uint16_t id = 0;
    return DictOf(window, &module, &id) ? ExpModelGetFile(module, id, index, entry) : short(GXERR_HANDLE);
}

short ExpModelFindFile(HWND window, int16_t base, int16_t file, LFLENTRY* entry, long* index) noexcept
{
    HINSTANCE module = nullptr;
    uint16_t id = 0;
    return DictOf(window, &module, &id) ? ExpModelFindFile(module, id, base, file, entry, index)
                                        : short(GXERR_HANDLE);
}

short ExpModelGetField(HWND window, long fileIndex, long fieldIndex, LFDENTRY* entry) noexcept
{
    HINSTANCE module = nullptr;
    uint16_t id = 0;
    return DictOf(window, &module, &id) ? ExpModelGetField(module, id, fileIndex, fieldIndex, entry)
                                        : short(GXERR_HANDLE);
}

short ExpModelFindField(HWND window, int16_t base, int16_t file, int16_t field, LFDENTRY* entry,
                        long* index) noexcept
{
    HINSTANCE module = nullptr;
    uint16_t id = 0;
    return DictOf(window, &module, &id) ? ExpModelFindField(module, id, base, file, field, entry, index)
                                        : short(GXERR_HANDLE);
}

short ExpModelListItemText(int16_t list, long item, char* text) noexcept
{
    EXPMODELITEMREQUEST block{list, static_cast<int32_t>(item), text};
    text[0] = 0;
    SendMessageA(ModGetMainWindow(), GXM_MODQUERY, MQ_LISTITEMTEXT, reinterpret_cast<LPARAM>(&block));
    return 0;
}

void ExpModelFieldLabel(char* name) noexcept
{
    if (!strpbrk(name, "%!#")) return;
    SendMessageA(ModGetMainWindow(), GXM_MODQUERY, MQ_FIELDLABEL, reinterpret_cast<LPARAM>(name));
}

short ExpModelFileName(int16_t base, int16_t file, char* text) noexcept
{
    HWND window = OpenModelWindow();
    if (!window) return GXERR_NOMEMORY;
    LFLENTRY e{};
    if (short rc = ExpModelFindFile(window, base, file, &e, nullptr)) return rc;
    lstrcpynA(text, e.name, sizeof e.name);
    return 0;
}

short ExpModelFieldName(int16_t base, int16_t file, int16_t field, char* text) noexcept
{
    HWND window = OpenModelWindow();
    if (!window) return GXERR_NOMEMORY;
    LFDENTRY e{};
    if (short rc = ExpModelFindField(window, base, file, field, &e, nullptr)) return rc;
    lstrcpynA(text, e.name, sizeof e.name);
    ExpModelFieldLabel(text);
    return 0;
}

short ExpModelBoundText(int16_t base, int16_t file, int16_t field, char* text) noexcept
{
    HWND window = OpenModelWindow();
    if (!window) return GXERR_NOMEMORY;
    LFDENTRY e{};
    if (short rc = ExpModelFindField(window, base, file, field, &e, nullptr)) return rc;
    if (e.typed || !text[0]) return 0;
    return ExpModelListItemText(static_cast<int16_t>(LOWORD(e.flags)), atol(text), text);
}

bool ExpModelParseCell(const char* text, int16_t* line, int16_t* column) noexcept
{
    *line = *column = 0;
    if (!text[0]) return true;
    const char* colon = strrchr(text, ':');
    if (!colon) return false;
    size_t before = static_cast<size_t>(colon - text), after = strlen(colon + 1);
    if (before == 0 || after == 0 || before > 4 || after > 4) return false;
    *line = static_cast<int16_t>(atoi(text));
    *column = static_cast<int16_t>(atoi(colon + 1));
    return true;
}
