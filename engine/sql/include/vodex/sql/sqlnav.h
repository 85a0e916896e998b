// The navigation functions of an index, seven per index: VX_Next (the up
// to 20 rows after a record), VX_Prev (the row before it), the searches
// VX_EqGreater, VX_EqLesser, VX_Greater, VX_Lesser from a key (the first
// row on that side, longest agreeing prefix first) and VX_Equal. Each
// returns rows of the index's table, the record mark breaking ties.
#pragma once

#include <string>

#include "vodex/sql/ado.h"
#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqlerror.h"
#include "vodex/sql/sqltext.h"

namespace VodexCore::VodexRel {

enum SQLNAVKIND {
    SQLNAV_NEXT,
    SQLNAV_PREV,
    SQLNAV_EQGREATER,
    SQLNAV_EQLESSER,
    SQLNAV_GREATER,
    SQLNAV_LESSER,
    SQLNAV_EQUAL
};

// "VX_Next%s" ... "VX_Equal%s" with the index name.
std::string NavigationFunctionName(const SQLDESCRIPTION& desc, short index, SQLNAVKIND kind);
// The CREATE FUNCTION text. Key values are parameters named after their
// column with "v_" before (a PL/pgSQL name equal to a column's would be
// ambiguous), typed as the column.
void FormatNavigationFunction(const SQLDESCRIPTION& desc, short index, SQLNAVKIND kind, SQLTEXT& text);

// Creates the seven functions of every index, in the order above; drops
// those that exist. Raise the translated error of a refused statement.
void CreateNavigationProcedures(CADOCONNECTION& connection, const SQLDESCRIPTION& desc,
                                const SQLERRORSINK& sink);
void DropNavigationProcedures(CADOCONNECTION& connection, const SQLDESCRIPTION& desc,
                              const SQLERRORSINK& sink);

} // namespace VodexCore::VodexRel
