// Arbitrary bytes as a platform answer on "quorvel/bookmarks" (standard codec), read as a
// "create" and as a "resolve" answer, and as the text of a file dialog failure. None may crash;
// a wrong shape may only throw BookmarkAnswerError, and:
// - a created bookmark is never empty;
// - a resolved bookmark has a non-empty path, and is stale only for the boolean true.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "channels/codec_exception.h"
#include "channels/standard_codec.h"
#include "core/files/guarded_file_picker.h"
#include "core/files/security_scoped_bookmarks.h"

namespace {

using quorvel::channels::EncodableMap;
using quorvel::channels::EncodableValue;
using quorvel::files::BookmarkAnswerError;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void readAnswer(const EncodableValue& answer) {
    try {
        if (const auto bookmark = quorvel::files::readCreatedBookmark(answer)) {
            check(!bookmark->empty());
        }
    } catch (const BookmarkAnswerError&) {
    }
    try {
        if (const auto resolved = quorvel::files::readResolvedBookmark(answer)) {
            check(!resolved->path.empty());
            const auto* map = answer.getIf<EncodableMap>();
            check(map != nullptr);
            if (resolved->stale) {
                const EncodableValue* stale = quorvel::channels::findKey(*map, "stale");
                check(stale != nullptr && stale->getIf<bool>() != nullptr && *stale->getIf<bool>());
            }
        }
    } catch (const BookmarkAnswerError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)quorvel::files::isFileDialogProgramMissing(std::string_view(reinterpret_cast<const char*>(data), size));
    EncodableValue answer;
    try {
        answer = quorvel::channels::StandardMessageCodec::decode(std::span<const std::uint8_t>(data, size));
    } catch (const quorvel::channels::CodecException&) {
        return 0;
    }
    readAnswer(answer);
    return 0;
}
