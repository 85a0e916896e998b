// The server side of temporary files and indexes: the session's own tables
// ("#FICHIER%d", "#INDEX%d") and their indexes, with the slot tables that
// describe them. Nothing is raised: each operation answers its code, and a
// failed creation leaves no table and no slot behind.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlmapping.h"
#include "vodex/sql/sqlrows.h"
#include "vodex/sql/sqltmptables.h"
#include "vodex/sql/vxsql.h"
#include "vxsqlaccess.h"

namespace VodexCore::VodexRel {

namespace {

template <class F> short Guarded(F&& body)
{
    try {
        body();
        return 0;
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur() ? f.GetErreur() : short(VXERR_BADFUNCTION);
    } catch (const std::bad_alloc&) {
        return VXERR_NOMEMORY;
    }
}

// The key text types, whose parts the key companion holds.
bool IsCompanionPartType(short partType)
{
    return partType == 0 || partType == 6 || partType == 7 || partType == 10 || partType == 16 ||
           partType == 17;
}

// Appends a column, and its key companion after a text type that a part
// names.
void AddColumn(tagSQLTABLE& table, const char* name, short type, uint16_t len, uint16_t offset, bool keyed)
{
    tagSQLCOLUMN c;
    std::snprintf(c.szName, sizeof c.szName, "%s", name);
    c.nType = type;
    c.nLen = len;
    c.nOffset = offset;
    c.nFieldFlags = 0;
    std::string unused;
    const bool companion = keyed && GetSqlKeyExpression(type, short(len), name, &unused);
    c.bHasCompanion = companion;
    table.columns.push_back(c);
    if (!companion) return;
    tagSQLCOLUMN k = c;
    std::snprintf(k.szName, sizeof k.szName, "vx%s", name);
    k.bCompanion = 1;
    k.bHasCompanion = 0;
    if (type == 13) ++k.nLen;
    table.columns.push_back(k);
}

// A field's name becomes a column of the statement text: only a plain
// identifier may.
bool IsPlainName(const char* name)
{
    if (!*name || (!std::isalpha(static_cast<unsigned char>(*name)) && *name != '_')) return false;
    for (const char* c = name; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_') return false;
    return true;
}

bool IsPartOffset(short nIndex, const tagDEFFILEINDEX* indexes, uint16_t offset)
{
    for (short i = 0; i < nIndex; ++i)
        for (int j = 0; j <= indexes[i].nPartNb && j < 16; ++j)
            if (indexes[i].parts[j].nOffset == offset) return true;
    return false;
}

void DropIfExists(CVXSQL& base, const char* kind, const char* name)
{
    const std::string text = std::string("DROP ") + kind + " IF EXISTS " + name;
    RunStatement(base.Connection(), text.c_str(), base.ErrorSink());
}

short FindTableSlot(const std::vector<tagSQLTABLE>& tables, const char* name)
{
    for (size_t i = 0; i < tables.size(); ++i)
        if (tables[i].bActive && std::strcmp(tables[i].szName, name) == 0) return short(i);
    return -1;
}

} // namespace

short CVXSQL::TmpIndexCreate(short slot, short arg)
{
    short tableSlot = -1, indexSlot = -1;
    bool tableMade = false;
    const short code = Guarded([&] {
        const tagINDEXDESC& d = m_tmpIndexDescs.at(size_t(slot));
        tagSQLINDEX x;
        SQLTEXT text(Statement());
        if (arg) {
            // Over an ordinary file: a table of its own.
            const tagSQLTABLE& file = SQLRECORDACCESS::FileTable(*this, d.nFile);
            tagSQLTABLE table;
            tableSlot = TakeSlot(m_tmpFileTables, m_tmpFileWords[0]);
            BuildIndexTable(file, slot, tableSlot, short(d.nPartNb + 1), d.parts, &table, &x);
            FormatCreateIndexTable(table, text);
            RunStatement(m_conn, text.Text(), m_sink);
            tableMade = true;
            SQLTEXT key(Statement());
            FormatCreateIndexTableKey(table, x, key);
            RunStatement(m_conn, key.Text(), m_sink);
            SQLTEXT marks(Statement());
            FormatCreateIndexTableMarks(table, marks);
            RunStatement(m_conn, marks.Text(), m_sink);
            m_tmpFileTables[size_t(tableSlot)] = table;
            x.nCmdFlag = 1; // numbered in key order until an entry is added
        } else {
            // Over a temporary file: an index of its table.
            const tagSQLTABLE& table = SQLRECORDACCESS::FileTable(*this, d.nFile);
            const short owner = FindTableSlot(m_tmpFileTables, table.szName);
            x.bActive = 1;
            x.nFile = short(SQL_TEMPFILEBIT | owner);
            x.nLastSeg = d.nPartNb;
            std::snprintf(x.szName, sizeof x.szName, "%s", TmpIndexTableName(slot).c_str());
            text.AppendF("CREATE INDEX %s ON %s (", x.szName, table.szName);
            for (int j = 0; j <= d.nPartNb && j < 16; ++j) {
                const tagINDEXPART& p = d.parts[j];
                x.seg[j].nOffset = p.nOffset;
                x.seg[j].attr[0] = p.nLen;
                x.seg[j].attr[1] = p.nType;
                const bool companion = IsCompanionPartType(p.nType);
                for (size_t k = 0; k < table.columns.size(); ++k)
                    if (table.columns[k].nOffset == p.nOffset &&
                        (table.columns[k].bCompanion != 0) == companion) {
                        x.seg[j].nColumn = short(k);
                        break;
                    }
                if (x.seg[j].nColumn < 0) GXCore::ThrowFail(VXERR_BADINDEXNUM);
                text.Append(table.columns[size_t(x.seg[j].nColumn)].szName);
                text.Append(IsDescIndexType(p.nType) ? " DESC," : ",");
            }
            text.Append("vxMarq)");
            RunStatement(m_conn, text.Text(), m_sink);
        }
        x.nFlags = d.nFlags;
        x.nIndex = slot;
        indexSlot = TakeSlot(m_tmpIndexSql, m_tmpIndexWords[0]);
        m_tmpIndexSql[size_t(indexSlot)] = x;
        m_tmpIndexSql[size_t(indexSlot)].bActive = 1;
    });
    if (code == 0) return 0;
    Guarded([&] {
        if (tableMade) DropIfExists(*this, "TABLE", TmpIndexTableName(slot).c_str());
    });
    if (tableSlot >= 0) ReleaseSlot(m_tmpFileTables, m_tmpFileWords[0], tableSlot);
    if (indexSlot >= 0) ReleaseSlot(m_tmpIndexSql, m_tmpIndexWords[0], indexSlot);
    return code;
}

short CVXSQL::TmpIndexDispose(short slot)
{
    return Guarded([&] {
        tagSQLINDEX* x = SQLRECORDACCESS::TmpIndex(*this, slot);
        if (!x) return;
        const short engineIndex = m_tmpIndexes.at(size_t(slot)).nIndex;
        const short owner = short(x->nFile & 0x7FFF);
        const bool ownTable = owner < short(m_tmpFileTables.size()) &&
                              std::strcmp(m_tmpFileTables[size_t(owner)].szName, x->szName) == 0;
        if (ownTable) {
            const short file = m_tmpIndexDescs.at(size_t(slot)).nFile;
            tagSQLCURSOR& cursor = SQLRECORDACCESS::Cursor(*this, file);
            if (cursor.nIndex == engineIndex) SQLRECORDACCESS::CloseCursor(*this, file);
            DropIfExists(*this, "TABLE", x->szName);
            ReleaseSlot(m_tmpFileTables, m_tmpFileWords[0], owner);
        } else {
            DropIfExists(*this, "INDEX", x->szName);
        }
        ReleaseSlot(m_tmpIndexSql, m_tmpIndexWords[0], short(x - m_tmpIndexSql.data()));
    });
}

short CVXSQL::TmpFileCreate(short nFields, const tagDEFSQLFIELD* fields, short slot, short nIndex,
                            const tagDEFFILEINDEX* indexes)
{
    short tableSlot = -1;
    bool tableMade = false;
    std::string name;
    const short code = Guarded([&] {
        const tagTMPFILE& f = m_tmpFiles.at(size_t(slot));
        name = TmpFileTableName(short(f.nFile & 0x7FFF));
        tagSQLTABLE table;
        std::snprintf(table.szName, sizeof table.szName, "%s", name.c_str());
        table.nRecLen = short(f.nRecLen);
        table.nOccurNb = 1;
        table.bActive = 1;
        if (nFields > 0 && fields) {
            uint16_t offset = 0;
            for (short i = 0; i < nFields; ++i) {
                short size = 0;
                if (!GetTypeSize(short(fields[i].nType), short(fields[i].nLen), &size))
                    GXCore::ThrowFail(VXERR_BADFIELDTYPE);
                char field[31] = {};
                std::memcpy(field, fields[i].szName, sizeof fields[i].szName);
                if (!IsPlainName(field)) GXCore::ThrowFail(VXERR_BADFIELDTYPE);
                AddColumn(table, field, short(fields[i].nType), fields[i].nLen, offset,
                          IsPartOffset(nIndex, indexes, offset));
                offset = uint16_t(offset + size);
            }
        } else {
            for (short i = 0; i < nIndex; ++i)
                for (int j = 0; j <= indexes[i].nPartNb && j < 16; ++j) {
                    const tagDEFSSINDEX& p = indexes[i].parts[j];
                    char column[16];
                    std::snprintf(column, sizeof column, "CHAMPS%d", int(table.columns.size()));
                    AddColumn(table, column, GetTypeFromIndexType(p.nType), p.nLen, p.nOffset, true);
                }
            // The record itself, whole; read last, it gives the image.
            AddColumn(table, "vxTmpData", 5, f.nRecLen, 0, false);
        }
        table.nColumnNb = short(table.columns.size());
        SQLTEXT text(Statement());
        text.AppendF("CREATE TEMP TABLE %s (", table.szName);
        for (size_t k = 0; k < table.columns.size(); ++k)
            text.Append(FormatTableColumn(table, k).c_str()).Append(",");
        text.Append("vxMarq integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY)");
        tableSlot = TakeSlot(m_tmpFileTables, m_tmpFileWords[0]);
        RunStatement(m_conn, text.Text(), m_sink);
        tableMade = true;
        m_tmpFileTables[size_t(tableSlot)] = table;
        SQLRECORDACCESS::Cursor(*this, f.nFile);
    });
    if (code == 0) return 0;
    Guarded([&] {
        if (tableMade) DropIfExists(*this, "TABLE", name.c_str());
    });
    if (tableSlot >= 0) ReleaseSlot(m_tmpFileTables, m_tmpFileWords[0], tableSlot);
    return code;
}

short CVXSQL::TmpFileDispose(short slot)
{
    return Guarded([&] {
        const tagTMPFILE& f = m_tmpFiles.at(size_t(slot));
        const std::string name = TmpFileTableName(short(f.nFile & 0x7FFF));
        const short tableSlot = FindTableSlot(m_tmpFileTables, name.c_str());
        if (tableSlot < 0) return;
        for (size_t i = 0; i < m_tmpCursors.size(); ++i)
            if (m_tmpCursors[i].nFile == f.nFile) {
                if (m_tmpCursors[i].bOpen) m_tmpCursors[i].rows.Close();
                m_tmpCursors.erase(m_tmpCursors.begin() + std::ptrdiff_t(i));
                break;
            }
        DropIfExists(*this, "TABLE", name.c_str());
        ReleaseSlot(m_tmpFileTables, m_tmpFileWords[0], tableSlot);
    });
}

} // namespace VodexCore::VodexRel
