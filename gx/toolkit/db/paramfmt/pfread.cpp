// Parameterised files read back into the host's record images, byte by
// byte, with the line ends, field widths and record lengths of the format.
#include <cctype>
#include <cstring>

#include "db/paramfmt/paramfmt_internal.h"
#include "gxcore/convert.h"
#include "gxcore/errcodes.h"
#include "gxcore/textnum.h"
#include "gxtk/base/message.h"
#include "gxtk/db/textfiles/fieldcheck.h"
#include "gxtk/ids.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/realnum.h"
#include "gxtk/text/textcheck.h"
#include "vodex/files/vxfile.h"

using namespace GXCore::ErrCodes;

namespace {

void Check(short rc)
{
    if (rc) GXCore::ThrowFail(rc);
}

// One byte of the data file; false at its end.
bool ReadByte(char* byte)
{
    DWORD done = 0;
    short rc = FileRead(FmtGetState()->file, byte, 1, &done);
    if (rc == GXERR_EOF || (rc == 0 && done == 0)) return false;
    Check(rc);
    return true;
}

// The next byte with the line ends of the format: one LF for CR or LF
// (with the byte after it) from Windows and MS-DOS files, for CR from Mac
// files. bytes counts what was read.
bool ReadLineByte(char* byte, int* bytes)
{
    if (!ReadByte(byte)) return false;
    ++*bytes;
    const PARAMFORMAT& f = FmtGetState()->format;
    if (f.recordDelimiter[0] != '\n') return true;
    if (f.origin == PFORIGIN_MACOS) {
        if (*byte == '\r') *byte = '\n';
    } else if (*byte == '\r' || *byte == '\n') {
        char next = 0;
        if (ReadByte(&next)) ++*bytes;
        *byte = '\n';
    }
    return true;
}

struct FieldRead {
    std::string text;
    bool gotByte = false;
    bool dataEnded = false;
};

// One field's text; recordEnded set when the record ends with it.
FieldRead ReadFieldText(int length, int* recordBytes, bool* recordEnded)
{
    const PARAMFORMAT& f = FmtGetState()->format;
    FieldRead r;
    int width = length > 0 && length < pfmt::kFieldText - 1 ? length : pfmt::kFieldText - 1;
    for (;;) {
        char b = 0;
        if (!ReadLineByte(&b, recordBytes)) {
            r.dataEnded = true;
            *recordEnded = true;
            break;
        }
        r.gotByte = true;
        if (f.fileType != PFTYPE_FIXEDLENGTH && b == f.recordDelimiter[0]) {
            *recordEnded = true;
            break;
        }
        if (f.fileType == PFTYPE_FIXEDLENGTH && *recordBytes >= f.recordLength) {
            r.text += b;
            *recordEnded = true;
            break;
        }
        if (f.fileType == PFTYPE_DELIMITED && b == f.fieldDelimiter[0]) break;
        r.text += b;
        if (f.fileType != PFTYPE_DELIMITED && static_cast<int>(r.text.size()) >= width) break;
        if (r.text.size() >= pfmt::kFieldText - 1u) break;
    }
    if (f.origin == PFORIGIN_MSDOS && !r.text.empty()) {
        OemToCharBuffA(r.text.data(), r.text.data(), static_cast<DWORD>(r.text.size()));
    } else if (f.origin == PFORIGIN_MACOS) {
        for (char& c : r.text) CvtGetChar(&c);
    }
    return r;
}

std::string Trimmed(const std::string& s)
{
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

int32_t LeadingInteger(const std::string& text)
{
    std::string kept;
    for (char c : text)
        if (isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ',')
            kept += c == ',' ? '.' : c;
    const char* p = kept.c_str();
    bool negative = *p == '-' || false;
    if (*p == '-' || *p == '+') ++p;
    uint32_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) v = v * 10u + static_cast<uint32_t>(*p - '0');
    return static_cast<int32_t>(negative ? 0u - v : v);
}

bool NameAt(const std::string& text, size_t at, LCTYPE first, int count, int* rank, size_t* length)
{
    for (int i = 0; i < count; ++i) {
        char name[80] = {};
        GetLocaleInfoA(LOCALE_USER_DEFAULT, first + static_cast<LCTYPE>(i), name, sizeof name);
        size_t n = strlen(name);
        if (n && at + n <= text.size() &&
            CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.c_str() + at, static_cast<int>(n), name,
                           static_cast<int>(n)) == CSTR_EQUAL) {
            *rank = i;
            *length = n;
            return true;
        }
    }
    return false;
}

