#pragma once

#include <utility>

#include "cloud/document_database.h"

namespace quorvel::cloud {

// A document database that hands every call to another one; a decorator derives from it and
// overrides only what it changes. The inner database outlives it.
class ForwardingDocumentDatabase : public DocumentDatabase {
public:
    explicit ForwardingDocumentDatabase(DocumentDatabase& inner) : inner_(inner) {}

    Future<CloudDocumentSnapshot> get(const DocumentReference& reference, GetSource source) override {
        return inner_.get(reference, source);
    }
    Future<CloudQuerySnapshot> getQuery(const CloudQuery& query, GetSource source) override {
        return inner_.getQuery(query, source);
    }
    Future<void> set(const DocumentReference& reference, CloudMap data, SetOptions options) override {
        return inner_.set(reference, std::move(data), std::move(options));
    }
    Future<void> update(const DocumentReference& reference, FieldUpdates updates) override {
        return inner_.update(reference, std::move(updates));
    }
    Future<void> remove(const DocumentReference& reference) override { return inner_.remove(reference); }
    Future<DocumentReference> add(const CollectionReference& collection, CloudMap data) override {
        return inner_.add(collection, std::move(data));
    }
    Stream<CloudDocumentSnapshot> snapshots(const DocumentReference& reference, MetadataChanges metadata) override {
        return inner_.snapshots(reference, metadata);
    }
    Stream<CloudQuerySnapshot> querySnapshots(const CloudQuery& query, MetadataChanges metadata) override {
        return inner_.querySnapshots(query, metadata);
    }
    Future<void> commit(WriteBatch batch) override { return inner_.commit(std::move(batch)); }
    Future<void> runTransaction(TransactionBody body, TransactionOptions options) override {
        return inner_.runTransaction(std::move(body), options);
    }

protected:
    DocumentDatabase& inner() { return inner_; }

private:
    DocumentDatabase& inner_;
};

}  // namespace quorvel::cloud
