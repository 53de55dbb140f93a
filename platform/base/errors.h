// The engine layer's failures, and the base of every layer's own.
//
// Error is what the engine raises for bad input from outside the program (a
// file, a setting, a command-line value, data a user or a plug-in supplies); a
// programming error inside the engine is a SEAMROAD_ASSERT instead. The other
// layers derive their errors from Error, so one catch of platform::Error (or of
// std::runtime_error) takes every failure the system raises on purpose.
//
// The base is inherited virtually: a layer's error may be both its own general
// error and one of the engine's kinds (the framework's MissingObjectError is a
// vexaPLY::Error and a platform::MissingObjectError) and still hold one message.
// Each error class therefore passes its message to Error itself.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

/// The system's failure with a message that names what was wrong.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message);
    explicit Error(const char* message);
    ~Error() override;
};

/// Use of an object that is absent: a handle that is none or whose object was
/// destroyed, a part an operation needs that was never made ("a missing object").
class MissingObjectError : public virtual Error {
public:
    explicit MissingObjectError(const std::string& message);
    explicit MissingObjectError(const char* message);
    ~MissingObjectError() override;
};

}  // namespace platform
