// Arbitrary bytes as a stored document row. Decoding may refuse them but never crash, and what
// it accepts encodes back to the same bytes (one spelling per document) and decodes again to
// an equal map whose index keys are well-formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cloud/backend_failure.h"
#include "cloud_local/store/document_codec.h"
#include "cloud_local/store/index_key.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const cloud::CloudMap decoded = cloud_local::DocumentCodec::decode(bytes);
        const std::string encoded = cloud_local::DocumentCodec::encode(decoded);
        check(encoded == bytes);
        check(cloud_local::DocumentCodec::decode(encoded) == decoded);
        const cloud::CloudValue whole(decoded);
        const std::string key = cloud_local::IndexKey::of(whole);
        check(key == cloud_local::IndexKey::of(whole));
        check(compareCloudValues(whole, whole) == 0);
    } catch (const cloud::DatabaseFailure&) {
    }
    return 0;
}
