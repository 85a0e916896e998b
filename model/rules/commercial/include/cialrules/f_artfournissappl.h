// F_ARTFOURNISS: an item's purchase conditions for one supplier. The
// supplier's reference and bar code name one item each, an item has one
// principal supplier at most, and a link is deleted only while no range or
// quantity price hangs on it.
#pragma once

#include "cial/f_artfourniss.h"

class CFARTFOURNISSAPPL : public CIAL::CFARTFOURNISS {
public:
    using CFARTFOURNISS::CFARTFOURNISS;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    void SetCT_Num(const char* value) override;
    void SetAF_RefFourniss(const char* value) override;
    void SetAF_Unite(short value) override;
    void SetAF_Conversion(double value) override;
    void SetAF_DelaiAppro(short value) override;
    void SetAF_Garantie(short value) override;
    void SetAF_Colisage(double value) override;
    void SetAF_QteMini(double value) override;
    void SetAF_QteMont(short value) override;
    void SetEG_Champ(short value) override;
    void SetAF_Principal(short value) override;
    void SetAF_Devise(short value) override;
    void SetAF_TypeRem(short value) override;
    void SetAF_CodeBarre(const char* value) override;
    // update 0 on a write, 1 on a rewrite: a field counts as changed when
    // it differs from the stored record, and always on a write.
    virtual void CheckBeforeWrite(short update);
};
