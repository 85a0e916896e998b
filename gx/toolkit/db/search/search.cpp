// Searchable files and fields, the test of a record, the run into a result
// file and saved searches.
#include "gxtk/db/search/search.h"

#include <cstring>
#include <vector>

#include "db/search/search_internal.h"
#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/winstate.h"
#include "vodex/files/vxfile.h"
#include "vodex/intf/vodexintf.h"

namespace search {

LRESULT Ask(WPARAM code, void* block) noexcept
{
    return SendMessageA(ModGetMainWindow(), GXM_SEARCHREQ, code, reinterpret_cast<LPARAM>(block));
}

void CopyText(char* to, const char* from, size_t size) noexcept
{
    size_t n = strnlen(from, size - 1);
    memcpy(to, from, n);
    to[n] = 0;
}

int IndexCount(const SEARCHFILE& file) noexcept
{
    int n = 0;
    while (n < 10 && file.indexes[n] != -1) ++n;
    return n;
}

short MessageOf(const GXCore::FAILINFO& fail) noexcept
{
    return fail.GetMsg() ? fail.GetMsg() : fail.GetErreur();
}

void Show(const GXCore::FAILINFO& fail) noexcept
{
    short msg = MessageOf(fail);
    if (msg != 0 && msg != 1) MsgShow(nullptr, msg, IDMT_SEARCH);
}

BusyScope::BusyScope() noexcept
{
    BusyCursor(2);
}
BusyScope::~BusyScope()
{
    BusyCursor(3);
}

} // namespace search

using namespace search;
using namespace GXCore::ErrCodes;

namespace {

// Words of a resource of the search, locked for the caller's scope.
template <class T> std::vector<T> LoadEntries(const char* type, uint16_t id)
{
    DWORD size = 0;
    HGLOBAL h = ResLoadSearchedEx(type, id, &size);
    const auto* data = h ? static_cast<const BYTE*>(LockResource(h)) : nullptr;
    if (!data) GXCore::ThrowFail(GXERR_NOMEMORY);
    std::vector<T> out;
    for (DWORD at = 0; at + sizeof(T) <= size; at += sizeof(T)) {
        T e;
        memcpy(&e, data + at, sizeof e);
        if (*reinterpret_cast<const uint16_t*>(&e) == 0) break;
        out.push_back(e);
    }
    return out;
}

} // namespace

short SearchStateInit(SEARCHSTATE* state, uint16_t sficId) noexcept
{
    *state = SEARCHSTATE{};
    state->sficId = sficId;
    state->current = -1;
    state->files = HdlArrayNew(sizeof(SEARCHFILE), 0);
    state->fields = HdlArrayNew(sizeof(SEARCHFIELD), 0);
    state->criteria = HdlArrayNew(sizeof(CRITTEST), 0);
    if (state->files && state->fields && state->criteria) return 0;
    SearchStateFree(state);
    return GXERR_NOMEMORY;
}

void SearchStateFree(SEARCHSTATE* state) noexcept
{
    for (HDLARRAY h : {state->files, state->fields, state->criteria})
        if (h) HdlArrayFree(h);
    state->files = state->fields = state->criteria = nullptr;
    state->current = -1;
}

short SearchLoadFiles(SEARCHSTATE* state) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        std::vector<SFICENTRY> entries = LoadEntries<SFICENTRY>(kSficType, state->sficId);
        FailCbErr(HdlArraySetCount(&state->files, 0));
        for (const SFICENTRY& e : entries) {
            SEARCHFILE f{};
            f.screen = e.screen;
            f.screenTemplate = e.screenTemplate;
            f.rightsCommand = e.rightsCommand;
            f.dbKind = e.dbKind;
            f.fileNumber = e.fileNumber;
            f.listModel = e.listModel;
            f.cardModel = e.cardModel;
            f.printChoice = e.printChoice;
            f.replaceAllowed = e.replaceAllowed;
            f.dragAllowed = e.dragAllowed;
            f.sortList = e.sortList;
            memcpy(f.indexes, e.indexes, sizeof f.indexes);
            f.structureId = e.structureId;
            f.resultColumns = e.resultColumns;
            char title[kResTextSize];
            ResGetIndString(nullptr, static_cast<uint16_t>(e.structureId), 1, title);
            CopyText(f.title, title, sizeof f.title);
            FailCbErr(HdlArrayAppend(&state->files, &f));
        }
    });
    return fail.GetErreur() ? MessageOf(fail) : 0;
}

