#include "core/markdown_convert/html_parser.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/markdown_convert/html_entities.h"
#include "core/markdown_convert/unicode_text.h"

namespace quorvel::markdown_convert {
namespace {

template <std::size_t N>
bool oneOf(std::string_view tag, const std::array<std::string_view, N>& set) {
    return std::find(set.begin(), set.end(), tag) != set.end();
}

constexpr std::array<std::string_view, 16> kVoidElements = {"area", "base",  "basefont", "bgsound", "br",   "col",
                                                            "embed", "hr",   "img",      "input",   "keygen", "link",
                                                            "meta",  "param", "source",  "track"};
constexpr std::array<std::string_view, 7> kRawTextElements = {"script", "style",    "xmp",     "iframe",
                                                              "noembed", "noframes", "noscript"};
constexpr std::array<std::string_view, 2> kEscapableRawTextElements = {"title", "textarea"};
constexpr std::array<std::string_view, 10> kHeadElements = {"base", "basefont", "bgsound", "link",     "meta",
                                                            "noscript", "script", "style", "template", "title"};
constexpr std::array<std::string_view, 6> kHeadings = {"h1", "h2", "h3", "h4", "h5", "h6"};
// Start tags that end an open paragraph.
constexpr std::array<std::string_view, 40> kClosesParagraph = {
    "address", "article", "aside",  "blockquote", "center", "details", "dialog", "dir",     "div",    "dl",
    "fieldset", "figcaption", "figure", "footer", "header", "hgroup",  "main",   "menu",    "nav",    "ol",
    "p",       "section", "summary", "ul",        "h1",     "h2",      "h3",     "h4",      "h5",     "h6",
    "pre",     "listing", "form",   "table",      "hr",     "xmp",     "plaintext", "li",   "dd",     "dt"};
// End tags matched only within scope.
constexpr std::array<std::string_view, 27> kScopedEndTags = {
    "address", "article", "aside",   "blockquote", "button", "center", "details", "dialog", "dir",
    "div",     "dl",      "fieldset", "figcaption", "figure", "footer", "form",    "header", "hgroup",
    "listing", "main",    "menu",    "nav",        "ol",     "pre",    "section", "summary", "ul"};
constexpr std::array<std::string_view, 8> kTableParts = {"table", "tbody", "thead", "tfoot",
                                                         "tr",    "td",    "th",    "caption"};
constexpr std::array<std::string_view, 9> kScopeBoundaries = {"html",    "table",  "td",     "th",      "caption",
                                                               "marquee", "object", "applet", "template"};
// Elements that a stray end tag of a phrasing element may not close.
constexpr std::array<std::string_view, 64> kSpecialElements = {
    "address", "applet",  "area",     "article",  "aside",    "base",     "basefont", "bgsound", "blockquote",
    "body",    "br",      "button",   "caption",  "center",   "col",      "colgroup", "dd",      "details",
    "dir",     "div",     "dl",       "dt",       "embed",    "fieldset", "figcaption", "figure", "footer",
    "form",    "frame",   "frameset", "h1",       "h2",       "h3",       "h4",       "h5",      "h6",
    "head",    "header",  "hgroup",   "hr",       "html",     "iframe",   "img",      "input",   "li",
    "link",    "listing", "main",     "marquee",  "menu",     "meta",     "nav",      "object",  "ol",
    "p",       "pre",     "section",  "select",   "table",    "tbody",    "td",       "textarea", "tr",
    "ul"};

constexpr std::array<std::string_view, 10> kButtonScopeBoundaries = {
    "html", "table", "td", "th", "caption", "marquee", "object", "applet", "template", "button"};
constexpr std::array<std::string_view, 3> kTableScopeBoundaries = {"html", "table", "template"};
// A list item or definition closes the open one of its kind unless one of these (the special
// elements but address, div and p) stands between them.
constexpr std::array<std::string_view, 3> kListItemPassThrough = {"address", "div", "p"};

struct TagHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view tag) const { return std::hash<std::string_view>{}(tag); }
};

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isTagSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Line breaks as HTML sees them, NULs as U+FFFD, valid UTF-8.
std::string preprocess(std::string_view html) {
    if (html.size() > kMaxHtmlBytes) {
        html = html.substr(0, kMaxHtmlBytes);
    }
    std::string normalized;
    normalized.reserve(html.size());
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '\r') {
            normalized += '\n';
            if (i + 1 < html.size() && html[i + 1] == '\n') {
                ++i;
            }
        } else if (c == '\0') {
            normalized += "\xEF\xBF\xBD";
        } else {
            normalized += c;
        }
    }
    return sanitizeUtf8(normalized);
}

