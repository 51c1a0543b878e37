#include "shared/errors/undrawable_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "l10n/app_localizations.h"
#include "shared/errors/document_decryption_failure.h"
#include "shared/errors/signature_name_script.h"

namespace quorvel {
namespace {

TEST(SignatureNameScriptTest, DescribesCharacters) {
    struct Case {
        std::string name;
        std::vector<std::string> characters;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"letters, digits, punctuation, symbols", {"a", "é", "7", "!", "€", "😀"}, "a é 7 ! € 😀"},
        {"control character", {"\x07"}, "U+0007"},
        {"blank", {" "}, "U+0020"},
        {"format character", {"\u200b"}, "U+200B"},
        {"combining mark", {"\u0301"}, "U+0301"},
        {"private use beyond the BMP", {"\U000F0000"}, "U+F0000"},
        {"first code point counts", {"\u0301a"}, "U+0301"},
        {"exactly eight", {"1", "2", "3", "4", "5", "6", "7", "8"}, "1 2 3 4 5 6 7 8"},
        {"more than eight", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "1 2 3 4 5 6 7 8 …"},
        {"none", {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SignatureNameScript::describe(c.characters), c.expected) << c.name;
    }
}

TEST(UndrawableTextTest, TextFormsAndSentences) {
    const UndrawableText edited({"\x07", "é"});
    EXPECT_STREQ(edited.what(), "UndrawableText(U+0007 é)");
    EXPECT_EQ(edited.characters(), (std::vector<std::string>{"\x07", "é"}));
    EXPECT_EQ(edited.userMessage(lookupAppLocalizations("en")),
              "Nothing was changed: Quorvel cannot yet draw these characters correctly on a PDF: U+0007 é. Change "
              "that text and try again.");

    const UndrawableDocumentText generated({"\u200b"});
    EXPECT_STREQ(generated.what(), "UndrawableDocumentText(U+200B)");
    EXPECT_EQ(generated.userMessage(lookupAppLocalizations("en")),
              "No PDF was made: Quorvel cannot yet draw these characters correctly in a PDF: U+200B. Change that "
              "text and try again.");
    EXPECT_EQ(generated.userMessage(lookupAppLocalizations("zh")),
              "未生成 PDF：Quorvel 暂时无法在 PDF 中正确绘制这些字符：U+200B。请修改该文本后重试。");
    // Through the base class, the generated-PDF sentence still answers.
    const UndrawableText& asBase = generated;
    EXPECT_NE(asBase.userMessage(lookupAppLocalizations("en")).find("No PDF was made"), std::string::npos);
}

TEST(DocumentDecryptionFailureTest, TextForm) {
    const DocumentDecryptionFailure failure("malformed ciphertext");
    EXPECT_EQ(failure.message(), "malformed ciphertext");
    EXPECT_STREQ(failure.what(), "DocumentDecryptionFailure: malformed ciphertext");
}

}  // namespace
}  // namespace quorvel
