// Seed codes (Crockford base 32 with the mod-37 check symbol) and today's road.
#include "game/seed_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/road_choice.h"

namespace {

using game::DecodeSeedCode;
using game::EncodeSeedCode;
using game::SeedCodeError;

// Checks that seeds and their typed codes convert both ways, that damaged codes are refused with a
// fitting message, and that calendar dates give fixed seeds and roads. Literal codes and hashes
// pin the formats themselves, while the tests on typing habits and typos start from
// EncodeSeedCode's output and alter it before decoding. Refusal turns the decoder's exception into
// a string, so the refusal tests can compare texts. The alphabet below is in digit order, 0 to 31,
// but is used here only to ask whether a character belongs to it.
constexpr std::string_view kCodeCharacters = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

/// The message DecodeSeedCode refuses `code` with; empty when it decodes.
std::string Refusal(std::string_view code) {
    // Only SeedCodeError is caught: another exception type escapes and fails the test instead of
    // passing for a refusal.
    try {
        DecodeSeedCode(code);
    } catch (const SeedCodeError& error) {
        return error.what();
    }
    return "";
}

TEST(SeedCode, EdgeSeedsRoundTripInAtMostFourteenCharacters) {
    // A code is the seed in base 32 followed by the symbol for seed % 37. For 666, 20 * 32 + 26
    // gives M and T, and 18 * 37 = 666 leaves 0, hence MT0. UINT64_MAX takes 13 digits, 4 bits in
    // the first and 5 in each of the other twelve, so the check symbol makes 14.
    const struct {
        std::uint64_t seed;
        const char* code;
    } kCases[] = {
        {0, "00"},
        {1, "11"},
        {31, "ZZ"},  // 31 % 37 = 31: the check symbol of 31 is the code character Z
        {32, "10*"},
        {36, "14U"},
        {37, "150"},
        {666, "MT0"},
        {std::uint64_t{1} << 63, "80000000000006"},
        {UINT64_MAX, "FZZZZZZZZZZZZB"},
        {0x0123456789ABCDEFull, ""},
        {20240601, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seed);
        const std::string code = EncodeSeedCode(c.seed);
        // An empty code pins no text; that seed is checked for length and round trip alone.
        if (*c.code != '\0') {
            EXPECT_EQ(code, c.code);
        }
        EXPECT_LE(code.size(), game::MAX_SEED_CODE_LENGTH);
        EXPECT_EQ(DecodeSeedCode(code), c.seed);
    }
}

TEST(SeedCode, ReadingIsForgivingOfCaseLookAlikesAndSeparators) {
    const std::string code = EncodeSeedCode(0x0123456789ABCDEFull);
    std::string lower;
    for (char c : code)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    EXPECT_EQ(DecodeSeedCode(lower), 0x0123456789ABCDEFull);
    std::string spaced = code.substr(0, 4) + "-" + code.substr(4, 4) + " " + code.substr(8);
    EXPECT_EQ(DecodeSeedCode(spaced), 0x0123456789ABCDEFull);
    // 1057 is "110" + check: I, i, L and l read as 1, O and o as 0.
    const std::string one_one_zero = EncodeSeedCode(1056);
    // 1056 = 1024 + 32, so its digits 1, 1, 0 cover both characters that have look-alikes.
    ASSERT_EQ(one_one_zero.substr(0, 3), "110");
    const char check = one_one_zero[3];
    for (const std::string typed : {"IL0", "il0", "1LO", "l1o"})
        EXPECT_EQ(DecodeSeedCode(typed + check), 1056u) << typed;
}

// Changing one digit by d moves the number by d * 32^k. The prime 37 divides neither 32 nor a d of
// at most 31, so the remainder changes and the check symbol no longer fits.
TEST(SeedCode, EverySingleCharacterTypoIsRefused) {
    for (const std::uint64_t seed :
         {std::uint64_t{666}, std::uint64_t{0x0123456789ABCDEFull}, UINT64_MAX, std::uint64_t{7}}) {
        const std::string code = EncodeSeedCode(seed);
        for (std::size_t at = 0; at < code.size(); ++at) {
            // Starts at '!', since the space before it is a separator.
            for (int byte = 0x21; byte < 0x7F; ++byte) {
                std::string typo = code;
                typo[at] = static_cast<char>(byte);
                // Case, the look-alikes and separators are not typos.
                std::string folded = typo;
                for (char& c : folded) {
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                    if (c == 'O')
                        c = '0';
                    if (c == 'I' || c == 'L')
                        c = '1';
                }
                if (folded == code || byte == '-')
                    continue;
                SCOPED_TRACE(code + " typed as " + typo);
                const std::string refusal = Refusal(typo);
                EXPECT_FALSE(refusal.empty());
                const bool code_character =
                    kCodeCharacters.find(folded[at]) != std::string_view::npos ||
                    (at + 1 == code.size() &&
                     std::string_view("*~$=U").find(folded[at]) != std::string_view::npos);
                // The exact message is required only for characters illegal at that place. A legal
                // one may fail for either of two reasons: a wrong check, or, with a first digit
                // above F in the longest code, a number that is too large.
                if (!code_character) {
                    EXPECT_EQ(refusal, "character " + std::to_string(at + 1) + " ('" +
                                           std::string(1, typo[at]) + "') is not a code character");
                }
            }
        }
    }
}

// Swapping digits a and b moves the number by 31 * (a - b) * 32^k, which 37 does not divide unless
// they are equal.
TEST(SeedCode, SwappedNeighboursAreRefused) {
    const std::string code = EncodeSeedCode(0x0123456789ABCDEFull);
    for (std::size_t at = 0; at + 1 < code.size(); ++at) {
        std::string swapped = code;
        std::swap(swapped[at], swapped[at + 1]);
        if (swapped == code)
            continue;
        EXPECT_FALSE(Refusal(swapped).empty()) << swapped;
    }
}

TEST(SeedCode, BadCodesSayWhatIsWrong) {
    // Positions count the typed text, separators included: in M-T*0 the '*' is character 4. In
    // MTUU the first U is refused because U is a check symbol, allowed only at the end.
    const struct {
        std::string code;
        std::string message;
    } kCases[] = {
        {"", "the code is empty"},
        {" - ", "the code is empty"},
        {"M", "the code is too short: a code has at least 2 characters"},
        {"MTUU", "character 3 ('U') is not a code character"},
        {"M-T*0", "character 4 ('*') is not a code character"},
        {"MT#", "character 3 ('#') is not a code character"},
        {"MT1", "the check character does not match: a character is mistyped"},
        {"GZZZZZZZZZZZZ0",
         "the code stands for a number past the largest seed: a character is "
         "mistyped"},
        {"123456789012345", "the code has 15 characters; a code has at most 14"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Refusal(c.code), c.message) << c.code;
}

TEST(DailySeed, FixedDatesGiveTheirPinnedSeeds) {
    // FNV-1a 64 of the date's ten characters.
    const struct {
        const char* date;
        std::uint64_t seed;
    } kCases[] = {
        {"2027-01-03", 16555416574651853646ull},
        {"2026-12-31", 1757853337740978436ull},
        {"2028-02-29", 5904257641831239696ull},
        {"1970-01-01", 8492760844693528672ull},
    };
    for (const auto& c : kCases) {
        const game::CalendarDate date = game::ParseCalendarDate(c.date);
        EXPECT_EQ(date.ToString(), c.date);
        EXPECT_EQ(game::DailySeed(date), c.seed) << c.date;
        EXPECT_EQ(game::DailyRoad(date).seed, c.seed);
        EXPECT_EQ(game::DailyRoad(date).kind, game::Road::Kind::DAILY);
    }
}

TEST(DailySeed, BadDatesAreRefusedNamingThem) {
    for (const char* text : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-1-03", "27-01-03",
                             "2027/01/03", "1969-12-31", "", "2027-01-03x"}) {
        try {
            game::ParseCalendarDate(text);
            ADD_FAILURE() << text << " was taken";
        } catch (const game::CalendarDateError& error) {
            // Searching with the quotes keeps the empty date meaningful, as a bare empty string
            // would be found in every message.
            EXPECT_NE(std::string(error.what()).find(std::string("\"") + text + "\""),
                      std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
