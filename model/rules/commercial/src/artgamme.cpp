// Range elements of items and their combinations.
#include <cstring>

#include "cial/f_aboligne_indexes.h"
#include "cial/f_artenumref_indexes.h"
#include "cial/f_artgamme_indexes.h"
#include "cial/f_article_indexes.h"
#include "cial/f_artprix_indexes.h"
#include "cial/f_cdeattligne_indexes.h"
#include "cial/f_condition_indexes.h"
#include "cial/f_docligne_indexes.h"
#include "cial/f_gamstock_indexes.h"
#include "cial/f_lignearchive_indexes.h"
#include "cial/f_nomenclat_indexes.h"
#include "cialrules/cialdatabase.h"
#include "cialrules/f_artenumrefappl.h"
#include "cialrules/f_artgammeappl.h"
#include "cialrules/f_articleappl.h"
#include "cialrules/itemsublock.h"
#include "cialrules/rulesupport.h"

using namespace CialRules;
using namespace CIAL;

namespace {

enum : short {
    CIALMSG_ENUMBARTAKEN = 2439,  // the bar code is taken: it, the AR_Ref holding it
    CIALMSG_ELEMCOMPONENT = 2442, // a component uses the element: EG_Enumere, the composed AR_Ref
    CIALMSG_ELEMDOCLIGNE = 2443,  // a document line: EG_Enumere, DO_Piece
    CIALMSG_ELEMABOLIGNE = 2444,  // a subscription line: EG_Enumere
    CIALMSG_ELEMTICKET = 2445,    // an archived ticket line: EG_Enumere
    CIALMSG_ELEMCDEATT = 2446,    // a pending order line: EG_Enumere
};

const short RANGE_FIRST = 0;
const short RANGE_SECOND = 1;

// The first record at or after (ref, agNo, zeros) uses the element when it
// has the item and the element in that position.
template <class INDEX, class RECORD, class... REST>
bool UsesElement(RECORD& record, const char* (RECORD::*refOf)() const, long (RECORD::*noOf)() const,
                 const char* ref, long agNo, REST... rest)
{
    INDEX& index = IndexOf<INDEX>(record.GetDatabase());
    index.ReadEqGreater(record, ref, agNo, rest...);
    return !index.GetFI() && SameText((record.*refOf)(), ref) && (record.*noOf)() == agNo;
}

} // namespace

void CFARTGAMMEAPPL::ValidFields()
{
    if (!*GetEG_Enumere()) Refuse(FIELD, Id::EG_Enumere);
}

void CFARTGAMMEAPPL::CheckBeforeWrite()
{
    ITEMSUBLOCK lock(*this);
    lock.Take(GetAR_Ref());
    const CFARTICLEAPPL& item = lock.Item();
    if ((GetAG_Type() == RANGE_FIRST && item.GetAR_Gamme1() == 0) ||
        (GetAG_Type() == RANGE_SECOND && item.GetAR_Gamme2() == 0))
        Refuse(FIELD, Id::AG_Type);
}

void CFARTGAMMEAPPL::BeforeWrite()
{
    CheckBeforeWrite();
}

void CFARTGAMMEAPPL::BeforeUpdate()
{
    CheckBeforeWrite();
    const auto& old = dynamic_cast<const CFARTGAMME&>(GetOldValue());
    if (!SameText(GetAR_Ref(), old.GetAR_Ref())) Refuse(FIELD, Id::AR_Ref);
    if (GetAG_Type() != old.GetAG_Type()) Refuse(FIELD, Id::AG_Type);
}

