// The engine's triggers and the application triggers of a base's tables.
//
// The engine's triggers are row triggers run before the write, so that they
// set the row's own columns. A row trigger cannot tell which columns the
// statement assigns, which the stamps depend on (a statement that assigns a
// stamp to its old value still means it): a trigger per watched column,
// declared UPDATE OF that column, marks it for the table's trigger.
#include "vodex/sql/sqltriggers.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "vodex/core/vodexerr.h"
#include "vodex/intf/vxq.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqlschema.h"

namespace VodexCore::VodexRel {

namespace {

const char* const kPrefixes[] = {"TG_VXINS_", "TG_VXUPD_", "TG_VXDEL_"};
const char* const kAppPrefixes[] = {"TG_INS_", "TG_UPD_", "TG_DEL_"};
const char* const kEvents[] = {"INSERT", "UPDATE", "DELETE"};
const char* const kLockTriggers[] = {"TG_VXLCKINS", "TG_VXLCKUPD", "TG_VXLCKDEL"};

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// A text literal.
std::string Literal(const char* s)
{
    std::string out = "'";
    for (; *s; ++s) out += *s == '\'' ? std::string("''") : std::string(1, *s);
    return out + "'";
}

void Refuse(SQLTEXT& text, const std::string& condition, int number)
{
    text.AppendF("IF %s THEN\nRAISE SQLSTATE 'V%04d';\nEND IF;\n", condition.c_str(), number);
}

// A record another session locks (the statement's trigger listed them).
void RecordRefusal(SQLTEXT& text, const char* table)
{
    Refuse(text,
           "position(',' || OLD.vxMarq || ',' IN current_setting('vx.rl_" + Lower(table) + "', true)) > 0",
           3);
}

// The bytes of a number expression as the image holds it, lowest first.
std::string LowFirst(const std::string& number, int bytes)
{
    const std::string big = "int4send(" + number + ")";
    std::string out;
    for (int b = 4; b > 4 - bytes; --b) {
        if (!out.empty()) out += " || ";
        out += "substring(" + big + " from " + std::to_string(b) + " for 1)";
    }
    return out;
}

// A real's bytes as the image holds them, lowest first.
std::string RealLowFirst(const std::string& sent, int bytes)
{
    std::string out;
    for (int b = bytes; b > 0; --b) {
        if (!out.empty()) out += " || ";
        out += "substring(" + sent + " from " + std::to_string(b) + " for 1)";
    }
    return out;
}

// The bytes of one part of an identifier, as the writer builds them from a
// record image: numbers of 16 and 32 bits in network order, texts as their
// bytes, any other part as the image holds the value that the column gives
// back (a NULL, or a date outside the engine's range, gives no byte and so
// zeros).
std::string IdentifierBytes(const tagSQLCOLUMN& c, const std::string& column)
{
    const std::string year = "extract(year from " + column + ")::int";
    const std::string month = "extract(month from " + column + ")::int";
    const std::string day = "extract(day from " + column + ")::int";
    switch (c.nType) {
    case 1:
    case 18:
        return "int2send(" + column + ")";
    case 2:
    case 19:
        return "int4send(" + column + ")";
    case 3:
        // 1 January 1900 is the empty packed date.
        return LowFirst("CASE WHEN " + year + " BETWEEN 1900 AND 2027 THEN nullif(" + day + " | (" + month +
                            " << 5) | ((" + year + " - 1900) << 9), 33) END",
                        2);
    case 14:
        // 1 January 1753 is the empty long date.
        return LowFirst("nullif(" + day + " | (" + month + " << 8) | (" + year + " << 16), " +
                            std::to_string(0x06D90101) + ")",
                        4);
    case 15: {
        std::string out;
        // Seconds, minutes and hours, in the order of the image's parts.
        for (const char* at : {"8 for 2", "6 for 2", "1 for 5"}) {
            if (!out.empty()) out += " || ";
            out += LowFirst("coalesce(CASE WHEN length(" + column + "::text) = 9 THEN substring(" + column +
                                "::text from " + at + ")::int END, 0)",
                            2);
        }
        return out;
    }
    case 6:
        return RealLowFirst("float4send(" + column + "::float4)", 4);
    case 7:
    case 20:
        return RealLowFirst("float8send(" + column + "::float8)", 8);
    case 4:
        return column;
    case 5:
        return c.nLen <= 1 ? "substring(int2send(" + column + ") from 2 for 1)" : column;
    default:
        return "convert_to(" + column + "::text,'WIN1252')";
    }
}

// The external identifier of a row (NEW or OLD): each part of the file's
// identifier index in its length, joined.
std::string Identifier(const SQLDESCRIPTION& desc, short file, const char* row)
{
    const tagSQLTABLE& t = desc.Files()[size_t(file)];
    for (const tagSQLINDEX& x : desc.Indexes()) {
        if (x.nFile != file || !(x.nFlags & 0x10)) continue;
        std::string expr;
        for (int j = 0; j <= x.nLastSeg; ++j) {
            size_t k = size_t(x.seg[j].nColumn);
            if (t.columns[k].bCompanion && k > 0) --k;
            const tagSQLCOLUMN& c = t.columns[k];
            if (j > 0) expr += " || ";
            expr += "VX_FntBinary(" + IdentifierBytes(c, std::string(row) + "." + c.szName) + "," +
                    std::to_string(x.seg[j].attr[0]) + ")";
        }
        return expr;
    }
    return std::string();
}

std::string Stamps(const std::string& table, const std::string& type)
{
    return "SELECT coalesce(VX_Replication,0),VX_LocalGUID INTO lReplication,sGUID FROM vxSysTable WHERE "
           "VX_Type = " +
           type + ";\n";
}

std::string LogInsert(int operation, const std::string& table, const char* row,
                      const std::string& replication, const std::string& identifier)
{
    return "INSERT INTO vxSysLogRecord "
           "(VX_Operation,VX_DateOperation,VX_Creator,VX_SiteOrigine,VX_Replication,"
           "VX_Identifiant,vxMarq,vxFile) VALUES (" +
           std::to_string(operation) + ",LOCALTIMESTAMP(0)," + row + ".vxCreateur,sGUID," + replication +
           "," + identifier + "," + row + ".vxMarq," + table + ");\n";
}

std::string LogWhere(const std::string& table, const char* row)
{
    return " WHERE vxFile = " + table + " AND vxMarq = " + row + ".vxMarq;\n";
}

void LinkCompanions(const tagSQLTABLE& t, SQLTEXT& text)
{
    for (size_t i = 1; i < t.columns.size(); ++i)
        if (t.columns[i].bCompanion && !IsTextType(t.columns[i].nType))
            text.AppendF("NEW.%s := NULLIF(NEW.%s,0);\n", t.columns[i].szName, t.columns[i - 1].szName);
}

void InsertBody(const SQLDESCRIPTION& desc, short file, const std::string& table, const std::string& type,
                SQLTEXT& text)
{
    const tagSQLTABLE& t = desc.Files()[size_t(file)];
    const std::string ident = Identifier(desc, file, "NEW");
    if (!ident.empty()) text.Append("DECLARE\nlReplication integer;\nsGUID uuid;\n");
    text.Append("BEGIN\n");
    if (ident.empty()) {
        text.Append(
            ("NEW.vxReplication := (SELECT coalesce(VX_Replication,0) FROM vxSysTable WHERE VX_Type = " +
             type + ");\n")
                .c_str());
    } else {
        const std::string where = " WHERE VX_Identifiant = " + ident + " AND vxFile = " + table;
        text.Append(Stamps(table, type).c_str());
        text.Append(("IF EXISTS(SELECT 1 FROM vxSysLogRecord" + where + ") THEN\n").c_str());
        text.Append(("UPDATE vxSysLogRecord SET VX_Operation = 1,VX_DateOperation = LOCALTIMESTAMP(0),"
                     "VX_Creator = NEW.vxCreateur,VX_Replication = lReplication,VX_SiteOrigine = sGUID,"
                     "vxMarq = NEW.vxMarq" +
                     where + ";\n")
                        .c_str());
        text.Append("NEW.vxFlag := NEW.vxFlag | 1;\nEND IF;\nNEW.vxReplication := lReplication;\n");
    }
    LinkCompanions(t, text);
    // Earlier rows of the same statement are seen: they number on. Another
    // session's rows not yet committed are not: the numbering waits for its
    // end, or two would take the same number.
    for (const tagSQLCOLUMN& c : t.columns)
        if (c.bUniqueKeyPart && !c.bCompanion)
            text.AppendF(
                "IF coalesce(NEW.%s,0) = 0 THEN\nPERFORM pg_advisory_xact_lock(VX_LockTableKey(%s),-5);\n"
                "NEW.%s := coalesce((SELECT max(%s) FROM %s),0) + 1;\nEND IF;\n",
                c.szName, table.c_str(), c.szName, c.szName, t.szName);
    text.Append("RETURN NEW;\nEND $$");
}

void UpdateBody(const SQLDESCRIPTION& desc, short file, const std::string& table, const std::string& type,
                SQLTEXT& text)
{
    const tagSQLTABLE& t = desc.Files()[size_t(file)];
    const std::string ident = Identifier(desc, file, "NEW");
    const std::vector<std::string> watched = WatchedColumns(t);
    text.Append("DECLARE\n");
    for (size_t n = 0; n < watched.size(); ++n)
        text.AppendF("b%u boolean := VX_Assigned('%s');\n", unsigned(n + 1), Lower(watched[n]).c_str());
    text.Append("lReplication integer;\nsGUID uuid;\nBEGIN\n");
    RecordRefusal(text, t.szName);
    text.Append(Stamps(table, type).c_str());
    // b1 vxModification, b2 vxReplication, b3 vxFlag.
    text.Append("IF b2 AND NOT b1 THEN\nNEW.vxModification := LOCALTIMESTAMP(0);\n"
                "ELSIF b1 AND NOT b2 THEN\nNEW.vxReplication := lReplication;\n"
                "ELSIF NOT b1 AND NOT b2 THEN\nNEW.vxModification := LOCALTIMESTAMP(0);\n"
                "NEW.vxReplication := lReplication;\nEND IF;\n");
    const std::string where = LogWhere(table, "NEW");
    text.Append("IF b3 THEN\nIF NEW.vxFlag & 1 = 0 THEN\n");
    text.Append(("DELETE FROM vxSysLogRecord" + where).c_str());
    text.Append("END IF;\n");
    if (ident.empty()) {
        text.Append(("IF NOT b2 AND OLD.vxFlag & 1 = 0 AND NEW.vxFlag & 1 = 1 AND NOT EXISTS(SELECT 1 FROM "
                     "vxSysLogRecord WHERE vxFile = " +
                     table + " AND vxMarq = NEW.vxMarq) THEN\n")
                        .c_str());
        text.Append(
            LogInsert(1, table, "NEW", "NEW.vxReplication", "VX_FntBinary(uuid_send(gen_random_uuid()),32)")
                .c_str());
        text.Append("END IF;\n");
    }
    text.Append("ELSIF NEW.vxFlag & 1 = 1 THEN\n");
    text.Append(("UPDATE vxSysLogRecord SET VX_Operation = 2,VX_DateOperation = LOCALTIMESTAMP(0),"
                 "VX_Creator = NEW.vxCreateur,VX_Replication = NEW.vxReplication,VX_SiteOrigine = sGUID" +
                 where)
                    .c_str());
    if (!ident.empty())
        text.Append(
            ("IF NOT FOUND THEN\n" + LogInsert(2, table, "NEW", "NEW.vxReplication", ident) + "END IF;\n")
                .c_str());
    text.Append("END IF;\n");
    LinkCompanions(t, text);
    for (size_t n = 3; n < watched.size(); ++n) {
        const tagSQLCOLUMN* c = nullptr;
        for (const tagSQLCOLUMN& k : t.columns)
            if (watched[n] == k.szName && !k.bCompanion) c = &k;
        const std::string b = "b" + std::to_string(n + 1);
        const std::string col = watched[n];
        // A counter may be set once, from 0 or nothing.
        if (c && c->bUniqueKeyPart)
            Refuse(text,
                   b + " AND OLD." + col + " IS NOT NULL AND OLD." + col + " <> 0 AND NEW." + col +
                       " <> OLD." + col,
                   11);
        else
            Refuse(text, b, 11);
    }
    text.Append("RETURN NEW;\nEND $$");
}

void DeleteBody(const SQLDESCRIPTION& desc, short file, const std::string& table, const std::string& type,
                SQLTEXT& text)
{
    const std::string ident = Identifier(desc, file, "OLD");
    text.Append("DECLARE\nlReplication integer;\nsGUID uuid;\nBEGIN\n");
    RecordRefusal(text, desc.Files()[size_t(file)].szName);
    text.Append("IF OLD.vxFlag & 1 = 1 THEN\n");
    text.Append(Stamps(table, type).c_str());
    text.Append(("UPDATE vxSysLogRecord SET VX_Operation = 3,VX_DateOperation = LOCALTIMESTAMP(0),"
                 "VX_Creator = OLD.vxCreateur,VX_Replication = lReplication,VX_SiteOrigine = sGUID" +
                 LogWhere(table, "OLD"))
                    .c_str());
    if (!ident.empty())
        text.Append(("IF NOT FOUND THEN\n" + LogInsert(3, table, "OLD", "lReplication", ident) + "END IF;\n")
                        .c_str());
    text.Append("END IF;\nRETURN OLD;\nEND $$");
}

void Header(const std::string& name, SQLTEXT& text)
{
    text.AppendF("CREATE FUNCTION %s() RETURNS trigger LANGUAGE plpgsql AS $$\n", name.c_str());
}

void CreateTrigger(CADOCONNECTION& connection, const char* table, const std::string& name,
                   SQLTRIGGERKIND kind, const char* when, const SQLERRORSINK& sink)
{
    std::unique_ptr<char[]> buffer = NewStatementBuffer();
    SQLTEXT text(buffer.get());
    text.AppendF("CREATE TRIGGER %s %s %s ON %s FOR EACH ROW EXECUTE FUNCTION %s()", name.c_str(), when,
                 kEvents[kind], table, name.c_str());
    RunStatement(connection, text.Text(), sink);
}

// The names of a table's triggers (lower case, as the server keeps them).
std::vector<std::string> TableTriggers(CADOCONNECTION& connection, const char* table,
                                       const SQLERRORSINK& sink)
{
    std::unique_ptr<char[]> statement = NewStatementBuffer();
    FormatStatement(statement.get(), 3093, table);
    CADORECORDSET rows;
    TranslateSqlError(connection, connection.Execute(statement.get(), ADO_KIND_TEXT, &rows), sink);
    std::vector<std::string> names;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        char name[128] = {};
        rows.GetFields().GetItem(0).GetText(name, sizeof name);
        names.push_back(name);
    }
    return names;
}

bool IsApplicationTrigger(const std::string& name)
{
    const std::string head = Lower(name.substr(0, 6));
    return head == "tg_ins" || head == "tg_upd" || head == "tg_del";
}

void DropTriggerAndFunction(CADOCONNECTION& connection, const char* table, const std::string& name,
                            const SQLERRORSINK& sink)
{
    DropTriggerIfExists(connection, table, name.c_str(), sink);
    DropFunctionIfExists(connection, name.c_str(), sink);
}

} // namespace

