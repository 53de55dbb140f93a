#include "platform/base/errors.h"

namespace platform {

// The destructors are defined here so that each class's type information lives
// in one place.

Error::Error(const std::string& message) : std::runtime_error(message) {}
Error::Error(const char* message) : std::runtime_error(message) {}
Error::~Error() = default;

MissingObjectError::MissingObjectError(const std::string& message) : Error(message) {}
MissingObjectError::MissingObjectError(const char* message) : Error(message) {}
MissingObjectError::~MissingObjectError() = default;

}  // namespace platform
