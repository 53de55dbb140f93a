// The 64-bit Mersenne Twister, MT19937-64.
//
// Follows the published algorithm of T. Nishimura and M. Matsumoto, "Tables of
// 64-bit Mersenne Twisters", ACM TOMACS 10(4), 2000: a state of 312 words,
// middle word 156, twist matrix 0xB5026F5AA96619E9, and the tempering shifts and
// masks of that paper; seeded from one 64-bit word by the recurrence
// x[i] = 6364136223846793005 * (x[i-1] ^ (x[i-1] >> 62)) + i. From the same seed
// it yields the same stream as std::mt19937_64 (its 10,000th output from the
// default seed 5489 is 9981545732273789042).
//
// Header-only so that the plug-in and its tests share one definition. Not
// thread-safe: one engine is driven by one thread at a time.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace mersenne_twister {

/// The words of an engine just after its first twist, for the last few seeds it
/// was started from. Seeding is a chain of 311 dependent multiplications and the
/// twist rewrites all 312 words; callers that restart streams from the same seeds
/// over and over (a road whose every piece has the same seed) share the kept
/// words instead: an engine started from them reads them in place until its next
/// twist, so a start neither computes nor copies the 2.5 KB. The words are never
/// written once kept, and an engine holds its own reference to them, so entries
/// may be replaced while engines still read the old ones, and engines may move
/// between threads. Not thread-safe: one memo serves one thread.
class TwistedSeeds {
public:
    static constexpr std::size_t STATE_WORDS = 312;
    static constexpr std::size_t ENTRIES = 16;
    using Words = std::array<std::uint64_t, STATE_WORDS>;
    using SharedWords = std::shared_ptr<const Words>;

    /// The words kept for `seed`, or null.
    const SharedWords* Find(std::uint64_t seed) const {
        for (std::size_t i = 0; i < used_; ++i) {
            if (seeds_[i] == seed) {
                return &words_[i];
            }
        }
        return nullptr;
    }

    /// Keeps `words` for `seed` in place of the entry kept longest.
    void Keep(std::uint64_t seed, SharedWords words) {
        const std::size_t slot = oldest_;
        oldest_ = (oldest_ + 1) % ENTRIES;
        used_ = std::max(used_, slot + 1);
        seeds_[slot] = seed;
        words_[slot] = std::move(words);
    }

private:
    std::array<std::uint64_t, ENTRIES> seeds_{};
    std::size_t used_ = 0;
    std::size_t oldest_ = 0;
    std::array<SharedWords, ENTRIES> words_{};
};

class Mt19937_64 {
public:
    static constexpr std::uint64_t DEFAULT_SEED = 5489u;

    explicit Mt19937_64(std::uint64_t seed = DEFAULT_SEED) { Seed(seed); }

    /// An engine whose owner calls Seed (or SeedTwisted) before the first draw;
    /// its state is left unwritten until then, since every seeding writes all of it.
    struct DeferredSeed {};
    explicit Mt19937_64(DeferredSeed) {}

    /// Restarts the stream from `seed`; all 64 bits count.
    void Seed(std::uint64_t seed) {
        shared_.reset();
        state_[0] = seed;
        for (std::size_t i = 1; i < STATE_WORDS; ++i) {
            const std::uint64_t previous = state_[i - 1];
            state_[i] = SEED_MULTIPLIER * (previous ^ (previous >> 62)) + i;
        }
        // The first draw twists the whole state, as a draw past its end would.
        next_ = STATE_WORDS;
    }

    /// Restarts the stream from `seed` as Seed does and makes its first twist at
    /// once, reading the twisted words from `memo` when it kept them for `seed` and
    /// keeping a copy there otherwise. The outputs that follow are the same either way.
    void SeedTwisted(std::uint64_t seed, TwistedSeeds& memo) {
        if (const TwistedSeeds::SharedWords* kept = memo.Find(seed)) {
            shared_ = *kept;
            next_ = 0;
            return;
        }
        Seed(seed);
        Twist();
        memo.Keep(seed, std::make_shared<const TwistedSeeds::Words>(state_));
    }

    /// The next 64-bit output of the stream.
    std::uint64_t Next() {
        if (next_ >= STATE_WORDS) {
            if (shared_) {
                // The twist runs on the engine's own words from here on.
                state_ = *shared_;
                shared_.reset();
            }
            Twist();
        }
        std::uint64_t y = shared_ ? (*shared_)[next_] : state_[next_];
        ++next_;
        y ^= (y >> 29) & 0x5555555555555555u;
        y ^= (y << 17) & 0x71D67FFFEDA60000u;
        y ^= (y << 37) & 0xFFF7EEE000000000u;
        y ^= y >> 43;
        return y;
    }

    /// A uniform double in [0, 1): the top 53 bits of the next output times 2^-53.
    double NextUnit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

private:
    static constexpr std::size_t STATE_WORDS = TwistedSeeds::STATE_WORDS;
    static constexpr std::size_t MIDDLE_WORD = 156;
    static constexpr std::uint64_t TWIST_MATRIX = 0xB5026F5AA96619E9u;
    static constexpr std::uint64_t UPPER_MASK = 0xFFFFFFFF80000000u;  // top 33 bits
    static constexpr std::uint64_t LOWER_MASK = 0x000000007FFFFFFFu;  // low 31 bits
    static constexpr std::uint64_t SEED_MULTIPLIER = 6364136223846793005u;

    static std::uint64_t Mix(std::uint64_t upper_from, std::uint64_t lower_from,
                             std::uint64_t far) {
        const std::uint64_t joined = (upper_from & UPPER_MASK) | (lower_from & LOWER_MASK);
        const std::uint64_t matrix = (joined & 1u) != 0 ? TWIST_MATRIX : 0u;
        return far ^ (joined >> 1) ^ matrix;
    }

    // Three loops instead of one with modulo indices: the far word wraps at
    // STATE_WORDS - MIDDLE_WORD and the neighbour word at the last index.
    void Twist() {
        std::size_t i = 0;
        for (; i < STATE_WORDS - MIDDLE_WORD; ++i) {
            state_[i] = Mix(state_[i], state_[i + 1], state_[i + MIDDLE_WORD]);
        }
        for (; i < STATE_WORDS - 1; ++i) {
            state_[i] = Mix(state_[i], state_[i + 1], state_[i + MIDDLE_WORD - STATE_WORDS]);
        }
        state_[STATE_WORDS - 1] = Mix(state_[STATE_WORDS - 1], state_[0], state_[MIDDLE_WORD - 1]);
        next_ = 0;
    }

    // The words of the stream: shared ones kept by a memo while set, else state_.
    TwistedSeeds::SharedWords shared_;
    TwistedSeeds::Words state_;  // written by every seeding but a shared start (see DeferredSeed)
    std::size_t next_ = STATE_WORDS;
};

}  // namespace mersenne_twister
