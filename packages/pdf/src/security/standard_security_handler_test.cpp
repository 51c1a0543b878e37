#include "security/standard_security_handler.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cos/cos_fixture_test_support.h"
#include "cos/pdf_errors.h"
#include "security/crypto_test_support.h"

namespace quorvel::pdf {
namespace {

namespace fs = std::filesystem;
using testing::bytesOf;
using testing::counting;
using testing::fromHex;
using testing::toHex;

constexpr const char* kTitle = "Quorvel secret title";
constexpr const char* kContent = "BT /F1 12 Tf 20 100 Td (Hello encrypted world) Tj ET";

// ---- qpdf as the oracle: files are made at test time and read back through its JSON. ----

bool haveQpdf() { return testing::runTool("qpdf --version").status == 0; }

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// A one-page PDF with a content stream and an Info title, offsets computed here.
std::string plainPdf() {
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(std::string(kContent).size()) + " >>\nstream\n" + kContent + "\nendstream",
        std::string("<< /Title (") + kTitle + ") >>",
    };
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t k = 0; k < objects.size(); ++k) {
        offsets.push_back(out.size());
        out += std::to_string(k + 1) + " 0 obj\n" + objects[k] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

Bytes jsonString(const nlohmann::json& value) {
    const std::string text = value.get<std::string>();
    if (text.rfind("b:", 0) == 0) {
        return fromHex(text.substr(2));
    }
    return bytesOf(text.rfind("u:", 0) == 0 ? text.substr(2) : text);
}

std::string jsonName(const nlohmann::json& value) { return value.get<std::string>().substr(1); }

EncryptionParameters parametersFromJson(const nlohmann::json& document) {
    const nlohmann::json& objects = document.at("qpdf").at(1);
    const nlohmann::json& trailer = objects.at("trailer").at("value");
    const nlohmann::json& encrypt = objects.at("obj:" + trailer.at("/Encrypt").get<std::string>()).at("value");
    EncryptionParameters p;
    p.filter = jsonName(encrypt.at("/Filter"));
    p.v = encrypt.at("/V").get<int>();
    p.r = encrypt.at("/R").get<int>();
    if (encrypt.contains("/Length")) p.length = encrypt.at("/Length").get<int>();
    p.o = jsonString(encrypt.at("/O"));
    p.u = jsonString(encrypt.at("/U"));
    if (encrypt.contains("/OE")) p.oe = jsonString(encrypt.at("/OE"));
    if (encrypt.contains("/UE")) p.ue = jsonString(encrypt.at("/UE"));
    if (encrypt.contains("/Perms")) p.perms = jsonString(encrypt.at("/Perms"));
    p.p = encrypt.at("/P").get<std::int64_t>();
    if (encrypt.contains("/EncryptMetadata")) p.encryptMetadata = encrypt.at("/EncryptMetadata").get<bool>();
    if (encrypt.contains("/StmF")) p.stmF = jsonName(encrypt.at("/StmF"));
    if (encrypt.contains("/StrF")) p.strF = jsonName(encrypt.at("/StrF"));
    if (encrypt.contains("/CF")) {
        for (const auto& [name, filter] : encrypt.at("/CF").items()) {
            CryptFilterParameters cf;
            if (filter.contains("/CFM")) cf.method = jsonName(filter.at("/CFM"));
            if (filter.contains("/Length")) cf.length = filter.at("/Length").get<int>();
            p.cryptFilters.emplace(name.substr(1), cf);
        }
    }
    p.firstId = jsonString(trailer.at("/ID").at(0));
    return p;
}

// The raw object bodies of a file written without object streams, by object number.
struct RawFile {
    std::string bytes;

    // Body text between "N 0 obj" and "endobj" of the first object whose body contains marker.
    std::optional<std::pair<std::uint32_t, std::string>> objectContaining(const std::string& marker) const {
        std::size_t pos = 0;
        while ((pos = bytes.find(" 0 obj", pos)) != std::string::npos) {
            std::size_t start = pos;
            while (start > 0 && std::isdigit(static_cast<unsigned char>(bytes[start - 1]))) --start;
            const std::size_t end = bytes.find("endobj", pos);
            const std::string body = bytes.substr(pos + 6, end - pos - 6);
            if (body.find(marker) != std::string::npos) {
                return std::pair{static_cast<std::uint32_t>(std::stoul(bytes.substr(start, pos - start))), body};
            }
            pos = end;
        }
        return std::nullopt;
    }
};

struct QpdfFile {
    fs::path path;
    EncryptionParameters parameters;
    RawFile raw;
};

class QpdfEncryptedTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveQpdf()) {
            GTEST_SKIP() << "qpdf is not installed";
        }
        dir_ = fs::temp_directory_path() / ("quorvel_security_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "plain.pdf", std::ios::binary) << plainPdf();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Encrypts the plain file with the given arguments after "--encrypt USER OWNER".
    QpdfFile encrypt(const std::string& name, const std::string& user, const std::string& owner,
                     const std::string& arguments) {
        QpdfFile file;
        file.path = dir_ / (name + ".pdf");
        const std::string command = "qpdf --allow-weak-crypto --object-streams=disable --compress-streams=n --encrypt " +
                                    quoted(user) + " " + quoted(owner) + " " + arguments + " -- " +
                                    quoted((dir_ / "plain.pdf").string()) + " " + quoted(file.path.string());
        const testing::ToolResult made = testing::runTool(command);
        EXPECT_EQ(made.status, 0) << command;
        const testing::ToolResult json = testing::runTool("qpdf --password=" + quoted(owner) + " --json=2 --json-key=qpdf " +
                                       quoted(file.path.string()));
        file.parameters = parametersFromJson(nlohmann::json::parse(json.output));
        std::ifstream in(file.path, std::ios::binary);
        file.raw.bytes.assign(std::istreambuf_iterator<char>(in), {});
        return file;
    }

    static std::string qpdfKey(const QpdfFile& file, const std::string& password) {
        const std::string out = testing::runTool("qpdf --show-encryption-key --show-encryption --password=" + quoted(password) +
                                    " " + quoted(file.path.string()))
                                    .output;
        const std::string label = "Encryption key = ";
        const std::size_t at = out.find(label);
        return at == std::string::npos ? "" : out.substr(at + label.size(), out.find('\n', at) - at - label.size());
    }

    static std::string qpdfRawStream(const QpdfFile& file, std::uint32_t number, const std::string& password) {
        return testing::runTool("qpdf --show-object=" + std::to_string(number) + " --raw-stream-data --password=" +
                   quoted(password) + " " + quoted(file.path.string()))
            .output;
    }

    fs::path dir_;
};

struct Strength {
    const char* name;
    const char* arguments;
    int revision;
    CryptMethod method;
    bool encryptMetadata;
};

const std::vector<Strength>& strengths() {
    static const std::vector<Strength> all = {
        {"rc4-40", "40", 2, CryptMethod::V2, true},
        {"rc4-128", "128 --use-aes=n", 3, CryptMethod::V2, true},
        {"rc4-128-cleartext", "128 --use-aes=n --cleartext-metadata", 4, CryptMethod::V2, false},
        {"aes-128", "128 --use-aes=y", 4, CryptMethod::AesV2, true},
        {"aes-128-cleartext", "128 --use-aes=y --cleartext-metadata", 4, CryptMethod::AesV2, false},
        {"aes-256-r5", "256 --force-R5", 5, CryptMethod::AesV3, true},
        {"aes-256", "256", 6, CryptMethod::AesV3, true},
        {"aes-256-cleartext", "256 --cleartext-metadata", 6, CryptMethod::AesV3, false},
    };
    return all;
}

TEST_F(QpdfEncryptedTest, UserAndOwnerPasswordsGiveQpdfsKeyAndPlaintext) {
    for (const Strength& strength : strengths()) {
        SCOPED_TRACE(strength.name);
        const QpdfFile file = encrypt(strength.name, "user pw", "owner pw", strength.arguments);
        ASSERT_EQ(file.parameters.r, strength.revision);
        const auto title = file.raw.objectContaining("/Title <");
        const auto content = file.raw.objectContaining("stream");
        ASSERT_TRUE(title && content);

        for (const bool asOwner : {false, true}) {
            SCOPED_TRACE(asOwner ? "owner" : "user");
            const std::string password = asOwner ? "owner pw" : "user pw";
            const auto handler = StandardSecurityHandler::open(file.parameters, password);
            EXPECT_EQ(toHex(handler.fileKey()), qpdfKey(file, password));
            EXPECT_EQ(handler.ownerAuthenticated(), asOwner);
            EXPECT_EQ(handler.streamMethod(), strength.method);
            EXPECT_EQ(handler.stringMethod(), strength.method);
            EXPECT_EQ(handler.encryptMetadata(), strength.encryptMetadata);
            EXPECT_EQ(handler.permissions().value(), file.parameters.p);
            if (strength.revision >= 5) {
                EXPECT_TRUE(handler.permsVerified());
            }

            const std::string& body = title->second;
            const std::size_t open = body.find("/Title <") + 8;
            const Bytes cipherTitle = fromHex(body.substr(open, body.find('>', open) - open));
            EXPECT_EQ(handler.decryptString(title->first, 0, cipherTitle), bytesOf(kTitle));

            const std::size_t dataStart = content->second.find("stream") + 7;
            const std::size_t dataEnd = content->second.rfind("endstream");
            std::string cipherStream = content->second.substr(dataStart, dataEnd - dataStart);
            // The data ends with the EOL before "endstream"; the dictionary's length says where.
            const std::size_t lengthAt = content->second.find("/Length ") + 8;
            cipherStream.resize(std::stoul(content->second.substr(lengthAt)));
            const Bytes plain = handler.decryptStream(content->first, 0, bytesOf(cipherStream));
            EXPECT_EQ(plain, bytesOf(kContent));
            EXPECT_EQ(plain, bytesOf(qpdfRawStream(file, content->first, password)));
        }
    }
}

TEST_F(QpdfEncryptedTest, WrongOrMissingPasswordIsRefused) {
    for (const Strength& strength : strengths()) {
        SCOPED_TRACE(strength.name);
        const QpdfFile file = encrypt(strength.name, "user pw", "owner pw", strength.arguments);
        struct Attempt { std::optional<std::string> password; const char* message; };
        const std::vector<Attempt> attempts = {
            {"wrong", "incorrect password"},
            {"", "incorrect password"},
            {"user p", "incorrect password"},
            {std::nullopt, "a password is required to open this document"},
        };
        for (const Attempt& attempt : attempts) {
            SCOPED_TRACE(attempt.password.value_or("<none>"));
            try {
                StandardSecurityHandler::open(file.parameters, attempt.password);
                ADD_FAILURE() << "opened";
            } catch (const PdfPasswordException& error) {
                EXPECT_EQ(error.message(), attempt.message);
            }
        }
    }
}

TEST_F(QpdfEncryptedTest, EmptyUserPasswordOpensWithoutOne) {
    for (const Strength& strength : strengths()) {
        SCOPED_TRACE(strength.name);
        const QpdfFile file = encrypt(strength.name, "", "owner pw", strength.arguments);
        const auto anyone = StandardSecurityHandler::open(file.parameters, std::nullopt);
        EXPECT_FALSE(anyone.ownerAuthenticated());
        EXPECT_EQ(toHex(anyone.fileKey()), qpdfKey(file, ""));
        const auto owner = StandardSecurityHandler::open(file.parameters, "owner pw");
        EXPECT_TRUE(owner.ownerAuthenticated());
        EXPECT_EQ(owner.fileKey(), anyone.fileKey());
    }
}

TEST_F(QpdfEncryptedTest, NonAsciiPasswords) {
    // Revisions 2-4 hash the one-byte form (U+2022 is byte 0x80 there), revision 6 the UTF-8 bytes.
    const std::string user = "caf\xC3\xA9 \xE2\x80\xA2";
    for (const Strength& strength : strengths()) {
        SCOPED_TRACE(strength.name);
        const QpdfFile file = encrypt(strength.name, user, "\xC3\xBC" "ber", strength.arguments);
        EXPECT_EQ(toHex(StandardSecurityHandler::open(file.parameters, user).fileKey()), qpdfKey(file, user));
        EXPECT_TRUE(StandardSecurityHandler::open(file.parameters, "\xC3\xBC" "ber").ownerAuthenticated());
    }
}

TEST_F(QpdfEncryptedTest, LongPasswordsAreCutAt127BytesFromRevision5) {
    // qpdf itself cannot reopen files with longer passwords, so the file gets exactly 127 bytes.
    const std::string prefix(127, 'k');
    const QpdfFile file = encrypt("long", prefix, "owner pw", "256");
    const auto handler = StandardSecurityHandler::open(file.parameters, prefix + "something else");
    EXPECT_FALSE(handler.ownerAuthenticated());
    EXPECT_EQ(toHex(handler.fileKey()), qpdfKey(file, prefix));
    EXPECT_THROW(StandardSecurityHandler::open(file.parameters, prefix.substr(1)), PdfPasswordException);
}

// ---- Without qpdf: refused dictionaries and the encryption direction. ----

EncryptionParameters aes256Parameters() {
    EncryptionParameters p;
    p.v = 5;
    p.r = 6;
    p.length = 256;
    p.o = Bytes(48, 1);
    p.u = Bytes(48, 2);
    p.oe = Bytes(32, 3);
    p.ue = Bytes(32, 4);
    p.stmF = "StdCF";
    p.strF = "StdCF";
    p.cryptFilters["StdCF"] = {"AESV3", 32};
    return p;
}

TEST(StandardSecurityHandlerTest, RefusesUnsupportedOrMalformedDictionaries) {
    struct Case {
        const char* name;
        void (*change)(EncryptionParameters&);
        bool unsupported;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"public-key handler", [](EncryptionParameters& p) { p.filter = "Adobe.PubSec"; }, true,
         "unsupported security handler /Adobe.PubSec"},
        {"revision 7", [](EncryptionParameters& p) { p.r = 7; }, true, "unsupported security handler revision 7"},
        {"revision 1", [](EncryptionParameters& p) { p.r = 1; }, true, "unsupported security handler revision 1"},
        {"version 3", [](EncryptionParameters& p) { p.v = 3; }, true, "unsupported encryption version 3"},
        {"unknown method", [](EncryptionParameters& p) { p.cryptFilters["StdCF"].method = "Foo"; }, true,
         "unsupported crypt filter method /Foo"},
        {"missing filter", [](EncryptionParameters& p) { p.strF = "Other"; }, false, "unknown crypt filter /Other"},
        {"short O", [](EncryptionParameters& p) { p.o.resize(40); }, false,
         "malformed encryption dictionary: /O is too short"},
        {"short UE", [](EncryptionParameters& p) { p.ue.clear(); }, false,
         "malformed encryption dictionary: /UE is too short"},
        {"short U, revision 3",
         [](EncryptionParameters& p) {
             p.r = 3;
             p.v = 2;
             p.o = Bytes(32, 1);
             p.u = Bytes(8, 1);
         },
         false, "malformed encryption dictionary: /U is too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EncryptionParameters p = aes256Parameters();
        c.change(p);
        try {
            StandardSecurityHandler::open(p, "x");
            ADD_FAILURE() << "opened";
        } catch (const PdfUnsupportedEncryptionException& error) {
            EXPECT_TRUE(c.unsupported);
            EXPECT_EQ(error.message(), c.message);
        } catch (const PdfCryptoException& error) {
            EXPECT_FALSE(c.unsupported);
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

// Builds revision 3/4 values for the given passwords with this handler's own algorithms.
EncryptionParameters legacyParameters(int revision, int v, std::size_t keyLength, const std::string& method) {
    EncryptionParameters p;
    p.r = revision;
    p.v = v;
    p.length = static_cast<int>(keyLength * 8);
    p.p = -44;
    p.firstId = counting(16, 0x30);
    p.o = StandardSecurityHandler::computeOwnerValue(bytesOf("owner"), bytesOf("user"), revision, keyLength);
    const Bytes key = StandardSecurityHandler::computeFileKey(bytesOf("user"), p, keyLength);
    p.u = StandardSecurityHandler::computeUserValue(key, revision, p.firstId);
    if (v >= 4) {
        p.stmF = "StdCF";
        p.strF = "StdCF";
        p.cryptFilters["StdCF"] = {method, static_cast<int>(keyLength)};
    }
    return p;
}

TEST(StandardSecurityHandlerTest, EncryptionRoundTripsThroughDecryption) {
    struct Case { const char* name; EncryptionParameters parameters; CryptMethod method; };
    const std::vector<Case> cases = {
        {"rc4-40", legacyParameters(2, 1, 5, ""), CryptMethod::V2},
        {"rc4-128", legacyParameters(3, 2, 16, ""), CryptMethod::V2},
        {"aesv2", legacyParameters(4, 4, 16, "AESV2"), CryptMethod::AesV2},
        {"identity", legacyParameters(4, 4, 16, "None"), CryptMethod::None},
    };
    int calls = 0;
    const RandomFill fixedIv = [&calls](std::span<std::uint8_t> out) {
        ++calls;
        for (std::size_t k = 0; k < out.size(); ++k) out[k] = static_cast<std::uint8_t>(0xA0 + k);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto user = StandardSecurityHandler::open(c.parameters, "user", fixedIv);
        const auto owner = StandardSecurityHandler::open(c.parameters, "owner", fixedIv);
        EXPECT_FALSE(user.ownerAuthenticated());
        EXPECT_TRUE(owner.ownerAuthenticated());
        EXPECT_EQ(user.fileKey(), owner.fileKey());
        EXPECT_EQ(user.stringMethod(), c.method);
        EXPECT_EQ(user.permissions().value(), -44);

        const Bytes plain = bytesOf("a string of some length, 37 bytes..");
        calls = 0;
        const Bytes cipher = user.encryptString(12, 3, plain);
        EXPECT_EQ(user.decryptString(12, 3, cipher), plain);
        EXPECT_EQ(owner.decryptStream(12, 3, user.encryptStream(12, 3, plain)), plain);
        if (c.method == CryptMethod::None) {
            EXPECT_EQ(cipher, plain);
        } else {
            // The object number and generation take part in the key.
            EXPECT_NE(user.decryptString(13, 3, cipher), plain);
            EXPECT_NE(user.decryptString(12, 4, cipher), plain);
        }
        if (c.method == CryptMethod::AesV2) {
            EXPECT_EQ(calls, 2);
            EXPECT_EQ(toHex(std::span(cipher).first(16)), toHex(counting(16, 0xA0)));
            EXPECT_EQ(cipher.size(), 16 + 48U);
            EXPECT_TRUE(user.decryptString(12, 3, counting(10)).empty());
        }
    }
}

TEST(StandardSecurityHandlerTest, StreamsAndStringsUseTheirOwnCryptFilters) {
    EncryptionParameters p = legacyParameters(4, 4, 16, "AESV2");
    p.stmF = "Identity";
    p.cryptFilters["Rc4CF"] = {"V2", 16};
    p.cryptFilters["Odd"] = {"SomethingElse", std::nullopt};  // unused, so not an error
    const auto handler = StandardSecurityHandler::open(p, "user");
    EXPECT_EQ(handler.streamMethod(), CryptMethod::None);
    EXPECT_EQ(handler.stringMethod(), CryptMethod::AesV2);
    EXPECT_EQ(handler.cryptFilters().at("Rc4CF"), CryptMethod::V2);
    EXPECT_EQ(handler.cryptFilters().at("Identity"), CryptMethod::None);
    EXPECT_FALSE(handler.cryptFilters().contains("Odd"));

    const Bytes plain = bytesOf("stream data");
    EXPECT_EQ(handler.encryptStream(5, 0, plain), plain);
    EXPECT_NE(handler.encryptString(5, 0, plain), plain);
    const Bytes rc4 = handler.encrypt(CryptMethod::V2, 5, 0, plain);
    EXPECT_EQ(rc4.size(), plain.size());
    EXPECT_EQ(handler.decrypt(CryptMethod::V2, 5, 0, rc4), plain);
}

TEST(StandardSecurityHandlerTest, DefaultRandomSourceGivesFreshIvs) {
    const auto handler = StandardSecurityHandler::open(legacyParameters(4, 4, 16, "AESV2"), "user");
    const Bytes plain = bytesOf("same text");
    const Bytes first = handler.encryptString(1, 0, plain);
    const Bytes second = handler.encryptString(1, 0, plain);
    EXPECT_NE(first, second);
    EXPECT_EQ(handler.decryptString(1, 0, second), plain);
}

TEST(StandardSecurityHandlerTest, AesV2NeedsA128BitKey) {
    EncryptionParameters p = legacyParameters(4, 4, 5, "AESV2");
    EXPECT_THROW(StandardSecurityHandler::open(p, "user"), PdfCryptoException);
}

TEST(StandardSecurityHandlerTest, PasswordsArePaddedAndCut) {
    EXPECT_EQ(toHex(StandardSecurityHandler::padPassword({})),
              "28bf4e5e4e758a4164004e56fffa01082e2e00b6d0683e802f0ca9fe6453697a");
    EXPECT_EQ(toHex(StandardSecurityHandler::padPassword(bytesOf("ab"))),
              "616228bf4e5e4e758a4164004e56fffa01082e2e00b6d0683e802f0ca9fe6453");
    EXPECT_EQ(StandardSecurityHandler::padPassword(counting(40)), counting(32));
}

}  // namespace
}  // namespace quorvel::pdf
