#include "core/design_format/design_asset_refs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::design_format {
namespace {

using Json = nlohmann::ordered_json;

const std::string kHash = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string kOther(64, 'e');

TEST(DesignAssetRefs, ParsesOnlyReferencesWithAValidHash) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> hash;
    };
    std::string upper = kHash;
    upper[10] = 'A';
    const Case cases[] = {
        {"valid", "docasset:" + kHash, kHash},
        {"63 digits", "docasset:" + kHash.substr(1), std::nullopt},
        {"65 digits", "docasset:" + kHash + "0", std::nullopt},
        {"upper-case digit", "docasset:" + upper, std::nullopt},
        {"other prefix", "asset:" + kHash, std::nullopt},
        {"bare hash", kHash, std::nullopt},
        {"prefix in capitals", "DOCASSET:" + kHash, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(designAssetHashOf(c.text), c.hash);
    }
    EXPECT_EQ(designAssetRef(kHash), "docasset:" + kHash);
    EXPECT_TRUE(isDesignAssetHash(kHash));
    EXPECT_FALSE(isDesignAssetHash(std::nullopt));
    EXPECT_FALSE(isDesignAssetHash("g" + kHash.substr(1)));
}

TEST(DesignAssetRefs, CollectsEachReferencedHashOnceInOrder) {
    const Json design = Json::parse(R"({
        "pages": [
            {"layers": [{"kind": "image", "src": "docasset:)" + kOther + R"("},
                        {"kind": "image", "src": "docasset:)" + kHash + R"("}]},
            {"background": ["docasset:)" + kOther + R"(", 5, null, true]}
        ],
        "docasset:)" + std::string(64, 'f') + R"(": "used as a key only",
        "cover": "docasset:)" + kHash + R"("
    })");
    EXPECT_EQ(designAssetRefs(design), (std::vector<std::string>{kOther, kHash}));
    EXPECT_EQ(designAssetRefs(Json::array({"docasset:" + kHash})), std::vector<std::string>{kHash});
    EXPECT_TRUE(designAssetRefs(Json("docasset:" + kHash)).empty());
}

TEST(DesignAssetRefs, WalksDeepNestingWithoutRecursion) {
    Json value = "docasset:" + kHash;
    for (int i = 0; i < 100000; ++i) {
        Json wrapper = Json::array();
        wrapper.push_back(std::move(value));
        value = std::move(wrapper);
    }
    EXPECT_EQ(designAssetRefs(value), std::vector<std::string>{kHash});
}

}  // namespace
}  // namespace quorvel::design_format
