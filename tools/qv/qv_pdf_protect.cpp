#include "qv_pdf_write.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "cos/cos_document.h"
#include "security/pdf_permissions.h"
#include "security/pdf_protection.h"
#include "write/pdf_attachments.h"
#include "write/pdf_edit_document.h"
#include "write/pdf_page_labels.h"
#include "write/pdf_writer.h"

namespace {

using quorvel::pdf::Bytes;

constexpr const char* kUsage =
    "usage: qv pdf protect IN OUT [--user PW] [--owner PW] "
    "[--allow print,modify,copy,annotate,fill,access,assemble,hq]\n"
    "       qv pdf labels IN\n"
    "       qv pdf attachments IN [--save-all DIR]\n";

// A file name chosen from inside a PDF must stay a plain name within the target folder.
constexpr std::size_t kMaxSavedNameBytes = 200;

int usage() {
    std::cerr << kUsage;
    return 2;
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The granted permissions named in a comma list; none for an unknown name.
std::optional<quorvel::pdf::PdfPermissions> permissionsFrom(const std::string& list) {
    std::map<std::string, bool> granted{{"print", false}, {"modify", false}, {"copy", false},  {"annotate", false},
                                        {"fill", false},  {"access", false}, {"assemble", false}, {"hq", false}};
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item.empty()) {
            continue;
        }
        const auto found = granted.find(item);
        if (found == granted.end()) {
            return std::nullopt;
        }
        found->second = true;
    }
    return quorvel::pdf::PdfPermissions::fromFlags(granted["print"], granted["modify"], granted["copy"],
                                                   granted["annotate"], granted["fill"], granted["access"],
                                                   granted["assemble"], granted["hq"]);
}

int protect(const std::vector<std::string>& args) {
    if (args.size() < 4) {
        return usage();
    }
    std::string user;
    std::optional<std::string> owner;
    auto permissions = quorvel::pdf::PdfPermissions::fromFlags(true, true, true, true, true, true, true, true);
    for (std::size_t i = 4; i < args.size(); ++i) {
        if (i + 1 >= args.size()) {
            return usage();
        }
        const std::string& value = args[++i];
        if (args[i - 1] == "--user") {
            user = value;
        } else if (args[i - 1] == "--owner") {
            owner = value;
        } else if (args[i - 1] == "--allow") {
            const auto parsed = permissionsFrom(value);
            if (!parsed) {
                std::cerr << "qv pdf protect: unknown permission in " << value << "\n";
                return 2;
            }
            permissions = *parsed;
        } else {
            return usage();
        }
    }
    Bytes input = readFile(args[2]);
    const std::string header = quorvel::pdf::PdfProtection::header(input);
    const auto document = quorvel::pdf::CosDocument::open(std::move(input));
    const Bytes output = quorvel::pdf::PdfProtection::protect(document, header, owner, permissions, user);
    quorvel::pdf::writeFileAtomically(args[3], output);
    std::cout << "protected " << args[3] << ": " << permissions.toString() << "\n";
    return 0;
}

int labels(const std::vector<std::string>& args) {
    if (args.size() != 3) {
        return usage();
    }
    const auto document = quorvel::pdf::PdfEditDocument::open(readFile(args[2]));
    for (const std::string& label : quorvel::pdf::PdfPageLabels::labels(document)) {
        std::cout << label << "\n";
    }
    return 0;
}

// The attachment's name as a plain file name: no separators, control characters or "..",
// never empty, and unique among the names already used.
std::string savedName(const std::string& name, std::set<std::string>& used) {
    std::string out;
    for (const char c : name.substr(0, kMaxSavedNameBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        out.push_back(c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F ? '_' : c);
    }
    for (std::size_t at = out.find(".."); at != std::string::npos; at = out.find("..")) {
        out.replace(at, 2, "__");
    }
    if (out.empty() || out == ".") {
        out = "attachment";
    }
    std::string unique = out;
    for (int n = 2; !used.insert(unique).second; ++n) {
        unique = out + "_" + std::to_string(n);
    }
    return unique;
}

int attachments(const std::vector<std::string>& args) {
    std::optional<std::filesystem::path> saveDir;
    if (args.size() == 5 && args[3] == "--save-all") {
        saveDir = args[4];
    } else if (args.size() != 3) {
        return usage();
    }
    const auto document = quorvel::pdf::PdfEditDocument::open(readFile(args[2]));
    const auto list = quorvel::pdf::PdfAttachments::read(document);
    if (saveDir) {
        std::filesystem::create_directories(*saveDir);
    }
    std::set<std::string> used;
    for (const auto& attachment : list) {
        std::cout << attachment.name << "\t" << attachment.data.size() << "\n";
        if (saveDir) {
            quorvel::pdf::writeFileAtomically(*saveDir / savedName(attachment.name, used), attachment.data);
        }
    }
    return 0;
}

}  // namespace

int qvPdfProtect(const std::vector<std::string>& args) {
    const std::string command = args.size() > 1 ? args[1] : std::string();
    try {
        if (command == "protect") {
            return protect(args);
        }
        if (command == "labels") {
            return labels(args);
        }
        if (command == "attachments") {
            return attachments(args);
        }
    } catch (const std::exception& error) {
        std::cerr << "qv pdf " << command << ": " << error.what() << "\n";
        return 1;
    }
    return usage();
}
