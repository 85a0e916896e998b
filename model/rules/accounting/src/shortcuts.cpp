// The shortcut set shared by six files.
#include "shortcuts.h"

#include "cpta/f_comptea_indexes.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_libelle_indexes.h"
#include "cpta/f_modeleg_indexes.h"
#include "cpta/f_piece_indexes.h"
#include "cptarule.h"
#include "hookreads.h"

namespace cptarule {

namespace {

bool Held(VodexObjet::CVXDATABASE& db, SHORTCUTOWNER owner, const char* shortcut)
{
    switch (owner) {
    case SHORTCUTOWNER::COMPTEG:
        return Exists<CPTA::CICG_RACC>(db, shortcut);
    case SHORTCUTOWNER::PIECE:
        return Exists<CPTA::CIPI_RACC>(db, shortcut);
    case SHORTCUTOWNER::MODELEG:
        return Exists<CPTA::CIMG_RACC>(db, shortcut);
    case SHORTCUTOWNER::COMPTEA:
        return Exists<CPTA::CICA_RACC>(db, shortcut);
    case SHORTCUTOWNER::COMPTET:
        return Exists<CPTA::CICT_RACC>(db, shortcut);
    case SHORTCUTOWNER::LIBELLE:
        return Exists<CPTA::CILB_RACC>(db, shortcut);
    }
    return false;
}

} // namespace

void CheckShortcutForm(const char* value, short field)
{
    MaxLength(value, 6, field);
    Alnum(value, field);
}

void CheckShortcutFree(VodexObjet::CVXDATABASE& db, const char* shortcut,
                       std::initializer_list<SHORTCUTOWNER> owners)
{
    if (Empty(shortcut)) return;
    for (SHORTCUTOWNER owner : owners)
        if (Held(db, owner, shortcut)) Message(static_cast<short>(owner), shortcut);
}

} // namespace cptarule
