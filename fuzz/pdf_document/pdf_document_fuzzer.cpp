// Opens arbitrary bytes as a PDF, walks the page tree, reads every page's content and loads every
// object the cross-reference lists. Only the engine's own errors may escape: format errors from
// open, the page tree and content decoding, and password errors for encrypted inputs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "cos/cos_document.h"
#include "cos/pdf_errors.h"

namespace {

using quorvel::pdf::Bytes;
using quorvel::pdf::CosDocument;
using quorvel::pdf::CosFormatException;
using quorvel::pdf::PdfPasswordException;

void walk(const CosDocument& doc) {
    for (const std::uint32_t number : doc.objectNumbers()) {
        if (const auto object = doc.object(number); object && object->isStream()) {
            try {
                (void)doc.streamData(object->asStream());
            } catch (const CosFormatException&) {
            }
        }
    }
    try {
        for (const auto& page : doc.pages()) {
            try {
                (void)doc.pageContent(page);
            } catch (const CosFormatException&) {
            }
        }
    } catch (const CosFormatException&) {
    }
    (void)doc.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const CosDocument doc = CosDocument::open(Bytes(data, data + size), std::string("u"));
        walk(doc);
    } catch (const CosFormatException&) {
    } catch (const PdfPasswordException&) {
    }
    return 0;
}
