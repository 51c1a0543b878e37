#include "cloud_local/store/document_store.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"
#include "cloud_local/store/document_codec.h"
#include "cloud_local/store/index_entries.h"
#include "cloud_local/store/index_key.h"
#include "cloud_local/store/prepared_query.h"

namespace quorvel::cloud_local {

namespace {

using cloud::CloudMap;
using cloud::CloudValue;
using cloud::FieldPath;
using cloud::FilterOp;

constexpr std::int64_t kSchemaVersion = 1;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS store_meta (
  name TEXT PRIMARY KEY,
  value INTEGER NOT NULL
) WITHOUT ROWID;
INSERT OR IGNORE INTO store_meta (name, value) VALUES ('schema_version', 1), ('log_trimmed_through', 0);
CREATE TABLE IF NOT EXISTS documents (
  id INTEGER PRIMARY KEY,
  path TEXT NOT NULL UNIQUE,
  parent TEXT NOT NULL,
  collection_id TEXT NOT NULL,
  data BLOB NOT NULL,
  create_us INTEGER NOT NULL,
  update_us INTEGER NOT NULL,
  version INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS documents_by_parent ON documents (parent);
CREATE INDEX IF NOT EXISTS documents_by_collection_id ON documents (collection_id);
CREATE TABLE IF NOT EXISTS field_entries (
  parent TEXT NOT NULL,
  field TEXT NOT NULL,
  kind INTEGER NOT NULL,
  key BLOB NOT NULL,
  doc INTEGER NOT NULL,
  PRIMARY KEY (parent, field, kind, key)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS composite_indexes (
  id INTEGER PRIMARY KEY,
  collection_id TEXT NOT NULL,
  fields TEXT NOT NULL,
  UNIQUE (collection_id, fields)
);
CREATE TABLE IF NOT EXISTS composite_entries (
  index_id INTEGER NOT NULL,
  parent TEXT NOT NULL,
  key BLOB NOT NULL,
  doc INTEGER NOT NULL,
  PRIMARY KEY (index_id, parent, key)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS composite_entries_by_key ON composite_entries (index_id, key);
CREATE TABLE IF NOT EXISTS change_log (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  path TEXT NOT NULL
);
)sql";

constexpr const char* kDocumentColumns = "d.path, d.data, d.create_us, d.update_us, d.version";

[[noreturn]] void refuse(const std::string& message) {
    throw cloud::DatabaseFailure(std::string(cloud::codes::kInvalidArgument), message);
}

// Resets a cached statement when leaving scope, so that an abandoned scan holds no read lock.
class StatementUse {
public:
    explicit StatementUse(SqliteStatement& statement) : statement_(statement) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() { statement_.reset(); }
    SqliteStatement* operator->() { return &statement_; }
    SqliteStatement& get() { return statement_; }

private:
    SqliteStatement& statement_;
};

// The caller's transaction when one is open, else an own one committed at the end.
class WriteScope {
public:
    explicit WriteScope(SqliteDatabase& db) {
        if (!db.inTransaction()) {
            own_.emplace(db);
        }
    }
    void commit() {
        if (own_) {
            own_->commit();
        }
    }

private:
    std::optional<SqliteTransaction> own_;
};

// A read transaction around several statements when the caller has none open.
class ReadScope {
public:
    explicit ReadScope(SqliteDatabase& db) : db_(db), own_(!db.inTransaction()) {
        if (own_) {
            db_.exec("BEGIN");
        }
    }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
    ~ReadScope() {
        if (own_) {
            try {
                db_.exec("COMMIT");
            } catch (const SqliteError&) {
                // A read-only transaction has nothing to lose.
            }
        }
    }

private:
    SqliteDatabase& db_;
    bool own_;
};

struct PathParts {
    std::string_view parent;
    std::string_view collectionId;
};

PathParts splitPath(std::string_view path) {
    const std::size_t segments = cloud::CollectionReference::segmentCount(path);
    if (segments == 0 || segments % 2 != 0) {
        refuse("Invalid document path: " + std::string(path));
    }
    const std::string_view parent = path.substr(0, path.rfind('/'));
    const std::size_t slash = parent.rfind('/');
    return {parent, slash == std::string_view::npos ? parent : parent.substr(slash + 1)};
}

std::string encodeFields(const std::vector<cloud::QueryOrder>& fields) {
    std::string text;
    for (const auto& field : fields) {
        if (!text.empty()) {
            text += '\n';
        }
        text += field.direction == cloud::Direction::ascending ? '+' : '-';
        text += field.field.toString();
    }
    return text;
}

std::vector<cloud::QueryOrder> decodeFields(std::string_view text) {
    std::vector<cloud::QueryOrder> fields;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        if (line.size() < 2) {
            throw cloud::DatabaseFailure(std::string(cloud::codes::kInternal), "Stored index definition is corrupt");
        }
        fields.push_back(cloud::QueryOrder{
            FieldPath::parse(line.substr(1)),
            line[0] == '-' ? cloud::Direction::descending : cloud::Direction::ascending});
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    }
    return fields;
}

bool sameFields(const cloud::QueryOrder& a, const cloud::QueryOrder& b) { return a.field == b.field; }

}  // namespace

struct DocumentStore::Impl {
    struct Composite {
        std::int64_t id = 0;
        IndexDefinition definition;
    };