short SearchLoadFields(SEARCHSTATE* state, long position) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        SEARCHFILE file{};
        FailCbErr(HdlArrayGet(state->files, position, &file));
        FailCbErr(HdlArraySetCount(&state->fields, 0));
        state->current = position;
        std::vector<SCHPENTRY> entries =
            LoadEntries<SCHPENTRY>(kSchpType, static_cast<uint16_t>(file.structureId));
        for (size_t p = 0; p < entries.size(); ++p) {
            const SCHPENTRY& e = entries[p];
            SEARCHFIELD f{};
            f.fieldId = e.fieldId;
            f.kind = e.kind;
            f.editFlags = e.editFlags;
            f.lengthOrList = e.lengthOrList;
            f.replaceable = e.replaceable;
            char name[kResTextSize];
            ResGetIndString(nullptr, static_cast<uint16_t>(file.structureId), static_cast<uint16_t>(p + 2),
                            name);
            CopyText(f.name, name, sizeof f.name);
            if (f.name[0] == '%') SearchResolveFieldName(f.name, f.fieldId);
            FailCbErr(HdlArrayAppend(&state->fields, &f));
        }
    });
    return fail.GetErreur() ? MessageOf(fail) : 0;
}

int16_t SearchBaseOfKind(int16_t dbKind) noexcept
{
    return static_cast<int16_t>(Ask(SREQ_BASEOFKIND, &dbKind));
}

void SearchResolveFieldName(char* name, uint16_t fieldId) noexcept
{
    SEARCHNAMEREQUEST r{fieldId, name};
    Ask(SREQ_FIELDNAME, &r);
}

void SearchFillAppList(HWND pop, int16_t listNumber) noexcept
{
    PopResetItems(pop);
    SEARCHLISTREQUEST r{listNumber, pop};
    Ask(SREQ_FILLLIST, &r);
}

void SearchFindField(HDLARRAY fields, uint16_t fieldId, SEARCHFIELD* out) noexcept
{
    *out = SEARCHFIELD{};
    long n = HdlArrayCount(fields);
    for (long i = 0; i < n; ++i) {
        SEARCHFIELD f{};
        if (HdlArrayGet(fields, i, &f) == 0 && f.fieldId == fieldId) {
            *out = f;
            return;
        }
    }
}

namespace search {

void AppListText(HWND pop, int16_t listNumber, const char* value, char* out, size_t size) noexcept
{
    char text[kPopTextSize] = {};
    if (pop) SearchFillAppList(pop, listNumber);
    bool found = pop && PopGetItem(pop, strtol(value, nullptr, 10), nullptr, text, nullptr) == 0;
    if (pop) PopResetItems(pop);
    CopyText(out, found ? text : value, size);
}

} // namespace search

namespace {

// The text a criterion value shows for its field's kind.
void ValueText(const SEARCHFIELD& f, const char* value, char* out, size_t size)
{
    char text[kResTextSize] = {};
    long n = strtol(value, nullptr, 10);
    switch (f.kind) {
    case SEARCHKIND_RESLIST:
        MenuLoadPopup(nullptr, static_cast<uint16_t>(f.lengthOrList), static_cast<int>(n), nullptr, text,
                      nullptr);
        break;
    case SEARCHKIND_YESNO:
        ResGetIndString(nullptr, IDL_SEARCHYESNO, static_cast<uint16_t>(n + 1), text);
        break;
    case SEARCHKIND_APPLIST: {
        HWND window = WinFindById(IDD_SEARCH);
        AppListText(window ? DlgGetItem(window, IDC_SEARCHLISTTEXTS) : nullptr, f.lengthOrList, value, text,
                    sizeof text);
        break;
    }
    default: // typed, date
        CopyText(text, value, sizeof text);
        break;
    }
    CopyText(out, text, size);
}

} // namespace

