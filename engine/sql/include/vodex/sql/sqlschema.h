// The server objects of a base's tables: the key string functions their
// companions are computed with, the tables of the files and vracs, their
// primary keys and the indexes. Objects that exist already are left as they
// are, so that every operation may run on a partly built base.
#pragma once

#include "vodex/sql/ado.h"
#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqlerror.h"

namespace VodexCore::VodexRel {

// Each raises the translated error of a statement the server refuses
// (SQLERRORSINK as TranslateSqlError takes it).
void InstallKeyFunctions(CADOCONNECTION& connection, const SQLERRORSINK& sink);
void CreateFileTables(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink);
void CreateVracTables(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink);
void CreatePrimaryKeys(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink);
void CreateIndexes(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink);
void DropIndexes(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink);

// Existence tests on the server's catalogue (names compared as the server
// folds them).
bool TableExists(CADOCONNECTION& connection, const char* table, const SQLERRORSINK& sink);
bool PrimaryKeyExists(CADOCONNECTION& connection, const char* table, const SQLERRORSINK& sink);
bool IndexExists(CADOCONNECTION& connection, const char* index, const SQLERRORSINK& sink);
bool FunctionExists(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink);

} // namespace VodexCore::VodexRel
