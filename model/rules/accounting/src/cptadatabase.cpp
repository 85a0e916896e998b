#include "cptarules/cptadatabase.h"

#include <cstring>
#include <typeinfo>

#include "cialrules/cialdatabase.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_comptea_indexes.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_taxe_indexes.h"
#include "cptarules/cptafactory.h"
#include "vodex/intf/objfile.h"

using namespace CPTA;
using CialRules::IndexOf;

namespace {

// The first record at or after the key, into the record given or one of
// our own; 1 when the index is not at its end and found() holds.
template <class INDEX, class RECORD, class FOUND, class... KEY>
int ReadNearest(VodexObjet::CVXDATABASE& db, RECORD* given, FOUND found, KEY... key)
{
    RECORD own(&db);
    RECORD& into = given ? *given : own;
    INDEX& index = IndexOf<INDEX>(db);
    index.ReadEqGreater(into, key...);
    if (index.GetFI()) return 0;
    return found(into) ? 1 : 0;
}

} // namespace

CCPTADATABASEAPPL::CCPTADATABASEAPPL() : CCPTADATABASE(CCPTAFACTORYAPPL::GetInstance()) {}

CCPTADATABASEAPPL::~CCPTADATABASEAPPL()
{
    DetachCialBase();
}

void CCPTADATABASEAPPL::AttachCialBase(CCIALDATABASEAPPL* cial)
{
    if (cial == m_cial) return;
    DetachCialBase();
    m_cial = cial;
    if (cial) cial->AttachCptaBase(this);
}

void CCPTADATABASEAPPL::DetachCialBase()
{
    CCIALDATABASEAPPL* cial = m_cial;
    m_cial = nullptr;
    if (cial) cial->DetachCptaBase();
}

int CCPTADATABASEAPPL::ReadCompteGNearest(const char* cgNum, short cgType, CFCOMPTEG* record)
{
    if (cgType == -1)
        return ReadNearest<CICG_NUM>(
            *this, record, [&](CFCOMPTEG& r) { return std::strcmp(r.GetCG_Num(), cgNum) == 0; }, cgNum);
    return ReadNearest<CICG_TYPE>(
        *this, record,
        [&](CFCOMPTEG& r) { return std::strcmp(r.GetCG_Num(), cgNum) == 0 && r.GetCG_Type() == cgType; },
        cgType, cgNum);
}

int CCPTADATABASEAPPL::ReadCompteANearest(const char* caNum, short plan, short caType, CFCOMPTEA* record)
{
    auto same = [&](CFCOMPTEA& r) {
        return std::strcmp(r.GetCA_Num(), caNum) == 0 && r.GetN_Analytique() == plan &&
               (caType == -1 || r.GetCA_Type() == caType);
    };
    if (caType == -1) return ReadNearest<CICA_NUM>(*this, record, same, plan, caNum);
    return ReadNearest<CICA_TYPE>(*this, record, same, plan, caType, caNum);
}

int CCPTADATABASEAPPL::ReadCompteTNearest(const char* ctNum, short ctType, CFCOMPTET* record)
{
    auto same = [&](CFCOMPTET& r) {
        return std::strcmp(r.GetCT_Num(), ctNum) == 0 && (ctType == -1 || r.GetCT_Type() == ctType);
    };
    if (ctType == -1) return ReadNearest<CICT_NUM>(*this, record, same, ctNum);
    return ReadNearest<CICT_TYPE>(*this, record, same, ctType, ctNum);
}

int CCPTADATABASEAPPL::ReadTaxeNearest(const char* taCode, CFTAXE* record)
{
    return ReadNearest<CITA_CODE>(
        *this, record, [&](CFTAXE& r) { return std::strcmp(r.GetTA_Code(), taCode) == 0; }, taCode);
}

CCPTADATABASEAPPL* GetVracCptaDatabase(const VodexObjet::CVXVRAC& vrac)
{
    return &dynamic_cast<CCPTADATABASEAPPL&>(dynamic_cast<CCPTADATABASE&>(vrac.GetDatabase()));
}

CCPTADATABASEAPPL& GetRecordCptaDatabase(const VodexObjet::CVXRECORD& record)
{
    return dynamic_cast<CCPTADATABASEAPPL&>(dynamic_cast<CCPTADATABASE&>(record.GetDatabase()));
}
