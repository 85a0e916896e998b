// The server side of the engine's temporary files and indexes: session
// tables, which the server drops with the connection, kept in two slot
// tables of their own.
//
// A temporary file is a table "FICHIER%d" (its engine number); a temporary
// index over an ordinary file a table "INDEX%d" (the engine's index slot)
// holding the key columns and the mark of the indexed record (vxMarqOrig); an
// index on a temporary file is an index of that file's table. PostgreSQL
// keeps tables and indexes in one name space: the key index of an index
// table is named after the table with "KEY" added, its index on the marks
// with "MARQ".
#pragma once

#include <cstdint>
#include <vector>

#include "vodex/core/description.h"
#include "vodex/sql/ado.h"
#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqlerror.h"

namespace VodexCore::VodexRel {

struct tagSQLTMPTABLE {
    int32_t bInUse = 0;
    tagSQLTABLE table;
};

struct tagSQLTMPINDEX {
    int32_t bInUse = 0;
    short nEngineSlot = 0;
    int32_t bInMarkOrder = 0; // rows in the order they were added
    short nTableSlot = -1;    // the table of an index over an ordinary file
    short nTmpFileSlot = -1;  // the table of the temporary file indexed
    tagSQLINDEX index;        // nFile: the ordinary file, or -1
};

class SQLTEMPOBJECTS {
public:
    explicit SQLTEMPOBJECTS(const SQLDESCRIPTION& desc) : m_desc(desc) {}

    // A table for the temporary file: one column per field (name, type,
    // storage size, the field's offset), or without fields one "CHAMPS%d"
    // column per key part of the indexes and the record in "vxTmpData"; a
    // key companion after each text column that a key part reads. The slot
    // taken goes to *slot. 0 or an engine code (-2617 a field without
    // storage), nothing raised, nothing left behind on a failure.
    short TmpFileCreate(CADOCONNECTION& connection, short nFields, const tagDEFSQLFIELD* fields, short number,
                        short nIndex, const tagDEFFILEINDEX* indexes, uint16_t recLen, short* slot,
                        const SQLERRORSINK& sink);
    short TmpFileDispose(CADOCONNECTION& connection, short slot, const SQLERRORSINK& sink);

    // A temporary index over an ordinary file (own table set: file is its
    // number) or over a temporary file (file is that file's table slot).
    short TmpIndexCreate(CADOCONNECTION& connection, short engineSlot, bool ownTable, short file,
                         short nParts, const tagDEFSSINDEX* parts, short* slot, const SQLERRORSINK& sink);
    short TmpIndexDispose(CADOCONNECTION& connection, short slot, const SQLERRORSINK& sink);

    // Every record of the file into an index table, in key order, in one
    // transaction. Raises.
    void FillTmpIndex(CADOCONNECTION& connection, short slot, const SQLERRORSINK& sink);
    // One record, from its image or (none) read from the file by its mark;
    // the rows are no longer in key order afterwards. Raises.
    void AddToTmpIndex(CADOCONNECTION& connection, short slot, const void* image, int32_t mark,
                       const SQLERRORSINK& sink);

    // From the entry of *mark, while the file holds no record of that mark,
    // steps to the previous entry (kinds 9 and 11) or the next (10 and 12);
    // true and the mark of the first entry whose record exists, false at the
    // end of the index. Kind 17 steps nowhere: a missing record fails with
    // -2607. Raises.
    bool SkipGoneEntries(CADOCONNECTION& connection, short slot, short kind, int32_t* mark,
                         const SQLERRORSINK& sink);

    const std::vector<tagSQLTMPTABLE>& Tables() const { return m_tables; }
    const std::vector<tagSQLTMPINDEX>& Indexes() const { return m_indexes; }
    short TablesUsed() const { return m_tablesUsed; }
    short IndexesUsed() const { return m_indexesUsed; }

private:
    short TakeTable();
    void ReleaseTable(short slot);
    short TakeIndex();
    void ReleaseIndex(short slot);
    // With the marks of the indexed records (an index table).
    void CreateTable(CADOCONNECTION& connection, const tagSQLTABLE& t, bool marksOfFile,
                     const SQLERRORSINK& sink);
    void FillStatement(const tagSQLTMPINDEX& x, bool oneMark, char* text) const;

    const SQLDESCRIPTION& m_desc;
    std::vector<tagSQLTMPTABLE> m_tables;
    std::vector<tagSQLTMPINDEX> m_indexes;
    short m_tablesUsed = 0;
    short m_indexesUsed = 0;
};

} // namespace VodexCore::VodexRel
