/*
 * Turns name and value pairs into a form body and back. Encoding escapes each name and value
 * before joining, so a bare "=" or "&" in the result is a separator. Decoding therefore splits
 * first and unescapes afterwards, and one bad escape makes the whole body fail.
 */
#include "platform/net/FormEncoding.h"

namespace {

int formHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string formURLEncode(std::string_view value)
{
    static const char* const kDigits = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Bytes are taken as unsigned so that the shift below gives 0 to 15: UTF-8 "é" is C3 A9 and
    // becomes "%C3%A9".
    for (unsigned char c : value) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' || c == '.' || c == '_') {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        }
    }
    return out;
}

std::string formURLEncodedBody(const FormPairs& pairs)
{
    std::string body;
    for (auto& [name, value] : pairs) {
        if (!body.empty())
            body += '&';
        body += formURLEncode(name) + "=" + formURLEncode(value);
    }
    return body;
}

std::optional<std::string> formURLDecode(std::string_view encoded)
{
    std::string out;
    out.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" has size 2, and 0 + 2 >= 2 refuses it.
            if (i + 2 >= encoded.size())
                return std::nullopt;
            const int high = formHexDigit(encoded[i + 1]), low = formHexDigit(encoded[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out += char(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<FormPairs> formURLDecodedBody(std::string_view body)
{
    FormPairs pairs;
    size_t start = 0;
    // The last piece ends at body.size(), which moves start one past it and ends the loop; an
    // empty body gives an empty list, not a failure.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        std::string_view piece = body.substr(start, end - start);
        if (!piece.empty()) {
            // Only the first "=" separates: "a=b=c" gives "a" and "b=c", and a piece without one
            // gets an empty value.
            const size_t equals = piece.find('=');
            auto name = formURLDecode(piece.substr(0, equals));
            auto value = formURLDecode(equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1));
            if (!name || !value)
                return std::nullopt;
            pairs.emplace_back(std::move(*name), std::move(*value));
        }
        start = end + 1;
    }
    return pairs;
}
