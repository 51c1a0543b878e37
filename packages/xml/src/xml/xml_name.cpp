#include "xml/xml_name.h"

namespace quorvel::xml {

XmlName::XmlName(std::string_view qualified) : data_(std::make_shared<const std::string>(qualified)) {
    const std::size_t colon = qualified.find(':');
    colon_ = colon == std::string_view::npos ? 0 : colon;
}

XmlName XmlName::unprefixed(std::string_view qualified) {
    XmlName name(qualified);
    name.colon_ = 0;
    return name;
}

}  // namespace quorvel::xml
