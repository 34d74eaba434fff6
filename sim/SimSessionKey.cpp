#include "sim/SimSessionKey.h"

#include "platform/foundation/Hex.h"
#include "sim/RsaKeyGenerator.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

std::string encodePrivateKeyText(const RsaPrivateKey& key, int32_t keySize)
{
    std::string text = "# RSA private key of the loopback simulator: test material, protects nothing real.\n";
    text += "keySize " + std::to_string(keySize) + "\n";
    text += "n " + bigIntToHex(key.n) + "\n";
    text += "e " + bigIntToHex(key.e) + "\n";
    text += "p " + bigIntToHex(key.p) + "\n";
    text += "q " + bigIntToHex(key.q) + "\n";
    return text;
}

std::optional<RsaKeyHolder> parsePrivateKeyText(std::string_view text)
{
    std::optional<int32_t> keySize;
    std::optional<BigInt> n, e, p, q;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line[0] == '#')
            continue;
        size_t space = line.find(' ');
        if (space == std::string_view::npos)
            return std::nullopt;
        std::string_view name = line.substr(0, space), value = line.substr(space + 1);
        if (name == "keySize") {
            int32_t size = 0;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
            if (ec != std::errc() || ptr != value.data() + value.size())
                return std::nullopt;
            keySize = size;
        } else if (name == "n") {
            n = bigIntFromHex(value);
        } else if (name == "e") {
            e = bigIntFromHex(value);
        } else if (name == "p") {
            p = bigIntFromHex(value);
        } else if (name == "q") {
            q = bigIntFromHex(value);
        }
    }
    if (!keySize || !n || !e || !p || !q || BigInt::multiply(*p, *q) != *n)
        return std::nullopt;
    RsaKeyHolder holder;
    holder.privateKey = RsaPrivateKey { *n, *e, *p, *q };
    holder.keySize = *keySize;
    return holder;
}

std::string simPrivateKeyPath() { return TALVEX_SIM_KEY_FILE; }

std::optional<RsaKeyHolder> loadSimPrivateKey(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return parsePrivateKeyText(text.str());
}

namespace {

// Reads wrapped blocks back into the words they carried: [length in bytes][data words], each block holding
// at most `blockWords` of them. The blocks may be written at the modulus's full width or, as the key-file
// rule has it, with only the words each result uses; the split of the short form is found by trying the
// widest block first, each candidate proven by its decryption fitting the words still expected.
class BlockReader {
public:
    BlockReader(const RsaPrivateKey& key, const Bytes& bytes, size_t blockWords)
        : m_key(key)
        , m_bytes(bytes)
        , m_blockWords(blockWords)
        , m_width(key.n.wordCount())
    {
    }

    // The words when the blocks are all `width` words wide, or split as the short form allows.
    std::optional<std::vector<uint32_t>> read(bool fullWidth)
    {
        m_plain.clear();
        m_expected = 0;
        m_failed.clear();
        if (fullWidth ? readFull() : readShort(0))
            return m_plain;
        return std::nullopt;
    }

private:
    // Decrypts the words at [at, at + words * 4) and appends what it carries; false when it cannot be a block.
    bool take(size_t at, size_t words)
    {
        std::vector<uint32_t> block(words);
        for (size_t i = 0; i < words * 4; ++i)
            block[i / 4] |= uint32_t(m_bytes[at + i]) << (8 * (i % 4));
        BigInt c = BigInt::fromWords(block.data(), block.size());
        if (c >= m_key.n)
            return false;
        auto m = rsaPrivateTransform(m_key, c);
        if (!m)
            return false;
        if (m_plain.empty())
            m_expected = 1 + (size_t(m->word(0)) + 3) / 4;
        size_t count = std::min(m_blockWords, m_expected - m_plain.size());
        if (count == 0 || m->wordCount() > count)
            return false;
        for (size_t i = 0; i < count; ++i)
            m_plain.push_back(m->word(i));
        return true;
    }

    bool readFull()
    {
        size_t bytesPerBlock = m_width * 4;
        if (m_bytes.size() % bytesPerBlock != 0)
            return false;
        for (size_t at = 0; at < m_bytes.size(); at += bytesPerBlock) {
            if (!take(at, m_width))
                return false;
        }
        return m_plain.size() == m_expected;
    }

    bool readShort(size_t at)
    {
        if (at == m_bytes.size())
            return !m_plain.empty() && m_plain.size() == m_expected;
        // What follows a place depends only on where it is and how many words are read by then.
        auto state = std::make_pair(at, m_plain.size());
        if (m_failed.count(state))
            return false;
        size_t words = m_plain.size();
        size_t expected = m_expected;
        for (size_t width = std::min(m_width, (m_bytes.size() - at) / 4); width >= 1; --width) {
            if (take(at, width) && readShort(at + width * 4))
                return true;
            m_plain.resize(words);
            m_expected = expected;
        }
        m_failed.insert(state);
        return false;
    }

    const RsaPrivateKey& m_key;
    const Bytes& m_bytes;
    size_t m_blockWords;
    size_t m_width;
    std::vector<uint32_t> m_plain;
    size_t m_expected { 0 };
    std::set<std::pair<size_t, size_t>> m_failed;
};

}

std::optional<std::string> unwrapSessionKey(const RsaKeyHolder& holder, std::string_view hex)
{
    if (!holder.privateKey)
        return std::nullopt;
    auto bytes = hexDecode(hex);
    int64_t blockWords = int64_t(holder.keySize) / 4 - 1;
    // Whole words, within the client's output room.
    if (!bytes || bytes->empty() || bytes->size() % 4 != 0 || bytes->size() > kRsaOutputCapacity
        || holder.privateKey->n.wordCount() == 0 || blockWords < 1)
        return std::nullopt;
    BlockReader reader(*holder.privateKey, *bytes, size_t(blockWords));
    auto plain = reader.read(true);
    if (!plain)
        plain = reader.read(false);
    if (!plain)
        return std::nullopt;
    size_t length = (*plain)[0];
    std::string key;
    for (size_t i = 0; i < length; ++i)
        key.push_back(char((*plain)[1 + i / 4] >> (8 * (i % 4))));
    return key;
}
