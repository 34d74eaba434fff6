/*
 * Turns values and NSCoding objects into the archive form and back, recursing so that a null or
 * dictionary is treated alike at every depth. Objects are written here, but valueFromArchivedForm
 * refuses their form: the header's templates rebuild them with the help of objectKeys. Unkeyed
 * numbers share one list inside m_keys, and reading them moves a cursor even on a const coder, so
 * they must be read in the order written.
 */
#include "platform/foundation/NSCoder.h"

namespace {
bool hasReservedKey(const ValueDictionary& d)
{
    for (auto& entry : d)
        if (!entry.first.empty() && entry.first[0] == '$')
            return true;
    return false;
}
}

Value NSCoder::archivedForm(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Null: return ValueDictionary { { "$null", true } };
    case Value::Type::Array: {
        ValueArray array;
        array.reserve(value.arrayValue()->size());
        for (const Value& item : *value.arrayValue())
            array.push_back(archivedForm(item));
        return Value(std::move(array));
    }
    case Value::Type::Dictionary: {
        ValueDictionary d;
        for (auto& [key, item] : *value.dictionaryValue())
            d.set(key, archivedForm(item));
        // Without the wrapper, a caller's own {"$null": true} would be read back as null; it is
        // written {"$dict": {"$null": true}} instead.
        if (hasReservedKey(d))
            return ValueDictionary { { "$dict", Value(std::move(d)) } };
        return Value(std::move(d));
    }
    default: return value;
    }
}

Value NSCoder::archivedForm(const NSCoding& object)
{
    NSCoder coder;
    object.encodeWithCoder(coder);
    return ValueDictionary { { "$class", object.classForCoder() }, { "$keys", Value(coder.m_keys) } };
}

std::optional<Value> NSCoder::valueFromArchivedForm(const Value& form)
{
    switch (form.type()) {
    case Value::Type::Array: {
        ValueArray array;
        array.reserve(form.arrayValue()->size());
        for (const Value& item : *form.arrayValue()) {
            auto value = valueFromArchivedForm(item);
            if (!value)
                return std::nullopt;
            array.push_back(std::move(*value));
        }
        return Value(std::move(array));
    }
    case Value::Type::Dictionary: {
        const ValueDictionary* d = form.dictionaryValue();
        if (hasReservedKey(*d)) {
            if (d->size() == 1 && d->contains("$null"))
                return Value();
            // From here d is the inner dictionary, whose "$" keys are the caller's data, so they
            // are not checked again.
            if (d->size() == 1 && d->get("$dict").isDictionary())
                d = d->get("$dict").dictionaryValue();
            else
                return std::nullopt;  // an object, or a form we did not write
        }
        ValueDictionary out;
        for (auto& [key, item] : *d) {
            auto value = valueFromArchivedForm(item);
            if (!value)
                return std::nullopt;
            out.set(key, std::move(*value));
        }
        return Value(std::move(out));
    }
    default: return form;
    }
}

void NSCoder::encodeValueOfObjCType(std::string_view type, double value)
{
    // Precision is lost at writing, as the narrower type would lose it: "i" cuts toward zero, so
    // 2.7 is stored as 2 and -2.7 as -2.
    if (type == "f")
        value = static_cast<float>(value);
    else if (type == "i")
        value = static_cast<double>(static_cast<int64_t>(value));
    ValueArray values;
    if (const ValueArray* old = m_keys.get("$values").arrayValue())
        values = *old;
    values.push_back(Value(value));
    m_keys.set("$values", Value(std::move(values)));
}

std::optional<double> NSCoder::decodeValueOfObjCType(std::string_view type) const
{
    const ValueArray* values = m_keys.get("$values").arrayValue();
    // A failed read leaves the cursor where it is, so an entry that is no number also stops the
    // calls after it.
    if (!values || m_valueCursor >= values->size() || !(*values)[m_valueCursor].isNumber())
        return std::nullopt;
    double value = (*values)[m_valueCursor++].toDouble();
    if (type == "f")
        return static_cast<float>(value);
    return value;
}

Value NSCoder::decodeObjectForKey(std::string_view key) const
{
    // A refused form gives null too, so callers cannot tell it from a stored null.
    auto value = valueFromArchivedForm(m_keys.get(key));
    return value ? *value : Value();
}

const Value* NSCoder::objectKeys(const Value& form)
{
    const Value& keys = form["$keys"];
    if (!form["$class"].isText() || !keys.isDictionary() || form.size() != 2)
        return nullptr;
    return &keys;
}
