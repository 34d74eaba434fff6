// Feeds arbitrary text to the JSON and XML readers, the Base64, hex and text-encoding decoders and the
// date-pattern reader. Nothing may read outside the input or trip a sanitizer.
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/foundation/XMLDocument.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto json = NSJSONSerialization::JSONObjectWithData(text))
        (void)NSJSONSerialization::stringWithJSONObject(*json);
    if (auto xml = XMLDocument::parse(text)) {
        (void)xml->firstElementText("result");
        (void)XMLDocument::attribute(xml->root(), "id");
    }
    (void)base64Decode(text);
    (void)hexDecode(text);
    (void)gb18030ToUtf8(data, size);
    (void)gb18030ToUtf8Lossy(data, size);
    (void)utf16LEToUtf8(data, size);
    (void)utf8ToGb18030Lossy(text);
    (void)utf16Substring(text, size % 7, size % 5);
    (void)utf8OffsetOfUtf16Index(text, size % 11);
    for (const char* pattern : { "yyyy-MM-dd HH:mm:ss.SSS", "yyyyMMdd" }) {
        NSDateFormatter formatter(pattern);
        if (auto date = formatter.dateFromString(std::string(text)))
            (void)formatter.stringFromDate(*date);
    }
    // The text as a pattern, applied to a fixed date.
    if (size < 256)
        (void)NSDateFormatter(std::string(text)).stringFromDate(NSDate::dateWithTimeIntervalSince1970(1710466205.25));
    return 0;
}
