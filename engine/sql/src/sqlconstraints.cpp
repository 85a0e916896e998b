// Application constraints and link procedures.
#include "vodex/sql/sqlconstraints.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "vodex/core/vodexerr.h"
#include "vodex/intf/vxq.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlnames.h"
#include "vodex/sql/sqltext.h"

namespace VodexCore::VodexRel {

namespace {

struct CONSTRAINT {
    short file = 0;
    long type = 0;
    long version = 0;
    std::string name;
    std::string text;
};

// The entries of one kind, in description order: a reader answers 1 past
// the last, -2000 when the description has no constraint texts, another
// negative code on a failure.
template <typename READ> std::vector<CONSTRAINT> ReadAll(READ read)
{
    std::vector<CONSTRAINT> all;
    std::unique_ptr<char[]> text(new (std::nothrow) char[VXQ_SQLTEXTLEN]);
    ::FailNull(text.get());
    for (short n = 0;; ++n) {
        CONSTRAINT c;
        char name[VXQ_NAMELEN] = {};
        text[0] = 0;
        const short rc = read(n, &c, name, text.get());
        // A description without constraint texts has none.
        if (rc == 1 || (rc == VXERR_NORESOURCE && n == 0)) break;
        if (rc != 0) GXCore::ThrowFail(rc);
        c.name = name;
        c.text = text.get();
        all.push_back(std::move(c));
    }
    return all;
}

std::vector<CONSTRAINT> UniqueConstraints(const SQLCONSTRAINTSOURCE& s)
{
    return ReadAll([&](short n, CONSTRAINT* c, char* name, char* text) {
        return VXQ_ResGetSqlContrainteUnique(s.module, s.set, n, &c->file, name, text);
    });
}

std::vector<CONSTRAINT> ForeignKeys(const SQLCONSTRAINTSOURCE& s)
{
    return ReadAll([&](short n, CONSTRAINT* c, char* name, char* text) {
        return VXQ_ResGetSqlContrainteForeign(s.module, s.set, n, &c->file, &c->type, &c->version, name,
                                              text);
    });
}

const char* FileTable(const SQLDESCRIPTION& desc, short file)
{
    const char* table = desc.GetSqlTableName(file);
    if (!table) GXCore::ThrowFail(VXERR_NOSUCHFILE);
    return table;
}

// A type code becomes part of a procedure's name and of its text: only
// letters, digits and "_" may.
std::string TypeName(int32_t type)
{
    const std::string text = TypeText(type);
    if (text.empty()) GXCore::ThrowFail(VXERR_BADVERSION);
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') GXCore::ThrowFail(VXERR_BADVERSION);
    return text;
}

// The names a query answers in its first column (and its second, when
// asked), the type bound as its one parameter when given.
std::vector<std::pair<std::string, std::string>> Names(CADOCONNECTION& connection, const char* text,
                                                       const char* type, const SQLERRORSINK& sink)
{
    CADORECORDSET rows;
    if (type) {
        CADOCOMMAND cmd;
        cmd.Create();
        cmd.SetActiveConnection(connection);
        cmd.SetText(text);
        cmd.SetKind(ADO_KIND_TEXT);
        BindText(cmd, type);
        TranslateSqlError(connection, cmd.Execute(ADO_KIND_TEXT, &rows), sink);
    } else {
        TranslateSqlError(connection, connection.Execute(text, ADO_KIND_TEXT, &rows), sink);
    }
    std::vector<std::pair<std::string, std::string>> names;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        char first[256] = {}, second[256] = {};
        CADOFIELDS fields = rows.GetFields();
        fields.GetItem(0).GetText(first, sizeof first);
        if (fields.Count() > 1) fields.GetItem(1).GetText(second, sizeof second);
        names.emplace_back(first, second);
    }
    return names;
}

std::vector<std::string> LinkProcedures(CADOCONNECTION& connection, short number, int32_t ownType,
                                        const SQLERRORSINK& sink)
{
    std::unique_ptr<char[]> text = NewStatementBuffer();
    FormatStatement(text.get(), number);
    std::vector<std::string> names;
    for (auto& n : Names(connection, text.get(), TypeName(ownType).c_str(), sink)) names.push_back(n.first);
    return names;
}

// The server would keep the first 63 bytes of a longer name and find the
// constraint under its whole name no more: refused, as the description's
// other names are.
void CheckConstraintName(const std::string& name)
{
    if (name.size() > size_t(SQL_NAMEMAX)) GXCore::ThrowFail(VXERR_BADVERSION);
}

} // namespace

void CreateApplicationConstraints(CADOCONNECTION& connection, const SQLDESCRIPTION& desc,
                                  const SQLCONSTRAINTSOURCE& source, const SQLERRORSINK& sink,
                                  const SQLPROGRESS& progress)
{
    // Every constraint named before any is made.
    struct ADD {
        const char* table;
        std::string name;
        std::string text;
        short statement;
    };
    std::vector<ADD> adds;
    for (const CONSTRAINT& c : UniqueConstraints(source))
        adds.push_back(
            {FileTable(desc, c.file), GetUniqueConstraintName(desc, c.file, c.name.c_str()), c.text, 3297});
    for (const CONSTRAINT& c : ForeignKeys(source))
        if (c.type == source.ownType)
            adds.push_back({FileTable(desc, c.file),
                            GetForeignKeyName(desc, c.file, source.ownType, int32_t(c.type), c.name.c_str()),
                            c.text, 3298});
    for (const ADD& a : adds) CheckConstraintName(a.name);
    std::unique_ptr<char[]> text = NewStatementBuffer();
    for (const ADD& a : adds) {
        if (progress && progress()) GXCore::ThrowFail(VXERR_CANCELLED);
        // What a stopped rebuild made already stays: it is made once.
        const bool unique = a.statement == 3297;
        if (unique ? UniqueConstraintExists(connection, a.name.c_str(), sink)
                   : ForeignKeyExists(connection, a.name.c_str(), sink))
            continue;
        FormatStatement(text.get(), a.statement, a.table, a.name.c_str(), a.text.c_str());
        RunStatement(connection, text.get(), sink);
    }
}

