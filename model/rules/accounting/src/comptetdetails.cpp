// The records attached to an account of a third party: media, bank
// details, payment terms, general-account links, contacts and delivery
// addresses. Each is written only for an existing account, keeps it, and
// holds it for modification while it is written, rewritten or deleted.
#include <cstring>

#include "bizutil/ribkey.h"
#include "bizutil/shortlist.h"
#include "cial/f_aboentete_indexes.h"
#include "cial/f_docentete_indexes.h"
#include "cialrules/cialdatabase.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_comptetg_indexes.h"
#include "cpta/f_livraison_indexes.h"
#include "cpta/p_banquestruct.h"
#include "cptarule.h"
#include "cptarules/cptadatabase.h"
#include "cptarules/f_banquetappl.h"
#include "cptarules/f_comptetgappl.h"
#include "cptarules/f_comptetmediaappl.h"
#include "cptarules/f_contacttappl.h"
#include "cptarules/f_livraisonappl.h"
#include "cptarules/f_reglementtappl.h"
#include "gxtk/text/realnum.h"
#include "hookreads.h"

using namespace CPTA;
using namespace cptarule;

namespace {

enum : short {
    MSG_NOCOMPTEG = 27701,     // no detail general account: the number
    MSG_CGCHANGED = 27749,     // the general account of a link changed
    MSG_NOCOMPTET = 27780,     // no account of a third party: the number
    MSG_OWNERCHANGED = 27781,  // the account of an attached record changed
    MSG_BTNUMCHANGED = 27782,  // the number of bank details changed
    MSG_TWOPRINCIPAL = 27783,  // a second principal address: the account
    MSG_LIVDOCUMENT = 27784,   // an address a document uses: its number
    MSG_LIVABONNEMENT = 27785, // an address a subscription uses: its number
    MSG_PRINCIPALLINK = 27794, // the principal account's link while others remain: the account
};

// Insert: the owner exists, read and held.
template <class R> void HoldOwnerOnInsert(R& record)
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(record);
    CFCOMPTET owner(&db);
    HELDLOCK lock(record, owner);
    LockFiles(record, db, {CFCOMPTET::FILE_NUMBER});
    if (!db.ReadCompteTNearest(record.GetCT_Num(), -1, &owner)) Message(MSG_NOCOMPTET, record.GetCT_Num());
    lock.Take();
}

// Rewrite and delete: the owner read (it must still exist) and held.
template <class R> void HoldOwner(R& record, CFCOMPTET& owner)
{
    HELDLOCK lock(record, owner);
    IndexOf<CICT_NUM>(record.GetDatabase()).ReadEqual(owner, record.GetCT_Num());
    lock.Take();
}

template <class R, class STORED> void HoldOwnerOnUpdate(R& record, const VodexObjet::CVXRECORD& stored)
{
    const auto& old = dynamic_cast<const STORED&>(stored);
    CFCOMPTET owner(&record.GetDatabase());
    HoldOwner(record, owner);
    if (!SameText(old.GetCT_Num(), record.GetCT_Num())) Message(MSG_OWNERCHANGED);
}

template <class R> void HoldOwnerOnDelete(R& record, const VodexObjet::CVXRECORD& stored)
{
    CFCOMPTET owner(&record.GetDatabase());
    HELDLOCK lock(record, owner);
    record.CopyImageFrom(stored.GetImage());
    IndexOf<CICT_NUM>(record.GetDatabase()).ReadEqual(owner, record.GetCT_Num());
    lock.Take();
}

void Code(const char* value, unsigned short field)
{
    Alnum(value, static_cast<short>(field));
}

} // namespace

// Media.

void CFCOMPTETMEDIAAPPL::ValidFields()
{
    if (Empty(GetCT_Num()) || Empty(GetME_Fichier())) FailCoherErr(kLength, nullptr);
}
void CFCOMPTETMEDIAAPPL::BeforeWrite()
{
    HoldOwnerOnInsert(*this);
}
void CFCOMPTETMEDIAAPPL::BeforeUpdate()
{
    HoldOwnerOnUpdate<CFCOMPTETMEDIAAPPL, CFCOMPTETMEDIA>(*this, GetOldValue());
}
void CFCOMPTETMEDIAAPPL::BeforeDelete()
{
    HoldOwnerOnDelete(*this, GetOldValue());
}
void CFCOMPTETMEDIAAPPL::SetCT_Num(const char* value)
{
    Code(value, Id::CT_Num);
    CFCOMPTETMEDIA::SetCT_Num(value);
}

