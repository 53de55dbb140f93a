// AliasMap: the registries that hold entries by alias (exact, case-sensitive text).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexaPLY {

/// Entries by alias, kept as a flat list in the order they were added.
///
/// An artifact holds a handful of parameters and a node a handful of abstract
/// artifacts, and generators look them up by the dozen: a scan finds an entry
/// sooner than hashing the alias and walking a table's bucket, and adding one
/// costs no node of its own. Each entry keeps its alias's length and first eight
/// bytes beside the text, so the scan rejects the others without reaching their
/// text, and an alias of at most eight bytes is matched by those two words alone.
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
            // with room for eight rather than growing one, two, four.
            entries.reserve(std::max<std::size_t>(FIRST_CAPACITY, 2 * entries.size()));
        }
        entries.push_back(Entry{Head(alias), alias.size(), std::string(alias), std::move(value)});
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
    static constexpr std::size_t HEAD_BYTES = sizeof(std::uint64_t);
    static constexpr std::size_t FIRST_CAPACITY = 8;

    struct Entry {
        std::uint64_t head;  // the alias's first bytes (Head)
        std::size_t size;    // the alias's length
        std::string alias;
        Value value;
    };

    /// The first eight bytes of `alias`, zero-filled when it is shorter (only
    /// compared between aliases of one length, so byte order does not matter).
    static std::uint64_t Head(std::string_view alias) {
        std::uint64_t head = 0;
        if (alias.size() >= HEAD_BYTES) {
            std::memcpy(&head, alias.data(), HEAD_BYTES);
        } else if (std::endian::native == std::endian::little && alias.size() >= 4) {
            // Two overlapping four-byte reads; the bytes both hold are the same.
            std::uint32_t first;
            std::uint32_t last;
            std::memcpy(&first, alias.data(), 4);
            std::memcpy(&last, alias.data() + alias.size() - 4, 4);
            head = first | (std::uint64_t{last} << (8 * (alias.size() - 4)));
        } else {
            for (std::size_t i = 0; i < alias.size(); ++i) {
                head |= std::uint64_t{static_cast<unsigned char>(alias[i])} << (8 * i);
            }
        }
        return head;
    }

    /// The entry under `alias` in `list` (const or not), or its end.
    template <class Entries>
    static auto Locate(Entries& list, std::string_view alias) {
        const std::uint64_t head = Head(alias);
        const std::size_t size = alias.size();
        return std::find_if(list.begin(), list.end(), [&](const Entry& entry) {
            return entry.size == size && entry.head == head &&
                   (size <= HEAD_BYTES ||
                    std::memcmp(entry.alias.data() + HEAD_BYTES, alias.data() + HEAD_BYTES,
                                size - HEAD_BYTES) == 0);
        });
    }

    std::vector<Entry> entries;
};

}  // namespace vexaPLY
