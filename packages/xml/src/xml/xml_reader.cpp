#include "xml/xml_reader.h"

#include <algorithm>
#include <cstring>

#include "xml/detail/utf8.h"
#include "xml/detail/xml_chars.h"
#include "xml/detail/xml_scanner.h"
#include "xml/xml_entities.h"
#include "xml/xml_limits.h"

namespace quorvel::xml {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCommentOpen = "<!--";
constexpr std::string_view kCDataOpen = "<![CDATA[";
constexpr std::string_view kDocTypeOpen = "<!DOCTYPE";

}  // namespace

XmlReader::XmlReader(std::string_view input, XmlReaderOptions options)
    : input_(input), mode_(options.mode), pos_(std::min(options.begin, input.size())) {
    if (options.byteOrderMark == XmlByteOrderMark::skip && input_.substr(pos_).starts_with(kByteOrderMark)) {
        pos_ += kByteOrderMark.size();
    }
}

std::string_view XmlReader::prefix() const {
    const std::size_t colon = name_.find(':');
    return colon == std::string_view::npos || colon == 0 ? std::string_view() : name_.substr(0, colon);
}

std::string_view XmlReader::localName() const {
    const std::size_t colon = name_.find(':');
    return colon == std::string_view::npos || colon == 0 ? name_ : name_.substr(colon + 1);
}

std::string XmlReader::text() const {
    std::string out;
    appendText(out);
    return out;
}

void XmlReader::appendText(std::string& out) const {
    if (event_ == XmlEvent::text) {
        appendDecodedXmlText(out, text_);
    } else {
        out.append(text_);
    }
}

XmlEvent XmlReader::fail(XmlErrorCode code, std::size_t offset) {
    error_ = {code, offset};
    name_ = {};
    text_ = {};
    attributes_.clear();
    start_ = end_ = offset;
    return event_ = XmlEvent::error;
}

XmlEvent XmlReader::next() {
    if (event_ == XmlEvent::error || event_ == XmlEvent::endDocument) {
        return event_;
    }
    if (!checkedUtf8_) {
        checkedUtf8_ = true;
        const std::size_t bad = detail::findInvalidUtf8(input_.substr(pos_));
        if (bad != detail::kNoOffset) {
            return fail(XmlErrorCode::malformedUtf8, pos_ + bad);
        }
    }
    if (pendingEnd_) {
        pendingEnd_ = false;
        start_ = end_;
        return event_ = XmlEvent::endElement;
    }
    emptyElement_ = false;
    if (!attributes_.empty()) {
        attributes_.clear();
    }
    if (pos_ >= input_.size()) {
        return finish();
    }
    if (input_[pos_] != '<') {
        return readText();
    }
    if (pos_ + 1 >= input_.size()) {
        return fail(XmlErrorCode::unexpectedEnd, pos_);
    }
    switch (input_[pos_ + 1]) {
    case '/':
        return readEndTag();
    case '!':
        return readBang();
    case '?':
        return readQuestion();
    default:
        return readStartTag();
    }
}

XmlEvent XmlReader::finish() {
    if (!open_.empty()) {
        // Point at the "<" of the innermost element left open.
        return fail(XmlErrorCode::unclosedElement, static_cast<std::size_t>(open_.back().data() - input_.data()) - 1);
    }
    if (mode_ == XmlReadMode::document && !rootSeen_) {
        return fail(XmlErrorCode::missingRootElement, pos_);
    }
    name_ = {};
    text_ = {};
    start_ = end_ = pos_;
    depth_ = 0;
    return event_ = XmlEvent::endDocument;
}

XmlEvent XmlReader::readText() {
    const void* lt = std::memchr(input_.data() + pos_, '<', input_.size() - pos_);
    const std::size_t runEnd =
        lt == nullptr ? input_.size() : static_cast<std::size_t>(static_cast<const char*>(lt) - input_.data());
    text_ = input_.substr(pos_, runEnd - pos_);
    name_ = {};
    start_ = pos_;
    end_ = pos_ = runEnd;
    depth_ = open_.size();
    return event_ = XmlEvent::text;
}

XmlEvent XmlReader::readStartTag() {
    const std::size_t nameStart = pos_ + 1;
    const std::size_t nameEnd = detail::scanName(input_, nameStart);
    if (nameEnd == nameStart) {
        return fail(XmlErrorCode::expectedName, nameStart);
    }
    if (open_.empty()) {
        if (rootSeen_ && mode_ == XmlReadMode::document) {
            return fail(XmlErrorCode::secondRootElement, pos_);
        }
        rootSeen_ = true;
    } else if (open_.size() >= kMaxXmlDepth) {
        return fail(XmlErrorCode::tooDeep, pos_);
    }
    const detail::AttributeScan scan = detail::scanAttributes(input_, nameEnd, attributes_);
    if (scan.error) {
        return fail(scan.error.code, scan.error.offset);
    }
    std::size_t tagEnd = scan.end + 1;
    if (input_[scan.end] == '/' && tagEnd < input_.size() && input_[tagEnd] == '>') {
        emptyElement_ = true;
        ++tagEnd;
    } else if (input_[scan.end] != '>') {
        return fail(XmlErrorCode::expectedTagEnd, scan.end);
    }
    name_ = input_.substr(nameStart, nameEnd - nameStart);
    text_ = {};
    start_ = pos_;
    end_ = pos_ = tagEnd;
    if (emptyElement_) {
        pendingEnd_ = true;
        depth_ = open_.size() + 1;
    } else {
        open_.push_back(name_);
        depth_ = open_.size();
    }
    return event_ = XmlEvent::startElement;
}

