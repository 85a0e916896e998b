#include "cptarules/cptafactory.h"

#include "cptarules/applfactory.h"

VodexObjet::CVXRECORD* CCPTAFACTORYAPPL::CreateRecord(VodexObjet::CVXDATABASE* database, short file)
{
    if (VodexObjet::CVXRECORD* record = CPTAAPPL::CreateRecord(database, file)) return record;
    return CPTA::CCPTAFACTORY::CreateRecord(database, file);
}

VodexObjet::CVXVRAC* CCPTAFACTORYAPPL::CreateVrac(VodexObjet::CVXDATABASE* database, short vrac)
{
    if (VodexObjet::CVXVRAC* record = CPTAAPPL::CreateVrac(database, vrac)) return record;
    return CPTA::CCPTAFACTORY::CreateVrac(database, vrac);
}
