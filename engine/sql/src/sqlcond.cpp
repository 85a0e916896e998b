// Key and row conditions.
#include "vodex/sql/sqlcond.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "gxcore/textnum.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlconv.h"

namespace VodexCore::VodexRel {

namespace {

struct OPERATORS {
    const char* pivotAsc;
    const char* pivotDesc;
    const char* lastAsc;
    const char* lastDesc;
};

const OPERATORS& KeyOperators(short kind)
{
    static const OPERATORS lesser{" < ", " > ", " < ", " > "};
    static const OPERATORS greater{" > ", " < ", " > ", " < "};
    static const OPERATORS eqLesser{" < ", " > ", " <= ", " >= "};
    static const OPERATORS eqGreater{" > ", " < ", " >= ", " <= "};
    static const OPERATORS equal{" = ", " = ", " = ", " = "};
    switch (kind) {
    case 7:
    case 9:
        return lesser;
    case 8:
    case 10:
        return greater;
    case 11:
        return eqLesser;
    case 12:
        return eqGreater;
    case 17:
        return equal;
    default:
        GXCore::ThrowFail(VXERR_BADFUNCTION);
    }
}

const char* TieBreak(short kind)
{
    switch (kind) {
    case 7:
    case 9:
        return "vxMarq < ";
    case 8:
    case 10:
        return "vxMarq > ";
    case 11:
        return "vxMarq <= ";
    default:
        return "vxMarq >= ";
    }
}

const tagSQLINDEX& Index(const SQLDESCRIPTION& desc, short index)
{
    if (index < 0 || size_t(index) >= desc.Indexes().size()) GXCore::ThrowFail(VXERR_BADINDEXNUM);
    return desc.Indexes()[size_t(index)];
}

const tagSQLCOLUMN& PartColumn(const SQLDESCRIPTION& desc, const tagSQLINDEX& x, int part)
{
    return desc.Files().at(size_t(x.nFile)).columns.at(size_t(x.seg[part].nColumn));
}

std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// The text of a zero-terminated field of at most n bytes.
std::string FieldText(const uint8_t* p, size_t n)
{
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n));
}

} // namespace

std::string SqlBytesLiteral(const void* bytes, size_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "'\\x";
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out + "'::bytea";
}

std::string FormatKeyLiteral(const SQLDESCRIPTION& desc, short index, int part, const void* key)
{
    const tagSQLINDEX& x = Index(desc, index);
    const tagSQLCOLUMN& col = PartColumn(desc, x, part);
    const uint8_t* p = static_cast<const uint8_t*>(key) + x.seg[part].nOffset;
    const size_t n = col.nLen;
    char buf[400];
    switch (x.PartType(part)) {
    case 0:
    case 10:
    case 6:
    case 16:
    case 7:
    case 17: {
        const short pt = x.PartType(part);
        // The account companion is one byte longer than its field.
        std::string text = FieldText(p, (pt == 7 || pt == 17) && n > 1 ? n - 1 : n);
        if (pt == 7 || pt == 17) {
            text += "z";
        } else if (pt == 6 || pt == 16) {
            size_t len = text.size();
            while (len > 0 && text[len - 1] == ' ') --len;
            if (n > len + 1) text.insert(0, n - 1 - len, ' ');
        }
        return col.bCompanion ? SqlBytesLiteral(text.data(), text.size()) : Quoted(text);
    }
    case 1:
    case 11:
    case 22:
    case 23: {
        int16_t v;
        std::memcpy(&v, p, sizeof v);
        return std::to_string(v);
    }
    case 2:
    case 12:
    case 24:
    case 25: {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        return std::to_string(v);
    }
    case 3:
    case 13: {
        unsigned short v;
        std::memcpy(&v, p, sizeof v);
        SqlDateLiteral(v, buf);
        return buf;
    }
    case 4:
    case 14: {
        float v;
        std::memcpy(&v, p, sizeof v);
        return lftoa(v, buf);
    }
    case 5:
    case 15: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return lftoa(v, buf);
    }
    case 8:
    case 18: {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        SqlLDateLiteral(v, buf);
        return buf;
    }
    case 9:
    case 19: {
        GXTIME v;
        std::memcpy(&v, p, sizeof v);
        SqlTimeToText(v, buf);
        return Quoted(buf);
    }
    case 20:
    case 21:
        if (n <= 1) return std::to_string(unsigned(p[0]));
        return SqlBytesLiteral(p, n);
    default:
        // Characters (26, 27) are held as bytes: they may hold zeros.
        return SqlBytesLiteral(p, n);
    }
}

