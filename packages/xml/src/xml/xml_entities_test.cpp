#include "xml/xml_entities.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel::xml {
namespace {

TEST(XmlEntitiesTest, DecodesPredefinedEntitiesAndCharacterReferencesOnly) {
    struct Case {
        const char* label;
        const char* raw;
        const char* decoded;
    };
    const std::vector<Case> cases = {
        {"plain", "abc", "abc"},
        {"the five entities", "&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
        {"decimal and hex", "&#65;&#x42;&#X43;&#x00044;", "ABCD"},
        {"multi-byte results", "&#xE9;&#8364;&#x1F600;", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"unknown name stays", "&unknown; &nbsp;", "&unknown; &nbsp;"},
        {"entity names are case-sensitive", "&AMP;&Lt;", "&AMP;&Lt;"},
        {"no semicolon", "a & b &amp", "a & b &amp"},
        {"unknown then known", "&foo &amp;", "&foo &"},
        {"ampersand right before a reference", "&&lt;", "&<"},
        {"empty reference", "&;&#;&#x;", "&;&#;&#x;"},
        {"not digits", "&#12a;&#xG;", "&#12a;&#xG;"},
        {"past U+10FFFF", "&#x110000;&#99999999999999999999;", "&#x110000;&#99999999999999999999;"},
        {"U+0000 and surrogates stay", "&#0;&#xD800;&#xDFFF;", "&#0;&#xD800;&#xDFFF;"},
        {"highest code point", "&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
        {"control by reference", "&#x1;&#9;", "\x01\t"},
        {"ampersand at the end", "x&", "x&"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(decodeXmlText(c.raw), c.decoded);
    }
}

// Long runs of ampersands and reference characters decode in linear time.
TEST(XmlEntitiesTest, HostileRunsStayLinear) {
    const std::string ampersands(1 << 20, '&');
    EXPECT_EQ(decodeXmlText(ampersands), ampersands);
    std::string letters = "&" + std::string(1 << 20, 'a');
    EXPECT_EQ(decodeXmlText(letters), letters);
}

}  // namespace
}  // namespace quorvel::xml
