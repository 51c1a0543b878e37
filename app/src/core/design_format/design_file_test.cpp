#include "core/design_format/design_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/design_format/design_file_format_exception.h"

namespace quorvel::design_format {
namespace {

using Json = nlohmann::ordered_json;

const std::string kHashA(64, 'a');
const std::string kHashB = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

Json asset(const std::string& hash, const std::string& type = "image/png", Json size = 100) {
    return Json{{"sha256", hash}, {"contentType", type}, {"size", size}};
}

Json validFile() {
    return Json{{"format", "quorvel.design"},
                {"formatVersion", 1},
                {"design", {{"schemaVersion", 3}, {"pages", Json::array()}}}};
}

// A file of exactly `size` bytes: a valid file padded with blanks after the object.
std::string fileOfSize(std::size_t size) {
    std::string text = validFile().dump();
    text.append(size - text.size(), ' ');
    return text;
}

std::string problemOf(std::string_view text) {
    const auto problem = designFileProblem(bytesOf(text));
    return problem ? *problem : "ok";
}


TEST(DesignFile, ChecksTheFileInOrderWithFixedMessages) {
    struct Case {
        const char* name;
        std::string text;
        std::string_view expected;
    };
    auto with = [](const char* key, Json value) {
        Json json = validFile();
        json[key] = std::move(value);
        return json.dump();
    };
    auto withAssets = [&](Json assets) { return with("assets", std::move(assets)); };
    Json without = validFile();
    without.erase("formatVersion");
    Json deep = Json::array();
    for (std::size_t i = 0; i < kMaxDesignJsonDepth; ++i) {
        deep = Json::array({deep});
    }
    Json manyAssets = Json::array();
    for (int i = 0; i < 501; ++i) {
        manyAssets.push_back(asset(kHashA));
    }

    const Case cases[] = {
        {"empty", "", kDesignFileEmpty},
        {"one byte over 8 MiB", fileOfSize(kMaxDesignFileBytes + 1), kDesignFileTooLarge},
        {"broken UTF-8", "{\"format\":\"\xC3\"}", kDesignFileNotUtf8},
        {"surrogate in UTF-8", "\"\xED\xA0\x80\"", kDesignFileNotUtf8},
        {"oversized after UTF-8", "{\"a\":1} x", kDesignFileNotJson},
        {"two values", "{} {}", kDesignFileNotJson},
        {"nested too deep", with("extra", deep), kDesignFileNotJson},
        {"array", "[1]", kDesignFileNotObject},
        {"wrong format", with("format", "quorvel.sheet"), kDesignFileNotQuorvel},
        {"format missing", "{\"formatVersion\":1}", kDesignFileNotQuorvel},
        {"version as text", with("formatVersion", "1"), kDesignFileNoVersion},
        {"version zero", with("formatVersion", 0), kDesignFileNoVersion},
        {"version as float", with("formatVersion", 1.0), kDesignFileNoVersion},
        {"version missing", without.dump(), kDesignFileNoVersion},
        {"design not an object", with("design", Json::array()), kDesignFileNoDesign},
        {"schema version as text", with("design", {{"schemaVersion", "3"}}), kDesignFileNoDesign},
        {"assets an object", withAssets(Json::object()), kDesignFileBadAssetList},
        {"asset not an object", withAssets(Json::array({asset(kHashA), "x"})), kDesignFileBadAssetList},
        {"501 equal assets", withAssets(manyAssets), kDesignFileBadAssetList},
        {"size zero", withAssets(Json::array({asset(kHashA, "image/png", 0)})), kDesignFileBadAsset},
        {"size over 25 MiB", withAssets(Json::array({asset(kHashA, "image/png", 26214401)})), kDesignFileBadAsset},
        {"size as float", withAssets(Json::array({asset(kHashA, "image/png", 5.0)})), kDesignFileBadAsset},
        {"svg", withAssets(Json::array({asset(kHashA, "image/svg+xml")})), kDesignFileBadAsset},
        {"upper-case hash", withAssets(Json::array({asset(std::string(64, 'A'))})), kDesignFileBadAsset},
        {"short hash", withAssets(Json::array({asset(std::string(63, 'a'))})), kDesignFileBadAsset},
        {"bad entry before a non-object", withAssets(Json::array({asset(kHashA, "image/bmp"), 5})), kDesignFileBadAsset},
        {"exactly 8 MiB", fileOfSize(kMaxDesignFileBytes), "ok"},
        {"largest picture", withAssets(Json::array({asset(kHashA, "image/gif", 26214400)})), "ok"},
        {"later version", with("formatVersion", 7), "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(problemOf(c.text), c.expected);
    }
}

TEST(DesignFile, FromJsonRunsTheChecksFromTheObjectOn) {
    try {
        DesignFile::fromJson(Json("text"));
        FAIL() << "read a text as a design";
    } catch (const DesignFileFormatException& e) {
        EXPECT_EQ(e.message(), kDesignFileNotObject);
    }
    EXPECT_EQ(DesignFile::fromJson(validFile()).formatVersion(), 1);
}

TEST(DesignFile, KeepsTheFirstOfDuplicatePictures) {
    Json json = validFile();
    json["assets"] = {asset(kHashA, "image/png", 10), asset(kHashB, "image/webp", 20),
                      asset(kHashA, "image/jpeg", 30)};
    const DesignFile file = DesignFile::decode(json.dump());
    EXPECT_EQ(file.assets(), (std::vector<DesignFileAsset>{{kHashA, "image/png", 10}, {kHashB, "image/webp", 20}}));
}

TEST(DesignFile, WritesMembersInOrderAndAssetsOnlyWhenThereAreAny) {
    const std::string source =
        R"({"format":"quorvel.design","formatVersion":1,"design":{"schemaVersion":2,"title":"Poster","pages":[]}})";
    const DesignFile file = DesignFile::decode(source);
    EXPECT_TRUE(file.assets().empty());
    const std::vector<std::uint8_t> encoded = file.encode();
    EXPECT_EQ(std::string(encoded.begin(), encoded.end()), source);

    const DesignFile withPicture(file.design(), {{kHashB, "image/png", 5}}, 1);
    const std::vector<std::uint8_t> bytes = withPicture.encode();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              R"({"format":"quorvel.design","formatVersion":1,"design":{"schemaVersion":2,"title":"Poster","pages":[]},)"
              R"("assets":[{"sha256":")" +
                  kHashB + R"(","contentType":"image/png","size":5}]})");
    EXPECT_EQ(DesignFile::decode(bytes).assets(), withPicture.assets());
}

TEST(DesignFile, KeepsNonAsciiTextThroughARoundTrip) {
    Json json = validFile();
    json["design"]["title"] = "Plakát – 夏";
    const DesignFile file = DesignFile::decode(json.dump());
    EXPECT_EQ(DesignFile::decode(file.encode()).design()["title"], "Plakát – 夏");
}

}  // namespace
}  // namespace quorvel::design_format
