// qv: the developer probe into the engines. Each subcommand reads its input from the arguments
// or standard input and prints a plain-text result, for scripts, benchmarks and fuzz triage.

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "channels/codec_exception.h"
#include "channels/method_codec.h"
#include "channels/standard_codec.h"
#include "clipboard/cf_html.h"
#include "core/logging/crash_scrub.h"
#include "core/logging/log_redaction.h"
#include "qv_archive.h"
#include "qv_cloud.h"
#include "qv_files.h"
#include "qv_filetype.h"
#include "qv_jobs.h"
#include "qv_keys.h"
#include "qv_library.h"
#include "qv_pdf.h"
#include "qv_policy.h"
#include "qv_route.h"
#include "qv_text.h"
#include "qv_xml.h"
#include "qv_zip.h"

namespace {

using Args = std::vector<std::string>;

std::string readStdin() {
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), stdin)) > 0) {
        text.append(buffer, n);
    }
    return text;
}

// The text argument, or standard input when it is "-" or absent.
std::string textArgument(const Args& args, std::size_t index) {
    if (index < args.size() && args[index] != "-") {
        return args[index];
    }
    return readStdin();
}

bool parseHex(const std::string& text, std::vector<std::uint8_t>& out) {
    std::string digits;
    for (char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            digits.push_back(c);
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    if (digits.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return true;
}

int codec(const Args& args) {
    if (args.size() < 2) {
        std::cerr << "usage: qv codec value|call|envelope HEX|-\n";
        return 2;
    }
    // Hex digits may come as one argument or several ("07 03 61 62 63").
    std::string hex;
    for (std::size_t i = 2; i < args.size(); ++i) {
        hex += args[i] + " ";
    }
    if (args.size() < 3 || args[2] == "-") {
        hex = readStdin();
    }
    std::vector<std::uint8_t> bytes;
    if (!parseHex(hex, bytes)) {
        std::cerr << "qv codec: input is not hexadecimal\n";
        return 2;
    }
    try {
        namespace ch = quorvel::channels;
        if (args[1] == "value") {
            std::cout << ch::StandardMessageCodec::decode(bytes).toDebugString() << '\n';
        } else if (args[1] == "call") {
            const auto call = ch::StandardMethodCodec::decodeMethodCall(bytes);
            std::cout << call.method << ' ' << call.arguments.toDebugString() << '\n';
        } else if (args[1] == "envelope") {
            const auto reply = ch::StandardMethodCodec::decodeEnvelope(bytes);
            if (const auto* success = std::get_if<ch::MethodSuccess>(&reply)) {
                std::cout << "success " << success->result.toDebugString() << '\n';
            } else if (const auto* error = std::get_if<ch::MethodError>(&reply)) {
                std::cout << "error " << error->code << ' ' << error->message << ' ' << error->details.toDebugString()
                          << '\n';
            } else {
                std::cout << "notImplemented\n";
            }
        } else {
            std::cerr << "qv codec: unknown kind " << args[1] << '\n';
            return 2;
        }
    } catch (const quorvel::channels::CodecException& error) {
        std::cerr << "qv codec: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

int scrub(const Args& args) {
    std::cout << quorvel::scrubForCrashReport(textArgument(args, 1)) << '\n';
    return 0;
}

int redact(const Args& args) {
    std::cout << quorvel::redactLogLine(textArgument(args, 1)) << '\n';
    return 0;
}

int cfhtml(const Args& args) {
    std::cout << quorvel::clipboard::cfHtml(textArgument(args, 1));
    return 0;
}

void usage() {
    std::cerr << "usage: qv <command> [arguments]\n"
                 "  codec value|call|envelope HEX|-   decode standard method codec bytes\n"
                 "  scrub TEXT|-                      crash report scrubbing of a text\n"
                 "  redact TEXT|-                     log line redaction of a text\n"
                 "  cfhtml FRAGMENT|-                 clipboard HTML format of a fragment\n"
                 "  route [--auth …] [--backend up|none] [--extra JSON] LOCATION\n"
                 "                                    redirect chain, route and screen of a location\n"
                 "  text fold|spell|dates|direction|phone|user-message …\n"
                 "                                    the text toolkit, one line each\n"
                 "  files extensions|cache-owner|dialog-missing …\n"
                 "                                    document type lists, offline store owner, dialog errors\n"
                 "  keys seal|open|blind --key HEX …  sealed text form and blind search tokens\n"
                 "  jobs list [--settings FILE | --json TEXT|-]\n"
                 "                                    the stored background jobs, one line each\n"
                 "  policy show [--machine FILE] [--user FILE]\n"
                 "                                    the organisation policy and what it blocks\n"
                 "  zip list|test|extract-entry|create …\n"
                 "                                    in-memory ZIP archives through the package\n"
                 "  xml roundtrip|stats FILE|-        read and re-write, or count, an XML document\n"
                 "  archive list|extract|create …     the archive tool on files (zip, tar, tar.gz, gz; 7z via bsdtar)\n"
                 "  filetype FILE                     the detected file type and MIME type\n"
                 "  upload-check FILE                 the upload safety verdict for a file\n";
}

}  // namespace

int main(int argc, char** argv) {
    const Args args(argv + 1, argv + argc);
    if (args.empty()) {
        usage();
        return 2;
    }
    const std::map<std::string, int (*)(const Args&)> commands{
        {"codec", codec}, {"scrub", scrub}, {"redact", redact}, {"cfhtml", cfhtml}, {"route", qvRoute},
        {"text", qvText}, {"files", qvFiles}, {"keys", qvKeys}, {"jobs", qvJobs}, {"policy", qvPolicy}, {"zip", qvZip}, {"pdf", qvPdf}, {"cloud", qvCloud}, {"library", qvLibrary}, {"xml", qvXml}, {"archive", qvArchive}, {"filetype", qvFiletype},
        {"upload-check", qvUploadCheck}};
    const auto command = commands.find(args[0]);
    if (command == commands.end()) {
        usage();
        return 2;
    }
    return command->second(args);
}
