// "userId == X order by createdAt desc limit 200" over 100,000 documents of ~15 fields: through
// DocumentStore::runQuery with a composite index (userId asc, createdAt desc), returning decoded
// documents, and on a plain table (userId, createdAt, data blob) with an index on
// (userId, createdAt DESC), returning the blobs. Both must return the same 200 documents before
// anything is timed. Size: --documents=N (default 100000).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "cloud_local/store/document_codec.h"
#include "cloud_local/store/document_store.h"

namespace {

using namespace quorvel;
using namespace quorvel::cloud_local;
using cloud::CloudArray;
using cloud::CloudMap;
using cloud::CloudTimestamp;

constexpr int kUsers = 50;
constexpr std::int64_t kLimit = 200;
std::int64_t gDocuments = 100000;

std::string userId(int index) { return "user-" + std::to_string(index); }

CloudMap makeDocument(std::mt19937_64& rng, std::int64_t index) {
    const char* const words[] = {"report", "draft", "notes", "budget", "plan", "summary", "review", "minutes"};
    const auto word = [&] { return std::string(words[rng() % 8]); };
    return CloudMap{
        {"userId", userId(static_cast<int>(rng() % kUsers))},
        {"createdAt", CloudTimestamp{1600000000000000 + static_cast<std::int64_t>(rng() % 100000000000)}},
        {"updatedAt", CloudTimestamp{1700000000000000 + index}},
        {"title", word() + " " + word() + " " + std::to_string(index)},
        {"body", "Lorem ipsum " + word() + " dolor sit amet, " + word() + " consectetur."},
        {"tags", CloudArray{word(), word(), word()}},
        {"metadata", CloudMap{{"source", "desktop"}, {"version", static_cast<std::int64_t>(rng() % 7)},
                              {"pinned", rng() % 5 == 0}, {"size", static_cast<double>(rng() % 100000) / 7.0}}},
        {"status", rng() % 3 == 0 ? "archived" : "active"},
        {"wordCount", static_cast<std::int64_t>(rng() % 5000)},
        {"score", static_cast<double>(rng() % 1000) / 10.0},
        {"shared", rng() % 2 == 0},
        {"folder", "folders/" + std::to_string(rng() % 200)},
        {"language", "en"},
        {"revision", static_cast<std::int64_t>(rng() % 40)},
        {"deleted", nullptr},
    };
}

struct Fixture {
    SqliteDatabase storeDb{std::string(SqliteDatabase::kInMemory)};
    SqliteDatabase plainDb{std::string(SqliteDatabase::kInMemory)};
    DocumentStore store{storeDb};
    cloud::CloudQuery query = cloud::CloudQuery::collection(cloud::CollectionReference("documents"))
                                  .where("userId", cloud::FilterOp::equal, userId(7))
                                  .orderBy("createdAt", cloud::Direction::descending)
                                  .limit(kLimit);

    Fixture() {
        const auto started = std::chrono::steady_clock::now();
        store.addIndex(IndexDefinition{"documents",
                                       {{cloud::FieldPath::parse("userId")},
                                        {cloud::FieldPath::parse("createdAt"), cloud::Direction::descending}}});
        plainDb.exec(
            "CREATE TABLE plain (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, userId TEXT NOT NULL, "
            "createdAt INTEGER NOT NULL, data BLOB NOT NULL);"
            "CREATE INDEX plain_by_user ON plain (userId, createdAt DESC);");
        std::mt19937_64 rng(11);
        SqliteTransaction storeWrite(storeDb);
        SqliteTransaction plainWrite(plainDb);
        auto insert = plainDb.prepare("INSERT INTO plain (path, userId, createdAt, data) VALUES (?1, ?2, ?3, ?4)");
        const WallClock::TimePoint time(std::chrono::microseconds(1700000000000000));
        for (std::int64_t i = 0; i < gDocuments; ++i) {
            StoredDocument document{"documents/doc" + std::to_string(i), makeDocument(rng, i), time, time, 1};
            const std::string blob = DocumentCodec::encode(document.data);
            insert.reset();
            insert.bind(1, document.path)
                .bind(2, document.data.at("userId").as<std::string>())
                .bind(3, document.data.at("createdAt").as<CloudTimestamp>().micros)
                .bindBlob(4, blob.data(), blob.size())
                .run();
            store.put(document);
        }
        storeWrite.commit();
        plainWrite.commit();
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cout << "set-up: " << gDocuments << " documents in " << seconds << " s\n";
    }

    std::vector<StoredDocument> runStore() { return store.runQuery(query); }

    std::vector<std::string> runPlain() {
        auto& select = plainDb.cached("SELECT data FROM plain WHERE userId = ?1 ORDER BY createdAt DESC LIMIT ?2");
        select.bind(1, userId(7)).bind(2, kLimit);
        std::vector<std::string> blobs;
        blobs.reserve(kLimit);
        while (select.step()) {
            blobs.emplace_back(select.columnBlobView(0));
        }
        select.reset();
        return blobs;
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void checkSameResults() {
    auto& f = fixture();
    const auto documents = f.runStore();
    const auto blobs = f.runPlain();
    bool same = documents.size() == blobs.size() && documents.size() == static_cast<std::size_t>(kLimit);
    for (std::size_t i = 0; same && i < documents.size(); ++i) {
        same = DocumentCodec::decode(blobs[i]) == documents[i].data;
    }
    if (!same) {
        std::cerr << "the store and the plain table disagree\n";
        std::exit(1);
    }
}

void BM_StoreQuery(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.runStore());
    }
}
BENCHMARK(BM_StoreQuery)->Unit(benchmark::kMicrosecond);

void BM_PlainSqlite(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.runPlain());
    }
}
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMicrosecond);

// The decoding share of the store's time: the plain query's blobs decoded into maps.
void BM_PlainSqliteAndDecode(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        std::vector<CloudMap> maps;
        maps.reserve(kLimit);
        for (const auto& blob : f.runPlain()) {
            maps.push_back(DocumentCodec::decode(blob));
        }
        benchmark::DoNotOptimize(maps);
    }
}
BENCHMARK(BM_PlainSqliteAndDecode)->Unit(benchmark::kMicrosecond);

template <class F>
double microsPerRun(F&& run, int repetitions) {
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < repetitions; ++i) {
        benchmark::DoNotOptimize(run());
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count() / repetitions;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--documents=", 12) == 0) {
            gDocuments = std::atoll(argv[i] + 12);
        }
    }
    benchmark::Initialize(&argc, argv);
    checkSameResults();
    benchmark::RunSpecifiedBenchmarks();
    auto& f = fixture();
    const double store = microsPerRun([&f] { return f.runStore(); }, 500);
    const double plain = microsPerRun([&f] { return f.runPlain(); }, 500);
    std::cout << "store " << store << " us, plain SQLite " << plain << " us, ratio " << store / plain << "\n";
    benchmark::Shutdown();
    return 0;
}