    // How runQuery() finds its documents.
    struct Plan {
        enum class Kind { scan, stream, candidates };
        Kind kind = Kind::scan;
        // stream: a composite index (id > 0) or the single-field entries of `field`, from the
        // entries starting with `prefix`, in key order or backwards.
        std::int64_t compositeId = 0;
        std::string field;
        std::string prefix;
        bool backward = false;
        // candidates: single-field entries of `field` of `entryKind` starting with any prefix,
        // or the documents at `paths`.
        FieldEntry::Kind entryKind = FieldEntry::value;
        std::vector<std::string> prefixes;
        std::vector<std::string> paths;
    };

    explicit Impl(SqliteDatabase& database) : db(database) {}

    SqliteDatabase& db;
    std::vector<Composite> composites;
    bool compositesLoaded = false;
    std::int64_t seenDataVersion = -1;
    QueryStatistics statistics;

    void createSchema() {
        WriteScope scope(db);
        db.exec(kSchema);
        auto& version = db.cached("SELECT value FROM store_meta WHERE name = 'schema_version'");
        StatementUse use(version);
        if (use->step() && use->columnInt(0) > kSchemaVersion) {
            throw cloud::DatabaseFailure(std::string(cloud::codes::kFailedPrecondition),
                                         "The document store was written by a newer version of the application.");
        }
        scope.commit();
    }

    // Reloads the composite indexes when another connection may have added one.
    void refreshComposites() {
        const std::int64_t version = db.dataVersion();
        if (compositesLoaded && version == seenDataVersion) {
            return;
        }
        seenDataVersion = version;
        composites.clear();
        auto& select = db.cached("SELECT id, collection_id, fields FROM composite_indexes ORDER BY id");
        StatementUse use(select);
        while (use->step()) {
            composites.push_back(
                Composite{use->columnInt(0), IndexDefinition{use->columnText(1), decodeFields(use->columnText(2))}});
        }
        compositesLoaded = true;
    }

    StoredDocument readDocument(SqliteStatement& row) {
        StoredDocument document;
        document.path = row.columnText(0);
        try {
            document.data = DocumentCodec::decode(row.columnBlobView(1));
        } catch (const cloud::DatabaseFailure& failure) {
            throw cloud::DatabaseFailure(failure.code(),
                                         failure.message().value_or("corrupt") + " (" + document.path + ")");
        }
        document.createTime = WallClock::TimePoint(std::chrono::microseconds(row.columnInt(2)));
        document.updateTime = WallClock::TimePoint(std::chrono::microseconds(row.columnInt(3)));
        document.version = row.columnInt(4);
        return document;
    }

