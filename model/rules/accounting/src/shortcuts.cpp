// The shortcut set shared by six files.
#include "shortcuts.h"

#include "cpta/f_comptea_indexes.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_libelle_indexes.h"
#include "cpta/f_modeleg_indexes.h"
#include "cpta/f_piece_indexes.h"
#include "cptarule.h"

namespace cptarule {

namespace {

template <class I> bool Held(VodexObjet::CVXDATABASE& db, const char* shortcut)
{
    return dynamic_cast<const I&>(db.GetIndex(I::INDEX_NUMBER)).Exist(shortcut) != 0;
}

bool Held(VodexObjet::CVXDATABASE& db, SHORTCUTOWNER owner, const char* shortcut)
{
    switch (owner) {
    case SHORTCUTOWNER::COMPTEG:
        return Held<CPTA::CICG_RACC>(db, shortcut);
    case SHORTCUTOWNER::PIECE:
        return Held<CPTA::CIPI_RACC>(db, shortcut);
    case SHORTCUTOWNER::MODELEG:
        return Held<CPTA::CIMG_RACC>(db, shortcut);
    case SHORTCUTOWNER::COMPTEA:
        return Held<CPTA::CICA_RACC>(db, shortcut);
    case SHORTCUTOWNER::COMPTET:
        return Held<CPTA::CICT_RACC>(db, shortcut);
    case SHORTCUTOWNER::LIBELLE:
        return Held<CPTA::CILB_RACC>(db, shortcut);
    }
    return false;
}

} // namespace

void CheckShortcutFree(VodexObjet::CVXDATABASE& db, const char* shortcut,
                       std::initializer_list<SHORTCUTOWNER> owners)
{
    if (Empty(shortcut)) return;
    for (SHORTCUTOWNER owner : owners)
        if (Held(db, owner, shortcut)) Message(static_cast<short>(owner), shortcut);
}

} // namespace cptarule
