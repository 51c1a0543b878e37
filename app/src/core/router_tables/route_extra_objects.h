#pragma once

// Typed extra objects of features that do not exist yet, for the routes whose outcome depends on
// the object's type (an error screen for any other extra, or a value read from the object). They
// carry only what the routes read; each feature replaces its stand-in with its own type.
//
// Routes that merely forward a typed object of another feature ("the extra object when it is a
// PdfToolsStart, else none") do not test its type here: they pass "extra:object" (or
// "extra:<key>" for a keyed entry) and hand the extra on in ScreenSpec::object.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/router/viewer_source.h"

namespace quorvel::router::extras {

// A library document ("/doc-text-editor", "/tools/corpus-chat").
struct Document {
    std::string id;
    std::string name;
};

// A presentation ("/tools/presentation-editor").
struct PresentationModel {
    std::string id;
    std::string title;
};

// What the presentation importer hands the editor.
struct PresentationEditorLaunchData {
    std::shared_ptr<const PresentationModel> presentation;  // may be null
    std::optional<ByteBuffer> pptxBytes;                    // the file it was imported from
    std::optional<std::string> importBaseline;
};

// An OCR confidence result ("/ocr-confidence-review").
struct OcrConfidenceResult {
    std::string text;
};

// An OCR confidence result with the page images it came from.
struct OcrReviewRequest {
    std::shared_ptr<const OcrConfidenceResult> result;  // may be null
    std::vector<std::string> pageImagePaths;
};

// A request text for the desktop assistant ("/assistant").
struct OvessaRunRequest {
    std::string text;
};

// A question handed to the corpus chat ("/tools/corpus-chat").
struct CorpusChatAsk {
    std::string question;
};

}  // namespace quorvel::router::extras
