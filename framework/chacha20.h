// The ChaCha20 block function (D. J. Bernstein, "ChaCha, a variant of Salsa20",
// 2008; the IETF form of RFC 8439: a 256-bit key, a 32-bit block counter and a
// 96-bit nonce). Identities are drawn from its keystream; it is kept apart from the
// identity source so that it can be checked against the published test vectors.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexaPLY::detail {

inline constexpr std::size_t kChaCha20KeySize = 32;
inline constexpr std::size_t kChaCha20NonceSize = 12;
inline constexpr std::size_t kChaCha20BlockSize = 64;

/// Writes `blocks` consecutive keystream blocks (64 bytes each) of `key` and `nonce`
/// to `out`, the first one for block counter `counter`. The counter must not pass
/// 2^32 - 1 within the call.
void ChaCha20Blocks(const std::uint8_t (&key)[kChaCha20KeySize], std::uint32_t counter,
                    const std::uint8_t (&nonce)[kChaCha20NonceSize], std::uint8_t* out,
                    std::size_t blocks);

}  // namespace vexaPLY::detail
