#include "core/text/bidi_class.h"

namespace quorvel::text {

namespace {

constexpr bool within(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

BidiClass asciiClass(char32_t c) {
    if (within(c, '0', '9')) {
        return BidiClass::en;
    }
    if (within(c, 'A', 'Z') || within(c, 'a', 'z')) {
        return BidiClass::l;
    }
    if (within(c, 9, 13) || c == 32) {
        return BidiClass::ws;
    }
    switch (c) {
        case '#':
        case '$':
        case '%':
            return BidiClass::et;
        case '+':
        case '-':
            return BidiClass::es;
        case ',':
        case '.':
        case '/':
        case ':':
            return BidiClass::cs;
        default:
            return BidiClass::on;
    }
}

BidiClass latinAndBeyondClass(char32_t c) {
    if (c == 160) {
        return BidiClass::ws;
    }
    if (within(c, 162, 165) || c == 176 || c == 177) {
        return BidiClass::et;
    }
    if (c == 170 || c == 181 || c == 186) {
        return BidiClass::l;
    }
    if (c < 192 || c == 215 || c == 247) {
        return BidiClass::on;
    }
    return BidiClass::l;
}

BidiClass arabicClass(char32_t c) {
    if (within(c, 1536, 1541)) {
        return BidiClass::on;
    }
    if (c == 1548) {
        return BidiClass::cs;
    }
    if (within(c, 1632, 1641) || c == 1643 || c == 1644) {
        return BidiClass::an;
    }
    if (c == 1642) {
        return BidiClass::et;
    }
    if (within(c, 1776, 1785)) {
        return BidiClass::en;
    }
    return BidiClass::r;
}

BidiClass upperClass(char32_t c) {
    if (within(c, 64285, 65023) || within(c, 65136, 65276)) {
        return BidiClass::r;
    }
    if (within(c, 8192, 8202) || c == 8232 || c == 8233 || c == 12288) {
        return BidiClass::ws;
    }
    if (c == 8206) {
        return BidiClass::l;
    }
    if (c == 8207) {
        return BidiClass::r;
    }
    if (within(c, 8352, 8399)) {
        return BidiClass::et;
    }
    if (within(c, 65296, 65305)) {
        return BidiClass::en;
    }
    if (c == 8240 || c == 8241) {
        return BidiClass::et;
    }
    if (within(c, 8208, 11263) || within(c, 12289, 12292) || within(c, 65040, 65135) || within(c, 65280, 65295)) {
        return BidiClass::on;
    }
    if (within(c, 67584, 69631) || within(c, 124928, 126975)) {
        return BidiClass::r;
    }
    if (within(c, 126976, 130047)) {
        return BidiClass::on;
    }
    return BidiClass::l;
}

}  // namespace

std::string_view toString(BidiClass bidiClass) {
    switch (bidiClass) {
        case BidiClass::l:
            return "BidiClass.l";
        case BidiClass::r:
            return "BidiClass.r";
        case BidiClass::en:
            return "BidiClass.en";
        case BidiClass::es:
            return "BidiClass.es";
        case BidiClass::et:
            return "BidiClass.et";
        case BidiClass::an:
            return "BidiClass.an";
        case BidiClass::cs:
            return "BidiClass.cs";
        case BidiClass::ws:
            return "BidiClass.ws";
        case BidiClass::on:
            return "BidiClass.on";
    }
    return "BidiClass.on";
}

BidiClass bidiClassOf(char32_t codePoint) {
    if (codePoint <= 127) {
        return asciiClass(codePoint);
    }
    if (codePoint <= 1423) {
        return latinAndBeyondClass(codePoint);
    }
    if (codePoint <= 1535) {
        return BidiClass::r;
    }
    if (codePoint <= 2303) {
        return arabicClass(codePoint);
    }
    return upperClass(codePoint);
}

}  // namespace quorvel::text
