#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/future.h"
#include "core/async/scheduler.h"

namespace quorvel::documents {

// Readers the re-extraction borrows from elsewhere in the app.
struct TextReextractionReaders {
    // The text of every page of a PDF, pages joined with "\r\n"; `description` names the file in
    // errors. Throws for a damaged or encrypted file. None installed: PDFs fail with
    // TextReextractionUnavailable.
    std::function<std::optional<std::string>(std::span<const std::uint8_t> bytes, std::string_view description)>
        pdfText;
};

// A PDF met while no PDF reader is installed.
class TextReextractionUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The longest text a re-extraction gives, in UTF-16 code units.
inline constexpr std::size_t kMaxReextractedTextUnits = 250'000;
// How the PDF reader names the file in its errors.
inline constexpr std::string_view kReextractionPdfDescription = "document to re-index";

// The plain text of a library file, read afresh from its bytes; the reader is chosen by the
// extension alone (with or without its dot, any case). Pictures give none; text formats are
// decoded as UTF-8 (malformed sequences become U+FFFD); designs give their text layers; PDFs go
// to readers.pdfText; everything else to OfficeTextExtractor, which judges the bytes. The text is
// trimmed and cut to 250,000 code units; empty gives none. Errors of the PDF reader propagate.
std::optional<std::string> reextractDocumentTextNow(std::span<const std::uint8_t> bytes, std::string_view extension,
                                                    const TextReextractionReaders& readers);

// reextractDocumentTextNow run as a job of `worker` (a scheduler off the interface thread);
// the readers are copied.
Future<std::optional<std::string>> reextractDocumentText(Scheduler& worker, std::vector<std::uint8_t> bytes,
                                                         std::string extension, TextReextractionReaders readers);

}  // namespace quorvel::documents
