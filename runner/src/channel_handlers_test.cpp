#include "channel_handlers.h"

#include <gtest/gtest.h>

#include "channels/method_result_functions.h"

namespace quorvel::runner {
namespace {

using channels::EncodableMap;
using channels::EncodableValue;

struct Answer {
    enum class Kind { none, success, error, notImplemented } kind = Kind::none;
    EncodableValue value;
    std::string code;
    std::string message;
};

std::unique_ptr<channels::MethodResult> capture(Answer& answer) {
    return std::make_unique<channels::MethodResultFunctions>(
        [&answer](const EncodableValue& value) {
            answer.kind = Answer::Kind::success;
            answer.value = value;
        },
        [&answer](const std::string& code, const std::string& message, const EncodableValue&) {
            answer.kind = Answer::Kind::error;
            answer.code = code;
            answer.message = message;
        },
        [&answer] { answer.kind = Answer::Kind::notImplemented; });
}

EncodableValue map(std::initializer_list<std::pair<const char*, EncodableValue>> entries) {
    EncodableMap result;
    for (const auto& [key, value] : entries) {
        result[EncodableValue(key)] = value;
    }
    return EncodableValue(std::move(result));
}

class ChannelHandlersTest : public ::testing::Test {
protected:
    std::vector<std::pair<std::string, std::string>> clipboardWrites;
    std::optional<std::string> clipboardHtml;
    std::vector<std::string> opened;
    DesktopServices services{
        [] { return std::vector<std::string>{"Arial", "DejaVu Sans"}; },
        [this](const std::string& html, const std::string& text) {
            clipboardWrites.emplace_back(html, text);
            return true;
        },
        [this] { return clipboardHtml; },
        [this](const std::string& path) {
            opened.push_back(path);
            return false;
        },
        [](const std::string& path) { return path.ends_with(".pdf") ? std::string("Document Viewer") : std::string(); },
    };
};

TEST_F(ChannelHandlersTest, RichClipboard) {
    struct Row {
        const char* name;
        EncodableValue arguments;
        Answer::Kind kind;
        const char* message;
    };
    const Row rows[] = {
        {"both texts", map({{"html", "<b>x</b>"}, {"text", "x"}}), Answer::Kind::success, ""},
        {"empty texts are accepted", map({{"html", ""}, {"text", ""}}), Answer::Kind::success, ""},
        {"text missing", map({{"html", "<b>x</b>"}}), Answer::Kind::error, "html and text required"},
        {"html a number", map({{"html", 3}, {"text", "x"}}), Answer::Kind::error, "html and text required"},
        {"arguments not a map", EncodableValue("x"), Answer::Kind::error, "html and text required"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Answer answer;
        handleRichClipboardCall(services, {"setHtml", row.arguments}, capture(answer));
        EXPECT_EQ(answer.kind, row.kind);
        if (row.kind == Answer::Kind::error) {
            EXPECT_EQ(answer.code, "args");
            EXPECT_EQ(answer.message, row.message);
        } else {
            EXPECT_EQ(answer.value, EncodableValue(true));
        }
    }
    EXPECT_EQ(clipboardWrites.size(), 2u);

    Answer none;
    handleRichClipboardCall(services, {"getHtml", {}}, capture(none));
    EXPECT_EQ(none.kind, Answer::Kind::success);
    EXPECT_TRUE(none.value.isNull());

    clipboardHtml = "Version:0.9\r\n";
    Answer some;
    handleRichClipboardCall(services, {"getHtml", {}}, capture(some));
    EXPECT_EQ(some.value, EncodableValue("Version:0.9\r\n"));

    Answer unknown;
    handleRichClipboardCall(services, {"setRtf", {}}, capture(unknown));
    EXPECT_EQ(unknown.kind, Answer::Kind::notImplemented);
}

TEST_F(ChannelHandlersTest, FileOps) {
    struct Row {
        const char* name;
        const char* method;
        EncodableValue arguments;
        Answer::Kind kind;
        EncodableValue value;
    };
    const Row rows[] = {
        {"default app found", "defaultApp", map({{"path", "/a/b.pdf"}}), Answer::Kind::success,
         EncodableValue("Document Viewer")},
        {"no default app", "defaultApp", map({{"path", "/a/b"}}), Answer::Kind::success, EncodableValue()},
        {"empty path", "defaultApp", map({{"path", ""}}), Answer::Kind::error, {}},
        {"number path", "openWithDialog", map({{"path", 7}}), Answer::Kind::error, {}},
        {"chooser cancelled", "openWithDialog", map({{"path", "/a/b.pdf"}}), Answer::Kind::success,
         EncodableValue(false)},
        {"unknown method", "reveal", map({{"path", "/a"}}), Answer::Kind::notImplemented, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Answer answer;
        handleFileOpsCall(services, {row.method, row.arguments}, capture(answer));
        EXPECT_EQ(answer.kind, row.kind);
        if (row.kind == Answer::Kind::error) {
            EXPECT_EQ(answer.code, "args");
            EXPECT_EQ(answer.message, "path required");
        } else if (row.kind == Answer::Kind::success) {
            EXPECT_EQ(answer.value, row.value);
        }
    }
    EXPECT_EQ(opened, std::vector<std::string>{"/a/b.pdf"});
}

TEST_F(ChannelHandlersTest, Fonts) {
    Answer answer;
    handleFontsCall(services, {"availableFamilies", EncodableValue(1)}, capture(answer));
    EXPECT_EQ(answer.value, EncodableValue(channels::EncodableList{EncodableValue("Arial"), EncodableValue("DejaVu Sans")}));
    Answer unknown;
    handleFontsCall(services, {"reload", {}}, capture(unknown));
    EXPECT_EQ(unknown.kind, Answer::Kind::notImplemented);
}

}  // namespace
}  // namespace quorvel::runner
