#pragma once
// A parsed XML document (pugixml) with the few reads the app needs: the text of an element found by name,
// a child's text, an attribute. Outside text that is not well-formed XML answers nullptr.
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

class XMLDocument {
public:
    static std::shared_ptr<XMLDocument> parse(std::string_view text);

    pugi::xml_node root() const { return m_document.document_element(); }
    // The text of the first element with this name anywhere in the document (depth first), all its character
    // data joined; std::nullopt when there is none.
    std::optional<std::string> firstElementText(std::string_view name) const;

    static std::optional<std::string> childText(pugi::xml_node node, std::string_view name);
    static std::optional<std::string> attribute(pugi::xml_node node, std::string_view name);

private:
    pugi::xml_document m_document;
};
