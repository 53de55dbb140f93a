/*
 * Builds the rejection error apart from the inline constructor; the alias is quoted only before
 * its NUL.
 */
#include "platform/base/alias_text.h"

#include "platform/base/errors.h"

namespace platform {

void AliasText::ThrowHoldsNul(std::string_view alias, std::string_view caller) {
    throw Error(std::string(caller) + ": the alias \"" +
                std::string(alias.substr(0, alias.find('\0'))) + "...\" holds a NUL character");
}

}  // namespace platform