// Bank details.

void CFBANQUETAPPL::ValidFields()
{
    if (Empty(GetCT_Num()) || Empty(GetBT_Intitule())) FailCoherErr(kLength, nullptr);
    const short s = GetBT_Struct();
    const auto& layouts = VracOf<CPBANQUESTRUCT>(GetDatabase());
    const bool structure = s >= 0 && s <= 3;
    if (s == 0 || s == 1) {
        RefuseIf(Empty(GetBT_Banque()) && Empty(GetBT_Guichet()) && Empty(GetBT_Compte()));
        RefuseIf(Empty(GetBT_Banque()) && layouts.GetB_LBanque(s) != 0);
        RefuseIf(Empty(GetBT_Guichet()) && layouts.GetB_LGuichet(s) != 0);
        RefuseIf(Empty(GetBT_Compte()) && layouts.GetB_LCompte(s) != 0);
    } else if (s == 2) {
        RefuseIf(!Empty(GetBT_Guichet()) || Empty(GetBT_Compte()));
    } else if (s == 3) {
        RefuseIf(Empty(GetBT_Compte()) || IbanIsValid(GetBT_Compte()) != 0);
    }
    const short control = structure ? layouts.GetB_Controle(s) : 0;
    RefuseIf(CheckRibKey(GetBT_Banque(), GetBT_Guichet(), GetBT_Compte(), GetBT_Cle(), control) != 0);
}

void CFBANQUETAPPL::Initialize()
{
    Clear();
    CFBANQUET::SetN_Devise(1);
}

void CFBANQUETAPPL::BeforeWrite()
{
    HoldOwnerOnInsert(*this);
}

void CFBANQUETAPPL::BeforeUpdate()
{
    HoldOwnerOnUpdate<CFBANQUETAPPL, CFBANQUET>(*this, GetOldValue());
    if (dynamic_cast<const CFBANQUET&>(GetOldValue()).GetBT_Num() != GetBT_Num()) Message(MSG_BTNUMCHANGED);
}

void CFBANQUETAPPL::BeforeDelete()
{
    HoldOwnerOnDelete(*this, GetOldValue());
}

void CFBANQUETAPPL::SetCT_Num(const char* value)
{
    Code(value, Id::CT_Num);
    CFBANQUET::SetCT_Num(value);
}
void CFBANQUETAPPL::SetBT_Num(short value)
{
    Range(value, 1, SHRT_MAX, Id::BT_Num);
    CFBANQUET::SetBT_Num(value);
}
void CFBANQUETAPPL::SetBT_Banque(const char* value)
{
    MaxLength(value, 14, Id::BT_Banque);
    CFBANQUET::SetBT_Banque(value);
}
void CFBANQUETAPPL::SetBT_Cle(const char* value)
{
    MaxLength(value, 2, Id::BT_Cle);
    CFBANQUET::SetBT_Cle(value);
}
void CFBANQUETAPPL::SetBT_Struct(short value)
{
    Range(value, 0, 3, Id::BT_Struct);
    CFBANQUET::SetBT_Struct(value);
}
void CFBANQUETAPPL::SetN_Devise(short value)
{
    Range(value, 0, 32, Id::N_Devise);
    CFBANQUET::SetN_Devise(value);
}
void CFBANQUETAPPL::SetBT_IBAN(const char* value)
{
    MaxLength(value, 34, Id::BT_IBAN, kCoher);
    CFBANQUET::SetBT_IBAN(value);
}

// Payment terms.

void CFREGLEMENTTAPPL::ValidFields()
{
    if (Empty(GetCT_Num())) FailCoherErr(kLength, nullptr);
    short days[6];
    for (short i = 0; i < 6; ++i) days[i] = GetRT_JourTb(i);
    const short unique = CheckShortListUnique(days);
    for (short i = 0; i < 6; ++i) CFREGLEMENTT::SetRT_JourTb(i, days[i]);
    RefuseIf(!unique);
    const bool zero = RealCompare(GetRT_VRepart(), 0.0) == 0;
    RefuseIf(GetRT_TRepart() == 1 ? !zero : zero);
}

void CFREGLEMENTTAPPL::Initialize()
{
    Clear();
    CFREGLEMENTT::SetN_Reglement(1);
}

