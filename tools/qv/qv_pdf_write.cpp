#include "qv_pdf_write.h"

#include <ctime>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "cos/cos_document.h"
#include "write/pdf_edit_document.h"
#include "write/pdf_writer.h"

namespace {

using quorvel::pdf::Bytes;
using quorvel::pdf::CosDict;
using quorvel::pdf::CosDocument;
using quorvel::pdf::CosObject;

constexpr const char* kUsage = "usage: qv pdf touch IN OUT | rewrite IN OUT [--classic] [--deterministic]\n";

std::optional<Bytes> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return std::nullopt;
    }
    Bytes bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return std::nullopt;
    }
    return bytes;
}

// "D:YYYYMMDDHHmmSSZ" of now, in UTC.
std::string modDate() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "D:%Y%m%d%H%M%SZ", &utc);
    return text;
}

// An incremental update whose new Info has /Producer (Quorvel) and the modification date; the
// old Info's other entries stay.
Bytes touch(const CosDocument& document) {
    return quorvel::pdf::PdfWriter::appendIncremental(document, [&](quorvel::pdf::IncrementalUpdate& update) {
        CosDict info;
        const CosObject* oldInfo = document.trailer().get("Info");
        if (oldInfo != nullptr) {
            if (const auto dict = document.resolveDict(*oldInfo)) {
                info = *dict;
            }
        }
        info.set("Producer", CosObject::string("Quorvel"));
        info.set("ModDate", CosObject::string(modDate()));
        if (oldInfo != nullptr && oldInfo->isRef()) {
            update.replace(oldInfo->asRef().number, info);
        } else {
            update.setInfo(update.add(info));
        }
    });
}

int finish(const std::string& out, const Bytes& bytes) {
    quorvel::pdf::writeFileAtomically(out, bytes);
    std::cout << "wrote " << out << " (" << bytes.size() << " bytes)\n";
    return 0;
}

}  // namespace

int qvPdfWrite(const std::vector<std::string>& args) {
    if (args.size() < 4) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& command = args[1];
    bool classic = false;
    bool deterministic = false;
    for (std::size_t i = 4; i < args.size(); ++i) {
        if (command == "rewrite" && args[i] == "--classic") {
            classic = true;
        } else if (command == "rewrite" && args[i] == "--deterministic") {
            deterministic = true;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (command != "touch" && command != "rewrite") {
        std::cerr << kUsage;
        return 2;
    }
    auto bytes = readFile(args[2]);
    if (!bytes) {
        std::cerr << "qv pdf " << command << ": cannot read " << args[2] << "\n";
        return 1;
    }
    try {
        if (command == "touch") {
            const CosDocument document = CosDocument::open(std::move(*bytes));
            return finish(args[3], touch(document));
        }
        const auto document = quorvel::pdf::PdfEditDocument::open(std::move(*bytes));
        quorvel::pdf::PdfWriteOptions options;
        options.objectStreams = !classic;
        options.xrefStream = !classic;
        options.deterministic = deterministic;
        return finish(args[3], document.save(options));
    } catch (const std::exception& e) {
        std::cerr << "qv pdf " << command << ": " << e.what() << "\n";
        return 1;
    }
}
