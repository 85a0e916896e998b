#include "tradebiz/records.h"

#include <cstring>
#include <vector>

#include "cial/f_abonnement.h"
#include "cial/f_abonnement_indexes.h"
#include "cial/f_artgamme.h"
#include "cial/f_artgamme_indexes.h"
#include "cial/f_article.h"
#include "cial/f_article_indexes.h"
#include "cial/f_caisse.h"
#include "cial/f_caisse_indexes.h"
#include "cial/f_depot.h"
#include "cial/f_depot_indexes.h"
#include "cial/f_docentete.h"
#include "cial/f_docentete_indexes.h"
#include "cial/f_docligne.h"
#include "cial/f_docligne_indexes.h"
#include "cial/f_famcompta.h"
#include "cial/f_famcompta_indexes.h"
#include "cial/f_famille.h"
#include "cial/f_famille_indexes.h"
#include "cial/f_glossaire.h"
#include "cial/f_glossaire_indexes.h"
#include "cial/f_represent.h"
#include "cial/f_represent_indexes.h"
#include "cial/f_ressourceprod.h"
#include "cial/f_ressourceprod_indexes.h"
#include "cial/f_ticketarchive.h"
#include "cial/f_ticketarchive_indexes.h"
#include "cpta/f_comptea.h"
#include "cpta/f_comptea_indexes.h"
#include "cpta/f_compteg.h"
#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptet.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_livraison.h"
#include "cpta/f_livraison_indexes.h"
#include "cpta/f_modeler.h"
#include "cpta/f_modeler_indexes.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "showfail.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

using namespace CIAL;
using namespace CPTA;

namespace {

constexpr short MSG_NOCLIENT = 2048;
constexpr short MSG_NOTIERS = 2049;
constexpr short MSG_NOARTICLE = 2050;
constexpr short MSG_NOCOMPTEG = 4706;
constexpr short MSGTABLE_COMPTEG = 4899;

void PutText(void* image, size_t at, size_t width, const char* text)
{
    char* p = static_cast<char*>(image) + at;
    std::memset(p, 0, width);
    std::strncpy(p, text, width - 1);
}

template <class T> void Put(void* image, size_t at, T value)
{
    std::memcpy(static_cast<char*>(image) + at, &value, sizeof value);
}

template <class T> T Get(const void* image, size_t at)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(image) + at, sizeof value);
    return value;
}

short Empty(void* buffer, size_t size)
{
    std::memset(buffer, 0, size);
    return 1;
}

short Cial()
{
    return CommercialDbHandle;
}

short Cpta()
{
    return AccountingDbHandle;
}

// A find of the accounting base: key only without output, else the record
// into a local image copied out (zeroed when missing). 1 found, else 0.
template <class RECORD, class KEY> short Find(short index, void* output, KEY&& putKey)
{
    std::vector<unsigned char> image(RECORD::IMAGE_SIZE, 0);
    putKey(image.data());
    short status;
    if (!output) {
        status = VX_Acces(Cpta(), VXACC_TESTKEY, index, image.data());
    } else {
        status = VX_Acces(Cpta(), VXACC_EQGREATER, index, image.data());
        if (status != 0) std::memset(image.data(), 0, image.size());
        std::memcpy(output, image.data(), image.size());
    }
    return status == 0 ? 1 : 0;
}

} // namespace

short ReadArticleByRef(void* buffer, const char* reference)
{
    return ReadArticleByRef(Cial(), buffer, reference);
}

short ReadFamilleByCode(void* buffer, const char* code)
{
    using F = CFFAMILLE;
    if (!*code) return Empty(buffer, F::IMAGE_SIZE);
    PutText(buffer, F::Off::FA_CodeFamille, F::Len::FA_CodeFamille, code);
    Put<short>(buffer, F::Off::FA_Type, 0);
    return ReadRecordByKey(Cial(), CIFA_CODE::INDEX_NUMBER, buffer, F::IMAGE_SIZE);
}

short ReadDepotByNo(void* buffer, long number)
{
    using F = CFDEPOT;
    if (!number) return Empty(buffer, F::IMAGE_SIZE);
    Put<long>(buffer, F::Off::DE_No, number);
    return ReadRecordByKey(Cial(), CIDE_NO::INDEX_NUMBER, buffer, F::IMAGE_SIZE);
}

short ReadDepotByIntitule(void* buffer, const char* name)
{
    using F = CFDEPOT;
    Empty(buffer, F::IMAGE_SIZE);
    if (!*name) return 1;
    PutText(buffer, F::Off::DE_Intitule, F::Len::DE_Intitule, name);
    return ReadRecordByKey(Cial(), CIDE_INTITULE::INDEX_NUMBER, buffer, F::IMAGE_SIZE);
}

short ReadRepresentByNo(long number, void* buffer)
{
    using F = CFREPRESENT;
    if (!number) return Empty(buffer, F::IMAGE_SIZE);
    Put<long>(buffer, F::Off::RE_No, number);
    return ReadRecordByKey(Cial(), CIRE_NO::INDEX_NUMBER, buffer, F::IMAGE_SIZE);
}

