// Engine values as command parameters, appended in the order of the
// placeholders the text builders write.
#pragma once

#include <cstdint>
#include <vector>

#include "vodex/sql/ado.h"
#include "vodex/sql/sqldesc.h"

namespace VodexCore::VodexRel {

// A column that holds a link field's companion (the field before it has
// the link flag 0x2).
bool IsLinkCompanion(const tagSQLTABLE& table, size_t column);

// One parameter per column, read at the column's offset of the record
// image: the columns marked in changed (indexed by column), or every column
// when null; computed companions never (the server computes them). A link
// companion holding 0 and an empty text of a link field are NULL. A one-byte
// bytes field (a smallint column) is its byte's value.
void BindRecordColumns(const tagSQLTABLE& table, const std::vector<bool>* changed, const void* record,
                       CADOCOMMAND& command);
// One parameter per part of the index, read at the part's offset of the key
// buffer; a part held by a companion is the companion's bytes.
void BindKeyParts(const SQLDESCRIPTION& desc, short index, const void* key, CADOCOMMAND& command);
void BindMark(int32_t mark, CADOCOMMAND& command);
// The four letters of a creator code, in reading order.
void BindCreator(int32_t creator, CADOCOMMAND& command);

} // namespace VodexCore::VodexRel