std::string TableTriggerName(const char* table, SQLTRIGGERKIND kind)
{
    // The vrac and application kinds share the enumeration; they have no
    // trigger of this form.
    if (kind < SQLTRIG_INSERT || kind > SQLTRIG_DELETE) GXCore::ThrowFail(VXERR_BADFUNCTION);
    return std::string(kPrefixes[kind]) + table;
}

std::vector<std::string> WatchedColumns(const tagSQLTABLE& table)
{
    std::vector<std::string> watched = {"vxModification", "vxReplication", "vxFlag"};
    for (const tagSQLCOLUMN& c : table.columns)
        if (!c.bModifiable && !c.bCompanion) watched.push_back(c.szName);
    return watched;
}

void FormatFileTriggerFunction(const SQLDESCRIPTION& desc, short file, SQLTRIGGERKIND kind,
                               const char* baseType, SQLTEXT& text)
{
    const char* name = desc.GetSqlTableName(file);
    if (!name) GXCore::ThrowFail(VXERR_NOSUCHFILE);
    const std::string table = Literal(name);
    const std::string type = Literal(baseType);
    Header(TableTriggerName(name, kind), text);
    switch (kind) {
    case SQLTRIG_INSERT:
        InsertBody(desc, file, table, type, text);
        break;
    case SQLTRIG_UPDATE:
        UpdateBody(desc, file, table, type, text);
        break;
    default:
        DeleteBody(desc, file, table, type, text);
    }
}

