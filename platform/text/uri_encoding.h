#pragma once

// Percent-encoding of URI parts: the escape primitives, the two decoders (a strict one that
// refuses what does not decode and a lenient one that never fails), the encodings written into
// locations and links, and the splitting of a form-encoded query into its pairs.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::text {

// The value of a hex digit (either case), or -1 when `c` is none.
int hexDigitValue(char c);

// Whether text[index] starts an escape: a "%" followed by two hex digits.
bool hasPercentEscapeAt(std::string_view text, std::size_t index);

// Whether every "%" in the text starts an escape.
bool hasWellFormedEscapes(std::string_view text);

// Appends "%XX" for the byte, with upper-case hex digits.
void appendPercentEscape(std::string& out, unsigned char byte);

// Percent-decodes; with plusAsSpace (query components) "+" is a blank. None when a "%" is not
// followed by two hex digits or the decoded bytes are not valid UTF-8.
std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace = false);

// Percent-decodes without failing, for links from outside: a "%" that is not followed by two hex
// digits stays as written, and bytes that do not form UTF-8 become U+FFFD.
std::string percentDecodeLenient(std::string_view text, bool plusAsSpace = false);

// One URI component: everything but letters, digits and - _ . ! ~ * ' ( ) is percent-encoded
// (UTF-8 bytes), so a blank becomes %20 and "/" %2F.
std::string encodeUriComponent(std::string_view text);

// One path segment: like a component, but the characters a segment may hold as they are
// ($ & + , ; = : @) stay as well.
std::string encodePathSegment(std::string_view text);

// One query key or value in form encoding: everything but letters, digits and - . _ ~ is
// percent-encoded, and a blank becomes "+".
std::string encodeQueryComponent(std::string_view text);

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// Every pair of a query text in order, form-decoded (percentDecode with plusAsSpace). Pairs are
// separated by "&"; a pair without "=" has the empty value; empty pairs are skipped. None when a
// key or value does not decode.
std::optional<QueryPairs> splitQueryPairs(std::string_view query);

// The same with percentDecodeLenient: never none.
QueryPairs splitQueryPairsLenient(std::string_view query);

// "k=v&k2=v2" with form encoding (encodeQueryComponent); the empty text for no pairs.
std::string encodeQuery(const QueryPairs& pairs);

}  // namespace quorvel::text
