#include "shared/services/invalid_firestore_path_exception.h"

#include <utility>

namespace quorvel {

InvalidFirestorePathException::InvalidFirestorePathException(std::optional<std::string> value, std::string reason)
    : std::invalid_argument("InvalidFirestorePathException: " + reason + " (value: " + value.value_or("null") + ")"),
      value_(std::move(value)),
      reason_(std::move(reason)) {}

}  // namespace quorvel
