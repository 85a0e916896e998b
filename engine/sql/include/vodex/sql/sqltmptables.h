// The server side of a connection's temporary files and indexes: the slot
// tables that describe them, and the tables that hold them. A temporary
// index over a file keeps its keys in a table of its own ("#INDEX%d"), one
// row per record indexed: the key columns, the record's mark (vxMarqOrig)
// and the row's own number (vxMarq), which follows the index's order
// without a gap after a fill, so that a walk steps by vxMarq ± 1.
//
// The tables are the session's own (TEMP) and their names keep their case
// and their '#': each is written quoted, quotes included in the
// descriptor's name, so that every statement builder names it as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vodex/core/description.h"
#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqltext.h"

namespace VodexCore::VodexRel {

// Slot tables of descriptors (tagSQLTABLE or tagSQLINDEX), each slot in use
// while its bActive is set, with their count of slots in use.
//
// Takes the first free slot, else a new one at the end; marked in use.
template <class T> short TakeSlot(std::vector<T>& slots, int16_t& used)
{
    size_t slot = slots.size();
    if (size_t(used) < slots.size())
        for (size_t i = 0; i < slots.size(); ++i)
            if (!slots[i].bActive) {
                slot = i;
                break;
            }
    if (slot == slots.size()) slots.emplace_back();
    slots[slot] = T();
    slots[slot].bActive = 1;
    ++used;
    return short(slot);
}

// Frees a slot in use, then cuts the free slots at the end.
template <class T> void ReleaseSlot(std::vector<T>& slots, int16_t& used, short slot)
{
    if (slot < 0 || size_t(slot) >= slots.size() || !slots[size_t(slot)].bActive) return;
    slots[size_t(slot)] = T();
    --used;
    while (!slots.empty() && !slots.back().bActive) slots.pop_back();
    slots.shrink_to_fit();
}

// "\"#INDEX%d\"" and "\"#FICHIER%d\"".
std::string TmpIndexTableName(short slot);
std::string TmpFileTableName(short file);

// The table of a temporary index over a file and the index over it: a
// column per part, named after the file's column of the part's field and
// type (the longer of the two lengths) or "CHAMPS%d" with its position;
// after a text part its key companion "vx%s". The index's parts name the
// companion of a text part, the value column otherwise; its file is the
// table's slot with SQL_TEMPFILEBIT.
void BuildIndexTable(const tagSQLTABLE& file, short slot, short tableSlot, short nParts,
                     const tagINDEXPART* parts, tagSQLTABLE* table, tagSQLINDEX* index);
// "CREATE TEMP TABLE t (columns, vxMarqOrig integer, vxMarq integer PRIMARY KEY)".
void FormatCreateIndexTable(const tagSQLTABLE& table, SQLTEXT& text);
// The two indexes of the table: its key with the mark ("t" and "KEY"
// inside the quotes: an index may not share its table's name here), and
// the marks of the records ("MARQ").
void FormatCreateIndexTableKey(const tagSQLTABLE& table, const tagSQLINDEX& index, SQLTEXT& text);
void FormatCreateIndexTableMarks(const tagSQLTABLE& table, SQLTEXT& text);

// Fills the table from the file in the index's order, numbering the rows
// on from the table's highest number: "INSERT INTO t (columns,vxMarqOrig,
// vxMarq) SELECT sources,vxMarq,n + ROW_NUMBER() OVER (ORDER BY key,vxMarq)
// FROM file", with " WHERE vxMarq = ?" for one record. False, with nothing
// written, when a column has no column of the file to come from.
bool FormatFillIndexTable(const tagSQLTABLE& table, const tagSQLINDEX& index, const tagSQLTABLE& file,
                          bool oneRecord, SQLTEXT& text);
// One row from a record image: "INSERT INTO t (columns,vxMarqOrig,vxMarq)
// VALUES (?,...,?,?,n + 1)", the value columns and the mark bound in order.
void FormatAddIndexRow(const tagSQLTABLE& table, SQLTEXT& text);

} // namespace VodexCore::VodexRel
