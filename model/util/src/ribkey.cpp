#include "bizutil/ribkey.h"

#include "gxtk/text/textcheck.h"

short CheckRibKey(const char* bank, const char* branch, const char* account, const char* key, short kind)
{
    if (!key || !*key) return 0;
    switch (kind) {
    case 1:
        return RibIsValid(bank, branch, account, key);
    case 2:
        return NibIsValid(bank, branch, account, key);
    case 3:
        return CccIsValid(bank, branch, account, key);
    case 4:
        return BankBeIsValid(bank, branch, account, key);
    default:
        return 0;
    }
}