class TreeBuilder {
public:
    explicit TreeBuilder(std::string_view html) : source_(preprocess(html)) {}

    HtmlDocument build() {
        while (pos_ < source_.size() && !full_) {
            if (source_[pos_] == '<' && markup()) {
                continue;
            }
            textRun();
        }
        return std::move(document_);
    }

private:
    // --- tokenizer ---

    // Markup at '<'; false when the '<' is only text.
    bool markup() {
        const std::string_view rest = std::string_view(source_).substr(pos_);
        if (rest.starts_with("<!--")) {
            comment();
            return true;
        }
        if (rest.starts_with("<!") || rest.starts_with("<?")) {
            skipPast('>');
            return true;
        }
        if (rest.starts_with("</")) {
            if (rest.size() > 2 && isAsciiLetter(rest[2])) {
                endTag();
            } else {
                skipPast('>');
            }
            return true;
        }
        if (rest.size() > 1 && isAsciiLetter(rest[1])) {
            startTag();
            return true;
        }
        return false;
    }

    void skipPast(char c) {
        const std::size_t end = source_.find(c, pos_);
        pos_ = end == std::string::npos ? source_.size() : end + 1;
    }

    void comment() {
        const std::size_t start = pos_ + 4;
        std::size_t end = source_.find("-->", start);
        std::size_t after = end == std::string::npos ? source_.size() : end + 3;
        // "<!-->" and "<!--->" are empty comments.
        if (source_.compare(start, 1, ">") == 0) {
            end = start;
            after = start + 1;
        } else if (source_.compare(start, 2, "->") == 0) {
            end = start;
            after = start + 2;
        }
        HtmlNode node;
        node.kind = HtmlNodeKind::Other;
        node.text = source_.substr(start, std::min(end, source_.size()) - start);
        pos_ = after;
        dropLeadingNewline_ = false;
        insert(std::move(node));
    }

    std::string tagName() {
        std::string name;
        while (pos_ < source_.size() && !isTagSpace(source_[pos_]) && source_[pos_] != '/' && source_[pos_] != '>') {
            name += lowerAscii(source_[pos_++]);
        }
        return name;
    }

    void skipTagSpace() {
        while (pos_ < source_.size() && isTagSpace(source_[pos_])) {
            ++pos_;
        }
    }

    void startTag() {
        ++pos_;
        std::string name = tagName();
        std::vector<HtmlAttribute> attributes;
        bool selfClosing = false;
        while (true) {
            skipTagSpace();
            if (pos_ >= source_.size()) {
                return;  // a tag cut by the end of the input is dropped
            }
            const char c = source_[pos_];
            if (c == '>') {
                ++pos_;
                break;
            }
            if (c == '/') {
                ++pos_;
                selfClosing = pos_ < source_.size() && source_[pos_] == '>';
                continue;
            }
            selfClosing = false;
            HtmlAttribute attribute;
            attribute.name += lowerAscii(source_[pos_++]);
            while (pos_ < source_.size() && !isTagSpace(source_[pos_]) && source_[pos_] != '/' &&
                   source_[pos_] != '>' && source_[pos_] != '=') {
                attribute.name += lowerAscii(source_[pos_++]);
            }
            skipTagSpace();
            if (pos_ < source_.size() && source_[pos_] == '=') {
                ++pos_;
                skipTagSpace();
                attribute.value = attributeValue();
            }
            const bool known = std::any_of(attributes.begin(), attributes.end(),
                                           [&](const HtmlAttribute& a) { return a.name == attribute.name; });
            if (!known) {
                attributes.push_back(std::move(attribute));
            }
        }
        if (name == "image") {
            name = "img";
        }
        startElement(name, std::move(attributes), selfClosing);
    }

    std::string attributeValue() {
        std::string value;
        if (pos_ >= source_.size()) {
            return value;
        }
        const char quote = source_[pos_];
        std::size_t end = 0;
        if (quote == '"' || quote == '\'') {
            ++pos_;
            end = source_.find(quote, pos_);
            if (end == std::string::npos) {
                end = source_.size();
            }
            appendDecodedText(value, std::string_view(source_).substr(pos_, end - pos_), true);
            pos_ = std::min(source_.size(), end + 1);
            return value;
        }
        end = pos_;
        while (end < source_.size() && !isTagSpace(source_[end]) && source_[end] != '>') {
            ++end;
        }
        appendDecodedText(value, std::string_view(source_).substr(pos_, end - pos_), true);
        pos_ = end;
        return value;
    }

