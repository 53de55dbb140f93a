/*
 * Compares single blocks from ChaCha20Blocks with fixed keystreams, then uses single-block calls
 * as the reference for calls that produce several blocks. The second test shows only that both
 * ways agree, so it relies on the first for the values themselves. Blocks are compared as hex
 * text, which makes a mismatch readable.
 */
#include "framework/chacha20.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using vexaPLY::detail::ChaCha20Blocks;
using vexaPLY::detail::kChaCha20BlockSize;
using vexaPLY::detail::kChaCha20KeySize;
using vexaPLY::detail::kChaCha20NonceSize;

// Writes two lowercase digits per byte, high half first, so 0x4a gives "4a" and 0x09 keeps its
// leading zero. The expected keystreams must have the same form.
std::string Hex(const std::uint8_t* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

TEST(ChaCha20, BlocksMatchThePublishedTestVectors) {
    std::uint8_t counting_key[kChaCha20KeySize];
    for (std::size_t i = 0; i < kChaCha20KeySize; ++i) {
        counting_key[i] = static_cast<std::uint8_t>(i);
    }
    const std::uint8_t zero_key[kChaCha20KeySize] = {};
    const std::uint8_t zero_nonce[kChaCha20NonceSize] = {};
    const std::uint8_t nonce_9_4a[kChaCha20NonceSize] = {0, 0, 0, 0x09, 0, 0, 0, 0x4a, 0, 0, 0, 0};
    // Key and nonce are references to arrays, so a wrong array size fails to compile and nothing
    // is copied; the arrays above must outlive the table.
    const struct {
        const char* name;
        const std::uint8_t (&key)[kChaCha20KeySize];
        std::uint32_t counter;
        const std::uint8_t (&nonce)[kChaCha20NonceSize];
        const char* keystream;
    } kCases[] = {
        {"RFC 8439 2.3.2", counting_key, 1, nonce_9_4a,
         "10f1e7e4d13b5915500fdd1fa32071c4c7d1f4c733c068030422aa9ac3d46c4e"
         "d2826446079faa0914c2d705d98b02a2b5129cd1de164eb9cbd083e8a2503c4e"},
        {"RFC 8439 A.1 #1", zero_key, 0, zero_nonce,
         "76b8e0ada0f13d90405d6ae55386bd28bdd219b8a08ded1aa836efcc8b770dc7"
         "da41597c5157488d7724e03fb8d84a376a43b8f41518a11cc387b669b2ee6586"},
        {"RFC 8439 A.1 #2", zero_key, 1, zero_nonce,
         "9f07e7be5551387a98ba977c732d080dcb0f29a048e3656912c6533e32ee7aed"
         "29b721769ce64e43d57133b074d839d531ed1f28510afb45ace10a1f4b794d6f"},
    };
    for (const auto& c : kCases) {
        std::uint8_t block[kChaCha20BlockSize];
        ChaCha20Blocks(c.key, c.counter, c.nonce, block, 1);
        EXPECT_EQ(Hex(block, sizeof block), c.keystream) << c.name;
    }
}

TEST(ChaCha20, ManyBlocksAtOnceAreTheBlocksOfTheFollowingCounters) {
    // Blocks are computed eight at a time where the processor can, then four at a
    // time; counts around those sizes take every path.
    std::uint8_t key[kChaCha20KeySize];
    // The bytes all differ, rising from 0xA0 to 0xA0 + 3 * 31 = 0xFD, so the cast loses nothing.
    for (std::size_t i = 0; i < kChaCha20KeySize; ++i) {
        key[i] = static_cast<std::uint8_t>(0xA0 + 3 * i);
    }
    const std::uint8_t nonce[kChaCha20NonceSize] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Taken in eights and then fours, 15 splits into 8 + 4 + 3 and 17 into 8 + 8 + 1.
    for (std::size_t count : {1u, 3u, 4u, 5u, 8u, 9u, 12u, 15u, 16u, 17u}) {
        std::vector<std::uint8_t> at_once(count * kChaCha20BlockSize);
        ChaCha20Blocks(key, 7, nonce, at_once.data(), count);
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t single[kChaCha20BlockSize];
            // Block i must use counter 7 + i, so the last of 17 blocks uses 23.
            ChaCha20Blocks(key, static_cast<std::uint32_t>(7 + i), nonce, single, 1);
            EXPECT_EQ(Hex(at_once.data() + i * kChaCha20BlockSize, kChaCha20BlockSize),
                      Hex(single, sizeof single))
                << "block " << i << " of " << count;
        }
    }
}

}  // namespace
