#include "core/policy/policy_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace quorvel::policy {
namespace {

using ::testing::HasSubstr;

std::string nested(std::size_t depth) {
    // An object whose "a" holds depth - 1 nested arrays.
    return "{\"a\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

TEST(PolicyFileParseTest, MapsEveryJsonTypeAndKeepsTheFileOrder) {
    const PolicyValues values = parsePolicyFile(R"({
        "UpdateChannel": "beta",
        "AutoUpdate": 1,
        "AIFeatures": false,
        "AllowedSignInDomains": ["a.com", 2, [true], {"x": 1}, null],
        "Fraction": 1.0,
        "Nothing": null,
        "Object": {"AIFeatures": false},
        "Negative": -3,
        "Huge": 18446744073709551615,
        "Largest": 9223372036854775807
    })");
    const PolicyValues expected{
        {"UpdateChannel", PolicyValue::text("beta")},
        {"AutoUpdate", PolicyValue::integer(1)},
        {"AIFeatures", PolicyValue::boolean(false)},
        {"AllowedSignInDomains",
         PolicyValue::list({PolicyValue::text("a.com"), PolicyValue::integer(2),
                            PolicyValue::list({PolicyValue::boolean(true)}), PolicyValue::unsupported("object"),
                            PolicyValue::unsupported("null")})},
        {"Fraction", PolicyValue::unsupported("float")},
        {"Nothing", PolicyValue::unsupported("null")},
        {"Object", PolicyValue::unsupported("object")},
        {"Negative", PolicyValue::integer(-3)},
        {"Huge", PolicyValue::unsupported("integer beyond 64 bits")},
        {"Largest", PolicyValue::integer(9223372036854775807)},
    };
    EXPECT_EQ(values, expected);
}

TEST(PolicyFileParseTest, RepeatedNamesAreKeptInOrder) {
    const PolicyValues values = parsePolicyFile(R"({"AIFeatures": 0, "AIFeatures": 1})");
    EXPECT_EQ(values, (PolicyValues{{"AIFeatures", PolicyValue::integer(0)}, {"AIFeatures", PolicyValue::integer(1)}}));
}

TEST(PolicyFileParseTest, RefusesWhatIsNotOneObject) {
    const struct {
        const char* name;
        std::string text;
    } rows[] = {
        {"empty", ""},
        {"blank", "  \n"},
        {"not JSON", "AIFeatures=0"},
        {"array", "[{\"AIFeatures\": 0}]"},
        {"text", "\"AIFeatures\""},
        {"number", "1"},
        {"null", "null"},
        {"trailing text", "{} {}"},
        {"unclosed", "{\"AIFeatures\": 0"},
        {"bad UTF-8", "{\"AIFeatures\": \"\xC3\x28\"}"},
        {"comment", "{/* no */}"},
        {"too deep", nested(kMaxPolicyJsonDepth + 1)},
    };
    for (const auto& row : rows) {
        EXPECT_THROW(parsePolicyFile(row.text), PolicyFileError) << row.name;
    }
}

TEST(PolicyFileParseTest, AcceptsTheDeepestAllowedNesting) {
    const PolicyValues values = parsePolicyFile(nested(kMaxPolicyJsonDepth));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].second.kind(), PolicyValue::Kind::list);
    EXPECT_TRUE(parsePolicyFile("\xEF\xBB\xBF{}").empty()) << "a byte order mark is allowed";
}

class PolicyFileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quorvel-policy-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path folder_;
};

TEST_F(PolicyFileReadTest, MissingFileOrFolderIsNoPolicy) {
    EXPECT_EQ(readPolicyFile(folder_ / "policy.json"), std::nullopt);
    EXPECT_EQ(readPolicyFile(folder_ / "no-folder" / "policy.json"), std::nullopt);
    // A file where a folder of the path should be.
    const std::filesystem::path file = write("quorvel", "{}");
    EXPECT_EQ(readPolicyFile(file / "policy.json"), std::nullopt);
}

TEST_F(PolicyFileReadTest, ReadsTheValuesOfAFile) {
    const std::filesystem::path path = write("policy.json", R"({"CloudFeatures": "off"})");
    EXPECT_EQ(readPolicyFile(path), (PolicyValues{{"CloudFeatures", PolicyValue::text("off")}}));
}

TEST_F(PolicyFileReadTest, FileThatExistsButCannotBeUsedIsAReadFailure) {
    std::filesystem::create_directories(folder_ / "folder.json");
    const std::filesystem::path fifo = folder_ / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path tooLarge =
        write("large.json", "{\"a\": \"" + std::string(kMaxPolicyFileBytes, 'x') + "\"}");
    const std::filesystem::path array = write("array.json", "[]");

    try {
        readPolicyFile(folder_ / "folder.json");
        ADD_FAILURE() << "a folder was read";
    } catch (const PolicyFileError& error) {
        EXPECT_THAT(error.what(), HasSubstr("folder.json could not be read: not a regular file"));
    }
    // A pipe is refused without waiting for a writer.
    EXPECT_THROW(readPolicyFile(fifo), PolicyFileError);
    EXPECT_THROW(readPolicyFile(tooLarge), PolicyFileError);
    try {
        readPolicyFile(array);
        ADD_FAILURE() << "an array was read";
    } catch (const PolicyFileError& error) {
        EXPECT_THAT(error.what(), HasSubstr("does not hold a JSON object"));
    }
}

TEST_F(PolicyFileReadTest, FileWithoutReadPermissionIsAReadFailure) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    const std::filesystem::path path = write("policy.json", "{}");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    EXPECT_THROW(readPolicyFile(path), PolicyFileError);
}

TEST_F(PolicyFileReadTest, HiveChoosesTheMachineOrTheUserFile) {
    PolicyFilePaths paths;
    paths.machine = write("machine.json", R"({"AIFeatures": 0})");
    paths.user = write("user.json", R"({"AIFeatures": 1})");
    EXPECT_EQ(readPolicyHive(true, paths), (PolicyValues{{"AIFeatures", PolicyValue::integer(0)}}));
    EXPECT_EQ(readPolicyHive(false, paths), (PolicyValues{{"AIFeatures", PolicyValue::integer(1)}}));
    paths.user.reset();
    EXPECT_EQ(readPolicyHive(false, paths), std::nullopt);
}

// Sets environment variables for one test and puts them back.
class ScopedEnvironment {
public:
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    void set(const std::string& name, const char* value) {
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value != nullptr) {
            ::setenv(name.c_str(), value, 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(PolicyFilePathsTest, UserFileFollowsTheXdgConfigFolder) {
    ScopedEnvironment environment;
    environment.set("HOME", "/home/anna");

    environment.set("XDG_CONFIG_HOME", "/srv/config");
    PolicyFilePaths paths = PolicyFilePaths::standard();
    EXPECT_EQ(paths.machine, "/etc/quorvel/policy.json");
    EXPECT_EQ(paths.user, std::filesystem::path("/srv/config/quorvel/policy.json"));

    // Relative and empty values are ignored, as the XDG base directory rules say.
    for (const char* ignored : {"config", ""}) {
        environment.set("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(PolicyFilePaths::standard().user, std::filesystem::path("/home/anna/.config/quorvel/policy.json"))
            << ignored;
    }
    environment.set("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(PolicyFilePaths::standard().user, std::filesystem::path("/home/anna/.config/quorvel/policy.json"));
}

}  // namespace
}  // namespace quorvel::policy
