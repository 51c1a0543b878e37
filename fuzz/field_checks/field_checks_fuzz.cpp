// Text typed or received from outside (arbitrary bytes) through the checks that guard fields
// and cloud paths: the e-mail validator, the avatar initial, trimming and the document id
// rules. Nothing may throw; an accepted document id must make a one-segment path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shared/services/safe_firestore_path.h"
#include "shared/utils/display_initial.h"
#include "shared/utils/form_validators.h"
#include "shared/utils/text_trim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    FormValidators::email(text);
    if (displayInitial(text).empty()) {
        std::abort();
    }
    if (trimWhiteSpace(text).size() > text.size()) {
        std::abort();
    }
    const cloud::CollectionReference collection("documents");
    const auto document = SafeFirestorePath::safeDoc(collection, text);
    if (document.has_value() != SafeFirestorePath::isValidDocumentId(text)) {
        std::abort();
    }
    if (document && document->id() != text) {
        std::abort();
    }
    return 0;
}