short ReadDocEnteteByPiece(void* buffer, short doType, const char* piece)
{
    using F = CFDOCENTETE;
    Put<short>(buffer, F::Off::DO_Type, doType);
    PutText(buffer, F::Off::DO_Piece, F::Len::DO_Piece, piece);
    return ReadRecordByKey(Cial(), CIDO_TPIECE::INDEX_NUMBER, buffer, F::IMAGE_SIZE);
}

short ReadDocLigneByNo(void* buffer, long number)
{
    using F = CFDOCLIGNE;
    if (!number) return Empty(buffer, F::IMAGE_SIZE);
    Put<long>(buffer, F::Off::DL_No, number);
    return ReadRecordByKey(Cial(), CIDL_NO::INDEX_NUMBER, buffer, F::IMAGE_SIZE);
}

short ReadAbonnementByNo(void* buffer, long number)
{
    using F = CFABONNEMENT;
    if (!number) return Empty(buffer, F::IMAGE_SIZE);
    Put<long>(buffer, F::Off::AB_No, number);
    return ReadRecordByKey(Cial(), CIAB_NO::INDEX_NUMBER, buffer, F::IMAGE_SIZE);
}

short ReadCaisseByNo(long number, void* buffer)
{
    using F = CFCAISSE;
    if (!number) return Empty(buffer, F::IMAGE_SIZE);
    Put<long>(buffer, F::Off::CA_No, number);
    return ReadRecordByKey(Cial(), CICS_NO::INDEX_NUMBER, buffer, F::IMAGE_SIZE);
}

short ReadTicketArchiveByPiece(void* buffer, const char* piece)
{
    using F = CFTICKETARCHIVE;
    PutText(buffer, F::Off::TA_Piece, F::Len::TA_Piece, piece);
    return ReadRecordByKey(Cial(), CITA_PIECE::INDEX_NUMBER, buffer, F::IMAGE_SIZE);
}

short ReadRessourceProdByCode(void* buffer, const char* code)
{
    using F = CFRESSOURCEPROD;
    if (!*code) return Empty(buffer, F::IMAGE_SIZE);
    PutText(buffer, F::Off::RP_Code, F::Len::RP_Code, code);
    return ReadRecordByKey(Cial(), CIRP_CODE::INDEX_NUMBER, buffer, F::IMAGE_SIZE);
}

short ReadFamComptaByCategory(short category, short invoiceKind, const char* family, void* buffer)
{
    using F = CFFAMCOMPTA;
    const short k = short(category + 1);
    const short domain = k <= 10 ? 0 : k <= 20 ? 1 : 2;
    PutText(buffer, F::Off::FA_CodeFamille, F::Len::FA_CodeFamille, family);
    Put<short>(buffer, F::Off::FCP_Type, domain);
    Put<short>(buffer, F::Off::FCP_Champ, short(k - 10 * domain));
    Put<short>(buffer, F::Off::FCP_TypeFacture, invoiceKind);
    return ReadRecordByKey(Cial(), CIFCP_CODE::INDEX_NUMBER, buffer, F::IMAGE_SIZE);
}

void ReadArtGammeByNo(long number, void* buffer)
{
    using F = CFARTGAMME;
    if (!number) {
        Empty(buffer, F::IMAGE_SIZE);
        return;
    }
    Put<long>(buffer, F::Off::AG_No, number);
    FailCbErr(VX_Acces(Cial(), VXACC_EQGREATER, CIAG_NO::INDEX_NUMBER, buffer));
    if (VX_GetFI(Cial(), F::FILE_NUMBER) || Get<long>(buffer, F::Off::AG_No) != number)
        Empty(buffer, F::IMAGE_SIZE);
}

void ReadArtGammeByEnumere(const char* value, void* buffer)
{
    using F = CFARTGAMME;
    if (!*value) {
        Empty(buffer, F::IMAGE_SIZE);
        return;
    }
    char reference[F::Len::AR_Ref] = {};
    std::memcpy(reference, static_cast<const char*>(buffer) + F::Off::AR_Ref, F::Len::AR_Ref - 1);
    PutText(buffer, F::Off::EG_Enumere, F::Len::EG_Enumere, value);
    FailCbErr(VX_Acces(Cial(), VXACC_EQGREATER, CIAG_ENUMERE::INDEX_NUMBER, buffer));
    const char* found = static_cast<const char*>(buffer);
    if (VX_GetFI(Cial(), F::FILE_NUMBER) || std::strcmp(found + F::Off::EG_Enumere, value) != 0 ||
        std::strcmp(found + F::Off::AR_Ref, reference) != 0)
        Empty(buffer, F::IMAGE_SIZE);
}

short ReadComptetByNum(void* buffer, const char* number, short type)
{
    return ReadComptetByNum(Cpta(), buffer, number, type);
}

short ReadLivraisonByNo(void* buffer, long number)
{
    using F = CFLIVRAISON;
    if (!number) return Empty(buffer, F::IMAGE_SIZE);
    Put<long>(buffer, F::Off::LI_No, number);
    return ReadRecordByKey(Cpta(), CILI_NO::INDEX_NUMBER, buffer, F::IMAGE_SIZE);
}

