/*
 * Converts between JSON text and Value trees through nlohmann-json's ordered document type.
 * Reading scans the raw text for nesting depth, parses it into a document, and lets fromJson copy
 * that recursively into a Value. Writing goes the other way through toJson, where a single nested
 * value without a JSON form fails the whole conversion, and then dumps the document as text or
 * bytes.
 */
#include "platform/foundation/NSJSONSerialization.h"

#include <cmath>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// Nesting depth of arrays and objects outside strings; stops counting once past the limit.
bool withinDepth(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Steps over the escaped character, so the quote in \" does not end the string and
            // brackets after it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // 256 open brackets pass; the 257th is refused.
            if (++depth > NSJSONSerialization::kMaxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            // Stray closers can take the depth below zero; the parser refuses such text at the
            // first of them.
            --depth;
        }
    }
    return true;
}

Value fromJson(const Json& j)
{
    switch (j.type()) {
    case Json::value_t::boolean: return Value(j.get<bool>());
    case Json::value_t::number_integer: return Value(j.get<int64_t>());
    case Json::value_t::number_unsigned: {
        uint64_t u = j.get<uint64_t>();
        // The parser delivers integers without a minus sign as unsigned. 9223372036854775807 still
        // fits and stays an integer; 9223372036854775808 becomes a real, where larger neighbours
        // may lose their last digits.
        return u <= static_cast<uint64_t>(INT64_MAX) ? Value(static_cast<int64_t>(u)) : Value(static_cast<double>(u));
    }
    case Json::value_t::number_float: return Value(j.get<double>());
    case Json::value_t::string: return Value(j.get<std::string>());
    case Json::value_t::array: {
        ValueArray array;
        array.reserve(j.size());
        for (const auto& item : j)
            array.push_back(fromJson(item));
        return Value(std::move(array));
    }
    case Json::value_t::object: {
        ValueDictionary d;
        for (auto it = j.begin(); it != j.end(); ++it)
            d.set(it.key(), fromJson(it.value()));
        return Value(std::move(d));
    }
    // JSON null lands here and gives a default Value, which keeps a parsed null apart from the
    // std::nullopt of a failed parse.
    default: return Value();
    }
}

std::optional<Json> toJson(const Value& v, int depth)
{
    if (depth > NSJSONSerialization::kMaxDepth)
        return std::nullopt;
    switch (v.type()) {
    case Value::Type::Null: return Json(nullptr);
    case Value::Type::Boolean: return Json(v.toBool());
    case Value::Type::Integer: return Json(v.toInt());
    case Value::Type::Real: {
        double d = v.toDouble();
        // The library would write NaN and infinities as null without a word, so they are refused
        // here.
        if (!std::isfinite(d))
            return std::nullopt;
        return Json(d);
    }
    case Value::Type::Text: return Json(*v.text());
    case Value::Type::Array: {
        Json array = Json::array();
        for (const Value& item : *v.arrayValue()) {
            auto j = toJson(item, depth + 1);
            if (!j)
                return std::nullopt;
            array.push_back(std::move(*j));
        }
        return array;
    }
    case Value::Type::Dictionary: {
        Json object = Json::object();
        for (auto& [key, item] : *v.dictionaryValue()) {
            auto j = toJson(item, depth + 1);
            if (!j)
                return std::nullopt;
            object[key] = std::move(*j);
        }
        return object;
    }
    default: return std::nullopt;
    }
}

}

std::optional<Value> NSJSONSerialization::JSONObjectWithData(std::string_view text)
{
    // Has to come before fromJson, which recurses once per nesting level.
    if (!withinDepth(text))
        return std::nullopt;
    // The last argument turns exceptions off: malformed or empty text gives a discarded document
    // instead of a throw.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return fromJson(j);
}

std::optional<std::string> NSJSONSerialization::stringWithJSONObject(const Value& value, bool pretty)
{
    auto j = toJson(value, 0);
    if (!j)
        return std::nullopt;
    // Texts that are not UTF-8 are written with replacement characters instead of failing.
    return j->dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Bytes> NSJSONSerialization::dataWithJSONObject(const Value& value, bool pretty)
{
    auto text = stringWithJSONObject(value, pretty);
    return text ? std::optional<Bytes>(bytesFromString(*text)) : std::nullopt;
}