    void endTag() {
        pos_ += 2;
        const std::string name = tagName();
        // Attributes of an end tag mean nothing; quoted values may hold ">".
        while (pos_ < source_.size() && source_[pos_] != '>') {
            const char c = source_[pos_];
            if (c == '"' || c == '\'') {
                const std::size_t end = source_.find(c, pos_ + 1);
                pos_ = end == std::string::npos ? source_.size() : end + 1;
            } else {
                ++pos_;
            }
        }
        if (pos_ >= source_.size()) {
            return;
        }
        ++pos_;
        dropLeadingNewline_ = false;
        endElement(name);
    }

    void textRun() {
        std::size_t end = source_.find('<', pos_ + 1);
        if (end == std::string::npos) {
            end = source_.size();
        }
        std::string text;
        appendDecodedText(text, std::string_view(source_).substr(pos_, end - pos_), false);
        pos_ = end;
        insertText(std::move(text));
    }

    // The content of a raw-text element up to its end tag, which is consumed.
    void rawText(std::size_t element, std::string_view name, bool decode) {
        std::size_t end = pos_;
        while (true) {
            end = source_.find("</", end);
            if (end == std::string::npos) {
                end = source_.size();
                break;
            }
            const std::size_t after = end + 2 + name.size();
            bool matches = after <= source_.size();
            for (std::size_t i = 0; matches && i < name.size(); ++i) {
                matches = lowerAscii(source_[end + 2 + i]) == name[i];
            }
            if (matches && (after == source_.size() || isTagSpace(source_[after]) || source_[after] == '/' ||
                            source_[after] == '>')) {
                break;
            }
            end += 2;
        }
        std::string text;
        const std::string_view raw = std::string_view(source_).substr(pos_, end - pos_);
        if (decode) {
            appendDecodedText(text, raw, false);
        } else {
            text = raw;
        }
        if (name == "textarea" && text.starts_with('\n')) {
            text.erase(0, 1);
        }
        if (!text.empty()) {
            appendText(element, std::move(text));
        }
        pos_ = end;
        if (pos_ < source_.size()) {
            pos_ += 2 + name.size();
            skipPast('>');
        }
    }

    // --- tree construction ---

    std::size_t current() const { return open_.empty() ? HtmlDocument::kDocument : open_.back(); }
    const std::string& tagOf(std::size_t index) const { return document_.node(index).tag; }

    std::optional<std::size_t> createElement(std::size_t parent, std::string name,
                                             std::vector<HtmlAttribute> attributes) {
        if (document_.size() >= kMaxHtmlNodes) {
            full_ = true;
            return std::nullopt;
        }
        HtmlNode node;
        node.kind = HtmlNodeKind::Element;
        node.tag = std::move(name);
        node.attributes = std::move(attributes);
        return document_.append(parent, std::move(node));
    }

    void push(std::size_t element) {
        if (open_.size() >= kMaxHtmlOpenElements) {
            return;
        }
        const std::string& tag = tagOf(element);
        positions_[tag].push_back(open_.size());
        if (oneOf(tag, kSpecialElements)) {
            specialPositions_.push_back(open_.size());
            if (!oneOf(tag, kListItemPassThrough)) {
                stopperPositions_.push_back(open_.size());
            }
        }
        open_.push_back(element);
        if (tagOf(element) == "svg" || tagOf(element) == "math") {
            ++foreignDepth_;
        }
    }

    void pop() {
        const std::string& tag = tagOf(open_.back());
        if (tag == "svg" || tag == "math") {
            --foreignDepth_;
        }
        positions_.find(tag)->second.pop_back();
        const std::size_t at = open_.size() - 1;
        if (!specialPositions_.empty() && specialPositions_.back() == at) {
            specialPositions_.pop_back();
        }
        if (!stopperPositions_.empty() && stopperPositions_.back() == at) {
            stopperPositions_.pop_back();
        }
        open_.pop_back();
    }

    // Pops up to and including the element at stack position `at`.
    void popTo(std::size_t at) {
        while (open_.size() > at) {
            pop();
        }
    }

    // Stack positions are looked up per tag, so that no token walks the whole stack.
    std::optional<std::size_t> topOf(std::string_view tag) const {
        const auto found = positions_.find(tag);
        if (found == positions_.end() || found->second.empty()) {
            return std::nullopt;
        }
        return found->second.back();
    }

