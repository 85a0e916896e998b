#include "cialrules/itemsublock.h"

#include "cialrules/cialdatabase.h"

namespace CialRules {

ITEMSUBLOCK::ITEMSUBLOCK(VodexObjet::CVXRECORD& owner)
    : m_db(GetRecordCialDatabase(owner)), m_item(&m_db), m_lock(owner, m_item)
{
}

void ITEMSUBLOCK::Take(const char* arRef)
{
    if (!TakeIfExists(arRef)) FailRule(CIALMSG_NOARTICLE, arRef);
}

bool ITEMSUBLOCK::TakeIfExists(const char* arRef)
{
    if (!m_db.ReadArticle(arRef, &m_item)) return false;
    m_lock.Take();
    return true;
}

void CheckItemRef(const char* value, unsigned short field)
{
    CheckNonEmpty(value, FIELD, field);
    CheckCodeRef(value, 18, FIELD, field);
}

void CheckItemRanges(const CIAL::CFARTICLE& item, long agNo1, long agNo2)
{
    auto& db = GetRecordCialDatabase(item);
    const char* ref = item.GetAR_Ref();
    bool fits = db.ReadArtGamme(agNo1, ref, 0) != 0;
    if (fits) fits = agNo2 != 0 ? db.ReadArtGamme(agNo2, ref, 1) != 0 : item.GetAR_Gamme2() == 0;
    if (!fits) FailRule(CIALMSG_BADRANGES, ref);
}

} // namespace CialRules