void FormatVracTriggerFunction(const SQLDESCRIPTION& desc, short vrac, SQLTRIGGERKIND kind, SQLTEXT& text)
{
    const tagSQLTABLE& t = desc.Vracs().at(size_t(vrac));
    Header(TableTriggerName(t.szName, kind), text);
    text.Append("BEGIN\n");
    Refuse(text, "VX_FntIsVracLock(" + Literal(t.szName) + ") = 1", 1);
    text.Append(kind == SQLTRIG_DELETE ? "RETURN OLD;\nEND $$" : "RETURN NEW;\nEND $$");
}

void CreateTableTriggers(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const char* baseType,
                         const SQLERRORSINK& sink)
{
    std::unique_ptr<char[]> buffer = NewStatementBuffer();
    for (short f = 0; f < short(desc.Files().size()); ++f) {
        const tagSQLTABLE& t = desc.Files()[size_t(f)];
        for (SQLTRIGGERKIND kind : {SQLTRIG_INSERT, SQLTRIG_UPDATE, SQLTRIG_DELETE}) {
            // The file's locks, in the order of their refusals, once per
            // statement.
            SQLTEXT locks(buffer.get());
            locks.AppendF(
                "CREATE TRIGGER %s BEFORE %s ON %s FOR EACH STATEMENT EXECUTE FUNCTION VX_TgLocks(%s)",
                kLockTriggers[kind], kEvents[kind], t.szName,
                kind == SQLTRIG_DELETE ? "'3','2','0','1'" : "'3','0','1'");
            RunStatement(connection, locks.Text(), sink);
            if (kind == SQLTRIG_UPDATE) {
                const std::vector<std::string> watched = WatchedColumns(t);
                for (size_t n = 0; n < watched.size(); ++n) {
                    SQLTEXT text(buffer.get());
                    text.AppendF("CREATE TRIGGER TG_VXUPA%u BEFORE UPDATE OF %s ON %s FOR EACH ROW EXECUTE "
                                 "FUNCTION VX_TgAssigned('%s')",
                                 unsigned(n + 1), watched[n].c_str(), t.szName, Lower(watched[n]).c_str());
                    RunStatement(connection, text.Text(), sink);
                }
            }
            SQLTEXT text(buffer.get());
            FormatFileTriggerFunction(desc, f, kind, baseType, text);
            RunStatement(connection, text.Text(), sink);
            CreateTrigger(connection, t.szName, TableTriggerName(t.szName, kind), kind, "BEFORE", sink);
        }
    }
    for (short v = 0; v < short(desc.Vracs().size()); ++v) {
        const tagSQLTABLE& t = desc.Vracs()[size_t(v)];
        for (SQLTRIGGERKIND kind : {SQLTRIG_UPDATE, SQLTRIG_DELETE}) {
            SQLTEXT text(buffer.get());
            FormatVracTriggerFunction(desc, v, kind, text);
            RunStatement(connection, text.Text(), sink);
            CreateTrigger(connection, t.szName, TableTriggerName(t.szName, kind), kind, "BEFORE", sink);
        }
    }
}

