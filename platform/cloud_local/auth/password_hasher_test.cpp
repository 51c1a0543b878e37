#include "cloud_local/auth/password_hasher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "text/base64.h"

namespace quorvel::cloud_local {
namespace {

std::vector<std::string> fields(const std::string& stored) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t dollar = stored.find('$', start);
        out.push_back(stored.substr(start, dollar == std::string::npos ? std::string::npos : dollar - start));
        if (dollar == std::string::npos) {
            return out;
        }
        start = dollar + 1;
    }
}

TEST(PasswordHasherTest, StoresParametersSaltAndHashInOneText) {
    const PasswordHasher hasher(ScryptParameters::cheapForTests());
    const std::string stored = hasher.hash("correct horse");
    const auto parts = fields(stored);
    ASSERT_EQ(parts.size(), 6U) << stored;
    EXPECT_EQ(parts[0], "scrypt");
    EXPECT_EQ(parts[1], "16");
    EXPECT_EQ(parts[2], "1");
    EXPECT_EQ(parts[3], "1");
    ASSERT_TRUE(text::decodeBase64(parts[4]).has_value());
    EXPECT_EQ(text::decodeBase64(parts[4])->size(), PasswordHasher::kSaltBytes);
    ASSERT_TRUE(text::decodeBase64(parts[5]).has_value());
    EXPECT_EQ(text::decodeBase64(parts[5])->size(), PasswordHasher::kHashBytes);
    EXPECT_EQ(stored.find("correct horse"), std::string::npos);

    EXPECT_TRUE(hasher.verify("correct horse", stored));
    EXPECT_FALSE(hasher.verify("correct horsE", stored));
    EXPECT_FALSE(hasher.verify("", stored));
    EXPECT_NE(hasher.hash("correct horse"), stored) << "every hash needs its own salt";
}

TEST(PasswordHasherTest, VerifiesWithTheParametersOfTheStoredText) {
    const PasswordHasher older(ScryptParameters{16, 1, 1});
    const PasswordHasher newer(ScryptParameters{64, 2, 1});
    const std::string stored = older.hash("pa55word");

    EXPECT_TRUE(newer.verify("pa55word", stored));
    EXPECT_TRUE(newer.needsRehash(stored));
    EXPECT_FALSE(older.needsRehash(stored));
    EXPECT_TRUE(newer.needsRehash("not a hash"));
    EXPECT_EQ(PasswordHasher::parametersOf(stored), (ScryptParameters{16, 1, 1}));
}

TEST(PasswordHasherTest, RefusesTamperedOrAbsurdStoredTexts) {
    const PasswordHasher hasher(ScryptParameters::cheapForTests());
    const std::string good = hasher.hash("secret1");
    const auto parts = fields(good);
    const std::string salt = parts[4];
    const std::string hash = parts[5];
    const auto with = [&](const std::string& n, const std::string& r, const std::string& p) {
        return "scrypt$" + n + "$" + r + "$" + p + "$" + salt + "$" + hash;
    };
    std::string flipped = good;
    flipped[flipped.size() - 5] = flipped[flipped.size() - 5] == 'A' ? 'B' : 'A';

    struct Row {
        const char* name;
        std::string stored;
    };
    const std::vector<Row> rows = {
        {"empty", ""},
        {"other scheme", "bcrypt$16$1$1$" + salt + "$" + hash},
        {"N not a power of two", with("24", "1", "1")},
        {"N of one", with("1", "1", "1")},
        {"N far too large", with("1073741824", "1", "1")},
        {"N beyond 64 bits", with("99999999999999999999999", "1", "1")},
        {"memory too large", with("1048576", "8", "1")},
        {"r zero", with("16", "0", "1")},
        {"r too large", with("16", "1000", "1")},
        {"p too large", with("16", "1", "4096")},
        {"leading zero", with("016", "1", "1")},
        {"signed", with("+16", "1", "1")},
        {"negative", with("16", "-1", "1")},
        {"missing field", "scrypt$16$1$1$" + salt},
        {"extra field", good + "$x"},
        {"salt not base64", "scrypt$16$1$1$" + salt.substr(1) + "!$" + hash},
        {"salt too short", "scrypt$16$1$1$AAAA$" + hash},
        {"hash too short", "scrypt$16$1$1$" + salt + "$AAAA"},
        {"overlong text", good + std::string(300, 'A')},
        {"hash of another password", flipped},
    };
    for (const Row& row : rows) {
        EXPECT_FALSE(hasher.verify("secret1", row.stored)) << row.name;
    }
    EXPECT_TRUE(hasher.verify("secret1", good));
    EXPECT_FALSE(PasswordHasher::parametersOf(with("1073741824", "1", "1")).has_value());
    EXPECT_FALSE(PasswordHasher::parametersOf(with("16", "1000", "1")).has_value());
}

TEST(PasswordHasherTest, RefusesAbsurdSettings) {
    EXPECT_THROW(PasswordHasher(ScryptParameters{1000, 8, 1}), std::invalid_argument);
    EXPECT_THROW(PasswordHasher(ScryptParameters{std::uint64_t{1} << 30, 8, 1}), std::invalid_argument);
    EXPECT_THROW(PasswordHasher(ScryptParameters{16, 0, 1}), std::invalid_argument);
    EXPECT_NO_THROW(PasswordHasher(ScryptParameters::production()));
}

TEST(PasswordHasherTest, ProductionParametersAreWhatScryptRuns) {
    const PasswordHasher hasher;
    EXPECT_EQ(hasher.parameters(), (ScryptParameters{32768, 8, 1}));
    const std::string stored = hasher.hash("production password");
    EXPECT_EQ(stored.rfind("scrypt$32768$8$1$", 0), 0U) << stored;
    EXPECT_TRUE(hasher.verify("production password", stored));
    // The same salt and password under cheaper parameters must give another hash: the stored
    // parameters really went into the derivation.
    const std::string cheaper = "scrypt$16$8$1$" + fields(stored)[4] + "$" + fields(stored)[5];
    EXPECT_FALSE(hasher.verify("production password", cheaper));
}

}  // namespace
}  // namespace quorvel::cloud_local
