// The benchmark's record, the same for every side: a counter, a unique
// reference, a category shared by many records, a date, two numbers and a
// long text. Records are made from their number and version alone, so
// every side gets the same data and any read can be checked.
#pragma once

#include <cstdint>
#include <string>

namespace vxbench {

struct ROW {
    int32_t no = 0;
    std::string ref;
    std::string cat;
    uint16_t date = 0; // packed date: (year - 1900) << 9 | month << 5 | day
    double montant = 0;
    int32_t qte = 0;
    std::string texte;
};

// Unique reference of record i (scrambled, so inserts land all over the index).
std::string RefOf(uint32_t i);
// Record i at a version: version 0 as inserted, others as rewritten; odd
// versions change the category and the date (two keys).
ROW MakeRow(uint32_t i, uint32_t version);

// The engine's record image (application layout of F_MESURE).
constexpr int RECLEN = 302;
constexpr int TEXTE_MAX = 240;
void ToImage(const ROW& row, uint8_t* image);
void FromImage(const uint8_t* image, ROW& row);
void RefToImage(const std::string& ref, uint8_t* image);

} // namespace vxbench