void DropTableTriggers(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink)
{
    for (const tagSQLTABLE& t : desc.Files()) {
        if (!TableExists(connection, t.szName, sink)) continue;
        std::unique_ptr<char[]> buffer = NewStatementBuffer();
        for (const std::string& name : TableTriggers(connection, t.szName, sink)) {
            if (name.compare(0, 8, "tg_vxupa") != 0 && name.compare(0, 8, "tg_vxlck") != 0) continue;
            FormatStatement(buffer.get(), 3264, name.c_str(), t.szName);
            RunStatement(connection, buffer.get(), sink);
        }
        for (SQLTRIGGERKIND kind : {SQLTRIG_INSERT, SQLTRIG_UPDATE, SQLTRIG_DELETE})
            DropTriggerAndFunction(connection, t.szName, TableTriggerName(t.szName, kind), sink);
    }
    for (const tagSQLTABLE& t : desc.Vracs()) {
        if (!TableExists(connection, t.szName, sink)) continue;
        for (SQLTRIGGERKIND kind : {SQLTRIG_UPDATE, SQLTRIG_DELETE})
            DropTriggerAndFunction(connection, t.szName, TableTriggerName(t.szName, kind), sink);
    }
}

void CreateApplicationTriggers(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, HINSTANCE module,
                               short set, const SQLERRORSINK& sink)
{
    long version = 0;
    if (VXQ_ResGetSqlVers(module, set, &version) != 0) return;
    using READER = short (*)(HINSTANCE, short, short, char*);
    const READER readers[] = {VXQ_ResGetSqlTrigInsert, VXQ_ResGetSqlTrigUpdate, VXQ_ResGetSqlTrigDelete};
    std::unique_ptr<char[]> body = NewStatementBuffer(), buffer = NewStatementBuffer();
    for (short f = 0; f < short(desc.Files().size()); ++f) {
        const char* table = desc.Files()[size_t(f)].szName;
        for (SQLTRIGGERKIND kind : {SQLTRIG_INSERT, SQLTRIG_UPDATE, SQLTRIG_DELETE}) {
            body[0] = 0;
            const short rc = readers[kind](module, set, f, body.get());
            if (rc == VXSTAT_NOTFOUND || !body[0]) continue;
            if (rc) GXCore::ThrowFail(rc);
            const std::string name = std::string(kAppPrefixes[kind]) + table;
            // The body is the description's, as it is: its own quoting
            // cannot end this one. A function left without its trigger by a
            // stopped upgrade is replaced.
            SQLTEXT text(buffer.get());
            text.AppendF(
                    "CREATE OR REPLACE FUNCTION %s() RETURNS trigger LANGUAGE plpgsql AS $vxapp$\nBEGIN\n",
                    name.c_str())
                .Append(body.get())
                .Append("\nRETURN NULL;\nEND $vxapp$");
            RunStatement(connection, text.Text(), sink);
            CreateTrigger(connection, table, name, kind, "AFTER", sink);
        }
    }
}

void EnableApplicationTriggers(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, bool enable,
                               const SQLERRORSINK& sink)
{
    std::unique_ptr<char[]> buffer = NewStatementBuffer();
    for (const tagSQLTABLE& t : desc.Files()) {
        for (const std::string& name : TableTriggers(connection, t.szName, sink)) {
            if (!IsApplicationTrigger(name)) continue;
            SQLTEXT text(buffer.get());
            text.AppendF("ALTER TABLE %s %s TRIGGER %s", t.szName, enable ? "ENABLE" : "DISABLE",
                         name.c_str());
            RunStatement(connection, text.Text(), sink);
        }
    }
}

void DropApplicationTriggers(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink)
{
    for (const tagSQLTABLE& t : desc.Files())
        for (const std::string& name : TableTriggers(connection, t.szName, sink))
            if (IsApplicationTrigger(name)) DropTriggerAndFunction(connection, t.szName, name, sink);
}

} // namespace VodexCore::VodexRel