void SearchBuildCritRow(const SEARCHSTATE* state, const CRITTEST* crit, SEARCHCRITROW* out) noexcept
{
    *out = SEARCHCRITROW{};
    char text[kResTextSize];
    auto connector = static_cast<int16_t>(crit->connector);
    if (connector >= 0 && connector <= 3) {
        ResGetIndString(nullptr, IDL_SEARCHCONNECTORS, static_cast<uint16_t>(connector + 1), text);
        CopyText(out->connector, text, sizeof out->connector);
    }
    ResGetIndString(nullptr, IDL_SEARCHOPERATORS, static_cast<uint16_t>(crit->op + 1), text);
    CopyText(out->op, text, sizeof out->op);
    SEARCHFIELD f{};
    SearchFindField(state->fields, crit->fieldId, &f);
    CopyText(out->field, f.name, sizeof out->field);
    ValueText(f, crit->from, out->from, sizeof out->from);
    if (crit->op == CRITOP_BETWEEN || crit->op == CRITOP_OUTSIDE)
        ValueText(f, crit->to, out->to, sizeof out->to);
}

short SearchAskSkipRecord(int16_t dbKind, int16_t fileNumber, int16_t structureId,
                          const void* record) noexcept
{
    SEARCHSKIPREQUEST r{dbKind, fileNumber, structureId, record};
    return Ask(SREQ_SKIPRECORD, &r) ? 0 : 1;
}

short SearchAskCritTest(const SEARCHSTATE* state, const void* record, const CRITTEST* crit) noexcept
{
    SEARCHTESTREQUEST r{};
    r.dbKind = static_cast<int16_t>(crit->dbKind);
    r.fileNumber = static_cast<int16_t>(crit->fileNumber);
    r.fieldId = crit->fieldId;
    r.record = record;
    r.fields = state->fields;
    r.crit = *crit;
    return static_cast<short>(Ask(SREQ_TESTCRIT, &r));
}

short SearchTestRecord(const SEARCHSTATE* state, const void* record) noexcept
{
    SEARCHFILE file{};
    if (short rc = HdlArrayGet(state->files, state->current, &file)) return rc;
    if (!SearchAskSkipRecord(file.dbKind, file.fileNumber, file.structureId, record)) return 0;
    short r = 1;
    long n = HdlArrayCount(state->criteria);
    for (long i = 0; i < n; ++i) {
        CRITTEST crit{};
        HdlArrayGet(state->criteria, i, &crit);
        short m = SearchAskCritTest(state, record, &crit);
        if (m < 0) return m;
        m = m ? 1 : 0;
        // Left to right, every criterion asked: no precedence, no shortcut.
        switch (static_cast<int16_t>(crit.connector)) {
        case SEARCH_AND:
            r = r && m;
            break;
        case SEARCH_OR:
            r = r || m;
            break;
        case SEARCH_EITHER:
            r = r != m;
            break;
        case SEARCH_WITHOUT:
            r = r && !m;
            break;
        default:
            r = m;
            break;
        }
    }
    return r;
}

