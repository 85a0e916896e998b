// Parameterised files written from the host's record images, the state the
// writer shares with the reader, and the dialogs that choose the files.
#include <cstring>

#include "db/paramfmt/paramfmt_internal.h"
#include "gxcore/convert.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/restext.h"
#include "gxtk/files/filedlg.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/numformat.h"
#include "gxtk/window/windesk.h"
#include "vodex/files/vxfile.h"

using namespace GXCore::ErrCodes;

namespace {

FMTSTATE State{};

constexpr double kSampleNumber = 99999999999999.98;
constexpr int kLineChars = 255;

void Check(short rc)
{
    if (rc) GXCore::ThrowFail(rc);
}

bool IsFixed(const PARAMFORMAT& f) noexcept
{
    return f.fileType == PFTYPE_FIXEDWIDTH || f.fileType == PFTYPE_FIXEDLENGTH;
}

bool IsRealKind(int16_t kind) noexcept
{
    return kind == 1 || kind == 8 || (kind >= 11 && kind <= 50);
}

void WriteBytes(const std::string& bytes)
{
    if (bytes.empty()) return;
    DWORD done = 0;
    Check(FileWrite(State.file, bytes.data(), static_cast<DWORD>(bytes.size()), &done));
}

// One value: converted for the origin; exactly width bytes in fixed files.
void WriteValue(std::string text, int width)
{
    const PARAMFORMAT& f = State.format;
    if (f.origin == PFORIGIN_MSDOS && !text.empty()) {
        CharToOemBuffA(text.data(), text.data(), static_cast<DWORD>(text.size()));
    } else if (f.origin == PFORIGIN_MACOS) {
        for (char& c : text) CvtSetChar(&c);
    }
    if (IsFixed(f)) text.resize(width > 0 ? static_cast<size_t>(width) : 0, ' ');
    WriteBytes(text);
}

void WriteRecordEnd()
{
    const PARAMFORMAT& f = State.format;
    if (f.fileType == PFTYPE_FIXEDLENGTH) return;
    char d = f.recordDelimiter[0];
    WriteBytes(d == '\n' && f.origin != PFORIGIN_MACOS ? std::string("\r\n") : std::string(1, d));
}

void WriteFieldDelimiter()
{
    if (State.format.fileType == PFTYPE_DELIMITED) WriteBytes(std::string(1, State.format.fieldDelimiter[0]));
}

std::string Format(const std::string& picture, const void* value, short kind)
{
    char out[kNumTextSize] = {};
    NumFormat(picture.c_str(), value, kind, out);
    return out;
}

std::string TableText(HDLARRAY table, long index)
{
    char text[kParamTextSize] = {};
    if (!table || index < 0 || index >= HdlArrayCount(table) || HdlArrayGet(table, index, text) != 0)
        return "";
    text[kParamTextSize - 1] = '\0';
    return text;
}

std::string CompanyName()
{
    char name[kNumTextSize] = {};
    pfmt::HostAsk(PFREQ_COMPANY, name);
    name[sizeof name - 1] = '\0';
    return name;
}

// A number placed in a fixed field: fill characters, the text at the
// justified end, cut to the width.
std::string Justified(const std::string& number, int width)
{
    const PARAMFORMAT& f = State.format;
    if (!IsFixed(f)) return number;
    size_t w = width > 0 ? static_cast<size_t>(width) : 0;
    if (number.size() >= w) return number.substr(0, w);
    std::string fill(w - number.size(), f.fillChar[0] ? f.fillChar[0] : ' ');
    return f.justification == PFJUSTIFY_LEFT ? number + fill : fill + number;
}

std::string ValueText(const PARAMFIELD& field, const PCHPENTRY& e, const uint8_t* value)
{
    const PARAMFORMAT& f = State.format;
    if (field.fieldId == PARAMFIELD_FILLER) return "";
    switch (e.kind) {
    case 0: {
        int32_t v = 0;
        memcpy(&v, value, sizeof v);
        return std::to_string(v);
    }
    case 3: {
        PACKEDDATE d = 0;
        memcpy(&d, value, sizeof d);
        return d ? Format(pfmt::DatePicture(field), &d, kValuePackedDate) : "";
    }
    case 4: {
        int16_t v = 0;
        memcpy(&v, value, sizeof v);
        return field.table ? TableText(field.table, v) : std::to_string(v);
    }
    case 7: {
        size_t n = e.imageSize > 0 ? static_cast<size_t>(e.imageSize) : 0;
        if (n > kLineChars) n = kLineChars;
        return std::string(reinterpret_cast<const char*>(value),
                           strnlen(reinterpret_cast<const char*>(value), n));
    }
    case 5: {
        double v = 0;
        memcpy(&v, value, sizeof v);
        return Justified(Format(pfmt::AmountPicture(f), &v, kValueReal), field.length);
    }
    default:
        if (!IsRealKind(e.kind)) return "";
        double v = 0;
        memcpy(&v, value, sizeof v);
        return Justified(Format(pfmt::RealPicture(f, e.kind), &v, kValueReal), field.length);
    }
}

void WriteRecord(const uint8_t* image)
{
    const PARAMFORMAT& f = State.format;
    std::vector<PARAMFIELD> fields = pfmt::Fields(f);
    for (size_t i = 0; i < fields.size(); ++i) {
        const PARAMFIELD& field = fields[i];
        PCHPENTRY e{};
        std::string text;
        bool known = pfmt::FindEntry(State.pficNumber, f.dataType, field.fieldId, &e);
        // A length of 0 in a fixed format stands for the default width.
        PARAMFIELD sized = field;
        if (sized.length == 0 && known) sized.length = e.defaultWidth;
        if (field.fieldId != PARAMFIELD_FILLER && known) {
            int16_t at = FmtFieldOffset(State.pficNumber, f.dataType, field.fieldId);
            text = ValueText(sized, e, image + at);
        }
        WriteValue(text, sized.length);
        if (i + 1 < fields.size()) WriteFieldDelimiter();
    }
    WriteRecordEnd();
}

std::string Sample(const PARAMFIELD& field, const PCHPENTRY& e, size_t index, int width)
{
    const PARAMFORMAT& f = State.format;
    size_t w = width > 0 ? static_cast<size_t>(width) : 0;
    switch (e.kind) {
    case 0:
    case 4:
        return std::string(w, '9');
    case 7: {
        std::string s(w, index % 2 ? 'A' : 'B');
        if (e.editOptions & PFOPT_DIGITPREFIX) s.replace(0, w < 3 ? w : 3, std::string(w < 3 ? w : 3, '9'));
        return s;
    }
    case 3: {
        PACKEDDATE today = DateToday(nullptr, nullptr);
        return Format(pfmt::DatePicture(field), &today, kValuePackedDate);
    }
    case 5:
        return Format(pfmt::AmountPicture(f), &kSampleNumber, kValueReal);
    default:
        return IsRealKind(e.kind) ? Format(pfmt::RealPicture(f, e.kind), &kSampleNumber, kValueReal) : "";
    }
}

void WriteTestRecord(int names)
{
    const PARAMFORMAT& f = State.format;
    std::vector<PARAMFIELD> fields = pfmt::Fields(f);
    for (size_t i = 0; i < fields.size(); ++i) {
        const PARAMFIELD& field = fields[i];
        PCHPENTRY e{};
        e.kind = 2;
        pfmt::FindEntry(State.pficNumber, f.dataType, field.fieldId, &e);
        int width = field.length ? field.length : e.defaultWidth;
        std::string text = names ? pfmt::FieldName(e) : Sample(field, e, i, width);
        if (width >= 0 && text.size() > static_cast<size_t>(width)) text.resize(static_cast<size_t>(width));
        WriteValue(text, width);
        if (i + 1 < fields.size()) WriteFieldDelimiter();
    }
    WriteRecordEnd();
}

// The header text with its codes expanded; false once "@T" wrote the names
// line in its place.
bool ExpandHeader(const char* dataPath, std::string* line)
{
    const PARAMFORMAT& f = State.format;
    std::string out;
    const char* t = f.headerText;
    size_t n = strnlen(t, kParamHeaderSize - 1);
    for (size_t i = 0; i < n; ++i) {
        if (t[i] != '@' || i + 1 >= n) {
            out += t[i];
            continue;
        }
        char code = t[++i];
        if (code == 'D') {
            PACKEDDATE today = DateToday(nullptr, nullptr);
            out += Format(NumStdPicture(kValuePackedDate), &today, kValuePackedDate);
        } else if (code == 'H') {
            TIMEOFDAY now{};
            DateToday(nullptr, &now);
            out += Format(NumStdPicture(kValueTime), &now, kValueTime);
        } else if (code == 'N') {
            const char* name = dataPath ? dataPath : "";
            for (const char* p = name; *p; ++p)
                if (*p == '\\' || *p == ':') name = p + 1;
            out += name;
        } else if (code == 'R') {
            out += CompanyName();
            out += f.recordDelimiter[0];
        } else if (code == 'T') {
            WriteTestRecord(1);
            return false;
        } else {
            out += '@';
            out += code;
        }
    }
    if (out.size() > kLineChars) out.resize(kLineChars);
    *line = out;
    return true;
}

void WriteHeaderLines(const char* dataPath)
{
    const PARAMFORMAT& f = State.format;
    if (f.recordStart <= 1) return;
    int width = f.fileType == PFTYPE_FIXEDWIDTH    ? FmtFieldsTotalLength(State.pficNumber, &f)
                : f.fileType == PFTYPE_FIXEDLENGTH ? f.recordLength
                                                   : 256;
    int lines = f.recordStart - 1;
    if (f.headerKind == PFHEADER_COMPANY || f.headerKind == PFHEADER_TEXT) {
        std::string line;
        bool write = true;
        if (f.headerKind == PFHEADER_COMPANY)
            line = CompanyName();
        else
            write = ExpandHeader(dataPath, &line);
        if (write) {
            WriteValue(line, width);
            WriteRecordEnd();
        }
        --lines;
    }
    for (; lines > 0; --lines) {
        WriteValue("", width);
        WriteRecordEnd();
    }
}

void CloseData() noexcept
{
    if (State.open && State.file) FileClose(State.file);
    State.file = nullptr;
    State.open = 0;
}

std::string Text(unsigned short id)
{
    char text[kResTextSize] = {};
    ResGetString(id, text);
    return text;
}

} // namespace

