#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "xml/xml_attribute.h"
#include "xml/xml_node.h"

namespace quorvel::xml {

// Text, CDATA sections and comments: a node holding one string (decoded for text, raw for the
// other two).
class XmlCharacterData : public XmlNode {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

protected:
    XmlCharacterData(XmlNodeType type, std::string text) : XmlNode(type), text_(std::move(text)) {}

private:
    std::string text_;
};

class XmlText final : public XmlCharacterData {
public:
    explicit XmlText(std::string text) : XmlCharacterData(XmlNodeType::text, std::move(text)) {}
    std::unique_ptr<XmlNode> clone() const override { return std::make_unique<XmlText>(text()); }
};

class XmlCData final : public XmlCharacterData {
public:
    explicit XmlCData(std::string text) : XmlCharacterData(XmlNodeType::cdata, std::move(text)) {}
    std::unique_ptr<XmlNode> clone() const override { return std::make_unique<XmlCData>(text()); }
};

class XmlComment final : public XmlCharacterData {
public:
    explicit XmlComment(std::string text) : XmlCharacterData(XmlNodeType::comment, std::move(text)) {}
    std::unique_ptr<XmlNode> clone() const override { return std::make_unique<XmlComment>(text()); }
};

class XmlProcessingInstruction final : public XmlNode {
public:
    XmlProcessingInstruction(std::string target, std::string data)
        : XmlNode(XmlNodeType::processingInstruction), target_(std::move(target)), data_(std::move(data)) {}

    const std::string& target() const { return target_; }
    const std::string& data() const { return data_; }
    void setData(std::string data) { data_ = std::move(data); }

    std::unique_ptr<XmlNode> clone() const override {
        return std::make_unique<XmlProcessingInstruction>(target_, data_);
    }

private:
    std::string target_;
    std::string data_;
};

// "<?xml version=… ?>": its pseudo-attributes in order.
class XmlDeclaration final : public XmlNode {
public:
    explicit XmlDeclaration(std::vector<XmlAttribute> attributes = {})
        : XmlNode(XmlNodeType::declaration), attributes_(std::move(attributes)) {}

    const std::vector<XmlAttribute>& attributes() const { return attributes_; }
    std::vector<XmlAttribute>& mutableAttributes() { return attributes_; }

    std::unique_ptr<XmlNode> clone() const override { return std::make_unique<XmlDeclaration>(attributes_); }

private:
    std::vector<XmlAttribute> attributes_;
};

}  // namespace quorvel::xml
