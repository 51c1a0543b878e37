#include "cos/filter_output.h"

#include <string>

#include "cos/pdf_errors.h"

namespace quorvel::pdf {

void throwDecodedTooLarge(std::size_t limit) {
    throw CosFormatException("stream decodes to more than " + std::to_string(limit) + " bytes");
}

}  // namespace quorvel::pdf
