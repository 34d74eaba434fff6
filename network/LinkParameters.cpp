/*
 * Splits link and request text at its separators and joins it again. parseLinkParameters does the
 * reading; getLinkParameter and linkParameterText work on the dictionary it returns, and
 * toParamtersWithSepretor joins it. replaceParameterValue edits the text field by field instead,
 * so fields that are no pairs survive there but are lost in linkParameterText. The two value
 * filters share breaksRequest: one refuses the value, the other drops characters.
 */
#include "network/LinkParameters.h"

#include "platform/foundation/StringUtilities.h"

namespace {
bool breaksRequest(char c)
{
    // Where char is signed, the bytes of UTF-8 text from 0x80 up would be negative and count as
    // control characters below 0x20.
    auto u = static_cast<unsigned char>(c);
    return c == '&' || c == '=' || u < 0x20 || u == 0x7f;
}
}

std::string getLinkPage(std::string_view link)
{
    return std::string(link.substr(0, link.find('?')));
}

std::optional<ValueDictionary> parseLinkParameters(std::optional<std::string_view> link)
{
    if (!link)
        return std::nullopt;
    std::string_view query = *link;
    // Of "a?b=1?c=2" this leaves "c=2", while getLinkPage cuts the same link at the first mark.
    if (auto question = query.rfind('?'); question != std::string_view::npos)
        query.remove_prefix(question + 1);
    ValueDictionary parameters;
    for (auto& field : componentsSeparatedByString(query, "&")) {
        auto parts = componentsSeparatedByString(field, "=");
        // "a=b=c" splits into three parts and "a" into one, so both are skipped.
        if (parts.size() == 2)
            parameters.set(parts[0], Value(parts[1]));
    }
    return parameters;
}

std::optional<std::string> getLinkParameter(std::optional<std::string_view> link, std::string_view key)
{
    auto parameters = parseLinkParameters(link);
    if (!parameters)
        return std::nullopt;
    if (auto value = parameters->stringForKey(key))
        return *value;
    return std::nullopt;
}

std::string replaceParameterValue(std::optional<std::string_view> parameters, std::string_view value, std::string_view key)
{
    if (!parameters)
        return {};
    auto fields = componentsSeparatedByString(*parameters, "&");
    const std::string prefix = std::string(key) + "=";
    for (auto& field : fields) {
        // The "=" in the prefix keeps key "id" from matching "id2=5". In "id=3&id=4" a new value 9
        // gives "id=9&id=4".
        if (field.starts_with(prefix)) {
            field = prefix + std::string(value);
            return componentsJoinedByString(fields, "&");
        }
    }
    return std::string(*parameters);
}

std::optional<std::string> toParamtersWithSepretor(const ValueDictionary& dictionary, std::string_view separator)
{
    if (dictionary.empty())
        return std::nullopt;
    std::string text;
    bool first = true;
    for (auto& [key, value] : dictionary) {
        if (!first)
            text += separator;
        first = false;
        text += key + "=" + value.toString();
    }
    return text;
}

std::optional<std::string> requestParameterValue(std::string_view value)
{
    for (char c : value) {
        if (breaksRequest(c))
            return std::nullopt;
    }
    return std::string(value);
}

std::string plainParameterValue(std::string_view value)
{
    std::string plain;
    for (char c : value) {
        if (!breaksRequest(c))
            plain += c;
    }
    return plain;
}

std::string linkParameterText(std::string_view link)
{
    auto pairs = parseLinkParameters(link);
    return pairs ? toParamtersWithSepretor(*pairs, "&").value_or("") : std::string();
}
