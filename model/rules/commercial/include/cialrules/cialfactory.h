// The commercial database's factory: the application class of every file
// and parameter record (generated empty until its rules are written, see
// tools/vdxdesc/vdxappl.py), the generated class of every index. One
// instance, shared by every CCIALDATABASEAPPL.
#pragma once

#include "cial/factory.h"
#include "gxcore/module.h"

class CCIALFACTORYAPPL : public CIAL::CCIALFACTORY, public GXCore::CSINGLETON<CCIALFACTORYAPPL> {
public:
    static CCIALFACTORYAPPL* GetInstance() { return Instance(); }

    // A number out of range goes to the generated factory, which refuses it.
    VodexObjet::CVXRECORD* CreateRecord(VodexObjet::CVXDATABASE* database, short file) override;
    VodexObjet::CVXVRAC* CreateVrac(VodexObjet::CVXDATABASE* database, short vrac) override;
};
