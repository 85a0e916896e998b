// The schema rowsets a connection opens by kind, read from the server's
// catalogue under the column names of the rowsets the back-end was written
// for. Only the base's own objects are listed (the server's catalogue
// schemas are left out); names read as the server folded them.
#include "adoobj.h"

namespace VodexCore::VodexRel::Ado {

namespace {

#define VX_USER_SCHEMA(col)                                                                                  \
    col " NOT IN ('pg_catalog', 'information_schema') AND " col " NOT LIKE 'pg\\_toast%'"

struct SCHEMATEXT {
    int32_t kind;
    const char* text;
};

const SCHEMATEXT kSchemaTexts[] = {
    // Catalogs: the databases of the server.
    {1, "SELECT datname::varchar AS \"CATALOG_NAME\", NULL::varchar AS \"DESCRIPTION\" FROM pg_database "
        "WHERE NOT datistemplate ORDER BY 1"},
    // Indexes: one row per column of each index, COLLATION 1 ascending, 2
    // descending.
    {12,
     "SELECT current_database()::varchar AS \"TABLE_CATALOG\", n.nspname::varchar AS \"TABLE_SCHEMA\", "
     "t.relname::varchar AS \"TABLE_NAME\", i.relname::varchar AS \"INDEX_NAME\", "
     "x.indisprimary AS \"PRIMARY_KEY\", x.indisunique AS \"UNIQUE\", k.n::integer AS \"ORDINAL_POSITION\", "
     "a.attname::varchar AS \"COLUMN_NAME\", "
     "CASE WHEN (x.indoption[k.n - 1] & 1) = 1 THEN 2 ELSE 1 END::integer AS \"COLLATION\" "
     "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
     "JOIN pg_namespace n ON n.oid = t.relnamespace "
     "CROSS JOIN LATERAL unnest(x.indkey::smallint[]) WITH ORDINALITY AS k(att, n) "
     "LEFT JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.att "
     "WHERE " VX_USER_SCHEMA("n.nspname") " ORDER BY 3, 4, 7"},
    // Procedures: the server's functions and procedures (the back-end's
    // procedures are functions here).
    {16, "SELECT routine_catalog::varchar AS \"PROCEDURE_CATALOG\", routine_schema::varchar AS "
         "\"PROCEDURE_SCHEMA\", routine_name::varchar AS \"PROCEDURE_NAME\", "
         "CASE routine_type WHEN 'PROCEDURE' THEN 2 ELSE 3 END::smallint AS \"PROCEDURE_TYPE\" "
         "FROM information_schema.routines WHERE " VX_USER_SCHEMA("routine_schema") " ORDER BY 3"},
    {17, "SELECT catalog_name::varchar AS \"CATALOG_NAME\", schema_name::varchar AS \"SCHEMA_NAME\", "
         "schema_owner::varchar AS \"SCHEMA_OWNER\" FROM information_schema.schemata "
         "WHERE " VX_USER_SCHEMA("schema_name") " ORDER BY 2"},
    {20, "SELECT table_catalog::varchar AS \"TABLE_CATALOG\", table_schema::varchar AS \"TABLE_SCHEMA\", "
         "table_name::varchar AS \"TABLE_NAME\", CASE table_type WHEN 'BASE TABLE' THEN 'TABLE' "
         "ELSE table_type END::varchar AS \"TABLE_TYPE\" FROM information_schema.tables "
         "WHERE " VX_USER_SCHEMA("table_schema") " ORDER BY 3"},
    {23, "SELECT table_catalog::varchar AS \"TABLE_CATALOG\", table_schema::varchar AS \"TABLE_SCHEMA\", "
         "table_name::varchar AS \"TABLE_NAME\", view_definition::text AS \"VIEW_DEFINITION\" "
         "FROM information_schema.views WHERE " VX_USER_SCHEMA("table_schema") " ORDER BY 3"},
    // Foreign keys: one row per column pair, the referenced table first.
    {27, "SELECT current_database()::varchar AS \"PK_TABLE_CATALOG\", pn.nspname::varchar AS "
         "\"PK_TABLE_SCHEMA\", pt.relname::varchar AS \"PK_TABLE_NAME\", pa.attname::varchar AS "
         "\"PK_COLUMN_NAME\", current_database()::varchar AS \"FK_TABLE_CATALOG\", fn.nspname::varchar AS "
         "\"FK_TABLE_SCHEMA\", ft.relname::varchar AS \"FK_TABLE_NAME\", fa.attname::varchar AS "
         "\"FK_COLUMN_NAME\", k.n::integer AS \"ORDINAL\", c.conname::varchar AS \"FK_NAME\" "
         "FROM pg_constraint c JOIN pg_class ft ON ft.oid = c.conrelid "
         "JOIN pg_namespace fn ON fn.oid = ft.relnamespace JOIN pg_class pt ON pt.oid = c.confrelid "
         "JOIN pg_namespace pn ON pn.oid = pt.relnamespace "
         "CROSS JOIN LATERAL unnest(c.conkey, c.confkey) WITH ORDINALITY AS k(fk, pk, n) "
         "JOIN pg_attribute fa ON fa.attrelid = c.conrelid AND fa.attnum = k.fk "
         "JOIN pg_attribute pa ON pa.attrelid = c.confrelid AND pa.attnum = k.pk "
         "WHERE c.contype = 'f' AND " VX_USER_SCHEMA("fn.nspname") " ORDER BY 7, 10, 9"},
    {28, "SELECT current_database()::varchar AS \"TABLE_CATALOG\", n.nspname::varchar AS \"TABLE_SCHEMA\", "
         "t.relname::varchar AS \"TABLE_NAME\", a.attname::varchar AS \"COLUMN_NAME\", k.n::integer AS "
         "\"ORDINAL\", c.conname::varchar AS \"PK_NAME\" FROM pg_constraint c "
         "JOIN pg_class t ON t.oid = c.conrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
         "CROSS JOIN LATERAL unnest(c.conkey) WITH ORDINALITY AS k(att, n) "
         "JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = k.att "
         "WHERE c.contype = 'p' AND " VX_USER_SCHEMA("n.nspname") " ORDER BY 3, 5"},
};

#undef VX_USER_SCHEMA

} // namespace

const char* SchemaRowsetText(int32_t kind)
{
    for (const SCHEMATEXT& s : kSchemaTexts)
        if (s.kind == kind) return s.text;
    return nullptr;
}

} // namespace VodexCore::VodexRel::Ado
