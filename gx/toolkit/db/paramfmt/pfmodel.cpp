// Parameterised formats: the host's catalogue, descriptions and format
// files. Catalogue resources are read in place, little-endian and unaligned.
#include <cstring>

#include "db/paramfmt/paramfmt_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "vodex/files/vxfile.h"

using namespace GXCore::ErrCodes;

namespace {

struct Bytes {
    const uint8_t* p;
    DWORD size;
};

Bytes Load(const char* type, int16_t id)
{
    DWORD size = 0;
    HGLOBAL h = ResLoadSearchedEx(type, static_cast<UINT>(static_cast<uint16_t>(id)), &size);
    const auto* p = h ? static_cast<const uint8_t*>(LockResource(h)) : nullptr;
    if (!p) GXCore::ThrowFail(GXERR_NOMEMORY);
    return {p, size};
}

int16_t S16(const Bytes& b, DWORD at)
{
    if (at + 2 > b.size) GXCore::ThrowFail(GXERR_NOMEMORY);
    int16_t v = 0;
    memcpy(&v, b.p + at, 2);
    return v;
}

void Check(short rc)
{
    if (rc) GXCore::ThrowFail(rc);
}

void ReadExact(HANDLE file, void* buffer, DWORD count)
{
    DWORD done = 0;
    Check(FileRead(file, buffer, count, &done));
}

template <class T> void Put(std::vector<uint8_t>& out, const T& value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

void FreeFieldList(HDLARRAY fields) noexcept
{
    for (long i = 0, n = HdlArrayCount(fields); i < n; ++i) {
        PARAMFIELD f{};
        if (HdlArrayGet(fields, i, &f) == 0 && f.table) HdlArrayFree(f.table);
    }
    if (fields) HdlArrayFree(fields);
}

bool IsFixed(const PARAMFORMAT& f) noexcept
{
    return f.fileType == PFTYPE_FIXEDWIDTH || f.fileType == PFTYPE_FIXEDLENGTH;
}

int16_t DefaultWidth(int16_t pficNumber, int16_t dataType, uint16_t fieldId)
{
    PCHPENTRY e{};
    return pfmt::FindEntry(pficNumber, dataType, fieldId, &e) ? e.defaultWidth : int16_t(0);
}

// The whole file of a description: its bytes, lengths of 0 stored as the
// default width in fixed formats.
std::vector<uint8_t> FileImage(int16_t pficNumber, const PARAMFORMAT& format)
{
    std::vector<uint8_t> out(reinterpret_cast<const uint8_t*>(&format),
                             reinterpret_cast<const uint8_t*>(&format) + kParamFormatStored);
    Put(out, uint32_t(0));
    std::vector<PARAMFIELD> fields = pfmt::Fields(format);
    Put(out, static_cast<uint32_t>(fields.size()));
    for (const PARAMFIELD& f : fields) {
        PARAMFIELDFILE stored{f.fieldId, f.length, f.position, f.table ? 1u : 0u};
        if (stored.length == 0 && IsFixed(format))
            stored.length = DefaultWidth(pficNumber, format.dataType, f.fieldId);
        Put(out, stored);
        if (!f.table) continue;
        long n = HdlArrayCount(f.table);
        if (n < 0) GXCore::ThrowFail(GXERR_HANDLE);
        Put(out, static_cast<uint32_t>(n));
        for (long i = 0; i < n; ++i) {
            char text[kParamTextSize] = {};
            Check(HdlArrayGet(f.table, i, text));
            out.insert(out.end(), text, text + kParamTextSize);
        }
    }
    return out;
}

} // namespace

namespace pfmt {

void Show(const GXCore::FAILINFO& fail) noexcept
{
    short code = fail.GetErreur();
    if (code == 0 || code == 1) return;
    MsgShow(nullptr, code, IDMT_PARAMFMT);
}

int16_t DataTypeCount(int16_t pficNumber)
{
    return S16(Load("PFIC", pficNumber), 0);
}

int16_t DataTypeAt(int16_t pficNumber, int16_t index)
{
    Bytes b = Load("PFIC", pficNumber);
    if (index < 0 || index >= S16(b, 0)) GXCore::ThrowFail(GXERR_SUBSCRIPT);
    return S16(b, 2 + 2 * DWORD(index));
}

PCHPHEADER Header(int16_t dataType)
{
    Bytes b = Load("PCHP", dataType);
    PCHPHEADER h{};
    if (b.size < 6) GXCore::ThrowFail(GXERR_NOMEMORY);
    memcpy(&h, b.p, b.size < sizeof h ? b.size : sizeof h);
    return h;
}

PCHPENTRY Entry(int16_t dataType, int16_t index)
{
    Bytes b = Load("PCHP", dataType);
    DWORD at = 6 + DWORD(index) * sizeof(PCHPENTRY);
    if (index < 0 || at + sizeof(PCHPENTRY) > b.size) GXCore::ThrowFail(GXERR_NOMEMORY);
    PCHPENTRY e{};
    memcpy(&e, b.p + at, sizeof e);
    return e;
}

bool FindEntry(int16_t pficNumber, int16_t dataType, uint16_t fieldId, PCHPENTRY* out)
{
    bool listed = false;
    for (int16_t i = 0, n = DataTypeCount(pficNumber); i < n && !listed; ++i)
        listed = DataTypeAt(pficNumber, i) == dataType;
    if (!listed) return false;
    for (int16_t i = 0, n = Header(dataType).count; i < n; ++i) {
        PCHPENTRY e = Entry(dataType, i);
        if (e.fieldId != fieldId) continue;
        *out = e;
        return true;
    }
    return false;
}

ENUMENTRY EnumEntry(int16_t enumNumber, int16_t index)
{
    Bytes b = Load("ENUM", enumNumber);
    DWORD at = 2 + DWORD(index) * sizeof(ENUMENTRY);
    if (index < 0 || at + sizeof(ENUMENTRY) > b.size) GXCore::ThrowFail(GXERR_NOMEMORY);
    ENUMENTRY e{};
    memcpy(&e, b.p + at, sizeof e);
    return e;
}

std::string FieldName(const PCHPENTRY& entry)
{
    char name[kResTextSize] = {};
    ResGetIndString(nullptr, static_cast<uint16_t>(entry.nameList), static_cast<uint16_t>(entry.nameIndex),
                    name);
    return name;
}

LRESULT HostAsk(WPARAM request, void* block) noexcept
{
    HWND main = ModGetMainWindow();
    return main ? SendMessageA(main, GXM_PARAMFMTREQ, request, reinterpret_cast<LPARAM>(block)) : 0;
}

std::vector<PARAMFIELD> Fields(const PARAMFORMAT& format)
{
    std::vector<PARAMFIELD> out;
    if (!format.fields) return out;
    long n = HdlArrayCount(format.fields);
    if (n < 0) GXCore::ThrowFail(GXERR_HANDLE);
    out.resize(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) Check(HdlArrayGet(format.fields, i, &out[static_cast<size_t>(i)]));
    return out;
}

} // namespace pfmt

int16_t PficGetDataType(int16_t pficNumber, int16_t index) noexcept
{
    int16_t type = 0;
    pfmt::Shown([&] { type = pfmt::DataTypeAt(pficNumber, index); });
    return type;
}

void PchpGetHeader(int16_t dataType, PCHPHEADER* out) noexcept
{
    pfmt::Shown([&] { *out = pfmt::Header(dataType); });
}

void PchpGetEntry(int16_t dataType, int16_t index, PCHPENTRY* out) noexcept
{
    pfmt::Shown([&] { *out = pfmt::Entry(dataType, index); });
}

void PchpFindEntry(int16_t dataType, uint16_t fieldId, PCHPENTRY* out) noexcept
{
    pfmt::Shown([&] {
        for (int16_t i = 0, n = pfmt::Header(dataType).count; i < n; ++i) {
            PCHPENTRY e = pfmt::Entry(dataType, i);
            if (e.fieldId != fieldId) continue;
            *out = e;
            return;
        }
    });
}

void FmtFindFieldDesc(int16_t pficNumber, int16_t dataType, uint16_t fieldId, PCHPENTRY* out) noexcept
{
    pfmt::Shown([&] {
        PCHPENTRY e{};
        if (pfmt::FindEntry(pficNumber, dataType, fieldId, &e)) *out = e;
    });
}

void EnumGetEntry(int16_t enumNumber, int16_t index, ENUMENTRY* out) noexcept
{
    pfmt::Shown([&] { *out = pfmt::EnumEntry(enumNumber, index); });
}

namespace {

// The image sizes of the entries before the first of that id (all of them
// when whole).
int16_t ImageSizesBefore(int16_t pficNumber, int16_t dataType, uint16_t fieldId, bool whole) noexcept
{
    int16_t offset = 0;
    pfmt::Shown([&] {
        bool listed = false;
        for (int16_t i = 0, n = pfmt::DataTypeCount(pficNumber); i < n && !listed; ++i)
            listed = pfmt::DataTypeAt(pficNumber, i) == dataType;
        if (!listed) return;
        int sum = 0;
        for (int16_t i = 0, n = pfmt::Header(dataType).count; i < n; ++i) {
            PCHPENTRY e = pfmt::Entry(dataType, i);
            if (!whole && e.fieldId == fieldId) break;
            sum += e.imageSize;
        }
        offset = static_cast<int16_t>(sum);
    });
    return offset;
}

} // namespace

int16_t FmtRecordSize(int16_t pficNumber, int16_t dataType) noexcept
{
    return ImageSizesBefore(pficNumber, dataType, 0, true);
}

int16_t FmtFieldOffset(int16_t pficNumber, int16_t dataType, uint16_t fieldId) noexcept
{
    return ImageSizesBefore(pficNumber, dataType, fieldId, false);
}

HDLARRAY FmtNewCorrespondence(int16_t enumNumber, int16_t valueList) noexcept
{
    if (enumNumber == 0) return nullptr;
    HDLARRAY table = nullptr;
    short rc = pfmt::Shown([&] {
        DWORD size = 0;
        HGLOBAL h = ResLoadSearchedEx("ENUM", static_cast<UINT>(static_cast<uint16_t>(enumNumber)), &size);
        if (!h || size < 2) GXCore::ThrowFail(GXERR_NOMEMORY);
        int16_t count = 0;
        memcpy(&count, LockResource(h), 2);
        table = HdlArrayNew(kParamTextSize, 0);
        if (!table) GXCore::ThrowFail(GXERR_NOMEMORY);
        for (int16_t i = 0; i < count; ++i) {
            ENUMENTRY e = pfmt::EnumEntry(enumNumber, i);
            char text[kResTextSize] = {};
            ResGetIndString(nullptr, static_cast<uint16_t>(valueList), static_cast<uint16_t>(e.textIndex),
                            text);
            char element[kParamTextSize] = {};
            lstrcpynA(element, text, sizeof element);
            Check(HdlArrayAppend(&table, element));
        }
    });
    if (rc && table) {
        HdlArrayFree(table);
        table = nullptr;
    }
    return table;
}

int16_t FmtFieldsTotalLength(int16_t pficNumber, const PARAMFORMAT* format) noexcept
{
    int total = 0;
    pfmt::Shown([&] {
        for (const PARAMFIELD& f : pfmt::Fields(*format))
            total += f.length == 0 && IsFixed(*format) ? DefaultWidth(pficNumber, format->dataType, f.fieldId)
                                                       : f.length;
    });
    return static_cast<int16_t>(total);
}

void FmtComputePositions(int16_t pficNumber, PARAMFORMAT* format) noexcept
{
    pfmt::Shown([&] {
        int16_t column = 1;
        long i = 0;
        for (PARAMFIELD f : pfmt::Fields(*format)) {
            if (IsFixed(*format)) {
                if (f.length == 0) f.length = DefaultWidth(pficNumber, format->dataType, f.fieldId);
                f.position = column;
                column = static_cast<int16_t>(column + f.length);
            } else {
                f.length = f.position = 0;
            }
            Check(HdlArraySet(format->fields, i++, &f));
        }
    });
}

short FmtCheckIdentity(const PARAMFORMAT* format) noexcept
{
    if (format->creator != static_cast<uint32_t>(pfmt::HostAsk(PFREQ_CREATOR, nullptr)))
        return GXERR_BADFORMAT;
    if (format->hostVersion != static_cast<uint32_t>(pfmt::HostAsk(PFREQ_VERSION, nullptr)) ||
        format->fileVersion != PARAMFMT_FILEVERSION)
        return PFMSG_VERSION;
    return 0;
}

short FmtNewFormat(int16_t pficNumber, const char* path, PARAMFORMAT* format) noexcept
{
    return GXCore::Boundary([&] {
        PARAMFORMAT f{};
        f.creator = static_cast<uint32_t>(pfmt::HostAsk(PFREQ_CREATOR, nullptr));
        f.hostVersion = static_cast<uint32_t>(pfmt::HostAsk(PFREQ_VERSION, nullptr));
        f.fileVersion = PARAMFMT_FILEVERSION;
        char name[VXFILE_MAXPATH] = {};
        if (FileGetDisplayName(path, name) != 0) lstrcpynA(name, path, sizeof name);
        if (char* dot = strrchr(name, '.')) *dot = '\0';
        lstrcpynA(f.title, name, sizeof f.title);
        f.dataType = pfmt::DataTypeAt(pficNumber, 0);
        f.fileType = PFTYPE_FIXEDWIDTH;
        f.fieldDelimiter[0] = '\t';
        f.recordDelimiter[0] = '\n';
        f.origin = PFORIGIN_WINDOWS;
        f.decimals = 2;
        f.decimalSep[0] = ',';
        f.justification = PFJUSTIFY_RIGHT;
        f.fillChar[0] = ' ';
        f.recordStart = 1;
        f.headerKind = PFHEADER_NONE;
        *format = f;
    });
}

short FmtFileCreate(int16_t pficNumber, const char* path) noexcept
{
    bool created = false;
    HANDLE file = nullptr;
    short rc = GXCore::Boundary([&] {
        PARAMFORMAT f{};
        Check(FmtNewFormat(pficNumber, path, &f));
        Check(FileCreate(path, 0, 0));
        created = true;
        Check(FileOpen(path, &file, FILEOPEN_EXCLUSIVE));
        std::vector<uint8_t> image = FileImage(pficNumber, f);
        DWORD done = 0;
        Check(FileWrite(file, image.data(), static_cast<DWORD>(image.size()), &done));
        HANDLE h = file;
        file = nullptr;
        Check(FileClose(h));
    });
    if (rc) {
        if (file) FileClose(file);
        if (created) FileDelete(path);
    }
    return rc;
}

short FmtFileRead(HANDLE file, PARAMFORMAT* format) noexcept
{
    HDLARRAY fields = nullptr;
    short rc = GXCore::Boundary([&]() -> short {
        Check(FileSetPos(file, FILE_BEGIN, 0));
        uint8_t head[kParamFormatFileSize] = {};
        ReadExact(file, head, sizeof head);
        PARAMFORMAT f{};
        memcpy(&f, head, kParamFormatStored);
        f.fields = nullptr;
        *format = f;
        if (short identity = FmtCheckIdentity(&f)) return identity;
        uint32_t count = 0;
        ReadExact(file, &count, sizeof count);
        fields = HdlArrayNew(sizeof(PARAMFIELD), 0);
        if (!fields) GXCore::ThrowFail(GXERR_NOMEMORY);
        for (uint32_t i = 0; i < count; ++i) {
            PARAMFIELDFILE stored{};
            ReadExact(file, &stored, sizeof stored);
            PARAMFIELD field{stored.fieldId, stored.length, stored.position, nullptr};
            if (stored.hasTable) {
                uint32_t texts = 0;
                ReadExact(file, &texts, sizeof texts);
                field.table = HdlArrayNew(kParamTextSize, 0);
                if (!field.table) GXCore::ThrowFail(GXERR_NOMEMORY);
                // In the list at once, so that a failure below frees it.
                Check(HdlArrayAppend(&fields, &field));
                for (uint32_t t = 0; t < texts; ++t) {
                    char text[kParamTextSize] = {};
                    ReadExact(file, text, sizeof text);
                    text[kParamTextSize - 1] = '\0';
                    Check(HdlArrayAppend(&field.table, text));
                    Check(HdlArraySet(fields, HdlArrayCount(fields) - 1, &field));
                }
            } else {
                Check(HdlArrayAppend(&fields, &field));
            }
        }
        format->fields = fields;
        return 0;
    });
    if (rc && fields) {
        FreeFieldList(fields);
        format->fields = nullptr;
    }
    return rc;
}

short FmtFileWrite(int16_t pficNumber, HANDLE file, PARAMFORMAT* format) noexcept
{
    return pfmt::Shown([&] {
        std::vector<uint8_t> image = FileImage(pficNumber, *format);
        // The previous contents, put back when the new ones cannot all be
        // written: the file never holds half a format.
        DWORD oldSize = 0;
        Check(FileSetPosEOF(file, &oldSize));
        std::vector<uint8_t> old(oldSize);
        Check(FileSetPos(file, FILE_BEGIN, 0));
        if (oldSize) ReadExact(file, old.data(), oldSize);
        Check(FileSetPos(file, FILE_BEGIN, 0));
        DWORD done = 0;
        short rc = FileWrite(file, image.data(), static_cast<DWORD>(image.size()), &done);
        if (!rc) rc = FileSetEOF(file, static_cast<DWORD>(image.size()));
        if (!rc) rc = FileFlush(file);
        if (!rc) return;
        if (FileSetPos(file, FILE_BEGIN, 0) == 0 &&
            (oldSize == 0 || FileWrite(file, old.data(), oldSize, &done) == 0))
            FileSetEOF(file, oldSize);
        GXCore::ThrowFail(rc);
    });
}

void FmtFreeFields(PARAMFORMAT* format) noexcept
{
    FreeFieldList(format->fields);
    format->fields = nullptr;
}
