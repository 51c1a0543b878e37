#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace quorvel::pdf {

// The user access permissions of an encrypted file: the /P value, whose bits are numbered from 1
// (the low bit). Bits that are set grant the operation.
class PdfPermissions {
public:
    static constexpr int kPrint = 3;
    static constexpr int kModify = 4;
    static constexpr int kCopy = 5;
    static constexpr int kAnnotate = 6;
    static constexpr int kFillForms = 9;
    static constexpr int kExtractForAccessibility = 10;
    static constexpr int kAssemble = 11;
    static constexpr int kPrintHighQuality = 12;

    // Every permission granted (the value written when nothing is restricted).
    constexpr PdfPermissions() = default;
    // The low 32 bits of p, read as written in the file (signed or unsigned forms alike).
    constexpr explicit PdfPermissions(std::int64_t p) : value_(static_cast<std::uint32_t>(p)) {}

    // Bits that carry no permission and are always set: everything outside bits 1-6 and 9-12.
    static constexpr std::uint32_t kReservedBits = ~std::uint32_t{0xF3F};

    // The value with exactly the granted permissions (bits 1 and 2 clear, reserved bits set);
    // always negative as a signed value.
    static constexpr PdfPermissions fromFlags(bool print, bool modify, bool copy, bool annotate, bool fillForms,
                                              bool extractForAccessibility, bool assemble, bool printHighQuality) {
        return PdfPermissions(static_cast<std::int32_t>(kReservedBits))
            .with(kPrint, print)
            .with(kModify, modify)
            .with(kCopy, copy)
            .with(kAnnotate, annotate)
            .with(kFillForms, fillForms)
            .with(kExtractForAccessibility, extractForAccessibility)
            .with(kAssemble, assemble)
            .with(kPrintHighQuality, printHighQuality);
    }

    // The 32-bit value as a signed integer, the form files carry.
    constexpr std::int32_t value() const { return static_cast<std::int32_t>(value_); }
    constexpr std::uint32_t bits() const { return value_; }
    // The /P value (the same as value()).
    constexpr std::int32_t flags() const { return value(); }

    // Bit 1..32; other numbers are never set.
    constexpr bool has(int bit) const {
        return bit >= 1 && bit <= 32 && ((value_ >> (bit - 1)) & 1U) != 0;
    }

    constexpr bool canPrint() const { return has(kPrint); }
    constexpr bool canModify() const { return has(kModify); }
    constexpr bool canCopy() const { return has(kCopy); }
    constexpr bool canAnnotate() const { return has(kAnnotate); }
    constexpr bool canFillForms() const { return has(kFillForms); }
    constexpr bool canExtractForAccessibility() const { return has(kExtractForAccessibility); }
    constexpr bool canAssemble() const { return has(kAssemble); }
    constexpr bool canPrintHighQuality() const { return has(kPrintHighQuality); }

    // A copy with one bit set or cleared.
    constexpr PdfPermissions with(int bit, bool granted) const {
        if (bit < 1 || bit > 32) {
            return *this;
        }
        const std::uint32_t mask = 1U << (bit - 1);
        PdfPermissions out = *this;
        out.value_ = granted ? (value_ | mask) : (value_ & ~mask);
        return out;
    }

    // "PdfPermissions(0x" + lower-case hex of the 32 bits + ": print=true modify=false ...)".
    std::string toString() const;

    friend constexpr bool operator==(PdfPermissions, PdfPermissions) = default;

private:
    std::uint32_t value_ = 0xFFFFFFFFU;
};

}  // namespace quorvel::pdf

// The 32 bits as an unsigned number.
template <>
struct std::hash<quorvel::pdf::PdfPermissions> {
    std::size_t operator()(quorvel::pdf::PdfPermissions permissions) const noexcept { return permissions.bits(); }
};
