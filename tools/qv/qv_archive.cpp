#include "qv_archive.h"

#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "features/archive/data/services/archive_creation.h"
#include "features/archive/data/services/archive_format.h"
#include "features/archive/data/services/file_archiver.h"

namespace {

using Args = std::vector<std::string>;
using namespace quorvel::archive;

int archiveUsage() {
    std::cerr << "usage: qv archive list FILE\n"
                 "       qv archive extract FILE DEST\n"
                 "       qv archive create OUT FILE|FOLDER...\n";
    return 2;
}

const char* kindOf(const ArchiveEntryInfo& entry) {
    if (entry.isDirectory) {
        return "d";
    }
    return entry.isLink ? "l" : "f";
}

// One line per entry ("f 1234 path" plus flags), then a summary line and the listing's problem.
int listCommand(const Args& args) {
    if (args.size() != 3) {
        return archiveUsage();
    }
    const ArchiveListing listing = FileArchiver().list(args[2], detectArchiveFormatForReading(args[2]));
    for (const auto& entry : listing.entries) {
        std::cout << kindOf(entry) << ' ' << entry.size << ' ' << entry.path;
        if (entry.encrypted) {
            std::cout << " [encrypted]";
        }
        if (entry.unsafe) {
            std::cout << " [unsafe]";
        }
        if (entry.unsupportedMethod) {
            std::cout << " [unsupported method]";
        }
        std::cout << '\n';
    }
    std::cout << archiveFormatName(listing.format) << ": " << listing.fileCount() << " files, "
              << listing.expandedBytes() << (listing.expandedIsLowerBound ? "+" : "") << " bytes from "
              << listing.archiveBytes << " bytes\n";
    if (listing.problem) {
        std::cout << "problem: " << archiveProblemName(*listing.problem) << '\n';
    }
    return 0;
}

// Extracts into DEST (which must not exist) and prints the result map.
int extractCommand(const Args& args) {
    if (args.size() != 4) {
        return archiveUsage();
    }
    ArchiveCancelToken token;
    const ExtractResult result =
        FileArchiver().extract(args[2], args[3], token, detectArchiveFormatForReading(args[2]));
    std::cout << result.toMap().dump(2) << '\n';
    return 0;
}

// Creates OUT (format from its name, balanced compression) and prints the result map.
int createCommand(const Args& args) {
    if (args.size() < 4) {
        return archiveUsage();
    }
    const auto format = detectArchiveFormat(args[2]);
    if (!format) {
        std::cerr << "qv archive: no archive format for " << args[2] << '\n';
        return 2;
    }
    const std::vector<std::string> sources(args.begin() + 3, args.end());
    ArchiveCancelToken token;
    const ArchiveResult result =
        ArchiveCreator().create(sources, args[2], *format, CompressionLevel::balanced, token, {});
    std::cout << result.toMap().dump(2) << '\n';
    return 0;
}

}  // namespace

int qvArchive(const Args& args) {
    // Subcommands by name; each checks its own arguments.
    static const std::map<std::string, std::function<int(const Args&)>> commands = {
        {"list", listCommand},
        {"extract", extractCommand},
        {"create", createCommand},
    };
    if (args.size() < 2) {
        return archiveUsage();
    }
    const auto command = commands.find(args[1]);
    if (command == commands.end()) {
        return archiveUsage();
    }
    try {
        return command->second(args);
    } catch (const ArchiveFailure& failure) {
        std::cerr << failure.toString() << '\n';
        return 1;
    } catch (const ArchiveCancelled& cancelled) {
        std::cerr << cancelled.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "ArchiveFailure(io) \u2014 " << error.what() << '\n';
        return 1;
    }
}
