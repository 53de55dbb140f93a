#include "framework/uuid.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace vexaPLY {

UUID UUID::NewRandom() {
    UUID id;
    std::size_t filled = 0;
    while (filled < id.bytes.size()) {
        const ssize_t got = getrandom(id.bytes.data() + filled, id.bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
    id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0F) | 0x40);  // version 4
    id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return id;
}

void UUID::WriteText(char* out) const {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            *out++ = '-';
        }
        *out++ = kDigits[bytes[i] >> 4];
        *out++ = kDigits[bytes[i] & 0x0F];
    }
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
