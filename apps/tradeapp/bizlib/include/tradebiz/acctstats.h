// Account statistics of third parties in the linked accounting file (last
// invoice and payment dates of the current fiscal year, balance and overdue
// amounts) by walking their entries, or through SQL texts on a company that
// lives in a SQL server; and small accounting functions beside them.
//
// Kinds (CT_Type): 0 customer, 1 supplier, 2 and 3 the other types. Entries
// of the IFRS norm (EC_Norme 2) count in no statistic.
#pragma once

#include "gxtk/text/dates.h"
#include "tradebiz/sqlqueries.h"

struct CRITTEST;

enum : unsigned short {
    kSqlComptetLastDate = 2356,
    kSqlComptetBalance = 2357,
};

short IsEcritureNormeCounted(short norme) noexcept;
// The fiscal year (0 to 4) of the cached P_DOSSIER holding the date, -1.
short GetExerciceIndex(PACKEDDATE date) noexcept;

struct COMPTETBALANCE {
    double overdue1, overdue2, overdue3; // due at the date, a month, two months before
    double balance;
    double suppliersCumul, customersCumul;
};

// The last invoice and payment entries of the current fiscal year.
void GetComptetLastDates(short kind, const char* account, short* saleFound, PACKEDDATE* saleDate,
                         short* paymentFound, PACKEDDATE* paymentDate);
void GetComptetLastSaleDateSql(short kind, const char* account, short* found, PACKEDDATE* date);
void GetComptetLastPaymentDateSql(short kind, const char* account, short* found, PACKEDDATE* date);
// Balance and overdue amounts at the date, in the account currency.
void GetComptetBalance(short kind, const char* account, PACKEDDATE date, COMPTETBALANCE* out);
void GetComptetBalanceSql(short kind, const char* account, PACKEDDATE date, COMPTETBALANCE* out);
double GetComptetBalanceToday(short kind, const char* account);

// The SQL texts' descriptions (run by the functions above).
SQLQUERYSPEC ComptetLastDateQuery(short kind, const char* account, bool payment, PACKEDDATE start,
                                  PACKEDDATE end);
SQLQUERYSPEC ComptetBalanceQuery(short kind, const char* account, PACKEDDATE date, PACKEDDATE start);

// 0 when the general account's nature suits the third party's type or the
// user accepts the mismatch (message 2391, table 2350), 1 when refused.
short CheckTiersNatureMatch(const void* comptet, const void* compteg);
// The number of the next analytic line of an entry for a plan; 0, or 1
// after a failure shown (line 1 then).
short GetNextEcritureALigne(long entry, short plan, short* line);
// The section of the entry's first analytic line of the plan; empty for
// plan 0 or none (out: 14 bytes).
void GetEcritureFirstSection(long entry, short plan, char* out);
// The criteria tests on an amount of the accounting currency shown in the
// display currency.
short TestCptaAmountCriterion(const CRITTEST* criterion, double amount);
short TestCptaAmountInRangeLocale(const char* from, const char* to, double amount);
short TestCptaAmountInRange(const char* from, const char* to, double amount);
