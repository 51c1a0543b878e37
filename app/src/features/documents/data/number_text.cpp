#include "features/documents/data/number_text.h"

#include <charconv>
#include <system_error>

namespace quorvel::documents {

std::string roundTripNumberText(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (text.find_first_of(".eni") == std::string::npos) {
        text += ".0";
    }
    return text;
}

}  // namespace quorvel::documents
