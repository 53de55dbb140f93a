// The failures the framework and the libraries on it raise. Each carries a
// message that names what was wrong and with which name.
#pragma once

#include <stdexcept>
#include <string>

namespace vexaPLY {

/// The system's general error.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An object is not of the kind the operation needs.
class InvalidCastError : public Error {
public:
    using Error::Error;
};

/// An object the operation needs is absent.
class MissingObjectError : public Error {
public:
    using Error::Error;
};

/// An index lies outside the array it addresses.
class IndexError : public Error {
public:
    using Error::Error;
};

}  // namespace vexaPLY
