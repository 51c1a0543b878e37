#include "shared/errors/error_text.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

TEST(ErrorTextTest, TextFormOfAnyThrownValue) {
    EXPECT_EQ(errorTextOf(std::exception_ptr()), "");
    EXPECT_EQ(errorTextOf(std::make_exception_ptr(std::runtime_error("disk on fire"))), "disk on fire");
    EXPECT_EQ(errorTextOf(std::make_exception_ptr(std::string("plain text"))), "plain text");
    EXPECT_EQ(errorTextOf(std::make_exception_ptr("c text")), "c text");
    EXPECT_EQ(errorTextOf(std::make_exception_ptr(7)), "");
}

TEST(ErrorTextTest, CleaningStripsMachinePrefixesOnceEach) {
    const std::vector<TextCase> cases = {
        {"  [cloud_firestore/not-found] The document is gone. ", "The document is gone."},
        {"[cloud_functions/error-42] The code has digits.", "[cloud_functions/error-42] The code has digits."},
        {"FormatException: Unexpected character", "Unexpected character"},
        {"_InternalError: hidden", "hidden"},
        {"PdfError (page 3, object 12): Missing xref", "Missing xref"},
        {"Error: Enter at least 2 characters.", "Enter at least 2 characters."},
        {"ExceptionHandler: not a type name", "ExceptionHandler: not a type name"},
        {"Bad state: No element", "No element"},
        {"Invalid argument(s): Value must be positive", "Value must be positive"},
        {"Invalid argument: Value must be positive", "Value must be positive"},
        {"Unsupported operation: Cannot add to a fixed-length list", "Cannot add to a fixed-length list"},
        {"Concurrent modification during iteration: list", "list"},
        {"[cloud_firestore/aborted] StateError: Bad state: Too late.", "Too late."},
        {"Bad state: Bad state: twice", "Bad state: twice"},
        {"First line\nSecond line", "First line"},
        {"  padded line  \n second", "padded line"},
        {"", ""},
        {" \t\u00a0\u3000", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cleanErrorText(c.input), c.expected) << c.input;
    }
}

TEST(ErrorTextTest, MachineText) {
    struct Case {
        std::string text;
        bool machine;
    };
    const std::vector<Case> cases = {
        {"", true},
        {"ab", true},
        {"Ok!", false},
        {"NOT_FOUND", true},
        {"E42", true},
        {"not-found", true},
        {"quota_exceeded_2", true},
        {"notfound", false},
        {"#0 main", true},
        {"see package:quorvel/app.dart", true},
        {"at render (view.cpp:120)", true},
        {"std::bad_alloc", true},
        {"Instance of 'Widget'", true},
        {"404: 500", true},
        {"ERROR 500: SERVER DOWN", true},
        {"Файл повреждён", false},
        {"ファイルが壊れています", false},
        {"ملف تالف", false},
        {"The file is damaged.", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isMachineText(c.text), c.machine) << c.text;
    }
}

TEST(ErrorTextTest, UninitialisedBackendMarkers) {
    EXPECT_TRUE(namesUninitialisedBackend("No Firebase App '[DEFAULT]' has been created"));
    EXPECT_TRUE(namesUninitialisedBackend("call Firebase.initializeApp() first"));
    EXPECT_FALSE(namesUninitialisedBackend("The app is not ready"));
}

TEST(ErrorTextTest, ClippingCutsAtAWordBreak) {
    const auto withBlankAt = [](std::size_t index, std::size_t length) {
        std::string text(length, 'x');
        text[index] = ' ';
        return text;
    };
    const std::vector<TextCase> cases = {
        {std::string(160, 'a'), std::string(160, 'a')},
        {std::string(161, 'a'), std::string(159, 'a') + "…"},
        {withBlankAt(120, 300), std::string(120, 'x') + "…"},
        {withBlankAt(159, 300), std::string(159, 'x') + "…"},
        {withBlankAt(160, 300), std::string(159, 'x') + "…"},
        {withBlankAt(41, 300), std::string(41, 'x') + "…"},
        {withBlankAt(40, 300), std::string(40, 'x') + " " + std::string(118, 'x') + "…"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clipErrorText(c.input), c.expected) << c.input.size();
    }
}

TEST(ErrorTextTest, ClippingCountsUtf16UnitsAndKeepsSurrogatePairsWhole) {
    // 80 characters outside the BMP are 160 UTF-16 units: unchanged.
    std::string emoji;
    for (int i = 0; i < 80; ++i) {
        emoji += "😀";
    }
    EXPECT_EQ(clipErrorText(emoji), emoji);
    // One more: cutting at 159 units would split a pair, so 79 characters remain.
    const std::string longer = emoji + "😀";
    EXPECT_EQ(clipErrorText(longer), emoji.substr(0, 79 * 4) + "…");
}

TEST(ErrorTextTest, TrimRemovesUnicodeWhiteSpace) {
    EXPECT_EQ(trimText("\u00a0\u2028 text \ufeff\r\n"), "text");
    EXPECT_EQ(trimText("inner  space"), "inner  space");
}

}  // namespace
}  // namespace quorvel
