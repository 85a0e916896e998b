// The command-text language: tags, references, positions, escapes, the
// ORDER BY flag and values that try to change the statement.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sqltest/sqlfake.h"
#include "vodex/intf/sqltext.h"

using namespace VodexSQL;
using sqltest::CodeOf;

namespace {

SQLTEXTPARAM Text(const char* name, const char* value)
{
    SQLTEXTPARAM p;
    p.name = name;
    p.type = VodexCore::VXSQLTYPE_TEXT;
    p.value = value;
    p.hasValue = true;
    return p;
}

SQLTEXTPARAM Number(const char* name, const char* value)
{
    SQLTEXTPARAM p = Text(name, value);
    p.type = VodexCore::VXSQLTYPE_LONG;
    return p;
}

SQLTEXTPARAM Date(const char* name)
{
    SQLTEXTPARAM p;
    p.name = name;
    p.type = VodexCore::VXSQLTYPE_DATE;
    return p;
}

struct CASE {
    const char* what;
    const char* text;
    std::vector<const char*> tags; // enabled
    std::vector<SQLTEXTPARAM> params;
    const char* sql; // expected SQL, or null when the translation fails
    std::vector<long> binds;
    short code = 0; // the failure when sql is null
};

const std::vector<SQLTEXTPARAM> P1 = {Text("p1", "v")};

const CASE kCases[] = {
    {"plain text", "SELECT a FROM T", {}, {}, "SELECT a FROM T", {}},
    {"tag off drops the part, keeps the space before it",
     "SELECT * FROM T [A: WHERE X = {p1}]",
     {},
     P1,
     "SELECT * FROM T ",
     {}},
    {"tag on keeps the part and binds",
     "SELECT * FROM T [A: WHERE X = {p1}]",
     {"A"},
     P1,
     "SELECT * FROM T  WHERE X = ?",
     {0}},
    {"tag names ignore spaces and case", "x[ a b :y]", {"AB"}, {}, "xy", {}},
    {"nested part needs its parent", "a[A:b[B:c]d]e", {"B"}, {}, "ae", {}},
    {"nested parts both on", "a[A:b[B:c]d]e", {"A", "B"}, {}, "abcde", {}},
    {"inner part off", "a[A:b[B:c]d]e", {"A"}, {}, "abde", {}},
    {"unknown reference in a dropped part", "a[A:{nobody}]", {}, {}, "a", {}},
    {"backslash makes characters ordinary", "\\{x\\} \\[y\\] \\$ \\\\", {}, {}, "{x} [y] $ \\", {}},
    {"backslash in a parameter name", "{p\\}1}", {}, {Text("p}1", "")}, "?", {0}},
    {"spaces in a parameter name are ignored", "{ p 1 }", {}, P1, "?", {0}},
    {"names compare without case", "{P1}", {}, P1, "?", {0}},
    {"brackets and colon inside a parameter name", "{a[b]:c}", {}, {Text("a[b]:c", "")}, "?", {0}},
    {"colon and stray bracket outside parts", "a:b]c", {}, {}, "a:b]c", {}},
    {"dollar alone is dropped", "a$b$", {}, {}, "ab", {}},
    {"dollar reference inside quotes inlines the text",
     "WHERE N = '${p1}'",
     {},
     {Text("p1", "Dupont")},
     "WHERE N = 'Dupont'",
     {}},
    {"number inlined outside quotes", "TOP ${n}", {}, {Number("n", "42")}, "TOP 42", {}},
    {"plain token inlined outside quotes", "FROM ${t}", {}, {Text("t", "F_ARTICLE")}, "FROM F_ARTICLE", {}},
    {"repeated reference binds twice",
     "{a} = {b} OR {a}",
     {},
     {Text("a", ""), Text("b", "")},
     "? = ? OR ?",
     {0, 1, 0}},
    {"positional parameters of a procedure",
     "sp_Maj",
     {},
     {Text("", "x"), Text("nom", "y"), Text("", "z")},
     "sp_Maj",
     {0, 2}},
    {"a reference turns positional binding off",
     "sp_Maj {nom}",
     {},
     {Text("", "x"), Text("nom", "y")},
     "sp_Maj ?",
     {1}},
    {"an inline reference counts as a reference",
     "sp ${nom}",
     {},
     {Text("", "x"), Text("nom", "y")},
     "sp y",
     {}},
    // Failures.
    {"unknown parameter", "WHERE a = {p2}", {}, P1, nullptr, {}, -2725},
    {"reference left open", "WHERE a = {p1", {}, P1, nullptr, {}, -2725},
    {"date has no text form", "'${d}'", {}, {Date("d")}, nullptr, {}, -2713},
    // Values that try to change the statement.
    {"quote in a quoted value is doubled",
     "WHERE N = '${p1}'",
     {},
     {Text("p1", "O'Brien")},
     "WHERE N = 'O''Brien'",
     {}},
    {"injection inside quotes stays a literal",
     "WHERE N = '${p1}' AND 1=1",
     {},
     {Text("p1", "x' OR '1'='1")},
     "WHERE N = 'x'' OR ''1''=''1' AND 1=1",
     {}},
    {"double quotes double in a quoted identifier",
     "SELECT \"${c}\"",
     {},
     {Text("c", "a\"b")},
     "SELECT \"a\"\"b\"",
     {}},
    {"escaped quote opens a literal too", "x = \\'${p1}\\'", {}, {Text("p1", "it's")}, "x = 'it''s'", {}},
    {"statement outside quotes is refused",
     "FROM ${t}",
     {},
     {Text("t", "T; DROP TABLE F_ARTICLE")},
     nullptr,
     {},
     -2713},
    {"comment outside quotes is refused", "TOP ${t}", {}, {Text("t", "1 --")}, nullptr, {}, -2713},
    {"empty text outside quotes is refused", "FROM ${t}", {}, {Text("t", "")}, nullptr, {}, -2713},
    {"negative number text is a token", "> ${t}", {}, {Text("t", "-12")}, "> -12", {}},
    // An order list is the other value a list may put in.
    {"order clause is inserted",
     "SELECT a FROM T ${o}",
     {},
     {Text("o", "ORDER BY a DESC, T.b,c asc")},
     "SELECT a FROM T ORDER BY a DESC, T.b,c asc",
     {}},
    {"order list after the words",
     "ORDER BY ${o}",
     {},
     {Text("o", " a ,b DESC ")},
     "ORDER BY  a ,b DESC ",
     {}},
    {"order list with a subquery is refused",
     "${o}",
     {},
     {Text("o", "ORDER BY (SELECT 1)")},
     nullptr,
     {},
     -2713},
    {"order list with a second statement is refused",
     "${o}",
     {},
     {Text("o", "ORDER BY a; DELETE FROM T")},
     nullptr,
     {},
     -2713},
    {"order list with a word other than a direction is refused",
     "${o}",
     {},
     {Text("o", "ORDER BY a NULLS FIRST")},
     nullptr,
     {},
     -2713},
    {"order list ending with a comma is refused", "${o}", {}, {Text("o", "ORDER BY a,")}, nullptr, {}, -2713},
    {"ORDER without BY is refused", "${o}", {}, {Text("o", "ORDER a")}, nullptr, {}, -2713},
};

} // namespace

