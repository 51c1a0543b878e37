#include "cos/pdf_errors.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zip/errors.h"

namespace quorvel::pdf {
namespace {

TEST(PdfErrorsTest, TextFormsNameTheTypeAndTheOffset) {
    struct Row {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"cos without offset", CosFormatException("no document catalog").what(),
         "CosFormatException: no document catalog"},
        {"cos with offset", CosFormatException("unexpected delimiter", 17).what(),
         "CosFormatException: unexpected delimiter at byte 17"},
        {"pdf format", PdfFormatException("bad", 0).what(), "PdfFormatException: bad at byte 0"},
        {"crypto", PdfCryptoException("short key").what(), "PdfCryptoException: short key"},
        {"unsupported", PdfUnsupportedEncryptionException("x").what(), "PdfUnsupportedEncryptionException: x"},
        {"password", PdfPasswordException("incorrect password").what(), "PdfPasswordException: incorrect password"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.text, row.expected) << row.name;
    }
}

TEST(PdfErrorsTest, FormatFamilyIsCaughtAsCosFormatException) {
    auto catches = [](auto thrower) {
        try {
            thrower();
        } catch (const CosFormatException& e) {
            return e.message();
        } catch (...) {
        }
        return std::string("not caught");
    };
    EXPECT_EQ(catches([] { throw PdfFormatException("a"); }), "a");
    EXPECT_EQ(catches([] { throw PdfCryptoException("b"); }), "b");
    EXPECT_EQ(catches([] { throw PdfUnsupportedEncryptionException("c"); }), "c");
    EXPECT_EQ(catches([] { throw PdfPasswordException("d"); }), "not caught");
}

TEST(PdfErrorsTest, FailureKindNamesAreStable) {
    struct Row {
        const char* name;
        std::exception_ptr failure;
        const char* kind;
    };
    const std::vector<Row> rows = {
        {"out_of_range", std::make_exception_ptr(std::out_of_range("i")), "RangeError"},
        {"length_error", std::make_exception_ptr(std::length_error("n")), "RangeError"},
        {"invalid_argument", std::make_exception_ptr(std::invalid_argument("a")), "ArgumentError"},
        {"logic_error", std::make_exception_ptr(std::logic_error("s")), "StateError"},
        {"bad_alloc", std::make_exception_ptr(std::bad_alloc()), "OutOfMemoryError"},
        {"runtime_error", std::make_exception_ptr(std::runtime_error("r")), "Exception"},
        {"zip format", std::make_exception_ptr(zip::ZipFormatException("z")), "FormatException"},
        {"system format", std::make_exception_ptr(FormatException("f")), "FormatException"},
        {"zip limit", std::make_exception_ptr(zip::ZipLimitException("l")), "ZipException"},
        {"engine", std::make_exception_ptr(PdfCryptoException("c")), "PdfCryptoException"},
        {"non-exception", std::make_exception_ptr(42), "Exception"},
        {"none", std::exception_ptr(), "Exception"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(failureKindName(row.failure), row.kind) << row.name;
    }
}

}  // namespace
}  // namespace quorvel::pdf
