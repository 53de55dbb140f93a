#include "framework/chacha20.h"

#include <bit>
#include <cstring>

namespace vexaPLY::detail {
namespace {

// Several blocks are computed side by side: word i of every block sits in one
// vector, so that each step of a quarter round is one vector operation (GCC's and
// Clang's vector extension). Four blocks fill a 16-byte vector (SSE2 on x86-64,
// NEON on ARM); where the processor has AVX2, eight fill a 32-byte one.
typedef std::uint32_t Lanes4 __attribute__((vector_size(16)));
typedef std::uint32_t Lanes8 __attribute__((vector_size(32)));

std::uint32_t LoadLittleEndian(const std::uint8_t* in) {
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

void StoreLittleEndian(std::uint32_t word, std::uint8_t* out) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &word, sizeof word);
    } else {
        out[0] = static_cast<std::uint8_t>(word);
        out[1] = static_cast<std::uint8_t>(word >> 8);
        out[2] = static_cast<std::uint8_t>(word >> 16);
        out[3] = static_cast<std::uint8_t>(word >> 24);
    }
}

// Always inlined, so that the code is generated for the instruction set of the
// function that runs it.
// Vectors go by reference: a 32-byte vector by value would be passed differently
// with AVX and without.
template <int kBits, class V>
[[gnu::always_inline]] inline void RotateXor(V& value, const V& with) {
    value ^= with;
    value = value << kBits | value >> (32 - kBits);
}

template <class V>
[[gnu::always_inline]] inline void QuarterRound(V& a, V& b, V& c, V& d) {
    a += b;
    RotateXor<16>(d, a);
    c += d;
    RotateXor<12>(b, c);
    a += b;
    RotateXor<8>(d, a);
    c += d;
    RotateXor<7>(b, c);
}

// `lanes` blocks (at most kLanes) from the initial state `state`, whose counter word
// belongs to the first of them.
template <class V, std::size_t kLanes>
[[gnu::always_inline]] inline void Blocks(const std::uint32_t (&state)[16], std::size_t lanes,
                                          std::uint8_t* out) {
    static_assert(sizeof(V) == kLanes * sizeof(std::uint32_t));
    V initial[16];
    for (std::size_t word = 0; word < 16; ++word) {
        initial[word] = V{} + state[word];
    }
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        initial[12][lane] += static_cast<std::uint32_t>(lane);
    }
    V x[16];
    for (std::size_t word = 0; word < 16; ++word) {
        x[word] = initial[word];
    }
    for (int double_round = 0; double_round < 10; ++double_round) {
        QuarterRound(x[0], x[4], x[8], x[12]);
        QuarterRound(x[1], x[5], x[9], x[13]);
        QuarterRound(x[2], x[6], x[10], x[14]);
        QuarterRound(x[3], x[7], x[11], x[15]);
        QuarterRound(x[0], x[5], x[10], x[15]);
        QuarterRound(x[1], x[6], x[11], x[12]);
        QuarterRound(x[2], x[7], x[8], x[13]);
        QuarterRound(x[3], x[4], x[9], x[14]);
    }
    for (std::size_t word = 0; word < 16; ++word) {
        x[word] += initial[word];
    }
    for (std::size_t lane = 0; lane < lanes; ++lane) {
        for (std::size_t word = 0; word < 16; ++word) {
            StoreLittleEndian(x[word][lane], out + lane * kChaCha20BlockSize + word * 4);
        }
    }
}

void FourBlocks(const std::uint32_t (&state)[16], std::size_t lanes, std::uint8_t* out) {
    Blocks<Lanes4, 4>(state, lanes, out);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void EightBlocks(const std::uint32_t (&state)[16],
                                                 std::uint8_t* out) {
    Blocks<Lanes8, 8>(state, 8, out);
}

// Asked once; the answer does not change while the program runs.
const bool has_eight_lanes = __builtin_cpu_supports("avx2");
#endif

}  // namespace

void ChaCha20Blocks(const std::uint8_t (&key)[kChaCha20KeySize], std::uint32_t counter,
                    const std::uint8_t (&nonce)[kChaCha20NonceSize], std::uint8_t* out,
                    std::size_t blocks) {
    // "expand 32-byte k"
    std::uint32_t state[16] = {0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};
    for (std::size_t word = 0; word < 8; ++word) {
        state[4 + word] = LoadLittleEndian(key + 4 * word);
    }
    state[12] = counter;
    for (std::size_t word = 0; word < 3; ++word) {
        state[13 + word] = LoadLittleEndian(nonce + 4 * word);
    }
#if defined(__x86_64__)
    if (has_eight_lanes) {
        for (; blocks >= 8; blocks -= 8) {
            EightBlocks(state, out);
            state[12] += 8;
            out += 8 * kChaCha20BlockSize;
        }
    }
#endif
    while (blocks > 0) {
        const std::size_t lanes = blocks < 4 ? blocks : 4;
        FourBlocks(state, lanes, out);
        state[12] += static_cast<std::uint32_t>(lanes);
        out += lanes * kChaCha20BlockSize;
        blocks -= lanes;
    }
}

}  // namespace vexaPLY::detail
