/*
 * Converts between Value trees and property lists through libplist, writing binary or XML and
 * recognising either on input. Reading first checks the raw bytes for content libplist cannot
 * take, then parses them into a node tree, which fromPlist copies into a Value. Writing builds a
 * node tree with toPlist and copies its serialised form into Bytes. Both directions are all or
 * nothing: one nested value that cannot be converted fails the whole call. The file functions add
 * only reading and writing through NSFileManager.
 */
#include "platform/foundation/NSPropertyListSerialization.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSFileManager.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <plist/plist.h>

namespace {

// Frees a node with everything below it, so only a root may be held this way: a node added to an
// array or dictionary belongs to that parent from then on.
struct PlistDeleter {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Builds the node tree for a value; the caller owns the result. Null means that something in the
// value has no property-list form or lies too deep. Each enclosing call then answers null as well,
// and its PlistPtr frees the part already built.
plist_t toPlist(const Value& v, int depth)
{
    if (depth > NSPropertyListSerialization::kMaxDepth)
        return nullptr;
    switch (v.type()) {
    case Value::Type::Null: return nullptr;
    case Value::Type::Boolean: return plist_new_bool(v.toBool());
    // The cast keeps the bit pattern: -1 becomes 18446744073709551615, which fromPlist casts back
    // to -1.
    case Value::Type::Integer: return plist_new_uint(static_cast<uint64_t>(v.toInt()));
    case Value::Type::Real: return plist_new_real(v.toDouble());
    case Value::Type::Text: return plist_new_string(v.text()->c_str());
    case Value::Type::Data: {
        const Bytes& d = *v.data();
        return plist_new_data(reinterpret_cast<const char*>(d.data()), d.size());
    }
    case Value::Type::Date: {
        double since2001 = v.dateValue()->since1970 - NSDate::kReferenceDateSince1970;
        // The whole seconds must fit int32_t after the floor below. NaN passes both range
        // comparisons, so it needs the isfinite test.
        if (!std::isfinite(since2001) || since2001 < INT32_MIN || since2001 >= INT32_MAX)
            return nullptr;
        // Rounding down keeps the microseconds non-negative before 2001 too: -0.25 becomes second
        // -1 plus 750000 microseconds, and fromPlist adds these up to -0.25 again.
        double whole = std::floor(since2001);
        int32_t usec = static_cast<int32_t>(std::lround((since2001 - whole) * 1e6));
        int32_t sec = static_cast<int32_t>(whole);
        // A fraction such as 0.9999996 rounds up to 1000000, which is a full second; it is capped,
        // at a cost of less than a microsecond.
        if (usec >= 1000000)
            usec = 999999;
        return plist_new_date(sec, usec);
    }
    case Value::Type::Array: {
        PlistPtr array(plist_new_array());
        for (const Value& item : *v.arrayValue()) {
            plist_t node = toPlist(item, depth + 1);
            if (!node)
                return nullptr;
            plist_array_append_item(array.get(), node);
        }
        return static_cast<plist_t>(array.release());
    }
    case Value::Type::Dictionary: {
        const ValueDictionary& d = *v.dictionaryValue();
        std::vector<const ValueDictionary::Entry*> entries;
        for (auto& e : d)
            entries.push_back(&e);
        // Nodes are added in byte order of their keys, so the dictionary's own insertion order
        // does not reach the output. Sorting pointers avoids copying the entries.
        std::sort(entries.begin(), entries.end(), [](auto a, auto b) { return a->first < b->first; });
        PlistPtr dict(plist_new_dict());
        for (auto e : entries) {
            // Keys are passed as C strings, which end at the first zero: "a\0b" and "a\0c" would
            // both turn into "a".
            if (e->first.find('\0') != std::string::npos)
                return nullptr;
            plist_t node = toPlist(e->second, depth + 1);
            if (!node)
                return nullptr;
            plist_dict_set_item(dict.get(), e->first.c_str(), node);
        }
        return static_cast<plist_t>(dict.release());
    }
    }
    return nullptr;
}

// Copies a node tree into a Value and leaves the tree with the caller. A null node, nesting past
// the limit or a node type without a case here gives std::nullopt, which travels up through every
// enclosing array and dictionary.
std::optional<Value> fromPlist(plist_t node, int depth)
{
    if (!node || depth > NSPropertyListSerialization::kMaxDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return Value(b != 0);
    }
    case PLIST_UINT: {
        // Integers are signed 64-bit on the platform; the bits are kept as they are.
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return Value(static_cast<int64_t>(u));
    }
    // Archives in the platform's own keyed format use UIDs as references. They come back as plain
    // integers, so writing the value again does not restore them as UIDs.
    case PLIST_UID: {
        uint64_t u = 0;
        plist_get_uid_val(node, &u);
        return Value(static_cast<int64_t>(u));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return Value(d);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        // The pointer belongs to the node, so the text is copied, by length.
        const char* s = plist_get_string_ptr(node, &length);
        return Value(std::string(s ? s : "", s ? length : 0));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        auto data = reinterpret_cast<const uint8_t*>(plist_get_data_ptr(node, &length));
        // For a null pointer both ends of the range are null, which gives empty Bytes.
        return Value(Bytes(data, data + (data ? length : 0)));
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return Value::date(NSDate::kReferenceDateSince1970 + sec + usec / 1e6);
    }
    case PLIST_ARRAY: {
        ValueArray array;
        uint32_t n = plist_array_get_size(node);
        array.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            auto item = fromPlist(plist_array_get_item(node, i), depth + 1);
            if (!item)
                return std::nullopt;
            array.push_back(std::move(*item));
        }
        return Value(std::move(array));
    }
    case PLIST_DICT: {
        ValueDictionary dict;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        if (!it)
            return Value(std::move(dict));
        // A failure leaves the loop through this flag instead of returning at once, so that the
        // iterator is still freed.
        bool ok = true;
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, &key, &item);
            // A null item marks the end. The key is a fresh allocation at each step and has to be
            // freed on every way out of the loop body.
            if (!item) {
                std::free(key);
                break;
            }
            auto value = fromPlist(item, depth + 1);
            if (!value || !key) {
                std::free(key);
                ok = false;
                break;
            }
            dict.set(key, std::move(*value));
            std::free(key);
        }
        std::free(it);
        if (!ok)
            return std::nullopt;
        return Value(std::move(dict));
    }
    default: return std::nullopt;
    }
}

