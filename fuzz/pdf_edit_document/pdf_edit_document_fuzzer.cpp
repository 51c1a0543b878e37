// Opens arbitrary bytes for editing and runs what the document tools do with a file from outside:
// reads labels, attachments, bookmarks and information, extracts the first page, places it as a
// form on a new page, appends content to it through the transactional editor, rewrites the whole
// file in both layouts, and protects it (or decrypts it when it came encrypted). Every
// file we write must open again. Only the engine's own errors may escape the reading steps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "cos/cos_document.h"
#include "cos/pdf_errors.h"
#include "forms/common/doc_editor.h"
#include "security/pdf_protection.h"
#include "write/pdf_builder.h"
#include "write/pdf_attachments.h"
#include "write/pdf_edit_document.h"
#include "write/pdf_info.h"
#include "write/pdf_outlines.h"
#include "write/pdf_page_labels.h"
#include "write/pdf_page_ops.h"

namespace {

using namespace quorvel::pdf;

// A file we wrote that does not open again, or loses a catalog the input had, is a writer fault.
void mustReopen(const Bytes& bytes, bool hadCatalog) {
    try {
        const CosDocument reopened = CosDocument::open(bytes, std::string("u"));
        if (hadCatalog) {
            (void)reopened.catalog();
        }
    } catch (const PdfException&) {
        std::abort();
    }
}

// Keys, salts and IVs fixed so that every run of an input is the same.
void fixedRandom(std::span<std::uint8_t> out) {
    std::uint8_t next = 1;
    for (std::uint8_t& byte : out) {
        byte = next++;
    }
}

// A catalog that is a plain dictionary (a stream's dictionary also reads as one, but the writers
// rightly drop cross-reference and object streams).
bool hasCatalog(const CosDocument& document) {
    const CosObject* root = document.trailer().get("Root");
    if (root == nullptr) {
        return false;
    }
    const auto catalog = document.resolve(*root);
    return catalog && catalog->isDict();
}

void readAll(const PdfEditDocument& document) {
    const auto guarded = [](auto&& step) {
        try {
            step();
        } catch (const PdfException&) {
        }
    };
    guarded([&] { (void)PdfPageLabels::labels(document); });
    guarded([&] { (void)PdfAttachments::read(document); });
    guarded([&] { (void)PdfOutlines::read(document); });
    guarded([&] { (void)PdfInfo::read(document); });
    guarded([&] { (void)document.checkPageTree(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<CosDocument> parsed;
    try {
        parsed = std::make_shared<CosDocument>(CosDocument::open(Bytes(data, data + size), std::string("u")));
    } catch (const PdfException&) {
        return 0;
    }
    const PdfEditDocument document = PdfEditDocument::fromCos(parsed);
    const bool hadCatalog = hasCatalog(*parsed);
    readAll(document);
    try {
        if (document.pageCount() > 0) {
            mustReopen(PdfPageOps::extract(document, {0}).save(), true);
        }
        PdfWriteOptions classic;
        classic.objectStreams = false;
        classic.xrefStream = false;
        mustReopen(document.save(classic), hadCatalog);
        mustReopen(document.save(), hadCatalog);
    } catch (const PdfException&) {
    }
    try {
        if (document.pageCount() > 0) {
            PdfDocumentBuilder builder;
            const PdfFormXObject form = builder.importPageAsForm(document, 0);
            builder.addPage().canvas().drawForm(form);
            mustReopen(builder.save(), true);
        }
    } catch (const PdfException&) {
    }
    try {
        mustReopen(parsed->securityHandler() != nullptr
                       ? PdfProtection::plaintextCopy(*parsed)
                       : PdfProtection::protect(*parsed, PdfProtection::header(parsed->bytes()), std::string("o"),
                                                PdfPermissions(), "u", fixedRandom),
                   hadCatalog);
    } catch (const PdfException&) {
    }
    try {
        DocEditor editor(parsed);
        if (!editor.pages().empty()) {
            editor.transaction([&] {
                editor.appendContent(0, "0 0 1 rg 10 10 50 50 re f");
                return 0;
            });
        }
        if (!parsed->repaired()) {
            mustReopen(editor.save(), hadCatalog);
        }
    } catch (const PdfException&) {
    } catch (const std::logic_error&) {
        // A page object that is no dictionary cannot take content: the editor's documented refusal.
    }
    return 0;
}
