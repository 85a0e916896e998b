// Command parameters from record images and keys.
#include "vodex/sql/sqlparams.h"

#include <cmath>
#include <cstring>
#include <string>

#include "gxcore/convert.h"
#include "gxcore/textnum.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlmapping.h"

namespace VodexCore::VodexRel {

namespace {

void Append(CADOCOMMAND& command, const CADOPARAMETER& p)
{
    command.GetParameters().Append(p);
}

std::string FieldText(const uint8_t* p, size_t n)
{
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n));
}

template <class T> T Read(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Binary(CADOCOMMAND& command, const void* bytes, size_t count)
{
    CADOPARAMETER p;
    if (count == 0) {
        // The companion of an empty key text holds no byte at all; the
        // factory would send one zero byte, which sorts after it.
        SAFEARRAYBOUND bound = {0, 0};
        VARIANT v;
        VariantInit(&v);
        v.parray = SafeArrayCreate(VT_UI1, 1, &bound);
        ::FailNull(v.parray);
        v.vt = VT_ARRAY | VT_UI1;
        struct CLEAR {
            VARIANT& v;
            ~CLEAR() { VariantClear(&v); }
        } clear{v};
        command.CreateParameter(nullptr, ADO_BINARY, ADO_PARAM_INPUT, 0, v, p);
    } else {
        command.CreateBinaryParameter(bytes, static_cast<unsigned short>(count), p, nullptr);
    }
    Append(command, p);
}

void Text(CADOCOMMAND& command, const std::string& text)
{
    CADOPARAMETER p;
    command.CreateTextParameter(text.c_str(), p, nullptr);
    Append(command, p);
}

void Null(CADOCOMMAND& command, short adoType)
{
    CADOPARAMETER p;
    command.CreateNullParameter(adoType, p, nullptr);
    Append(command, p);
}

// The numeric text right-aligned in n - 1 characters, its length taken
// without trailing blanks as the companion's function takes it.
std::string NumericKey(std::string text, size_t n)
{
    size_t len = text.size();
    while (len > 0 && text[len - 1] == ' ') --len;
    if (n > len + 1) text.insert(0, n - 1 - len, ' ');
    return text;
}

void BindValue(CADOCOMMAND& command, const tagSQLCOLUMN& c, bool linkCompanion, bool linkField,
               const uint8_t* v)
{
    CADOPARAMETER p;
    const size_t n = c.nLen;
    switch (c.nType) {
    case 1:
    case 18: {
        const short x = Read<short>(v);
        if (linkCompanion && x == 0) return Null(command, ADO_SMALLINT);
        command.CreateShortParameter(x, p, nullptr);
        break;
    }
    case 2:
    case 19: {
        const int32_t x = Read<int32_t>(v);
        if (linkCompanion && x == 0) return Null(command, ADO_INTEGER);
        command.CreateLongParameter(x, p, nullptr);
        break;
    }
    case 3: {
        const unsigned short x = Read<unsigned short>(v);
        if (linkCompanion && x == 0) return Null(command, ADO_DBDATE);
        command.CreateDateParameter(x, p, nullptr);
        break;
    }
    case 4:
        return Binary(command, v, n);
    case 5:
        if (n <= 1) {
            command.CreateShortParameter(short(v[0]), p, nullptr);
            break;
        }
        return Binary(command, v, n);
    case 6: {
        const double x = Read<float>(v);
        if (linkCompanion && std::fabs(x) < 0.00001) return Null(command, ADO_SINGLE);
        command.CreateDoubleParameter(x, p, nullptr);
        break;
    }
    case 7:
    case 20: {
        const double x = Read<double>(v);
        if (linkCompanion && std::fabs(x) < 0.00001) return Null(command, ADO_DOUBLE);
        command.CreateDoubleParameter(x, p, nullptr);
        break;
    }
    case 10:
        if (n > 255) {
            // A counted block: its 16-bit length, then the characters.
            size_t len = Read<unsigned short>(v);
            if (len > n - 2) len = n - 2;
            return Text(command, std::string(reinterpret_cast<const char*>(v) + 2, len));
        }
        return Text(command, FieldText(v, n));
    case 14: {
        const int32_t x = Read<int32_t>(v);
        if (linkCompanion && x == 0) return Null(command, ADO_DBDATE);
        command.CreateLongDateParameter(x, p, nullptr);
        break;
    }
    case 15:
        command.CreateTripleParameter(v, p, nullptr);
        break;
    case 16:
        command.CreateNumberOrTextParameter(v, short(n), p, nullptr);
        break;
    default: {
        if (!IsTextType(c.nType)) GXCore::ThrowFail(VXERR_BADFIELDTYPE);
        const std::string text = FieldText(v, n);
        if (linkField && text.empty()) return Null(command, ADO_VARCHAR);
        return Text(command, text);
    }
    }
    Append(command, p);
}

} // namespace

