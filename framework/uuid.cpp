#include "framework/uuid.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <pthread.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace vexaPLY {
namespace {

// Identities are the kernel's random bytes (getrandom), fetched 4 KiB at a time
// into a buffer of the calling thread: 256 identities per system call, so a road
// piece (about seventy identities) meets one only now and then. Handed-out bytes
// are cleared from the buffer, and a thread's buffer is cleared when it ends. A
// forked child must never reuse its parent's bytes, so a fork discards every
// buffer.
std::atomic<std::uint64_t> fork_generation{0};

void DiscardBuffersAfterFork() {
    fork_generation.fetch_add(1, std::memory_order_relaxed);
}

// Registered while the program starts, so that drawing need not ask whether it was.
[[maybe_unused]] const bool fork_handler_registered = [] {
    pthread_atfork(nullptr, nullptr, &DiscardBuffersAfterFork);
    return true;
}();

#if defined(__EMSCRIPTEN__)
// The browser's strong source, asked once for the whole buffer (at most 65,536
// bytes a call); this emscripten's getentropy asks it once per byte. Answers
// whether the page gave the bytes.
EM_JS(int, FillFromPage, (std::uint8_t * out, std::size_t size), {
    try {
        crypto.getRandomValues(HEAPU8.subarray(out, out + size));
        return 1;
    } catch (error) {
        return 0;
    }
});
#endif

void FillFromKernel(std::uint8_t* out, std::size_t size) {
#if defined(__EMSCRIPTEN__)
    static_assert(sizeof(std::size_t) == 4, "the page's memory is addressed by 32 bits");
    if (size > 65536 || FillFromPage(out, size) == 0) {
        throw std::system_error(ENOSYS, std::generic_category(), "crypto.getRandomValues");
    }
#else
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
#endif
}

class RandomBuffer {
public:
    ~RandomBuffer() { std::memset(bytes_, 0, sizeof bytes_); }

    UUID Draw() {
        const std::uint64_t current = fork_generation.load(std::memory_order_relaxed);
        if (used_ == kSize || generation_ != current) [[unlikely]] {
            FillFromKernel(bytes_, kSize);
            used_ = 0;
            generation_ = current;
        }
        UUID id;
        std::memcpy(id.bytes.data(), bytes_ + used_, sizeof id.bytes);
        std::memset(bytes_ + used_, 0, sizeof id.bytes);
        used_ += sizeof id.bytes;
        id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0F) | 0x40);  // version 4
        id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
        return id;
    }

private:
    static constexpr std::size_t kSize = 4096;  // a multiple of an identity's 16 bytes
    std::uint8_t bytes_[kSize]{};
    std::size_t used_ = kSize;
    std::uint64_t generation_ = 0;
};

}  // namespace

UUID UUID::NewRandom() {
    thread_local RandomBuffer buffer;
    return buffer.Draw();
}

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
