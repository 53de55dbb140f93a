// AliasMap: the registries that hold entries by alias (exact, case-sensitive text).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexaPLY {

/// Entries by alias, kept as a flat list in the order they were added.
///
/// An artifact holds a handful of parameters and a node a handful of abstract
/// artifacts, and generators look them up by the dozen: a scan that compares
/// lengths first finds an entry sooner than hashing the alias and walking a
/// table's bucket, and adding one costs no node of its own.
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
        entries.push_back(Entry{std::string(alias), std::move(value)});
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
    struct Entry {
        std::string alias;
        Value value;
    };

    /// The entry under `alias` in `list` (const or not), or its end.
    template <class Entries>
    static auto Locate(Entries& list, std::string_view alias) {
        return std::find_if(list.begin(), list.end(),
                            [&](const Entry& entry) { return entry.alias == alias; });
    }

    std::vector<Entry> entries;
};

}  // namespace vexaPLY
