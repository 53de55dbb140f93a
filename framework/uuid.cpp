#include "framework/uuid.h"

#include <pthread.h>
#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "framework/chacha20.h"

namespace vexaPLY {
namespace {

// Identities come from a ChaCha20 keystream generator with fast key erasure
// (D. J. Bernstein, "Fast-key-erasure random-number generators", 2017), keyed from
// the kernel's CSPRNG: each batch of keystream begins with the key of the next
// batch, which overwrites the old key at once, so that nothing left in memory
// reveals identities already handed out. The kernel is asked only for keys: at the
// first draw, after a fork and after every kReseedAfter bytes. A system call in the
// middle of a track piece's creation costs far more than its own time on some
// machines (the code after it runs slowly for a while), and a piece makes about
// seventy identities.
// Each thread keeps its own generator, and one more serves the callers that
// serialise their draws under a lock of their own. A forked child must never
// reuse its parent's state, so a fork rekeys every generator.
std::atomic<std::uint64_t> fork_generation{0};

void DiscardBlocksAfterFork() { fork_generation.fetch_add(1, std::memory_order_relaxed); }

// Registered while the program starts, so that drawing need not ask whether it was.
[[maybe_unused]] const bool fork_handler_registered = [] {
    pthread_atfork(nullptr, nullptr, &DiscardBlocksAfterFork);
    return true;
}();

void FillFromKernel(std::uint8_t* out, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = getrandom(out + filled, size - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
}

struct RandomBlock {
    // A batch is 16 ChaCha20 blocks: the next key and 62 identities.
    static constexpr std::size_t kSize = 16 * detail::kChaCha20BlockSize;
    // As often as OpenBSD's arc4random takes fresh entropy.
    static constexpr std::size_t kReseedAfter = 1'600'000;
    std::uint8_t key[detail::kChaCha20KeySize]{};
    std::uint8_t bytes[kSize]{};
    std::size_t used = kSize;
    std::size_t since_reseed = kReseedAfter;
    std::uint64_t generation = 0;

    UUID Draw() {
        const std::uint64_t current = fork_generation.load(std::memory_order_relaxed);
        if (used + sizeof(UUID::bytes) > kSize || generation != current) [[unlikely]] {
            Refill(current);
        }
        UUID id;
        std::memcpy(id.bytes.data(), bytes + used, sizeof id.bytes);
        // Handed-out bytes do not stay behind in the block.
        std::memset(bytes + used, 0, sizeof id.bytes);
        used += sizeof id.bytes;
        id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0F) | 0x40);  // version 4
        id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
        return id;
    }

    void Refill(std::uint64_t current) {
        if (since_reseed >= kReseedAfter || generation != current) {
            FillFromKernel(key, sizeof key);
            since_reseed = 0;
            generation = current;
        }
        static constexpr std::uint8_t kNonce[detail::kChaCha20NonceSize] = {};
        detail::ChaCha20Blocks(key, 0, kNonce, bytes, kSize / detail::kChaCha20BlockSize);
        std::memcpy(key, bytes, sizeof key);
        std::memset(bytes, 0, sizeof key);
        used = sizeof key;
        since_reseed += kSize;
    }

    void Wipe() {
        std::memset(key, 0, sizeof key);
        std::memset(bytes, 0, sizeof bytes);
    }
};

// A thread's own block, wiped when the thread ends.
struct ThreadBlock : RandomBlock {
    ~ThreadBlock() { Wipe(); }
};

// The block of the serialised callers. Never destroyed: threads may still draw
// identities while the process exits.
constinit RandomBlock serialised_block;

}  // namespace

UUID UUID::NewRandom() {
    thread_local ThreadBlock block;
    return block.Draw();
}

UUID UUID::NewRandomSerialised() { return serialised_block.Draw(); }

namespace {

// The two lower-case hexadecimal digits of every byte value.
struct DigitPairs {
    char pairs[256][2];
    constexpr DigitPairs() : pairs() {
        constexpr char kDigits[] = "0123456789abcdef";
        for (int value = 0; value < 256; ++value) {
            pairs[value][0] = kDigits[value >> 4];
            pairs[value][1] = kDigits[value & 0x0F];
        }
    }
};
constexpr DigitPairs kDigitPairs;

}  // namespace

void UUID::WriteText(char* out) const {
    // Where the two digits of each byte go: the text is every random-number call's
    // alias, so its layout is fixed here rather than found by tests in the loop.
    static constexpr std::uint8_t kAt[16] = {0,  2,  4,  6,  9,  11, 14, 16,
                                             19, 21, 24, 26, 28, 30, 32, 34};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::memcpy(out + kAt[i], kDigitPairs.pairs[bytes[i]], 2);
    }
    out[8] = '-';
    out[13] = '-';
    out[18] = '-';
    out[23] = '-';
}

std::string UUID::ToString() const {
    std::string text(36, '\0');
    WriteText(text.data());
    return text;
}

bool UUID::IsNil() const {
    for (auto byte : bytes) {
        if (byte != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace vexaPLY
