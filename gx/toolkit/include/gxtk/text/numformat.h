// Values turned into text through pictures, and the locale's standard
// pictures.
//
// A picture is split at ';' into up to three sections: for numbers
// positive; negative; zero, for times before noon; after noon. An empty or
// missing section means the first one. Placeholders:
//   numbers  '#' digit, '0' forced digit; '.', ',' and a character between
//            two placeholders are separators (the last the decimal one,
//            the one before it the thousands one); others are copied
//   dates    runs of 'j' day, 'm' month, 'a' year (1, 2, 3, 4+ letters)
//   times    runs of 'h', 'm', 's'
//   texts    '!' skip a character, '&' copy one, '@' copy the rest,
//            '[...]' a bar-code element
//   '\' makes the next character literal.
// The separators written are the picture's, not the locale's.
#pragma once

// Value kinds: how NumFormat reads the value, and the standard picture.
enum : short {
    kValueInt32 = 0,
    kValueReal = 1,
    kValueChar = 2,
    kValuePackedDate = 3,
    kValueInt16 = 4,
    kValueAmount = 5,
    kValueTime = 6,
    kValueText = 7,
    kValueAmount2 = 8,
    kValueLongDate = 10,
    kValueKindCount = 51, // kinds 11 to 50: reals with the format pictures
};

// Output of NumFormat: longer texts are cut to kNumTextSize - 1 characters
// (numbers to kPictureSize - 1).
constexpr int kNumTextSize = 256;
// A standard picture entry, and a section of a picture, hold 31 characters.
constexpr int kPictureSize = 32;

// The locale settings read at start.
struct LOCALESETTINGS {
    short dateOrder; // 0 month-day-year, 1 day-month-year, 2 year-month-day
    char dateSep;    // 0 when none
    char am[4];
    char pm[4];
    bool hour12;
    char timeSep; // 0 when none
    char decimalSep;
    char thousandsSep; // 0 when none
    short currencyDigits;
};

// An empty picture or "Standard" means the kind's standard picture.
char* NumFormat(const char* picture, const void* value, short kind, char* out) noexcept;
// Empty for a real equal to 0 (RealCompare), else the kind's standard picture.
char* NumToTextBlankZero(double value, short kind, char* out) noexcept;

// Placeholders after the last '.' or ',' of the first section.
int PictureGetDecimals(const char* picture) noexcept;
// In place (kPictureSize bytes): the first section for min(n, 6) decimals;
// an empty picture or "Standard" becomes the amount picture first.
void PictureSetDecimals(char* picture, int n) noexcept;

// Reads the user's locale and builds the standard pictures; 0.
short LocaleInitPictures() noexcept;
const LOCALESETTINGS* LocaleGetSettings() noexcept;
// The standard picture of a kind (kPictureSize bytes), written by the
// application when a database opens (kinds 5 and 11 to 42); null for a
// kind out of range.
char* NumStdPicture(short kind) noexcept;
// Full names: index 0 is Monday, resp. January; buffer of 32 bytes.
char* LocaleDayName(int index, char* buffer) noexcept;
char* LocaleMonthName(int index, char* buffer) noexcept;
