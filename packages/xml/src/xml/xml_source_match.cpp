#include "xml/xml_source_match.h"

#include "xml/detail/source_matcher.h"

namespace quorvel::xml {

bool xmlElementMatchesSource(const XmlElement& element, std::string_view text, std::size_t start, std::size_t end) {
    if (start >= end || end > text.size()) {
        return false;
    }
    detail::SourceMatcher matcher(text, end, start);
    return matcher.element(element) && matcher.position() == end;
}

std::optional<std::pair<std::size_t, std::size_t>> xmlDocumentMatchesSourceExcept(const XmlDocument& document,
                                                                                  std::string_view text,
                                                                                  const XmlElement& excepted) {
    detail::SourceMatcher matcher(text, text.size(), 0, &excepted);
    if (!matcher.nodes(document.children(), true) || matcher.position() != text.size() ||
        matcher.contentStart() == detail::kNoOffset) {
        return std::nullopt;
    }
    return std::make_pair(matcher.contentStart(), matcher.contentEnd());
}

}  // namespace quorvel::xml
