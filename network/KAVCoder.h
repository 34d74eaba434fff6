#pragma once
// The request codec: the per-process session key, the envelope cipher for request texts and reply bodies,
// the session key wrapped by the public key in "pubkey.bin", zlib bodies and keyed archives.
// Class operations only; safe to call from any thread (the session key is made once).
#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSKeyedUnarchiver.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The session key's length in characters; the server unwraps keys of this length only.
constexpr size_t kSessionKeyLength = 16;

// The key record of the reserved operations.
struct _kav_key_ {
    uint64_t length { 0 };
    char key[64] { };
};

class KAVCoder {
public:
    // The 16-character session key (a zero byte follows it in memory), drawn on first use from the
    // operating system's random source over "A-Za-z0-9+/".
    static std::string_view privateKey();
    // Base64 of the envelope of the text's bytes under the session key; "" when the text is not pure
    // ASCII or the envelope cannot be built (never the text itself).
    static std::string encryptString(std::string_view text);
    // The plain bytes of an envelope under the session key; nullopt when it fails or holds no bytes.
    static std::optional<Bytes> decryptData(const Bytes& data);
    // The session key wrapped with the application's "pubkey.bin", as upper-case hexadecimal text
    // (least significant byte of each block first); "" on any failure.
    static std::string encodePrivateKeyWithRSA();
    static std::string encodePrivateKeyWithRSA(const std::string& keyFilePath);
    // [uncompressed length, 4 bytes little-endian][zlib stream]; nullopt when zlib fails or the stream
    // would be longer than the input.
    static std::optional<Bytes> compressData(const Bytes& data);
    static std::optional<Bytes> uncompressData(const Bytes& data);

    // Keyed archive of a value, an object or a list of objects; nullopt when it has no archive form.
    static std::optional<Bytes> encodeObject(const Value& object) { return NSKeyedArchiver::archivedDataWithRootObject(object); }
    static std::optional<Bytes> encodeObject(const NSCoding& object) { return NSKeyedArchiver::archivedDataWithRootObject(object); }
    template<typename T>
    static std::optional<Bytes> encodeObject(const std::vector<std::shared_ptr<T>>& objects)
    {
        return NSKeyedArchiver::archivedDataWithRootObjects(objects);
    }
    // The value of a keyed archive; nullopt for anything else.
    static std::optional<Value> decodeData(const Bytes& data) { return NSKeyedUnarchiver::unarchiveObjectWithData(data); }
    // The object, or list of objects, of class T in a keyed archive; nothing for anything else.
    template<typename T>
    static std::shared_ptr<T> decodeData(const Bytes& data)
    {
        return NSKeyedUnarchiver::unarchivedObjectOfClass<T>(data);
    }
    template<typename T>
    static std::optional<std::vector<std::shared_ptr<T>>> decodeDataArray(const Bytes& data)
    {
        return NSKeyedUnarchiver::unarchivedArrayOfObjectsOfClass<T>(data);
    }

    // Reserved: they do nothing.
    static std::optional<Bytes> decodeWithData(const Bytes&) { return std::nullopt; }
    static std::optional<Bytes> decodeWithFile(const std::string&) { return std::nullopt; }
    static std::optional<Bytes> dataByCompressData(const Bytes&) { return std::nullopt; }
    static std::optional<Bytes> dataByUncompressData(const Bytes&) { return std::nullopt; }
    static std::optional<Bytes> hexDataWithData(const Bytes&) { return std::nullopt; }
    static std::optional<Bytes> dataWithMD5EncodeData(const Bytes&) { return std::nullopt; }
    static bool encodeObject(const Value&, const std::string&) { return false; }
    static std::optional<Bytes> dataByEncryptData(const Bytes&, const _kav_key_&) { return std::nullopt; }
    static std::optional<Bytes> dataByDecryptData(const Bytes&, const _kav_key_&) { return std::nullopt; }
    static std::optional<Bytes> hexDataWithRsaEncryptKey(const _kav_key_&, const Bytes&) { return std::nullopt; }
    static _kav_key_ privateKeyWithLength(uint64_t) { return {}; }
};

// The session login leaves the wrapped key text in the documents folder under this name, as a
// one-element array property list, written atomically by the file writer (false: no list could be made).
constexpr const char* kRsaKeyPlistName = "KAVRsaKey.plist";
bool writeRsaKeyPlist(const std::string& path, const std::string& wrappedKey);

// The text in GB 18030 (what cannot be encoded is replaced), then Base64 on one line; nullopt for an
// empty text. Request bodies must be ASCII, so Chinese text travels this way.
std::optional<std::string> base64EncodedStringGBK(std::string_view text);
// Chinese text as a request value: base64EncodedStringGBK with "|" for "+" (the request format reads
// "+" as a space); "" for an empty text.
std::string requestTextGBK(std::string_view text);