// libplist aborts on texts with a zero character inside, so such documents are refused before it sees them.
// A binary property list is checked object by object: every object must start inside the object area, and
// ASCII and UTF-16 strings must lie there whole and hold no zero unit. Anything inconsistent is refused too.
bool binaryIsSafeForLibplist(const uint8_t* p, size_t size)
{
    // The header takes 8 bytes and the trailer 32. With less, the subtractions and trailer reads
    // below would leave the buffer.
    if (size < 40)
        return false;
    // Reads a big-endian number. It checks nothing itself: callers make sure that the bytes lie in
    // the buffer and that the width is at most 8.
    auto readBE = [&](size_t at, size_t width) {
        uint64_t v = 0;
        for (size_t i = 0; i < width; ++i)
            v = (v << 8) | p[at + i];
        return v;
    };
    const size_t objectsEnd = size - 32;
    // In the trailer, byte 6 is the width of an offset-table entry, bytes 8 to 15 hold the object
    // count and bytes 24 to 31 the table's position.
    const uint8_t* trailer = p + objectsEnd;
    size_t offsetSize = trailer[6];
    uint64_t objectCount = readBE(size - 24, 8);
    uint64_t tableOffset = readBE(size - 8, 8);
    // Dividing avoids a product that could wrap, and the zero width is ruled out before it. With
    // 100 bytes the objects and table end at 68; a table at 60 with 1-byte entries has room for 8
    // objects, so a count of 9 is refused.
    if (offsetSize < 1 || offsetSize > 8 || tableOffset < 8 || tableOffset >= objectsEnd
        || objectCount > (objectsEnd - tableOffset) / offsetSize)
        return false;
    for (uint64_t i = 0; i < objectCount; ++i) {
        uint64_t at = readBE(static_cast<size_t>(tableOffset + i * offsetSize), offsetSize);
        if (at < 8 || at >= tableOffset)
            return false;
        uint8_t marker = p[at];
        uint8_t kind = marker >> 4;
        // The high half of the marker is the type: 5 is ASCII, 6 UTF-16 and 7 UTF-8 text. For
        // other types only the start position is checked here.
        if (kind != 5 && kind != 6 && kind != 7)
            continue;
        uint64_t count = marker & 0x0F;
        uint64_t start = at + 1;
        // A low half of 15 means that the length follows as an integer object, whose own low half
        // gives its width as a power of two. For 5F 10 14 the width is 1, the count 20, and the
        // text starts 3 bytes after the marker.
        if (count == 0x0F) {
            if (start >= tableOffset || (p[start] >> 4) != 1)
                return false;
            size_t width = size_t(1) << (p[start] & 0x0F);
            if (width > 8 || start + 1 + width > tableOffset)
                return false;
            count = readBE(static_cast<size_t>(start + 1), width);
            start += 1 + width;
        }
        uint64_t unit = kind == 6 ? 2 : 1;
        // The count is in units, so UTF-16 needs twice as many bytes. `start` cannot lie past
        // tableOffset here, so the subtraction does not wrap.
        if (count > (tableOffset - start) / unit)
            return false;
        for (uint64_t k = 0; k < count; ++k) {
            // A UTF-16 unit is zero only if both bytes are: 00 41 is the letter A and passes, 00
            // 00 is refused.
            if (p[start + k * unit] == 0 && (unit == 1 || p[start + k * unit + 1] == 0))
                return false;
        }
    }
    return true;
}

