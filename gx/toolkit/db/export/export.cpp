// List export files: values written one at a time into a text, Sylk, HTML
// or tab-separated file, or handed to the workbook.
//
// Kept true:
// 1. The export is open from a successful ExportBegin or ExportReopen to
//    ExportEnd, which always closes it; while open, file holds the file
//    (for the workbook format the program is held by the automation side).
// 2. Every line written ends with CR LF. A line made from one of the
//    format strings holds at most 255 characters; longer ones are cut.
// 3. HTML: htmlRow is the row of the last "<TR>" written and htmlColumn
//    the last column written in it, 1 before any.
// 4. Text files ("#FIN" closed) end with exactly one "#FIN" line when
//    finished; a reopened one loses that line and gets it back at the end.
#include "gxtk/db/export/export.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <windows.h>

#include "gxcore/boundary.h"
#include "gxcore/convert.h"
#include "gxtk/automation/excel.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/ids.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/textcheck.h"
#include "vodex/files/vxfile.h"

using namespace GXCore::ErrCodes;

namespace {

struct EXPORTSTATE {
    bool open = false;
    EXPORTFORMAT format = 0;
    HANDLE file = nullptr;
    char path[VXFILE_MAXPATH] = {};
    short htmlColumn = 1;
    short htmlRow = 1;
};
EXPORTSTATE g_export;

constexpr size_t kLineMax = 255;
// The Sylk ID record holds 127 characters, "ID;P " included; the HTML title
// line 255, "<TITLE>\"" and "\"</TITLE>" included.
constexpr size_t kSylkTitleMax = 122;
constexpr size_t kHtmlTitleMax = 238;
constexpr size_t kHtmlCellMax = 254;
constexpr size_t kSylkTextMax = 255;

const char kLineEnd[] = "\r\n";

std::string Res(unsigned short id)
{
    char text[kResTextSize];
    return ResGetString(id, text);
}

// The format string id with its "%s" places taken by the texts in turn,
// cut to one line.
std::string Line(unsigned short id, std::initializer_list<std::string> texts = {})
{
    std::string format = Res(id), line;
    auto next = texts.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            if (next != texts.end()) line += *next++;
            ++i;
        } else {
            line += format[i];
        }
    }
    if (line.size() > kLineMax) line.resize(kLineMax);
    return line;
}

void Write(const std::string& bytes)
{
    if (bytes.empty()) return;
    DWORD written = 0;
    FailOSErr(FileWrite(g_export.file, bytes.data(), static_cast<DWORD>(bytes.size()), &written));
}

void WriteLine(const std::string& text)
{
    Write(text + kLineEnd);
}

bool IsTextKind(EXPORTVALUEKIND kind)
{
    return kind == EXPORTVALUE_TEXT || kind == EXPORTVALUE_TEXT2 || kind == EXPORTVALUE_RAWTEXT;
}

bool IsIntegerKind(EXPORTVALUEKIND kind)
{
    return kind == EXPORTVALUE_LONG || kind == EXPORTVALUE_SHORT;
}

bool IsTimeKind(EXPORTVALUEKIND kind)
{
    return kind == EXPORTVALUE_TIME || kind == EXPORTVALUE_TIME2;
}

bool IsDateKind(EXPORTVALUEKIND kind)
{
    return kind == EXPORTVALUE_DATE || kind == EXPORTVALUE_LONGDATE;
}

// Digits with the given decimal separator, no grouping.
std::string RealText(double value, int decimals, char separator)
{
    char picture[kPictureSize] = "0";
    if (decimals > 0) {
        decimals = decimals > kPictureSize - 3 ? kPictureSize - 3 : decimals;
        picture[1] = separator;
        memset(picture + 2, '0', decimals);
        picture[2 + decimals] = '\0';
    }
    char out[kNumTextSize];
    return NumFormat(picture, &value, kValueReal, out);
}

char LocaleDecimal()
{
    const LOCALESETTINGS* locale = LocaleGetSettings();
    return locale && locale->decimalSep ? locale->decimalSep : '.';
}

