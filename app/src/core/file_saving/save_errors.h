#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quorvel::file_saving {

// A call that was given an argument it cannot use, with the argument's name and value.
class InvalidSaveArgument : public std::invalid_argument {
public:
    InvalidSaveArgument(std::string name, std::string message, std::int64_t value)
        : std::invalid_argument("Invalid argument (" + name + "): " + message + ": " + std::to_string(value)),
          name_(std::move(name)),
          message_(std::move(message)),
          value_(value) {}

    const std::string& name() const { return name_; }
    const std::string& message() const { return message_; }
    std::int64_t value() const { return value_; }

private:
    std::string name_;
    std::string message_;
    std::int64_t value_;
};

// A call made in a state where it cannot run.
class SaveStateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace quorvel::file_saving