// A date by its picture (letters j, m, a); false when the text does not fit.
bool ParseDate(const std::string& picture, const std::string& text, PACKEDDATE* out)
{
    *out = 0;
    int day = 0, month = 0, year = 0;
    size_t at = 0;
    auto digits = [&](size_t n, bool flexible, int* value) -> bool {
        if (at >= text.size()) return false;
        if (flexible)
            n = at + 1 < text.size() && isdigit(static_cast<unsigned char>(text[at + 1])) ? 2 : 1;
        else if (at + n > text.size())
            return false;
        int v = 0;
        for (size_t i = 0; i < n && isdigit(static_cast<unsigned char>(text[at + i])); ++i)
            v = v * 10 + (text[at + i] - '0');
        at += n;
        *value = v;
        return true;
    };
    for (size_t p = 0; p < picture.size();) {
        char c = picture[p];
        size_t run = 1;
        while (p + run < picture.size() && picture[p + run] == c) ++run;
        if (c == 'j' || c == 'm') {
            int* target = c == 'j' ? &day : &month;
            if (run <= 2) {
                if (!digits(2, run == 1, target)) return false;
            } else {
                int rank = 0;
                size_t n = 0;
                bool full = run >= 4;
                bool found = c == 'j' ? NameAt(text, at, full ? LOCALE_SDAYNAME1 : LOCALE_SABBREVDAYNAME1, 7,
                                               &rank, &n)
                                      : NameAt(text, at, full ? LOCALE_SMONTHNAME1 : LOCALE_SABBREVMONTHNAME1,
                                               12, &rank, &n);
                if (!found) return false;
                at += n;
                if (c == 'm') month = rank + 1;
            }
        } else if (c == 'a') {
            int y = 0;
            if (run <= 2) {
                if (!digits(2, run == 1, &y)) return false;
                year = y < 28 ? 2000 + y : 1900 + y;
            } else {
                size_t n = text.size() - at < 4 ? text.size() - at : 4;
                if (!digits(n, false, &y) && n) return false;
                year = y;
            }
        } else {
            if (at >= text.size() || text[at] != c) return false;
            while (at < text.size() && text[at] == c) ++at;
        }
        p += run;
    }
    if (day > 31 || month > 12 || year < 1928 || year > 2027) return false;
    PACKEDDATE d = DateMake(day, month, year);
    if (!DateIsValid(d)) return false;
    *out = d;
    return true;
}

// A number by its picture: its digits, its sign and the format's decimal
// separator; never fails.
double ParseNumber(const std::string& picture, const std::string& text, char decimalSep)
{
    std::vector<std::pair<char, int>> segments{{0, 0}};
    bool digitSeen = false;
    int rounding = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
        char c = picture[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '#' || c == '0') {
            digitSeen = true;
            ++segments.back().second;
            ++rounding;
        } else if (digitSeen) {
            segments.push_back({c, 0});
        }
        if (c == '.' || c == ',') rounding = 0;
    }
    int decimals = 0, separators = 0;
    for (size_t i = 1; i < segments.size(); ++i)
        if (segments[i].second > 0) {
            decimals = segments[i].second;
            ++separators;
        }
    if (separators == 1 && segments.size() == 2 && segments[1].first == ' ') decimals = 0;
    if (picture.find_first_of(".,") == std::string::npos) rounding = 0;
    std::string collected;
    bool negative = false;
    int digits = 0;
    for (char c : text) {
        if (isdigit(static_cast<unsigned char>(c))) {
            if (digits++ < 254) collected += c;
        } else if (c == '-') {
            negative = true;
        } else if (decimals > 0 && c == decimalSep) {
            collected += '.';
        }
    }
    double v = latof(collected.c_str());
    return RealRound(negative ? -v : v, rounding);
}

