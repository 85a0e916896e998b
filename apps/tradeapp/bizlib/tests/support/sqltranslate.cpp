#include "support/sqltranslate.h"

#include <cstring>

#include <gtest/gtest.h>

#include "recordtest.h"

namespace tradebiztest {

VodexSQL::SQLBUILD TranslateQuery(const SQLQUERYSPEC& spec)
{
    HINSTANCE module = vxmodeltest::ResourceModule();
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(spec.textId), "SQLSTR");
    EXPECT_NE(res, nullptr) << spec.textId;
    VodexSQL::SQLBUILD out;
    if (!res) return out;
    const char* text = static_cast<const char*>(LockResource(LoadResource(module, res)));
    VodexSQL::CSQLTAGLIST tags;
    for (const std::string& t : spec.tags) tags.Enable(t.c_str(), 1);
    std::vector<VodexSQL::SQLTEXTPARAM> params;
    for (const SQLPARAMSPEC& p : spec.params) {
        VodexSQL::SQLTEXTPARAM t;
        t.name = p.name;
        t.type = p.type;
        t.direction = p.direction;
        params.push_back(t);
    }
    try {
        VodexSQL::SqlTranslate(std::string(text, strnlen(text, SizeofResource(module, res))).c_str(), tags,
                               params, &out);
    } catch (const GXCore::FAILINFO& f) {
        ADD_FAILURE() << "text " << spec.textId << " fails with " << f.GetErreur();
    }
    return out;
}

std::string BoundNames(const SQLQUERYSPEC& spec)
{
    const VodexSQL::SQLBUILD built = TranslateQuery(spec);
    std::string names;
    for (long at : built.binds) {
        if (!names.empty()) names += ' ';
        names += spec.params[at].name;
    }
    return names;
}

} // namespace tradebiztest
