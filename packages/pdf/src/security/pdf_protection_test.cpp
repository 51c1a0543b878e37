#include "security/pdf_protection.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cos/cos_document.h"
#include "cos/pdf_errors.h"
#include "cos/pdf_text.h"
#include "security/protect_test_support.h"

namespace quorvel::pdf {
namespace {

using testing::haveTool;
using testing::runTool;
using testing::ScratchDir;
using testing::textDocument;

std::string headerOf(const Bytes& bytes) { return PdfProtection::header(bytes); }

std::string infoTitle(const CosDocument& document) {
    const auto info = document.resolveDict(*document.trailer().get("Info"));
    return info ? PdfText::decode(info->get("Title")->asString()) : std::string();
}

std::string contentOf(const CosDocument& document) {
    const auto& page = document.pages().at(0);
    const Bytes data = document.streamData(document.resolve(*page.dict.get("Contents"))->asStream());
    return std::string(data.begin(), data.end());
}

struct Layout {
    const char* name;
    bool objectStreams;
};
constexpr Layout kLayouts[] = {{"classic table", false}, {"object and xref streams", true}};

TEST(PdfProtectionTest, ProtectedCopyOpensWithThePasswordsAndKeepsTheContent) {
    for (const Layout& layout : kLayouts) {
        const CosDocument plain = CosDocument::open(textDocument("Hello protected", layout.objectStreams));
        const PdfPermissions permissions = PdfPermissions::fromFlags(true, false, true, false, false, true, false, false);
        const Bytes bytes = PdfProtection::protect(plain, "%PDF-1.4", std::string("own"), permissions, "usr");

        EXPECT_THROW(CosDocument::open(bytes), PdfPasswordException) << layout.name;
        EXPECT_THROW(CosDocument::open(bytes, std::string("nope")), PdfPasswordException) << layout.name;

        const CosDocument asUser = CosDocument::open(bytes, std::string("usr"));
        ASSERT_NE(asUser.securityHandler(), nullptr) << layout.name;
        EXPECT_FALSE(asUser.repaired()) << layout.name;
        EXPECT_FALSE(asUser.securityHandler()->ownerAuthenticated()) << layout.name;
        EXPECT_EQ(asUser.securityHandler()->revision(), 6) << layout.name;
        EXPECT_EQ(asUser.securityHandler()->permissions(), permissions) << layout.name;
        EXPECT_EQ(asUser.pages().size(), 1U) << layout.name;
        EXPECT_EQ(contentOf(asUser), "BT /F1 24 Tf 72 700 Td (Hello protected) Tj ET") << layout.name;
        EXPECT_EQ(infoTitle(asUser), "Secret title") << layout.name;
        // Strings nested in arrays and dictionaries are encrypted and come back.
        const CosDict catalog = asUser.catalog();
        const CosArray& custom = catalog.get("Custom")->asArray();
        EXPECT_EQ(custom[0].asString().latin1Text(), "nested") << layout.name;
        EXPECT_EQ(custom[1].asDict().get("Deep")->asString().latin1Text(), "deeper") << layout.name;

        // The plaintext is nowhere in the file.
        const std::string raw(bytes.begin(), bytes.end());
        EXPECT_EQ(raw.find("Hello protected"), std::string::npos) << layout.name;
        EXPECT_EQ(raw.find("Secret title"), std::string::npos) << layout.name;
        EXPECT_EQ(raw.find("/ObjStm"), std::string::npos) << layout.name;
        EXPECT_EQ(raw.find("/XRef"), std::string::npos) << layout.name;
        EXPECT_NE(raw.find("\nxref\n"), std::string::npos) << layout.name;

        // A fresh identifier is made for input without one.
        const CosObject* id = asUser.trailer().get("ID");
        ASSERT_NE(id, nullptr) << layout.name;
        EXPECT_EQ(id->asArray().size(), 2U) << layout.name;

        const CosDocument asOwner = CosDocument::open(bytes, std::string("own"));
        EXPECT_TRUE(asOwner.securityHandler()->ownerAuthenticated()) << layout.name;
    }
}

TEST(PdfProtectionTest, EmptyUserPasswordOpensWithoutOneAndKeepsPermissions) {
    const CosDocument plain = CosDocument::open(textDocument("Open text", false));
    const PdfPermissions permissions = PdfPermissions::fromFlags(false, false, false, false, false, false, false, false);
    const Bytes bytes = PdfProtection::protect(plain, "%PDF-1.7", std::nullopt, permissions, "");
    const CosDocument reopened = CosDocument::open(bytes);
    ASSERT_NE(reopened.securityHandler(), nullptr);
    EXPECT_FALSE(reopened.securityHandler()->ownerAuthenticated());
    EXPECT_EQ(reopened.securityHandler()->permissions(), permissions);
    EXPECT_EQ(contentOf(reopened), "BT /F1 24 Tf 72 700 Td (Open text) Tj ET");
}

TEST(PdfProtectionTest, KeepsAnExistingFileIdentifier) {
    testing::PdfFixture pdf("%PDF-1.5\n");
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>").object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    pdf.classicXref("/Root 1 0 R /ID [<00112233445566778899aabbccddeeff> <ffeeddccbbaa99887766554433221100>]");
    const CosDocument plain = CosDocument::open(pdf.bytes());
    const CosDocument reopened = CosDocument::open(PdfProtection::protect(plain, "%PDF-1.5", std::nullopt, PdfPermissions(), ""));
    EXPECT_EQ(*reopened.trailer().get("ID"), *plain.trailer().get("ID"));
    EXPECT_EQ(reopened.trailer().get("Info"), nullptr);
}

TEST(PdfProtectionTest, RefusesAnEncryptedInput) {
    const CosDocument plain = CosDocument::open(textDocument("Twice", false));
    const CosDocument encrypted =
        CosDocument::open(PdfProtection::protect(plain, "%PDF-1.7", std::nullopt, PdfPermissions(), ""));
    try {
        PdfProtection::protect(encrypted, "%PDF-1.7", std::nullopt, PdfPermissions(), "");
        FAIL() << "an encrypted document was protected again";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "protect takes a plaintext document");
    }
}

TEST(PdfProtectionTest, HeaderIsRaisedBelowPdf17AndKeptAbove) {
    struct Row {
        const char* given;
        const char* written;
    };
    const CosDocument plain = CosDocument::open(textDocument("Header", false));
    for (const Row& row : {Row{"%PDF-1.3", "%PDF-1.7"}, Row{"%PDF-1.4", "%PDF-1.7"}, Row{"%PDF-1.7", "%PDF-1.7"},
                           Row{"%PDF-2.0", "%PDF-2.0"}, Row{"", "%PDF-1.7"}, Row{"garbage", "%PDF-1.7"}}) {
        const Bytes bytes = PdfProtection::protect(plain, row.given, std::nullopt, PdfPermissions(), "");
        EXPECT_EQ(headerOf(bytes), row.written) << row.given;
    }
}

TEST(PdfProtectionTest, HeaderReadsTheVersionOrFallsBack) {
    struct Row {
        const char* bytes;
        const char* header;
    };
    for (const Row& row : {Row{"%PDF-1.4\n%...", "%PDF-1.4"}, Row{"junk\n%PDF-2.0\r\n", "%PDF-2.0"},
                           Row{"%PDF-1.10 x", "%PDF-1.10"}, Row{"%PDF-x.y", "%PDF-1.7"}, Row{"%PDF-1.", "%PDF-1.7"},
                           Row{"no header at all", "%PDF-1.7"}, Row{"", "%PDF-1.7"}}) {
        const std::string text = row.bytes;
        EXPECT_EQ(headerOf(Bytes(text.begin(), text.end())), row.header) << row.bytes;
    }
    std::string late(CosDocument::kHeaderSearchBytes, ' ');
    late += "%PDF-1.5";
    EXPECT_EQ(headerOf(Bytes(late.begin(), late.end())), "%PDF-1.7");
}

TEST(PdfProtectionTest, PlaintextCopyDecryptsEverything) {
    for (const Layout& layout : kLayouts) {
        const CosDocument plain = CosDocument::open(textDocument("Round trip", layout.objectStreams, "%PDF-2.0"));
        const Bytes encrypted = PdfProtection::protect(plain, "%PDF-2.0", std::string("o"), PdfPermissions(), "u");
        const CosDocument opened = CosDocument::open(encrypted, std::string("u"));
        const Bytes decrypted = PdfProtection::plaintextCopy(opened);

        EXPECT_EQ(headerOf(decrypted), "%PDF-2.0") << layout.name;
        const CosDocument copy = CosDocument::open(decrypted);
        EXPECT_EQ(copy.securityHandler(), nullptr) << layout.name;
        EXPECT_EQ(copy.trailer().get("Encrypt"), nullptr) << layout.name;
        EXPECT_EQ(*copy.trailer().get("ID"), *opened.trailer().get("ID")) << layout.name;
        EXPECT_EQ(contentOf(copy), "BT /F1 24 Tf 72 700 Td (Round trip) Tj ET") << layout.name;
        EXPECT_EQ(infoTitle(copy), "Secret title") << layout.name;
        const std::string raw(decrypted.begin(), decrypted.end());
        EXPECT_NE(raw.find("(Round trip)"), std::string::npos) << layout.name;
        EXPECT_EQ(raw.find("/Encrypt"), std::string::npos) << layout.name;
    }
}

// Found by fuzzing: objects keep their numbers, and a table covering every number up to a high
// one turned a tiny file into a hundred megabytes. Only the numbers in use are listed.
TEST(PdfProtectionTest, SparseObjectNumbersStaySmall) {
    testing::PdfFixture pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>")
        .object(6040005, "<< /Title (far) >>")
        .raw("trailer\n<< /Root 1 0 R /Info 6040005 0 R >>\n%%EOF\n");
    const CosDocument plain = CosDocument::open(pdf.bytes());
    const Bytes out = PdfProtection::protect(plain, "%PDF-1.7", std::string("o"), PdfPermissions(), "u");
    EXPECT_LT(out.size(), 8192U);
    const CosDocument reopened = CosDocument::open(out, std::string("u"));
    EXPECT_FALSE(reopened.repaired());
    EXPECT_EQ(reopened.resolveDict(*reopened.trailer().get("Info"))->get("Title")->asString().latin1Text(), "far");
    if (haveTool("qpdf")) {
        const ScratchDir dir;
        testing::writeBytesTo(dir.file("sparse.pdf"), out);
        EXPECT_EQ(runTool("qpdf --password=u --check '" + dir.file("sparse.pdf") + "'").status, 0);
    }
}

// The outside view: qpdf and poppler open what we write with the password.
TEST(PdfProtectionTest, ReferenceToolsOpenTheProtectedFile) {
    if (!haveTool("qpdf") || !haveTool("pdftotext")) {
        GTEST_SKIP() << "qpdf or pdftotext not installed";
    }
    const ScratchDir dir;
    const CosDocument plain = CosDocument::open(textDocument("Readable with password", true));
    const PdfPermissions permissions = PdfPermissions::fromFlags(true, false, false, true, false, true, false, true);
    const std::string path = dir.file("protected.pdf");
    testing::writeBytesTo(path, PdfProtection::protect(plain, "%PDF-1.4", std::string("Own3r"), permissions, "pw"));

    EXPECT_EQ(runTool("qpdf --password=pw --check '" + path + "'").status, 0);
    EXPECT_NE(runTool("qpdf --check '" + path + "'").status, 0) << "opened without the password";
    const std::string shown = runTool("qpdf --password=pw --show-encryption '" + path + "'").output;
    EXPECT_NE(shown.find("R = 6"), std::string::npos) << shown;
    EXPECT_NE(shown.find("P = " + std::to_string(permissions.value())), std::string::npos) << shown;
    EXPECT_NE(shown.find("print high resolution: allowed"), std::string::npos) << shown;
    EXPECT_NE(shown.find("modify other: not allowed"), std::string::npos) << shown;
    EXPECT_NE(runTool("qpdf --password=Own3r --show-encryption '" + path + "'").output.find("owner password"),
              std::string::npos);
    const std::string text = runTool("pdftotext -upw pw '" + path + "' -").output;
    EXPECT_NE(text.find("Readable with password"), std::string::npos) << text;

    // The decrypted copy is a sound plain file again.
    const std::string plainPath = dir.file("decrypted.pdf");
    testing::writeBytesTo(plainPath,
                          PdfProtection::plaintextCopy(CosDocument::open(testing::readFileBytes(path), std::string("pw"))));
    EXPECT_EQ(runTool("qpdf --check '" + plainPath + "'").status, 0);
    EXPECT_EQ(runTool("qpdf --show-encryption '" + plainPath + "'").output.find("R = "), std::string::npos);
}

}  // namespace
}  // namespace quorvel::pdf