TEST(SqlText, TranslatesTheTable)
{
    for (const CASE& c : kCases) {
        SCOPED_TRACE(c.what);
        CSQLTAGLIST tags;
        for (const char* t : c.tags) tags.Enable(t, 1);
        SQLBUILD out;
        out.sql = "unchanged";
        const short code = CodeOf([&] { SqlTranslate(c.text, tags, c.params, &out); });
        if (c.sql) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(out.sql, c.sql);
            EXPECT_EQ(out.binds, c.binds);
        } else {
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(out.sql, "unchanged"); // a failed translation hands nothing out
        }
    }
}

TEST(SqlText, OrderByFlag)
{
    const struct {
        const char* sql;
        int ordered;
    } cases[] = {
        {"SELECT a FROM T ORDER BY a", 1},      {"SELECT a FROM T ORDER    BY a", 1},
        {"SELECT a FROM T ORDER\r\n\tBY a", 1}, {"select a from t order by a", 1},
        {"SELECT a FROM T ORDER x BY a", 0},    {"SELECT a FROM BORDER BY", 0},
        {"SELECT a FROM T ORDER", 0},           {"SELECT a FROM T", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SqlIsOrdered(c.sql), c.ordered) << c.sql;

    // The flag comes with the translation, from the SQL actually built.
    SQLBUILD out;
    SqlTranslate("SELECT a FROM T [S: ORDER BY a]", CSQLTAGLIST(), {}, &out);
    EXPECT_EQ(out.ordered, 0);
    CSQLTAGLIST tags;
    tags.Enable("s", 1);
    SqlTranslate("SELECT a FROM T [S: ORDER BY a]", tags, {}, &out);
    EXPECT_EQ(out.ordered, 1);
}

TEST(SqlText, TagList)
{
    CSQLTAGLIST tags;
    tags.Enable("Filtre", 1);
    tags.Enable("FILTRE", 1); // one tag: the names differ only in case
    EXPECT_EQ(tags.IsEnabled("filtre"), 1);
    tags.Enable("filtre", 0);
    EXPECT_EQ(tags.IsEnabled("Filtre"), 0); // enabled twice, disabled once: disabled

    // Names are kept up to 63 characters on both sides.
    const std::string longName(70, 'T');
    tags.Enable(longName.c_str(), 1);
    EXPECT_EQ(tags.IsEnabled(longName.substr(0, 63).c_str()), 1);
    EXPECT_EQ(tags.IsEnabled((longName.substr(0, 63) + "Z").c_str()), 1);
    EXPECT_EQ(tags.IsEnabled(longName.substr(0, 62).c_str()), 0);
}
