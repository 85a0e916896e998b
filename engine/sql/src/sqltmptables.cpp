// The tables of temporary indexes over a file.
#include "vodex/sql/sqltmptables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "vodex/core/vodex.h"
#include "vodex/sql/sqlmapping.h"
#include "vodex/sql/sqlrows.h"

namespace VodexCore::VodexRel {

namespace {

std::string Quoted(const char* format, int number)
{
    char name[40];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

void SetName(char* out, size_t size, const std::string& name)
{
    std::snprintf(out, size, "%s", name.c_str());
}

// The table's name inside its quotes followed by a suffix, quoted again.
std::string SuffixedName(const tagSQLTABLE& table, const char* suffix)
{
    std::string name = table.szName;
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    return "\"" + name + suffix + "\"";
}

// The file's column a column of an index table comes from: the same field
// and type, not a companion; -1 for none.
int SourceColumn(const tagSQLTABLE& file, const tagSQLCOLUMN& c)
{
    for (size_t k = 0; k < file.columns.size(); ++k) {
        const tagSQLCOLUMN& f = file.columns[k];
        if (!f.bCompanion && f.nOffset == c.nOffset && f.nType == c.nType) return int(k);
    }
    return -1;
}

void AppendValueColumns(const tagSQLTABLE& table, SQLTEXT& text)
{
    for (const tagSQLCOLUMN& c : table.columns)
        if (!c.bCompanion) text.Append(c.szName).Append(",");
}

void AppendNextNumber(const tagSQLTABLE& table, SQLTEXT& text)
{
    text.AppendF("(SELECT COALESCE(MAX(vxMarq),0) FROM %s)", table.szName);
}

} // namespace

std::string TmpIndexTableName(short slot)
{
    return Quoted("\"#INDEX%d\"", slot);
}

std::string TmpFileTableName(short file)
{
    return Quoted("\"#FICHIER%d\"", file);
}

void BuildIndexTable(const tagSQLTABLE& file, short slot, short tableSlot, short nParts,
                     const tagINDEXPART* parts, tagSQLTABLE* table, tagSQLINDEX* index)
{
    table->columns.clear();
    SetName(table->szName, sizeof table->szName, TmpIndexTableName(slot));
    *index = tagSQLINDEX();
    index->bActive = 1;
    index->nFile = short(SQL_TEMPFILEBIT | tableSlot);
    index->nIndex = slot;
    index->nLastSeg = short(std::min<int>(nParts, 16) - 1);
    SetName(index->szName, sizeof index->szName, table->szName);
    for (int j = 0; j <= index->nLastSeg; ++j) {
        const tagINDEXPART& p = parts[j];
        tagSQLCOLUMN c;
        c.nOffset = p.nOffset;
        c.nType = CVODEX::GetTypeFromIndexType(p.nType);
        c.nLen = p.nLen;
        c.nFieldFlags = 0;
        const int source = SourceColumn(file, c);
        if (source >= 0) {
            SetName(c.szName, sizeof c.szName, file.columns[size_t(source)].szName);
            c.nLen = std::max<uint16_t>(c.nLen, file.columns[size_t(source)].nLen);
        } else {
            SetName(c.szName, sizeof c.szName, Quoted("CHAMPS%d", int(table->columns.size())));
        }
        std::string unused;
        const bool companion = GetSqlKeyExpression(c.nType, short(c.nLen), c.szName, &unused);
        c.bHasCompanion = companion;
        table->columns.push_back(c);
        tagSQLSEGMENT& s = index->seg[j];
        s.nOffset = p.nOffset;
        s.attr[0] = p.nLen;
        s.attr[1] = p.nType;
        s.nColumn = short(table->columns.size() - 1);
        if (companion) {
            tagSQLCOLUMN k = c;
            SetName(k.szName, sizeof k.szName, std::string("vx") + c.szName);
            k.bCompanion = 1;
            k.bHasCompanion = 0;
            if (c.nType == 13) ++k.nLen;
            table->columns.push_back(k);
            s.nColumn = short(table->columns.size() - 1);
        }
    }
    table->nColumnNb = short(table->columns.size());
    table->nRecLen = file.nRecLen;
    table->bActive = 1;
}

void FormatCreateIndexTable(const tagSQLTABLE& table, SQLTEXT& text)
{
    text.AppendF("CREATE TEMP TABLE %s (", table.szName);
    for (size_t i = 0; i < table.columns.size(); ++i)
        text.Append(FormatTableColumn(table, i).c_str()).Append(",");
    text.Append("vxMarqOrig integer,vxMarq integer PRIMARY KEY)");
}

void FormatCreateIndexTableKey(const tagSQLTABLE& table, const tagSQLINDEX& index, SQLTEXT& text)
{
    text.AppendF("CREATE INDEX %s ON %s (", SuffixedName(table, "KEY").c_str(), table.szName);
    for (int j = 0; j <= index.nLastSeg; ++j) {
        text.Append(table.columns.at(size_t(index.seg[j].nColumn)).szName);
        text.Append(IsDescPartType(index.PartType(j)) ? " DESC," : ",");
    }
    text.Append("vxMarq)");
}

void FormatCreateIndexTableMarks(const tagSQLTABLE& table, SQLTEXT& text)
{
    text.AppendF("CREATE INDEX %s ON %s (vxMarqOrig)", SuffixedName(table, "MARQ").c_str(), table.szName);
}

bool FormatFillIndexTable(const tagSQLTABLE& table, const tagSQLINDEX& index, const tagSQLTABLE& file,
                          bool oneRecord, SQLTEXT& text)
{
    std::string sources;
    for (const tagSQLCOLUMN& c : table.columns) {
        if (c.bCompanion) continue;
        const int k = SourceColumn(file, c);
        if (k < 0) return false;
        sources += std::string(file.columns[size_t(k)].szName) + ",";
    }
    std::string order;
    for (int j = 0; j <= index.nLastSeg; ++j) {
        size_t col = size_t(index.seg[j].nColumn);
        const bool companion = table.columns.at(col).bCompanion != 0;
        if (companion) --col;
        const tagSQLCOLUMN& c = table.columns[col];
        const char* source = file.columns[size_t(SourceColumn(file, c))].szName;
        std::string expression = source;
        if (companion) GetSqlKeyExpression(c.nType, short(c.nLen), source, &expression);
        order += expression + (IsDescPartType(index.PartType(j)) ? " DESC," : ",");
    }
    text.AppendF("INSERT INTO %s (", table.szName);
    AppendValueColumns(table, text);
    text.Append("vxMarqOrig,vxMarq) SELECT ").Append(sources.c_str()).Append("vxMarq,");
    AppendNextNumber(table, text);
    text.Append(" + ROW_NUMBER() OVER (ORDER BY ")
        .Append(order.c_str())
        .AppendF("vxMarq) FROM %s", file.szName);
    if (oneRecord) text.Append(" WHERE vxMarq = ?");
    return true;
}

void FormatAddIndexRow(const tagSQLTABLE& table, SQLTEXT& text)
{
    text.AppendF("INSERT INTO %s (", table.szName);
    AppendValueColumns(table, text);
    text.Append("vxMarqOrig,vxMarq) VALUES (");
    for (const tagSQLCOLUMN& c : table.columns)
        if (!c.bCompanion) text.Append("?,");
    text.Append("?,");
    AppendNextNumber(table, text);
    text.Append(" + 1)");
}

} // namespace VodexCore::VodexRel
