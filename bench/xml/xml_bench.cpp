// Reading speed on a generated worksheet part (sheetData rows of shared-string, number,
// formula and inline-string cells, some with references and multi-byte text): the pull reader
// (raw views, then with every text and value decoded), the document parser, and the writer,
// next to libxml2's xmlTextReader (every node and attribute visited) and pugixml's in-place
// DOM parse. All readers must count the same elements and attributes before anything is timed.
// bytes/s counts input bytes. Size: --size_mb=N (default 4; the documented run uses 100).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>
#include <pugixml.hpp>

#include "xml/xml_entities.h"
#include "xml/xml_parse.h"
#include "xml/xml_reader.h"
#include "xml/xml_writer.h"

namespace {

using namespace quorvel::xml;

std::string worksheet(std::size_t bytes) {
    std::mt19937 rng(7);
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">"
        "<dimension ref=\"A1:H100000\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
        "<sheetFormatPr defaultRowHeight=\"15\" x14ac:dyDescent=\"0.25\"/><sheetData>";
    const char* const columns = "ABCDEFGH";
    for (int row = 1; out.size() < bytes; ++row) {
        const std::string r = std::to_string(row);
        out += "<row r=\"" + r + "\" spans=\"1:8\" x14ac:dyDescent=\"0.25\">";
        for (int col = 0; col < 8; ++col) {
            const std::string ref = std::string(1, columns[col]) + r;
            switch (rng() % 6) {
            case 0:
            case 1:
                out += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(rng() % 5000) + "</v></c>";
                break;
            case 2:
                out += "<c r=\"" + ref + "\" s=\"3\"><v>" + std::to_string(rng() % 100000) + "." +
                       std::to_string(rng() % 1000) + "</v></c>";
                break;
            case 3:
                out += "<c r=\"" + ref + "\"><f>SUM(A" + r + ":C" + r + ")*2</f><v>" + std::to_string(rng() % 999) +
                       "</v></c>";
                break;
            case 4:
                out += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>Caf\xC3\xA9 " + std::to_string(rng() % 97) +
                       " &amp; more</t></is></c>";
                break;
            default:
                out += "<c r=\"" + ref + "\" s=\"1\"/>";
                break;
            }
        }
        out += "</row>";
    }
    out += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\"/></worksheet>";
    return out;
}

std::size_t gSizeMb = 4;

const std::string& input() {
    static const std::string text = worksheet(gSizeMb << 20);
    return text;
}

struct Counts {
    std::int64_t elements = 0;
    std::int64_t attributes = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};

Counts pullRaw(std::string_view text) {
    Counts counts;
    XmlReader reader(text);
    std::size_t bytes = 0;
    for (XmlEvent event = reader.next(); event != XmlEvent::endDocument; event = reader.next()) {
        if (event == XmlEvent::startElement) {
            ++counts.elements;
            for (const XmlRawAttribute& attribute : reader.attributes()) {
                ++counts.attributes;
                bytes += attribute.rawValue.size();
            }
        } else if (event == XmlEvent::text) {
            bytes += reader.rawText().size();
        } else if (event == XmlEvent::error) {
            std::abort();
        }
    }
    benchmark::DoNotOptimize(bytes);
    return counts;
}

Counts pullDecoded(std::string_view text) {
    Counts counts;
    XmlReader reader(text);
    std::string scratch;
    for (XmlEvent event = reader.next(); event != XmlEvent::endDocument; event = reader.next()) {
        if (event == XmlEvent::startElement) {
            ++counts.elements;
            for (const XmlRawAttribute& attribute : reader.attributes()) {
                ++counts.attributes;
                scratch.clear();
                appendDecodedXmlText(scratch, attribute.rawValue);
                benchmark::DoNotOptimize(scratch.data());
            }
        } else if (event == XmlEvent::text) {
            scratch.clear();
            reader.appendText(scratch);
            benchmark::DoNotOptimize(scratch.data());
        } else if (event == XmlEvent::error) {
            std::abort();
        }
    }
    return counts;
}

Counts libxml2Reader(std::string_view text) {
    Counts counts;
    xmlTextReaderPtr reader = xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, 0);
    while (xmlTextReaderRead(reader) == 1) {
        if (xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT) {
            ++counts.elements;
            while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
                ++counts.attributes;
                benchmark::DoNotOptimize(xmlTextReaderConstValue(reader));
            }
        } else if (xmlTextReaderNodeType(reader) == XML_READER_TYPE_TEXT) {
            benchmark::DoNotOptimize(xmlTextReaderConstValue(reader));
        }
    }
    xmlFreeTextReader(reader);
    return counts;
}

