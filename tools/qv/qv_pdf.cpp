#include "qv_pdf.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "cos/cos_document.h"
#include "cos/cos_serializer.h"
#include "qv_pdf_write.h"

namespace {

using quorvel::pdf::Bytes;
using quorvel::pdf::CosDocument;

constexpr const char* kUsage =
    "usage: qv pdf info FILE | pages FILE | objects FILE | object FILE N | decode FILE N  [--password P]\n"
    "       qv pdf touch IN OUT | rewrite IN OUT | merge OUT IN... | split IN DIR | labels IN |\n"
    "              attachments IN | protect IN OUT ... | demo-build OUT\n";

std::optional<std::uint32_t> objectNumber(const std::string& text) {
    try {
        std::size_t used = 0;
        const unsigned long value = std::stoul(text, &used);
        if (used != text.size() || value > 0xFFFFFFFFUL) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The kind of object, with a stream's or dictionary's /Type when it has one.
std::string describe(const quorvel::pdf::CosObject& object) {
    const quorvel::pdf::CosDict* dict = object.isStream() ? &object.asStream().dict()
                                        : object.isDict() ? &object.asDict()
                                                          : nullptr;
    std::string kind = object.isStream() ? "stream"
                       : object.isDict() ? "dictionary"
                       : object.isArray() ? "array"
                       : object.isString() ? "string"
                       : object.isName() ? "name"
                       : object.isNumber() ? "number"
                       : object.isBool() ? "boolean"
                       : object.isRef() ? "reference"
                                        : "null";
    if (dict != nullptr) {
        if (const auto type = dict->name("Type")) {
            kind += " /" + *type;
        }
    }
    return kind;
}

void writeBytes(const Bytes& bytes) {
    std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int run(const std::string& command, const std::string& path, const std::optional<std::string>& number,
        const std::optional<std::string>& password) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "qv pdf: cannot read " << path << "\n";
        return 1;
    }
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const CosDocument document = CosDocument::open(std::move(bytes), password);
    if (command == "pages") {
        // As qpdf --show-npages prints it.
        std::cout << document.pages().size() << "\n";
        return 0;
    }
    if (command == "info") {
        std::cout << "pages: " << document.pages().size() << "\n"
                  << "objects: " << document.objectNumbers().size() << "\n"
                  << "encrypted: " << (document.securityHandler() != nullptr ? "yes" : "no") << "\n"
                  << "repaired: " << (document.repaired() ? "yes" : "no") << "\n";
        for (const auto& page : document.pages()) {
            std::cout << "page " << page.index + 1 << ": " << page.width() << " x " << page.height() << ", rotation "
                      << page.rotation << "\n";
        }
        return 0;
    }
    if (command == "objects") {
        for (const std::uint32_t n : document.objectNumbers()) {
            if (n == 0) {
                continue;  // the head of the free list
            }
            const auto object = document.object(n);
            std::cout << n << ": " << (object ? describe(*object) : "missing") << "\n";
        }
        return 0;
    }
    const auto n = number ? objectNumber(*number) : std::nullopt;
    if (!n) {
        std::cerr << kUsage;
        return 2;
    }
    const auto object = document.object(*n);
    if (!object) {
        std::cerr << "qv pdf: no object " << *n << "\n";
        return 1;
    }
    if (command == "object") {
        writeBytes(quorvel::pdf::CosSerializer::toBytes(*object));
        std::cout << "\n";
        return 0;
    }
    // decode: the stream's data through all its filters, as qpdf --filtered-stream-data gives it.
    const auto* stream = object->getIf<quorvel::pdf::CosStream>();
    if (stream == nullptr) {
        std::cerr << "qv pdf: object " << *n << " is not a stream\n";
        return 1;
    }
    writeBytes(document.streamData(*stream));
    return 0;
}

}  // namespace

int qvPdf(const std::vector<std::string>& args) {
    if (args.size() > 1) {
        const std::string& command = args[1];
        if (command == "touch" || command == "rewrite") {
            return qvPdfWrite(args);
        }
        if (command == "protect" || command == "labels" || command == "attachments") {
            return qvPdfProtect(args);
        }
        if (command == "merge" || command == "split") {
            return qvPdfPages(args);
        }
        if (command == "demo-build") {
            return qvPdfBuild(args);
        }
    }
    std::vector<std::string> positional;
    std::optional<std::string> password;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--password" && i + 1 < args.size()) {
            password = args[++i];
        } else {
            positional.push_back(args[i]);
        }
    }
    const bool needsNumber = !positional.empty() && (positional[0] == "object" || positional[0] == "decode");
    const bool known = !positional.empty() && (positional[0] == "info" || positional[0] == "pages" ||
                                               positional[0] == "objects" || needsNumber);
    if (!known || positional.size() != (needsNumber ? 3U : 2U)) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        return run(positional[0], positional[1], needsNumber ? std::optional(positional[2]) : std::nullopt,
                   password);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