void BuildKeyCondition(const SQLDESCRIPTION& desc, short index, short kind, const void* key, SQLTEXT& text)
{
    const tagSQLINDEX& x = Index(desc, index);
    const OPERATORS& ops = KeyOperators(kind);
    const int last = x.nLastSeg;
    for (int g = kind == 17 ? last : 0; g <= last; ++g) {
        text.Append("(");
        for (int j = 0; j <= g; ++j) {
            const bool desc_ = IsDescPartType(x.PartType(j));
            const char* op = " = ";
            if (j == g)
                op = g < last ? (desc_ ? ops.pivotDesc : ops.pivotAsc) : (desc_ ? ops.lastDesc : ops.lastAsc);
            text.Append(PartColumn(desc, x, j).szName).Append(op);
            text.Append(FormatKeyLiteral(desc, index, j, key).c_str());
            if (j < g) text.Append(" AND ");
        }
        text.Append(")");
        if (g < last) text.Append(" OR ");
    }
}

void AppendKeyWhere(const SQLDESCRIPTION& desc, short index, short kind, const void* key, SQLTEXT& text)
{
    text.Append(" WHERE (");
    BuildKeyCondition(desc, index, kind, key, text);
    text.Append(")");
}

void BuildRowCondition(const SQLDESCRIPTION& desc, short index, short kind, int firstGroup,
                       const std::vector<std::string>& literals, const char* mark, SQLTEXT& text)
{
    const tagSQLINDEX& x = Index(desc, index);
    if (kind < 7 || kind > 12) GXCore::ThrowFail(VXERR_BADFUNCTION);
    const OPERATORS& ops = KeyOperators(kind);
    const int last = x.nLastSeg;
    if (literals.size() < size_t(last + 1)) GXCore::ThrowFail(VXERR_COHERINDEX);
    const bool unique = desc.IsUniqueKeyIndex(index);
    for (int g = firstGroup; g <= last; ++g) {
        text.Append("(");
        for (int j = 0; j <= g; ++j) {
            const bool descending = IsDescPartType(x.PartType(j));
            const char* op = " = ";
            if (j == last && unique)
                op = descending ? ops.lastDesc : ops.lastAsc;
            else if (j == g)
                op = descending ? ops.pivotDesc : ops.pivotAsc;
            text.Append(PartColumn(desc, x, j).szName).Append(op).Append(literals[size_t(j)].c_str());
            if (j < g) text.Append(" AND ");
        }
        text.Append(")");
        if (g < last || !unique) text.Append(" OR ");
    }
    if (unique) return;
    text.Append("(");
    for (int j = 0; j <= last; ++j)
        text.Append(PartColumn(desc, x, j).szName)
            .Append(" = ")
            .Append(literals[size_t(j)].c_str())
            .Append(" AND ");
    text.Append(TieBreak(kind)).Append(mark).Append(")");
}

void AppendRowWhere(const SQLDESCRIPTION& desc, short index, short kind,
                    const std::vector<std::string>& literals, const char* mark, SQLTEXT& text)
{
    text.Append(" WHERE (");
    BuildRowCondition(desc, index, kind, 0, literals, mark, text);
    text.Append(")");
}

} // namespace VodexCore::VodexRel