    std::optional<std::size_t> topOfAny(std::span<const std::string_view> tags) const {
        std::optional<std::size_t> top;
        for (const std::string_view tag : tags) {
            if (const auto at = topOf(tag); at && (!top || *at > *top)) {
                top = at;
            }
        }
        return top;
    }

    static std::optional<std::size_t> topOfStack(const std::vector<std::size_t>& positions) {
        return positions.empty() ? std::nullopt : std::optional<std::size_t>(positions.back());
    }

    // The position found, unless a boundary element stands above it (a boundary that is itself
    // the element found does not count).
    static std::optional<std::size_t> unlessAbove(std::optional<std::size_t> found,
                                                  std::optional<std::size_t> boundary) {
        if (!found || (boundary && *boundary > *found)) {
            return std::nullopt;
        }
        return found;
    }

    std::optional<std::size_t> inScope(std::string_view name, std::span<const std::string_view> boundaries) const {
        return unlessAbove(topOf(name), topOfAny(boundaries));
    }

    std::optional<std::size_t> inTableScope(std::string_view name) const {
        return inScope(name, kTableScopeBoundaries);
    }

    void closeParagraph() {
        if (auto at = inScope("p", kButtonScopeBoundaries)) {
            popTo(*at);
        }
    }

    void ensureHtml() {
        if (html_) {
            return;
        }
        html_ = createElement(HtmlDocument::kDocument, "html", {});
        if (html_) {
            // Anything still open at document level (a template before the html) is closed.
            popTo(0);
            push(*html_);
        }
    }

    void ensureBody(std::vector<HtmlAttribute> attributes) {
        if (body_) {
            return;
        }
        ensureHtml();
        if (!html_) {
            return;
        }
        if (head_) {
            const auto at = std::find(open_.begin(), open_.end(), *head_);
            if (at != open_.end()) {
                popTo(static_cast<std::size_t>(at - open_.begin()));
            }
        }
        body_ = createElement(*html_, "body", std::move(attributes));
        if (body_) {
            document_.setBody(*body_);
            push(*body_);
        }
    }

    // A list item, definition term or description closes the open one of its kind.
    void closeListItem(std::span<const std::string_view> kinds) {
        if (auto at = unlessAbove(topOfAny(kinds), topOfStack(stopperPositions_))) {
            popTo(*at);
        }
    }

    void popUntilTableContext() {
        static constexpr std::array<std::string_view, 5> kContexts = {"table", "tbody", "thead", "tfoot", "html"};
        while (!open_.empty() && !oneOf(tagOf(open_.back()), kContexts)) {
            pop();
        }
    }

    void startElement(const std::string& name, std::vector<HtmlAttribute> attributes, bool selfClosing) {
        dropLeadingNewline_ = false;
        if (name == "html") {
            ensureHtml();
            return;
        }
        if (name == "head") {
            if (!body_ && !head_) {
                ensureHtml();
                head_ = createElement(html_.value_or(HtmlDocument::kDocument), "head", std::move(attributes));
                if (head_) {
                    push(*head_);
                }
            }
            return;
        }
        if (name == "body") {
            ensureBody(std::move(attributes));
            return;
        }
        if (!body_ && !oneOf(name, kHeadElements)) {
            ensureBody({});
        }

        if (foreignDepth_ == 0) {
            repairBeforeStart(name);
        }
        const auto element = createElement(current(), name, std::move(attributes));
        if (!element) {
            return;
        }
        const bool foreign = foreignDepth_ > 0 || name == "svg" || name == "math";
        if (oneOf(name, kVoidElements) || (selfClosing && foreign)) {
            return;
        }
        if (foreignDepth_ == 0 && (oneOf(name, kRawTextElements) || oneOf(name, kEscapableRawTextElements))) {
            rawText(*element, name, oneOf(name, kEscapableRawTextElements));
            return;
        }
        if (foreignDepth_ == 0 && name == "plaintext") {
            appendText(*element, source_.substr(pos_));
            pos_ = source_.size();
            return;
        }
        push(*element);
        dropLeadingNewline_ = name == "pre" || name == "listing";
    }