    void insertEntries(std::int64_t id, const PathParts& parts, const CloudMap& data, std::string_view path) {
        auto& field = db.cached(
            "INSERT OR IGNORE INTO field_entries (parent, field, kind, key, doc) VALUES (?1, ?2, ?3, ?4, ?5)");
        for (const auto& entry : fieldEntries(data, path)) {
            StatementUse use(field);
            use->bind(1, parts.parent).bind(2, entry.field).bind(3, std::int64_t{entry.kind});
            use->bindBlob(4, entry.key.data(), entry.key.size()).bind(5, id).run();
        }
        for (const auto& composite : composites) {
            if (composite.definition.collectionId != parts.collectionId) {
                continue;
            }
            if (const auto key = compositeKey(composite.definition, data, path)) {
                auto& insert = db.cached(
                    "INSERT OR IGNORE INTO composite_entries (index_id, parent, key, doc) VALUES (?1, ?2, ?3, ?4)");
                StatementUse use(insert);
                use->bind(1, composite.id).bind(2, parts.parent).bindBlob(3, key->data(), key->size()).bind(4, id).run();
            }
        }
    }

    void deleteEntries(std::int64_t id, const PathParts& parts, std::string_view encoded, std::string_view path) {
        std::optional<CloudMap> data;
        try {
            data = DocumentCodec::decode(encoded);
        } catch (const cloud::DatabaseFailure&) {
            // A corrupt row: find its entries by document instead of by key.
            auto& fields = db.cached("DELETE FROM field_entries WHERE parent = ?1 AND doc = ?2");
            StatementUse useFields(fields);
            useFields->bind(1, parts.parent).bind(2, id).run();
            auto& composite = db.cached("DELETE FROM composite_entries WHERE parent = ?1 AND doc = ?2");
            StatementUse useComposite(composite);
            useComposite->bind(1, parts.parent).bind(2, id).run();
            return;
        }
        auto& field =
            db.cached("DELETE FROM field_entries WHERE parent = ?1 AND field = ?2 AND kind = ?3 AND key = ?4");
        for (const auto& entry : fieldEntries(*data, path)) {
            StatementUse use(field);
            use->bind(1, parts.parent).bind(2, entry.field).bind(3, std::int64_t{entry.kind});
            use->bindBlob(4, entry.key.data(), entry.key.size()).run();
        }
        for (const auto& composite : composites) {
            if (composite.definition.collectionId != parts.collectionId) {
                continue;
            }
            if (const auto key = compositeKey(composite.definition, *data, path)) {
                auto& remove =
                    db.cached("DELETE FROM composite_entries WHERE index_id = ?1 AND parent = ?2 AND key = ?3");
                StatementUse use(remove);
                use->bind(1, composite.id).bind(2, parts.parent).bindBlob(3, key->data(), key->size()).run();
            }
        }
    }

    void logChange(std::string_view path) {
        {
            auto& insert = db.cached("INSERT INTO change_log (path) VALUES (?1)");
            StatementUse use(insert);
            use->bind(1, path).run();
        }
        const std::int64_t sequence = db.lastInsertRowId();
        if (sequence % kChangeLogTrimInterval != 0 || sequence <= kChangeLogKept) {
            return;
        }
        const std::int64_t through = sequence - kChangeLogKept;
        {
            auto& trim = db.cached("DELETE FROM change_log WHERE seq <= ?1");
            StatementUse use(trim);
            use->bind(1, through).run();
        }
        auto& mark = db.cached(
            "UPDATE store_meta SET value = max(value, ?1) WHERE name = 'log_trimmed_through'");
        StatementUse use(mark);
        use->bind(1, through).run();
    }