// The text of a value of any kind but a text; an empty text for a zero date.
std::string ValueText(const void* value, EXPORTVALUEKIND kind, char separator)
{
    char out[kNumTextSize];
    switch (kind) {
    case EXPORTVALUE_LONG:
        return std::to_string(*static_cast<const int32_t*>(value));
    case EXPORTVALUE_SHORT:
        return std::to_string(*static_cast<const short*>(value));
    case EXPORTVALUE_DATE:
        if (*static_cast<const PACKEDDATE*>(value) == 0) return "";
        return NumFormat(Res(IDS_EXPORT_DATEPICT).c_str(), value, kValuePackedDate, out);
    case EXPORTVALUE_LONGDATE:
        if (*static_cast<const LONGDATE*>(value) == 0) return "";
        return NumFormat(Res(IDS_EXPORT_LDATEPICT).c_str(), value, kValueLongDate, out);
    case EXPORTVALUE_TIME:
    case EXPORTVALUE_TIME2:
        return NumFormat(Res(IDS_EXPORT_TIMEPICT).c_str(), value, kValueTime, out);
    default:
        return RealText(*static_cast<const double*>(value), ExportKindDecimals(kind), separator);
    }
}

std::string OemText(const char* text)
{
    std::string oem = text;
    if (!oem.empty()) CvtCStrCOEM(&oem[0]);
    return oem;
}

// Formats 0, 1 and 6: one value per line.
void WriteTextLine(const void* value, EXPORTVALUEKIND kind, bool toOem)
{
    if (!IsTextKind(kind)) return WriteLine(ValueText(value, kind, LocaleDecimal()));
    const char* raw = static_cast<const char*>(value);
    std::string text = toOem ? OemText(raw) : std::string(raw);
    if (kind == EXPORTVALUE_RAWTEXT) return WriteLine(text);
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\r')
            escaped += "\\n";
        else if (c == '#')
            escaped += "\\#";
        else if (c == '\\')
            escaped += "\\\\";
        else
            escaped += c;
    }
    WriteLine(escaped);
}

// Format 5: the value and a TAB, or CR LF at the end of the row.
void WriteTabField(const void* value, EXPORTVALUEKIND kind, bool endOfRow)
{
    std::string field;
    if (!IsTextKind(kind)) {
        field = ValueText(value, kind, LocaleDecimal());
    } else {
        std::string text = OemText(static_cast<const char*>(value));
        if (kind == EXPORTVALUE_RAWTEXT) {
            field = text;
        } else {
            for (char c : text) {
                if (c == '\t')
                    field += "\\t";
                else if (c == '\r')
                    field += "\\n";
                else if (c == '\\')
                    field += "\\\\";
                else
                    field += c;
            }
        }
    }
    Write(field + (endOfRow ? kLineEnd : "\t"));
}

// Sylk texts: ';' doubled, a carriage return as a space, the French
// lower-case accented letters as escape sequences (Windows code page).
std::string SylkChars(const std::string& text)
{
    static const struct {
        unsigned char c;
        char sequence[4];
    } kAccents[] = {
        {224, {'\x1B', 'N', 'A', 'a'}}, {226, {'\x1B', 'N', 'C', 'a'}}, {231, {'\x1B', 'N', 'K', 'c'}},
        {232, {'\x1B', 'N', 'A', 'e'}}, {233, {'\x1B', 'N', 'B', 'e'}}, {234, {'\x1B', 'N', 'C', 'e'}},
        {238, {'\x1B', 'N', 'C', 'i'}}, {239, {'\x1B', 'N', 'H', 'i'}}, {244, {'\x1B', 'N', 'C', 'o'}},
        {249, {'\x1B', 'N', 'A', 'u'}}, {251, {'\x1B', 'N', 'C', 'u'}},
    };
    std::string out;
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\r') {
            out += ' ';
            continue;
        }
        if (c == ';') {
            out += ";;";
            continue;
        }
        bool replaced = false;
        for (const auto& a : kAccents) {
            if (a.c == c) {
                out.append(a.sequence, 4);
                replaced = true;
                break;
            }
        }
        if (!replaced) out += ch;
    }
    return out;
}