short FindCompteAByNum(short plan, const char* section, short type, void* output)
{
    using F = CFCOMPTEA;
    const short index = type == -1 ? CICA_NUM::INDEX_NUMBER : CICA_TYPE::INDEX_NUMBER;
    return Find<F>(index, output, [&](void* image) {
        Put<short>(image, F::Off::N_Analytique, plan);
        PutText(image, F::Off::CA_Num, F::Len::CA_Num, section);
        Put<short>(image, F::Off::CA_Type, type == -1 ? short(0) : type);
    });
}

short FindComptetByNum(const char* number, void* output)
{
    using F = CFCOMPTET;
    return Find<F>(CICT_NUM::INDEX_NUMBER, output,
                   [&](void* image) { PutText(image, F::Off::CT_Num, F::Len::CT_Num, number); });
}

short FindModeleRByNo(long number, void* output)
{
    using F = CFMODELER;
    return Find<F>(CIMR_NO::INDEX_NUMBER, output,
                   [&](void* image) { Put<long>(image, F::Off::MR_No, number); });
}

short FindModeleRByIntitule(const char* name, void* output)
{
    using F = CFMODELER;
    return Find<F>(CIMR_INT::INDEX_NUMBER, output,
                   [&](void* image) { PutText(image, F::Off::MR_Intitule, F::Len::MR_Intitule, name); });
}

short CheckArticleExists(const char* reference)
{
    using F = CFARTICLE;
    std::vector<unsigned char> image(F::IMAGE_SIZE, 0);
    PutText(image.data(), F::Off::AR_Ref, F::Len::AR_Ref, reference);
    const short status = VX_Acces(Cial(), VXACC_TESTKEY, CIAR_REF::INDEX_NUMBER, image.data());
    FailCbErr(status);
    if (status == 0) return 1;
    MsgShow(nullptr, MSG_NOARTICLE, TradeBiz::MSGTABLE_SHELL, reference);
    return 0;
}

short CheckComptetExists(const char* number, short type)
{
    using F = CFCOMPTET;
    try {
        std::vector<unsigned char> image(F::IMAGE_SIZE, 0);
        PutText(image.data(), F::Off::CT_Num, F::Len::CT_Num, number);
        Put<short>(image.data(), F::Off::CT_Type, type);
        const short status = VX_Acces(Cpta(), VXACC_TESTKEY, CICT_TYPE::INDEX_NUMBER, image.data());
        FailCbErr(status);
        if (status == 0) return 1;
        MsgShow(nullptr, type == 0 ? MSG_NOCLIENT : MSG_NOTIERS, TradeBiz::MSGTABLE_SHELL, number);
        return 0;
    } catch (const GXCore::FAILINFO& f) {
        TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_SHELL);
        return 0;
    }
}

short CheckCompteGExists(const char* number, short type)
{
    using F = CFCOMPTEG;
    std::vector<unsigned char> image(F::IMAGE_SIZE, 0);
    PutText(image.data(), F::Off::CG_Num, F::Len::CG_Num, number);
    Put<short>(image.data(), F::Off::CG_Type, type);
    const short status = VX_Acces(Cpta(), VXACC_TESTKEY, CICG_TYPE::INDEX_NUMBER, image.data());
    FailCbErr(status);
    if (status == 0) return 1;
    MsgShow(nullptr, MSG_NOCOMPTEG, MSGTABLE_COMPTEG, number);
    return 0;
}

short GetArticleSuiviStock(const char* reference)
{
    using F = CFARTICLE;
    if (!*reference) return 0;
    try {
        std::vector<unsigned char> image(F::IMAGE_SIZE, 0);
        PutText(image.data(), F::Off::AR_Ref, F::Len::AR_Ref, reference);
        FailCbErr(VX_Acces(Cial(), VXACC_EQUAL, CIAR_REF::INDEX_NUMBER, image.data()));
        return Get<short>(image.data(), F::Off::AR_SuiviStock);
    } catch (const GXCore::FAILINFO& f) {
        TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_SHELL);
        return -1;
    }
}

long DuplicateGlossaire(long number)
{
    using F = CFGLOSSAIRE;
    if (!number) return 0;
    std::vector<unsigned char> image(F::IMAGE_SIZE, 0);
    Put<long>(image.data(), F::Off::GL_No, number);
    if (ReadRecordByKey(Cial(), CIGL_NO::INDEX_NUMBER, image.data(), F::IMAGE_SIZE) != 0) return 0;
    Put<long>(image.data(), F::Off::GL_No, 0);
    FailCbErr(VX_Acces(Cial(), VXACC_INSERT, F::FILE_NUMBER, image.data()));
    return Get<long>(image.data(), F::Off::GL_No);
}

int DecimalCommaToPoint(char* text) noexcept
{
    char* comma = std::strchr(text, ',');
    if (!comma) return -1;
    *comma = '.';
    return static_cast<int>(comma - text);
}
