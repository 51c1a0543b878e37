// Office files come from users and downloads: any bytes must give a text or nothing (never a
// crash, a hang, an escaped exception or an empty text), whichever format key they arrive with,
// and each package reader must stop at its limits.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "features/documents/data/office_text_extractor.h"
#include "features/documents/data/office_text_odf.h"
#include "features/documents/data/office_text_ooxml.h"

namespace {

template <class Reader>
void readGuarded(Reader reader, std::string_view bytes) {
    try {
        static_cast<void>(reader(bytes));
    } catch (const std::exception&) {
        // A damaged package or a passed limit: the dispatch moves on.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel::documents;
    static const std::array<std::optional<std::string>, 5> kKeys{std::nullopt, "docx", "xlsx", "pptx", "txt"};

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto& key = kKeys[size % kKeys.size()];
    const std::optional<std::string> text = OfficeTextExtractor::extractFromBytes(bytes, key);
    if (text && text->empty()) {
        std::abort();
    }
    if (!text && OfficeTextExtractor::lastError() && OfficeTextExtractor::lastError()->empty()) {
        std::abort();
    }
    static_cast<void>(OfficeTextExtractor::xlsxText(bytes));
    static_cast<void>(OfficeTextExtractor::extensionFromMagicBytes(bytes));
    readGuarded([](std::string_view b) { return extractDocxText(b); }, bytes);
    readGuarded([](std::string_view b) { return extractXlsxText(b); }, bytes);
    readGuarded([](std::string_view b) { return extractPptxText(b); }, bytes);
    readGuarded([](std::string_view b) { return extractOdfText(b); }, bytes);
    return 0;
}