    // The implied ends that a start tag causes.
    void repairBeforeStart(const std::string& name) {
        static constexpr std::array<std::string_view, 1> kListItem = {"li"};
        static constexpr std::array<std::string_view, 2> kDefinitionItems = {"dd", "dt"};
        static constexpr std::array<std::string_view, 3> kSections = {"tbody", "thead", "tfoot"};
        if (oneOf(name, kClosesParagraph)) {
            if (name == "li") {
                closeListItem(kListItem);
            } else if (name == "dd" || name == "dt") {
                closeListItem(kDefinitionItems);
            }
            if (name != "table" || !inTableScope("table")) {
                closeParagraph();
            }
            if (oneOf(name, kHeadings) && !open_.empty() && oneOf(tagOf(open_.back()), kHeadings)) {
                pop();
            }
        }
        if (name == "a") {
            if (auto at = inScope("a", kScopeBoundaries)) {
                popTo(*at);
            }
        } else if (name == "tr") {
            if (inTableScope("table")) {
                popUntilTableContext();
            }
        } else if (name == "td" || name == "th") {
            if (auto cell = inTableScope("td")) {
                popTo(*cell);
            } else if (auto header = inTableScope("th")) {
                popTo(*header);
            }
            if (!open_.empty() && (tagOf(open_.back()) == "table" || oneOf(tagOf(open_.back()), kSections))) {
                if (auto row = createElement(current(), "tr", {})) {
                    push(*row);
                }
            }
        } else if (oneOf(name, kSections) || name == "caption" || name == "colgroup") {
            if (auto table = inTableScope("table")) {
                popTo(*table + 1);
            }
        } else if (name == "option" || name == "optgroup") {
            if (!open_.empty() && tagOf(open_.back()) == "option") {
                pop();
            }
        }
    }

    void endElement(const std::string& name) {
        if (name == "br") {
            startElement("br", {}, false);
            return;
        }
        if (name == "html" || name == "body") {
            return;
        }
        if (name == "head") {
            if (!open_.empty() && head_ && open_.back() == *head_) {
                pop();
            }
            return;
        }
        if (name == "p") {
            closeParagraph();
            return;
        }
        std::optional<std::size_t> at;
        if (name == "li") {
            static constexpr std::array<std::string_view, 11> kListItemScope = {
                "html", "table", "td", "th", "caption", "marquee", "object", "applet", "template", "ul", "ol"};
            at = inScope("li", kListItemScope);
        } else if (name == "dd" || name == "dt") {
            at = inScope(name, kScopeBoundaries);
        } else if (oneOf(name, kHeadings)) {
            at = unlessAbove(topOfAny(kHeadings), topOfAny(kScopeBoundaries));
        } else if (oneOf(name, kTableParts)) {
            at = inTableScope(name);
        } else if (oneOf(name, kScopedEndTags)) {
            at = inScope(name, kScopeBoundaries);
        } else {
            // Any other end tag closes the nearest element of its name unless a special element
            // stands above it.
            at = unlessAbove(topOf(name), topOfStack(specialPositions_));
        }
        if (at) {
            popTo(*at);
        }
    }

    void insert(HtmlNode node) {
        if (document_.size() >= kMaxHtmlNodes) {
            full_ = true;
            return;
        }
        document_.append(current(), std::move(node));
    }

    void appendText(std::size_t parent, std::string text) {
        const HtmlNode& node = document_.node(parent);
        if (!node.children.empty() && document_.node(node.children.back()).isText()) {
            document_.mutableNode(node.children.back()).text += text;
            return;
        }
        if (document_.size() >= kMaxHtmlNodes) {
            full_ = true;
            return;
        }
        HtmlNode textNode;
        textNode.kind = HtmlNodeKind::Text;
        textNode.text = std::move(text);
        document_.append(parent, std::move(textNode));
    }

    void insertText(std::string text) {
        if (dropLeadingNewline_ && text.starts_with('\n')) {
            text.erase(0, 1);
        }
        dropLeadingNewline_ = false;
        if (text.empty()) {
            return;
        }
        if (!body_) {
            if (trim(text).empty()) {
                return;
            }
            ensureBody({});
        }
        appendText(current(), std::move(text));
    }

    std::string source_;
    std::size_t pos_ = 0;
    HtmlDocument document_;
    std::vector<std::size_t> open_;
    // Stack positions of the open elements, per tag.
    std::unordered_map<std::string, std::vector<std::size_t>, TagHash, std::equal_to<>> positions_;
    // Stack positions of the open special elements, and of those that stop a list item's close.
    std::vector<std::size_t> specialPositions_;
    std::vector<std::size_t> stopperPositions_;
    std::optional<std::size_t> html_;
    std::optional<std::size_t> head_;
    std::optional<std::size_t> body_;
    std::size_t foreignDepth_ = 0;
    bool dropLeadingNewline_ = false;
    bool full_ = false;
};

}  // namespace

HtmlDocument parseHtml(std::string_view html) { return TreeBuilder(html).build(); }

}  // namespace quorvel::markdown_convert
