#include "cialrules/colstates.h"

#include <cstdlib>
#include <cstring>

#include "gxtk/base/restext.h"

namespace CialRules {

namespace {

// True when pos is in the list ("3,5-9,12").
bool Listed(short pos, const char* list)
{
    for (const char* p = list; *p;) {
        char* end;
        long low = std::strtol(p, &end, 10);
        long high = low;
        if (*end == '-') high = std::strtol(end + 1, &end, 10);
        if (pos >= low && pos <= high) return true;
        p = *end == ',' ? end + 1 : end;
    }
    return false;
}

} // namespace

short ColumnState(short pos, short count, const char* threes, const char* twos, const char* ones,
                  const char* zeros)
{
    if (pos < 0 || pos >= count) return 4;
    if (Listed(pos, threes)) return 3;
    if (Listed(pos, twos)) return 2;
    if (Listed(pos, ones)) return 1;
    if (Listed(pos, zeros)) return 0;
    return 4;
}

} // namespace CialRules

using CialRules::ColumnState;

namespace {

// A document slot's columns: the fixed ones (3), the ones not offered (2),
// 0 from column 53 on, 4 otherwise.
short OrgaState(short slot, short slots, short column, const char* fixed, const char* const* notOffered)
{
    if (slot < 0 || slot >= slots) return 4;
    return ColumnState(column, 117, fixed, notOffered[slot], "", "53-116");
}

} // namespace

short OrgaVenDefaultState(short slot, short column)
{
    static const char* const notOffered[10] = {"8,12,17-20,29,41,42,45-52",
                                               "12,16,18-20,29,45-52",
                                               "17,19,29,45,47-52",
                                               "18,29,45,47-52",
                                               "12,16-18,20,29,45,47-52",
                                               "8,12,16-18,20,28-30,36,41,42,45,47-52",
                                               "19,29,47-52",
                                               "19,29,47-52",
                                               "19,29,47-52",
                                               "19,29,47-52"};
    return OrgaState(slot, 10, column, "0,3,9,13,15,24,25,31", notOffered);
}

short OrgaAchDefaultState(short slot, short column)
{
    static const char* const notOffered[10] = {"2,10,12,17-20,26,30,37,38,43-52",
                                               "2,8,10,12,17-20,26,30,37,38,41-52",
                                               "2,8,10,12,16,17,19,20,26,30,37,38,41-52",
                                               "2,10,17,18,26,30,37,38,43-52",
                                               "2,10,12,16-18,20,26,30,37,38,43-52",
                                               "2,8,10,12,16-18,20,26,30,37,38,41-52",
                                               "2,10,17,19,26,30,37,38,43-52",
                                               "2,10,17,19,26,30,37,38,43-52",
                                               "2,10,17,19,26,30,37,38,43-52",
                                               "2,10,17,19,26,30,37,38,43-52"};
    return OrgaState(slot, 10, column, "0,1,3,9,14,15,24,25,31", notOffered);
}

short OrgaStoDefaultState(short slot, short column)
{
    static const char* const notOffered[7] = {
        "1,2,10-12,14,16-20,23,26-30,32-40,43-52", "1,2,10-12,14,16-20,23-29,32-40,43-52",
        "1,2,8,10-12,14,16-20,23,26-30,32-52",     "1,2,10-12,14,16-20,23,26-29,32-40,43-52",
        "1,2,8,10-12,14,16-20,26-29,32-52",        "1,2,10-12,14,16-20,26-29,32-38,40,43-52",
        "1,2,10-12,14,16-20,26-29,32-38,40,43-52"};
    return OrgaState(slot, 7, column, slot == 2 ? "0,3,9,13,15,24,25,31" : "0,3,9,13,15,31", notOffered);
}

short OrgaTiersDefaultState(short pos)
{
    return ColumnState(pos, 123, "6,16,19,29,38,39,45", "4,5,10-13", "", "59-122");
}

short OrgaArtDefaultState(short pos)
{
    return ColumnState(pos, 123, "6,12,19,29,38,39,45", "16", "", "59-122");
}

short ReapproDefaultState(short pos)
{
    return ColumnState(pos, 22, "0-2,5,6,8,9", "", "7,13,14");
}