void WriteSylkText(const std::string& column, const std::string& row, const std::string& text)
{
    if (text.empty()) return;
    Write(Line(IDS_SYLK_TEXTCELL, {column, row}) + SylkChars(text.substr(0, kSylkTextMax)) + "\"" + kLineEnd);
}

void WriteSylkValue(const EXPORTCELLPOS& position, const void* value, EXPORTVALUEKIND kind)
{
    std::string column = std::to_string(position.column), row = std::to_string(position.row);
    if (IsTextKind(kind)) return WriteSylkText(column, row, static_cast<const char*>(value));
    if (IsTimeKind(kind)) return WriteSylkText(column, row, ValueText(value, kind, '.'));
    if (kind == EXPORTVALUE_DATE) {
        PACKEDDATE date = *static_cast<const PACKEDDATE*>(value);
        if (date == 0) return;
        Write(Line(IDS_SYLK_DATECELL, {column, row}) + kLineEnd +
              Line(IDS_SYLK_DAYNUMBER, {std::to_string(DateToDayNumber(date))}) + kLineEnd);
        return;
    }
    if (kind == EXPORTVALUE_LONGDATE) {
        LONGDATE date = *static_cast<const LONGDATE*>(value);
        if (date == 0) return;
        Write(Line(IDS_SYLK_LDATECELL, {column, row}) + kLineEnd +
              Line(IDS_SYLK_DAYNUMBER, {std::to_string(LDateToDayNumber(date))}) + kLineEnd);
        return;
    }
    WriteLine(Line(IDS_SYLK_NUMBERCELL, {column, row, ValueText(value, kind, '.')}));
}

// The text with each character as its HTML entity, cut before the first
// entity that would make it longer than max.
std::string HtmlText(const std::string& text, size_t max)
{
    std::string out;
    char entity[16];
    for (char c : text) {
        HtmlEntity(static_cast<unsigned char>(c), entity);
        size_t n = strlen(entity);
        if (out.size() + n > max) break;
        out += entity;
    }
    return out;
}

void WriteHtmlValue(const EXPORTCELLPOS& position, const void* value, EXPORTVALUEKIND kind)
{
    std::string cells;
    if (position.row != g_export.htmlRow) {
        cells += Res(IDS_HTML_ROWEND) + kLineEnd + Res(IDS_HTML_ROW) + kLineEnd;
        g_export.htmlRow = position.row;
        g_export.htmlColumn = 1;
    }
    for (int c = g_export.htmlColumn + 1; c < position.column; ++c)
        cells += Res(IDS_HTML_CELL) + Res(IDS_HTML_CELLEND) + kLineEnd;
    g_export.htmlColumn = position.column;
    bool number = !IsTextKind(kind) && !IsDateKind(kind) && !IsTimeKind(kind);
    std::string text =
        IsTextKind(kind) ? static_cast<const char*>(value) : ValueText(value, kind, LocaleDecimal());
    text = HtmlText(text, kHtmlCellMax);
    if (text.empty()) text = "&nbsp;";
    cells += Res(number ? IDS_HTML_CELLRIGHT : IDS_HTML_CELL) + text + Res(IDS_HTML_CELLEND) + kLineEnd;
    Write(cells);
}

void WriteSylkHeader(const char* title)
{
    std::string cut = std::string(title).substr(0, kSylkTitleMax);
    WriteLine(Line(IDS_SYLK_ID, {cut}));
    WriteLine(Res(IDS_SYLK_DATEPICTURE));
    WriteLine(Res(IDS_SYLK_LDATEPICTURE));
}

void WriteHtmlHeader(const char* title)
{
    for (unsigned short id : {IDS_HTML_DOCTYPE, IDS_HTML_HEAD}) WriteLine(Res(id));
    WriteLine(Line(IDS_HTML_TITLE, {HtmlText(title, kHtmlTitleMax)}));
    for (unsigned short id : {IDS_HTML_HEADEND, IDS_HTML_BODY, IDS_HTML_TABLE, IDS_HTML_ROW})
        WriteLine(Res(id));
}

