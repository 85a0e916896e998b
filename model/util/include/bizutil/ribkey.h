// The key of the bank details of an account, by the control kind of its
// bank structure.
#pragma once

// 0 when the key is empty, the kind is not one of the four controls, or
// the key matches: 1 the national key (letters of the account as digits,
// modulo 97), 2 and 3 the weighted-sum keys, 4 the key of the bank code and
// account modulo 97 (97 for a remainder of 0). Non-zero otherwise.
short CheckRibKey(const char* bank, const char* branch, const char* account, const char* key, short kind);
