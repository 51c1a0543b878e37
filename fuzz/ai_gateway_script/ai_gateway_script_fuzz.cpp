// Arbitrary bytes as a scripted gateway's script file: the parse must give a script or refuse
// with AiGatewayScriptError, and a parsed script must answer its own rules' texts without harm;
// the local embedding of the same bytes must keep its dimension.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/ai/ai_gateway_script.h"
#include "core/ai/hashed_text_embedding.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quorvel::ai;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(HashedTextEmbedding::embed(bytes).size() == HashedTextEmbedding::kDimension);
    try {
        const AiGatewayScript script = AiGatewayScript::parse(bytes);
        check(script.rules().size() <= AiGatewayScript::kMaxRules);
        for (const AiGatewayScriptRule& rule : script.rules()) {
            (void)script.answerFor(rule.promptContains);
        }
    } catch (const AiGatewayScriptError&) {
        // Refused as a whole: fine.
    }
    return 0;
}
