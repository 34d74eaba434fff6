#pragma once
// Reading and rewriting the parameter part of links and requests ("page?key=value&key=value"), and the
// one gate a typed or received value passes before it goes into a request. The request format has no
// escaping, so a value holding "&", "=" or a control character would change the request's structure.
#include "platform/foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>

// The text before the first "?"; the whole link when it has none.
std::string getLinkPage(std::string_view link);
// The pairs after the LAST "?" (the whole link when it has none), split at "&"; a field that splits at
// "=" into exactly two parts is a pair, a later equal key replacing an earlier one. Nothing for an absent
// link. Keys keep their first place; no percent-decoding.
std::optional<ValueDictionary> parseLinkParameters(std::optional<std::string_view> link);
std::optional<std::string> getLinkParameter(std::optional<std::string_view> link, std::string_view key);
// The first "key=..." field replaced by "key=value"; the text unchanged when no field has the key.
std::string replaceParameterValue(std::optional<std::string_view> parameters, std::string_view value, std::string_view key);
// The link's pairs (as parseLinkParameters reads them) joined again with "&"; "" when it has none.
std::string linkParameterText(std::string_view link);
// "k1=v1<sep>k2=v2..." in the dictionary's insertion order; nothing for an empty dictionary.
std::optional<std::string> toParamtersWithSepretor(const ValueDictionary& dictionary, std::string_view separator);

// The message a screen shows when a value is refused by requestParameterValue.
inline constexpr const char* kIllegalParameterMessage = "输入内容不能包含&、=或控制字符！";
// The value itself when it is safe inside a request; nothing when it holds "&", "=" or a control character.
std::optional<std::string> requestParameterValue(std::string_view value);
// For fields that may only hold digits and the like: the value with "&", "=" and control characters dropped.
std::string plainParameterValue(std::string_view value);
