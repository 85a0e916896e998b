// Replacement of one field's value in the source records of the marked
// rows of a result file.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "db/search/search_internal.h"
#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/db/search/search.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/realnum.h"
#include "vodex/intf/vodexintf.h"

using namespace search;
using namespace GXCore::ErrCodes;

namespace {

// Position of the first star that is not escaped, -1 without one. A
// backslash turns the escape state over, any other character turns it off.
int StarAt(const char* text) noexcept
{
    bool escaped = false;
    for (int i = 0; text[i]; ++i) {
        if (text[i] == '*' && !escaped) return i;
        escaped = text[i] == '\\' ? !escaped : false;
    }
    return -1;
}

bool HasTilde(const char* text) noexcept
{
    return strchr(text, '~') != nullptr;
}

// Engine field types of the replacement.
enum : int16_t {
    TYPE_SHORT = 1,
    TYPE_LONG = 2,
    TYPE_DATE = 3,
    TYPE_CHAR = 4,
    TYPE_BYTES = 5,
    TYPE_FLOAT = 6,
    TYPE_DOUBLE = 7,
    TYPE_PSTR = 8,
    TYPE_CSTR = 9,
    TYPE_LONGTEXT = 10,
    TYPE_PSTRLEN = 12,
    TYPE_PSTR2 = 13,
    TYPE_LONGDATE = 14,
    TYPE_SCRAMBLED = 17,
    TYPE_USHORT = 18,
    TYPE_ULONG = 19,
    TYPE_DOUBLE2 = 20,
    TYPE_PATH = 21,
    TYPE_AUXCSTR = 22,
};

bool IsText(int16_t type) noexcept
{
    switch (type) {
    case TYPE_PSTR:
    case TYPE_CSTR:
    case TYPE_LONGTEXT:
    case TYPE_PSTRLEN:
    case TYPE_PSTR2:
    case TYPE_SCRAMBLED:
    case TYPE_PATH:
    case TYPE_AUXCSTR:
        return true;
    default:
        return false;
    }
}

} // namespace

int ResultReplaceText(const char* current, const char* replaced, const char* replacement, char* out) noexcept
{
    CopyText(out, current, kSearchValueSize);
    if (HasTilde(replaced)) {
        // The empty value: only empty values take the replacement, as typed.
        if (*current) return 0;
        if (HasTilde(replacement)) return 0;
        CopyText(out, replacement, kSearchValueSize);
        return *out ? 1 : 0;
    }
    int star = StarAt(replaced);
    size_t head = star < 0 ? strlen(replaced) : static_cast<size_t>(star);
    if (star < 0 ? strcmp(current, replaced) != 0 : strncmp(current, replaced, head) != 0) return 0;
    char next[kSearchValueSize] = {};
    if (!HasTilde(replacement)) {
        int rstar = StarAt(replacement);
        size_t rhead = rstar < 0 ? strlen(replacement) : static_cast<size_t>(rstar);
        rhead = rhead < sizeof next - 1 ? rhead : sizeof next - 1;
        memcpy(next, replacement, rhead);
        if (rstar >= 0 && strlen(current) >= head)
            strncat(next, current + head, sizeof next - 1 - strlen(next));
    }
    if (strcmp(next, current) == 0) return 0;
    CopyText(out, next, kSearchValueSize);
    return 1;
}

