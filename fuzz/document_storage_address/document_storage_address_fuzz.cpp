// Arbitrary bytes as a stored file path or download address of document d1 of user u1. Reading
// never crashes, and whatever comes back lies inside that document's storage folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "features/documents/data/document_storage_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto object = quorvel::documents::storageObjectPathInDocument(text, "d1", "u1");
    if (object && !object->starts_with("users/u1/documents/d1/")) {
        std::abort();
    }
    (void)quorvel::documents::contentTypeForExtension(text);
    (void)quorvel::documents::fileExtensionOf(text);
    return 0;
}
