// The server objects of a base's tables: the key string functions their
// companions are computed with, the tables of the files and vracs, their
// primary keys and the indexes. Objects that exist already are left as they
// are, so that every operation may run on a partly built base.
#pragma once

#include <functional>

#include "vodex/sql/ado.h"
#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqlerror.h"

namespace VodexCore::VodexRel {

// Asked before each table, key or index is made (the engine's message
// procedure); true stops the work with -2602, what was made staying.
using SQLPROGRESS = std::function<bool()>;

// Each raises the translated error of a statement the server refuses
// (SQLERRORSINK as TranslateSqlError takes it).
void InstallKeyFunctions(CADOCONNECTION& connection, const SQLERRORSINK& sink);
void CreateFileTables(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink,
                      const SQLPROGRESS& progress = nullptr);
void CreateVracTables(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink,
                      const SQLPROGRESS& progress = nullptr);
void CreatePrimaryKeys(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink,
                       const SQLPROGRESS& progress = nullptr);
void CreateIndexes(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink,
                   const SQLPROGRESS& progress = nullptr);
void DropIndexes(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink);

// Existence tests on the server's catalogue (names compared as the server
// folds them).
bool TableExists(CADOCONNECTION& connection, const char* table, const SQLERRORSINK& sink);
bool PrimaryKeyExists(CADOCONNECTION& connection, const char* table, const SQLERRORSINK& sink);
bool IndexExists(CADOCONNECTION& connection, const char* index, const SQLERRORSINK& sink);
bool FunctionExists(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink);
// Procedures are functions here.
bool ProcedureExists(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink);
bool TriggerExists(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink);
bool UniqueConstraintExists(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink);
bool ForeignKeyExists(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink);

// Conditional removals: nothing when the object does not exist.
void DropFunctionIfExists(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink);
// A trigger belongs to its table here.
void DropTriggerIfExists(CADOCONNECTION& connection, const char* table, const char* name,
                         const SQLERRORSINK& sink);
void DropForeignKeyIfExists(CADOCONNECTION& connection, const char* table, const char* name,
                            const SQLERRORSINK& sink);
// An existing table, after the application foreign keys ("FKA_") of other
// tables toward it; a name beginning with "#" skips the existence test.
void DropTable(CADOCONNECTION& connection, const char* name, const SQLERRORSINK& sink);

} // namespace VodexCore::VodexRel
