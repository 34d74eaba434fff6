/*
 * Parses XML into a pugixml tree held by a shared document and reads element text and attributes
 * from it by name. firstElementText searches the whole tree, childText just the direct children,
 * and both gather their text with allText. Nodes passed to the static readers belong to a
 * document, which must outlive them.
 */
#include "platform/foundation/XMLDocument.h"

namespace {
// All character data beneath a node, in document order (pieces split by comments or CDATA stay whole).
std::string allText(pugi::xml_node node)
{
    std::string text;
    for (pugi::xml_node n = node.first_child(); n;) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs until a following sibling exists; arriving back at `node` means its subtree is
        // done, so text after it is not taken.
        while (n && n != node && !n.next_sibling())
            n = n.parent();
        if (!n || n == node)
            break;
        n = n.next_sibling();
    }
    return text;
}
}

std::shared_ptr<XMLDocument> XMLDocument::parse(std::string_view text)
{
    auto document = std::make_shared<XMLDocument>();
    pugi::xml_parse_result result = document->m_document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    // A parse without errors is not enough: a document without a root is refused too.
    if (!result || !document->root())
        return nullptr;
    return document;
}

std::optional<std::string> XMLDocument::firstElementText(std::string_view name) const
{
    pugi::xml_node found = m_document.find_node([&](pugi::xml_node n) {
        return n.type() == pugi::node_element && name == n.name();
    });
    if (!found)
        return std::nullopt;
    return allText(found);
}

std::optional<std::string> XMLDocument::childText(pugi::xml_node node, std::string_view name)
{
    pugi::xml_node child = node.child(std::string(name).c_str());
    if (!child)
        return std::nullopt;
    return allText(child);
}

std::optional<std::string> XMLDocument::attribute(pugi::xml_node node, std::string_view name)
{
    pugi::xml_attribute a = node.attribute(std::string(name).c_str());
    if (!a)
        return std::nullopt;
    return std::string(a.value());
}
