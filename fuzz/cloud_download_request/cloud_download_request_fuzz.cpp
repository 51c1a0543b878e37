// Arbitrary bytes as what a connection of the download server received: the request head
// parser and the download address reader. None may crash; what they accept must hold up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cloud_local/storage/download_request.h"
#include "cloud_local/storage/object_path.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkTarget(std::string_view target) {
    using namespace quorvel::cloud_local;
    const DownloadTarget parsed = parseDownloadTarget(target);
    check(parsed.status == 200 || parsed.status == 400 || parsed.status == 404);
    if (parsed.status == 200) {
        check(isValidObjectPath(parsed.path));
        check(!parsed.bucket.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel::cloud_local;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const HeadParse parsed = parseRequestHead(bytes);
    if (parsed.status == HeadStatus::complete) {
        check(parsed.consumed <= bytes.size() && parsed.consumed <= kMaxRequestHeadBytes);
        check(bytes.substr(0, parsed.consumed).ends_with("\r\n\r\n"));
        check(!parsed.head.method.empty() && parsed.head.target.starts_with('/'));
        for (const auto& [name, value] : parsed.head.headers) {
            check(!name.empty());
            for (const char c : name) {
                check(!(c >= 'A' && c <= 'Z'));
            }
        }
        checkTarget(parsed.head.target);
    } else if (parsed.status == HeadStatus::incomplete) {
        check(bytes.size() < kMaxRequestHeadBytes);
    }
    checkTarget(bytes);
    return 0;
}