int ResultNewValue(int16_t mode, int16_t kind, const char* replaced, const char* replacement,
                   const void* current, void* newValue, int16_t type, int16_t length) noexcept
{
    memset(newValue, 0, kSearchValueSize);
    long number = strtol(replacement, nullptr, 10);
    switch (type) {
    case TYPE_SHORT:
    case TYPE_USHORT: {
        // A yes/no field's text is the choice index: "Oui" (0) stores 1.
        auto v = static_cast<int16_t>(kind == SEARCHKIND_YESNO ? (number == 0 ? 1 : 0) : number);
        memcpy(newValue, &v, sizeof v);
        return 1;
    }
    case TYPE_LONG:
    case TYPE_ULONG: {
        auto v = static_cast<int32_t>(number);
        memcpy(newValue, &v, sizeof v);
        return 1;
    }
    case TYPE_DATE: {
        PACKEDDATE v = DateFromText(replacement);
        memcpy(newValue, &v, sizeof v);
        return 1;
    }
    case TYPE_LONGDATE: {
        LONGDATE v = LDateFromText(replacement);
        memcpy(newValue, &v, sizeof v);
        return 1;
    }
    case TYPE_CHAR:
    case TYPE_BYTES:
        *static_cast<unsigned char*>(newValue) = static_cast<unsigned char>(number);
        return 1;
    case TYPE_FLOAT: {
        auto v = static_cast<float>(TextToReal(replacement));
        memcpy(newValue, &v, sizeof v);
        return 1;
    }
    case TYPE_DOUBLE:
    case TYPE_DOUBLE2: {
        double v = TextToReal(replacement);
        memcpy(newValue, &v, sizeof v);
        return 1;
    }
    default:
        break;
    }
    if (!IsText(type)) return 0;
    size_t limit = length > 0 && length <= kSearchValueSize ? static_cast<size_t>(length) : kSearchValueSize;
    auto* out = static_cast<char*>(newValue);
    if (mode == SEARCH_REPLACE_PART) {
        char now[kSearchValueSize];
        CopyText(now, static_cast<const char*>(current), sizeof now);
        if (!ResultReplaceText(now, replaced, replacement, out)) return 0;
    } else if (!HasTilde(replacement)) {
        CopyText(out, replacement, kSearchValueSize);
    }
    out[limit - 1] = 0;
    return 1;
}

short ResultGetFieldValue(int16_t dbKind, int16_t fileNumber, uint16_t fieldId, uint32_t pos,
                          const void* record, void* value, int16_t* type, int16_t* length) noexcept
{
    SEARCHGETVALUEREQUEST r{dbKind, fileNumber, fieldId, record, value, pos, 0, 0};
    memset(value, 0, kSearchValueSize);
    // The engine's own description is not read here: every searchable field
    // is the application's.
    if (!Ask(SREQ_GETVALUE, &r)) return VXERR_BADFUNCTION;
    *type = r.type;
    *length = r.length;
    return 0;
}

short ResultWriteField(int16_t base, int16_t fileNumber, uint16_t fieldId, uint32_t pos, void* record,
                       const void* value) noexcept
{
    SEARCHWRITEREQUEST r{base, fileNumber, fieldId, record, value, pos};
    return static_cast<short>(Ask(SREQ_WRITEVALUE, &r));
}

namespace {

// Unlocks the file on leaving.
struct FileLockScope {
    int16_t base, file, mode;
    bool held = false;
    FileLockScope(int16_t b, int16_t f, int16_t m) : base(b), file(f), mode(m)
    {
        FailCbErr(VX_LockFile(base, file, mode));
        held = true;
    }
    ~FileLockScope()
    {
        if (held) VX_UnLockFile(base, file, mode);
    }
    FileLockScope(const FileLockScope&) = delete;
    FileLockScope& operator=(const FileLockScope&) = delete;
};

} // namespace

short ResultReplaceCode(int16_t dbKind, int16_t fileNumber, int16_t resultFile, int16_t flagIndex,
                        int16_t mode, int16_t kind, uint16_t fieldId, const char* replaced,
                        const char* replacement) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        BusyScope busy;
        int16_t base = SearchBaseOfKind(dbKind);
        if (base < 0) GXCore::ThrowFail(VXERR_BADFUNCTION);
        unsigned short length = 0;
        FailCbErr(VX_GetRecordLen(base, fileNumber, &length));
        if (length + kResultTail > kSearchRecordBuffer) GXCore::ThrowFail(GXERR_RECORDLENGTH);
        short firstIndex = -1;
        FailCbErr(VX_GetIndIndex(base, fileNumber, 0, &firstIndex));
        FileLockScope lock(base, fileNumber, VXLOCK_EX);
        std::vector<char> buffer(kSearchRecordBuffer);
        for (;;) {
            std::fill(buffer.begin(), buffer.end(), 0);
            int16_t mark = 1;
            memcpy(buffer.data() + length, &mark, 2);
            short rc = VX_Acces(base, VXACC_EQGREATER, flagIndex, buffer.data());
            FailCbErr(rc);
            // An inexact search answers 1 with the next key: only the end stops.
            if (VX_GetFI(base, resultFile)) break;
            memcpy(&mark, buffer.data() + length, 2);
            if (mark != 1) break;
            uint32_t source = 0;
            memcpy(&source, buffer.data() + length + 2, 4);
            uint32_t own = 0;
            FailCbErr(VX_GetRecordPos(base, resultFile, &own));
            if (VX_IsValidPos(base, fileNumber, source) == 1) {
                FailCbErr(VX_SetRecordPos(base, firstIndex, source, buffer.data()));
                char value[kSearchValueSize], next[kSearchValueSize];
                int16_t type = 0, size = 0;
                FailCbErr(ResultGetFieldValue(dbKind, fileNumber, fieldId, source, buffer.data(), value,
                                              &type, &size));
                if (ResultNewValue(mode, kind, replaced, replacement, value, next, type, size)) {
                    short answer = ResultWriteField(base, fileNumber, fieldId, source, buffer.data(), next);
                    if (answer) GXCore::ThrowFail(answer);
                    FailCbErr(VX_SetRecordPos(base, firstIndex, source, buffer.data()));
                }
            }
            mark = 0;
            memcpy(buffer.data() + length, &mark, 2);
            memcpy(buffer.data() + length + 2, &source, 4);
            FailCbErr(VX_SetRecordPos(base, flagIndex, own, nullptr));
            FailCbErr(VX_Acces(base, VXACC_REWRITE, resultFile, buffer.data()));
        }
    });
    return fail.GetErreur() ? MessageOf(fail) : 0;
}

