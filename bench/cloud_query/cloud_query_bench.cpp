// "userId == X order by createdAt desc limit 200" over 100,000 documents of ~15 fields: through
// the document database port (rules, futures, snapshots) and through DocumentStore::runQuery
// with a composite index (userId asc, createdAt desc), both returning decoded documents, and on
// a plain table (userId, createdAt, data blob) with an index on (userId, createdAt DESC),
// returning the blobs, and the blobs decoded into the same documents. Then a listener on the
// query hearing one write, beside the same write and re-query on the plain table. Every path
// must return the same 200 documents before anything is timed. Size: --documents=N.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "cloud_local/core/reachability.h"
#include "cloud_local/database/local_document_database.h"
#include "cloud_local/database/server_database.h"
#include "cloud_local/rules/library_rules.h"
#include "cloud_local/store/document_codec.h"
#include "cloud_local/store/document_store.h"
#include "core/async/manual_scheduler.h"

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

class BenchClock final : public WallClock {
public:
    TimePoint now() const override { return time_ += std::chrono::microseconds(1); }

private:
    mutable TimePoint time_{std::chrono::microseconds(1800000000000000)};
};

struct Fixture {
    SqliteDatabase storeDb{std::string(SqliteDatabase::kInMemory)};
    SqliteDatabase plainDb{std::string(SqliteDatabase::kInMemory)};
    ManualScheduler scheduler;
    BenchClock clock;
    LibraryRules rules;
    ServerDatabase server{storeDb, rules, clock, scheduler};
    DocumentStore& store = server.store();
    Reachability reachability;
    LocalDocumentDatabase port{server, [] { return Caller::user(RequestAuth{userId(7), std::nullopt, false, "password"}); },
                               reachability, scheduler};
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

    cloud::CloudQuerySnapshot runPort() {
        const auto future = port.getQuery(query, cloud::GetSource::server);
        scheduler.runUntilIdle();
        return future.value();
    }

    std::vector<CloudMap> runPlainDecoded() {
        std::vector<CloudMap> maps;
        maps.reserve(kLimit);
        for (const auto& blob : runPlain()) {
            maps.push_back(DocumentCodec::decode(blob));
        }
        return maps;
    }

    // The first of user 7's documents, rewritten with a new title by each write.
    std::string touchedPath;
    std::int64_t writes = 0;

    // One write through the port; returns when the listener has the new result.
    std::size_t writeAndHear(const std::size_t& heard) {
        const std::size_t before = heard;
        const auto done = port.update(cloud::DocumentReference(touchedPath),
                                      {{cloud::FieldPath::parse("title"), "edit " + std::to_string(++writes)}});
        scheduler.runUntilIdle();
        done.value();
        if (heard == before) {
            std::cerr << "the listener did not hear the write\n";
            std::exit(1);
        }
        return heard;
    }

    // The same write on the plain table, then the query again, decoded.
    std::vector<CloudMap> writeAndRequeryPlain() {
        auto& select = plainDb.cached("SELECT data FROM plain WHERE path = ?1");
        select.bind(1, touchedPath);
        select.step();
        CloudMap data = DocumentCodec::decode(select.columnBlobView(0));
        select.reset();
        data["title"] = "edit " + std::to_string(++writes);
        const std::string blob = DocumentCodec::encode(data);
        auto& update = plainDb.cached("UPDATE plain SET data = ?1 WHERE path = ?2");
        update.bindBlob(1, blob.data(), blob.size()).bind(2, touchedPath).run();
        return runPlainDecoded();
    }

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
    const auto snapshot = f.runPort();
    const auto blobs = f.runPlain();
    bool same = documents.size() == blobs.size() && documents.size() == static_cast<std::size_t>(kLimit) &&
                snapshot.size() == documents.size();
    for (std::size_t i = 0; same && i < documents.size(); ++i) {
        same = DocumentCodec::decode(blobs[i]) == documents[i].data && snapshot.documents[i].data == documents[i].data;
    }
    f.touchedPath = documents.front().path;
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

// The plain query's blobs decoded into the same documents the port hands out.
void BM_PlainSqliteAndDecode(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.runPlainDecoded());
    }
}
BENCHMARK(BM_PlainSqliteAndDecode)->Unit(benchmark::kMicrosecond);

// The server's share: the store's query and the rules over every document.
void BM_ServerQuery(benchmark::State& state) {
    auto& f = fixture();
    const Caller caller = Caller::user(RequestAuth{userId(7), std::nullopt, false, "password"});
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.server.runQuery(caller, f.query));
    }
}
BENCHMARK(BM_ServerQuery)->Unit(benchmark::kMicrosecond);

void BM_PortQuery(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.runPort());
    }
}
BENCHMARK(BM_PortQuery)->Unit(benchmark::kMicrosecond);

// The write alone, without a listener: its share of the listener's time.
void BM_PortWrite(benchmark::State& state) {
    auto& f = fixture();
    std::size_t heard = 1;
    for (auto _ : state) {
        const auto done = f.port.update(cloud::DocumentReference(f.touchedPath),
                                        {{cloud::FieldPath::parse("title"), "edit " + std::to_string(++heard)}});
        f.scheduler.runUntilIdle();
        done.value();
    }
}
BENCHMARK(BM_PortWrite)->Unit(benchmark::kMicrosecond);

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
    const double store = microsPerRun([&f] { return f.runStore(); }, 300);
    const double port = microsPerRun([&f] { return f.runPort(); }, 300);
    const double plain = microsPerRun([&f] { return f.runPlain(); }, 300);
    const double plainDecoded = microsPerRun([&f] { return f.runPlainDecoded(); }, 300);

    std::size_t heard = 0;
    const Subscription listening =
        f.port.querySnapshots(f.query).listen([&heard](const cloud::CloudQuerySnapshot&) { ++heard; });
    f.scheduler.runUntilIdle();
    const double listener = microsPerRun([&f, &heard] { return f.writeAndHear(heard); }, 300);
    const double plainWrite = microsPerRun([&f] { return f.writeAndRequeryPlain(); }, 300);

    std::cout << "query: port " << port << " us, store " << store << " us; plain SQLite " << plainDecoded
              << " us decoded (" << plain << " us as blobs)\n";
    std::cout << "listener after one write: port " << listener << " us; plain write and re-query " << plainWrite
              << " us\n";
    std::cout << "ratio query (port / plain decoded): " << port / plainDecoded << "  (target < 2)\n";
    std::cout << "ratio listener (port / plain write and re-query): " << listener / plainWrite << "  (target < 2)\n";
    std::cout << "ratio query against undecoded blobs: " << port / plain << "\n";
    benchmark::Shutdown();
    return 0;
}
