// AliasMap: the registries that hold entries by alias (exact, case-sensitive text).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace vexaPLY {

/// Entries by alias, kept as a flat list in the order they were added.
///
/// An artifact holds a handful of parameters and a node a handful of abstract
/// artifacts, and generators look them up by the dozen: a scan finds an entry
/// sooner than hashing the alias and walking a table's bucket, and adding one
/// costs no node of its own. Each entry keeps its alias's length and first
/// twenty-four bytes (zero-filled) in the entry itself, so an alias of that
/// length or less, which every alias of the system is, is stored without an
/// allocation of its own and matched by word comparisons; the scan rejects the
/// other entries by their length and first word. Only the bytes beyond the
/// twenty-four of a longer alias live in a block of their own.
/// Size matters too: every node of a tree holds two of these, and the frame
/// update streams through the nodes; an empty map is one vector (three pointers)
/// where an empty hash table takes 56 bytes.
template <class Value>
class AliasMap {
public:
    /// Stores `value` under `alias` and answers true; answers false and keeps the
    /// map as it is when `alias` is present.
    bool Add(std::string_view alias, Value value) {
        if (Locate(entries, alias) != entries.end()) {
            return false;
        }
        if (entries.size() == entries.capacity()) {
            // Artifacts fill their maps in Setup, a dozen entries at most: start
            // with room for all of them rather than growing one, two, four.
            entries.reserve(std::max<std::size_t>(FIRST_CAPACITY, 2 * entries.size()));
        }
        std::unique_ptr<char[]> rest;
        if (alias.size() > INLINE_BYTES) {
            // Uninitialised, as make_unique_for_overwrite (missing from emscripten's libc++).
            rest.reset(new char[alias.size() - INLINE_BYTES]);
            std::memcpy(rest.get(), alias.data() + INLINE_BYTES, alias.size() - INLINE_BYTES);
        }
        // Braces, not emplace_back's parentheses: Entry is an aggregate, and clang
        // before 16 does not initialise aggregates from a parenthesised list.
        entries.push_back(Entry{Key(alias), std::move(rest), std::move(value)});
        return true;
    }

    /// Whether an entry was removed; the others keep their order.
    bool Remove(std::string_view alias) {
        const auto found = Locate(entries, alias);
        if (found == entries.end()) {
            return false;
        }
        entries.erase(found);
        return true;
    }

    /// The value under `alias`, or null. Valid until the map next changes.
    const Value* Find(std::string_view alias) const {
        const auto found = Locate(entries, alias);
        return found == entries.end() ? nullptr : &found->value;
    }

    bool empty() const { return entries.empty(); }
    std::size_t size() const { return entries.size(); }

private:
    static constexpr std::size_t WORD_BYTES = sizeof(std::uint64_t);
    static constexpr std::size_t INLINE_WORDS = 3;
    static constexpr std::size_t INLINE_BYTES = INLINE_WORDS * WORD_BYTES;
    static constexpr std::size_t FIRST_CAPACITY = 12;

    /// An alias's length and its first INLINE_BYTES bytes, zero-filled beyond its
    /// end. Two aliases of at most INLINE_BYTES bytes are equal exactly when their
    /// keys are; longer ones also compare the bytes after those.
    struct Key {
        explicit Key(std::string_view alias) : size(alias.size()) {
            for (std::size_t word = 0; word < INLINE_WORDS; ++word) {
                text[word] = Word(alias, word * WORD_BYTES);
            }
        }

        std::size_t size;
        std::uint64_t text[INLINE_WORDS];
    };

    struct Entry {
        Key key;
        std::unique_ptr<char[]> rest;  // the bytes after INLINE_BYTES, if any
        Value value;
    };

    /// The eight bytes of `alias` from `at`, zero-filled past its end (compared
    /// only between aliases of one length, so byte order does not matter as long
    /// as it is always the same).
    static std::uint64_t Word(std::string_view alias, std::size_t at) {
        const std::size_t size = alias.size();
        std::uint64_t word = 0;
        if (size >= at + WORD_BYTES) {
            std::memcpy(&word, alias.data() + at, WORD_BYTES);
        } else if (size <= at) {
            // past the end: zero
        } else if (std::endian::native == std::endian::little && size >= WORD_BYTES) {
            // The last eight bytes of the alias, shifted so that the ones before
            // `at` fall out.
            std::memcpy(&word, alias.data() + size - WORD_BYTES, WORD_BYTES);
            word >>= 8 * (at + WORD_BYTES - size);
        } else if (std::endian::native == std::endian::little && size - at >= 4) {
            // Two overlapping four-byte reads; the bytes both hold are the same.
            std::uint32_t first;
            std::uint32_t last;
            std::memcpy(&first, alias.data() + at, 4);
            std::memcpy(&last, alias.data() + size - 4, 4);
            word = first | (std::uint64_t{last} << (8 * (size - at - 4)));
        } else {
            for (std::size_t i = at; i < size; ++i) {
                word |= std::uint64_t{static_cast<unsigned char>(alias[i])} << (8 * (i - at));
            }
        }
        return word;
    }

    /// The entry under `alias` in `list` (const or not), or its end. The scan
    /// compares the length and the first word; only an entry that passes both
    /// has the rest of its text compared.
    template <class Entries>
    static auto Locate(Entries& list, std::string_view alias) {
        const std::size_t size = alias.size();
        const std::uint64_t head = Word(alias, 0);
        return std::find_if(list.begin(), list.end(), [&](const Entry& entry) {
            return entry.key.size == size && entry.key.text[0] == head &&
                   (size <= WORD_BYTES || RestEquals(entry, alias));
        });
    }

    /// Whether the text of `entry`, of the same length as `alias` and with the
    /// same first word, continues as `alias` does.
    static bool RestEquals(const Entry& entry, std::string_view alias) {
        for (std::size_t word = 1; word < INLINE_WORDS; ++word) {
            if (entry.key.text[word] != Word(alias, word * WORD_BYTES)) {
                return false;
            }
        }
        return alias.size() <= INLINE_BYTES ||
               std::memcmp(entry.rest.get(), alias.data() + INLINE_BYTES,
                           alias.size() - INLINE_BYTES) == 0;
    }

    std::vector<Entry> entries;
};

}  // namespace vexaPLY
