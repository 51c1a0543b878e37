#include "qv_filetype.h"

#include <filesystem>
#include <iostream>
#include <string_view>

#include "core/file_types/file_signature_validator.h"
#include "core/file_types/file_types.h"
#include "core/file_types/upload_safety_service.h"

namespace {

using Args = std::vector<std::string>;
using namespace quorvel::file_types;

// What qv reports when neither the content check nor the registry names a type.
constexpr std::string_view kUnknownMime = "application/octet-stream";

int filetypeUsage() {
    std::cerr << "usage: qv filetype FILE\n";
    return 2;
}

int uploadCheckUsage() {
    std::cerr << "usage: qv upload-check FILE [--extension EXT]\n";
    return 2;
}

// The text after the file name's last dot; empty when there is none.
std::string extensionOf(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

// type and label come from the name; mime is the signature check's when it has a rule for the
// extension and accepts the content, else the registry's first MIME type for the name, else
// application/octet-stream. A refused file has no MIME type of its own.
int qvFiletype(const Args& args) {
    if (args.size() != 2) {
        return filetypeUsage();
    }
    const std::filesystem::path file(args[1]);
    const FileTypeSpec& spec = FileTypes::forName(file.string());
    const std::string extension = extensionOf(file);
    std::cout << "type: " << spec.id() << '\n' << "label: " << spec.label() << '\n';
    if (!extension.empty() && FileSignatureValidator::hasRuleFor(extension)) {
        const FileSignatureValidation verdict = FileSignatureValidator::validateFile(extension, file);
        std::cout << "mime: " << verdict.mimeType().value_or(std::string(kUnknownMime)) << '\n';
        std::cout << "signature: " << (verdict.isValid() ? "valid" : "refused: " + *verdict.message()) << '\n';
        return 0;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        std::cout << "mime: " << kUnknownMime << '\n' << "signature: refused: not a readable file\n";
        return 0;
    }
    const auto& mimeTypes = spec.mimeTypes();
    std::cout << "mime: " << (mimeTypes.empty() ? std::string(kUnknownMime) : mimeTypes.front()) << '\n';
    std::cout << "signature: not checked\n";
    return 0;
}

int qvUploadCheck(const Args& args) {
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--extension")) {
        return uploadCheckUsage();
    }
    const std::filesystem::path file(args[1]);
    const std::string extension = args.size() == 4 ? args[3] : extensionOf(file);
    const UploadSafetyResult result = UploadSafetyService().evaluateFile(extension, file);
    std::cout << "outcome: " << uploadSafetyOutcomeName(result.outcome) << '\n';
    std::cout << "extension: " << result.extension << '\n';
    if (result.message) {
        std::cout << "message: " << *result.message << '\n';
    }
    return 0;
}
