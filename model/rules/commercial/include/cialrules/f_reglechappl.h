// F_REGLECH: the allocation of a payment to a due date. Both ends exist and
// are held for modification while a link is written or deleted, the kinds
// of payment and due date agree, a link to a document has the document's
// payer and account, and a link never moves.
#pragma once

#include "cial/f_reglech.h"

class CFREGLECHAPPL : public CIAL::CFREGLECH {
public:
    using CFREGLECH::CFREGLECH;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetDO_Domaine(short value) override;
    void SetDO_Type(short value) override;
    void SetRG_TypeReg(short value) override;
    // On a rewrite only the identity is tested against the stored link.
    virtual void CheckReferences(bool update);
};
