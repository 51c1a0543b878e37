// Round trips checked by tools nobody here wrote: generated documents (namespaces, CDATA,
// comments, processing instructions, references, both quotes, multi-byte text) are read and
// written again, and xmllint's and Python's canonical forms of input and output must agree.
// Python's minidom also writes documents that are read here. Tests skip when a tool is missing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "xml/xml_parse.h"
#include "xml/xml_writer.h"

namespace quorvel::xml {
namespace {

namespace fs = std::filesystem;

struct CommandResult {
    int status = -1;
    std::string output;
};

CommandResult run(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, n);
    }
    result.status = pclose(pipe);
    return result;
}

bool haveTool(const std::string& probe) { return run(probe + " >/dev/null 2>&1").status == 0; }

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScratchFolder {
public:
    ScratchFolder() : path_(fs::temp_directory_path() / ("quorvel_xml_" + std::to_string(getpid()))) {
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Random well-formed XML 1.0 that the canonical forms treat the same before and after a round
// trip: no raw TAB, LF or CR inside attribute values (a parser would normalise them to spaces,
// which this reader deliberately does not), no control characters, no "--" in comments.
class DocumentGenerator {
public:
    explicit DocumentGenerator(unsigned seed) : rng_(seed) {}

    std::string document() {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        if (chance(2)) {
            out += "<!-- top \xC3\xA9 -->\n<?app run=\"1\"?>\n";
        }
        out += "<root xmlns=\"urn:default\" xmlns:p=\"urn:p\" xmlns:q='urn:q&amp;x' p:version=\"1\">";
        element(out, 0);
        out += "</root>\n<!--after-->";
        return out;
    }

private:
    bool chance(unsigned n) { return rng_() % n == 0; }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[rng_() % N];
    }

    std::string text() {
        static const char* const kFragments[] = {
            "plain",     " ",           "&amp;",        "&lt;tag&gt;", "&quot;q&quot;", "&apos;",
            "&#65;",     "&#x263A;",    "\xC3\xA9t\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\x98\x80",
            "a > b",     "]]",          "\n",           "\t",          "&#10;",         "&#x20AC;",
            "\"'",       "x]>y",
        };
        std::string out;
        for (unsigned i = rng_() % 4; i > 0; --i) {
            out += pick(kFragments);
        }
        return out;
    }

    std::string attributeValue(char quote) {
        static const char* const kFragments[] = {
            "v",      "&amp;", "&lt;", ">",      "&#10;", "&#9;", "&#13;", "\xC3\xA9", "\xF0\x9F\x98\x80",
            "&#x3C;", " ",     "&gt;", "&#34;", "&#39;",
        };
        std::string out;
        for (unsigned i = rng_() % 4; i > 0; --i) {
            out += pick(kFragments);
        }
        out += quote == '"' ? "'" : "\"";  // the other quote needs no escape
        return out;
    }

    void attributes(std::string& out) {
        static const char* const kNames[] = {"a", "p:b", "q:c", "xml:lang", "d-e", "f.g", "caf\xC3\xA9"};
        std::vector<std::string> used;
        for (unsigned i = rng_() % 4; i > 0; --i) {
            const std::string name = pick(kNames);
            if (std::find(used.begin(), used.end(), name) != used.end()) {
                continue;
            }
            used.push_back(name);
            const char quote = chance(2) ? '"' : '\'';
            out += (chance(3) ? "  " : " ") + name + (chance(4) ? " = " : "=") + quote + attributeValue(quote) + quote;
        }
    }

    void element(std::string& out, int depth) {
        static const char* const kNames[] = {"item", "p:row", "q:cell", "v", "\xCE\xB1\xCE\xB2", "w:t"};
        for (unsigned i = 1 + rng_() % 4; i > 0; --i) {
            switch (rng_() % 7) {
            case 0:
                out += text();
                break;
            case 1:
                out += "<![CDATA[" + std::string(chance(2) ? "<raw> & ]] >" : "") + text() + "]]>";
                break;
            case 2:
                out += "<!--" + std::string(chance(2) ? " note <x> & " : "") + "-->";
                break;
            case 3:
                out += chance(2) ? "<?target some data?>" : "<?empty?>";
                break;
            default: {
                std::string name = pick(kNames);
                if (name == "w:t") {
                    out += "<w:t xmlns:w=\"urn:w\"";
                } else {
                    out += "<" + name;
                }
                attributes(out);
                if (depth >= 5 || chance(3)) {
                    out += chance(2) ? "/>" : "></" + name + ">";
                } else {
                    out += ">";
                    element(out, depth + 1);
                    out += "</" + name + (chance(4) ? " >" : ">");
                }
            }
            }
        }
    }

    std::mt19937 rng_;
};

std::string roundTrip(const std::string& input) { return xmlToString(*parseXmlBytes(input)); }

constexpr int kDocuments = 40;

TEST(XmlReferenceToolsTest, RoundTripKeepsXmllintsCanonicalForm) {
    if (!haveTool("xmllint --version")) {
        GTEST_SKIP() << "xmllint not installed (Debian package libxml2-utils)";
    }
    ScratchFolder scratch;
    for (int seed = 1; seed <= kDocuments; ++seed) {
        SCOPED_TRACE(seed);
        const std::string input = DocumentGenerator(static_cast<unsigned>(seed)).document();
        const fs::path in = scratch.path() / "in.xml";
        const fs::path out = scratch.path() / "out.xml";
        writeFile(in, input);
        writeFile(out, roundTrip(input));
        const CommandResult expected = run("xmllint --c14n " + in.string() + " 2>&1");
        const CommandResult actual = run("xmllint --c14n " + out.string() + " 2>&1");
        ASSERT_EQ(expected.status, 0) << expected.output << "\n" << input;
        ASSERT_EQ(actual.status, 0) << actual.output;
        EXPECT_FALSE(expected.output.empty());
        EXPECT_EQ(actual.output, expected.output) << input;
    }
}

TEST(XmlReferenceToolsTest, RoundTripKeepsPythonsCanonicalForm) {
    if (!haveTool("python3 -c 'import xml.etree.ElementTree'")) {
        GTEST_SKIP() << "python3 not installed";
    }
    ScratchFolder scratch;
    for (int seed = 1; seed <= kDocuments; ++seed) {
        const std::string input = DocumentGenerator(static_cast<unsigned>(1000 + seed)).document();
        writeFile(scratch.path() / ("in" + std::to_string(seed) + ".xml"), input);
        writeFile(scratch.path() / ("out" + std::to_string(seed) + ".xml"), roundTrip(input));
    }
    const std::string script =
        "import sys, xml.etree.ElementTree as ET\n"
        "folder, count = sys.argv[1], int(sys.argv[2])\n"
        "for i in range(1, count + 1):\n"
        "    c = [ET.canonicalize(from_file=f'{folder}/{k}{i}.xml', with_comments=True) for k in ('in', 'out')]\n"
        "    print(i, 'same' if c[0] == c[1] else 'differs')\n";
    writeFile(scratch.path() / "check.py", script);
    const CommandResult result = run("python3 " + (scratch.path() / "check.py").string() + " " +
                                     scratch.path().string() + " " + std::to_string(kDocuments) + " 2>&1");
    ASSERT_EQ(result.status, 0) << result.output;
    std::string expected;
    for (int seed = 1; seed <= kDocuments; ++seed) {
        expected += std::to_string(seed) + " same\n";
    }
    EXPECT_EQ(result.output, expected);
}

// minidom writes a document; reading and writing it again keeps xmllint's canonical form.
TEST(XmlReferenceToolsTest, ReadsWhatPythonsMinidomWrites) {
    if (!haveTool("xmllint --version") || !haveTool("python3 -c 'import xml.dom.minidom'")) {
        GTEST_SKIP() << "xmllint or python3 not installed";
    }
    ScratchFolder scratch;
    const std::string script =
        "import sys\n"
        "from xml.dom.minidom import getDOMImplementation\n"
        "doc = getDOMImplementation().createDocument('urn:n', 'n:root', None)\n"
        "root = doc.documentElement\n"
        "root.setAttribute('xmlns:n', 'urn:n')\n"
        "root.setAttribute('quote', 'say \"hi\" & <go> \\u00e9')\n"
        "for i in range(3):\n"
        "    item = doc.createElementNS('urn:n', 'n:item')\n"
        "    item.setAttribute('index', str(i))\n"
        "    item.appendChild(doc.createTextNode('text & <more> \\u65e5\\u672c ' + str(i)))\n"
        "    item.appendChild(doc.createCDATASection('<cdata> & ' + str(i)))\n"
        "    item.appendChild(doc.createComment(' c ' + str(i)))\n"
        "    item.appendChild(doc.createProcessingInstruction('pi', 'data ' + str(i)))\n"
        "    root.appendChild(item)\n"
        "root.appendChild(doc.createElement('empty'))\n"
        "sys.stdout.buffer.write(doc.toxml(encoding='utf-8'))\n";
    writeFile(scratch.path() / "make.py", script);
    const CommandResult made = run("python3 " + (scratch.path() / "make.py").string());
    ASSERT_EQ(made.status, 0);
    const fs::path in = scratch.path() / "in.xml";
    const fs::path out = scratch.path() / "out.xml";
    writeFile(in, made.output);
    writeFile(out, roundTrip(made.output));
    EXPECT_NE(readFile(out).find("<n:item index=\"2\">text &amp; &lt;more> "), std::string::npos);
    const CommandResult expected = run("xmllint --c14n " + in.string());
    const CommandResult actual = run("xmllint --c14n " + out.string());
    ASSERT_EQ(actual.status, 0);
    EXPECT_EQ(actual.output, expected.output);
}

}  // namespace
}  // namespace quorvel::xml
