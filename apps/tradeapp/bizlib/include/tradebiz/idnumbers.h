// Identification numbers of companies checked by the rule of their country,
// and the tick of long accounting processings that lets the user cancel.
#pragma once

// STR# list of the country codes: item 2 the country of SIREN and SIRET
// numbers, item 4 that of NIF and CIF numbers.
constexpr unsigned short kCountryCodeList = 2356;

// 0 when accepted; a refusal (the user kept the number out) raises the
// silent failure. A number that fails its country's rule is questioned
// (2379), and kept unless the answer is No. Engine failures raised.
short CheckSiretByCountry(const char* siret, const char* country);
short CheckPaysCode(short reserved, const char* number, const char* country);
// Adds 1 to the counter; every hundredth call sets it back to 0 and polls
// the busy window, whose cancellation raises -2602.
void ProcessingTick(short* counter);