void DropApplicationConstraints(CADOCONNECTION& connection, const SQLDESCRIPTION& desc,
                                const SQLERRORSINK& sink)
{
    std::unique_ptr<char[]> text = NewStatementBuffer();
    for (const tagSQLTABLE& t : desc.Files()) {
        FormatStatement(text.get(), 3318, t.szName, t.szName);
        for (const auto& k : Names(connection, text.get(), nullptr, sink))
            DropForeignKeyIfExists(connection, k.second.c_str(), k.first.c_str(), sink);
        FormatStatement(text.get(), 3319, t.szName);
        for (const auto& k : Names(connection, text.get(), nullptr, sink)) {
            if (!UniqueConstraintExists(connection, k.first.c_str(), sink)) continue;
            FormatStatement(text.get(), 3315, t.szName, k.first.c_str());
            RunStatement(connection, text.get(), sink);
        }
    }
}

void SetForeignKeysChecked(CADOCONNECTION& connection, bool checked, const SQLERRORSINK& sink)
{
    std::unique_ptr<char[]> text = NewStatementBuffer();
    FormatStatement(text.get(), 3302);
    for (const auto& t : Names(connection, text.get(), nullptr, sink)) {
        FormatStatement(text.get(), checked ? 3300 : 3301, t.second.c_str(), t.first.c_str());
        RunStatement(connection, text.get(), sink);
    }
}

void CreateLinkProcedures(CADOCONNECTION& connection, const SQLDESCRIPTION& desc,
                          const SQLCONSTRAINTSOURCE& source, const SQLERRORSINK& sink)
{
    struct GROUP {
        long type;
        long version;
        std::unique_ptr<char[]> text;
        std::unique_ptr<SQLTEXT> body;
    };
    const std::string own = TypeName(source.ownType);
    const std::vector<CONSTRAINT> keys = ForeignKeys(source);
    // Beyond the group table the keys toward a further type would be lost:
    // the description is refused whole, before any procedure is made.
    std::vector<long> types;
    for (const CONSTRAINT& c : keys) {
        if (c.type == source.ownType || std::find(types.begin(), types.end(), c.type) != types.end())
            continue;
        TypeName(int32_t(c.type));
        types.push_back(c.type);
    }
    if (types.size() > size_t(SQL_MAXLINKTYPES)) GXCore::ThrowFail(VXERR_BADVERSION);
    std::vector<GROUP> groups;
    std::unique_ptr<char[]> step = NewStatementBuffer();
    for (const CONSTRAINT& c : keys) {
        if (c.type == source.ownType) continue;
        GROUP* g = nullptr;
        for (GROUP& x : groups)
            if (x.type == c.type) g = &x;
        if (!g) {
            groups.push_back({c.type, c.version, NewStatementBuffer(), nullptr});
            groups.back().body = std::make_unique<SQLTEXT>(groups.back().text.get());
            g = &groups.back();
        }
        const std::string name =
            GetForeignKeyName(desc, c.file, source.ownType, int32_t(c.type), c.name.c_str());
        CheckConstraintName(name);
        FormatStatement(step.get(), 3310, name.c_str(), FileTable(desc, c.file), name.c_str(),
                        c.text.c_str());
        g->body->Append(step.get()).Append("\n");
    }
    std::unique_ptr<char[]> text = NewStatementBuffer();
    for (const GROUP& g : groups) {
        const std::string other = TypeText(int32_t(g.type));
        FormatStatement(text.get(), 3311, own.c_str(), other.c_str(), other.c_str(), int(g.version),
                        g.body->Text());
        RunStatement(connection, text.get(), sink);
    }
}

void RunLinkProcedures(CADOCONNECTION& connection, int32_t ownType, bool raise, const SQLERRORSINK& sink)
{
    for (short list : {short(3312), short(3313)}) {
        for (const std::string& name : LinkProcedures(connection, list, ownType, sink)) {
            if (raise) {
                TranslateSqlError(connection, connection.Execute(name.c_str(), ADO_KIND_PROCEDURE), sink);
            } else {
                // A failure passed over must leave an open transaction usable.
                CADOSAVEPOINTSCOPE scope(connection);
                connection.Execute(name.c_str(), ADO_KIND_PROCEDURE);
            }
        }
    }
}

void DropLinkProcedures(CADOCONNECTION& connection, int32_t ownType, const SQLERRORSINK& sink)
{
    std::unique_ptr<char[]> text = NewStatementBuffer();
    for (const std::string& name : LinkProcedures(connection, 3313, ownType, sink)) {
        FormatStatement(text.get(), 3320, name.c_str());
        RunStatement(connection, text.get(), sink);
    }
}

} // namespace VodexCore::VodexRel