short AboCliDefaultState(short pos)
{
    return ColumnState(pos, 117, "0,3,9,13,15,24,25,31", "8,12,16-20,23,29,41,42,45,46", "", "53-116");
}

short AboFourDefaultState(short pos)
{
    return ColumnState(pos, 117, "0,3,9,14,15,24,25,31", "2,8,10,12,16-20,23,26,29,30,37,38,41-46", "",
                       "53-116");
}

short ContremarqueComDefaultState(short pos)
{
    return ColumnState(pos, 19, "5,6,9,10,13,17", "", "0,7,11,14,15,18");
}

short ContremarqueLivDefaultState(short pos)
{
    return ColumnState(pos, 22, "5,6,9-17,20", "", "0,7,18,21");
}

short InterroStoDefaultState(short pos)
{
    return ColumnState(pos, 22, "0,1,3,6,8,10,12-14,21");
}

short InterroTarDefaultState(short pos)
{
    return ColumnState(pos, 19, "0,1,3-10");
}

short RegulInvDefaultState(short pos)
{
    return ColumnState(pos, 17, "0,1,5-10");
}

short RechDocDefaultState(short pos)
{
    return ColumnState(pos, 106, "3,5-8,32", "", "", "42-105");
}

short RechLigDefaultState(short pos)
{
    return ColumnState(pos, 118, "1,2,9,13,21,25,34,35,40", "", "", "54-117");
}

short AffaireDefaultState(short pos)
{
    return ColumnState(pos, 123, "0,6,12,16,19,29,38,39,45", "4,5,10,11,14,15,54", "", "59-122");
}

short ReceptionDefaultState(short pos)
{
    return ColumnState(pos, 117, "0,1,3,9,14,15,24,25,31", "2,10,18,26,30,37,38,43-52", "", "53-116");
}

short ColReglementDefaultState(short pos)
{
    return ColumnState(pos, 23, "0-5,10,11,15,18,19");
}

short ListeMvtDefaultState(short pos)
{
    return ColumnState(pos, 20, "0,3,5-7,10");
}

short ListeDocDefaultState(short pos)
{
    return ColumnState(pos, 11, "1,2,4,5,8");
}

short ListeLigneDefaultState(short pos)
{
    return ColumnState(pos, 29, "1-3,5-7,14,23,28");
}

short ListeTicketDefaultState(short pos)
{
    return ColumnState(pos, 12, "0-3,7");
}

short RemiseBanqueDefaultState(short pos)
{
    return ColumnState(pos, 15, "0,2,8,9,12");
}

short CdeAttenteDefaultState(short pos)
{
    return ColumnState(pos, 9, "0,4-6");
}

short DefaultCmdAlivrerColumn(short pos)
{
    return ColumnState(pos, 103, "1,2,4,5,7,34,37,38");
}

short DefaultCmdDetailColumn(short pos)
{
    return ColumnState(pos, 110, "0,4,13,16,17,20,35,44,45");
}

short DefaultCmdArticlesColumn(short pos)
{
    return ColumnState(pos, 113, "2,3,7,16,19,20,23,38,47,48");
}

short DefaultValidPLUnitaireColumn(short pos)
{
    return ColumnState(pos, 114, "0,1,5,14,18,22,40,48,49");
}

short DefaultValidPLGlobaleColumn(short pos)
{
    return ColumnState(pos, 117, "0-4,8,17,21,43,51,52");
}

short DefaultInterroStoNomenclColumn(short pos)
{
    return ColumnState(pos, 29, "0,1,14,19-22");
}

short DefaultInterroNomenclColumn(short pos)
{
    return ColumnState(pos, 123, "6,12,16,19,29,38,39,45", "", "", "59-122");
}

short DefaultInterroTarNomenclColumn(short pos)
{
    return ColumnState(pos, 19, "0,1,3-10");
}

short DefaultInterroRessColumn(short pos)
{
    return ColumnState(pos, 8, "0-7");
}

short DefaultDocAffaireColumn(short pos)
{
    return ColumnState(pos, 81, "0,1,4,7,9,11", "14", "", "17-80");
}