bool IsLinkCompanion(const tagSQLTABLE& table, size_t column)
{
    return column > 0 && table.columns[column].bCompanion && !IsTextType(table.columns[column].nType) &&
           (table.columns[column - 1].nFieldFlags & 0x2) != 0;
}

void BindRecordColumns(const tagSQLTABLE& table, const std::vector<bool>* changed, const void* record,
                       CADOCOMMAND& command)
{
    const uint8_t* image = static_cast<const uint8_t*>(record);
    for (size_t i = 0; i < table.columns.size(); ++i) {
        if (IsComputedCompanion(table, i)) continue;
        if (changed && (i >= changed->size() || !(*changed)[i])) continue;
        const tagSQLCOLUMN& c = table.columns[i];
        BindValue(command, c, IsLinkCompanion(table, i), !c.bCompanion && (c.nFieldFlags & 0x2) != 0,
                  image + c.nOffset);
    }
}

void BindKeyParts(const SQLDESCRIPTION& desc, short index, const void* key, CADOCOMMAND& command)
{
    if (index < 0 || size_t(index) >= desc.Indexes().size()) GXCore::ThrowFail(VXERR_BADINDEXNUM);
    const tagSQLINDEX& x = desc.Indexes()[size_t(index)];
    const tagSQLTABLE& t = desc.Files().at(size_t(x.nFile));
    for (int j = 0; j <= x.nLastSeg; ++j) {
        const tagSQLCOLUMN& c = t.columns.at(size_t(x.seg[j].nColumn));
        const uint8_t* v = static_cast<const uint8_t*>(key) + x.seg[j].nOffset;
        const size_t n = c.nLen;
        CADOPARAMETER p;
        switch (x.PartType(j)) {
        case 0:
        case 10:
        case 6:
        case 16:
        case 7:
        case 17: {
            const short pt = x.PartType(j);
            const bool account = pt == 7 || pt == 17;
            std::string text = FieldText(v, account && n > 1 ? n - 1 : n);
            if (account)
                text += "z";
            else if (pt == 6 || pt == 16)
                text = NumericKey(text, n);
            if (c.bCompanion)
                Binary(command, text.data(), text.size());
            else
                Text(command, text);
            continue;
        }
        case 1:
        case 11:
        case 22:
        case 23:
            command.CreateShortParameter(Read<short>(v), p, nullptr);
            break;
        case 2:
        case 12:
        case 24:
        case 25:
            command.CreateLongParameter(Read<int32_t>(v), p, nullptr);
            break;
        case 3:
        case 13:
            command.CreateDateParameter(Read<unsigned short>(v), p, nullptr);
            break;
        case 4:
        case 14:
        case 5:
        case 15: {
            // A real column keeps six decimals: the key is compared as the
            // same text as its literal, since a double sent whole (0.1 as
            // 0.1000000000000000055) never equals the stored value.
            char number[64];
            const double real = x.PartType(j) % 10 == 4 ? double(Read<float>(v)) : Read<double>(v);
            Text(command, lftoa(real, number));
            continue;
        }
        case 8:
        case 18:
            command.CreateLongDateParameter(Read<int32_t>(v), p, nullptr);
            break;
        case 9:
        case 19:
            command.CreateTripleParameter(v, p, nullptr);
            break;
        default:
            // Bytes and characters: a one-byte bytes column is a smallint.
            if (c.nType == 5 && n <= 1) {
                command.CreateShortParameter(short(v[0]), p, nullptr);
                break;
            }
            Binary(command, v, n);
            continue;
        }
        Append(command, p);
    }
}

void BindMark(int32_t mark, CADOCOMMAND& command)
{
    CADOPARAMETER p;
    command.CreateLongParameter(mark, p, nullptr);
    Append(command, p);
}

void BindCreator(int32_t creator, CADOCOMMAND& command)
{
    char text[5] = {};
    std::memcpy(text, &creator, 4);
    CvtGetLong(text);
    Text(command, std::string(text, 4));
}

} // namespace VodexCore::VodexRel
