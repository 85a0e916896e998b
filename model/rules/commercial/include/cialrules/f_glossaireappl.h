// F_GLOSSAIRE: the standard texts. A line text has no title, shortcut or
// period; any other entry has a title unique in its domain. Shortcuts are
// unique; an entry an item still uses cannot be deleted.
#pragma once

#include "cial/f_glossaire.h"

class CFGLOSSAIREAPPL : public CIAL::CFGLOSSAIRE {
public:
    using CFGLOSSAIRE::CFGLOSSAIRE;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetGL_Domaine(short value) override;
    void SetGL_Raccourci(const char* value) override;
    void SetGL_DocLigne(short value) override;

private:
    void CheckTitle();
    void CheckShortcut();
};
