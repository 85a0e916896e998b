// Free fields: names, the base's table and its loading.
#include "vodex/sql/sqlfreefields.h"

#include <cstring>
#include <memory>

#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqldesc.h"

namespace VodexCore::VodexRel {

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The code of a four-character text as the server keeps it ("TEST" is
// 0x54455354); empty gives 0.
uint32_t CodeOfText(const char* text)
{
    if (!text[0]) return 0;
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) code = (code << 8) | static_cast<unsigned char>(text[i] ? text[i] : ' ');
    return code;
}

} // namespace

void GetSqlAuxFieldName(const char* name, char* out)
{
    size_t n = 0;
    const char* p = name;
    while (*p && !IsAsciiLetter(*p)) ++p;
    for (; *p && n < VDX_AUXNAMELEN - 1; ++p) {
        if (*p == ' ')
            out[n++] = '_';
        else if (*p == '_' || IsAsciiLetter(*p) || IsAsciiDigit(*p))
            out[n++] = *p;
    }
    out[n] = 0;
}

bool AddFreeField(CDESCRIPTION& base, short file, const char* name, short type, short length,
                  uint32_t creator, uint16_t flag, short* position)
{
    auto& files = base.AuxFiles();
    auto& fields = base.AuxFields();
    if (file < 0 || file >= base.GetFileNb()) return false;
    if (files.size() < size_t(base.GetFileNb())) files.resize(size_t(base.GetFileNb()), tagDEFAUXFILE{});
    size_t count = 0;
    for (const tagDEFAUXFILE& f : files) count += f.nCount;
    if (count >= size_t(base.GetMaxAuxField() > 0 ? base.GetMaxAuxField() : 0)) return false;
    if (std::strlen(name) >= VDX_AUXNAMELEN) return false;
    if (IsSystemColumn(name)) return false;
    char safe[VDX_AUXNAMELEN] = {};
    GetSqlAuxFieldName(name, safe);
    if (!safe[0] || lstrcmpiA(safe, name) != 0) return false;
    unsigned short size = 0;
    if (!ValidAuxDataType(type) || length < 0 ||
        !GetTypeSize(type, static_cast<unsigned short>(length), &size) || size == 0)
        return false;
    tagDEFAUXFILE& mine = files[size_t(file)];
    uint32_t data = 0;
    for (unsigned k = 0; k < mine.nCount; ++k) {
        const tagDEFAUXFIELDDESC& d = fields[mine.nFirst + k];
        char existing[VDX_AUXNAMELEN + 1] = {};
        std::memcpy(existing, d.szName, VDX_AUXNAMELEN);
        if (lstrcmpiA(existing, name) == 0) return false;
        data += d.nLen;
    }
    if (data + size >= 32767) return false;

    // Right after the file's fields, or after those of the files before it.
    size_t at = 0;
    if (mine.nCount > 0) {
        at = size_t(mine.nFirst) + mine.nCount;
    } else {
        for (short f = 0; f < file; ++f)
            if (files[size_t(f)].nCount > 0) at = size_t(files[size_t(f)].nFirst) + files[size_t(f)].nCount;
        mine.nFirst = uint16_t(at);
    }
    tagDEFAUXFIELDDESC d = {};
    d.nLen = size;
    d.nType = uint16_t(type);
    d.nRank = uint16_t(mine.nCount + 1);
    std::memcpy(d.szName, name, std::strlen(name));
    d.nFlags = flag;
    d.nCreator = creator;
    const bool padded = fields.size() > count;
    fields.insert(fields.begin() + std::ptrdiff_t(std::min(at, fields.size())), d);
    // A table kept at its full size stays so: one free entry goes.
    if (padded) fields.pop_back();
    for (short f = short(file + 1); f < short(files.size()); ++f)
        if (files[size_t(f)].nCount > 0) ++files[size_t(f)].nFirst;
    ++mine.nCount;
    if (position) *position = short(mine.nCount);
    return true;
}

void LoadFreeFields(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, CDESCRIPTION& base,
                    const SQLERRORSINK& sink)
{
    std::unique_ptr<char[]> text = NewStatementBuffer();
    FormatStatement(text.get(), 3308);
    CADORECORDSET rows;
    TranslateSqlError(connection, connection.Execute(text.get(), ADO_KIND_TEXT, &rows), sink);
    for (; !rows.IsEOF(); rows.MoveNext()) {
        CADOFIELDS f = rows.GetFields();
        char table[130] = {}, name[130] = {}, creator[8] = {};
        f.GetItem(0).GetText(table, sizeof table);
        const short file = desc.FindFileByTableName(table);
        if (file < 0) continue;
        f.GetItem(1).GetText(name, sizeof name);
        short type = 0, length = 0, flag = 0;
        f.GetItem(3).GetShort(&type);
        f.GetItem(4).GetShort(&length);
        f.GetItem(5).GetText(creator, sizeof creator);
        f.GetItem(6).GetShort(&flag);
        AddFreeField(base, file, name, type, length, CodeOfText(creator), uint16_t(flag));
    }
}

} // namespace VodexCore::VodexRel
