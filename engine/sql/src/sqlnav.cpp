// The navigation functions of the indexes.
#include "vodex/sql/sqlnav.h"

#include <memory>
#include <vector>

#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlmapping.h"

namespace VodexCore::VodexRel {

namespace {

const char* const kPrefixes[] = {"VX_Next",    "VX_Prev",   "VX_EqGreater", "VX_EqLesser",
                                 "VX_Greater", "VX_Lesser", "VX_Equal"};

struct RULES {
    const char* lastAsc; // comparison of the last part, ascending / descending
    const char* lastDesc;
    const char* asc; // of a part before the last
    const char* desc;
    bool backward; // the order list runs backward
    int limit;
};

RULES Rules(SQLNAVKIND kind)
{
    switch (kind) {
    case SQLNAV_NEXT:
        return {">", "<", ">", "<", false, 20};
    case SQLNAV_PREV:
        return {"<", ">", "<", ">", true, 1};
    case SQLNAV_EQGREATER:
        return {">=", "<=", ">", "<", false, 1};
    case SQLNAV_EQLESSER:
        return {"<=", ">=", "<", ">", true, 1};
    case SQLNAV_GREATER:
        return {">", "<", ">", "<", false, 1};
    case SQLNAV_LESSER:
        return {"<", ">", "<", ">", true, 1};
    default:
        return {"=", "=", "=", "=", false, 1};
    }
}

struct PART {
    std::string column;
    std::string type;
    bool descending;
};

std::vector<PART> Parts(const SQLDESCRIPTION& desc, const tagSQLINDEX& x)
{
    const tagSQLTABLE& t = desc.Files().at(size_t(x.nFile));
    std::vector<PART> parts;
    for (int j = 0; j <= x.nLastSeg; ++j) {
        const tagSQLCOLUMN& c = t.columns.at(size_t(x.seg[j].nColumn));
        parts.push_back({c.szName, GetSqlColumnType(c.bCompanion != 0, c.nType, short(c.nLen)),
                         IsDescPartType(x.PartType(j))});
    }
    return parts;
}

// The prefix condition of level k: equal parts before k, the comparison on k.
std::string Condition(const std::vector<PART>& parts, size_t k, const RULES& r)
{
    std::string cond;
    const bool last = k + 1 == parts.size();
    for (size_t j = 0; j <= k; ++j) {
        if (j > 0) cond += " AND ";
        const char* op = "=";
        if (j == k)
            op = last ? (parts[j].descending ? r.lastDesc : r.lastAsc)
                      : (parts[j].descending ? r.desc : r.asc);
        cond += parts[j].column + " " + op + " v_" + parts[j].column;
    }
    return cond;
}

std::string OrderList(const std::vector<PART>& parts, const RULES& r)
{
    std::string order;
    for (const PART& p : parts) order += p.column + (p.descending != r.backward ? " DESC," : ",");
    return order + (r.backward ? "vxMarq DESC" : "vxMarq");
}

struct BRANCH {
    std::string condition; // empty: unconditional
    std::string select;
};

void AppendBranches(const std::vector<BRANCH>& branches, SQLTEXT& text)
{
    if (branches.size() == 1) {
        text.Append(branches[0].select.c_str()).Append("\n");
        return;
    }
    for (size_t i = 0; i < branches.size(); ++i) {
        if (i + 1 == branches.size())
            text.Append("ELSE\n");
        else
            text.Append(i == 0 ? "IF EXISTS(SELECT 1 FROM " : "ELSIF EXISTS(SELECT 1 FROM ")
                .Append(branches[i].condition.c_str())
                .Append(") THEN\n");
        text.Append(branches[i].select.c_str()).Append("\n");
    }
    text.Append("END IF;\n");
}

} // namespace

std::string NavigationFunctionName(const SQLDESCRIPTION& desc, short index, SQLNAVKIND kind)
{
    if (index < 0 || size_t(index) >= desc.Indexes().size()) GXCore::ThrowFail(VXERR_BADINDEXNUM);
    return std::string(kPrefixes[kind]) + desc.Indexes()[size_t(index)].szName;
}

void FormatNavigationFunction(const SQLDESCRIPTION& desc, short index, SQLNAVKIND kind, SQLTEXT& text)
{
    const std::string name = NavigationFunctionName(desc, index, kind);
    const tagSQLINDEX& x = desc.Indexes()[size_t(index)];
    const std::string table = desc.GetSqlTableName(x.nFile);
    const std::vector<PART> parts = Parts(desc, x);
    const RULES r = Rules(kind);
    const std::string limit = " LIMIT " + std::to_string(r.limit) + ";";
    const std::string from = table + " WHERE ";

    if (kind == SQLNAV_NEXT || kind == SQLNAV_PREV) {
        text.AppendF("CREATE FUNCTION %s(lAdr integer) RETURNS SETOF %s LANGUAGE plpgsql AS $$\nDECLARE\n",
                     name.c_str(), table.c_str());
        for (const PART& p : parts) text.AppendF("v_%s %s;", p.column.c_str(), p.type.c_str());
        text.Append("\nBEGIN\nSELECT ");
        for (size_t j = 0; j < parts.size(); ++j) text.Append(j ? "," : "").Append(parts[j].column.c_str());
        text.Append(" INTO ");
        for (size_t j = 0; j < parts.size(); ++j)
            text.Append(j ? ",v_" : "v_").Append(parts[j].column.c_str());
        text.AppendF(" FROM %s WHERE vxMarq = lAdr;\nIF FOUND THEN\n", table.c_str());
        std::vector<BRANCH> branches;
        // Equal keys: the records of the same key beyond this one's mark.
        if (!(x.nFlags & 0x3)) {
            std::string same;
            for (const PART& p : parts) same += p.column + " = v_" + p.column + " AND ";
            same += kind == SQLNAV_NEXT ? "vxMarq > lAdr" : "vxMarq < lAdr";
            branches.push_back({from + same, "RETURN QUERY SELECT * FROM " + from + same + " ORDER BY " +
                                                 OrderList(parts, r) + limit});
        }
        for (size_t k = parts.size(); k-- > 0;) {
            const std::string cond = Condition(parts, k, r);
            branches.push_back({from + cond, "RETURN QUERY SELECT * FROM " + from + cond + " ORDER BY " +
                                                 OrderList(parts, r) + limit});
        }
        AppendBranches(branches, text);
        text.Append("END IF;\nEND $$");
        return;
    }

    text.AppendF("CREATE FUNCTION %s(", name.c_str());
    for (size_t j = 0; j < parts.size(); ++j)
        text.AppendF("%sv_%s %s", j ? "," : "", parts[j].column.c_str(), parts[j].type.c_str());
    text.AppendF(") RETURNS SETOF %s LANGUAGE plpgsql AS $$\nBEGIN\n", table.c_str());
    std::vector<BRANCH> branches;
    if (kind == SQLNAV_EQUAL) {
        std::string cond;
        for (size_t j = 0; j < parts.size(); ++j)
            cond += (j ? " AND " : "") + parts[j].column + " = v_" + parts[j].column;
        branches.push_back({std::string(), "RETURN QUERY SELECT * FROM " + from + cond + limit});
    } else {
        for (size_t k = parts.size(); k-- > 0;) {
            const std::string cond = Condition(parts, k, r);
            branches.push_back({from + cond, "RETURN QUERY SELECT * FROM " + from + cond + " ORDER BY " +
                                                 OrderList(parts, r) + limit});
        }
    }
    AppendBranches(branches, text);
    text.Append("END $$");
}

void CreateNavigationProcedures(CADOCONNECTION& connection, const SQLDESCRIPTION& desc,
                                const SQLERRORSINK& sink)
{
    std::unique_ptr<char[]> buffer = NewStatementBuffer();
    for (short i = 0; i < short(desc.Indexes().size()); ++i) {
        for (int k = SQLNAV_NEXT; k <= SQLNAV_EQUAL; ++k) {
            SQLTEXT text(buffer.get());
            FormatNavigationFunction(desc, i, SQLNAVKIND(k), text);
            RunStatement(connection, text.Text(), sink);
        }
    }
}

void DropNavigationProcedures(CADOCONNECTION& connection, const SQLDESCRIPTION& desc,
                              const SQLERRORSINK& sink)
{
    std::unique_ptr<char[]> buffer = NewStatementBuffer();
    for (short i = 0; i < short(desc.Indexes().size()); ++i) {
        for (int k = SQLNAV_NEXT; k <= SQLNAV_EQUAL; ++k) {
            SQLTEXT text(buffer.get());
            text.Append("DROP FUNCTION IF EXISTS ")
                .Append(NavigationFunctionName(desc, i, SQLNAVKIND(k)).c_str());
            RunStatement(connection, text.Text(), sink);
        }
    }
}

} // namespace VodexCore::VodexRel
