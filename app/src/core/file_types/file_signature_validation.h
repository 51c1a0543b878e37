#pragma once

#include <optional>
#include <string>
#include <utility>

namespace quorvel::file_types {

// The verdict of a signature check: valid with the MIME type the file is given, or invalid
// with one fixed English sentence for the user. Made only through valid() and invalid().
class FileSignatureValidation {
public:
    static FileSignatureValidation valid(std::string extension, std::string mimeType) {
        return FileSignatureValidation(true, std::move(extension), std::move(mimeType), std::nullopt);
    }
    static FileSignatureValidation invalid(std::string message, std::string extension) {
        return FileSignatureValidation(false, std::move(extension), std::nullopt, std::move(message));
    }

    bool isValid() const { return isValid_; }
    // The normalised extension; always set.
    const std::string& extension() const { return extension_; }
    // Set only when valid.
    const std::optional<std::string>& mimeType() const { return mimeType_; }
    // Set only when invalid.
    const std::optional<std::string>& message() const { return message_; }

    friend bool operator==(const FileSignatureValidation&, const FileSignatureValidation&) = default;

private:
    FileSignatureValidation(bool isValid, std::string extension, std::optional<std::string> mimeType,
                            std::optional<std::string> message)
        : isValid_(isValid),
          extension_(std::move(extension)),
          mimeType_(std::move(mimeType)),
          message_(std::move(message)) {}

    bool isValid_;
    std::string extension_;
    std::optional<std::string> mimeType_;
    std::optional<std::string> message_;
};

}  // namespace quorvel::file_types
