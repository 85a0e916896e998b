// The texts of the record writes.
#include "vodex/sql/sqlwrite.h"

#include "vodex/sql/sqlmapping.h"

namespace VodexCore::VodexRel {

std::vector<size_t> InsertColumns(const tagSQLTABLE& table, bool linkCompanions)
{
    std::vector<size_t> listed;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const tagSQLCOLUMN& c = table.columns[i];
        if (c.bCompanion) {
            if (!linkCompanions || IsComputedCompanion(table, i) || i == 0) continue;
            if ((table.columns[i - 1].nFieldFlags & 0x2) == 0) continue;
        }
        listed.push_back(i);
    }
    return listed;
}

void FormatInsert(const tagSQLTABLE& table, bool withoutCreator, bool linkCompanions, SQLTEXT& text)
{
    const std::vector<size_t> listed = InsertColumns(table, linkCompanions);
    text.AppendF("INSERT INTO %s ", table.szName);
    if (listed.empty() && withoutCreator) {
        // An empty column list is no statement here: the row takes its
        // defaults.
        text.Append("DEFAULT VALUES RETURNING vxMarq");
        return;
    }
    text.Append("(");
    for (size_t n = 0; n < listed.size(); ++n) {
        if (n > 0) text.Append(",");
        text.Append(table.columns[listed[n]].szName);
    }
    if (!withoutCreator) text.Append(listed.empty() ? "vxCreateur" : ",vxCreateur");
    text.Append(") VALUES (");
    const size_t count = listed.size() + (withoutCreator ? 0 : 1);
    for (size_t n = 0; n < count; ++n) text.Append(n > 0 ? ",?" : "?");
    text.Append(") RETURNING vxMarq");
}

void FormatVracInsert(const tagSQLTABLE& table, SQLTEXT& text)
{
    text.AppendF("INSERT INTO %s (", table.szName);
    for (size_t i = 0; i < table.columns.size(); ++i) {
        if (i > 0) text.Append(",");
        text.Append(table.columns[i].szName);
    }
    const bool indice = table.nOccurNb >= 2;
    if (indice) text.Append(table.columns.empty() ? "vxIndice" : ",vxIndice");
    text.Append(") VALUES (");
    const size_t count = table.columns.size() + (indice ? 1 : 0);
    for (size_t n = 0; n < count; ++n) text.Append(n > 0 ? ",?" : "?");
    text.Append(")");
}

void FormatUpdate(const tagSQLTABLE& table, bool withCreator, const std::vector<bool>* changed, SQLTEXT& text)
{
    text.AppendF("UPDATE %s SET ", table.szName);
    bool first = true;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        if (IsComputedCompanion(table, i)) continue;
        if (changed && (i >= changed->size() || !(*changed)[i])) continue;
        if (!first) text.Append(",");
        text.Append(table.columns[i].szName).Append(" = ?");
        first = false;
    }
    if (withCreator) text.Append(first ? "vxCreateur = ?" : ",vxCreateur = ?");
    text.Append(" WHERE vxMarq = ?");
}

void FormatDelete(const tagSQLTABLE& table, SQLTEXT& text)
{
    text.AppendF("DELETE FROM %s WHERE vxMarq = ?", table.szName);
}

} // namespace VodexCore::VodexRel
