#include "qv_files.h"

#include <filesystem>
#include <iostream>

#include "core/files/firestore_cache_ownership.h"
#include "core/files/guarded_file_picker.h"
#include "core/files/supported_document_types.h"

namespace {

using Args = std::vector<std::string>;

int filesUsage() {
    std::cerr << "usage: qv files extensions all|reader\n"
                 "       qv files cache-owner [SUPPORT_FOLDER]\n"
                 "       qv files dialog-missing ERROR_TEXT\n";
    return 2;
}

// One extension a line.
int extensions(const Args& args) {
    if (args.size() < 3 || (args[2] != "all" && args[2] != "reader")) {
        return filesUsage();
    }
    const auto list = args[2] == "all" ? quorvel::files::SupportedDocumentTypes::allExtensions()
                                       : quorvel::files::SupportedDocumentTypes::readerExtensions();
    for (const auto& extension : list) {
        std::cout << extension << '\n';
    }
    return 0;
}

// "true" when this process may keep the cloud database's offline cache; the warning, when
// another process holds it, goes to stderr through the logger.
int cacheOwner(const Args& args) {
    quorvel::files::FirestoreCacheEnvironment environment = quorvel::files::processFirestoreCacheEnvironment();
    if (args.size() >= 3) {
        const std::filesystem::path folder(args[2]);
        environment.supportDirectory = [folder] { return folder; };
    }
    std::cout << (quorvel::files::checkFirestoreCacheOwnership(environment) ? "true" : "false") << '\n';
    return 0;
}

int dialogMissing(const Args& args) {
    if (args.size() < 3) {
        return filesUsage();
    }
    std::cout << (quorvel::files::isFileDialogProgramMissing(std::string_view(args[2])) ? "true" : "false") << '\n';
    return 0;
}

}  // namespace

int qvFiles(const Args& args) {
    if (args.size() < 2) {
        return filesUsage();
    }
    const std::string& action = args[1];
    if (action == "extensions") {
        return extensions(args);
    }
    if (action == "cache-owner") {
        return cacheOwner(args);
    }
    if (action == "dialog-missing") {
        return dialogMissing(args);
    }
    return filesUsage();
}
