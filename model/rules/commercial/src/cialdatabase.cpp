#include "cialrules/cialdatabase.h"

#include <cstring>
#include <typeinfo>

#include "cial/f_abonnement_indexes.h"
#include "cial/f_artgamme_indexes.h"
#include "cial/f_article_indexes.h"
#include "cial/f_caisse_indexes.h"
#include "cial/f_depot_indexes.h"
#include "cial/f_docentete_indexes.h"
#include "cial/f_docligne_indexes.h"
#include "cial/f_famille_indexes.h"
#include "cial/f_glossaire_indexes.h"
#include "cial/f_represent_indexes.h"
#include "cial/f_tarif_indexes.h"
#include "cial/f_ticketarchive_indexes.h"
#include "cialrules/cialfactory.h"
#include "cialrules/rulesupport.h"
#include "cptarules/cptadatabase.h"
#include "gxcore/failinfo.h"
#include "gxtk/db/rights/login.h"
#include "vodex/intf/objfile.h"

using namespace CIAL;
using CialRules::IndexOf;

namespace {

// Exists, and read into the record when one is given.
template <class INDEX, class RECORD, class... KEY>
int ReadByKey(VodexObjet::CVXDATABASE& db, RECORD* into, KEY... key)
{
    INDEX& index = IndexOf<INDEX>(db);
    if (!index.Exist(key...)) return 0;
    if (into) index.ReadEqual(*into, key...);
    return 1;
}

} // namespace

CCIALDATABASEAPPL::CCIALDATABASEAPPL() : CCIALDATABASE(CCIALFACTORYAPPL::GetInstance()) {}

CCIALDATABASEAPPL::~CCIALDATABASEAPPL()
{
    DetachCptaBase();
}

void CCIALDATABASEAPPL::Initialize()
{
    const short count = GetNbVrac();
    for (short n = 0; n < count; ++n) {
        VodexObjet::CVXVRAC& vrac = GetVrac(n);
        vrac.Initialize();
        vrac.Write();
    }
    CreateAdminUser(FILE_PROTCIAL);
}

void CCIALDATABASEAPPL::CreateAdminUser(short userFile)
{
    FailOSErr(ProtCreateAdmin(GetRef(), userFile));
}

void CCIALDATABASEAPPL::AttachCptaBase(CCPTADATABASEAPPL* cpta)
{
    if (cpta == m_cpta) return;
    DetachCptaBase();
    m_cpta = cpta;
    if (cpta) cpta->AttachCialBase(this);
}

void CCIALDATABASEAPPL::DetachCptaBase()
{
    CCPTADATABASEAPPL* cpta = m_cpta;
    m_cpta = nullptr;
    if (cpta) cpta->DetachCialBase();
}

int CCIALDATABASEAPPL::ReadDepot(long deNo, CFDEPOT* record)
{
    return ReadByKey<CIDE_NO>(*this, record, deNo);
}

int CCIALDATABASEAPPL::ReadArticle(const char* arRef, CFARTICLE* record)
{
    return ReadByKey<CIAR_REF>(*this, record, arRef);
}

int CCIALDATABASEAPPL::ReadFamille(const char* faCode, short faType, CFFAMILLE* record)
{
    if (faType != -1) return ReadByKey<CIFA_TYPE>(*this, record, faType, faCode);
    // The code index runs on (code, type): the first family at or after
    // (code, 0) is this code's when there is one.
    CFFAMILLE own(this);
    CFFAMILLE& into = record ? *record : own;
    CIFA_CODE& index = IndexOf<CIFA_CODE>(*this);
    index.ReadEqGreater(into, faCode, static_cast<short>(0));
    if (index.GetFI()) return 0;
    return std::strcmp(into.GetFA_CodeFamille(), faCode) == 0 ? 1 : 0;
}

int CCIALDATABASEAPPL::ReadAbonnement(long abNo, CFABONNEMENT* record)
{
    return ReadByKey<CIAB_NO>(*this, record, abNo);
}

int CCIALDATABASEAPPL::ReadDocEntete(short doType, const char* doPiece, CFDOCENTETE* record)
{
    return ReadByKey<CIDO_TPIECE>(*this, record, doType, doPiece);
}

int CCIALDATABASEAPPL::ReadCaisse(long caNo, CFCAISSE* record)
{
    return ReadByKey<CICS_NO>(*this, record, caNo);
}

int CCIALDATABASEAPPL::ReadRepresent(long reNo, CFREPRESENT* record)
{
    return ReadByKey<CIRE_NO>(*this, record, reNo);
}

int CCIALDATABASEAPPL::ReadTarif(long tfNo, CFTARIF* record)
{
    return ReadByKey<CITF_NO>(*this, record, tfNo);
}

int CCIALDATABASEAPPL::ReadGlossaire(long glNo, CFGLOSSAIRE* record)
{
    return ReadByKey<CIGL_NO>(*this, record, glNo);
}

int CCIALDATABASEAPPL::ReadDocLigne(long dlNo, CFDOCLIGNE* record)
{
    return ReadByKey<CIDL_NO>(*this, record, dlNo);
}

int CCIALDATABASEAPPL::ReadArtGamme(long agNo, const char* arRef, short agType, CFARTGAMME* record)
{
    if (!arRef) return ReadByKey<CIAG_NO>(*this, record, agNo);
    return ReadByKey<CIAG_REF>(*this, record, arRef, agType, agNo);
}

int CCIALDATABASEAPPL::ReadTicketArchive(const char* taPiece, CFTICKETARCHIVE* record)
{
    return ReadByKey<CITA_PIECE>(*this, record, taPiece);
}

short GetNbCatTarif()
{
    return 32;
}

CCIALDATABASEAPPL* GetVracCialDatabase(const VodexObjet::CVXVRAC& vrac)
{
    return &dynamic_cast<CCIALDATABASEAPPL&>(dynamic_cast<CCIALDATABASE&>(vrac.GetDatabase()));
}

CCIALDATABASEAPPL& GetRecordCialDatabase(const VodexObjet::CVXRECORD& record)
{
    return dynamic_cast<CCIALDATABASEAPPL&>(dynamic_cast<CCIALDATABASE&>(record.GetDatabase()));
}