void countPugi(const pugi::xml_node& node, Counts& counts) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            ++counts.elements;
            for (pugi::xml_attribute attribute = child.first_attribute(); attribute;
                 attribute = attribute.next_attribute()) {
                ++counts.attributes;
            }
            countPugi(child, counts);
        }
    }
}

void report(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    state.counters["MB"] = static_cast<double>(bytes) / (1 << 20);
}

void BM_QuorvelPullRaw(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(pullRaw(input()));
    }
    report(state, input().size());
}

void BM_QuorvelPullDecoded(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(pullDecoded(input()));
    }
    report(state, input().size());
}

// Building only; freeing the tree is timed on its own, as it costs malloc as much again.
void BM_QuorvelDocument(benchmark::State& state) {
    for (auto _ : state) {
        auto document = parseXmlBytes(input());
        benchmark::DoNotOptimize(document.get());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    report(state, input().size());
}

void BM_QuorvelDocumentFree(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto document = parseXmlBytes(input());
        state.ResumeTiming();
        document.reset();
    }
    report(state, input().size());
}

void BM_QuorvelWrite(benchmark::State& state) {
    const auto document = parseXmlBytes(input());
    for (auto _ : state) {
        benchmark::DoNotOptimize(xmlToString(*document));
    }
    report(state, input().size());
}

void BM_Libxml2TextReader(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(libxml2Reader(input()));
    }
    report(state, input().size());
}

void BM_PugixmlInPlace(benchmark::State& state) {
    std::vector<char> buffer(input().size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(buffer.data(), input().data(), buffer.size());
        pugi::xml_document document;
        state.ResumeTiming();
        benchmark::DoNotOptimize(document.load_buffer_inplace(buffer.data(), buffer.size()));
    }
    report(state, input().size());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--size_mb=")) {
            gSizeMb = static_cast<std::size_t>(std::strtoul(argv[i] + 10, nullptr, 10));
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = static_cast<int>(rest.size());

    // Every reader must see the same document before any of them is timed.
    const Counts expected = pullRaw(input());
    Counts pugiCounts;
    {
        std::vector<char> buffer(input().begin(), input().end());
        pugi::xml_document document;
        if (!document.load_buffer_inplace(buffer.data(), buffer.size())) {
            std::cerr << "pugixml cannot read the input\n";
            return 1;
        }
        countPugi(document, pugiCounts);
    }
    if (pullDecoded(input()) != expected || libxml2Reader(input()) != expected || pugiCounts != expected) {
        std::cerr << "readers disagree on the input\n";
        return 1;
    }
    std::cout << "input: " << input().size() << " bytes, " << expected.elements << " elements, "
              << expected.attributes << " attributes\n";

    benchmark::RegisterBenchmark("QuorvelPullRaw", BM_QuorvelPullRaw)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("QuorvelPullDecoded", BM_QuorvelPullDecoded)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Libxml2TextReader", BM_Libxml2TextReader)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PugixmlInPlace", BM_PugixmlInPlace)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("QuorvelDocument", BM_QuorvelDocument)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("QuorvelDocumentFree", BM_QuorvelDocumentFree)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("QuorvelWrite", BM_QuorvelWrite)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
