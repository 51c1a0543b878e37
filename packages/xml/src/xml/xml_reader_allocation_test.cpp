// Counts heap allocations while the reader runs: once its attribute list and element stack
// have grown, reading events allocates nothing. The counting operator new serves the whole
// test binary; it only counts while a test asks it to.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "xml/xml_reader.h"

// g++ 12 at -O2 sees malloc inside the replaced operator new and takes the matching free in
// operator delete for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace quorvel::xml {
namespace {

TEST(XmlReaderAllocationTest, EventsAllocateNothingOnceTheBuffersHaveGrown) {
    std::string input = "<?xml version='1.0'?><sheetData>";
    for (int row = 0; row < 2000; ++row) {
        input += "<row r='" + std::to_string(row) + "' spans='1:3'>";
        for (int col = 0; col < 3; ++col) {
            input += "<c r='A1' s='2' t='s'><v>" + std::to_string(col) + "</v></c><!--x--><?p d?>";
        }
        input += "<x a='&amp;'>text &lt; more</x></row>";
    }
    input += "</sheetData>";

    long events = 0;
    allocations = 0;
    counting = true;
    XmlReader reader(input);
    while (reader.next() != XmlEvent::endDocument) {
        ASSERT_NE(reader.event(), XmlEvent::error);
        ++events;
    }
    counting = false;
    EXPECT_GT(events, 40000);
    // The attribute list and the element stack grow a few times at the start, never again.
    EXPECT_LE(allocations.load(), 8);
}

}  // namespace
}  // namespace quorvel::xml
