#include "features/documents/data/document_memory_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/logging/fake_wall_clock.h"
#include "features/documents/data/offline_local_time.h"

namespace quorvel::documents {
namespace {

using namespace std::chrono;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 1 June 2025, 12:00 UTC.
const WallClock::TimePoint kNow = time_point_cast<microseconds>(sys_days(2025y / June / 1) + 12h);

class DocumentMemoryServiceTest : public ::testing::Test {
protected:
    DocumentMemoryRecord memory(std::string rawText, std::string title = "Scan", DocumentType type = DocumentType::other,
                                std::optional<DocumentMap> extractedData = std::nullopt) const {
        return service.buildMemory(type, std::nullopt, std::nullopt, std::move(rawText), title, extractedData);
    }

    std::vector<std::string> dateTexts(const DocumentMemoryRecord& record) const {
        std::vector<std::string> texts;
        for (const auto& date : record.dates) {
            texts.push_back(formatLocalTimestamp(date.value, zone));
        }
        return texts;
    }

    std::vector<std::string> actionIds(const DocumentMemoryRecord& record) const {
        std::vector<std::string> ids;
        for (const auto& action : record.actions) {
            ids.push_back(action.id);
        }
        return ids;
    }

    FakeWallClock clock{kNow};
    FixedOffsetTimeZone zone{0s};
    DocumentMemoryService service{clock, zone};
};

TEST_F(DocumentMemoryServiceTest, DatesAreReadOnlyWhenTheDayExists) {
    struct Row {
        const char* text;
        std::vector<std::string> dates;
    };
    const std::vector<Row> rows{
        {"on 03/04/2025", {"2025-03-04T00:00:00.000"}},  // month first
        {"on 13/04/25", {"2025-04-13T00:00:00.000"}},    // 13 cannot be a month
        {"on 31/02/2024", {}},
        {"on 02/30/2024", {}},
        {"on 1/2/69", {"2069-01-02T00:00:00.000"}},
        {"on 1/2/70", {"1970-01-02T00:00:00.000"}},
        {"on 1-2-1899", {}},  // before 1900
        {"on March 5, 2026", {"2026-03-05T00:00:00.000"}},
        {"on sept 5 2026", {"2026-09-05T00:00:00.000"}},
        {"in May 2026", {}},
        {"feb 29 2023 or feb 29 2024", {"2024-02-29T00:00:00.000"}},
        // Numeric dates come before named ones, each in text order.
        {"dec 1 2030 then 05/06/2031", {"2031-05-06T00:00:00.000", "2030-12-01T00:00:00.000"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(dateTexts(memory(row.text)), row.dates);
    }
}

TEST_F(DocumentMemoryServiceTest, DatesAreLocalMidnightsOfTheDeviceZone) {
    const FixedOffsetTimeZone berlin{2h};
    const DocumentMemoryService local{clock, berlin};
    const DocumentMemoryRecord record = local.buildMemory(DocumentType::other, std::nullopt, std::nullopt,
                                                          "march 5, 2024", "Scan");
    ASSERT_EQ(record.dates.size(), 1u);
    EXPECT_EQ(record.dates[0].value, time_point_cast<microseconds>(sys_days(2024y / March / 5) - 2h));
    EXPECT_EQ(record.toJson(berlin)["dates"][0]["value"], "2024-03-05T00:00:00.000");
}

TEST_F(DocumentMemoryServiceTest, TheWordsAroundADateDecideItsKindAndContext) {
    struct Row {
        const char* text;
        const char* kind;
    };
    for (const Row row : {Row{"passport expires 01/02/2030", "expiry"}, Row{"valid until 01/02/2030", "expiry"},
                          Row{"pay by 01/02/2030", "due"}, Row{"date of issue 01/02/2020", "issued"},
                          Row{"dob 01/02/1990", "birth"}, Row{"meeting on 01/02/2030", "mentioned"}}) {
        SCOPED_TRACE(row.text);
        const DocumentMemoryRecord record = memory(row.text, "");
        ASSERT_EQ(record.dates.size(), 1u);
        EXPECT_EQ(documentMemoryDateKindName(record.dates[0].kind), row.kind);
    }
    const DocumentMemoryRecord record =
        memory("This sentence is long enough so that only part of it is context: due 01/02/2030 and more words after it",
               "");
    ASSERT_EQ(record.dates.size(), 1u);
    EXPECT_EQ(record.dates[0].source, "01/02/2030");
    EXPECT_EQ(record.dates[0].context, "t of it is context: due 01/02/2030 and more words after it");
}

TEST_F(DocumentMemoryServiceTest, ExpiryIsTheFirstExpiryDateElseTheNextFutureDateOfIdentityDocuments) {
    // An identity document whose dates lie in the past, none of them about expiry.
    EXPECT_FALSE(memory("passport issued 01/02/2010, born 03/04/1980").expiryDate);
    // "valid until" wins even in the past.
    const DocumentMemoryRecord past = memory("card valid until 01/02/2020, issued 03/04/2015");
    ASSERT_TRUE(past.expiryDate);
    EXPECT_EQ(formatLocalTimestamp(*past.expiryDate, zone), "2020-01-02T00:00:00.000");
    // Identity documents: the earliest date after now.
    const DocumentMemoryRecord id = memory("passport 09/09/2031 then 08/08/2027 and 01/01/2001");
    EXPECT_EQ(id.documentType, DocumentType::id);
    ASSERT_TRUE(id.expiryDate);
    EXPECT_EQ(formatLocalTimestamp(*id.expiryDate, zone), "2027-08-08T00:00:00.000");
    // Other documents have no expiry without an expiry word.
    EXPECT_FALSE(memory("letter dated 09/09/2031").expiryDate);
}

TEST_F(DocumentMemoryServiceTest, AmountsNeedACurrencyOrAMoneyWordNearby) {
    struct Row {
        const char* text;
        std::optional<double> value;
        const char* source;
        std::optional<std::string> currency;
    };
    const std::vector<Row> rows{
        {"Total 1,234.50", 1234.5, "1,234.50", std::nullopt},
        {"please send usd 20", 20, "usd 20", "USD"},
        {"fee €15.99", 15.99, "€15.99", "EUR"},
        {"fee £7", 7, "£7", "GBP"},
        {"fee ₦500", 500, "₦500", "NGN"},
        {"fee $3", 3, "$3", "USD"},
        {"cad 40", 40, "cad 40", "CAD"},
        {"room 42 on the left side of the hall", std::nullopt, "", std::nullopt},
        {"price 0.00", std::nullopt, "", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const DocumentMemoryRecord record = memory(row.text, "");
        if (!row.value) {
            EXPECT_THAT(record.amounts, IsEmpty());
            continue;
        }
        ASSERT_EQ(record.amounts.size(), 1u);
        EXPECT_DOUBLE_EQ(record.amounts[0].value, *row.value);
        EXPECT_EQ(record.amounts[0].source, row.source);
        EXPECT_EQ(record.amounts[0].currency, row.currency);
    }
    std::string many;
    for (int i = 1; i <= 15; ++i) {
        many += "$" + std::to_string(i) + " ";
    }
    const DocumentMemoryRecord capped = memory(many, "");
    ASSERT_EQ(capped.amounts.size(), DocumentMemoryService::kMaxAmounts);
    EXPECT_DOUBLE_EQ(capped.amounts.back().value, 12);
}

TEST_F(DocumentMemoryServiceTest, EntitiesAreUniqueInTextOrderAndCapped) {
    const DocumentMemoryRecord record = memory(
        "Write to Ann@Example.com or bob@example.org, again ann@example.com. Call +1 (555) 123-4567. "
        "Passport: x1234567, invoice # inv-2024-0001",
        "");
    EXPECT_THAT(record.entities.emails, ElementsAre("ann@example.com", "bob@example.org"));
    // A match starts at a word boundary, so never at the "+"; a dashed number is a phone too.
    EXPECT_THAT(record.entities.phones, ElementsAre("1 (555) 123-4567", "2024-0001"));
    EXPECT_THAT(record.entities.documentNumbers, ElementsAre("X1234567", "INV-2024-0001"));

    std::string emails;
    for (int i = 0; i < 10; ++i) {
        emails += "user" + std::to_string(i) + "@example.com ";
    }
    const DocumentMemoryRecord capped = memory(emails, "");
    ASSERT_EQ(capped.entities.emails.size(), DocumentMemoryService::kMaxEntities);
    EXPECT_EQ(capped.entities.emails.back(), "user7@example.com");
}

TEST_F(DocumentMemoryServiceTest, TypeDetectionCountsPhrasesAndKeepsAKnownType) {
    struct Row {
        const char* title;
        const char* text;
        DocumentType given;
        DocumentType detected;
    };
    const std::vector<Row> rows{
        {"Invoice", "", DocumentType::other, DocumentType::invoice},  // the title counts
        {"Scan", "receipt subtotal total paid", DocumentType::other, DocumentType::receipt},
        {"Scan", "invoice and receipt", DocumentType::other, DocumentType::invoice},  // a tie: the first candidate
        {"Scan", "dear ann, sincerely, bob", DocumentType::other, DocumentType::letter},
        {"Scan", "nothing to see", DocumentType::other, DocumentType::other},
        {"Scan", "invoice number 7, amount due", DocumentType::letter, DocumentType::letter},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.title) + " / " + row.text);
        EXPECT_EQ(memory(row.text, row.title, row.given).documentType, row.detected);
    }
}

TEST_F(DocumentMemoryServiceTest, CategoryTakesTheFirstMatchingRuleThenTheType) {
    struct Row {
        const char* text;
        DocumentType given;
        const char* category;
    };
    const std::vector<Row> rows{
        {"boarding pass and insurance", DocumentType::other, "travel"},
        {"insurance claim at the hospital", DocumentType::other, "insurance"},
        {"clinic visit", DocumentType::other, "medical"},
        {"university transcript", DocumentType::other, "education"},
        {"salary slip", DocumentType::other, "work"},
        {"bank statement", DocumentType::other, "finance"},
        {"plain", DocumentType::receipt, "finance"},
        {"plain", DocumentType::contract, "legal"},
        {"plain", DocumentType::certificate, "identity"},
        {"plain", DocumentType::letter, "correspondence"},
        {"plain", DocumentType::other, "general"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(memory(row.text, "", row.given).category, row.category);
    }
}

TEST_F(DocumentMemoryServiceTest, ActionsFollowExpiryContractPaymentAndFormLanguage) {
    const DocumentMemoryRecord invoice =
        memory("invoice for services, expires " + std::string("07/16/2025"), "Bill", DocumentType::invoice);
    ASSERT_EQ(actionIds(invoice), (std::vector<std::string>{"renew-document", "check-payment-status"}));
    EXPECT_EQ(invoice.actions[0].label, "Track renewal deadline");
    EXPECT_EQ(invoice.actions[0].priority, DocumentMemoryPriority::high);  // 44 whole days ahead
    EXPECT_EQ(invoice.actions[0].dueDate, invoice.expiryDate);
    EXPECT_FALSE(invoice.actions[1].dueDate);

    const DocumentMemoryRecord receipt = memory("store receipt total 12.50", "Shop", DocumentType::receipt);
    EXPECT_EQ(actionIds(receipt), std::vector<std::string>{"categorize-expense"});

    const DocumentMemoryRecord expired = memory("licence expiry 01/05/2025 please sign here, applicant", "Licence");
    EXPECT_EQ(actionIds(expired), (std::vector<std::string>{"renew-document", "review-and-sign", "complete-form"}));
    EXPECT_EQ(expired.actions[0].label, "Renew expired document");
    EXPECT_EQ(expired.actions[0].priority, DocumentMemoryPriority::urgent);

    struct Row {
        const char* date;
        DocumentMemoryPriority priority;
    };
    for (const Row row : {Row{"07/01/2025", DocumentMemoryPriority::urgent}, Row{"07/02/2025", DocumentMemoryPriority::urgent},
                          Row{"07/03/2025", DocumentMemoryPriority::high}, Row{"08/31/2025", DocumentMemoryPriority::high},
                          Row{"09/01/2025", DocumentMemoryPriority::medium}}) {
        SCOPED_TRACE(row.date);  // whole days from 1 June 2025 noon: 30, 30, 31, 90, 91
        const DocumentMemoryRecord record = memory(std::string("expires ") + row.date, "Card");
        ASSERT_FALSE(record.actions.empty());
        EXPECT_EQ(record.actions[0].priority, row.priority);
    }
}

TEST_F(DocumentMemoryServiceTest, ConfidenceAddsUpAndIsClamped) {
    const std::string longText = "invoice dated 01/02/2025, amount due $400 for consulting work delivered over the spring";
    EXPECT_DOUBLE_EQ(memory(longText, "Bill", DocumentType::invoice).confidence, 0.96);  // 0.98 clamped
    EXPECT_DOUBLE_EQ(memory("nothing", "x").confidence, 0.45);
    EXPECT_DOUBLE_EQ(memory("nothing", "x", DocumentType::letter).confidence, 0.63 + 0.16);
    EXPECT_DOUBLE_EQ(memory("an invoice", "x").confidence, 0.45 + 0.16);
}

TEST_F(DocumentMemoryServiceTest, PlaceholderTitlesGetASuggestion) {
    struct Row {
        const char* title;
        const char* text;
        std::optional<std::string> suggestion;
    };
    const std::vector<Row> rows{
        {"IMG_2041.jpg", "invoice no. inv-2024-0001", "INVOICE INV-2024-0001"},
        {" doc ", "hello", "other"},
        {"Scan", "dear ann", "letter"},
        {"Quarterly report", "invoice no. inv-2024-0001", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(memory(row.text, row.title).titleSuggestion, row.suggestion);
    }
}

TEST_F(DocumentMemoryServiceTest, TagsAreSortedAndEarnedByTheText) {
    DocumentMap extracted{{"vendor", "ACME"}};
    EXPECT_THAT(memory("urgent: signed by the tenant, total $40, expires 01/01/2030", "Lease", DocumentType::contract,
                       extracted)
                    .tags,
                ElementsAre("contract", "expires", "extracted", "legal", "memory:v1", "money", "signature", "urgent"));
    EXPECT_THAT(memory("", "x", DocumentType::other, DocumentMap{}).tags, ElementsAre("general", "memory:v1", "other"));
}

TEST_F(DocumentMemoryServiceTest, SignalsDescribeTheInput) {
    const DocumentMemoryRecord record = service.buildMemory(DocumentType::other, 2048, "application/pdf",
                                                            "line one\r\nline two\rpayment", "Scan");
    const nlohmann::ordered_json signals = record.toJson(zone)["signals"];
    EXPECT_EQ(signals.dump(),
              R"({"hasText":true,"textLength":30,"hasAmounts":false,"hasDates":false,"hasExpiry":false,)"
              R"("hasSignatureLanguage":false,"hasPaymentLanguage":true,"mimeType":"application/pdf","fileSize":2048})");

    const DocumentMemoryRecord blank = memory("   ", "");
    EXPECT_FALSE(blank.signals.hasText);
    EXPECT_EQ(blank.toJson(zone)["signals"].size(), 7u);  // no MIME type or size given
}

TEST_F(DocumentMemoryServiceTest, TheJsonFormHasItsKeysInOrder) {
    const DocumentMemoryRecord record = memory("Invoice no. inv-abcde expires 02/03/2030. Later we talk about many other things and then total usd 5", "IMG_1",
                                               DocumentType::other);
    const nlohmann::ordered_json json = record.toJson(zone);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    EXPECT_THAT(keys, ElementsAre("version", "generatedAt", "documentType", "category", "confidence", "tags",
                                  "entities", "dates", "amounts", "actions", "signals", "expiryDate",
                                  "titleSuggestion"));
    EXPECT_EQ(json["version"], 1);
    EXPECT_EQ(json["generatedAt"], "2025-06-01T12:00:00.000");
    EXPECT_EQ(json["expiryDate"], "2030-02-03T00:00:00.000");
    EXPECT_EQ(json["amounts"][0].dump(),
              R"({"value":5.0,"source":"usd 5","currency":"USD","context":"r things and then total usd 5"})");
    EXPECT_EQ(json["actions"][0].dump(),
              R"({"id":"renew-document","label":"Track renewal deadline","type":"renewal","priority":"medium",)"
              R"("dueDate":"2030-02-03T00:00:00.000","reason":"An expiry date was detected in this document."})");
    EXPECT_EQ(json["actions"][1].dump(),
              R"({"id":"check-payment-status","label":"Check payment status","type":"payment","priority":"high",)"
              R"("reason":"Invoice or payment language was detected."})");

    const DocumentMemoryRecord plain = memory("plain words only", "A long enough title");
    const nlohmann::ordered_json plainJson = plain.toJson(zone);
    EXPECT_FALSE(plainJson.contains("expiryDate"));
    EXPECT_FALSE(plainJson.contains("titleSuggestion"));
    EXPECT_EQ(plainJson["entities"], nlohmann::ordered_json::object());
}

TEST_F(DocumentMemoryServiceTest, AnyTextIsDigestedWithoutFailing) {
    const std::vector<std::string> inputs{
        std::string(50'000, '1'),
        std::string("\xff\xfe broken utf-8 \xc3"),
        std::string(2'000, '/') + "12/12/12" + std::string(2'000, '-'),
        "İSTANBUL ŞUBAT 12/31/2024 ΣΊΣΥΦΟΣ",
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.substr(0, 20));
        const DocumentMemoryRecord record = memory(input, "IMG_9");
        EXPECT_GE(record.confidence, 0.2);
        EXPECT_LE(record.confidence, 0.96);
        EXPECT_NO_THROW((void)record.toJson(zone).dump());
    }
}

}  // namespace
}  // namespace quorvel::documents
