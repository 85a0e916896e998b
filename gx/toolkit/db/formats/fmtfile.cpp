// Format files (layout in format.h): a criteria array written row by row
// after its header, and read back against the running application.
//
// Kept true:
// 1. A write either leaves the whole file or no file: any failure after the
//    creation deletes it.
// 2. A read allocates rows only for a count the file can hold, and gives
//    the caller an array only when every row was read and found in the
//    dictionary.
#include <cstring>
#include <vector>

#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/db/criteria/criteria.h"
#include "gxtk/db/formats/format.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/busy.h"
#include "vodex/files/vxfile.h"

using namespace GXCore::ErrCodes;

namespace {

DWORD RowOffset(long i)
{
    return static_cast<DWORD>(sizeof(FMTHEADER) + sizeof(FETENTRY) * static_cast<size_t>(i));
}

// The text up to its end, the rest of the field zero.
template <size_t N> void PutText(char (&field)[N], const char (&text)[N])
{
    memset(field, 0, N);
    memcpy(field, text, strnlen(text, N - 1));
}

FETENTRY Stored(HINSTANCE module, int16_t dict, const CRITERION& row)
{
    FETENTRY s{};
    s.kind = row.kind;
    s.connector = row.connector;
    if (row.kind != CRIT_ROW_CRITERION) return s;
    FFLENTRY list{};
    FFDENTRY field{};
    FailOSErr(DictGetFieldList(module, dict, row.fieldList, &list));
    FailOSErr(DictGetFieldDesc(module, dict, row.fieldList, row.field, &field));
    s.descSet = list.descSet;
    s.fileId = list.fileId;
    s.fieldId = field.fieldId;
    PutText(s.group, row.group);
    PutText(s.from, row.from);
    PutText(s.to, row.to);
    return s;
}

uint32_t Ask(WPARAM request)
{
    HWND main = ModGetMainWindow();
    return main ? static_cast<uint32_t>(SendMessageA(main, GXM_REPORTREQ, request, 0)) : 0;
}

} // namespace

short FormatWriteFile(HINSTANCE module, int16_t dict, int16_t fileNumber, HDLARRAY criteria, const char* path,
                      uint32_t creator, uint32_t appVersion) noexcept
{
    HANDLE file = nullptr;
    bool created = false, busy = false;
    short code = GXCore::Boundary([&] {
        DWORD size = 0;
        FailNull(ResLoadEx(module, "FFL", static_cast<uint16_t>(dict), &size));
        long count = HdlArrayCount(criteria);
        if (count < 0) GXCore::ThrowFail(GXERR_HANDLE);
        FailOSErr(FileCreate(path, kFormatFileType, creator));
        created = true;
        FailOSErr(FileOpen(path, &file, FILEOPEN_EXCLUSIVE));
        FMTHEADER header{creator, kFormatFileType, kFormatVersion, appVersion, count, dict, fileNumber};
        FailOSErr(FileWrite(file, &header, sizeof header, nullptr));
        BusyCursor(2);
        busy = true;
        for (long i = 0; i < count; ++i) {
            CRITERION row{};
            FailOSErr(HdlArrayGet(criteria, i, &row));
            FETENTRY stored = Stored(module, dict, row);
            FailOSErr(FileSetPos(file, FILE_BEGIN, RowOffset(i)));
            FailOSErr(FileWrite(file, &stored, sizeof stored, nullptr));
        }
        short closed = FileClose(file);
        file = nullptr;
        FailOSErr(closed);
        busy = false;
        BusyCursor(3);
    });
    if (code) {
        if (busy) BusyCursor(0);
        if (file) FileClose(file);
        if (created) FileDelete(path);
    }
    return code;
}

int FormatReadFile(HINSTANCE module, const char* path, int16_t* dict, int16_t* fileNumber,
                   HDLARRAY* criteria) noexcept
{
    uint32_t creator = Ask(RREQ_CREATOR);
    uint32_t appVersion = Ask(RREQ_APPVERSION);
    HANDLE file = nullptr;
    HDLARRAY rows = nullptr;
    FMTHEADER header{};
    short code = GXCore::Boundary([&] {
        FailOSErr(FileOpen(path, &file, FILEOPEN_READONLY));
        FailOSErr(FileRead(file, &header, sizeof header, nullptr));
        if (header.creator != creator) GXCore::ThrowFail(GXERR_FMTCREATOR);
        if (header.type != kFormatFileType) GXCore::ThrowFail(GXERR_FMTTYPE);
        if (header.formatVersion != kFormatVersion || header.appVersion != appVersion)
            GXCore::ThrowFail(GXERR_FMTVERSION);
        // A count the file cannot hold ends the file early: nothing is
        // allocated for rows that are not there.
        DWORD size = 0;
        FailOSErr(FileSetPosEOF(file, &size));
        if (header.rowCount < 0 || (size - sizeof header) / sizeof(FETENTRY) < DWORD(header.rowCount))
            GXCore::ThrowFail(GXERR_EOF);
        std::vector<FETENTRY> stored(static_cast<size_t>(header.rowCount));
        for (long i = 0; i < header.rowCount; ++i) {
            FailOSErr(FileSetPos(file, FILE_BEGIN, RowOffset(i)));
            FailOSErr(FileRead(file, &stored[static_cast<size_t>(i)], sizeof(FETENTRY), nullptr));
        }
        short closed = FileClose(file);
        file = nullptr;
        FailOSErr(closed);
        rows = HdlArrayNew(sizeof(CRITERION), header.rowCount);
        FailNull(rows);
        if (header.rowCount > 0) {
            // The lock is taken even when it answers null.
            auto* p = static_cast<CRITERION*>(HdlArrayLock(rows, 0));
            short converted =
                p ? CritFromStored(module, header.dict, stored.data(), header.rowCount, p) : GXERR_NOMEMORY;
            HdlArrayUnlock(rows);
            FailOSErr(converted);
        }
    });
    if (code) {
        if (file) FileClose(file);
        if (rows) HdlArrayFree(rows);
        MsgShow(nullptr, code, IDMT_FORMAT);
        return 0;
    }
    if (dict) *dict = header.dict;
    if (fileNumber) *fileNumber = header.fileNumber;
    if (criteria) {
        *criteria = rows;
    } else {
        HdlArrayFree(rows);
    }
    return 1;
}
