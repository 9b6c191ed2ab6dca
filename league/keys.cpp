#include "league/keys.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "kit/owner.h"
#include "kit/textfile.h"

namespace {
constexpr std::string_view kHeader = "stormhallow-league secret key\n";

void ready() {
  static const bool started = sodium_init() >= 0;
  (void)started;
}

std::string hex(const unsigned char* bytes, std::size_t size) {
  std::string text(size * 2 + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), bytes, size);
  text.pop_back();
  return text;
}

bool fromHex(std::string_view text, unsigned char* bytes, std::size_t size) {
  std::size_t written = 0;
  const char* end = nullptr;
  return sodium_hex2bin(bytes, size, text.data(), text.size(), nullptr, &written, &end) == 0 &&
         written == size && end == text.data() + text.size();
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

std::string MAKEKEY(const std::string& path, std::string& fault) {
  ready();
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(pk, sk);
  const std::string text = std::string(kHeader) + hex(sk, sizeof sk) + "\n";
  sodium_memzero(sk, sizeof sk);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    fault = path + ": " +
            (errno == EEXIST ? std::string("a key is there already; it is kept")
                             : std::string("cannot be created (") + std::strerror(errno) + ")");
    return "";
  }
  // Whatever the umask, the secret is its owner's alone: the board's, who owns its folder,
  // even when root made it.
  OWNLIKE(fd, FOLDEROF(path));
  const bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
  const int error = errno;
  if (::close(fd) != 0 || !ok) {
    ::unlink(path.c_str());
    fault = path + ": cannot be written (" + std::strerror(error) + ")";
    return "";
  }
  return hex(pk, sizeof pk);
}

std::string READKEY(const std::string& path, std::string& fault) {
  TextFile f;
  if (!f.open(path)) {
    fault = path + (errno == ENOENT ? ": cannot be opened (" + std::string(std::strerror(errno)) +
                                          "); make one with keygen"
                                    : ": cannot be read: " + std::string(std::strerror(errno)));
    return "";
  }
  std::string secret(crypto_sign_SECRETKEYBYTES, '\0');
  const std::string& text = f.contents();
  if (!text.starts_with(kHeader) ||
      !fromHex(std::string_view(text).substr(kHeader.size(), 2 * secret.size()),
               reinterpret_cast<unsigned char*>(secret.data()), secret.size())) {
    fault = path + ": expected a secret key as keygen writes it";
    return "";
  }
  return secret;
}

std::string PUBLICKEY(const std::string& secret) {
  ready();
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  crypto_sign_ed25519_sk_to_pk(pk, reinterpret_cast<const unsigned char*>(secret.data()));
  return hex(pk, sizeof pk);
}

std::string SIGN(std::string_view body, const std::string& secret) {
  ready();
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(body.data()),
                       body.size(), reinterpret_cast<const unsigned char*>(secret.data()));
  return hex(sig, sizeof sig);
}

bool VERIFY(std::string_view body, const std::string& signature, const std::string& key) {
  ready();
  unsigned char sig[crypto_sign_BYTES];
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  return fromHex(signature, sig, sizeof sig) && fromHex(key, pk, sizeof pk) &&
         crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(body.data()),
                                     body.size(), pk) == 0;
}