bool TextPasses(const char* text, uint32_t options)
{
    if ((options & PFOPT_DIGITPREFIX) && !StrIsDigitPrefixCode(text)) return false;
    if ((options & PFOPT_LETTERSDIGITS) &&
        !((options & PFOPT_CAPITALS) ? StrIsAlnum(text) : StrIsAlnumMixed(text)))
        return false;
    if ((options & PFOPT_LETTERS) && !((options & PFOPT_CAPITALS) ? StrIsUpperAlpha(text) : StrIsAlpha(text)))
        return false;
    if ((options & PFOPT_DIGITS) && !StrIsDigits(text)) return false;
    if ((options & PFOPT_CODECHARS) && !StrIsCodeChars(text)) return false;
    return true;
}

// The value into the image; false when it does not convert or pass.
bool Convert(const PARAMFIELD& field, const PCHPENTRY& e, const std::string& text, bool wasEmpty,
             uint8_t* value)
{
    const PARAMFORMAT& f = FmtGetState()->format;
    switch (e.kind) {
    case 0: {
        int32_t v = LeadingInteger(text);
        memcpy(value, &v, sizeof v);
        return ChkDigits(text.c_str()) != 0;
    }
    case 4: {
        if (field.table) {
            std::string t = !wasEmpty && text.empty() ? std::string(" ") : text;
            for (long i = 0, n = HdlArrayCount(field.table); i < n; ++i) {
                char element[kParamTextSize] = {};
                if (HdlArrayGet(field.table, i, element) != 0) continue;
                element[kParamTextSize - 1] = '\0';
                if (t != element) continue;
                auto v = static_cast<int16_t>(i);
                memcpy(value, &v, sizeof v);
                break;
            }
            return true;
        }
        auto v = static_cast<int16_t>(LeadingInteger(text));
        memcpy(value, &v, sizeof v);
        return ChkDigits(text.c_str()) != 0;
    }
    case 3: {
        if (text.empty()) return true;
        PACKEDDATE d = 0;
        bool ok = ParseDate(pfmt::DatePicture(field), text, &d);
        memcpy(value, &d, sizeof d);
        return ok;
    }
    case 5: {
        double v = ParseNumber(pfmt::AmountPicture(f), text, f.decimalSep[0]);
        memcpy(value, &v, sizeof v);
        return true;
    }
    case 7: {
        int max = e.imageSize - 1;
        if (field.length > 0 && field.length < max) max = field.length;
        if (max < 0) max = 0;
        std::string cut = text.substr(0, static_cast<size_t>(max));
        memset(value, 0, static_cast<size_t>(e.imageSize > 0 ? e.imageSize : 0));
        memcpy(value, cut.c_str(), cut.size());
        return TextPasses(cut.c_str(), e.editOptions);
    }
    default:
        if (e.kind == 1 || e.kind == 8 || (e.kind >= 11 && e.kind <= 50)) {
            double v = ParseNumber(pfmt::RealPicture(f, e.kind), text, f.decimalSep[0]);
            memcpy(value, &v, sizeof v);
        }
        return true;
    }
}

