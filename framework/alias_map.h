// AliasMap: the registries that hold entries by alias (exact, case-sensitive text).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vexaPLY {

namespace detail {
/// Hashes an alias as a view of its text; a std::string and a view of the same
/// characters hash alike, so a lookup needs no std::string of its own.
///
/// Deliberately not noexcept: libstdc++ keeps the hash of each entry beside it
/// only for hash functions that may throw or are not known to be fast. With the
/// hash kept, a probe compares hashes before texts and walking a bucket does not
/// hash every key it passes again.
struct AliasHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view alias) const {
        return std::hash<std::string_view>{}(alias);
    }
};
}  // namespace detail

/// A map from alias to `Value` that is searched by std::string_view: looking up a
/// literal or a view neither allocates nor copies the text.
template <class Value>
using AliasMap = std::unordered_map<std::string, Value, detail::AliasHash, std::equal_to<>>;

}  // namespace vexaPLY
