#include "qv_xml.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "xml/xml_error.h"
#include "xml/xml_parse.h"
#include "xml/xml_reader.h"
#include "xml/xml_writer.h"

namespace {

int xmlUsage() {
    std::cerr << "usage: qv xml roundtrip FILE|-\n"
                 "       qv xml stats FILE|-\n";
    return 2;
}

std::optional<std::string> readInput(const std::string& path) {
    if (path == "-") {
        std::string bytes;
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof(buffer), stdin)) > 0) {
            bytes.append(buffer, n);
        }
        return bytes;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "qv xml: cannot read " << path << '\n';
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int roundTrip(const std::string& bytes) {
    try {
        const std::string written = quorvel::xml::xmlToString(*quorvel::xml::parseXmlBytes(bytes));
        std::cout.write(written.data(), static_cast<std::streamsize>(written.size()));
        return std::cout.flush() ? 0 : 1;
    } catch (const quorvel::xml::XmlParseException& error) {
        std::cerr << "qv xml: " << error.what() << '\n';
        return 1;
    }
}

int stats(const std::string& bytes) {
    using quorvel::xml::XmlEvent;
    quorvel::xml::XmlReader reader(bytes);
    std::size_t elements = 0;
    std::size_t attributes = 0;
    std::size_t texts = 0;
    std::size_t maxDepth = 0;
    for (;;) {
        switch (reader.next()) {
        case XmlEvent::startElement:
            ++elements;
            attributes += reader.attributes().size();
            maxDepth = std::max(maxDepth, reader.depth());
            break;
        case XmlEvent::text:
        case XmlEvent::cdata:
            ++texts;
            break;
        case XmlEvent::endDocument:
            std::cout << "elements: " << elements << "\nattributes: " << attributes << "\ntexts: " << texts
                      << "\nmax depth: " << maxDepth << '\n';
            return 0;
        case XmlEvent::error:
            std::cerr << "qv xml: " << reader.error().message() << " at byte " << reader.error().offset << '\n';
            return 1;
        default:
            break;
        }
    }
}

}  // namespace

int qvXml(const std::vector<std::string>& args) {
    if (args.size() != 3 || (args[1] != "roundtrip" && args[1] != "stats")) {
        return xmlUsage();
    }
    const auto bytes = readInput(args[2]);
    if (!bytes) {
        return 1;
    }
    return args[1] == "roundtrip" ? roundTrip(*bytes) : stats(*bytes);
}