short SearchBuildResultFile(const SEARCHSTATE* state, int16_t* resultFile, int16_t resultIndexes[11]) noexcept
{
    for (int i = 0; i < 11; ++i) resultIndexes[i] = -1;
    *resultFile = -1;
    int16_t base = -1, made = -1;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        BusyScope busy;
        SEARCHFILE file{};
        FailCbErr(HdlArrayGet(state->files, state->current, &file));
        base = SearchBaseOfKind(file.dbKind);
        if (base < 0) GXCore::ThrowFail(VXERR_BADFUNCTION);
        unsigned short length = 0;
        FailCbErr(VX_GetRecordLen(base, file.fileNumber, &length));
        // The mark and the position follow the image in the one buffer.
        if (length + kResultTail > kSearchRecordBuffer) GXCore::ThrowFail(GXERR_RECORDLENGTH);
        int n = IndexCount(file);
        std::vector<VodexCore::tagDEFFILEINDEX> desc(static_cast<size_t>(n) + 1);
        for (int k = 0; k < n; ++k) {
            short last = 0;
            FailCbErr(VX_GetIndexDesc(base, file.indexes[k], desc[static_cast<size_t>(k)].parts, &last));
            desc[static_cast<size_t>(k)].nPartNb = static_cast<uint16_t>(last);
        }
        VodexCore::tagDEFFILEINDEX& marks = desc[static_cast<size_t>(n)];
        marks.nPartNb = 1;
        marks.parts[0] = {length, 2, kKeyShort};
        marks.parts[1] = {static_cast<uint16_t>(length + 2), 4, kKeyLong};
        short first = 0;
        FailCbErr(VX_NewFile(base, static_cast<short>(length + kResultTail), static_cast<short>(n + 1),
                             desc.data(), &made, &first));
        resultIndexes[0] = first;
        for (int k = 1; k <= n; ++k) {
            short index = -1;
            FailCbErr(VX_GetIndIndex(base, made, static_cast<short>(k), &index));
            resultIndexes[k] = index;
        }

        std::vector<char> buffer(kSearchRecordBuffer);
        long written = 0;
        short rc = VX_Acces(base, VXACC_FIRST, file.indexes[0], buffer.data());
        if (rc < 0) FailCbErr(rc);
        while (!VX_GetFI(base, file.fileNumber)) {
            short t = SearchTestRecord(state, buffer.data());
            if (t < 0) FailCbErr(t);
            if (t == 1) {
                uint32_t pos = 0;
                FailCbErr(VX_GetRecordPos(base, file.fileNumber, &pos));
                int16_t mark = 1;
                memcpy(buffer.data() + length, &mark, 2);
                memcpy(buffer.data() + length + 2, &pos, 4);
                FailCbErr(VX_Acces(base, VXACC_INSERT, made, buffer.data()));
                ++written;
            }
            rc = VX_Acces(base, VXACC_NEXT, file.indexes[0], buffer.data());
            if (rc < 0) FailCbErr(rc);
        }
        if (!written) GXCore::ThrowFail(SEARCHMSG_NOTHINGFOUND);
    });
    if (fail.GetErreur()) {
        if (made != -1) VX_DisposeFile(base, made);
        for (int i = 0; i < 11; ++i) resultIndexes[i] = -1;
        return MessageOf(fail);
    }
    *resultFile = made;
    return 0;
}

namespace {

// An open file closed, and deleted unless kept, on leaving.
struct SavedFile {
    const char* path;
    HANDLE handle = nullptr;
    bool created = false;
    bool keep = false;
    ~SavedFile()
    {
        if (handle) FileClose(handle);
        if (created && !keep) FileDelete(path);
    }
};

void WriteAll(HANDLE h, const void* data, DWORD size)
{
    DWORD done = 0;
    FailCbErr(FileWrite(h, data, size, &done));
    if (done != size) GXCore::ThrowFail(GXERR_NOMEMORY);
}

void ReadAll(HANDLE h, void* data, DWORD size)
{
    DWORD done = 0;
    FailCbErr(FileRead(h, data, size, &done));
    if (done != size) GXCore::ThrowFail(GXERR_EOF);
}

} // namespace

