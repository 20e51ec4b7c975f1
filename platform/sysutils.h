#pragma once
// The run-time library's exception classes: every error the platform layer and the
// component library raise derives from vcl::Exception and carries a message text.

#include <stdexcept>
#include <string>

namespace vcl {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// Conversion failures, among them the assignment error of TPersistent::Assign
// ("Cannot assign a TFoo to a TBar") and invalid dates.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Errors of the mathematical routines (an invalid logarithm argument, for example).
class EMathError : public Exception {
public:
    using Exception::Exception;
};

// A picture file that is missing, unreadable or malformed.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// Reading or writing a file failed.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

} // namespace vcl

namespace vcl {

// A bitmap or another resource cannot be created at the size asked for.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

} // namespace vcl
