// Feeds arbitrary bytes to the compound-file readers: the Word reader in both modes, the workbook
// reader, the choice and the printable-run fallback. Nothing may throw, and no stream may be
// longer than the file that holds it. Seeds come from make_corpus.py.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "features/documents/data/compound_file_reader.h"
#include "features/documents/data/ole2_text_extraction.h"
#include "features/documents/data/ole2_word_text.h"
#include "features/documents/data/ole2_workbook_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel::documents;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto file = CompoundFileReader::open(bytes)) {
        for (const auto& [name, entry] : file->entries()) {
            const auto stream = file->readStream(name);
            if (stream.has_value() && stream->size() > size) {
                std::abort();
            }
        }
    }
    const auto word = extractOle2WordText(bytes);
    if (word.has_value() && word->size() > kWordTextMaxUnits + static_cast<std::size_t>(kWordMaxPieceChars)) {
        std::abort();
    }
    const auto reading = extractOle2WordText(bytes, true);
    if (reading.has_value() && reading->size() > kWordTextMaxUnits) {
        std::abort();
    }
    (void)extractOle2XlsText(bytes);
    (void)extractOleText(bytes);
    (void)legacyWordText(bytes);
    const auto runs = extractOleTextFallback(bytes);
    if (runs.has_value() && runs->size() > 3 * size) {
        std::abort();
    }
    return 0;
}
