// The failures the framework and the libraries on it raise. Each carries a
// message that names what was wrong and with which name.
//
// They derive from the engine's platform::Error (platform/base/errors.h), which
// they pass their message to; MissingObjectError is also the engine's missing
// object, so a catch of either layer's MissingObjectError takes it.
#pragma once

#include <string>

#include "platform/base/errors.h"

namespace vexaPLY {

/// The system's general error.
class Error : public virtual platform::Error {
public:
    explicit Error(const std::string& message);
    ~Error() override;
};

/// An object is not of the kind the operation needs.
class InvalidCastError : public Error {
public:
    explicit InvalidCastError(const std::string& message);
    ~InvalidCastError() override;
};

/// An object the operation needs is absent.
class MissingObjectError : public Error, public platform::MissingObjectError {
public:
    explicit MissingObjectError(const std::string& message);
    ~MissingObjectError() override;
};

/// An index lies outside the array it addresses.
class IndexError : public Error {
public:
    explicit IndexError(const std::string& message);
    ~IndexError() override;
};

}  // namespace vexaPLY