void CFARTGAMMEAPPL::BeforeDelete()
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    CFARTICLEAPPL item(&db);
    HELDLOCK itemLock(*this, item);
    LockFiles(*this, db,
              {CFARTENUMREF::FILE_NUMBER, CFGAMSTOCK::FILE_NUMBER, CFNOMENCLAT::FILE_NUMBER,
               CFARTPRIX::FILE_NUMBER, CFDOCLIGNE::FILE_NUMBER, CFABOLIGNE::FILE_NUMBER,
               CFLIGNEARCHIVE::FILE_NUMBER, CFCDEATTLIGNE::FILE_NUMBER});
    CopyImageFrom(GetOldValue().GetImage());
    const char* ref = GetAR_Ref();
    if (db.ReadArticle(ref, &item)) itemLock.Take();
    const long no = GetAG_No();
    const char* text = GetEG_Enumere();
    CFARTENUMREF combination(&db);
    CFGAMSTOCK stock(&db);
    CFNOMENCLAT component(&db);
    CFARTPRIX price(&db);
    CFDOCLIGNE line(&db);
    CFABOLIGNE aboLine(&db);
    CFLIGNEARCHIVE ticketLine(&db);
    CFCDEATTLIGNE orderLine(&db);
    if (GetAG_Type() == RANGE_FIRST) {
        if (UsesElement<CIAE_GAMME1>(combination, &CFARTENUMREF::GetAR_Ref, &CFARTENUMREF::GetAG_No1, ref, no,
                                     0) ||
            UsesElement<CIGS_NOGAM>(stock, &CFGAMSTOCK::GetAR_Ref, &CFGAMSTOCK::GetAG_No1, ref, no, 0, 0))
            Refuse(FIELD, Id::EG_Enumere);
        if (UsesElement<CINO_REFDET>(component, &CFNOMENCLAT::GetNO_RefDet, &CFNOMENCLAT::GetAG_No1, ref, no,
                                     0))
            FailRule(CIALMSG_ELEMCOMPONENT, text, component.GetAR_Ref());
        if (UsesElement<CIAP_PRIX>(price, &CFARTPRIX::GetAR_Ref, &CFARTPRIX::GetAG_No1, ref, no, 0))
            Refuse(FIELD, Id::EG_Enumere);
        if (UsesElement<CIDL_ARTGAM>(line, &CFDOCLIGNE::GetAR_Ref, &CFDOCLIGNE::GetAG_No1, ref, no, 0))
            FailRule(CIALMSG_ELEMDOCLIGNE, text, line.GetDO_Piece());
        if (UsesElement<CIAL_ARTGAM>(aboLine, &CFABOLIGNE::GetAR_Ref, &CFABOLIGNE::GetAG_No1, ref, no))
            FailRule(CIALMSG_ELEMABOLIGNE, text);
        if (UsesElement<CILA_ARTGAM>(ticketLine, &CFLIGNEARCHIVE::GetAR_Ref, &CFLIGNEARCHIVE::GetAG_No1, ref,
                                     no))
            FailRule(CIALMSG_ELEMTICKET, text);
        if (UsesElement<CICL_ARTGAM>(orderLine, &CFCDEATTLIGNE::GetAR_Ref, &CFCDEATTLIGNE::GetAG_No1, ref,
                                     no))
            FailRule(CIALMSG_ELEMCDEATT, text);
    } else if (GetAG_Type() == RANGE_SECOND) {
        // The last purchase prices go by the first range only.
        if (UsesElement<CIAE_GAMME2>(combination, &CFARTENUMREF::GetAR_Ref, &CFARTENUMREF::GetAG_No2, ref, no,
                                     0) ||
            UsesElement<CIGS_NOGAM2>(stock, &CFGAMSTOCK::GetAR_Ref, &CFGAMSTOCK::GetAG_No2, ref, no, 0, 0))
            Refuse(FIELD, Id::EG_Enumere);
        if (UsesElement<CINO_REFDET2>(component, &CFNOMENCLAT::GetNO_RefDet, &CFNOMENCLAT::GetAG_No2, ref,
                                      no))
            FailRule(CIALMSG_ELEMCOMPONENT, text, component.GetAR_Ref());
        if (UsesElement<CIDL_ARTGAM2>(line, &CFDOCLIGNE::GetAR_Ref, &CFDOCLIGNE::GetAG_No2, ref, no))
            FailRule(CIALMSG_ELEMDOCLIGNE, text, line.GetDO_Piece());
        if (UsesElement<CIAL_ARTGAM2>(aboLine, &CFABOLIGNE::GetAR_Ref, &CFABOLIGNE::GetAG_No2, ref, no))
            FailRule(CIALMSG_ELEMABOLIGNE, text);
        if (UsesElement<CILA_ARTGAM2>(ticketLine, &CFLIGNEARCHIVE::GetAR_Ref, &CFLIGNEARCHIVE::GetAG_No2, ref,
                                      no))
            FailRule(CIALMSG_ELEMTICKET, text);
        if (UsesElement<CICL_ARTGAM2>(orderLine, &CFCDEATTLIGNE::GetAR_Ref, &CFCDEATTLIGNE::GetAG_No2, ref,
                                      no))
            FailRule(CIALMSG_ELEMCDEATT, text);
    }
}

