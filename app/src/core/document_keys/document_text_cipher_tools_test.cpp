// The sealed text form and blind tokens checked against independent tools: Python's
// cryptography package (AESGCM) and the openssl command. Each test is skipped, with a message,
// when its tool is missing.
#include "core/document_keys/document_text_cipher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/base64.h"
#include "core/document_keys/document_keys_test_support.h"
#include "core/document_keys/run_program_for_test.h"

namespace quorvel {
namespace {

using testing::hexOf;
using testing::keyBytes;
using testing::runProgram;

const std::string kPython = "/usr/bin/python3";
const std::string kOpenssl = "/usr/bin/openssl";

// open KEYHEX < sealed text: prints the plain bytes in hex, or "InvalidTag" with exit code 3.
// seal KEYHEX < plain hex: prints a sealed text of our form.
const std::string kAesGcmScript = R"PY(
import base64, os, sys
from cryptography.exceptions import InvalidTag
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
mode, key = sys.argv[1], bytes.fromhex(sys.argv[2])
def decode(part):
    return base64.urlsafe_b64decode(part + "=" * (-len(part) % 4))
def encode(data):
    return base64.urlsafe_b64encode(data).decode("ascii").rstrip("=")
if mode == "open":
    prefix, nonce, sealed = sys.stdin.read().split(".")
    assert prefix == "v1" and len(decode(nonce)) == 12
    try:
        plain = AESGCM(key).decrypt(decode(nonce), decode(sealed), None)
    except InvalidTag:
        print("InvalidTag")
        sys.exit(3)
    sys.stdout.write(plain.hex())
else:
    nonce = os.urandom(12)
    sealed = AESGCM(key).encrypt(nonce, bytes.fromhex(sys.stdin.read()), None)
    sys.stdout.write("v1." + encode(nonce) + "." + encode(sealed))
)PY";

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

bool pythonCryptographyAvailable() {
    const auto run = runProgram(kPython, {"-c", "import cryptography.hazmat.primitives.ciphers.aead"});
    return run && run->exitCode == 0;
}

class DocumentTextCipherToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pythonCryptographyAvailable()) {
            GTEST_SKIP() << kPython << " with python3-cryptography is not installed; skipped";
        }
    }

    std::optional<testing::ProgramRun> python(const std::string& mode, std::uint8_t keySeed, const std::string& input) {
        return runProgram(kPython, {"-c", kAesGcmScript, mode, hexOf(keyBytes(keySeed))}, input);
    }

    const DocumentKey key_ = testing::testKey(1);
};

TEST_F(DocumentTextCipherToolsTest, OurSealedTextsOpenWithPythonAesGcm) {
    const std::vector<std::string> texts = {"a", "hello world", "v1.plain but prefixed",
                                            "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A",
                                            std::string(5000, 'q')};
    for (const auto& text : texts) {
        const auto run = python("open", 1, DocumentTextCipher::encrypt(text, key_));
        ASSERT_TRUE(run);
        EXPECT_EQ(run->exitCode, 0) << text.substr(0, 30);
        EXPECT_EQ(run->output, hexOf(bytesOf(text))) << text.substr(0, 30);
    }
}

TEST_F(DocumentTextCipherToolsTest, ATamperedCopyOrAnotherKeyFailsInPython) {
    const std::string sealed = DocumentTextCipher::encrypt("account number 12345678", key_);
    std::string tampered = sealed;
    tampered[sealed.size() - 3] = tampered[sealed.size() - 3] == 'A' ? 'B' : 'A';

    const auto tamperedRun = python("open", 1, tampered);
    ASSERT_TRUE(tamperedRun);
    EXPECT_EQ(tamperedRun->exitCode, 3);
    EXPECT_EQ(tamperedRun->output, "InvalidTag\n");

    const auto otherKeyRun = python("open", 2, sealed);
    ASSERT_TRUE(otherKeyRun);
    EXPECT_EQ(otherKeyRun->exitCode, 3);
}

TEST_F(DocumentTextCipherToolsTest, TextsSealedByPythonOpenHere) {
    const std::string text = "sealed elsewhere \xE2\x80\x94 ok";
    const auto run = python("seal", 1, hexOf(bytesOf(text)));
    ASSERT_TRUE(run);
    ASSERT_EQ(run->exitCode, 0);
    EXPECT_EQ(DocumentTextCipher::decrypt(run->output, key_), text);
}

TEST(BlindTokenToolsTest, EqualsOpensslHmacOfTheNormalisedWord) {
    const auto probe = runProgram(kOpenssl, {"version"});
    if (!probe || probe->exitCode != 0) {
        GTEST_SKIP() << kOpenssl << " is not installed; skipped";
    }
    const auto indexKey = keyBytes(7);
    struct Case {
        const char* word;
        const char* normalised;
    };
    const std::vector<Case> cases = {
        {"invoice", "invoice"},
        {"  Stra\xC3\x9F""E\t", "stra\xC3\x9F""e"},
        {"\xC3\x89""COLE", "\xC3\xA9""cole"},
        {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},
    };
    for (const auto& c : cases) {
        const auto run =
            runProgram(kOpenssl, {"dgst", "-sha256", "-mac", "HMAC", "-macopt", "hexkey:" + hexOf(indexKey)}, c.normalised);
        ASSERT_TRUE(run);
        ASSERT_EQ(run->exitCode, 0) << c.word;
        // "HMAC-SHA256(stdin)= 9f86…" (the name before "=" varies between versions).
        const auto equals = run->output.rfind("= ");
        ASSERT_NE(equals, std::string::npos) << run->output;
        std::string macHex = run->output.substr(equals + 2);
        while (!macHex.empty() && (macHex.back() == '\n' || macHex.back() == '\r')) {
            macHex.pop_back();
        }
        std::vector<std::uint8_t> mac;
        for (std::size_t i = 0; i + 1 < macHex.size(); i += 2) {
            mac.push_back(static_cast<std::uint8_t>(std::stoi(macHex.substr(i, 2), nullptr, 16)));
        }
        ASSERT_EQ(mac.size(), 32u) << run->output;
        EXPECT_EQ(DocumentTextCipher::blindToken(c.word, *DocumentKey::fromBytes(indexKey)),
                  text::encodeBase64Url(mac).substr(0, 22))
            << c.word;
    }
}

}  // namespace
}  // namespace quorvel
