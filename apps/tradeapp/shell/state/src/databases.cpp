#include "tradestate/databases.h"

#include "cialrules/cialdatabase.h"
#include "cptarules/cptadatabase.h"

short CommercialDbHandle = 0;
short AccountingDbHandle = 0;

CCIALDATABASEAPPL& CommercialDatabase()
{
    static CCIALDATABASEAPPL db;
    return db;
}

CCPTADATABASEAPPL& AccountingDatabase()
{
    static CCPTADATABASEAPPL db;
    return db;
}
