// F_RESSOURCEPROD: production resources. A resource of kind 3 carries no
// cost, time or planning data; a gathering resource must exist; a resource
// an item's operation uses cannot be deleted.
#pragma once

#include "cial/f_ressourceprod.h"

class CFRESSOURCEPRODAPPL : public CIAL::CFRESSOURCEPROD {
public:
    using CFRESSOURCEPROD::CFRESSOURCEPROD;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetRP_Code(const char* value) override;
    void SetRP_Type(short value) override;
    void SetRP_Sommeil(short value) override;
    void SetRP_TypeCapacite(short value) override;
    void SetRP_NbJours(double value) override;
};
