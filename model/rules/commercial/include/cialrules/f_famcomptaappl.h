// F_FAMCOMPTA: a family's accounts and tax codes for sales, purchases or
// stock. The accounts are tested only while an accounting base is linked.
#pragma once

#include "cial/f_famcompta.h"

class CFFAMCOMPTAAPPL : public CIAL::CFFAMCOMPTA {
public:
    using CFFAMCOMPTA::CFFAMCOMPTA;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetFA_CodeFamille(const char* value) override;
    void SetFCP_Type(short value) override;
    void SetFCP_Champ(short value) override;
    void SetCPT_CompteG(const char* value) override;
    void SetCPT_CompteA(const char* value) override;
    void SetCPT_Taxe1(const char* value) override;
    void SetCPT_Taxe2(const char* value) override;
    void SetCPT_Taxe3(const char* value) override;
    void SetFCP_TypeFacture(short value) override;
    virtual void CheckReferences();
};
