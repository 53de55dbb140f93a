// AliasText: the NUL-terminated copy of a text alias that a plug-in entry reads.
//
// The native plug-ins (platform/base/dynamic_library.h) name their generators by
// NUL-terminated UTF-8 text. A binding makes one AliasText per call from the
// caller's string_view and passes CString() on; the copy is freed when the call
// returns. Aliases up to 63 bytes (an identity's text form has 36) are copied
// into the object itself, so a call with one allocates nothing.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace platform {

class AliasText {
public:
    /// Copies `alias`. Throws platform::Error, naming `caller` (the entry
    /// that was to receive it) and the alias up to its first NUL, when the alias
    /// holds a NUL character: the plug-in would read it cut short there.
    AliasText(std::string_view alias, std::string_view caller) {
        if (std::memchr(alias.data(), '\0', alias.size()) != nullptr) {
            ThrowHoldsNul(alias, caller);
        }
        if (alias.size() < sizeof(local_)) {
            std::memcpy(local_, alias.data(), alias.size());
            local_[alias.size()] = '\0';
            text_ = local_;
        } else {
            long_.assign(alias);
            text_ = long_.c_str();
        }
    }
    AliasText(const AliasText&) = delete;
    AliasText& operator=(const AliasText&) = delete;

    /// The NUL-terminated copy; valid as long as this object.
    const char* CString() const { return text_; }

private:
    [[noreturn]] static void ThrowHoldsNul(std::string_view alias, std::string_view caller);

    char local_[64];
    std::string long_;
    const char* text_ = nullptr;
};

}  // namespace platform
