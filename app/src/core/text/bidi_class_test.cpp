#include "core/text/bidi_class.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel::text {
namespace {

TEST(BidiClassTest, RangesGiveTheirClasses) {
    struct Row {
        const char* name;
        char32_t codePoint;
        BidiClass expected;
    };
    const std::vector<Row> rows = {
        {"digit", U'7', BidiClass::en},
        {"Latin letter", U'q', BidiClass::l},
        {"tab", 9, BidiClass::ws},
        {"space", 32, BidiClass::ws},
        {"percent", U'%', BidiClass::et},
        {"plus", U'+', BidiClass::es},
        {"colon", U':', BidiClass::cs},
        {"exclamation", U'!', BidiClass::on},
        {"no-break space", 0xA0, BidiClass::ws},
        {"cent sign", 0xA2, BidiClass::et},
        {"degree", 0xB0, BidiClass::et},
        {"feminine ordinal", 0xAA, BidiClass::l},
        {"micro sign", 0xB5, BidiClass::l},
        {"section sign", 0xA7, BidiClass::on},
        {"multiplication sign", 0xD7, BidiClass::on},
        {"division sign", 0xF7, BidiClass::on},
        {"e acute", 0xE9, BidiClass::l},
        {"Cyrillic", 0x0416, BidiClass::l},
        {"Hebrew alef", 0x05D0, BidiClass::r},
        {"Hebrew point", 0x05B0, BidiClass::r},
        {"Arabic number sign", 0x0600, BidiClass::on},
        {"Arabic comma", 0x060C, BidiClass::cs},
        {"Arabic-Indic one", 0x0661, BidiClass::an},
        {"Arabic decimal separator", 0x066B, BidiClass::an},
        {"Arabic percent", 0x066A, BidiClass::et},
        {"extended Arabic-Indic one", 0x06F1, BidiClass::en},
        {"Arabic letter", 0x0628, BidiClass::r},
        {"Arabic fatha", 0x064E, BidiClass::r},
        {"Hebrew presentation form", 0xFB1D, BidiClass::r},
        {"Arabic presentation form", 0xFEFC, BidiClass::r},
        {"en quad", 0x2000, BidiClass::ws},
        {"line separator", 0x2028, BidiClass::ws},
        {"ideographic space", 0x3000, BidiClass::ws},
        {"left-to-right mark", 0x200E, BidiClass::l},
        {"right-to-left mark", 0x200F, BidiClass::r},
        {"euro sign", 0x20AC, BidiClass::et},
        {"full-width digit", 0xFF11, BidiClass::en},
        {"per mille", 0x2030, BidiClass::et},
        {"em dash", 0x2014, BidiClass::on},
        {"arrow", 0x2192, BidiClass::on},
        {"ideographic comma", 0x3001, BidiClass::on},
        {"full-width exclamation", 0xFF01, BidiClass::on},
        {"CJK ideograph", 0x4E00, BidiClass::l},
        {"Phoenician", 0x10900, BidiClass::r},
        {"Adlam", 0x1E900, BidiClass::r},
        {"emoji", 0x1F600, BidiClass::on},
        {"supplementary ideograph", 0x20000, BidiClass::l},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(bidiClassOf(row.codePoint), row.expected);
    }
    EXPECT_EQ(toString(BidiClass::an), "BidiClass.an");
}

}  // namespace
}  // namespace quorvel::text
