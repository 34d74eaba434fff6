// Feeds arbitrary bytes to the property-list reader (binary and XML) and to the keyed unarchiver, then
// writes back whatever was read. Nothing may read outside the input, abort or trip a sanitizer.
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSKeyedUnarchiver.h"
#include "platform/foundation/NSPropertyListSerialization.h"

#include <cstddef>
#include <cstdint>

namespace {
struct Probe : NSCoding {
    std::string classForCoder() const override { return "Probe"; }
    void encodeWithCoder(NSCoder&) const override { }
    bool initWithCoder(const NSCoder& coder) override
    {
        (void)coder.decodeObjectForKey("k");
        (void)coder.decodeIntegerForKey("n");
        (void)coder.decodeObjectOfClass<Probe>("child");
        return true;
    }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (auto value = NSPropertyListSerialization::propertyListWithData(data, size)) {
        (void)NSPropertyListSerialization::dataWithPropertyList(*value, NSPropertyListSerialization::Format::Binary);
        (void)NSPropertyListSerialization::dataWithPropertyList(*value, NSPropertyListSerialization::Format::XML);
    }
    Bytes bytes(data, data + size);
    if (auto value = NSKeyedUnarchiver::unarchiveObjectWithData(bytes))
        (void)NSKeyedArchiver::archivedDataWithRootObject(*value);
    (void)NSKeyedUnarchiver::unarchivedObjectOfClass<Probe>(bytes);
    (void)NSKeyedUnarchiver::unarchivedArrayOfObjectsOfClass<Probe>(bytes);
    return 0;
}
