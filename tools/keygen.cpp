// Generates the RSA key pair of the session-key exchange: the public half as the client's
// resources/pubkey.bin, the private half as the simulator's sim/keys/private-key.txt.
//
//   talvex-keygen <pubkey.bin> <private-key.txt> [modulus bits, default 1024] [key size, default bits / 8]
#include "platform/foundation/ProgramArguments.h"
#include "sim/RsaKeyGenerator.h"
#include "sim/SimSessionKey.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kUsage = "usage: talvex-keygen <pubkey.bin> <private-key.txt> [modulus bits] [key size] | --help\n";

// The client wraps its session key into kRsaOutputCapacity bytes, one block at the modulus's width at
// least, so a wider modulus could never be used.
constexpr uint64_t kLargestModulusBits = kRsaOutputCapacity * 8;

void help()
{
    std::fputs(kUsage, stdout);
    std::printf(R"(
Makes an RSA key pair for the session-key exchange between the app and the simulator: the public
half in the key-file form the app reads (resources/pubkey.bin), the private half as the text the
simulator reads (sim/keys/private-key.txt). The key is test material for the loopback simulator.

Arguments:
  <pubkey.bin>        the file for the public half
  <private-key.txt>   the file for the private half
  [modulus bits]      an even number from 64 to %llu (default 1024)
  [key size]          the key size in bytes the files record, from 8 to the modulus bits / 8
                      (the default); the app wraps its session key in blocks of that size
  --help              this text
)",
        static_cast<unsigned long long>(kLargestModulusBits));
}

// Writes the bytes to a new temporary file in the folder of `path`, with the permission bits, and flushes
// them to the disk; the temporary file's name, or "" (nothing left behind) when it could not be written.
std::string writeBeside(const std::string& path, const Bytes& bytes, mode_t mode)
{
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return {};
    ::fchmod(fd, mode);
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += size_t(n);
    }
    const bool whole = written == bytes.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !whole) {
        const int error = errno;
        std::remove(temp.c_str());
        errno = error;
        return {};
    }
    return temp;
}

// Where `path` leads: its symbolic links followed (a dangling one too, to the file it would make) and the
// folders on the way resolved, so two spellings of one file compare equal whether or not it exists yet.
std::filesystem::path whereItLeads(std::filesystem::path path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, error)); ++hops) {
        fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::absolute(path).lexically_normal() : resolved;
}

// True when the two paths name one file: the same file on the disk, or one not yet made that both lead to.
bool nameOneFile(const std::string& first, const std::string& second)
{
    struct stat a {}, b {};
    if (::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    return whereItLeads(first) == whereItLeads(second);
}

}

int main(int argc, char** argv)
{
    ProgramArguments arguments(argc, argv);
    std::vector<std::string> given;
    while (auto argument = arguments.next()) {
        if (arguments.isHelp()) {
            help();
            return 0;
        }
        if (argument->starts_with("-") || given.size() == 4)
            arguments.refuseUnknown();
        else
            given.push_back(*argument);
    }
    const char* const files[] = { "<pubkey.bin>", "<private-key.txt>" };
    for (size_t i = 0; i < 2; ++i) {
        if (given.size() <= i)
            arguments.refuse(files[i], "a file name", std::nullopt);
        else if (given[i].empty())
            arguments.refuse(files[i], "a file name", given[i]);
    }
    uint64_t bits = 1024;
    if (given.size() > 2) {
        auto number = ProgramArguments::wholeNumber(given[2], 64, kLargestModulusBits);
        if (!number || *number % 2 != 0)
            arguments.refuse("[modulus bits]", "an even number from 64 to " + std::to_string(kLargestModulusBits), given[2]);
        else
            bits = *number;
    }
    uint64_t keySize = bits / 8;
    if (given.size() > 3)
        keySize = arguments.number("[key size]", given[3], 8, bits / 8).value_or(keySize);
    // One file for both halves would keep only the one renamed into place last.
    if (given.size() > 1 && !given[0].empty() && !given[1].empty() && nameOneFile(given[0], given[1]))
        arguments.refuse(files[1], "a file other than <pubkey.bin> '" + given[0] + "'", given[1]);
    if (arguments.refused())
        return arguments.exitRefused(kUsage);

    RsaPrivateKey key = generateRsaKey(bits);
    Bytes publicFile = encodeKeyFile(key.e, key.n, int32_t(keySize));
    if (publicFile.size() > kKeyFileReadLimit) {
        std::fprintf(stderr, "talvex-keygen: a %llu-bit key does not fit the %zu bytes the client reads\n",
            static_cast<unsigned long long>(bits), kKeyFileReadLimit);
        return 1;
    }
    // Both halves or neither: each is written whole to a temporary file beside its own, and only then are
    // both renamed into place. A failure names the file and leaves no new file behind.
    const std::string privateText = encodePrivateKeyText(key, int32_t(keySize));
    const Bytes privateFile(privateText.begin(), privateText.end());
    std::string publicTemp = writeBeside(given[0], publicFile, 0644);
    std::string privateTemp = publicTemp.empty() ? std::string() : writeBeside(given[1], privateFile, 0600);
    auto fail = [&](const std::string& path) {
        const int error = errno;
        for (auto* temp : { &publicTemp, &privateTemp }) {
            if (!temp->empty())
                std::remove(temp->c_str());
        }
        std::fprintf(stderr, "talvex-keygen: could not write %s: %s; neither file was written\n", path.c_str(), std::strerror(error));
        return 1;
    };
    if (publicTemp.empty())
        return fail(given[0]);
    if (privateTemp.empty())
        return fail(given[1]);
    // A folder in the way would refuse the second rename only after the first had replaced its file.
    for (const std::string& target : { given[0], given[1] }) {
        struct stat found {};
        if (::stat(target.c_str(), &found) == 0 && S_ISDIR(found.st_mode)) {
            errno = EISDIR;
            return fail(target);
        }
    }
    if (std::rename(publicTemp.c_str(), given[0].c_str()) != 0)
        return fail(given[0]);
    publicTemp.clear();
    if (std::rename(privateTemp.c_str(), given[1].c_str()) != 0) {
        const int error = errno;
        std::remove(given[0].c_str());
        errno = error;
        return fail(given[1]);
    }
    std::printf("wrote %s (%zu bytes) and %s\n", given[0].c_str(), publicFile.size(), given[1].c_str());
    return 0;
}
