// The SQL texts ("SQLSTR" resources of the application's resource module)
// that the accounting functions of this library run on a company that
// lives in a SQL server, and the tags and parameters each call gives them:
// one description per call, run by RunSqlQuery and read by the tests.
#pragma once

#include <string>
#include <vector>

#include "gxtk/text/dates.h"

enum : unsigned short {
    kSqlLastLettering = 2351,
    kSqlLastPiece = 2353,
    kSqlLastTaxRegister = 2355,
};

struct SQLPARAMSPEC {
    std::string name;
    short type;      // VXSQLTYPE_ (sqlimpl.h)
    short direction; // VXSQLDIR_
    short size;      // outputs: the value's size
    std::string text;
    long number;
    double real = 0; // VXSQLTYPE_REAL inputs
};

struct SQLQUERYSPEC {
    unsigned short textId;
    std::vector<std::string> tags;
    std::vector<SQLPARAMSPEC> params; // in the order they are appended
};

// "lettr": the greatest lettering code of the account (kind 1 general
// account, 0 third party) in the exercise's dates with EC_Lettre = lettered.
SQLQUERYSPEC LetteringQuery(const char* account, PACKEDDATE start, PACKEDDATE end, short lettered,
                            short kind);
// "EC_Piece": the greatest piece of journal `journal` (otherJournals false)
// or of every other journal, between the months of start and end.
SQLQUERYSPEC PieceQuery(const char* journal, PACKEDDATE start, PACKEDDATE end, bool otherJournals);
// "RT_No": the greatest number of the register lines of the type whose
// period lies in the year (years since 1900).
SQLQUERYSPEC TaxRegisterQuery(short type, int year1900);

// Runs the query on the accounting base's SQL connection; the text value of
// output parameter `output`, its trailing then leading blanks removed.
// Failures raised.
std::string RunSqlQueryText(const SQLQUERYSPEC& spec, const char* output);
long RunSqlQueryLong(const SQLQUERYSPEC& spec, const char* output);
