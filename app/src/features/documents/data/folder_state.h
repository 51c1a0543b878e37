#pragma once

#include <optional>
#include <string>

namespace quorvel::documents {

// The state of the folder changes the library screens run: whether one is running and the
// sentence of the last failure. Idle is not loading and without error.
struct FolderState {
    bool isLoading = false;
    std::optional<std::string> error{};

    // A state of exactly the given loading flag and error; an error not given is none.
    FolderState copyWith(bool loading, std::optional<std::string> failure = std::nullopt) const {
        return FolderState{loading, std::move(failure)};
    }

    friend bool operator==(const FolderState&, const FolderState&) = default;
};

}  // namespace quorvel::documents
