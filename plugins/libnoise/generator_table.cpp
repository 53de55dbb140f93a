#include "plugins/libnoise/generator_table.h"

#include <cstring>
#include <utility>

namespace lib_noise_plugin {

namespace {

constexpr std::size_t kFirstSlots = 16;

// The finaliser of splitmix64: every input bit reaches every output bit.
constexpr std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// What the calling thread last added or found (see the class comment). Plain
// data, so that reaching it costs no check of a thread-exit registration; the
// share that keeps the generator alive is held apart, touched only when what is
// remembered changes.
struct Remembered {
    const GeneratorTable* table;
    std::uint64_t version;  // the table's version then; 0 for nothing
    std::size_t index;
    Generator* generator;

    bool Holds(const GeneratorTable* owner, std::uint64_t current, std::string_view alias) const {
        return table == owner && version == current && generator->alias == alias;
    }
};

thread_local Remembered remembered{nullptr, 0, 0, nullptr};

// The share; at the thread's end the memory goes with it.
struct RememberedShare {
    std::shared_ptr<Generator> generator;
    RememberedShare() = default;
    RememberedShare(const RememberedShare&) = delete;
    RememberedShare& operator=(const RememberedShare&) = delete;
    ~RememberedShare() { remembered = Remembered{nullptr, 0, 0, nullptr}; }
};

thread_local RememberedShare remembered_share;

// The calling thread's memory; each entry looks its address up once.
Remembered& Mine() {
    return remembered;
}

// Remembers `generator`; answers the share of what was remembered before, for
// the caller to release after its lock.
std::shared_ptr<Generator> Remember(Remembered& mine, const GeneratorTable* table,
                                    std::uint64_t version, std::size_t index,
                                    std::shared_ptr<Generator> generator) {
    mine = Remembered{table, version, index, generator.get()};
    return std::exchange(remembered_share.generator, std::move(generator));
}

std::shared_ptr<Generator> ForgetAll(Remembered& mine) {
    mine = Remembered{nullptr, 0, 0, nullptr};
    return std::exchange(remembered_share.generator, nullptr);
}

// Versions are drawn from one count for every table, so no table ever shows a
// version that another (perhaps since destroyed at the same address) has shown.
std::uint64_t NextVersion() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

GeneratorTable::GeneratorTable() : version_(NextVersion()) {}
GeneratorTable::~GeneratorTable() = default;

std::uint64_t GeneratorTable::Hash(std::string_view alias) {
    // A multiply and a rotation per eight bytes, the finaliser once at the end. An
    // alias of eight bytes or more ends with its last eight bytes (overlapping the
    // word before when its length is not a multiple of eight).
    constexpr std::uint64_t kFactor = 0x9e3779b97f4a7c15ULL;
    const auto step = [](std::uint64_t hash, std::uint64_t word) {
        hash = (hash ^ word) * kFactor;
        return (hash << 31) | (hash >> 33);
    };
    const char* bytes = alias.data();
    const std::size_t size = alias.size();
    std::uint64_t hash = size * kFactor;
    std::uint64_t word = 0;
    if (size < 8) {
        std::memcpy(&word, bytes, size);
        return Mix(step(hash, word));
    }
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        std::memcpy(&word, bytes + at, 8);
        hash = step(hash, word);
    }
    if (size % 8 != 0) {
        std::memcpy(&word, bytes + size - 8, 8);
        hash = step(hash, word);
    }
    return Mix(hash);
}

std::size_t GeneratorTable::Probe(std::string_view alias, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t index = static_cast<std::size_t>(hash) & mask;
    while (const auto& generator = slots_[index].generator) {
        if (slots_[index].hash == hash && generator->alias == alias) {
            break;
        }
        index = (index + 1) & mask;
    }
    return index;
}

void GeneratorTable::Grow() {
    std::vector<Slot> grown(slots_.empty() ? kFirstSlots : slots_.size() * 2);
    const std::size_t mask = grown.size() - 1;
    for (Slot& slot : slots_) {
        if (!slot.generator) {
            continue;
        }
        std::size_t index = static_cast<std::size_t>(slot.hash) & mask;
        while (grown[index].generator) {
            index = (index + 1) & mask;
        }
        grown[index] = std::move(slot);
    }
    slots_.swap(grown);
}

std::shared_ptr<Generator> GeneratorTable::Take(std::size_t index) {
    std::shared_ptr<Generator> taken = std::move(slots_[index].generator);
    const std::size_t mask = slots_.size() - 1;
    // Every entry after the gap, up to the next free slot, moves into the gap when
    // its home slot does not lie cyclically in (gap, entry].
    std::size_t gap = index;
    for (std::size_t next = (gap + 1) & mask; slots_[next].generator; next = (next + 1) & mask) {
        const std::size_t home = static_cast<std::size_t>(slots_[next].hash) & mask;
        const bool stays =
            gap <= next ? (gap < home && home <= next) : (gap < home || home <= next);
        if (!stays) {
            slots_[gap] = std::move(slots_[next]);
            gap = next;
        }
    }
    slots_[gap] = Slot{};
    --count_;
    return taken;
}

bool GeneratorTable::Recycle(std::shared_ptr<Generator>& removed) {
    // Out of the table, nobody can find it again; when no caller holds it either,
    // it can be emptied and kept. Its mutex orders this after the last caller's use.
    if (spare_.size() >= kMaxSpare || removed.use_count() != 1) {
        return false;
    }
    if (spare_.capacity() == 0) {
        spare_.reserve(kMaxSpare);
    }
    {
        std::lock_guard generator_lock(removed->mutex);
        removed->graph.Clear();
    }
    spare_.push_back(std::move(removed));
    return true;
}

bool GeneratorTable::Add(std::string_view alias) {
    const std::uint64_t hash = Hash(alias);
    std::shared_ptr<Generator> previous;  // what the thread remembered, released after the lock
    std::unique_lock lock(mutex_);
    if ((count_ + 1) * 2 > slots_.size()) {
        Grow();
    }
    const std::size_t index = Probe(alias, hash);
    if (slots_[index].generator) {
        return false;
    }
    std::shared_ptr<Generator> generator;
    if (!spare_.empty()) {
        generator = std::move(spare_.back());
        spare_.pop_back();
    } else {
        generator = std::make_shared<Generator>();
    }
    generator->alias.assign(alias);
    slots_[index] = Slot{hash, generator};
    ++count_;
    const std::uint64_t version = NextVersion();
    version_.store(version, std::memory_order_release);
    previous = Remember(Mine(), this, version, index, std::move(generator));
    return true;
}

bool GeneratorTable::Remove(std::string_view alias) {
    Remembered& mine = Mine();
    std::unique_lock lock(mutex_);
    std::size_t index = 0;
    if (mine.Holds(this, version_.load(std::memory_order_relaxed), alias)) {
        index = mine.index;  // the version stands: still in that slot
    } else {
        lock.unlock();
        const std::uint64_t hash = Hash(alias);
        lock.lock();
        if (count_ == 0) {
            return false;
        }
        index = Probe(alias, hash);
        if (!slots_[index].generator) {
            return false;
        }
    }
    std::shared_ptr<Generator> removed = Take(index);
    version_.store(NextVersion(), std::memory_order_release);
    if (mine.generator == removed.get()) {
        ForgetAll(mine);  // its share must not keep it from the spares; not the last one
    }
    Recycle(removed);
    lock.unlock();  // one that was not kept is released after the lock, outside it
    return true;
}

void GeneratorTable::Clear() {
    std::vector<Slot> removed;  // released after the lock, outside it
    {
        std::unique_lock lock(mutex_);
        removed.swap(slots_);
        count_ = 0;
        version_.store(NextVersion(), std::memory_order_release);
    }
    ForgetAll(Mine());
}

Generator* GeneratorTable::Find(std::string_view alias) const {
    Remembered& mine = Mine();
    if (mine.Holds(this, version_.load(std::memory_order_acquire), alias)) {
        return mine.generator;
    }
    const std::uint64_t hash = Hash(alias);
    std::shared_ptr<Generator> previous;  // released after the lock
    std::shared_lock lock(mutex_);
    if (count_ == 0) {
        return nullptr;
    }
    const std::size_t index = Probe(alias, hash);
    if (!slots_[index].generator) {
        return nullptr;
    }
    // Under the shared lock the version stands still.
    previous = Remember(mine, this, version_.load(std::memory_order_relaxed), index,
                        slots_[index].generator);
    return mine.generator;
}

}  // namespace lib_noise_plugin
