// The commercial database object of the application: the engine database
// of set 2000 on the application factory, so that every record and
// parameter record the engine makes for it is its application class.
//
//  1. A new database gets every parameter record, each through its class's
//     Initialize then Write, and one user "<Administrateur>" with an empty
//     password (Initialize); no other record.
//  2. The link to the accounting database open beside it holds both ways:
//     when this links B, B links this (AttachCptaBase, DetachCptaBase and
//     their accounting twins call each other once, the second call finding
//     its side done).
//  3. The read-by-key services answer 1 when the record exists, reading it
//     into the record given (none: a test only), else 0; absence is no
//     failure.
#pragma once

#include "cial/database.h"

class CCPTADATABASEAPPL;

namespace CIAL {
class CFABONNEMENT;
class CFARTGAMME;
class CFARTICLE;
class CFCAISSE;
class CFDEPOT;
class CFDOCENTETE;
class CFDOCLIGNE;
class CFFAMILLE;
class CFGLOSSAIRE;
class CFREPRESENT;
class CFTARIF;
class CFTICKETARCHIVE;
} // namespace CIAL

class CCIALDATABASEAPPL : public CIAL::CCIALDATABASE {
public:
    // The file of the users' rights, where the administrator goes.
    static const short FILE_PROTCIAL = 43;

    CCIALDATABASEAPPL();
    ~CCIALDATABASEAPPL() override;

    // Fills a new database (created and opened, once).
    void Initialize() override;
    void CreateAdminUser(short userFile);

    void AttachCptaBase(CCPTADATABASEAPPL* cpta);
    void DetachCptaBase();
    CCPTADATABASEAPPL* GetCptaBase() const { return m_cpta; }

    int ReadDepot(long deNo, CIAL::CFDEPOT* record = nullptr);
    int ReadArticle(const char* arRef, CIAL::CFARTICLE* record = nullptr);
    // Type -1: any type, the code compared byte for byte.
    int ReadFamille(const char* faCode, short faType, CIAL::CFFAMILLE* record = nullptr);
    int ReadAbonnement(long abNo, CIAL::CFABONNEMENT* record = nullptr);
    int ReadDocEntete(short doType, const char* doPiece, CIAL::CFDOCENTETE* record = nullptr);
    int ReadCaisse(long caNo, CIAL::CFCAISSE* record = nullptr);
    int ReadRepresent(long reNo, CIAL::CFREPRESENT* record = nullptr);
    int ReadTarif(long tfNo, CIAL::CFTARIF* record = nullptr);
    int ReadGlossaire(long glNo, CIAL::CFGLOSSAIRE* record = nullptr);
    int ReadDocLigne(long dlNo, CIAL::CFDOCLIGNE* record = nullptr);
    // No reference: the element by its number alone, whatever its item.
    int ReadArtGamme(long agNo, const char* arRef, short agType, CIAL::CFARTGAMME* record = nullptr);
    int ReadTicketArchive(const char* taPiece, CIAL::CFTICKETARCHIVE* record = nullptr);

private:
    CCPTADATABASEAPPL* m_cpta = nullptr; // not owned
};

// The number of tariff categories in use.
short GetNbCatTarif();

// The commercial database of a parameter record or of a record; a record of
// another database raises std::bad_cast (code 121 at a boundary).
CCIALDATABASEAPPL* GetVracCialDatabase(const VodexObjet::CVXVRAC& vrac);
CCIALDATABASEAPPL& GetRecordCialDatabase(const VodexObjet::CVXRECORD& record);