short SearchWriteFile(const SEARCHSTATE* state, const char* path) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        SEARCHFILE file{};
        FailCbErr(HdlArrayGet(state->files, state->current, &file));
        auto creator = static_cast<uint32_t>(Ask(SREQ_CREATOR, nullptr));
        SavedFile out{path};
        FailCbErr(FileCreate(path, kSearchFileType, creator));
        out.created = true;
        FailCbErr(FileOpen(path, &out.handle, FILEOPEN_EXCLUSIVE));
        SCHHEADER head{};
        head.creator = creator;
        head.type = kSearchFileType;
        head.format = kSearchFileFormat;
        head.appVersion = static_cast<uint32_t>(Ask(SREQ_APPVERSION, nullptr));
        head.count = static_cast<uint16_t>(HdlArrayCount(state->criteria));
        head.dbKind = file.dbKind;
        head.fileNumber = file.fileNumber;
        head.structureId = file.structureId;
        WriteAll(out.handle, &head, sizeof head);
        BusyScope busy;
        for (long i = 0; i < head.count; ++i) {
            CRITTEST crit{};
            FailCbErr(HdlArrayGet(state->criteria, i, &crit));
            WriteAll(out.handle, &crit, sizeof crit);
        }
        FailCbErr(FileClose(out.handle));
        out.handle = nullptr;
        out.keep = true;
    });
    return fail.GetErreur() ? MessageOf(fail) : 0;
}

short SearchReadFileCode(SEARCHSTATE* state, const char* path) noexcept
{
    HDLARRAY read = nullptr;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        auto creator = static_cast<uint32_t>(Ask(SREQ_CREATOR, nullptr));
        auto version = static_cast<uint32_t>(Ask(SREQ_APPVERSION, nullptr));
        SavedFile in{path};
        in.keep = true;
        FailCbErr(FileOpen(path, &in.handle, FILEOPEN_READONLY));
        SCHHEADER head{};
        ReadAll(in.handle, &head, sizeof head);
        if (head.creator != creator) GXCore::ThrowFail(SEARCHMSG_BADCREATOR);
        if (head.type != kSearchFileType) GXCore::ThrowFail(SEARCHMSG_BADTYPE);
        if (head.format != kSearchFileFormat) GXCore::ThrowFail(SEARCHMSG_BADFORMAT);
        if (head.appVersion != version) GXCore::ThrowFail(SEARCHMSG_BADVERSION);
        long found = -1;
        long n = HdlArrayCount(state->files);
        for (long i = 0; i < n && found < 0; ++i) {
            SEARCHFILE f{};
            HdlArrayGet(state->files, i, &f);
            if (f.dbKind == head.dbKind && f.fileNumber == head.fileNumber &&
                f.structureId == head.structureId)
                found = i;
        }
        SEARCHFILE f{};
        if (found >= 0) HdlArrayGet(state->files, found, &f);
        if (found < 0 || !ProtCanRead(f.rightsCommand)) {
            // Unlisted or unreadable: no file current, the criteria kept.
            state->current = -1;
            HdlArraySetCount(&state->fields, 0);
            return;
        }
        read = HdlArrayNew(sizeof(CRITTEST), 0);
        FailNullPtr(read);
        for (unsigned i = 0; i < head.count; ++i) {
            CRITTEST crit{};
            ReadAll(in.handle, &crit, sizeof crit);
            crit.from[sizeof crit.from - 1] = 0;
            crit.to[sizeof crit.to - 1] = 0;
            FailCbErr(HdlArrayAppend(&read, &crit));
        }
        FailCbErr(SearchLoadFields(state, found));
        HdlArrayFree(state->criteria);
        state->criteria = read;
        read = nullptr;
        state->severalCriteria = 0;
    });
    if (read) HdlArrayFree(read);
    return fail.GetErreur() ? MessageOf(fail) : 0;
}

void SearchReadFile(SEARCHSTATE* state, const char* path) noexcept
{
    short rc = SearchReadFileCode(state, path);
    if (rc != 0 && rc != 1) MsgShow(nullptr, rc, IDMT_SEARCH);
}
