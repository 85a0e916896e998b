// The company of the tradeapp benchmarks, made once by the program's own
// code: the commercial and accounting files created and linked, then the
// items written through the record classes.
#pragma once

#include <string>

// The folder of the running program.
std::string ExeFolder();

// The company's two files in `cial` and `cpta`, made unless both exist.
// With `subFiles`, a family of items comes first and every item gets its
// family, a main supplier, a price for tariff category 1 and a stock row in
// depot 1. False when it could not be made (said on stderr).
bool MakeCompany(const std::string& cial, const std::string& cpta, long items, bool subFiles);