namespace pfmt {

std::string DatePicture(const PARAMFIELD& field)
{
    std::string picture = TableText(field.table, 0);
    return field.table && HdlArrayCount(field.table) > 0 ? picture : std::string("jjmmaa");
}

std::string AmountPicture(const PARAMFORMAT& format)
{
    char picture[kPictureSize] = {};
    std::string p =
        format.thousandsSep[0] ? std::string("#") + format.thousandsSep[0] + "##0" : std::string("0");
    p += format.decimalSep[0] ? format.decimalSep[0] : ',';
    p += "00";
    lstrcpynA(picture, p.c_str(), sizeof picture);
    PictureSetDecimals(picture, format.decimals);
    return picture;
}

std::string RealPicture(const PARAMFORMAT& format, int16_t kind)
{
    char picture[kPictureSize] = {};
    picture[0] = '0';
    picture[1] = format.decimalSep[0] ? format.decimalSep[0] : ',';
    picture[2] = picture[3] = '0';
    const char* standard = kind == 50 ? nullptr : NumStdPicture(kind);
    PictureSetDecimals(picture, kind == 50 ? 6 : standard ? PictureGetDecimals(standard) : 0);
    return picture;
}

// One dialog of the formats: 1 chosen, 0 cancelled or failed (shown by the
// dialog's code).
int Choose(BOOL save, uint16_t templateId, unsigned short title, unsigned short filterName,
           const char* pattern, char* path) noexcept
{
    char chosen[kFileDlgPath] = {};
    lstrcpynA(chosen, pattern, sizeof chosen);
    std::string t = Text(title), name = Text(filterName);
    int rc = FileDlgRun(nullptr, templateId, nullptr, save, FALSE, t.c_str(), nullptr, chosen, nullptr,
                        name.c_str(), nullptr, nullptr);
    if (rc != 1) return 0;
    lstrcpynA(path, chosen, kFileDlgPath);
    return 1;
}

int ChooseFormat(char* formatPath) noexcept
{
    char extension[kFileDlgPath] = {};
    HostAsk(PFREQ_EXTENSION, extension);
    extension[sizeof extension - 1] = '\0';
    std::string pattern = std::string("*.") + extension;
    return Choose(FALSE, IDD_FILEOPEN, IDS_PFOPENFORMAT, IDS_PFFORMATFILTER, pattern.c_str(), formatPath);
}

} // namespace pfmt