void CFREGLEMENTTAPPL::BeforeWrite()
{
    HoldOwnerOnInsert(*this);
}
void CFREGLEMENTTAPPL::BeforeUpdate()
{
    HoldOwnerOnUpdate<CFREGLEMENTTAPPL, CFREGLEMENTT>(*this, GetOldValue());
}
void CFREGLEMENTTAPPL::BeforeDelete()
{
    HoldOwnerOnDelete(*this, GetOldValue());
}

void CFREGLEMENTTAPPL::SetCT_Num(const char* value)
{
    Code(value, Id::CT_Num);
    CFREGLEMENTT::SetCT_Num(value);
}
void CFREGLEMENTTAPPL::SetN_Reglement(short value)
{
    Range(value, 1, 30, Id::N_Reglement);
    CFREGLEMENTT::SetN_Reglement(value);
}
void CFREGLEMENTTAPPL::SetRT_Condition(short value)
{
    Range(value, 0, 2, Id::RT_Condition);
    CFREGLEMENTT::SetRT_Condition(value);
}
void CFREGLEMENTTAPPL::SetRT_NbJour(short value)
{
    Range(value, 0, 999, Id::RT_NbJour);
    CFREGLEMENTT::SetRT_NbJour(value);
}
void CFREGLEMENTTAPPL::SetRT_JourTb(short i0, short value)
{
    Range(value, 0, 31, Id::RT_JourTb);
    CFREGLEMENTT::SetRT_JourTb(i0, value);
}
void CFREGLEMENTTAPPL::SetRT_TRepart(short value)
{
    Range(value, 0, 2, Id::RT_TRepart);
    CFREGLEMENTT::SetRT_TRepart(value);
}

// General-account links.

void CFCOMPTETGAPPL::ValidFields()
{
    if (Empty(GetCT_Num()) || Empty(GetCG_Num())) FailCoherErr(kLength, nullptr);
}

void CFCOMPTETGAPPL::BeforeWrite()
{
    CCPTADATABASEAPPL& db = GetRecordCptaDatabase(*this);
    CFCOMPTEG account(&db);
    CFCOMPTET owner(&db);
    HELDLOCK accountLock(*this, account);
    HELDLOCK ownerLock(*this, owner);
    LockFiles(*this, db, {CFCOMPTEG::FILE_NUMBER, CFCOMPTET::FILE_NUMBER});
    if (!db.ReadCompteGNearest(GetCG_Num(), 0, &account)) Message(MSG_NOCOMPTEG, GetCG_Num());
    accountLock.Take();
    if (!db.ReadCompteTNearest(GetCT_Num(), -1, &owner)) Message(MSG_NOCOMPTET, GetCT_Num());
    ownerLock.Take();
}

void CFCOMPTETGAPPL::BeforeUpdate()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    const auto& old = dynamic_cast<const CFCOMPTETG&>(GetOldValue());
    CFCOMPTEG account(&db);
    CFCOMPTET owner(&db);
    HELDLOCK accountLock(*this, account);
    HELDLOCK ownerLock(*this, owner);
    IndexOf<CICG_TYPE>(db).ReadEqual(account, 0, GetCG_Num());
    accountLock.Take();
    IndexOf<CICT_NUM>(db).ReadEqual(owner, GetCT_Num());
    ownerLock.Take();
    if (!SameText(old.GetCG_Num(), GetCG_Num())) Message(MSG_CGCHANGED);
    if (!SameText(old.GetCT_Num(), GetCT_Num())) Message(MSG_OWNERCHANGED);
}

void CFCOMPTETGAPPL::BeforeDelete()
{
    VodexObjet::CVXDATABASE& db = GetDatabase();
    CFCOMPTEG account(&db);
    CFCOMPTET owner(&db);
    HELDLOCK accountLock(*this, account);
    HELDLOCK ownerLock(*this, owner);
    CopyImageFrom(GetOldValue().GetImage());
    IndexOf<CICG_TYPE>(db).ReadEqual(account, 0, GetCG_Num());
    accountLock.Take();
    IndexOf<CICT_NUM>(db).ReadEqual(owner, GetCT_Num());
    ownerLock.Take();
    if (!SameText(GetCG_Num(), owner.GetCG_NumPrinc())) return;
    // The principal account's link goes last, wherever the others sort.
    CFCOMPTETG link(&db);
    const CICT_CTNUM& links = IndexOf<CICT_CTNUM>(db);
    for (links.ReadEqGreater(link, GetCT_Num(), "");
         !links.GetFI() && SameText(link.GetCT_Num(), GetCT_Num()); links.Next(&link))
        if (!SameText(link.GetCG_Num(), GetCG_Num())) Message(MSG_PRINCIPALLINK, GetCT_Num());
}