void WriteTrailer()
{
    switch (g_export.format) {
    case EXPORTFORMAT_TEXTFIN:
        WriteLine(Res(IDS_EXPORT_FIN));
        break;
    case EXPORTFORMAT_SYLK:
        WriteLine("E");
        break;
    case EXPORTFORMAT_HTML:
        for (unsigned short id : {IDS_HTML_ROWEND, IDS_HTML_TABLEEND, IDS_HTML_BODYEND, IDS_HTML_END})
            WriteLine(Res(id));
        break;
    default:
        break;
    }
}

bool IsCellFormat(EXPORTFORMAT format)
{
    return format == EXPORTFORMAT_SYLK || format == EXPORTFORMAT_HTML || format == EXPORTFORMAT_WORKBOOK;
}

void KeepPath(const char* path)
{
    lstrcpynA(g_export.path, path, sizeof g_export.path);
}

// The final "#FIN" line of a finished text file is cut; a file without it
// is refused and left whole.
void CutFinLine(HANDLE file)
{
    std::string fin = Res(IDS_EXPORT_FIN) + kLineEnd;
    DWORD size = 0;
    FailOSErr(FileSetPosEOF(file, &size));
    if (size < fin.size()) GXCore::ThrowFail(GXERR_BADFORMAT);
    // One byte more when there is one: the line must start a line.
    DWORD tail = size > fin.size() ? static_cast<DWORD>(fin.size() + 1) : static_cast<DWORD>(fin.size());
    std::string bytes(tail, '\0');
    DWORD read = 0;
    FailOSErr(FileSetPos(file, FILE_BEGIN, size - tail));
    FailOSErr(FileRead(file, &bytes[0], tail, &read));
    if (bytes.compare(tail - fin.size(), fin.size(), fin) != 0 || (tail > fin.size() && bytes[0] != '\n'))
        GXCore::ThrowFail(GXERR_BADFORMAT);
    FailOSErr(FileSetEOF(file, size - static_cast<DWORD>(fin.size())));
}

} // namespace

int ExportKindDecimals(EXPORTVALUEKIND kind) noexcept
{
    switch (kind) {
    case EXPORTVALUE_REAL6:
        return 6;
    case EXPORTVALUE_AMOUNT:
        return EditGetDecimalsClass1();
    case EXPORTVALUE_AMOUNT2:
        return EditGetDecimalsClass2();
    case EXPORTVALUE_TIME2:
    case EXPORTVALUE_TEXT2:
    case EXPORTVALUE_RAWTEXT:
    case EXPORTVALUE_LONG:
    case EXPORTVALUE_DATE:
    case EXPORTVALUE_SHORT:
    case EXPORTVALUE_TIME:
    case EXPORTVALUE_TEXT:
    case EXPORTVALUE_LONGDATE:
        return -1;
    default: {
        const char* picture = NumStdPicture(kind);
        return picture ? PictureGetDecimals(picture) : -1;
    }
    }
}

short ExportBegin(const char* path, EXPORTFORMAT format, EXPORTCELLPOS* position, const char* title) noexcept
{
    return GXCore::Boundary([&] {
        if (!path) GXCore::ThrowFail(GXERR_SUBSCRIPT);
        if (!title) title = "";
        if (format == EXPORTFORMAT_WORKBOOK) {
            FailOSErr(ExcelOpenWorkbook(title));
            if (position) *position = {1, 1};
            KeepPath(path);
            g_export.format = format;
            g_export.file = nullptr;
            g_export.open = true;
            return;
        }
        bool created = false;
        HANDLE file = INVALID_HANDLE_VALUE;
        try {
            FailOSErr(FileCreate(path, 0, 0));
            created = true;
            FailOSErr(FileOpen(path, &file, FILEOPEN_EXCLUSIVE));
            g_export.file = file;
            if (format == EXPORTFORMAT_SYLK || format == EXPORTFORMAT_HTML) {
                if (position) *position = {1, 1};
                if (format == EXPORTFORMAT_SYLK)
                    WriteSylkHeader(title);
                else
                    WriteHtmlHeader(title);
            }
        } catch (...) {
            if (file != INVALID_HANDLE_VALUE) FileClose(file);
            if (created) FileDelete(path);
            g_export.file = nullptr;
            g_export.open = false;
            throw;
        }
        KeepPath(path);
        g_export.format = format;
        g_export.htmlRow = 1;
        g_export.htmlColumn = 1;
        g_export.open = true;
    });
}

