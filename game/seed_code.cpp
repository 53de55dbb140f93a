/*
 * Converts seeds to typed codes and back, and derives a seed from a calendar date. Encoding and
 * decoding share the two symbol tables, where a character's index is its value, so reordering them
 * would change the meaning of existing codes. Decoding first strips separators, then reads digits,
 * and compares the check symbol last. For the daily road, a CalendarDate from TodayUtc or
 * ParseCalendarDate goes through ToString into DailySeed.
 */
#include "game/seed_code.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace game {

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// The check symbols 32 to 36 follow the 32 code characters.
constexpr std::string_view kCheckSymbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ*~$=U";

/// The value of code character `c` (case and look-alikes folded), or -1.
int DigitValue(char c) {
    // Capitals come first so that the look-alike tests below also catch lower-case o, i and l.
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O')
        c = '0';
    if (c == 'I' || c == 'L')
        c = '1';
    const std::size_t at = kDigits.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

/// The value of check symbol `c`, or -1.
int CheckValue(char c) {
    // DigitValue folds only its own copy of `c`, so a lower-case u must be raised here to be found
    // among the check symbols.
    if (c == 'u')
        c = 'U';
    const int digit = DigitValue(c);
    if (digit >= 0)
        return digit;
    const std::size_t at = kCheckSymbols.find(c, 32);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Bytes outside printable ASCII are shown in hex, so a line feed reads 0x0A in the message.
std::string Quoted(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F)
        return std::string("'") + c + "'";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return hex;
}

}  // namespace

// Remainders come out least significant first, hence the insertion at the front: 666 gives T (26),
// then M (20). The loop runs at least once, so seed 0 becomes "00" with its check symbol.
std::string EncodeSeedCode(std::uint64_t seed) {
    std::string code;
    std::uint64_t rest = seed;
    do {
        code.insert(code.begin(), kDigits[rest % 32]);
        rest /= 32;
    } while (rest != 0);
    code.push_back(kCheckSymbols[seed % 37]);
    return code;
}

std::uint64_t DecodeSeedCode(std::string_view code) {
    // The positions (in `code`) of the characters that count.
    std::string kept;
    // Maps an index in `kept` to the 1-based position in the text as typed, separators included,
    // for error messages.
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '-' || code[i] == ' ')
            continue;
        kept.push_back(code[i]);
        positions.push_back(i + 1);
    }
    if (kept.empty())
        throw SeedCodeError("the code is empty");
    if (kept.size() > MAX_SEED_CODE_LENGTH)
        throw SeedCodeError("the code has " + std::to_string(kept.size()) +
                            " characters; a code has at most " +
                            std::to_string(MAX_SEED_CODE_LENGTH));
    if (kept.size() < 2)
        throw SeedCodeError("the code is too short: a code has at least 2 characters");
    auto refuse = [&](std::size_t index) {
        return SeedCodeError("character " + std::to_string(positions[index]) + " (" +
                             Quoted(kept[index]) + ") is not a code character");
    };
    std::uint64_t seed = 0;
    bool too_large = false;
    // The last kept character is the check symbol and stays out of the number.
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
        const int digit = DigitValue(kept[i]);
        if (digit < 0)
            throw refuse(i);
        // Tested before the shift, which would push the top bits out. Thirteen digits hold 65
        // bits, so a full-length code overflows when its first digit is 16 or more. The error
        // waits until after the loop so that an invalid character is reported first, with its
        // position.
        if (seed > (UINT64_MAX >> 5))
            too_large = true;
        seed = seed << 5 | static_cast<std::uint64_t>(digit);
    }
    const int check = CheckValue(kept.back());
    if (check < 0)
        throw refuse(kept.size() - 1);
    if (too_large)
        throw SeedCodeError(
            "the code stands for a number past the largest seed: a character is "
            "mistyped");
    // Must follow the `too_large` test, since an overflowed seed has lost bits and its remainder
    // would mean nothing.
    if (static_cast<std::uint64_t>(check) != seed % 37)
        throw SeedCodeError("the check character does not match: a character is mistyped");
    return seed;
}

std::string CalendarDate::ToString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", year, month, day);
    return text;
}

CalendarDate ParseCalendarDate(std::string_view text) {
    // Limits how much of an overlong input the error messages repeat.
    const std::string shown(text.substr(0, 40));
    auto digits = [&](std::size_t from, std::size_t count, unsigned& value) {
        value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
        }
        return true;
    };
    unsigned year = 0, month = 0, day = 0;
    // The length test must come first: the short-circuit keeps the indexing after it within the
    // text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(0, 4, year) ||
        !digits(5, 2, month) || !digits(8, 2, day))
        throw CalendarDateError("\"" + shown + "\" is not a date of the form YYYY-MM-DD");
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(year)),
                                           std::chrono::month(month), std::chrono::day(day)};
    // Catches days that are well formed but do not exist, such as 2023-02-29.
    if (!date.ok())
        throw CalendarDateError("\"" + shown + "\" is not a day of the calendar");
    if (year < 1970)
        throw CalendarDateError("\"" + shown + "\" lies before 1970");
    return {static_cast<int>(year), month, day};
}

CalendarDate TodayUtc() {
    // The clock is read once, so year, month and day belong to the same instant even around
    // midnight.
    const std::chrono::year_month_day today{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    return {static_cast<int>(today.year()), static_cast<unsigned>(today.month()),
            static_cast<unsigned>(today.day())};
}

// The hash covers the exact text of ToString, zero padding included, so changing that format would
// change every day's road. The multiplication wraps modulo 2^64, as the hash requires.
std::uint64_t DailySeed(const CalendarDate& date) {
    // FNV-1a, 64 bits (Fowler, Noll, Vo): offset basis and prime of the published form.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : date.ToString()) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

}  // namespace game