void CFCOMPTETGAPPL::SetCT_Num(const char* value)
{
    Code(value, Id::CT_Num);
    CFCOMPTETG::SetCT_Num(value);
}
void CFCOMPTETGAPPL::SetCG_Num(const char* value)
{
    AccountForm(value, Id::CG_Num);
    CFCOMPTETG::SetCG_Num(value);
}

// Contacts.

void CFCONTACTTAPPL::ValidFields()
{
    if (Empty(GetCT_Num()) || Empty(GetCT_Nom())) FailCoherErr(kLength, nullptr);
}
void CFCONTACTTAPPL::Initialize()
{
    Clear();
    SetN_Service(1);
}
void CFCONTACTTAPPL::BeforeWrite()
{
    HoldOwnerOnInsert(*this);
}
void CFCONTACTTAPPL::BeforeUpdate()
{
    HoldOwnerOnUpdate<CFCONTACTTAPPL, CFCONTACTT>(*this, GetOldValue());
}
void CFCONTACTTAPPL::BeforeDelete()
{
    HoldOwnerOnDelete(*this, GetOldValue());
}
void CFCONTACTTAPPL::SetCT_Num(const char* value)
{
    Code(value, Id::CT_Num);
    CFCONTACTT::SetCT_Num(value);
}
void CFCONTACTTAPPL::SetN_Service(short value)
{
    Range(value, 1, 30, Id::N_Service);
    CFCONTACTT::SetN_Service(value);
}

// Delivery addresses.

void CFLIVRAISONAPPL::ValidFields()
{
    if (Empty(GetCT_Num()) || Empty(GetLI_Intitule())) FailCoherErr(kLength, nullptr);
}

void CFLIVRAISONAPPL::Initialize()
{
    Clear();
    CFLIVRAISON::SetN_Expedition(1);
    CFLIVRAISON::SetN_Condition(1);
}

void CFLIVRAISONAPPL::BeforeWrite()
{
    HoldOwnerOnInsert(*this);
    if (GetLI_Principal() != 0 && Exists<CILI_PRINCIPAL>(GetDatabase(), short(1), GetCT_Num()))
        Message(MSG_TWOPRINCIPAL, GetCT_Num());
}

void CFLIVRAISONAPPL::BeforeUpdate()
{
    HoldOwnerOnUpdate<CFLIVRAISONAPPL, CFLIVRAISON>(*this, GetOldValue());
    const auto& old = dynamic_cast<const CFLIVRAISON&>(GetOldValue());
    if (GetLI_Principal() != old.GetLI_Principal() && GetLI_Principal() == 1 &&
        Exists<CILI_PRINCIPAL>(GetDatabase(), short(1), GetCT_Num()))
        Message(MSG_TWOPRINCIPAL, GetCT_Num());
}

void CFLIVRAISONAPPL::BeforeDelete()
{
    HoldOwnerOnDelete(*this, GetOldValue());
    CCIALDATABASEAPPL* cial = GetRecordCptaDatabase(*this).GetCialBase();
    if (!cial) return;
    LockFiles(*this, *cial, {CIAL::CFDOCENTETE::FILE_NUMBER, CIAL::CFABOENTETE::FILE_NUMBER});
    if (Exists<CIAL::CIDO_DEPOTCL>(*cial, GetLI_No())) Message(MSG_LIVDOCUMENT, int(GetLI_No()));
    if (Exists<CIAL::CIAE_DEPOTCL>(*cial, GetLI_No())) Message(MSG_LIVABONNEMENT, int(GetLI_No()));
}

void CFLIVRAISONAPPL::SetCT_Num(const char* value)
{
    Code(value, Id::CT_Num);
    CFLIVRAISON::SetCT_Num(value);
}
void CFLIVRAISONAPPL::SetN_Expedition(short value)
{
    Range(value, 1, 50, Id::N_Expedition);
    CFLIVRAISON::SetN_Expedition(value);
}
void CFLIVRAISONAPPL::SetN_Condition(short value)
{
    Range(value, 1, 30, Id::N_Condition);
    CFLIVRAISON::SetN_Condition(value);
}
void CFLIVRAISONAPPL::SetLI_Principal(short value)
{
    Range(value, 0, 1, Id::LI_Principal);
    CFLIVRAISON::SetLI_Principal(value);
}
