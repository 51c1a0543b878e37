#include "zip/errors.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel::zip {
namespace {

struct TextFormCase {
    std::string name;
    std::function<void()> raise;
    std::string text;
};

TEST(ZipErrorsTest, TextFormsAndMessages) {
    const std::vector<TextFormCase> cases = {
        {"format", [] { throw ZipFormatException("damaged archive"); }, "ZipFormatException: damaged archive"},
        {"limit", [] { throw ZipLimitException("too many entries"); }, "ZipLimitException(too many entries)"},
        {"unsupported", [] { throw ZipUnsupportedException("method 12"); }, "ZipUnsupportedException: method 12"},
        {"encrypted", [] { throw ZipEncryptedException("wrong password", true); },
         "ZipEncryptedException: wrong password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every class is one ZipException and one std::exception (no ambiguous base).
        try {
            c.raise();
            FAIL() << "nothing thrown";
        } catch (const ZipException& e) {
            EXPECT_EQ(e.what(), c.text);
            EXPECT_NE(c.text.find(e.message()), std::string::npos);
        }
        try {
            c.raise();
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.text);
        }
    }
}

TEST(ZipErrorsTest, ZipFormatExceptionIsAlsoTheGeneralFormatException) {
    try {
        throw ZipFormatException("bad DEFLATE block");
    } catch (const FormatException& e) {
        EXPECT_EQ(e.message(), "bad DEFLATE block");
        EXPECT_STREQ(e.what(), "ZipFormatException: bad DEFLATE block");
    }
    const ZipFormatException error("x");
    EXPECT_EQ(error.message(), "x");
    EXPECT_EQ(FormatException("not JSON").what(), std::string("FormatException: not JSON"));
}

TEST(ZipErrorsTest, OnlyZipFormatExceptionCountsAsFormatError) {
    try {
        throw ZipLimitException("entry too large");
    } catch (const FormatException&) {
        FAIL() << "a limit is not a format error";
    } catch (const ZipException& e) {
        EXPECT_EQ(e.message(), "entry too large");
    }
}

TEST(ZipErrorsTest, EncryptedTellsWrongPasswordFromMissingPassword) {
    EXPECT_TRUE(ZipEncryptedException("wrong password", true).wrongPassword());
    EXPECT_FALSE(ZipEncryptedException("password required", false).wrongPassword());
}

}  // namespace
}  // namespace quorvel::zip
