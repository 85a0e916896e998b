// The item store writes to the company's open commercial base.
#include "storeengine.h"
#include "tradestate/databases.h"

short ItemStore::Base()
{
    return CommercialDbHandle;
}
