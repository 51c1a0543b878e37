#include "qv_pdf_write.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "write/pdf_edit_document.h"
#include "write/pdf_page_ops.h"
#include "write/pdf_writer.h"

namespace {

using quorvel::pdf::Bytes;
using quorvel::pdf::PdfEditDocument;
using quorvel::pdf::PdfPageOps;

constexpr const char* kUsage = "usage: qv pdf merge OUT IN... | split IN DIR\n";

PdfEditDocument openFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return PdfEditDocument::open(Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

void writeDocument(const std::filesystem::path& path, const PdfEditDocument& document) {
    const Bytes bytes = document.save();
    quorvel::pdf::writeFileAtomically(path, bytes);
    const std::size_t pages = document.pageCount();
    std::cout << "wrote " << path.string() << " (" << pages << (pages == 1 ? " page)\n" : " pages)\n");
}

// page-0001.pdf …; more digits once the count needs them.
std::string pageFileName(std::size_t number) {
    char text[32];
    std::snprintf(text, sizeof text, "page-%04zu.pdf", number);
    return text;
}

int merge(const std::vector<std::string>& args) {
    std::vector<PdfEditDocument> documents;
    documents.reserve(args.size() - 3);
    for (std::size_t i = 3; i < args.size(); ++i) {
        documents.push_back(openFile(args[i]));
    }
    writeDocument(args[2], PdfPageOps::merge(documents));
    return 0;
}

int split(const std::vector<std::string>& args) {
    const PdfEditDocument source = openFile(args[2]);
    const std::filesystem::path dir = args[3];
    std::filesystem::create_directories(dir);
    const std::size_t count = source.pageCount();
    for (std::size_t i = 0; i < count; ++i) {
        writeDocument(dir / pageFileName(i + 1), PdfPageOps::extract(source, {i}));
    }
    return 0;
}

}  // namespace

int qvPdfPages(const std::vector<std::string>& args) {
    const std::string command = args.size() > 1 ? args[1] : std::string();
    const bool mergeArgs = command == "merge" && args.size() >= 4;
    const bool splitArgs = command == "split" && args.size() == 4;
    if (!mergeArgs && !splitArgs) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        return mergeArgs ? merge(args) : split(args);
    } catch (const std::exception& error) {
        std::cerr << "qv pdf " << command << ": " << error.what() << "\n";
        return 1;
    }
}
