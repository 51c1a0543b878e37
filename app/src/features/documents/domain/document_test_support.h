#pragma once

// Test support: a document with every field set, dates with microseconds, nested maps.

#include <chrono>

#include "features/documents/domain/document.h"

namespace quorvel::documents {

inline DocumentDateTime testTime(std::int64_t micros) { return DocumentDateTime(std::chrono::microseconds(micros)); }

inline Document fullDocument() {
    Document d;
    d.id = "doc-1";
    d.userId = "user-1";
    d.title = "Lease agreement";
    d.type = DocumentType::contract;
    d.status = DocumentStatus::analyzed;
    d.createdAt = testTime(1'700'000'000'123'456);
    d.description = "Flat on the river";
    d.folderId = "folder-7";
    d.updatedAt = testTime(1'700'000'100'000'000);
    d.rawText = "The tenant shall pay rent monthly.";
    d.aiSummary = "A lease.";
    d.aiExplanation = "Explains the lease.";
    d.imagePaths = {"/pages/1.png", "https://example.com/pages/2.png"};
    d.pdfPath = "/docs/lease.pdf";
    d.storagePath = "users/user-1/documents/doc-1/lease.pdf";
    d.tags = {"lease", "home"};
    d.extractedData = DocumentMap{{"rent", 1200},
                                  {"parties", nlohmann::json::array({"A", "B"})},
                                  {"quorvelMemory", {{"type", "contract"}, {"amounts", {1200.5}}}}};
    d.metadata = DocumentMap{{"immutableArchive", false}, {"source", "scan"}};
    d.category = "Housing";
    d.mimeType = "application/pdf";
    d.expiryDate = testTime(1'800'000'000'000'000);
    d.expiryReminderSent = true;
    d.relatedDocumentIds = {"doc-2"};
    d.suggestedActions = {DocumentMap{{"action", "remind"}, {"days", 30}}};
    d.isShared = true;
    d.shareIds = {"share-1", "share-2"};
    d.isInVault = true;
    d.fileSize = 5'000'000'000;
    d.isFavorite = true;
    d.isDeleted = true;
    d.deletedAt = testTime(1'700'000'200'000'001);
    d.autoProcessed = true;
    d.autoProcessConfidence = 0.875;
    d.integrityHash = "ab12";
    d.lastVerifiedAt = testTime(1'700'000'300'000'000);
    d.version = 4;
    return d;
}

}  // namespace quorvel::documents
