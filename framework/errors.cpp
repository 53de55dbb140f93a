#include "framework/errors.h"

namespace vexaPLY {

// platform::Error is a virtual base: the most derived class initialises it, so
// each kind passes the message to it directly.

Error::Error(const std::string& message) : platform::Error(message) {}
Error::~Error() = default;

InvalidCastError::InvalidCastError(const std::string& message)
    : platform::Error(message), Error(message) {}
InvalidCastError::~InvalidCastError() = default;

MissingObjectError::MissingObjectError(const std::string& message)
    : platform::Error(message), Error(message), platform::MissingObjectError(message) {}
MissingObjectError::~MissingObjectError() = default;

IndexError::IndexError(const std::string& message) : platform::Error(message), Error(message) {}
IndexError::~IndexError() = default;

}  // namespace vexaPLY
