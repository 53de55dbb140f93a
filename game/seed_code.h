// Seed codes and today's road.
//
// A seed code is a 64-bit seed written in Crockford's base 32 (digits and the
// capitals without I, L, O and U, most significant first, no leading zeros)
// followed by Crockford's check symbol: the seed modulo 37, written with the 32
// code characters and '*', '~', '$', '=', 'U' for 32 to 36. As 37 is prime, the
// check catches every single-character substitution and every swap of two
// neighbouring characters. A code has 2 to 14 characters.
//
// Today's seed is the 64-bit FNV-1a hash of the date's ten characters
// "YYYY-MM-DD" (UTC), so every player gets the same road on one day.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/errors.h"

namespace game {

/// The longest seed code: 13 characters for 64 bits and the check symbol.
inline constexpr std::size_t MAX_SEED_CODE_LENGTH = 14;

/// A code that names no seed; the message says which character is wrong.
class SeedCodeError : public platform::Error {
public:
    using Error::Error;
};

/// A date that is not a calendar day of the accepted form; the message quotes it.
class CalendarDateError : public platform::Error {
public:
    using Error::Error;
};

/// The code of `seed` (upper case, no separators), e.g. 666 gives "MT0".
std::string EncodeSeedCode(std::uint64_t seed);

/// The seed `code` stands for. Lower case and the look-alikes O (0), I and L (1)
/// are read as the characters they stand for; hyphens and spaces are skipped.
/// Throws SeedCodeError for an empty or too long code, a character that is not a
/// code character (named by its position in `code`, counted from 1), a number past
/// 2^64 - 1, or a check symbol that does not match.
std::uint64_t DecodeSeedCode(std::string_view code);

/// A calendar date (proleptic Gregorian).
struct CalendarDate {
    int year = 2000;
    unsigned month = 1;
    unsigned day = 1;

    /// "YYYY-MM-DD".
    std::string ToString() const;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

/// A date written "YYYY-MM-DD" with a year from 1970 to 9999; throws
/// CalendarDateError saying what is wrong (the form or the day).
CalendarDate ParseCalendarDate(std::string_view text);

/// Today's date in UTC.
CalendarDate TodayUtc();

/// The seed of the road of `date`: FNV-1a 64 of date.ToString().
std::uint64_t DailySeed(const CalendarDate& date);

}  // namespace game
