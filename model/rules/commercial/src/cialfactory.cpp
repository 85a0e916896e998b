#include "cialrules/cialfactory.h"

#include "cialrules/applfactory.h"

VodexObjet::CVXRECORD* CCIALFACTORYAPPL::CreateRecord(VodexObjet::CVXDATABASE* database, short file)
{
    if (VodexObjet::CVXRECORD* record = CIALAPPL::CreateRecord(database, file)) return record;
    return CIAL::CCIALFACTORY::CreateRecord(database, file);
}

VodexObjet::CVXVRAC* CCIALFACTORYAPPL::CreateVrac(VodexObjet::CVXDATABASE* database, short vrac)
{
    if (VodexObjet::CVXVRAC* record = CIALAPPL::CreateVrac(database, vrac)) return record;
    return CIAL::CCIALFACTORY::CreateVrac(database, vrac);
}
