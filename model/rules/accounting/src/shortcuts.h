// One set of shortcuts for general accounts, entry models, distribution
// models, analytic sections, accounts of third parties and labels: each
// file's rules test the owners they name, in their order, and the first
// owner found refuses with its own message.
#pragma once

#include <initializer_list>

#include "vodex/intf/obj.h"

namespace cptarule {

enum class SHORTCUTOWNER : short {
    COMPTEG = 27714,
    PIECE = 27715,
    MODELEG = 27716,
    COMPTEA = 27717,
    COMPTET = 27718,
    LIBELLE = 27719,
};

// The setters' test of a shortcut: at most 6 digits or capitals, refused
// on the field.
void CheckShortcutForm(const char* value, short field);

// An empty shortcut passes.
void CheckShortcutFree(VodexObjet::CVXDATABASE& db, const char* shortcut,
                       std::initializer_list<SHORTCUTOWNER> owners);

} // namespace cptarule