XmlEvent XmlReader::readEndTag() {
    if (open_.empty()) {
        return fail(XmlErrorCode::strayEndTag, pos_);
    }
    const std::size_t nameStart = pos_ + 2;
    const std::size_t nameEnd = detail::scanName(input_, nameStart);
    if (nameEnd == nameStart) {
        return fail(XmlErrorCode::expectedName, nameStart);
    }
    if (input_.substr(nameStart, nameEnd - nameStart) != open_.back()) {
        return fail(XmlErrorCode::mismatchedEndTag, pos_);
    }
    const std::size_t close = detail::skipSpace(input_, nameEnd);
    if (close >= input_.size()) {
        return fail(XmlErrorCode::unexpectedEnd, close);
    }
    if (input_[close] != '>') {
        return fail(XmlErrorCode::expectedTagEnd, close);
    }
    name_ = open_.back();
    text_ = {};
    depth_ = open_.size();
    open_.pop_back();
    start_ = pos_;
    end_ = pos_ = close + 1;
    return event_ = XmlEvent::endElement;
}

XmlEvent XmlReader::readBang() {
    const std::string_view rest = input_.substr(pos_);
    std::size_t close = std::string_view::npos;
    std::size_t contentStart = 0;
    XmlEvent kind = XmlEvent::comment;
    if (rest.starts_with(kCommentOpen)) {
        contentStart = pos_ + kCommentOpen.size();
        close = input_.find("-->", contentStart);
        if (close == std::string_view::npos) {
            return fail(XmlErrorCode::unterminatedComment, pos_);
        }
    } else if (rest.starts_with(kCDataOpen)) {
        kind = XmlEvent::cdata;
        contentStart = pos_ + kCDataOpen.size();
        close = input_.find("]]>", contentStart);
        if (close == std::string_view::npos) {
            return fail(XmlErrorCode::unterminatedCData, pos_);
        }
    } else if (rest.starts_with(kDocTypeOpen)) {
        return fail(XmlErrorCode::documentTypeRefused, pos_);
    } else if (kCommentOpen.starts_with(rest) || kCDataOpen.starts_with(rest) || kDocTypeOpen.starts_with(rest)) {
        return fail(XmlErrorCode::unexpectedEnd, input_.size());
    } else {
        return fail(XmlErrorCode::unsupportedMarkup, pos_);
    }
    text_ = input_.substr(contentStart, close - contentStart);
    name_ = {};
    start_ = pos_;
    end_ = pos_ = close + 3;
    depth_ = open_.size();
    return event_ = kind;
}

XmlEvent XmlReader::readQuestion() {
    const std::size_t targetStart = pos_ + 2;
    const std::size_t targetEnd = detail::scanName(input_, targetStart);
    if (targetEnd == targetStart) {
        return fail(targetStart >= input_.size() ? XmlErrorCode::unexpectedEnd : XmlErrorCode::expectedName,
                    targetStart);
    }
    const std::string_view target = input_.substr(targetStart, targetEnd - targetStart);
    if (target == "xml") {
        if (mode_ == XmlReadMode::content || !open_.empty() || declarationSeen_ || rootSeen_) {
            return fail(XmlErrorCode::misplacedDeclaration, pos_);
        }
        const detail::AttributeScan scan = detail::scanAttributes(input_, targetEnd, attributes_);
        if (scan.error) {
            return fail(scan.error.code, scan.error.offset);
        }
        if (!input_.substr(scan.end).starts_with("?>")) {
            return fail(XmlErrorCode::expectedDeclarationEnd, scan.end);
        }
        declarationSeen_ = true;
        name_ = target;
        text_ = {};
        start_ = pos_;
        end_ = pos_ = scan.end + 2;
        depth_ = 0;
        return event_ = XmlEvent::declaration;
    }
    std::size_t dataStart = targetEnd;
    std::size_t close = targetEnd;
    if (!input_.substr(targetEnd).starts_with("?>")) {
        if (targetEnd >= input_.size()) {
            return fail(XmlErrorCode::unexpectedEnd, targetEnd);
        }
        if (!detail::isXmlSpace(input_[targetEnd])) {
            return fail(XmlErrorCode::expectedWhitespace, targetEnd);
        }
        dataStart = detail::skipSpace(input_, targetEnd);
        close = input_.find("?>", dataStart);
        if (close == std::string_view::npos) {
            return fail(XmlErrorCode::unterminatedProcessingInstruction, pos_);
        }
    }
    name_ = target;
    text_ = input_.substr(dataStart, close - dataStart);
    start_ = pos_;
    end_ = pos_ = close + 2;
    depth_ = open_.size();
    return event_ = XmlEvent::processingInstruction;
}

}  // namespace quorvel::xml