short ReadRecord(uint8_t* image, long* lineNumber)
{
    FMTSTATE& s = *FmtGetState();
    const PARAMFORMAT& f = s.format;
    ++*lineNumber;
    std::vector<PARAMFIELD> fields = pfmt::Fields(f);
    int recordBytes = 0;
    bool recordEnded = false;
    for (size_t i = 0; !recordEnded; ++i) {
        const PARAMFIELD* field = i < fields.size() ? &fields[i] : nullptr;
        PCHPENTRY e{};
        bool known = field && pfmt::FindEntry(s.pficNumber, f.dataType, field->fieldId, &e);
        // A length of 0 in a fixed format stands for the default width.
        int width = field ? field->length : 0;
        if (width == 0 && known && f.fileType != PFTYPE_DELIMITED) width = e.defaultWidth;
        FieldRead r = ReadFieldText(width, &recordBytes, &recordEnded);
        if (i == 0 && !r.gotByte && r.dataEnded) return GXERR_EOF;
        if (f.fileType == PFTYPE_FIXEDLENGTH && recordEnded && recordBytes != f.recordLength) {
            MsgShow(nullptr, PFMSG_RECORDLENGTH, IDMT_PARAMFMT, *lineNumber);
            return 1;
        }
        if (!field || field->fieldId == PARAMFIELD_FILLER) continue;
        bool wasEmpty = r.text.empty();
        std::string text = Trimmed(r.text);
        if (!known) continue;
        uint8_t* value = image + FmtFieldOffset(s.pficNumber, f.dataType, field->fieldId);
        if (Convert(*field, e, text, wasEmpty, value)) continue;
        if (!r.gotByte && r.dataEnded) return GXERR_EOF;
        MsgShow(nullptr, PFMSG_BADFIELD, IDMT_PARAMFMT, pfmt::FieldName(e).c_str(), *lineNumber);
        return 1;
    }
    return 0;
}

} // namespace

int FmtChooseImportFiles(char* formatPath, char* dataPath) noexcept
{
    if (formatPath && !pfmt::ChooseFormat(formatPath)) return 0;
    return pfmt::Choose(FALSE, IDD_FILEOPEN, IDS_PFOPENIMPORT, IDS_PFTEXTFILTER, "*.txt", dataPath);
}

int FmtOpenImport(int16_t* dataType, const char* formatPath, const char* dataPath) noexcept
{
    FMTSTATE& s = *FmtGetState();
    HANDLE formatFile = nullptr;
    GXCore::FAILINFO fail;
    short rc = GXCore::Boundary(fail, [&] {
        if (formatPath) {
            char full[VXFILE_MAXPATH] = {};
            Check(FileGetFullPathStr(formatPath, full));
            if (!FmtCloseFormatWindows()) GXCore::ThrowFail(1);
            s.format = PARAMFORMAT{};
            Check(FileOpen(full, &formatFile, FILEOPEN_READONLY));
            Check(FmtFileRead(formatFile, &s.format));
            HANDLE h = formatFile;
            formatFile = nullptr;
            Check(FileClose(h));
        }
        if (*dataType && *dataType != s.format.dataType) GXCore::ThrowFail(GXERR_BADFORMAT);
        Check(FileOpen(dataPath, &s.file, FILEOPEN_READONLY));
        s.open = 1;
        *dataType = s.format.dataType;
    });
    if (!rc) return 1;
    if (formatFile) FileClose(formatFile);
    if (formatPath) {
        FmtCloseCurrent();
    } else {
        if (s.open && s.file) FileClose(s.file);
        s.file = nullptr;
        s.open = 0;
    }
    pfmt::Show(fail);
    return 0;
}

short FmtRewind(long* lineNumber) noexcept
{
    *lineNumber = 0;
    return FileSetPos(FmtGetState()->file, FILE_BEGIN, 0);
}

short FmtSkipHeaderLines(long* lineNumber) noexcept
{
    return GXCore::Boundary([&] {
        const PARAMFORMAT& f = FmtGetState()->format;
        if (f.recordStart <= 1) return;
        int lines = f.recordStart - 1;
        int bytes = 0;
        if (f.fileType == PFTYPE_FIXEDLENGTH) {
            for (long n = static_cast<long>(lines) * f.recordLength; n > 0; --n) {
                char b = 0;
                if (!ReadByte(&b)) break;
            }
        } else {
            for (int passed = 0; passed < lines;) {
                char b = 0;
                if (!ReadLineByte(&b, &bytes)) break;
                if (b == f.recordDelimiter[0]) ++passed;
            }
        }
        *lineNumber += lines;
    });
}

short FmtReadRecord(void* image, long* lineNumber) noexcept
{
    short answer = 0;
    short rc = GXCore::Boundary([&] { answer = ReadRecord(static_cast<uint8_t*>(image), lineNumber); });
    return rc ? rc : answer;
}