short DefaultInterroRepresColumn(short pos)
{
    return ColumnState(pos, 123, "0,6,16,19,25,29,38,39,45", "4,5,10,11,43,52", "", "59-122");
}

short DefaultInterroDocRepresColumn(short pos)
{
    return ColumnState(pos, 81, "0,1,4,7,9,11", "12", "", "17-80");
}

short DefaultInterneColumn(short column, short mvtStock)
{
    const bool known = mvtStock >= 0 && mvtStock <= 4;
    switch (column) {
    case 8:
    case 41:
    case 42:
        return !known ? 4 : (mvtStock == 1 || mvtStock == 2) ? 4 : 2;
    case 28:
    case 36:
        return !known ? 4 : mvtStock == 0 ? 2 : 3;
    case 30:
        return !known ? 4 : mvtStock == 0 ? 2 : 4;
    default:
        return ColumnState(column, 117, "0,3,13,15", "9-12,16-20,24-27,29,31-35,37,45-52", "", "53-116");
    }
}

short ComptoirAfficheDefault(short model, short pos)
{
    static const char* const threes[4] = {"1,2,12", "0-2,5-9,12,13,15,18-20", "0-2,5-7,9,12,13,18-20",
                                          "0-2,5-9,12,13,18-34"};
    static const char* const twos[4] = {"0,5-9,13,15,18-34", "21-34", "8,15,21-34", "15"};
    if (model < 0 || model > 3) return 4;
    // Positions 3, 4, 10, 11, 14, 16 and 17 are in no list: 4 in every model.
    return ColumnState(pos, 35, threes[model], twos[model]);
}

short ComptoirColonneDefault(short model, short column)
{
    return ColumnState(column, 91, model == 2 ? "0,2,8,10,15,21,24-26" : "0,2,8,10,15,21,24", "",
                       "22,23,25,26", "27-90");
}

void ComptoirButtonDefault(short model, short button, char* caption, short* function)
{
    // Per model 1 to 3: {button, item of the model's list, function}.
    struct BUTTON {
        short button, item, function;
    };
    static const BUTTON model1[] = {{0, 1, 3},    {5, 6, 10},   {6, 7, 1},   {7, 8, 11},
                                    {8, 9, 9},    {9, 10, 8},   {13, 14, 2}, {15, 16, 12},
                                    {18, 19, 16}, {19, 20, 18}, {20, 21, 0}};
    static const BUTTON model2[] = {{0, 1, 3},   {5, 5, 10},   {6, 6, 1},    {7, 7, 11}, {9, 8, 8},
                                    {13, 12, 2}, {18, 16, 16}, {19, 17, 18}, {20, 18, 0}};
    static const BUTTON model3[] = {{0, 1, 3},    {5, 6, 10},   {6, 7, 1},    {7, 8, 11},   {8, 9, 9},
                                    {9, 10, 8},   {13, 14, 2},  {18, 18, 16}, {19, 19, 18}, {20, 20, 0},
                                    {21, 21, 5},  {22, 22, 14}, {23, 23, 4},  {24, 24, 13}, {25, 25, 15},
                                    {26, 26, 44}, {27, 27, 45}, {28, 28, 7},  {29, 29, 23}, {30, 30, 28},
                                    {31, 31, 40}, {32, 32, 19}, {33, 33, 42}, {34, 34, 32}};
    struct MODEL {
        unsigned short list;
        const BUTTON* buttons;
        size_t count;
    };
    static const MODEL models[3] = {{3179, model1, sizeof model1 / sizeof *model1},
                                    {3180, model2, sizeof model2 / sizeof *model2},
                                    {3292, model3, sizeof model3 / sizeof *model3}};
    caption[0] = 0;
    *function = 0;
    if (model < 1 || model > 3) return;
    const MODEL& m = models[model - 1];
    for (size_t i = 0; i < m.count; ++i) {
        if (m.buttons[i].button != button) continue;
        char text[kResTextSize];
        ResGetIndString(nullptr, m.list, m.buttons[i].item, text);
        std::strncpy(caption, text, 14);
        caption[14] = 0;
        *function = m.buttons[i].function;
        return;
    }
}