FMTSTATE* FmtGetState() noexcept
{
    return &State;
}

void FmtCloseCurrent() noexcept
{
    FmtFreeFields(&State.format);
    CloseData();
}

int FmtCloseFormatWindows() noexcept
{
    return WinCloseAll(IDD_PARAMFMT, TRUE);
}

int FmtChooseExportFiles(char* formatPath, char* outputPath) noexcept
{
    if (formatPath && !pfmt::ChooseFormat(formatPath)) return 0;
    return pfmt::Choose(TRUE, IDD_FILESAVEBARE, IDS_PFCREATEEXPORT, IDS_PFTEXTFILTER, "*.txt", outputPath);
}

int FmtOpenExport(int16_t* dataType, const char* formatPath, const char* outputPath) noexcept
{
    HANDLE formatFile = nullptr;
    bool created = false;
    GXCore::FAILINFO fail;
    short rc = GXCore::Boundary(fail, [&] {
        if (formatPath) {
            if (!FmtCloseFormatWindows()) GXCore::ThrowFail(1);
            State.format = PARAMFORMAT{};
            Check(FileOpen(formatPath, &formatFile, FILEOPEN_READONLY));
            Check(FmtFileRead(formatFile, &State.format));
            HANDLE h = formatFile;
            formatFile = nullptr;
            Check(FileClose(h));
        }
        if (*dataType && *dataType != State.format.dataType) GXCore::ThrowFail(GXERR_BADFORMAT);
        Check(FileCreate(outputPath, 0, 0));
        created = true;
        Check(FileOpen(outputPath, &State.file, FILEOPEN_EXCLUSIVE));
        State.open = 1;
        *dataType = State.format.dataType;
    });
    if (!rc) return 1;
    if (formatFile) FileClose(formatFile);
    if (formatPath)
        FmtCloseCurrent();
    else
        CloseData();
    if (created) FileDelete(outputPath);
    pfmt::Show(fail);
    return 0;
}

short FmtWriteHeaderLines(const char* dataPath) noexcept
{
    return GXCore::Boundary([&] { WriteHeaderLines(dataPath); });
}

short FmtWriteRecord(const void* image) noexcept
{
    return GXCore::Boundary([&] { WriteRecord(static_cast<const uint8_t*>(image)); });
}

void FmtWriteTestRecord(int names) noexcept
{
    pfmt::Shown([&] { WriteTestRecord(names); });
}