short ExportReopen(const char* path, EXPORTFORMAT format) noexcept
{
    if (IsCellFormat(format)) return GXERR_CONDITION;
    return GXCore::Boundary([&] {
        if (!path) GXCore::ThrowFail(GXERR_SUBSCRIPT);
        HANDLE file = INVALID_HANDLE_VALUE;
        try {
            FailOSErr(FileOpen(path, &file, FILEOPEN_EXCLUSIVE));
            if (format == EXPORTFORMAT_TEXTFIN) CutFinLine(file);
            FailOSErr(FileSetPosEOF(file, nullptr));
        } catch (...) {
            if (file != INVALID_HANDLE_VALUE) FileClose(file);
            g_export.file = nullptr;
            g_export.open = false;
            throw;
        }
        g_export.file = file;
        KeepPath(path);
        g_export.format = format;
        g_export.open = true;
    });
}

short ExportWriteValue(const EXPORTCELLPOS* position, const void* value, EXPORTVALUEKIND kind,
                       short endOfRow) noexcept
{
    return GXCore::Boundary([&] {
        if (!g_export.open) GXCore::ThrowFail(GXERR_HANDLE);
        bool known = IsTextKind(kind) || IsIntegerKind(kind) || IsDateKind(kind) || IsTimeKind(kind) ||
                     ExportKindDecimals(kind) >= 0;
        if (!known || !value || (IsCellFormat(g_export.format) && !position))
            GXCore::ThrowFail(GXERR_SUBSCRIPT);
        switch (g_export.format) {
        case EXPORTFORMAT_TEXT:
        case EXPORTFORMAT_TEXTFIN:
            WriteTextLine(value, kind, true);
            break;
        case EXPORTFORMAT_TEXTANSI:
            WriteTextLine(value, kind, false);
            break;
        case EXPORTFORMAT_TABS:
            WriteTabField(value, kind, endOfRow != 0);
            break;
        case EXPORTFORMAT_SYLK:
            WriteSylkValue(*position, value, kind);
            break;
        case EXPORTFORMAT_HTML:
            WriteHtmlValue(*position, value, kind);
            break;
        case EXPORTFORMAT_WORKBOOK:
            FailOSErr(ExcelWriteValue(position, value, kind));
            break;
        default:
            break;
        }
    });
}

short ExportWriteCell(const EXPORTCELLPOS* position, const void* value, EXPORTVALUEKIND kind) noexcept
{
    return ExportWriteValue(position, value, kind, 0);
}

short ExportPutValue(const EXPORTCELLPOS* position, const void* value, EXPORTVALUEKIND kind,
                     short endOfRow) noexcept
{
    return ExportWriteValue(position, value, kind, endOfRow);
}

short ExportEnd(short cancelled) noexcept
{
    if (!g_export.open) return 0;
    g_export.open = false;
    if (g_export.format == EXPORTFORMAT_WORKBOOK) return ExcelCloseWorkbook(cancelled, g_export.path);
    short result = 0;
    if (!cancelled) result = GXCore::Boundary([] { WriteTrailer(); });
    short closed = FileClose(g_export.file);
    g_export.file = nullptr;
    if (!result) result = closed;
    if (cancelled) {
        short deleted = FileDelete(g_export.path);
        if (!result) result = deleted;
    }
    return result;
}
