#include "security/pdf_permissions.h"

#include <cstdio>

namespace quorvel::pdf {

std::string PdfPermissions::toString() const {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(value_));
    const auto flag = [](bool granted) { return granted ? "true" : "false"; };
    return std::string("PdfPermissions(0x") + hex + ": print=" + flag(canPrint()) + " modify=" + flag(canModify()) +
           " copy=" + flag(canCopy()) + " annotate=" + flag(canAnnotate()) + " fill=" + flag(canFillForms()) +
           " access=" + flag(canExtractForAccessibility()) + " assemble=" + flag(canAssemble()) +
           " hq=" + flag(canPrintHighQuality()) + ")";
}

}  // namespace quorvel::pdf
