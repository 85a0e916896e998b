// F_ARTCOMPO: the operations of an item's routing, each on a production
// resource. The item is held for modification while one of its operations
// is written, rewritten or deleted.
#pragma once

#include "cial/f_artcompo.h"

class CFARTCOMPOAPPL : public CIAL::CFARTCOMPO {
public:
    using CFARTCOMPO::CFARTCOMPO;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    void SetAT_Operation(const char* value) override;
    void SetRP_Code(const char* value) override;
    void SetAT_Type(short value) override;
    // The item exists and the resource has exactly this code and is not of
    // kind 3; the same tests on a write and a rewrite.
    virtual void CheckComponent(bool update);
};
