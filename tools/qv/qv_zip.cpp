#include "qv_zip.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "zip/errors.h"
#include "zip/zip_archive.h"
#include "zip/zip_writer.h"

namespace {

using Args = std::vector<std::string>;
using quorvel::zip::Bytes;

int zipUsage() {
    std::cerr << "usage: qv zip list ARCHIVE|- [--password P]\n"
                 "       qv zip test ARCHIVE|- [--password P]\n"
                 "       qv zip extract-entry ARCHIVE|- NAME [--password P]\n"
                 "       qv zip create OUT|- FILE... [--password P] [--store] [--deterministic]\n";
    return 2;
}

// Positional arguments and the options shared by the subcommands.
struct Parsed {
    std::vector<std::string> positional;
    std::optional<std::string> password;
    bool store = false;
    bool deterministic = false;
    bool bad = false;
};

Parsed parse(const Args& args) {
    Parsed parsed;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--password") {
            if (i + 1 >= args.size()) {
                parsed.bad = true;
                break;
            }
            parsed.password = args[++i];
        } else if (args[i] == "--store") {
            parsed.store = true;
        } else if (args[i] == "--deterministic") {
            parsed.deterministic = true;
        } else {
            parsed.positional.push_back(args[i]);
        }
    }
    return parsed;
}

std::optional<Bytes> readInput(const std::string& path) {
    if (path == "-") {
        Bytes bytes;
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof(buffer), stdin)) > 0) {
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        return bytes;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "qv zip: cannot read " << path << '\n';
        return std::nullopt;
    }
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool writeOutput(const std::string& path, const Bytes& bytes) {
    if (path == "-") {
        std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(std::cout.flush());
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::cerr << "qv zip: cannot write " << path << '\n';
        return false;
    }
    return true;
}

std::optional<quorvel::zip::ZipArchive> open(const Parsed& parsed) {
    const auto bytes = readInput(parsed.positional.at(0));
    if (!bytes) {
        return std::nullopt;
    }
    quorvel::zip::ZipDecodeOptions options;
    options.password = parsed.password;
    return quorvel::zip::decodeZip(std::move(*bytes), options);
}

// One line per entry: method, size, stored size, "E" when encrypted, the name; then the notes.
int list(const Parsed& parsed) {
    auto archive = open(parsed);
    if (!archive) {
        return 1;
    }
    for (const quorvel::zip::ZipEntry& entry : *archive) {
        const auto stored = entry.compressedData();
        std::cout << entry.method() << ' ' << entry.size() << ' ' << (stored ? std::to_string(stored->size()) : "-")
                  << (entry.isEncrypted() ? " E " : " - ") << entry.name() << '\n';
    }
    if (!archive->comment().empty()) {
        std::cout << "comment: " << archive->comment() << '\n';
    }
    for (const std::string& name : archive->duplicates()) {
        std::cout << "duplicate: " << name << '\n';
    }
    for (const std::string& note : archive->notes()) {
        std::cout << "note: " << note << '\n';
    }
    return 0;
}

// Reads every entry; "ok" or "FAILED" with the reason per entry.
int test(const Parsed& parsed) {
    auto archive = open(parsed);
    if (!archive) {
        return 1;
    }
    int failures = 0;
    for (quorvel::zip::ZipEntry& entry : *archive) {
        try {
            entry.content();
            std::cout << "ok " << entry.name() << '\n';
        } catch (const quorvel::zip::ZipException& e) {
            ++failures;
            std::cout << "FAILED " << entry.name() << ": " << e.what() << '\n';
        }
    }
    return failures == 0 ? 0 : 1;
}

int extractEntry(const Parsed& parsed) {
    if (parsed.positional.size() != 2) {
        return zipUsage();
    }
    auto archive = open(parsed);
    if (!archive) {
        return 1;
    }
    quorvel::zip::ZipEntry* entry = archive->findFile(parsed.positional[1]);
    if (entry == nullptr) {
        std::cerr << "qv zip: no entry " << parsed.positional[1] << '\n';
        return 1;
    }
    return writeOutput("-", entry->content()) ? 0 : 1;
}

// Entries are named by the paths as given.
int create(const Parsed& parsed) {
    if (parsed.positional.size() < 2) {
        return zipUsage();
    }
    quorvel::zip::ZipArchive archive;
    quorvel::zip::ZipEntryOptions entryOptions;
    entryOptions.compress = !parsed.store;
    for (std::size_t i = 1; i < parsed.positional.size(); ++i) {
        auto bytes = readInput(parsed.positional[i]);
        if (!bytes) {
            return 1;
        }
        archive.addFile(quorvel::zip::ZipEntry(parsed.positional[i], std::move(*bytes), entryOptions));
    }
    quorvel::zip::ZipWriterOptions options;
    options.password = parsed.password;
    options.deterministic = parsed.deterministic;
    return writeOutput(parsed.positional[0], quorvel::zip::encodeZip(archive, options)) ? 0 : 1;
}

}  // namespace

int qvZip(const Args& args) {
    if (args.size() < 2) {
        return zipUsage();
    }
    const Parsed parsed = parse(args);
    if (parsed.bad || parsed.positional.empty()) {
        return zipUsage();
    }
    try {
        if (args[1] == "list") {
            return list(parsed);
        }
        if (args[1] == "test") {
            return test(parsed);
        }
        if (args[1] == "extract-entry") {
            return extractEntry(parsed);
        }
        if (args[1] == "create") {
            return create(parsed);
        }
    } catch (const quorvel::zip::ZipException& e) {
        std::cerr << "qv zip: " << e.what() << '\n';
        return 1;
    }
    return zipUsage();
}
