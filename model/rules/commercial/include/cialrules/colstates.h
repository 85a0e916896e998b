// The default column states of the commercial lists, by position: what a
// new base gets and what the text exchange import gives back. States: 0 no
// state (the list's own layout), 1 shown, 2 not offered, 3 shown (a column
// every variant of the list starts with), 4 offered and hidden. Every
// function is pure and gives 4 for a position outside its list.
#pragma once

namespace CialRules {

// The state of pos among count columns from the lists of the positions of
// states 3, 2, 1 and 0 ("6,16,19", ranges "10-13"); any other position is 4.
short ColumnState(short pos, short count, const char* threes, const char* twos = "", const char* ones = "",
                  const char* zeros = "");

} // namespace CialRules

// Document column states by document slot (0 to 9; 0 to 6 for stock) and
// column (0 to 116).
short OrgaVenDefaultState(short slot, short column);
short OrgaAchDefaultState(short slot, short column);
short OrgaStoDefaultState(short slot, short column);

short OrgaTiersDefaultState(short pos);
short OrgaArtDefaultState(short pos);
short ReapproDefaultState(short pos);
short AboCliDefaultState(short pos);
short AboFourDefaultState(short pos);
short ContremarqueComDefaultState(short pos);
short ContremarqueLivDefaultState(short pos);
short InterroStoDefaultState(short pos);
short InterroTarDefaultState(short pos);
short RegulInvDefaultState(short pos);
short RechDocDefaultState(short pos);
short RechLigDefaultState(short pos);
short AffaireDefaultState(short pos);
short ReceptionDefaultState(short pos);
short ColReglementDefaultState(short pos);
short ListeMvtDefaultState(short pos);
short ListeDocDefaultState(short pos);
short ListeLigneDefaultState(short pos);
short ListeTicketDefaultState(short pos);
short RemiseBanqueDefaultState(short pos);
short CdeAttenteDefaultState(short pos);

short DefaultCmdAlivrerColumn(short pos);
short DefaultCmdDetailColumn(short pos);
short DefaultCmdArticlesColumn(short pos);
short DefaultValidPLUnitaireColumn(short pos);
short DefaultValidPLGlobaleColumn(short pos);
short DefaultInterroStoNomenclColumn(short pos);
short DefaultInterroNomenclColumn(short pos);
short DefaultInterroTarNomenclColumn(short pos);
short DefaultInterroRessColumn(short pos);
short DefaultDocAffaireColumn(short pos);
short DefaultInterroRepresColumn(short pos);
short DefaultInterroDocRepresColumn(short pos);
// The column states of an internal document's lines, by its stock movement
// kind (0 to 4).
short DefaultInterneColumn(short column, short mvtStock);

// The counter-sale screens by model (0 to 3): the display state of a button
// position (0 to 34), the state of a line column (0 to 90), and a button's
// caption (at least 15 bytes) and function.
short ComptoirAfficheDefault(short model, short pos);
short ComptoirColonneDefault(short model, short column);
void ComptoirButtonDefault(short model, short button, char* caption, short* function);
