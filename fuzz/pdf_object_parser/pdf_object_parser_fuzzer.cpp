// Feeds arbitrary bytes to the object parser the way the document reader does (objects and
// keywords one after another). Malformed input may only raise CosFormatException. Whatever
// parses must serialise to bytes that parse back to an object that serialises identically,
// and its text form and text-string decoding must not fail.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "cos/cos_object.h"
#include "cos/cos_parser.h"
#include "cos/cos_serializer.h"
#include "cos/pdf_errors.h"
#include "cos/pdf_text.h"

namespace {

using quorvel::pdf::Bytes;
using quorvel::pdf::CosFormatException;
using quorvel::pdf::CosObject;
using quorvel::pdf::CosParser;
using quorvel::pdf::CosSerializer;
using quorvel::pdf::PdfText;

constexpr int kMaxObjectsPerInput = 64;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkStrings(const CosObject& object, int depth) {
    if (depth > CosParser::kMaxNestingDepth) {
        return;
    }
    if (const auto* s = object.getIf<quorvel::pdf::CosString>()) {
        const std::string text = PdfText::decode(*s);
        const std::string again = PdfText::decodeBytes(PdfText::encode(text));
        check(again == text);
    } else if (const auto* a = object.getIf<quorvel::pdf::CosArray>()) {
        for (const auto& item : *a) {
            checkStrings(item, depth + 1);
        }
    } else if (const auto* d = object.getIf<quorvel::pdf::CosDict>()) {
        for (const auto& entry : *d) {
            checkStrings(entry.second, depth + 1);
        }
    }
}

void checkRoundTrip(const CosObject& object, bool allowRefs) {
    const Bytes first = CosSerializer::toBytes(object);
    CosParser parser(first);
    CosObject reread;
    try {
        reread = parser.parseObject(allowRefs);
    } catch (const CosFormatException&) {
        check(false);
    }
    check(parser.position() == first.size());
    check(CosSerializer::toBytes(reread) == first);
    (void)object.toString();
    checkStrings(object, 0);
}

void run(std::span<const std::uint8_t> data, bool allowRefs) {
    CosParser parser(data);
    for (int i = 0; i < kMaxObjectsPerInput && !parser.atEnd(); ++i) {
        const std::size_t before = parser.position();
        try {
            const CosObject object = parser.parseObject(allowRefs);
            check(parser.position() > before && parser.position() <= data.size());
            checkRoundTrip(object, allowRefs);
        } catch (const CosFormatException& e) {
            check(e.offset().has_value() && *e.offset() >= 0 &&
                  static_cast<std::size_t>(*e.offset()) <= data.size());
            // Skip what the reader would treat as a keyword and go on.
            parser.setPosition(before);
            if (parser.readKeyword().empty()) {
                parser.setPosition(parser.position() + 1);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    run(bytes, true);
    run(bytes, false);
    return 0;
}
