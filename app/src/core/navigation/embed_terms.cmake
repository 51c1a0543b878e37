# Writes OUTPUT: a C++ source that embeds each of the JSON files in INPUTS (a ;-list) as bytes,
# answered by embeddedTermsJson(<file name without .json>).
set(body "")
set(cases "")
foreach(input ${INPUTS})
  get_filename_component(language ${input} NAME_WE)
  string(MAKE_C_IDENTIFIER ${language} symbol)
  file(READ ${input} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" hex "${hex}")
  string(APPEND body "const unsigned char k_${symbol}[] = {\n${hex}0x00};\n")
  string(APPEND cases "    if (language == \"${language}\") {\n        return {reinterpret_cast<const char*>(k_${symbol}), sizeof(k_${symbol}) - 1};\n    }\n")
endforeach()
file(WRITE ${OUTPUT}.tmp "// Generated from terms/*.json by embed_terms.cmake; do not edit.
#include \"core/navigation/destination_terms_data.h\"

namespace quorvel::navigation::detail {
namespace {
${body}}  // namespace

std::string_view embeddedTermsJson(std::string_view language) {
${cases}    return {};
}

}  // namespace quorvel::navigation::detail
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
