// The command-text language of the SQL object API and its translation into
// the SQL a back-end sends, shared by every back-end that runs commands.
//
// Language, read character by character:
//   \c        c itself, whatever it is ("\\" gives one "\"); also in names.
//   [tag: …]  an optional part: kept when the enclosing text is kept and the
//             tag is enabled; parts nest. Spaces in the tag name are ignored.
//   {name}    a parameter reference: "?" in the SQL, the parameter of that
//             name (without regard to case) bound there; -2725 for no such
//             parameter. Spaces in the name are ignored; "[", ":" and "]"
//             are ordinary inside it.
//   ${name}   the parameter's value written into the SQL, nothing bound.
//   $         otherwise dropped.
//   ] or :    outside a tag name and with no part open: ordinary.
// A text without any reference binds its parameters of empty name in
// collection order (the arguments of a procedure call).
//
// An inlined value can never change the statement: inside a quoted literal
// its quote characters are doubled; outside quotes a text value must be one
// plain token (letters, digits, "_", ".", "@", "#", an optional leading "-"
// before a number) or an order list (an optional ORDER BY, then such names,
// each with an optional ASC or DESC, separated by commas), else the
// translation fails with -2713. Numbers are
// written by the translator itself.
//
// The SQL counts as ordered when one of its words (separated by white
// space) is ORDER, in any case, directly followed by the word BY.
#pragma once

#include <string>
#include <vector>

#include "vodex/intf/sqlimpl.h"

namespace VodexSQL {

// Longest tag name kept; longer names are cut there on both sides.
constexpr int VXSQL_TAGLEN = 63;

// The enabled tags of a command, compared without regard to case.
class VODEXSQL_API CSQLTAGLIST {
public:
    void Enable(const char* tag, int enable);
    int IsEnabled(const char* tag) const;
    int IsEnabled(const std::string& tag) const { return IsEnabled(tag.c_str()); }

private:
    std::vector<std::string> m_tags;
};

// What the translator needs to know of one parameter of the collection.
struct SQLTEXTPARAM {
    std::string name;
    short type = 0;
    short direction = 0;
    // The value as written into the SQL by ${name}; hasValue is false for
    // types that have no such form (dates, times).
    std::string value;
    bool hasValue = false;
};

struct SQLBUILD {
    std::string sql;
    // Positions in the collection of the parameters bound to the "?" marks,
    // in text order (a parameter may be bound several times).
    std::vector<long> binds;
    int ordered = 0;
};

// Translates a command text; throws -2725 for a reference to no parameter,
// -2713 for an inlined value that would change the statement.
VODEXSQL_API void SqlTranslate(const char* text, const CSQLTAGLIST& tags,
                               const std::vector<SQLTEXTPARAM>& params, SQLBUILD* out);
// 1 when the words ORDER BY appear in the SQL.
VODEXSQL_API int SqlIsOrdered(const std::string& sql);
// Case-insensitive comparison of names (ASCII letters).
VODEXSQL_API bool SqlSameName(const char* a, const char* b);
// Reads what the translator needs from a parameter collection.
VODEXSQL_API std::vector<SQLTEXTPARAM> SqlCollectParams(VodexCore::VodexRel::CPARAMETERSIMPL* params);
// SqlCollectParams then SqlTranslate: what a command's execution runs.
VODEXSQL_API void SqlBuildCommand(const char* text, const CSQLTAGLIST& tags,
                                  VodexCore::VodexRel::CPARAMETERSIMPL* params, SQLBUILD* out);

} // namespace VodexSQL
