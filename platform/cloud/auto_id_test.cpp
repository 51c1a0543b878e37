#include "cloud/auto_id.h"

#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

// The port headers, compiled here so that a broken one fails the build.
#include "cloud/auth_port.h"
#include "cloud/callable_port.h"
#include "cloud/document_database.h"
#include "cloud/storage_port.h"

namespace quorvel::cloud {
namespace {

// Hands out the given bytes in a cycle.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    void fill(std::span<std::uint8_t> out) override {
        for (auto& byte : out) {
            byte = bytes_[next_++ % bytes_.size()];
        }
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t next_ = 0;
};

TEST(AutoId, TwentyCharactersOfTheAlphabet) {
    SystemRandomSource random;
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = autoId(random);
        ASSERT_EQ(id.size(), kAutoIdLength);
        EXPECT_TRUE(std::all_of(id.begin(), id.end(),
                                [](char c) { return kAutoIdAlphabet.find(c) != std::string_view::npos; }))
            << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200U);
}

TEST(AutoId, DropsBytesThatWouldBiasTheAlphabet) {
    // 248..255 would map onto the first letters again; they must be skipped, not folded.
    ScriptedRandom random({255, 248, 0, 61, 247});
    EXPECT_EQ(autoId(random), "A99A99A99A99A99A99A9");
}

}  // namespace
}  // namespace quorvel::cloud