void ResultReplace(int16_t dbKind, int16_t fileNumber, int16_t resultFile, int16_t flagIndex, int16_t mode,
                   int16_t kind, uint16_t fieldId, const char* replaced, const char* replacement) noexcept
{
    short rc = ResultReplaceCode(dbKind, fileNumber, resultFile, flagIndex, mode, kind, fieldId, replaced,
                                 replacement);
    if (rc != 0 && rc != 1) MsgShow(nullptr, rc, IDMT_SEARCH);
}

short ResultMakeMarkedIndex(const SEARCHFILE* file, int16_t sortCommand, int16_t resultFile,
                            const int16_t resultIndexes[11], int16_t* index) noexcept
{
    *index = -1;
    int16_t base = SearchBaseOfKind(file->dbKind);
    short made = 0;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        BusyScope busy;
        if (base < 0) GXCore::ThrowFail(VXERR_BADFUNCTION);
        int n = IndexCount(*file);
        int k = sortCommand - kSearchSortFirst;
        if (k < 0 || k >= n) k = 0;
        int16_t flagIndex = resultIndexes[n];
        VodexCore::tagDEFFILEINDEX desc{};
        short last = 0;
        FailCbErr(VX_GetIndexDesc(base, file->indexes[k], desc.parts, &last));
        // No bounds: the index starts empty.
        constexpr uint32_t kNoBound = 0xFFFFFFFFu;
        FailCbErr(VX_NewIndex(base, file->fileNumber, file->indexes[k], last, desc.parts, nullptr, kNoBound,
                              kNoBound, nullptr, &made));
        unsigned short length = 0;
        FailCbErr(VX_GetRecordLen(base, file->fileNumber, &length));
        if (length + kResultTail > kSearchRecordBuffer) GXCore::ThrowFail(GXERR_RECORDLENGTH);
        std::vector<char> buffer(kSearchRecordBuffer);
        int16_t mark = 1;
        memcpy(buffer.data() + length, &mark, 2);
        short rc = VX_Acces(base, VXACC_EQGREATER, flagIndex, buffer.data());
        FailCbErr(rc);
        short firstIndex = -1;
        FailCbErr(VX_GetIndIndex(base, file->fileNumber, 0, &firstIndex));
        std::vector<char> source(kSearchRecordBuffer);
        while (!VX_GetFI(base, resultFile)) {
            memcpy(&mark, buffer.data() + length, 2);
            if (mark != 1) break;
            uint32_t pos = 0;
            memcpy(&pos, buffer.data() + length + 2, 4);
            if (VX_IsValidPos(base, file->fileNumber, pos) == 1) {
                FailCbErr(VX_SetRecordPos(base, firstIndex, pos, source.data()));
                FailCbErr(VX_AddIndex(base, made, pos, source.data()));
            }
            FailCbErr(VX_Acces(base, VXACC_NEXT, flagIndex, buffer.data()));
        }
    });
    if (fail.GetErreur()) {
        if (made) VX_DisposeIndex(base, made);
        return MessageOf(fail);
    }
    *index = made;
    return 0;
}
