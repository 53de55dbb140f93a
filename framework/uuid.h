// Identities of framework objects: random version-4 UUIDs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace vexaPLY {

struct UUID {
    std::array<std::uint8_t, 16> bytes{};

    /// A new random version-4 UUID (RFC 4122) from the kernel's random bytes
    /// (getrandom), fetched in blocks per thread; a forked child fetches its own.
    /// Fails with std::system_error when the kernel's source fails.
    static UUID NewRandom();

    /// The 36-character text form: lower-case hexadecimal digits in groups of
    /// 8-4-4-4-12 joined by hyphens.
    std::string ToString() const;

    /// Writes the 36 characters of the text form to `out` (no terminating NUL).
    void WriteText(char* out) const;

    bool IsNil() const;
    bool operator==(const UUID&) const = default;
};

}  // namespace vexaPLY

template <>
struct std::hash<vexaPLY::UUID> {
    std::size_t operator()(const vexaPLY::UUID& id) const noexcept {
        // The bits are random already; the first eight bytes make a good hash.
        std::uint64_t word;
        std::memcpy(&word, id.bytes.data(), sizeof word);
        return static_cast<std::size_t>(word);
    }
};
