// What the shell holds for the open company besides its caches: the user
// logged in, the display pictures of quantities, prices and amounts, the
// second-currency display, the accounting rights, and the document screens'
// two working blocks.
#pragma once

#include <cstddef>
#include <cstdint>

const size_t SESSION_NAME_SIZE = 256;
const size_t SESSION_PICTURE_SIZE = 32;

// The name both logins use; the accounting rights are read with its first
// 31 characters.
extern char LoggedUserName[SESSION_NAME_SIZE];

extern char QuantityPicture[SESSION_PICTURE_SIZE + 1];
extern short QuantityDecimals;
extern char PricePicture[SESSION_PICTURE_SIZE + 1];
extern short PriceDecimals;
extern char AmountPicture[SESSION_PICTURE_SIZE + 1];
// The display currency's picture and decimals (the amounts of the edit fields).
extern char DisplayCurrencyPicture[SESSION_PICTURE_SIZE + 1];
extern short DisplayCurrencyDecimals;

// Amounts are shown in the file's second (equivalence) currency while set
// and it differs from the account currency; command 33291 toggles it,
// closing the file clears it. One flag under its two names.
extern int32_t SecondCurrencyDisplay;
extern int32_t& EquivDisplayFlag;

// Three rights of the user in the accounting file (0 all, 1 no write,
// 2 no read, 3 no delete).
extern short CptaFunctionRights[3];

extern unsigned char DocWorkBlockA[96];
extern unsigned char DocWorkBlockB[468];

// The quantity and price pictures and their decimals from the cached
// P_DOSSIERCIAL (the commercial file loaded), also as format indexes 8 and
// 50 of the number format table.
void TakeOverCommercialPictures() noexcept;
// The account currency's picture of DeviseTable (N_DeviseCompte of the
// cached P_DOSSIERCIAL) as the display currency's picture and decimals and
// as format index 5; nothing while the account currency is 0.
void ApplyDisplayCurrencyFormat() noexcept;
// Format index `kind` of the number format table, cut to what it holds.
void SetStdPicture(short kind, const char* picture) noexcept;
