// F_CLAVIER: the keys of the counter-sale keyboards. What a key carries
// depends on its function; a key's function and its shortcut are each
// unique on a keyboard; the salesperson and item it names exist.
#pragma once

#include "cial/f_clavier.h"

class CFCLAVIERAPPL : public CIAL::CFCLAVIER {
public:
    using CFCLAVIER::CFCLAVIER;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void SetN_Clavier(short value) override;
    void SetCL_Fonction(short value) override;
    void SetAR_Ref(const char* value) override;
    void SetCL_Affiche(short value) override;

private:
    void CheckBeforeWrite(bool update);
};
