// The accounting database's factory: the application class of every
// parameter record, the generated class of every other object. One
// instance, shared by every CCPTADATABASEAPPL.
#pragma once

#include "cpta/factory.h"
#include "gxcore/module.h"

class CCPTAFACTORYAPPL : public CPTA::CCPTAFACTORY, public GXCore::CSINGLETON<CCPTAFACTORYAPPL> {
public:
    VodexObjet::CVXVRAC* CreateVrac(VodexObjet::CVXDATABASE* database, short vrac) override;
};