void CFARTGAMMEAPPL::SetAR_Ref(const char* value)
{
    CheckNonEmpty(value, FIELD, Id::AR_Ref);
    CheckCodeRef(value, 18, FIELD, Id::AR_Ref);
    CFARTGAMME::SetAR_Ref(value);
}

void CFARTGAMMEAPPL::SetAG_Type(short value)
{
    CheckRange(value, 0, 1, FIELD, Id::AG_Type);
    CFARTGAMME::SetAG_Type(value);
}

void CFARTENUMREFAPPL::CheckBeforeWrite(short update)
{
    CCIALDATABASEAPPL& db = GetRecordCialDatabase(*this);
    const auto* old = update ? &dynamic_cast<const CFARTENUMREF&>(GetOldValue()) : nullptr;
    CFARTICLEAPPL item(&db);
    HELDLOCK itemLock(*this, item);
    LockFiles(*this, db, {CFARTGAMME::FILE_NUMBER, CFCONDITION::FILE_NUMBER, CFARTICLE::FILE_NUMBER});
    const char* ref = GetAR_Ref();
    if (!db.ReadArticle(ref, &item)) FailRule(CIALMSG_NOARTICLE, ref);
    itemLock.Take();
    if (!old || GetAG_No1() != old->GetAG_No1()) {
        if (!db.ReadArtGamme(GetAG_No1(), ref, RANGE_FIRST)) FailRule(CIALMSG_BADRANGES, ref);
    }
    if (!old || GetAG_No2() != old->GetAG_No2()) {
        const bool fits = GetAG_No2() != 0 ? db.ReadArtGamme(GetAG_No2(), ref, RANGE_SECOND) != 0
                                           : item.GetAR_Gamme2() == 0;
        if (!fits) FailRule(CIALMSG_BADRANGES, ref);
    }
    if (*GetAE_Ref() && (!old || !SameText(GetAE_Ref(), old->GetAE_Ref()))) {
        CFCONDITION packaging(&db);
        if (ReadExact<CICO_REF>(packaging, GetAE_Ref()))
            FailRule(CIALMSG_REFINUSE, GetAE_Ref(), packaging.GetAR_Ref());
        CFARTENUMREF other(&db);
        if (ReadExact<CIAE_REF>(other, GetAE_Ref()))
            FailRule(CIALMSG_REFINUSE, GetAE_Ref(), other.GetAR_Ref());
    }
    if (*GetAE_CodeBarre() && (!old || !SameText(GetAE_CodeBarre(), old->GetAE_CodeBarre()))) {
        CFARTICLE holder(&db);
        if (ReadExact<CIAR_CBARRE>(holder, GetAE_CodeBarre()))
            FailRule(CIALMSG_ENUMBARTAKEN, GetAE_CodeBarre(), holder.GetAR_Ref());
        CFARTENUMREF other(&db);
        if (ReadExact<CIAE_CBARRE>(other, GetAE_CodeBarre()))
            FailRule(CIALMSG_ENUMBARTAKEN, GetAE_CodeBarre(), other.GetAR_Ref());
    }
}

void CFARTENUMREFAPPL::BeforeWrite()
{
    CheckBeforeWrite(0);
}

void CFARTENUMREFAPPL::BeforeUpdate()
{
    CheckBeforeWrite(1);
}

void CFARTENUMREFAPPL::BeforeDelete()
{
    CopyImageFrom(GetOldValue().GetImage());
    ITEMSUBLOCK itemLock(*this);
    itemLock.TakeIfExists(GetAR_Ref());
}

void CFARTENUMREFAPPL::SetAR_Ref(const char* value)
{
    CheckNonEmpty(value, FIELD, Id::AR_Ref);
    CheckCodeRef(value, 18, FIELD, Id::AR_Ref);
    CFARTENUMREF::SetAR_Ref(value);
}

void CFARTENUMREFAPPL::SetAG_No1(long value)
{
    CheckNotZero(value, FIELD, Id::AG_No1);
    CFARTENUMREF::SetAG_No1(value);
}

void CFARTENUMREFAPPL::SetAE_Ref(const char* value)
{
    CheckCodeRef(value, 18, FIELD, Id::AE_Ref);
    CFARTENUMREF::SetAE_Ref(value);
}

void CFARTENUMREFAPPL::SetAE_CodeBarre(const char* value)
{
    CheckCodeRef(value, 18, FIELD, Id::AE_CodeBarre);
    CFARTENUMREF::SetAE_CodeBarre(value);
}
