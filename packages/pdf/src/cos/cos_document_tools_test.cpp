// Files made by the reference tools at test time; each test skips when its tool is missing.
#include "cos/cos_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "cos/cos_fixture_test_support.h"
#include "cos/pdf_errors.h"

namespace quorvel::pdf {
namespace {

namespace fs = std::filesystem;
using testing::commandOutput;
using testing::haveTool;
using testing::readFileBytes;
using testing::runCommand;

class CosDocumentToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("cosdoc_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A three-page file from Ghostscript, or from qpdf when gs is missing; empty when neither exists.
    std::string makeSource() {
        const std::string out = path("source.pdf");
        if (haveTool("gs")) {
            const std::string ps = path("pages.ps");
            std::ofstream(ps) << "/Helvetica findfont 20 scalefont setfont\n"
                                 "72 700 moveto (one) show showpage\n"
                                 "72 700 moveto (two) show showpage\n"
                                 "72 700 moveto (three) show showpage\n";
            if (runCommand("gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -sOutputFile=" + out + " " + ps)) {
                return out;
            }
        }
        if (haveTool("qpdf") && runCommand("qpdf --empty " + out)) {
            return out;
        }
        return {};
    }

    fs::path dir_;
};

TEST_F(CosDocumentToolsTest, PageCountsMatchQpdf) {
    if (!haveTool("qpdf")) {
        GTEST_SKIP() << "qpdf missing";
    }
    const std::string source = makeSource();
    ASSERT_FALSE(source.empty());
    const struct {
        const char* name;
        std::string options;
    } variants[] = {
        {"as made", ""},
        {"object streams", "--object-streams=generate"},
        {"linearized", "--linearize"},
        {"uncompressed", "--qdf --object-streams=disable"},
    };
    for (const auto& variant : variants) {
        SCOPED_TRACE(variant.name);
        std::string file = source;
        if (!variant.options.empty()) {
            file = path(std::string("variant_") + std::to_string(&variant - variants) + ".pdf");
            ASSERT_TRUE(runCommand("qpdf " + variant.options + " " + source + " " + file));
        }
        const std::string expected = commandOutput("qpdf --show-npages " + file);
        const CosDocument doc = CosDocument::open(readFileBytes(file));
        EXPECT_FALSE(doc.repaired());
        EXPECT_EQ(std::to_string(doc.pages().size()), expected);
        for (const std::uint32_t number : doc.objectNumbers()) {
            (void)doc.object(number);
        }
        for (const CosPage& page : doc.pages()) {
            EXPECT_NO_THROW((void)doc.pageContent(page));
        }
    }
}

TEST_F(CosDocumentToolsTest, FilesNeedingReconstructionOpenRepaired) {
    if (!haveTool("qpdf")) {
        GTEST_SKIP() << "qpdf missing";
    }
    const std::string source = makeSource();
    ASSERT_FALSE(source.empty());
    const std::string plain = path("plain.pdf");
    ASSERT_TRUE(runCommand("qpdf --object-streams=disable " + source + " " + plain));
    Bytes bytes = readFileBytes(plain);
    const std::string text(bytes.begin(), bytes.end());
    const auto xref = text.rfind("\nxref");
    ASSERT_NE(xref, std::string::npos);
    bytes[xref + 8] = 'Z';  // inside the first table line
    const CosDocument doc = CosDocument::open(bytes);
    EXPECT_TRUE(doc.repaired());
    EXPECT_EQ(std::to_string(doc.pages().size()), commandOutput("qpdf --show-npages " + plain));
}

TEST_F(CosDocumentToolsTest, EncryptedObjectStreamsSurviveRepair) {
    if (!haveTool("qpdf")) {
        GTEST_SKIP() << "qpdf missing";
    }
    const std::string source = makeSource();
    ASSERT_FALSE(source.empty());
    const std::string file = path("enc_objstm.pdf");
    ASSERT_TRUE(runCommand("qpdf --object-streams=generate --encrypt u o 256 -- " + source + " " + file));
    Bytes bytes = readFileBytes(file);
    const std::string text(bytes.begin(), bytes.end());
    const auto startxref = text.rfind("startxref");
    ASSERT_NE(startxref, std::string::npos);
    bytes[startxref + 10] = '1';  // the chain now starts at a wrong offset
    const CosDocument doc = CosDocument::open(bytes, std::string("u"));
    EXPECT_TRUE(doc.repaired());
    EXPECT_EQ(std::to_string(doc.pages().size()), commandOutput("qpdf --show-npages " + file + " --password=u"));
}

TEST_F(CosDocumentToolsTest, EncryptedFilesNeedTheirPassword) {
    if (!haveTool("qpdf")) {
        GTEST_SKIP() << "qpdf missing";
    }
    const std::string source = makeSource();
    ASSERT_FALSE(source.empty());
    const struct {
        const char* name;
        std::string options;
    } variants[] = {
        {"AES-256", "256 --"},
        {"AES-128", "128 --use-aes=y --"},
        {"RC4-128 clear metadata", "128 --use-aes=n --cleartext-metadata --"},
        {"RC4-40", "40 --"},
    };
    for (const auto& variant : variants) {
        SCOPED_TRACE(variant.name);
        const std::string file = path(std::string("enc_") + std::to_string(&variant - variants) + ".pdf");
        const std::string decrypted = file + ".clear.pdf";
        if (!runCommand("qpdf --allow-weak-crypto --encrypt u o " + variant.options + " " + source + " " + file)) {
            ASSERT_TRUE(runCommand("qpdf --encrypt u o " + variant.options + " " + source + " " + file));
        }
        ASSERT_TRUE(runCommand("qpdf --password=u --decrypt " + file + " " + decrypted));
        const Bytes bytes = readFileBytes(file);
        const CosDocument clear = CosDocument::open(readFileBytes(decrypted));
        for (const char* password : {"u", "o"}) {
            SCOPED_TRACE(password);
            const CosDocument doc = CosDocument::open(bytes, std::string(password));
            ASSERT_NE(doc.securityHandler(), nullptr);
            EXPECT_EQ(doc.securityHandler()->ownerAuthenticated(), std::string(password) == "o");
            ASSERT_EQ(doc.pages().size(), clear.pages().size());
            for (std::size_t i = 0; i < doc.pages().size(); ++i) {
                EXPECT_EQ(doc.pageContent(doc.pages()[i]).bytes, clear.pageContent(clear.pages()[i]).bytes);
            }
        }
        const auto passwordMessage = [&](std::optional<std::string> password) -> std::string {
            try {
                (void)CosDocument::open(bytes, password);
            } catch (const PdfPasswordException& e) {
                return e.message();
            }
            return "(opened)";
        };
        EXPECT_EQ(passwordMessage("wrong"), "incorrect password");
        EXPECT_EQ(passwordMessage(std::nullopt), "a password is required to open this document");
    }
}

}  // namespace
}  // namespace quorvel::pdf
