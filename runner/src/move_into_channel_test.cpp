#include "move_into_channel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channels/method_result_functions.h"

namespace quorvel::runner {
namespace {

using channels::EncodableList;
using channels::EncodableMap;
using channels::EncodableValue;

class MoveIntoChannelTest : public ::testing::Test {
protected:
    // The answer as text: "success [...]", "error code: message" or "not implemented".
    std::string call(const std::string& method, EncodableValue arguments) {
        std::string answer = "no answer";
        handleMoveIntoCall(
            [this](const std::string& path) {
                moved_.push_back(path);
                if (path == "/tmp/held") {
                    return trash::TrashResult{false, "refused"};
                }
                return trash::TrashResult{true, ""};
            },
            channels::MethodCall{method, std::move(arguments)},
            std::make_unique<channels::MethodResultFunctions>(
                [&answer](const EncodableValue& value) { answer = "success " + value.toDebugString(); },
                [&answer](const std::string& code, const std::string& message, const EncodableValue& details) {
                    answer = "error " + code + ": " + message + (details.isNull() ? "" : " with details");
                },
                [&answer] { answer = "not implemented"; }));
        return answer;
    }

    static EncodableValue paths(EncodableList items) {
        return EncodableValue(EncodableMap{{EncodableValue("paths"), EncodableValue(std::move(items))}});
    }

    std::vector<std::string> moved_;
};

TEST_F(MoveIntoChannelTest, OneEntryPerItemInOrder) {
    const std::string answer = call("trashItems", paths({EncodableValue("/tmp/a"), EncodableValue(7),
                                                         EncodableValue("/tmp/held"), EncodableValue(""),
                                                         EncodableValue(std::string("/tmp/n\0ul", 9)),
                                                         EncodableValue("/tmp/\xC3\x28")}));

    EXPECT_EQ(answer,
              R"(success [{"path": "/tmp/a", "trashed": true}, {"code": "invalid_path", "path": "", "trashed": false}, )"
              R"({"code": "refused", "path": "/tmp/held", "trashed": false}, )"
              R"({"code": "invalid_path", "path": "", "trashed": false}, )"
              "{\"code\": \"invalid_path\", \"path\": \"/tmp/n\\u0000ul\", \"trashed\": false}, "
              "{\"code\": \"invalid_path\", \"path\": \"/tmp/\xC3\x28\", \"trashed\": false}]");
    EXPECT_EQ(moved_, (std::vector<std::string>{"/tmp/a", "/tmp/held"}));
}

TEST_F(MoveIntoChannelTest, MalformedRequestsMoveNothing) {
    const std::string args = "error args: paths must be a list of at most 256 strings";
    EncodableList tooMany(257, EncodableValue("/tmp/x"));
    EncodableList most(256, EncodableValue("/tmp/x"));

    EXPECT_EQ(call("trashItems", EncodableValue()), args);
    EXPECT_EQ(call("trashItems", EncodableValue(EncodableList{EncodableValue("/tmp/x")})), args);
    EXPECT_EQ(call("trashItems", EncodableValue(EncodableMap{})), args);
    EXPECT_EQ(call("trashItems", EncodableValue(EncodableMap{{EncodableValue("paths"), EncodableValue("/tmp/x")}})),
              args);
    EXPECT_EQ(call("trashItems", paths(tooMany)), args);
    EXPECT_TRUE(moved_.empty());

    EXPECT_EQ(call("trashItems", paths({})), "success []");
    EXPECT_EQ(call("trashItems", paths(most)).substr(0, 8), "success ");
    EXPECT_EQ(moved_.size(), 256u);
}

TEST_F(MoveIntoChannelTest, OtherMethodsAreNotImplemented) {
    EXPECT_EQ(call("deleteItems", paths({EncodableValue("/tmp/a")})), "not implemented");
    EXPECT_TRUE(moved_.empty());
}

}  // namespace
}  // namespace quorvel::runner
