#include "core/ai/ai_gateway_types.h"

namespace quorvel::ai {

std::string AiGenerateRequest::promptText() const {
    std::string text;
    bool first = true;
    for (const AiContent& content : contents) {
        for (const AiTextPart& part : content.parts) {
            if (!first) {
                text += '\n';
            }
            text += part.text;
            first = false;
        }
    }
    return text;
}

}  // namespace quorvel::ai