// The same for XML: a literal zero byte or a character reference to zero ("&#0;", "&#x00;").
bool xmlHasNoZeroInTexts(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        return false;
    // Takes each reference's leading digits and refuses it if all are zero: "&#x00;" fails,
    // "&#10;" passes, and "&#" without digits is ignored. Comments and CDATA are searched as well,
    // so such a sequence is refused there too.
    for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        size_t i = at + 2;
        bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        i += hex;
        bool nonZero = false, any = false;
        for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
            if (!hex && !std::isdigit(static_cast<unsigned char>(text[i])))
                break;
            any = true;
            nonZero = nonZero || text[i] != '0';
        }
        if (any && !nonZero)
            return false;
    }
    return true;
}

}

std::optional<Value> NSPropertyListSerialization::propertyListWithData(const uint8_t* bytes, size_t size)
{
    // libplist takes 32-bit lengths; a larger size would be cut short by the casts below.
    if (!bytes || size < 8 || size > UINT32_MAX)
        return std::nullopt;
    const char* data = reinterpret_cast<const char*>(bytes);
    plist_t root = nullptr;
    if (plist_is_binary(data, static_cast<uint32_t>(size))) {
        if (!binaryIsSafeForLibplist(bytes, size))
            return std::nullopt;
        plist_from_bin(data, static_cast<uint32_t>(size), &root);
    } else {
        // The XML reader wants to see the document start; anything else is not ours to parse.
        std::string_view text(data, size);
        if (text.find("<plist") == std::string_view::npos || !xmlHasNoZeroInTexts(text))
            return std::nullopt;
        plist_from_xml(data, static_cast<uint32_t>(size), &root);
    }
    // After a failed parse the root is still null, which fromPlist answers with std::nullopt.
    PlistPtr owner(root);
    return fromPlist(root, 0);
}

// Tells whether a value can be written, without building nodes. It repeats toPlist's rules on
// depth, nulls, date range and zero characters in keys, so a change to one needs the same change
// in the other.
bool NSPropertyListSerialization::propertyList(const Value& value, int depth)
{
    if (depth > kMaxDepth)
        return false;
    switch (value.type()) {
    case Value::Type::Null: return false;
    case Value::Type::Date: {
        double since2001 = value.dateValue()->since1970 - NSDate::kReferenceDateSince1970;
        return std::isfinite(since2001) && since2001 >= INT32_MIN && since2001 < INT32_MAX;
    }
    case Value::Type::Array:
        for (const Value& item : *value.arrayValue())
            if (!propertyList(item, depth + 1))
                return false;
        return true;
    case Value::Type::Dictionary:
        for (auto& [key, item] : *value.dictionaryValue())
            if (key.find('\0') != std::string::npos || !propertyList(item, depth + 1))
                return false;
        return true;
    default: return true;
    }
}

std::optional<Bytes> NSPropertyListSerialization::dataWithPropertyList(const Value& value, Format format)
{
    PlistPtr root(toPlist(value, 0));
    if (!root)
        return std::nullopt;
    char* out = nullptr;
    uint32_t length = 0;
    if (format == Format::Binary)
        plist_to_bin(root.get(), &out, &length);
    else
        plist_to_xml(root.get(), &out, &length);
    if (!out)
        return std::nullopt;
    // The buffer was allocated by libplist, so it is copied and then given back through the free
    // function that matches its format.
    Bytes bytes(reinterpret_cast<uint8_t*>(out), reinterpret_cast<uint8_t*>(out) + length);
    if (format == Format::Binary)
        plist_to_bin_free(out);
    else
        plist_to_xml_free(out);
    return bytes;
}

std::optional<Value> NSPropertyListSerialization::propertyListWithContentsOfFile(const std::string& path)
{
    // A file that cannot be read and one that does not parse give the same answer.
    auto data = NSFileManager::defaultManager().contentsAtPath(path);
    return data ? propertyListWithData(*data) : std::nullopt;
}

std::optional<ValueDictionary> NSPropertyListSerialization::dictionaryWithContentsOfFile(const std::string& path)
{
    auto plist = propertyListWithContentsOfFile(path);
    if (!plist || !plist->isDictionary())
        return std::nullopt;
    return *plist->dictionaryValue();
}

bool NSPropertyListSerialization::writePropertyList(const Value& value, const std::string& path, Format format)
{
    auto data = dataWithPropertyList(value, format);
    // A value that cannot be encoded leaves whatever is at the path untouched.
    return data && NSFileManager::defaultManager().createFileAtPath(path, *data);
}