    Plan plan(const PreparedQuery& prepared);
    std::vector<StoredDocument> stream(const PreparedQuery& prepared, const Plan& plan);
    std::vector<StoredDocument> candidates(const PreparedQuery& prepared, const Plan& plan);
    std::vector<StoredDocument> scan(const PreparedQuery& prepared);
};

DocumentStore::Impl::Plan DocumentStore::Impl::plan(const PreparedQuery& prepared) {
    const cloud::CloudQuery& query = prepared.query();
    const bool group = query.isCollectionGroup();
    const std::string collectionId =
        group ? query.collectionPath() : std::string(cloud::CollectionReference::lastSegment(query.collectionPath()));

    // Equality filters fix their field for the whole result.
    std::map<FieldPath, const CloudValue*> equal;
    for (const auto& filter : prepared.filters()) {
        if (filter.op == FilterOp::equal) {
            equal.emplace(filter.field, &filter.value);
        }
    }
    if (const auto id = equal.find(FieldPath::documentId()); id != equal.end()) {
        Plan direct;
        direct.kind = Plan::Kind::candidates;
        direct.paths.push_back(id->second->as<cloud::DocumentReference>().path());
        return direct;
    }

    // The order the scan must produce: the query's order without the fixed fields.
    std::vector<cloud::QueryOrder> needed;
    for (const auto& order : prepared.orders()) {
        if (!equal.contains(order.field)) {
            needed.push_back(order);
        }
    }
    const bool orderUsable = !needed.empty() && needed.back().field.isDocumentId() &&
                             std::none_of(needed.begin(), needed.end() - 1, [](const cloud::QueryOrder& order) {
                                 return order.field.isDocumentId();
                             });

    std::vector<Composite> options;
    for (const auto& composite : composites) {
        if (composite.definition.collectionId == collectionId) {
            options.push_back(composite);
        }
    }
    if (!group) {
        std::set<FieldPath> singles;
        for (const auto& [field, value] : equal) {
            singles.insert(field);
        }
        if (needed.size() > 1) {
            singles.insert(needed.front().field);
        }
        for (const auto& field : singles) {
            options.push_back(Composite{0, IndexDefinition{collectionId, {cloud::QueryOrder{field}}}});
        }
    }

    const bool hasCandidateFilter =
        std::any_of(prepared.filters().begin(), prepared.filters().end(), [](const cloud::QueryFilter& filter) {
            return !filter.field.isDocumentId() &&
                   (filter.op == FilterOp::equal || filter.op == FilterOp::arrayContains || filter.op == FilterOp::in ||
                    filter.op == FilterOp::arrayContainsAny);
        });
    std::optional<Plan> best;
    std::size_t bestScore = 0;
    for (const auto& option : options) {
        const auto& fields = option.definition.fields;
        if (!orderUsable || fields.empty() ||
            std::any_of(fields.begin(), fields.end(), [](const cloud::QueryOrder& f) { return f.field.isDocumentId(); })) {
            continue;
        }
        std::vector<const CloudValue*> prefixValues;
        std::set<FieldPath> used;
        std::size_t k = 0;
        while (k < fields.size() && equal.contains(fields[k].field) && !used.contains(fields[k].field)) {
            prefixValues.push_back(equal.at(fields[k].field));
            used.insert(fields[k].field);
            ++k;
        }
        std::vector<cloud::QueryOrder> produced(fields.begin() + static_cast<std::ptrdiff_t>(k), fields.end());
        produced.push_back(cloud::QueryOrder{FieldPath::documentId(), fields.back().direction});
        if (produced.size() != needed.size() ||
            !std::equal(produced.begin(), produced.end(), needed.begin(), sameFields)) {
            continue;
        }
        bool forward = true;
        bool backward = true;
        for (std::size_t i = 0; i < produced.size(); ++i) {
            forward = forward && produced[i].direction == needed[i].direction;
            backward = backward && produced[i].direction != needed[i].direction;
        }
        if (!forward && !backward) {
            continue;
        }
        // Without an equality prefix the walk may pass many documents the filters drop; an
        // equality or array filter's candidates are then the better bet.
        if (k == 0 && hasCandidateFilter) {
            continue;
        }
        const std::size_t score = k * 2 + (option.id > 0 ? 1 : 0) + 1;
        if (score > bestScore) {
            Plan stream;
            stream.kind = Plan::Kind::stream;
            stream.compositeId = option.id;
            stream.field = fields.front().field.toString();
            stream.prefix = compositePrefix(option.definition, prefixValues);
            stream.backward = !forward;
            best = std::move(stream);
            bestScore = score;
        }
    }
    if (best) {
        return *best;
    }
    if (group) {
        return Plan{};
    }

    // Candidates from one single-field index, finished in memory.
    const auto pick = [&prepared](FilterOp op) -> const cloud::QueryFilter* {
        for (const auto& filter : prepared.filters()) {
            if (filter.op == op && !filter.field.isDocumentId()) {
                return &filter;
            }
        }
        return nullptr;
    };
    for (const FilterOp op : {FilterOp::equal, FilterOp::arrayContains, FilterOp::in, FilterOp::arrayContainsAny}) {
        const cloud::QueryFilter* filter = pick(op);
        if (filter == nullptr) {
            continue;
        }
        Plan found;
        found.kind = Plan::Kind::candidates;
        found.field = filter->field.toString();
        found.entryKind = op == FilterOp::arrayContains || op == FilterOp::arrayContainsAny ? FieldEntry::arrayElement
                                                                                              : FieldEntry::value;
        if (op == FilterOp::equal || op == FilterOp::arrayContains) {
            found.prefixes.push_back(IndexKey::of(filter->value));
        } else {
            for (const auto& value : filter->value.as<cloud::CloudArray>()) {
                found.prefixes.push_back(IndexKey::of(value));
            }
        }
        return found;
    }
    return Plan{};
}

std::vector<StoredDocument> DocumentStore::Impl::stream(const PreparedQuery& prepared, const Plan& plan) {
    const cloud::CloudQuery& query = prepared.query();
    const bool group = query.isCollectionGroup();
    const std::string end = IndexKey::prefixEnd(plan.prefix);
    std::string sql = std::string("SELECT ") + kDocumentColumns;
    if (plan.compositeId > 0) {
        sql += " FROM composite_entries e JOIN documents d ON d.id = e.doc WHERE e.index_id = ?1";
        sql += group ? " AND ?2 IS NOT NULL" : " AND e.parent = ?2";
    } else {
        sql += " FROM field_entries e JOIN documents d ON d.id = e.doc WHERE e.parent = ?2 AND e.field = ?5 AND "
               "e.kind = 0 AND ?1 IS NOT NULL";
    }
    sql += " AND e.key >= ?3";
    sql += end.empty() ? " AND ?4 IS NOT NULL" : " AND e.key < ?4";
    // limitToLast walks the query order backwards.
    const bool descending = plan.backward != query.limitsToLast();
    sql += descending ? " ORDER BY e.key DESC" : " ORDER BY e.key";

    auto& statement = db.cached(sql);
    StatementUse use(statement);
    use->bind(1, plan.compositeId).bind(2, query.collectionPath());
    use->bindBlob(3, plan.prefix.data(), plan.prefix.size()).bindBlob(4, end.data(), end.size());
    if (plan.compositeId == 0) {
        use->bind(5, plan.field);
    }
    const auto limit = query.limitCount();
    std::vector<StoredDocument> results;
    // One allocation up front: growing a large vector makes the allocator consolidate all the
    // small blocks a previous result freed.
    constexpr std::int64_t kReserveAtMost = 1000;
    results.reserve(static_cast<std::size_t>(std::min(limit.value_or(0), kReserveAtMost)));
    while (use->step()) {
        StoredDocument document = readDocument(use.get());
        if (!prepared.matchesFilters(document) || !prepared.hasOrderFields(document)) {
            continue;
        }
        const bool started = prepared.afterStart(document);
        const bool notEnded = prepared.beforeEnd(document);
        if (!query.limitsToLast()) {
            if (!started) {
                continue;
            }
            if (!notEnded) {
                break;
            }
        } else {
            if (!notEnded) {
                continue;
            }
            if (!started) {
                break;
            }
        }
        results.push_back(std::move(document));
        if (limit && static_cast<std::int64_t>(results.size()) >= *limit) {
            break;
        }
    }
    if (query.limitsToLast()) {
        std::reverse(results.begin(), results.end());
    }
    return results;
}

std::vector<StoredDocument> DocumentStore::Impl::candidates(const PreparedQuery& prepared, const Plan& plan) {
    ReadScope read(db);
    std::vector<StoredDocument> found;
    std::set<std::string> seen;
    if (!plan.paths.empty()) {
        auto& select = db.cached(std::string("SELECT ") + kDocumentColumns + " FROM documents d WHERE d.path = ?1");
        for (const auto& path : plan.paths) {
            StatementUse use(select);
            use->bind(1, path);
            if (use->step()) {
                StoredDocument document = readDocument(use.get());
                if (prepared.matches(document)) {
                    found.push_back(std::move(document));
                }
            }
        }
        return prepared.finish(std::move(found));
    }
    auto& select = db.cached(std::string("SELECT ") + kDocumentColumns +
                             " FROM field_entries e JOIN documents d ON d.id = e.doc WHERE e.parent = ?1 AND "
                             "e.field = ?2 AND e.kind = ?3 AND e.key >= ?4 AND e.key < ?5");
    for (const auto& prefix : plan.prefixes) {
        const std::string end = IndexKey::prefixEnd(prefix);
        StatementUse use(select);
        use->bind(1, prepared.query().collectionPath()).bind(2, plan.field).bind(3, std::int64_t{plan.entryKind});
        use->bindBlob(4, prefix.data(), prefix.size()).bindBlob(5, end.data(), end.size());
        while (use->step()) {
            StoredDocument document = readDocument(use.get());
            if (seen.insert(document.path).second && prepared.matches(document)) {
                found.push_back(std::move(document));
            }
        }
    }
    return prepared.finish(std::move(found));
}

std::vector<StoredDocument> DocumentStore::Impl::scan(const PreparedQuery& prepared) {
    const bool group = prepared.query().isCollectionGroup();
    auto& select = db.cached(std::string("SELECT ") + kDocumentColumns + " FROM documents d WHERE " +
                             (group ? "d.collection_id = ?1" : "d.parent = ?1"));
    StatementUse use(select);
    use->bind(1, prepared.query().collectionPath());
    std::vector<StoredDocument> found;
    while (use->step()) {
        StoredDocument document = readDocument(use.get());
        if (prepared.matches(document)) {
            found.push_back(std::move(document));
        }
    }
    return prepared.finish(std::move(found));
}

DocumentStore::DocumentStore(SqliteDatabase& db) : impl_(std::make_unique<Impl>(db)) { impl_->createSchema(); }

DocumentStore::~DocumentStore() = default;

void DocumentStore::addIndex(const IndexDefinition& index) {
    if (index.collectionId.empty() || index.collectionId.find('/') != std::string::npos || index.fields.empty()) {
        refuse("An index needs a collection id and at least one field.");
    }
    auto& db = impl_->db;
    WriteScope scope(db);
    impl_->refreshComposites();
    {
        auto& insert = db.cached("INSERT OR IGNORE INTO composite_indexes (collection_id, fields) VALUES (?1, ?2)");
        StatementUse use(insert);
        use->bind(1, index.collectionId).bind(2, encodeFields(index.fields)).run();
    }
    if (db.changes() == 0) {
        scope.commit();
        return;
    }
    const Impl::Composite composite{db.lastInsertRowId(), index};
    {
        auto& select = db.cached("SELECT id, path, parent, data FROM documents WHERE collection_id = ?1");
        StatementUse use(select);
        use->bind(1, index.collectionId);
        auto insert = db.prepare(
            "INSERT OR IGNORE INTO composite_entries (index_id, parent, key, doc) VALUES (?1, ?2, ?3, ?4)");
        while (use->step()) {
            const std::string path = use->columnText(1);
            CloudMap data;
            try {
                data = DocumentCodec::decode(use->columnBlobView(3));
            } catch (const cloud::DatabaseFailure&) {
                continue;  // a corrupt document has no entries; reading it reports the damage
            }
            if (const auto key = compositeKey(index, data, path)) {
                insert.reset();
                insert.bind(1, composite.id).bind(2, use->columnText(2)).bindBlob(3, key->data(), key->size());
                insert.bind(4, use->columnInt(0)).run();
            }
        }
    }
    impl_->composites.push_back(composite);
    scope.commit();
}

std::optional<StoredDocument> DocumentStore::get(std::string_view path) {
    auto& select =
        impl_->db.cached(std::string("SELECT ") + kDocumentColumns + " FROM documents d WHERE d.path = ?1");
    StatementUse use(select);
    use->bind(1, path);
    if (!use->step()) {
        return std::nullopt;
    }
    return impl_->readDocument(use.get());
}

std::vector<StoredDocument> DocumentStore::runQuery(const cloud::CloudQuery& query) {
    const PreparedQuery prepared(query);
    impl_->refreshComposites();
    const Impl::Plan plan = impl_->plan(prepared);
    switch (plan.kind) {
    case Impl::Plan::Kind::stream:
        ++impl_->statistics.indexWalks;
        return impl_->stream(prepared, plan);
    case Impl::Plan::Kind::candidates:
        ++impl_->statistics.candidateLookups;
        return impl_->candidates(prepared, plan);
    case Impl::Plan::Kind::scan:
        break;
    }
    ++impl_->statistics.collectionScans;
    return impl_->scan(prepared);
}

void DocumentStore::put(const StoredDocument& document) {
    const PathParts parts = splitPath(document.path);
    auto& db = impl_->db;
    WriteScope scope(db);
    impl_->refreshComposites();
    std::string encoded = DocumentCodec::encode(document.data);
    std::optional<std::int64_t> id;
    {
        auto& select = db.cached("SELECT id, data FROM documents WHERE path = ?1");
        StatementUse use(select);
        use->bind(1, document.path);
        if (use->step()) {
            id = use->columnInt(0);
            const std::string old(use->columnBlobView(1));
            use.get().reset();
            impl_->deleteEntries(*id, parts, old, document.path);
        }
    }
    const auto createUs = document.createTime.time_since_epoch().count();
    const auto updateUs = document.updateTime.time_since_epoch().count();
    if (id) {
        auto& update = db.cached(
            "UPDATE documents SET data = ?1, create_us = ?2, update_us = ?3, version = ?4 WHERE id = ?5");
        StatementUse use(update);
        use->bindBlob(1, encoded.data(), encoded.size()).bind(2, std::int64_t{createUs}).bind(3, std::int64_t{updateUs});
        use->bind(4, document.version).bind(5, *id).run();
    } else {
        auto& insert = db.cached(
            "INSERT INTO documents (path, parent, collection_id, data, create_us, update_us, version) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        StatementUse use(insert);
        use->bind(1, document.path).bind(2, parts.parent).bind(3, parts.collectionId);
        use->bindBlob(4, encoded.data(), encoded.size()).bind(5, std::int64_t{createUs});
        use->bind(6, std::int64_t{updateUs}).bind(7, document.version).run();
        id = db.lastInsertRowId();
    }
    impl_->insertEntries(*id, parts, document.data, document.path);
    impl_->logChange(document.path);
    scope.commit();
}

void DocumentStore::erase(std::string_view path) {
    const PathParts parts = splitPath(path);
    auto& db = impl_->db;
    WriteScope scope(db);
    impl_->refreshComposites();
    std::int64_t id = 0;
    {
        auto& select = db.cached("SELECT id, data FROM documents WHERE path = ?1");
        StatementUse use(select);
        use->bind(1, path);
        if (!use->step()) {
            scope.commit();
            return;
        }
        id = use->columnInt(0);
        const std::string old(use->columnBlobView(1));
        use.get().reset();
        impl_->deleteEntries(id, parts, old, path);
    }
    {
        auto& remove = db.cached("DELETE FROM documents WHERE id = ?1");
        StatementUse use(remove);
        use->bind(1, id).run();
    }
    impl_->logChange(path);
    scope.commit();
}

DocumentStore::QueryStatistics DocumentStore::queryStatistics() const { return impl_->statistics; }

std::int64_t DocumentStore::lastChange() {
    auto& select = impl_->db.cached("SELECT seq FROM sqlite_sequence WHERE name = 'change_log'");
    StatementUse use(select);
    return use->step() ? use->columnInt(0) : 0;
}

std::vector<std::string> DocumentStore::changedPathsSince(std::int64_t sequence) {
    auto& db = impl_->db;
    ReadScope read(db);
    {
        auto& trimmed = db.cached("SELECT value FROM store_meta WHERE name = 'log_trimmed_through'");
        StatementUse use(trimmed);
        if (use->step() && sequence < use->columnInt(0)) {
            return {std::string(kEverythingChanged)};
        }
    }
    auto& select = db.cached("SELECT path FROM change_log WHERE seq > ?1 GROUP BY path ORDER BY max(seq)");
    StatementUse use(select);
    use->bind(1, sequence);
    std::vector<std::string> paths;
    while (use->step()) {
        paths.push_back(use->columnText(0));
    }
    return paths;
}

}  // namespace quorvel::cloud_local
