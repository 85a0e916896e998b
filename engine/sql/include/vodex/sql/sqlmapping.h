// The tables, keys and indexes of a base on the server: the SQL type of each
// column, the key companions computed from text columns, and the statement
// texts that create them.
#pragma once

#include <string>

#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqltext.h"

namespace VodexCore::VodexRel {

// The SQL type of a column of the engine type; key selects the companion
// form (bytes for the text types). Empty for a type without one.
std::string GetSqlColumnType(bool key, short type, short length);
// The key expression of a text type's companion over its source column
// (the key string functions of the system procedures, which give the
// bytes the key compares); false for the other types.
bool GetSqlKeyExpression(short type, short length, const char* source, std::string* out);
// A computed companion: "bytea GENERATED ALWAYS AS (expression) STORED";
// any other column: its type, then " not null" when not nullable.
std::string GetSqlColumnDefinition(bool key, const char* source, short type, short length, bool nullable);
// "name definition".
std::string FormatSqlColumn(bool key, const char* name, const char* source, short type, short length,
                            bool nullable);
// The clause of a column of a table (its companion flag, the column before
// as the source, its not-null flag).
std::string FormatTableColumn(const tagSQLTABLE& table, size_t column);

// A computed companion: the key column of a text field.
bool IsComputedCompanion(const tagSQLTABLE& table, size_t column);

void FormatCreateFileTable(const SQLDESCRIPTION& desc, short file, SQLTEXT& text);
void FormatCreateVracTable(const SQLDESCRIPTION& desc, short vrac, SQLTEXT& text);
// Into a statement buffer of SQL_STATEMENT_SIZE bytes.
void FormatPrimaryKey(const char* table, char* statement);
// The columns of an index: each part's column, " DESC" after a descending
// part, joined by ", ".
std::string IndexColumnList(const SQLDESCRIPTION& desc, short index);
// A unique index (flags 0x1 or 0x2) is created as a unique index, whose
// columns may descend (a unique constraint's may not); any other as an
// index.
void FormatCreateIndex(const SQLDESCRIPTION& desc, short index, char* statement);
void FormatDropIndex(const SQLDESCRIPTION& desc, short index, char* statement);

} // namespace VodexCore::VodexRel
