#pragma once
// The refusals a call component raises and handles inside one Execute. Callers never
// see these: they get a plain std::runtime_error carrying the message.

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace MyException {

class ApiException : public std::runtime_error {
  public:
    explicit ApiException(const std::string& message) : std::runtime_error(message) {}
    ApiException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), InnerException(std::move(inner)) {}

    // The error this one was raised for, if any.
    std::exception_ptr InnerException;
};

// The server is under maintenance.
class MainteException : public ApiException {
  public:
    using ApiException::ApiException;
    MainteException() : ApiException("server under maintenance") {}
};

// Result code 3: this build is out of date.
class VersionException : public ApiException {
  public:
    using ApiException::ApiException;
    VersionException() : ApiException("client version refused") {}
};

// Result code 2: the player has to log in again.
class ErrorReloadException : public ApiException {
  public:
    using ApiException::ApiException;
    ErrorReloadException() : ApiException("session refused") {}
};

// The server refused the user name; its dialog has been shown already.
class NameErrorException : public ApiException {
  public:
    using ApiException::ApiException;
    NameErrorException() : ApiException("user name refused") {}
};

}  // namespace MyException
